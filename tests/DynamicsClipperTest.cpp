#include "dsp/dynamics/ZClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
double dbToGain (double dB) { return std::pow (10.0, dB / 20.0); }

// The knee as a closed form: a quadratic from the bottom of the band (slope below 1) up to
// the threshold level, reached with slope 0 at the top of the band.
double kneeCurve (double thresholdDb, double kneeDb, double x)
{
    const double lo = dbToGain (thresholdDb - kneeDb / 2), hi = dbToGain (thresholdDb + kneeDb / 2);
    const double t = (x - lo) / (hi - lo);
    return lo * (1 - t) * (1 - t) + dbToGain (thresholdDb) * (1 - (1 - t) * (1 - t));
}

juce::dsp::ProcessSpec makeSpec (double rate, int block)
{
    return { rate, static_cast<juce::uint32> (block), 2 };
}
} // namespace

TEST (DynamicsZClipper, SampleTable)
{
    constexpr double anyOver = std::numeric_limits<double>::quiet_NaN();   // not checked
    const double tLin6 = dbToGain (-6);
    struct Case { double thresholdDb, kneeDb, x, yLo, yHi, overDb; };
    const Case cases[] = {
        { 0, 0, 1.0, 1.0, 1.0, 0.0 },                       // exactly at the threshold: unchanged
        { 0, 0, 1.5, 1.0, 1.0, 20.0 * std::log10 (1.5) },   // 3.52 dB over
        { 0, 0, -1.5, -1.0, -1.0, 0.0 },                    // negative half-wave: clamped, not reported
        { -6, 10, dbToGain (-12), dbToGain (-12), dbToGain (-12), 0.0 },   // below the band (-11 dB)
        { -6, 10, dbToGain (-1), static_cast<float> (tLin6), static_cast<float> (tLin6), 5.0 },   // top of the band
        // Inside the band the knee bends every positive sample below the threshold level.
        { -6, 10, dbToGain (-3), kneeCurve (-6, 10, dbToGain (-3)) - 1e-6, kneeCurve (-6, 10, dbToGain (-3)) + 1e-6, 3.0 },
        { -6, 10, dbToGain (-8), kneeCurve (-6, 10, dbToGain (-8)) - 1e-6, kneeCurve (-6, 10, dbToGain (-8)) + 1e-6, 0.0 },
        { -6, 10, -dbToGain (-3), -tLin6, -tLin6, 0.0 },      // negative beyond -T: plain clamp
        { -6, 10, -dbToGain (-8), -dbToGain (-8), -dbToGain (-8), 0.0 },   // negative samples never enter the knee
        { -120, 0, 0.3, 0.0, 0.0, anyOver },                 // threshold at or below -100 dB: everything to 0
        { -120, 5, -0.3, 0.0, 0.0, anyOver },
    };

    for (const auto& c : cases)
    {
        ZClipper clipper;
        clipper.prepare (makeSpec (48000, 1));
        clipper.setThreshold (c.thresholdDb);
        clipper.kneeDb = c.kneeDb;

        double sample = c.x;
        double* channels[] = { &sample };
        clipper.computeGain (juce::dsp::AudioBlock<double> (channels, 1, 1), 1);

        const auto where = ::testing::Message() << "threshold " << c.thresholdDb << " knee " << c.kneeDb << " x " << c.x;
        EXPECT_GE (sample, c.yLo) << where;
        EXPECT_LE (sample, c.yHi) << where;
        if (! std::isnan (c.overDb))
        {
            EXPECT_NEAR (clipper.getBlockOverDb (0), c.overDb, 1e-9) << where;
        }
    }
}

TEST (DynamicsZClipper, MeterHoldsAtLeast5msThenFallsOver700ms)
{
    // Counted in samples on the audio thread: no message loop runs here, yet the hold ends.
    constexpr double rate = 48000;
    constexpr int holdSamples = 240;                       // 5 ms
    const int fallSamples = (int) std::floor (rate * 0.7f);  // 33599
    const double peakDb = 20.0 * std::log10 (2.0);

    for (const int blockSize : { 16, 64, 480, 2048 })
    {
        ZClipper clipper;
        clipper.prepare (makeSpec (rate, blockSize));
        clipper.setThreshold (0.0);
        clipper.kneeDb = 0.0;

        juce::AudioBuffer<double> buffer (2, blockSize);
        auto runBlock = [&] (double level)
        {
            buffer.clear();
            buffer.setSample (0, blockSize / 2, level);
            clipper.process (juce::dsp::AudioBlock<double> (buffer));
            clipper.advanceMeter (blockSize);
        };

        runBlock (2.0);
        ASSERT_NEAR (clipper.getMeterDb(), peakDb, 1e-9);

        int quietBefore = 0;   // samples between the end of the loud block and the start of the falling one
        while (true)
        {
            runBlock (0.0);
            if (clipper.getMeterDb() < peakDb)
                break;
            quietBefore += blockSize;
            ASSERT_LT (quietBefore, 10 * holdSamples) << "block " << blockSize;
        }
        EXPECT_GE (quietBefore, holdSamples) << "block " << blockSize;
        EXPECT_LT (quietBefore, holdSamples + blockSize) << "block " << blockSize;

        // Linear fall toward 0 over floor (0.7f * rate) samples.
        int fallen = blockSize;
        while (fallen + blockSize < fallSamples / 2)
        {
            runBlock (0.0);
            fallen += blockSize;
        }
        EXPECT_NEAR (clipper.getMeterDb(), peakDb * (1.0 - (double) fallen / fallSamples), 1e-6) << "block " << blockSize;

        // A new, higher peak during the fall shows at once.
        runBlock (4.0);
        EXPECT_NEAR (clipper.getMeterDb(), 20.0 * std::log10 (4.0), 1e-9);
        EXPECT_FALSE (clipper.releaseFlag.load());

        while (fallen < 3 * fallSamples)
        {
            runBlock (0.0);
            fallen += blockSize;
        }
        EXPECT_EQ (clipper.getMeterDb(), 0.0) << "block " << blockSize;
    }
}
