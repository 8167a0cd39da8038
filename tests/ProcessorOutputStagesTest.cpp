#include "ChannelTestHelpers.h"
#include "DspTestSignals.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using channeltest::constant;
using channeltest::noise;
using channeltest::peakLag;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int fallSamples = 24000;   // 0.5 s

/** A processor whose output stages are prepared for stereo (or mono) 48 kHz. */
struct Stages
{
    explicit Stages (int channels = 2)
    {
        p = std::make_unique<PluginProcessor>();
        p->dspHost.setSampleRate (rate);
        spec = { rate, (juce::uint32) blockSize, (juce::uint32) channels };
        p->prepareLimiterAndClipper (spec);
        p->prepareOutputStages (spec);
    }

    void setOversampling (bool on)
    {
        p->parameterMirror[(size_t) Mirror::osSwitch] = on ? 1.0f : 0.0f;
        p->bankB.prepare (spec);
        p->bankB.enabled = on;
        p->bankB.updateStage();
    }

    template <typename Stage>
    juce::AudioBuffer<double> run (juce::AudioBuffer<double> io, Stage stage)
    {
        dsptest::inPieces (io, { blockSize }, [&] (juce::AudioBuffer<double>& b) { ((*p).*stage) (b); });
        return io;
    }

    std::unique_ptr<PluginProcessor> p;
    juce::dsp::ProcessSpec spec;
};

constexpr auto limiter = static_cast<void (PluginProcessor::*) (juce::AudioBuffer<double>&) noexcept> (&PluginProcessor::applyOutputLimiter);
constexpr auto clipper = &PluginProcessor::applyClipper;
constexpr auto hiss = &PluginProcessor::addHiss;
} // namespace

// Below -1 dBFS and below the limiter's threshold the limiter applies gain 1:
// no make-up gain, nothing else touches the signal.
TEST (ProcessorOutputStages, LimiterLeavesASignalBelowBothThresholdsUnchanged)
{
    Stages s;
    const auto in = dsptest::sine (2, 8192, 1000.0, rate, 0.5);   // -6 dBFS
    dsptest::expectSameSamples (s.run (in, limiter), in);
    EXPECT_EQ (s.p->getOutputGainReduction(), 0.0);
}

// Stage 2 at -12 dB with an instant detector: a -4 dBFS burst (below stage 1's
// -1 dB) reduces by about 8 dB. The meter shows it at once; once the limiter's own
// meters are back at 0 (two blocks later) it falls linearly over 0.5 s. The
// clipper then takes over without resetting it, until it reports more.
TEST (ProcessorOutputStages, MeterRisesAtOnceAndFallsLinearlyOverHalfASecond)
{
    Stages s;
    s.p->outputLimiter->threshold = -12.0;
    s.p->outputLimiter->release = 0.0;
    s.p->outputLimiter->updateSettings();

    s.run (constant (2, blockSize, 0.63), limiter);
    const double start = s.p->getOutputGainReduction();
    EXPECT_EQ (start, (double) (float) s.p->outputLimiter->getGainReductionDb());
    EXPECT_NEAR (start, 8.0, 0.1);

    s.run (constant (2, 2 * blockSize, 0.0), limiter);
    EXPECT_EQ (s.p->getOutputGainReduction(), start);

    s.run (constant (2, 6000, 0.0), limiter);
    EXPECT_NEAR (s.p->getOutputGainReduction(), start * (1.0 - 6000.0 / fallSamples), 1.0e-9);

    // Mode 2 from here: a clipper below its threshold lets the fall go on.
    s.run (constant (2, 6000, 0.0), clipper);
    EXPECT_NEAR (s.p->getOutputGainReduction(), start * (1.0 - 12000.0 / fallSamples), 1.0e-9);

    s.run (dsptest::sine (2, blockSize, 1000.0, rate, 4.0), clipper);   // about 12 dB over 0 dB
    EXPECT_GT (s.p->getOutputGainReduction(), start);
    EXPECT_EQ (s.p->getOutputGainReduction(), (double) (float) s.p->clipper->getMeterDb());

    // The clipper's own meter holds, then falls over 0.7 s; the output meter follows it to 0.
    s.run (constant (2, 96000, 0.0), clipper);
    EXPECT_EQ (s.p->getOutputGainReduction(), 0.0);
}

