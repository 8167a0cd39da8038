#include "ChannelTestHelpers.h"
#include "dsp/channel/SubProcessor.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The drift's clock (samples at 48 kHz), stepped by hand: after the first block,
// drift terms fire only when a test moves it.
std::int64_t fakeNow = 0;
std::int64_t fakeClock (std::int64_t) { return fakeNow; }
constexpr std::int64_t samplesPerMs = (std::int64_t) rate / 1000;

using P = SubProcessor::Param;
using channeltest::constant;
using channeltest::noise;
using channeltest::peakLag;

/** A prepared channel with settings a test can reproduce exactly: its own drift
    seed, the hand-stepped clock, sub on (no transformer wobble) and soul off. */
struct Channel
{
    explicit Channel (const juce::String& name = "processor2", int channels = 2, int block = blockSize,
                      double sampleRate = rate)
    {
        host.setSampleRate (sampleRate);
        sp = std::make_unique<SubProcessor> (host, name);
        sp->clock = &fakeClock;
        sp->seedDrift (42);
        sp->prepare ({ sampleRate, (juce::uint32) block, (juce::uint32) channels });

        set (P::threshold, -20.0f);
        set (P::ratio, 4.0f);
        set (P::attack, 1.0f);
        set (P::release, 10.0f);
        set (P::knee, 0.0f);
        set (P::dynamics, 0.0f);
        set (P::scHpfIndex, 0.0f);
        set (P::oversampling, 0.0f);
        set (P::link, 0.0f);
        set (P::soul, 0.0f);
        set (P::sub, 1.0f);
    }

    void set (int index, float value) { sp->setParameter (index, value); }

    /** Runs io keyed by key in blocks; returns the processed io. */
    juce::AudioBuffer<double> run (juce::AudioBuffer<double> io, const juce::AudioBuffer<double>& key, int block = blockSize)
    {
        for (int start = 0; start < io.getNumSamples(); start += block)
        {
            const int n = juce::jmin (block, io.getNumSamples() - start);
            juce::AudioBuffer<double> piece (io.getArrayOfWritePointers(), io.getNumChannels(), start, n);
            juce::AudioBuffer<double> keyPiece (const_cast<double* const*> (key.getArrayOfReadPointers()),
                                                key.getNumChannels(), start, n);
            sp->process (piece, keyPiece);
        }
        return io;
    }

    stk::DSPHost host;
    std::unique_ptr<SubProcessor> sp;
};
} // namespace

// Below the threshold the compressor's gain is exactly 1, so anything else that
// touches the audio shows. Sub on and soul off leave only the compressor.
TEST (SubProcessor, SubOnSoulOffPassesTheCompressorOnly)
{
    const auto in = dsptest::sine (2, 8192, 440.0, rate, 0.25);

    struct Case { float sub, soul; bool unchanged; };
    for (const auto c : { Case { 1, 0, true }, Case { 0, 0, false }, Case { 1, 1, false } })
    {
        Channel ch;
        ch.set (P::threshold, 0.0f);
        ch.set (P::sub, c.sub);
        ch.set (P::soul, c.soul);
        const auto out = ch.run (in, in);
        EXPECT_EQ (channeltest::sameChannel (in, 0, out, 0) && channeltest::sameChannel (in, 1, out, 1), c.unchanged) << "sub " << c.sub << " soul " << c.soul;
        EXPECT_EQ (ch.sp->getGrLeft(), 0.0);
    }
}

