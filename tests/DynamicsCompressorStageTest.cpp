#include "dsp/dynamics/CompressorStage.h"
#include "dsp/dynamics/DualStageLimiter.h"
#include "dsp/dynamics/LevelDetector.h"
#include "dsp/filters/StereoBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
double dbToGain (double dB) { return std::pow (10.0, dB / 20.0); }
double gainToDb (double g) { return 20.0 * std::log10 (g); }

juce::dsp::ProcessSpec makeSpec (double rate, int block, int channels)
{
    return { rate, static_cast<juce::uint32> (block), static_cast<juce::uint32> (channels) };
}

// A stage whose detector follows its key at once, so computeGain shows the bare curve.
std::unique_ptr<CompressorStage> makeInstantStage (double thresholdDb, double ratio, double kneeDb,
                                                   const juce::String& name = "noID",
                                                   juce::dsp::ProcessSpec spec = makeSpec (48000.0, 512, 2))
{
    auto stage = std::make_unique<CompressorStage> (name);
    stage->prepare (spec);
    stage->thresholdDb = thresholdDb;
    stage->ratio = ratio;
    stage->kneeDb = kneeDb;
    stage->attack = 0.0;
    stage->release = 0.0;
    stage->updateCoefficients();
    return stage;
}

void fill (juce::AudioBuffer<double>& buffer, int channel, double value)
{
    juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
}
} // namespace

TEST (DynamicsCompressorStage, StaticCurveTable)
{
    constexpr double silence = -1000.0;   // key of exactly 0
    struct Case { double thresholdDb, ratio, kneeDb, levelDb, expectedDb; };
    const Case cases[] = {
        { -20, 1, 0, 0, 0 },                // ratio 1: no reduction at any level
        { -20, 1, 6, -17, 0 },
        { -20, 4, 0, -20, 0 },              // hard knee: at the threshold nothing happens
        { -20, 4, 0, -35, 0 },
        { -20, 4, 0, -10, -7.5 },           // 10 dB over at 4:1
        { -20, 4, 6, -20, -0.75 * 0.75 },   // knee 6 at the threshold: e * 0.75
        { -20, 4, 6, -23, 0 },              // bottom of the knee band
        { -20, 4, 6, -19, -1.0 },           // (1 + 3)^2 * (e / 2) / 6
        { -20, 4, 6, -17, -2.25 },          // top of the band meets the straight line
        { -20, 4, 6, -10, -7.5 },
        { -60, 1000, 0, 0, -50 },           // -59.94 dB is floored at -50 dB
        { -20, 4, 0, silence, 0 },
        { -20, 0, 0, 0, 0 },                // ratio 0 counts as 1:1, never as infinite gain
    };

    for (const auto& c : cases)
    {
        auto stage = makeInstantStage (c.thresholdDb, c.ratio, c.kneeDb);
        const double key = c.levelDb == silence ? 0.0 : -dbToGain (c.levelDb);   // the detector rectifies
        const double gain = stage->computeGain (0, key);
        EXPECT_NEAR (gainToDb (gain), c.expectedDb, 1e-4)
            << "threshold " << c.thresholdDb << " ratio " << c.ratio << " knee " << c.kneeDb << " level " << c.levelDb;
        EXPECT_FLOAT_EQ (stage->getLastGain(), static_cast<float> (gain));
    }

    auto floored = makeInstantStage (-60, 1000, 0);
    EXPECT_EQ (floored->computeGain (1, 1.0), std::pow (10.0, -2.5));
}