// With OS SW on, both stages run at bank B's rate: a quiet signal comes out
// delayed by the bank's latency, and the meter update is the same.
TEST (ProcessorOutputStages, OversampledStagesRunThroughBankB)
{
    for (const auto stage : { limiter, clipper })
    {
        Stages s;
        s.setOversampling (true);
        const int latency = s.p->bankB.latencySamples.load();
        ASSERT_GT (latency, 0);

        const auto in = noise (2, 16384, 0.05);
        EXPECT_EQ (peakLag (in, s.run (in, stage), 80), latency);

        s.run (dsptest::sine (2, 4 * blockSize, 1000.0, rate, 4.0), stage);
        EXPECT_GT (s.p->getOutputGainReduction(), 5.0);
    }
}

TEST (ProcessorOutputStages, HissAddsAFaintCopyOnStereoOnly)
{
    Stages stereo;
    const auto silence = constant (2, 8192, 0.0);
    const auto quiet = stereo.run (silence, hiss);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (quiet.getMagnitude (c, 0, quiet.getNumSamples()), 0.0);

    // A full-scale 1 kHz sine: the copy at -91.9 dB changes it by less than 0.001 dB.
    Stages fresh;
    const auto sine = dsptest::sine (2, 48000, 1000.0, rate, 1.0);
    const auto out = fresh.run (sine, hiss);
    double largestDifference = 0.0;
    for (int i = 0; i < out.getNumSamples(); ++i)
        largestDifference = std::max (largestDifference, std::abs (out.getSample (0, i) - sine.getSample (0, i)));
    EXPECT_GT (largestDifference, 0.0);
    EXPECT_LT (largestDifference, 1.0e-4);
    const double changeDb = 20.0 * std::log10 (dsptest::amplitudeAt (out.getReadPointer (0), 24000, 24000, 1000.0, rate)
                                                / dsptest::amplitudeAt (sine.getReadPointer (0), 24000, 24000, 1000.0, rate));
    EXPECT_LT (std::abs (changeDb), 0.001);

    // Blocks longer than the prepared size get the same copy as prepared-size blocks.
    Stages pieces;
    auto whole = sine;
    pieces.p->addHiss (whole);
    dsptest::expectSameSamples (whole, out);

    Stages mono (1);
    const auto monoSine = dsptest::sine (1, 8192, 1000.0, rate, 1.0);
    dsptest::expectSameSamples (mono.run (monoSine, hiss), monoSine);
}

// The constructor hands both channels their place and the main input's channel
// count; three enable flags reach both channels.
TEST (ProcessorOutputStages, ChannelsGetPositionChannelCountAndEnableFlags)
{
    PluginProcessor p;
    EXPECT_EQ (p.processor1.getPosition(), 0);
    EXPECT_EQ (p.processor2.getPosition(), 1);
    EXPECT_EQ (p.processor1.getNumChannels(), 2);
    EXPECT_EQ (p.processor2.getNumChannels(), 2);

    struct Case { const char* id; std::atomic<int> SubProcessor::* flag; };
    for (const auto c : { Case { ids::scHpf, &SubProcessor::scHpfEnabled }, Case { ids::link, &SubProcessor::linkEnabled },
                          Case { ids::dynamics, &SubProcessor::scLimiterEnabled } })
    {
        p.setParameterEnabled (juce::String (c.id).toUpperCase(), 0);
        EXPECT_EQ ((p.processor1.*c.flag).load(), 0) << c.id;
        EXPECT_EQ ((p.processor2.*c.flag).load(), 0) << c.id;
        p.setParameterEnabled (c.id, 1);
        EXPECT_EQ ((p.processor1.*c.flag).load(), 1) << c.id;
    }

    // Other flags leave the channels' copies alone.
    p.setParameterEnabled (ids::overDrive, 0);
    EXPECT_EQ (p.processor1.linkEnabled.load(), 1);
    EXPECT_EQ (p.processor1.scHpfEnabled.load(), 1);
    EXPECT_EQ (p.processor1.scLimiterEnabled.load(), 1);
}
