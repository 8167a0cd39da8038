#include "ChannelTestHelpers.h"
#include "dsp/channel/Y64.h"
#include "dsp/dynamics/EnvelopeFollower.h"
#include "dsp/dynamics/SampleCompressor.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

using channeltest::constant;

float dbToGain (float dB) { return juce::Decibels::decibelsToGain (dB); }

/** A prepared stage with the first input stage's fixed settings and a detector
    that reduces a loud key by far more than 3 dB. */
struct Stage
{
    explicit Stage (int channels = 2)
    {
        y.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        y.setParameter (Y64::peakOn, 1.0f);
        y.setParameter (Y64::peakFrequency, 130.155f);
        y.setParameter (Y64::peakQ, 1.0f);
        y.setParameter (Y64::peakGainDb, 2.0f);
        y.setParameter (Y64::dynamicCut, 0.0f);
        y.setParameter (Y64::thresholdDb, -40.0f);
        y.setParameter (Y64::attack, 1.0f);
        y.setParameter (Y64::release, 10.0f);
        y.setParameter (Y64::ratio, 10.0f);
        y.setParameter (Y64::kneeDb, 0.0f);
        y.setParameter (Y64::highPassFrequency, 60.0f);
        y.setParameter (Y64::lowPassFrequency, 320.31f);
        y.setParameter (Y64::listen, 0.0f);
    }

    /** io in blocks, each keyed by a copy of itself as the processor does. */
    juce::AudioBuffer<double> run (juce::AudioBuffer<double> io)
    {
        juce::AudioBuffer<double> key (io.getNumChannels(), blockSize);
        dsptest::inPieces (io, { blockSize }, [&] (juce::AudioBuffer<double>& piece) {
            juce::AudioBuffer<double> k (key.getArrayOfWritePointers(), piece.getNumChannels(), 0, piece.getNumSamples());
            for (int c = 0; c < piece.getNumChannels(); ++c)
                k.copyFrom (c, 0, piece, c, 0, piece.getNumSamples());
            y.process (piece, k);
        });
        return io;
    }

    Y64 y;
};
} // namespace

//==============================================================================
TEST (EnvelopeFollower, ConvergesToTheLevelOfAConstantInput)
{
    struct Case { int mode; double input, level; };
    for (const auto c : { Case { EnvelopeFollower::rmsMode, 1.0, 1.0 }, Case { 0, -0.5, 0.5 }, Case { 0, 0.0, 0.0 } })
    {
        EnvelopeFollower e;
        e.mode = c.mode;
        e.setSampleRate (rate);
        double out = -1.0;
        for (int i = 0; i < 200000; ++i)
            out = e.process (c.input);
        EXPECT_NEAR (out, c.level, 1.0e-6) << "mode " << c.mode << " input " << c.input;
    }
}

// Peak mode, a step from 0 to 1: 63.2 % after time / (2 pi corner) seconds.
TEST (EnvelopeFollower, TimesAreMultipliersOfTheCornerTimeConstant)
{
    struct Case { double attackTime; float cornerHz; };
    for (const auto c : { Case { 1.0, 1000.0f }, Case { 10.0, 1000.0f }, Case { 5.0, 100.0f } })
    {
        EnvelopeFollower e;
        e.mode = 0;
        e.corner = c.cornerHz;
        e.attackTime = c.attackTime;
        e.setSampleRate (rate);

        int samples = 0;
        while (e.process (1.0) < 1.0 - std::exp (-1.0))
            ++samples;
        const double expected = c.attackTime / (juce::MathConstants<double>::twoPi * c.cornerHz) * rate;
        EXPECT_NEAR (samples, expected, 1.0) << "time " << c.attackTime << " corner " << c.cornerHz;
    }

    EnvelopeFollower instant;
    instant.attackTime = 0.0005;   // below 0.001: follows at once
    instant.mode = 0;
    instant.setSampleRate (rate);
    EXPECT_EQ (instant.process (0.75), 0.75);
}