TEST (DynamicsCompressorStage, DetectorReaches63PercentAfterItsTimeConstant)
{
    struct Case { double rate; float cornerHz; double time; bool rising; };
    const Case cases[] = {
        { 48000, 100, 1.0, true },      // 1 / (2 pi 100) s = 76.4 samples
        { 48000, 100, 10.0, true },
        { 44100, 1000, 0.5, true },
        { 48000, 100, 100.0, false },   // release of the default stage: 7639 samples
        { 44100, 10, 1.0, false },
        { 48000, 100, 0.0005, true },   // below 0.001: instant
    };

    for (const auto& c : cases)
    {
        LevelDetector detector;
        detector.corner = c.cornerHz;
        detector.prepare (makeSpec (c.rate, 512, 1));
        detector.setAttack (c.rising ? c.time : 0.0);
        detector.setRelease (c.rising ? 0.0 : c.time);

        if (! c.rising)
            detector.process (0, 1.0);   // instant attack to 1, then let it fall

        const double target = c.rising ? 1.0 - std::exp (-1.0) : std::exp (-1.0);
        int samples = 0;
        for (double s = c.rising ? 0.0 : 1.0; c.rising ? s < target : s > target; ++samples)
            s = detector.process (0, c.rising ? 1.0 : 0.0);

        const double tau = c.time < 0.001 ? 1.0 : c.time * c.rate / (2.0 * juce::MathConstants<double>::pi * c.cornerHz);
        EXPECT_NEAR (samples, std::ceil (tau), 1.0) << "rate " << c.rate << " corner " << c.cornerHz << " time " << c.time;
    }
}

TEST (DynamicsCompressorStage, BlockReportsAverageReductionAndMeterFallsOver10ms)
{
    auto stage = makeInstantStage (-20, 4, 0);
    juce::AudioBuffer<double> audio (2, 240), key (2, 240);
    fill (audio, 0, 1.0);
    fill (audio, 1, 1.0);
    fill (key, 0, dbToGain (-10));   // 7.5 dB of reduction
    fill (key, 1, dbToGain (-30));   // below the threshold

    const auto [gr0, gr1] = stage->processBlock (audio, key);
    EXPECT_NEAR (gr0, 7.5, 1e-4);
    EXPECT_NEAR (gr1, 0.0, 1e-9);
    EXPECT_NEAR (audio.getSample (0, 239), dbToGain (-7.5), 1e-6);
    EXPECT_EQ (audio.getSample (1, 239), 1.0);
    EXPECT_NEAR (stage->getMeterDb(), 7.5, 1e-4);

    // A silent key: gain 1, nothing reported; the meter falls linearly over 480 samples at 48 kHz.
    key.clear();
    fill (audio, 0, 0.5);
    const auto quiet = stage->processBlock (audio, key);
    EXPECT_EQ (quiet, std::make_pair (0.0, 0.0));
    EXPECT_EQ (audio.getSample (0, 100), 0.5);
    stage->processBlock (audio, key);
    EXPECT_NEAR (stage->getMeterDb(), 7.5 * 0.5, 1e-3);
    stage->processBlock (audio, key);
    EXPECT_EQ (stage->getMeterDb(), 0.0);

    // A mono stage reports 0 for the missing second channel.
    auto mono = makeInstantStage (-20, 4, 0, "noID", makeSpec (48000.0, 64, 1));
    juce::AudioBuffer<double> monoAudio (1, 64), monoKey (1, 64);
    fill (monoAudio, 0, 1.0);
    fill (monoKey, 0, 1.0);
    const auto monoGr = mono->processBlock (monoAudio, monoKey);
    EXPECT_NEAR (monoGr.first, 15.0, 1e-4);
    EXPECT_EQ (monoGr.second, 0.0);
}

TEST (DynamicsCompressorStage, LookAheadDelaysOnlyForProcessor1)
{
    struct Case { const char* name; double rate; int blockSize; int audioDelay; int gainDelay; };
    const Case cases[] = {
        { "processor1", 44100, 64, 88, 44 },
        { "processor1", 44100, 1000, 88, 44 },   // blocks longer than the prepared 64
        { "processor1", 48000, 37, 96, 48 },
        { "processor2", 44100, 64, 0, 0 },
        { "Processor1", 44100, 64, 0, 0 },       // the name is matched exactly
    };
    constexpr int total = 2000, impulseAt = 200, burstAt = 600;

    for (const auto& c : cases)
    {
        // Run A: an audio impulse with a silent key shows the audio delay.
        // Run B: constant audio with a key burst shows where the gain drops.
        auto run = [&] (bool impulseRun)
        {
            auto stage = makeInstantStage (-20, 4, 0, c.name, makeSpec (c.rate, 64, 2));
            juce::AudioBuffer<double> audio (2, c.blockSize), key (2, c.blockSize);
            int found = -1;
            for (int start = 0; start < total && found < 0; start += c.blockSize)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < c.blockSize; ++i)
                    {
                        const int t = start + i;
                        audio.setSample (ch, i, impulseRun ? (t == impulseAt ? 1.0 : 0.0) : 1.0);
                        key.setSample (ch, i, ! impulseRun && t >= burstAt ? 1.0 : 0.0);
                    }
                stage->processBlockLookAhead (audio, key);
                for (int i = 0; i < c.blockSize && found < 0; ++i)
                    if (impulseRun ? audio.getSample (1, i) > 0.5 : (start + i > burstAt - 50 && audio.getSample (0, i) < 0.5))
                        found = start + i;
            }
            EXPECT_EQ (stage->getLookAheadSamples(), c.rate == 44100 ? 88 : 96);
            EXPECT_EQ (stage->audioDelay.getDelaySamples(), stage->getLookAheadSamples());
            EXPECT_EQ (stage->keyDelay.getDelaySamples(), stage->getLookAheadSamples());
            return found;
        };

        EXPECT_EQ (run (true), impulseAt + c.audioDelay) << c.name << " block " << c.blockSize;
        EXPECT_EQ (run (false), burstAt + c.gainDelay) << c.name << " block " << c.blockSize;
    }
}