// The ratio in use is the nominal one (an index into the curve of its feel for
// "processor1", the value itself for any other name) times 1 to 1.001, drawn
// again at every ratio drift; a new ratio waits for the next drift.
TEST (SubProcessor, RatioDriftsWithinATenthOfAPercentAboveNominal)
{
    struct Case { const char* name; float value, feel; double nominal; };
    const Case cases[] = {
        { "processor1", 2.0f, 0.0f, 4.23606 },
        { "Processor1", 2.0f, 1.0f, 4.854099 },   // the name compares ignoring case
        { "processor1", 9.0f, 0.0f, 35.888 },     // beyond the table: its last entry
        { "processor2", 2.0f, 0.0f, 2.0 },
    };

    const auto key = constant (2, blockSize, 0.1, 0.1);
    for (const auto& c : cases)
    {
        Channel ch (c.name);
        ch.set (P::ratioFeel, c.feel);
        ch.set (P::ratio, c.value);

        double lowest = 1.0e9, highest = 0.0;
        for (int block = 0; block < 200; ++block)
        {
            fakeNow += 40 * samplesPerMs;   // past the longest ratio interval (39 ms plus at most 0.15 %)
            auto io = key;
            ch.sp->process (io, key);
            const double r = ch.sp->getCompressor().ratio.load();
            lowest = std::min (lowest, r);
            highest = std::max (highest, r);
        }
        EXPECT_GE (lowest, (double) (float) c.nominal * (1.0 - 1.0e-7)) << c.name;
        EXPECT_LT (highest, c.nominal * 1.001 * (1.0 + 1.0e-7)) << c.name;
        EXPECT_GT (highest, lowest) << c.name << ": the ratio never drifted";
    }
}

TEST (SubProcessor, RatioChangeTakesEffectAtTheNextRatioDrift)
{
    Channel ch ("processor2");
    const auto key = constant (2, 64, 0.1, 0.1);
    auto io = key;
    ch.sp->process (io, key);   // the first block ever applies the drift at once
    ASSERT_NEAR (ch.sp->getCompressor().ratio.load(), 4.0, 0.005);

    ch.set (P::ratio, 10.0f);
    fakeNow += 38 * samplesPerMs;   // shorter than the shortest interval (39 ms)
    ch.sp->process (io, key);
    EXPECT_NEAR (ch.sp->getCompressor().ratio.load(), 4.0, 0.005);

    fakeNow += 2 * samplesPerMs;    // 40 ms: longer than the longest interval (39.06 ms)
    ch.sp->process (io, key);
    EXPECT_NEAR (ch.sp->getCompressor().ratio.load(), 10.0, 0.011);
}