// With an instant envelope the level is the key's: the bare static curve.
TEST (SampleCompressor, StaticCurveTable)
{
    struct Case { double thresholdDb, ratio, kneeDb, levelDb, expectedDb; };
    const Case cases[] = {
        { -20, 1, 0, 0, 0 },            // ratio 1: never any reduction
        { -20, 4, 0, -20, 0 },          // hard knee at the threshold
        { -20, 4, 0, -10, -7.5 },       // 10 dB over at 4:1
        { -20, 4, 6, -20, -0.5625 },    // knee 6 at the threshold: (3)^2 * (e / 2) / 6
        { -20, 4, 6, -23, 0 },          // bottom of the knee band
        { -20, 4, 6, -22.5, -0.015625 },   // just inside it: (0.5)^2 * (e / 2) / 6
        { -20, 4, 6, -17, -2.25 },      // top of the band meets the straight line
        { -60, 1000, 0, 0, -59.94 },    // no floor on the reduction
        { -20, 4, 0, -400, 0 },         // silence
        { -20, 0, 0, 0, 0 },            // a ratio below 1 counts as 1:1, never as infinite gain
    };

    for (const auto& c : cases)
    {
        SampleCompressor s;
        s.prepare (rate);
        s.thresholdDb = c.thresholdDb;
        s.ratio = c.ratio;
        s.kneeDb = c.kneeDb;
        s.attack = 0.0;
        s.release = 0.0;
        s.updateCoefficients();

        const double key = c.levelDb <= -400 ? 0.0 : std::pow (10.0, c.levelDb / 20.0);
        const double out = s.processSample (key, 0.5);
        EXPECT_NEAR (s.lastGainDb, c.expectedDb, 1.0e-4) << "threshold " << c.thresholdDb << " ratio " << c.ratio
                                                          << " knee " << c.kneeDb << " level " << c.levelDb;
        EXPECT_NEAR (out, 0.5 * std::pow (10.0, c.expectedDb / 20.0), 1.0e-6);
    }
}

//==============================================================================
// A loud key reduces far more than 3 dB; the band moves exactly 3 dB from its
// static 2 dB, down for cut and up for boost.
TEST (Y64, BandMovesAtMostThreeDecibelsTowardCutOrBoost)
{
    for (const float cut : { 1.0f, 0.0f, 0.5f })   // only exactly 1 selects cut
    {
        Stage s;
        s.y.setParameter (Y64::dynamicCut, cut);
        s.run (dsptest::sine (2, (int) rate / 2, 150.0, rate, 0.9));

        ASSERT_LT (s.y.compressorLeft.lastGainDb, -10.0f);
        const float expected = dbToGain (cut == 1.0f ? 2.0f - 3.0f : 2.0f + 3.0f);
        EXPECT_FLOAT_EQ (s.y.peak.gain[0], expected) << "cut " << cut;
        EXPECT_FLOAT_EQ (s.y.peak.gain[1], expected) << "cut " << cut;
    }
}

TEST (Y64, RatioOneKeepsTheBandAtItsStaticGain)
{
    Stage s;
    s.y.setParameter (Y64::ratio, 1.0f);
    s.run (dsptest::sine (2, (int) rate / 4, 150.0, rate, 0.9));
    EXPECT_EQ (s.y.compressorLeft.lastGainDb, 0.0f);
    EXPECT_FLOAT_EQ (s.y.peak.gain[0], dbToGain (2.0f));
}

// The band moves after the block that measured the key: the equaliser of the
// next block uses it. A quiet key lets it return to the static gain.
TEST (Y64, BandFollowsTheKeyOfThePreviousBlock)
{
    Stage s;
    s.run (dsptest::sine (2, (int) rate / 2, 150.0, rate, 0.9));
    ASSERT_FLOAT_EQ (s.y.peak.gain[0], dbToGain (5.0f));

    s.run (constant (2, (int) rate / 2, 0.0));
    EXPECT_FLOAT_EQ (s.y.peak.gain[0], dbToGain (2.0f));
}

TEST (Y64, MonoUsesTheLeftDetectorOnly)
{
    Stage s (1);
    s.run (dsptest::sine (1, (int) rate / 2, 150.0, rate, 0.9));

    EXPECT_LT (s.y.compressorLeft.lastGainDb, -10.0f);
    EXPECT_EQ (s.y.compressorRight.lastGainDb, 0.0f);
    EXPECT_FLOAT_EQ (s.y.peak.gain[0], dbToGain (5.0f));
    EXPECT_FLOAT_EQ (s.y.peak.gain[1], dbToGain (2.0f));
}

// A stereo key drives each channel's band from its own channel.
TEST (Y64, EachChannelsBandFollowsItsOwnKeyChannel)
{
    Stage s;
    auto io = dsptest::sine (2, (int) rate / 2, 150.0, rate, 0.9);
    io.clear (1, 0, io.getNumSamples());
    s.run (io);
    EXPECT_FLOAT_EQ (s.y.peak.gain[0], dbToGain (5.0f));
    EXPECT_FLOAT_EQ (s.y.peak.gain[1], dbToGain (2.0f));
}

// With listen on, the output is the key after the low-pass and the high-pass.
TEST (Y64, ListenOutputsTheBandLimitedKey)
{
    Stage s;
    s.y.setParameter (Y64::listen, 1.0f);

    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
    StereoBiquad lowPass (StereoBiquad::lowPass), highPass (StereoBiquad::highPass);
    for (auto* f : { &lowPass, &highPass })
    {
        f->prepare (spec);
        f->q[0] = f->q[1] = 0.707f;
        f->updateCoefficients();
    }
    lowPass.setFrequency (320.31f, 320.31f);
    highPass.setFrequency (60.0f, 60.0f);

    const auto in = dsptest::sine (2, 8192, 1000.0, rate, 0.5);
    auto expected = in;
    dsptest::inPieces (expected, { blockSize }, [&] (juce::AudioBuffer<double>& b) {
        lowPass.process (b);
        highPass.process (b);
    });

    const auto out = s.run (in);
    dsptest::expectSameSamples (out, expected);
}