TEST (DynamicsCompressorStage, NonFiniteKeyDoesNotDisableTheDetector)
{
    // After a block whose key held a NaN and an infinity, the stage works like a fresh one.
    auto makeStage = []
    {
        auto stage = makeInstantStage (-20, 4, 0);
        stage->attack = 1.0;
        stage->release = 100.0;
        stage->updateCoefficients();
        return stage;
    };
    auto poisoned = makeStage();
    auto fresh = makeStage();

    juce::AudioBuffer<double> audio (2, 256), key (2, 256);
    audio.clear();
    key.clear();
    key.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
    key.setSample (1, 10, std::numeric_limits<double>::infinity());
    poisoned->processBlock (audio, key);

    juce::AudioBuffer<double> loud (2, 256), expected (2, 256);
    for (int c = 0; c < 2; ++c)
    {
        fill (loud, c, 1.0);
        fill (audio, c, 1.0);
        fill (expected, c, 1.0);
    }
    poisoned->processBlock (audio, loud);
    fresh->processBlock (expected, loud);

    EXPECT_LT (audio.getSample (0, 255), 0.5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (audio.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (DynamicsDualStageLimiter, StagesStartAtTheirThresholds)
{
    // Steady DC after one second: stage 1 is 4:1 from -1 dBFS, stage 2 is 1000:1 from the owner's threshold.
    struct Case { double thresholdDb, inputDb, expectedDb; };
    const Case cases[] = {
        { 0, -1.5, -1.5 },    // below both: untouched, no make-up gain
        { 0, 0, -0.75 },      // stage 1 only
        { -10, -2, -9.992 },  // stage 2 only
        { -10, 3, -9.99 },    // stage 1 to 0 dBFS, then stage 2
    };

    for (const auto& c : cases)
    {
        DualStageLimiter limiter;
        limiter.threshold = c.thresholdDb;
        limiter.updateSettings();
        limiter.prepare (makeSpec (48000.0, 512, 2));

        juce::AudioBuffer<double> buffer (2, 512);
        for (int block = 0; block < 94; ++block)
        {
            fill (buffer, 0, dbToGain (c.inputDb));
            fill (buffer, 1, -dbToGain (c.inputDb));
            limiter.process (juce::dsp::AudioBlock<double> (buffer));
        }

        EXPECT_NEAR (gainToDb (buffer.getSample (0, 511)), c.expectedDb, 1e-3) << "threshold " << c.thresholdDb << " input " << c.inputDb;
        EXPECT_NEAR (gainToDb (-buffer.getSample (1, 511)), c.expectedDb, 1e-3);
        EXPECT_NEAR (limiter.getGainReductionDb(), c.inputDb - c.expectedDb, 1e-3);
    }
}

TEST (DynamicsDualStageLimiter, StagesInSeriesEqualTheTwoRunsBitForBit)
{
    // The limiter runs its second stage a chunk behind the first; each stage must still
    // give exactly what its own run over the first stage's output gives: samples, detector
    // states (seen through the next blocks), meters and last gains. Noise that swells
    // from quiet to 12 dB over both thresholds, with block lengths around the chunk size.
    // With a filter before it (the processor's 31.1 kHz low-pass), the filter's steps in
    // the first stage's loop must equal the filter's own pass.
    struct Case { int channels; double thresholdDb, releaseTime; std::vector<int> lengths; bool filtered; int limiterChannels = 0; };
    const Case cases[] = {
        { 2, -6.0, 10.0, { 512 }, false },
        { 2, 0.0, 0.0, { 64, 1, 63, 65, 130, 7 }, false },
        { 1, -6.0, 10.0, { 512, 37 }, false },
        { 1, -20.0, 500.0, { 128, 3, 64 }, false },
        { 3, -6.0, 10.0, { 100 }, false },   // more channels than two take the plain runs
        { 2, -6.0, 10.0, { 512, 64, 1, 65 }, true },
        { 1, 0.0, 0.0, { 64, 63, 130 }, true },
        { 3, -6.0, 10.0, { 100 }, true },
        { 2, -6.0, 10.0, { 64, 100 }, true, 1 },   // a limiter for one channel: the other is only filtered
    };

    for (const auto& k : cases)
    {
        const auto spec = makeSpec (96000.0, 512, k.channels);
        const auto limiterSpec = makeSpec (96000.0, 512, k.limiterChannels > 0 ? k.limiterChannels : k.channels);
        DualStageLimiter limiter;
        limiter.threshold = k.thresholdDb;
        limiter.release = k.releaseTime;
        limiter.prepare (limiterSpec);
        DualStageLimiter reference;
        reference.threshold = k.thresholdDb;
        reference.release = k.releaseTime;
        reference.prepare (limiterSpec);

        StereoBiquad filter (StereoBiquad::lowPass), referenceFilter (StereoBiquad::lowPass);
        SmoothedIIR::Settled taken[2];
        for (auto* f : { &filter, &referenceFilter })
        {
            f->prepare (spec);
            f->setFrequency (31100.0f, 31100.0f);
        }
        if (k.filtered)
        {
            // A filter still gliding after its prepare cannot be taken; both settle on silence.
            EXPECT_FALSE (filter.takeSettled (taken, k.channels));
            juce::AudioBuffer<double> silence (k.channels, 512);
            for (int block = 0; block < 400 && ! filter.takeSettled (taken, k.channels); ++block)
            {
                silence.clear();
                filter.process (silence);
                referenceFilter.process (silence);
            }
            ASSERT_TRUE (filter.takeSettled (taken, k.channels));
        }

        juce::Random random (7);
        int at = 0;
        for (int round = 0; round < 40; ++round)
        {
            const int n = k.lengths[static_cast<size_t> (round) % k.lengths.size()];
            juce::AudioBuffer<double> audio (k.channels, n);
            for (int c = 0; c < k.channels; ++c)
                for (int i = 0; i < n; ++i)
                    audio.setSample (c, i, dbToGain (-40.0 + 52.0 * std::abs (std::sin ((at + i) * 0.001 + c)))
                                               * (2.0 * random.nextDouble() - 1.0));
            at += n;
            auto expected = audio;

            if (k.filtered)
            {
                ASSERT_TRUE (filter.takeSettled (taken, k.channels));
                limiter.process (juce::dsp::AudioBlock<double> (audio), taken);
                filter.keepSettled (taken, k.channels);
                referenceFilter.process (expected);
            }
            else
            {
                limiter.process (juce::dsp::AudioBlock<double> (audio));
            }
            auto io = juce::dsp::AudioBlock<double> (expected);
            const juce::dsp::ProcessContextReplacing<double> context (io);
            reference.stage1.processSmoothed (context);
            reference.stage2.processSmoothed (context);

            for (int c = 0; c < k.channels; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (audio.getSample (c, i), expected.getSample (c, i))
                        << "channels " << k.channels << " round " << round << " channel " << c << " sample " << i;
            ASSERT_EQ (limiter.stage1.getMeterDb(), reference.stage1.getMeterDb()) << "round " << round;
            ASSERT_EQ (limiter.stage2.getMeterDb(), reference.stage2.getMeterDb()) << "round " << round;
            ASSERT_EQ (limiter.stage1.getLastGain(), reference.stage1.getLastGain()) << "round " << round;
            ASSERT_EQ (limiter.stage2.getLastGain(), reference.stage2.getLastGain()) << "round " << round;
        }
        EXPECT_GT (limiter.getGainReductionDb(), 1.0) << "the signal must reach the curves";
    }
}