// On the channel's own clock the drift intervals are lengths of audio: run one
// sample at a time, each term first fires at sample 0 and then every
// ceil(base * (1 ... 1.0015) * rate / 1000) samples, with the colour section at the
// base rate or oversampled (which counts base-rate samples all the same).
TEST (SubProcessor, DriftIntervalsAreCountedInSamplesAtEveryRate)
{
    struct Case { double rate; float oversampling; };
    for (const auto c : { Case { 44100.0, 0.0f }, Case { 96000.0, 0.0f }, Case { 192000.0, 0.0f },
                          Case { 44100.0, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, oversampling " + juce::String (c.oversampling));
        Channel ch ("processor2", 2, 64, c.rate);
        ch.sp->clock = &SubProcessor::audioClock;
        ch.set (P::soul, 1.0f);
        ch.set (P::oversampling, c.oversampling);

        // Each term's fire times, seen as a change of the value it draws.
        struct Term { double baseMs; std::function<double()> value; std::vector<int> fired; double last = -1.0; };
        auto& sp = *ch.sp;
        Term terms[] { { 39.0, [&] { return sp.getCompressor().ratio.load(); }, {} },
                       { 16.0, [&] { return (double) sp.getColourPeak (0).gain[0]; }, {} },
                       { 7.0, [&] { return (double) sp.getColourPeak (1).gain[0]; }, {} } };

        const int total = (int) (c.rate * 0.25);
        auto io = constant (2, 1, 0.1);
        for (int i = 0; i < total; ++i)
        {
            ch.sp->process (io, io);
            for (auto& t : terms)
            {
                const double v = t.value();
                if (v != t.last)
                    t.fired.push_back (i);
                t.last = v;
            }
        }

        for (const auto& t : terms)
        {
            SCOPED_TRACE (juce::String (t.baseMs) + " ms term");
            const int shortest = (int) std::ceil (t.baseMs * c.rate / 1000.0);
            const int longest = (int) std::ceil (t.baseMs * 1.0015 * c.rate / 1000.0);
            ASSERT_GE (t.fired.size(), (size_t) (250.0 / (t.baseMs * 1.0015)));
            EXPECT_EQ (t.fired.front(), 0);
            for (size_t k = 1; k < t.fired.size(); ++k)
            {
                EXPECT_GE (t.fired[k] - t.fired[k - 1], shortest);
                EXPECT_LE (t.fired[k] - t.fired[k - 1], longest);
            }
        }
    }
}

// A DC key: the key filters pass it with the low shelf's +4.63 dB, so a low
// high-pass has no effect but the highest one removes it.
TEST (SubProcessor, KeyHighPassRunsOnlyForAnIndexAboveZeroAndWhileEnabled)
{
    const auto in = constant (2, (int) rate, 0.5, 0.5);

    Channel off;                      // index 0: designed at 5 Hz, but not run
    Channel disabled;
    disabled.set (P::scHpfIndex, 9.0f);
    disabled.sp->scHpfEnabled = 0;
    Channel on;
    on.set (P::scHpfIndex, 9.0f);     // 346.68 Hz

    const auto a = off.run (in, in);
    const auto b = disabled.run (in, in);
    const auto c = on.run (in, in);

    EXPECT_TRUE (channeltest::sameChannel (a, 0, b, 0));
    EXPECT_GT (off.sp->getGrLeft(), 5.0);
    EXPECT_LT (on.sp->getGrLeft(), 0.1);
}

// Steady state with a DC key of -6 dB: +4.63 dB from the low shelf, 15.39 dB over
// a -20 dB threshold, at 4:1 (times up to 1.001) a reduction near 11.5 dB.
TEST (SubProcessor, SteadyReductionFollowsTheFilteredKeyAndTheCurve)
{
    Channel ch;
    const auto in = constant (2, (int) rate, 0.5, 0.5);
    ch.run (in, in);

    const double overDb = 20.0 * std::log10 (0.5) + 20.0 * 0.2315 + 20.0;
    const double most = overDb * (1.0 - 1.0 / 4.004);
    const double least = overDb * (1.0 - 1.0 / 4.0);
    EXPECT_GE (ch.sp->getGrLeft(), least - 1.0e-3);
    EXPECT_LE (ch.sp->getGrLeft(), most + 1.0e-3);
    EXPECT_DOUBLE_EQ (ch.sp->getGrLeft(), ch.sp->getGrRight());
}

TEST (SubProcessor, KeyLimiterRunsOnlyBelowZeroAndWhileEnabled)
{
    const auto in = constant (2, (int) rate, 0.9, 0.9);

    Channel off;                      // dynamics 0
    Channel disabled;
    disabled.set (P::dynamics, -20.0f);
    disabled.sp->scLimiterEnabled = 0;
    Channel on;
    on.set (P::dynamics, -20.0f);

    const auto a = off.run (in, in);
    const auto b = disabled.run (in, in);
    on.run (in, in);

    EXPECT_TRUE (channeltest::sameChannel (a, 0, b, 0));
    // The key is held near -20 dB instead of +3.7 dB: the reduction drops by most of the 18 dB at 4:1.
    EXPECT_GT (off.sp->getGrLeft() - on.sp->getGrLeft(), 10.0);
}

// A key loud on the left and silent on the right: linked fully, both channels
// get the same gain; the link is skipped while disabled and for mono.
TEST (SubProcessor, LinkBlendsStereoKeysOnly)
{
    const int n = 16384;
    const auto io = dsptest::sine (2, n, 300.0, rate, 0.5);
    const auto key = constant (2, n, 0.8, 0.0);

    struct Case { float link; int enabled; bool equalChannels; };
    for (const auto c : { Case { 100, 1, true }, Case { 0, 1, false }, Case { 100, 0, false } })
    {
        Channel ch;
        ch.set (P::link, c.link);
        ch.sp->linkEnabled = c.enabled;
        const auto out = ch.run (io, key);

        EXPECT_EQ (channeltest::sameChannel (out, 0, out, 1), c.equalChannels) << "link " << c.link << " enabled " << c.enabled;
    }

    // A mono channel is never linked: link 100 and link 0 give the same output.
    const auto monoIo = dsptest::sine (1, n, 300.0, rate, 0.5);
    const auto monoKey = constant (1, n, 0.8, 0.0);
    Channel linked ("processor2", 1), unlinked ("processor2", 1);
    linked.set (P::link, 100.0f);
    EXPECT_TRUE (channeltest::sameChannel (linked.run (monoIo, monoKey), 0, unlinked.run (monoIo, monoKey), 0));
}

TEST (SubProcessor, MonoMetersShowChannelZeroAndHalfOfItLinked)
{
    Channel ch ("processor2", 1);
    const auto in = constant (1, (int) rate, 0.5, 0.0);
    ch.run (in, in);

    EXPECT_GT (ch.sp->getGrLeft(), 5.0);
    EXPECT_EQ (ch.sp->getGrRight(), 0.0);
    EXPECT_NEAR (ch.sp->getGrLinked(), ch.sp->getGrLeft() / 2.0, 1.0e-6);
}

TEST (SubProcessor, MetersRestAtMinusFiftyUntilTheFirstBlockThenFallOverHalfASecond)
{
    Channel ch;
    ch.set (P::attack, 0.0f);    // the detector follows its key at once
    ch.set (P::release, 0.0f);
    EXPECT_EQ (ch.sp->getGrLeft(), -50.0);
    EXPECT_EQ (ch.sp->getGrLinked(), -50.0);

    const auto loud = constant (2, (int) rate / 2, 0.5, 0.5);
    ch.run (loud, loud);
    const double start = ch.sp->getGrLeft();
    ASSERT_GT (start, 5.0);

    // Silence: the key filters ring out within the first silent block; from there
    // the meter falls linearly over 0.5 s (24000 samples), the linked one over 0.4 s.
    const auto silence = constant (2, 12000, 0.0, 0.0);
    ch.run (silence, silence);
    const double fallen = 12000 - blockSize;
    EXPECT_NEAR (ch.sp->getGrLeft(), start * (1.0 - fallen / 24000.0), start * 0.02);
    EXPECT_NEAR (ch.sp->getGrLinked(), start * (1.0 - fallen / 19200.0), start * 0.02);
    ch.run (silence, silence);
    ch.run (constant (2, 1024, 0.0, 0.0), constant (2, 1024, 0.0, 0.0));
    EXPECT_NEAR (ch.sp->getGrLeft(), 0.0, 1.0e-9);
}

TEST (SubProcessor, LatencyCountsOnlyWithOversamplingAndSoulOn)
{
    struct Case { float os, type, soul; float latency; };
    const Case cases[] = {
        { 1, 0, 0, 0.0f },
        { 1, 0, 1, (float) OversamplerBank::ownPathLatency },
        { 0, 0, 1, 0.0f },
        { 1, 1, 1, -1.0f },   // the fixed 2x design's latency
    };

    for (const auto& c : cases)
    {
        Channel ch;
        ch.set (P::oversamplingType, c.type);
        ch.set (P::soul, c.soul);
        ch.set (P::oversampling, c.os);
        const float expected = c.latency >= 0.0f ? c.latency : (float) ch.sp->getBank().latencySamples.load();
        EXPECT_EQ (ch.sp->latencySamples.load(), expected) << "os " << c.os << " type " << c.type << " soul " << c.soul;
        if (c.latency < 0.0f)
        {
            EXPECT_GT (expected, 0.0f);
        }
    }

    // Soul switched off afterwards takes the term away.
    Channel ch;
    ch.set (P::soul, 1.0f);
    ch.set (P::oversampling, 1.0f);
    ch.set (P::soul, 0.0f);
    EXPECT_EQ (ch.sp->latencySamples.load(), 0.0f);
}

// With soul and oversampling on, a quiet signal comes out delayed by the reported
// latency; the mix line delays the dry signal by the same amount.
TEST (SubProcessor, OversampledColourSectionIsDelayedByTheReportedLatency)
{
    for (const float type : { 0.0f, 1.0f })
    {
        Channel ch;
        ch.set (P::threshold, 0.0f);
        ch.set (P::oversamplingType, type);
        ch.set (P::soul, 1.0f);
        ch.set (P::oversampling, 1.0f);
        const int latency = (int) ch.sp->latencySamples.load();
        ASSERT_GT (latency, 0);

        const auto in = noise (2, 16384, 0.05);
        const auto out = ch.run (in, in);
        EXPECT_EQ (peakLag (in, out, 80), latency) << "type " << type;

        auto dry = in;
        ch.sp->getMixLine().process (dry);
        EXPECT_EQ (peakLag (in, dry, 80), latency);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (c, i)));
    }
}