// Settings reach the filters at the start of the next block, on the audio thread;
// a frequency of 0 or below designs 5 Hz.
TEST (Y64, FilterSettingsApplyAtTheNextBlock)
{
    Stage s;
    s.run (constant (2, blockSize, 0.0));

    struct Case { int index; const StereoBiquad* filter; };
    for (const auto c : { Case { Y64::peakFrequency, &s.y.peak }, Case { Y64::lowPassFrequency, &s.y.lowPass },
                          Case { Y64::highPassFrequency, &s.y.highPass } })
    {
        const float before = c.filter->frequency[0];
        s.y.setParameter (c.index, 0.0f);
        EXPECT_EQ (c.filter->frequency[0], before) << "index " << c.index;
        s.run (constant (2, 64, 0.0));
        EXPECT_EQ (c.filter->frequency[0], 5.0f) << "index " << c.index;
        EXPECT_EQ (c.filter->frequency[1], 5.0f) << "index " << c.index;
    }

    // Peak off bypasses the band.
    s.y.setParameter (Y64::peakOn, 0.0f);
    s.y.setParameter (Y64::listen, 0.0f);
    const auto in = dsptest::sine (2, 4096, 5.0, rate, 0.5);
    dsptest::expectSameSamples (s.run (in), in);
}

// Two stages in series in one call against the same stages one after the other,
// each keyed by a copy of the signal as it reaches it: bit for bit, with the
// fused passes (stereo) and without them (listen on, mono).
TEST (Y64, InSeriesEqualsTheStagesOneAfterTheOther)
{
    struct Case { const char* name; int channels; bool listenFirst; };
    for (const auto& c : { Case { "stereo", 2, false }, Case { "listen", 2, true }, Case { "mono", 1, false } })
    {
        SCOPED_TRACE (c.name);
        Stage fusedFirst (c.channels), fusedSecond (c.channels), first (c.channels), second (c.channels);
        for (auto* s : { &fusedSecond, &second })
        {
            s->y.setParameter (Y64::peakFrequency, 6012.7f);
            s->y.setParameter (Y64::peakQ, 10.0f);
            s->y.setParameter (Y64::dynamicCut, 1.0f);
            s->y.setParameter (Y64::thresholdDb, -30.0f);
            s->y.setParameter (Y64::lowPassFrequency, 20000.0f);
        }
        for (auto* s : { &fusedFirst, &first })
            s->y.setParameter (Y64::listen, c.listenFirst ? 1.0f : 0.0f);

        auto signal = dsptest::sine (c.channels, (int) rate / 2, 150.0, rate, 0.9);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < signal.getNumSamples(); i += 7)
                signal.setSample (ch, i, signal.getSample (ch, i) + 0.3 * std::sin (0.37 * i + ch));
        auto expected = signal;

        juce::AudioBuffer<double> key1 (c.channels, blockSize), key2 (c.channels, blockSize);
        dsptest::inPieces (signal, { blockSize, 100, 1 }, [&] (juce::AudioBuffer<double>& piece) {
            juce::AudioBuffer<double> k1 (key1.getArrayOfWritePointers(), c.channels, 0, piece.getNumSamples());
            juce::AudioBuffer<double> k2 (key2.getArrayOfWritePointers(), c.channels, 0, piece.getNumSamples());
            Y64::processInSeries (fusedFirst.y, piece, k1, fusedSecond.y, k2);
        });
        dsptest::inPieces (expected, { blockSize, 100, 1 }, [&] (juce::AudioBuffer<double>& piece) {
            juce::AudioBuffer<double> k (key1.getArrayOfWritePointers(), c.channels, 0, piece.getNumSamples());
            for (auto* s : { &first, &second })
            {
                for (int ch = 0; ch < c.channels; ++ch)
                    k.copyFrom (ch, 0, piece, ch, 0, piece.getNumSamples());
                s->y.process (piece, k);
            }
        });

        dsptest::expectSameSamples (signal, expected);
        for (auto [fused, single] : { std::pair { &fusedFirst, &first }, std::pair { &fusedSecond, &second } })
        {
            EXPECT_EQ (fused->y.compressorLeft.lastGainDb, single->y.compressorLeft.lastGainDb);
            EXPECT_EQ (fused->y.compressorRight.lastGainDb, single->y.compressorRight.lastGainDb);
            EXPECT_EQ (fused->y.peak.gain[0], single->y.peak.gain[0]);
            EXPECT_EQ (fused->y.peak.gain[1], single->y.peak.gain[1]);
        }
    }
}