TEST (SubProcessor, ColourPeaksDriftWithinTheirRanges)
{
    Channel ch;
    ch.set (P::soul, 1.0f);
    const auto block = dsptest::sine (2, 64, 500.0, rate, 0.1);

    bool moved = false;
    for (int k = 0; k < 300; ++k)
    {
        fakeNow += 17 * samplesPerMs;   // past both peaks' longest intervals (16 and 7 ms plus at most 0.15 %)
        auto io = block;
        ch.sp->process (io, block);
        for (const int p : { 0, 1 })
        {
            const auto& peak = ch.sp->getColourPeak (p);
            for (const int c : { 0, 1 })
            {
                ASSERT_GE (peak.gain[c], 1.0f);
                ASSERT_LT (peak.gain[c], 1.0035f);
                ASSERT_GE (peak.q[c], 1.0f);
                ASSERT_LT (peak.q[c], 1.0035f);
                moved = moved || peak.gain[c] > 1.0f;
            }
        }
    }
    EXPECT_TRUE (moved);
}

// A block longer than the prepared size runs in pieces, with every state kept.
TEST (SubProcessor, LongBlocksEqualPreparedSizePieces)
{
    Channel whole ("processor1", 2, 256), pieces ("processor1", 2, 256);
    for (auto* ch : { &whole, &pieces })
    {
        ch->set (P::lookAhead, 1.0f);
        ch->set (P::ratio, 2.0f);
    }
    const auto in = dsptest::sine (2, 3000, 220.0, rate, 0.7);

    const auto a = whole.run (in, in, 1000);
    const auto b = pieces.run (in, in, 256);
    EXPECT_TRUE (channeltest::sameChannel (a, 0, b, 0));
    EXPECT_TRUE (channeltest::sameChannel (a, 1, b, 1));
}

TEST (SubProcessor, SettingsOutsideTheTableChangeNothing)
{
    Channel ch;
    ch.set (SubProcessor::unused, 5.0f);
    ch.set (-1, 5.0f);
    ch.set (SubProcessor::numParams, 5.0f);
    EXPECT_EQ (ch.sp->getParameter (SubProcessor::unused), 0.0f);

    // Index-like values out of range or not a number stay inside their tables.
    ch.set (P::knee, std::nanf (""));
    EXPECT_EQ (ch.sp->getCompressor().kneeDb.load(), 0.0);
    ch.set (P::knee, 99.0f);
    EXPECT_NEAR (ch.sp->getCompressor().kneeDb.load(), 7.625, 1.0e-6);
}
