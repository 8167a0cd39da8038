#include "ProcessorRig.h"
#include "ScopedWrapperType.h"

#include <cmath>

namespace
{
using rig::ProcessorRig;

/** A block whose RMS and peak both equal the amplitude. */
juce::AudioBuffer<double> square (double amplitude, int channels = 2, int n = 512)
{
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, i % 2 == 0 ? amplitude : -amplitude);
    return b;
}
} // namespace

// While the preset browser runs timer 0, every parameter change (prepare's
// re-apply included) marks the state, and the next tick writes the marker once.
TEST (ProcessorTimers, PendingChangeBecomesTheModifiedMarker)
{
    ProcessorRig r;
    const auto marker = [&] { return r->getExtraValue (ids::redDotState, product::extraType).toString(); };
    const auto before = marker();

    r.set (ids::threshold, -20.0f);
    EXPECT_FALSE (r->pendingModified.load());   // timer 0 not running
    r->timerCallback (PluginProcessor::modifiedCheck);
    EXPECT_EQ (marker(), before);
    EXPECT_FALSE (r->presetModified);

    r->startTimer (PluginProcessor::modifiedCheck, 1000);
    r.set (ids::threshold, -21.0f);
    EXPECT_TRUE (r->pendingModified.load());
    r->timerCallback (PluginProcessor::modifiedCheck);
    EXPECT_EQ (marker(), "1");
    EXPECT_TRUE (r->presetModified);
    EXPECT_FALSE (r->pendingModified.load());

    r.prepare();
    EXPECT_TRUE (r->pendingModified.load());
    r->stopTimer (PluginProcessor::modifiedCheck);
}

// The meters measure the input before the chain and the output after it: with
// 512-sample blocks the held level is the mean of the last two block levels, the
// histories start at 0 dB, and a reading resets. Mix 100 % makes the output the input.
TEST (ProcessorTimers, HeldLevelsAverageTheLastBlocksOfInputAndOutput)
{
    ProcessorRig r;
    r.set (ids::mix, 100.0f);
    r.prepare();

    struct Step { double amplitude; float held; };
    for (const auto& s : { Step { 0.0, -50.0f }, Step { 0.1, -60.0f }, Step { 0.1, -20.0f } })
    {
        r.render (square (s.amplitude));
        for (int meter = 0; meter < 2; ++meter)
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_NEAR (r->getHeldLevel (meter, channel), s.held, 1.0e-4)
                    << "meter " << meter << " channel " << channel << ", block at " << s.amplitude;
    }

    // No block since the last reading: the same value again.
    EXPECT_NEAR (r->getHeldLevel (0, 0), -20.0f, 1.0e-4);

    r.set (ids::bypass, 1.0f);
    r.render (square (0.5));
    EXPECT_EQ (r->getHeldLevel (0, 0), -60.0f);
    EXPECT_EQ (r->getRampLevel (1), -60.0);
}

// Timer 5 lets the ramps jump to a new peak and fall to -60 dB over 40 ticks (2 s);
// a stereo input shows the mean of its channels, a mono one its only channel.
TEST (ProcessorTimers, RampsRiseAtOnceAndReachTheFloorFortyTicksAfterSilence)
{
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (layout.getDescription());
        ProcessorRig r (48000.0, 512, layout, juce::AudioChannelSet::stereo());
        EXPECT_TRUE (r->isTimerRunning (PluginProcessor::meterDecayA));

        auto loudLeft = square (1.0);
        loudLeft.applyGain (1, 0, 512, 0.1);   // right channel at -20 dB
        r.render (loudLeft);
        r->timerCallback (PluginProcessor::meterDecayA);
        const double expected = layout.size() == 2 ? -10.0 : 0.0;
        EXPECT_NEAR (r->getRampLevel (0), expected, 1.0e-9);

        r.render (square (0.0));
        for (int tick = 1; tick <= 40; ++tick)
        {
            r->timerCallback (PluginProcessor::meterDecayA);
            if (tick == 39)
            {
                EXPECT_GT (r->getRampLevel (0), -60.0);
            }
        }
        EXPECT_EQ (r->getRampLevel (0), -60.0);
    }
}

TEST (ProcessorTimers, HostGainReductionMeterMapping)
{
    struct Case { float db; float value; };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { -3.0f, 0.0f }, Case { 10.0f, std::pow (10.0f / 35.0f, 0.43f) },
                           Case { 35.0f, 1.0f }, Case { 60.0f, 1.0f } })
        EXPECT_NEAR (PluginProcessor::hostGainReductionValue (c.db), c.value, 1.0e-6) << c.db << " dB";
}

// Under AAX timer 9 runs from prepare on and shows the first channel's linked
// reduction, plus the second one's while OverDrive is on.
TEST (ProcessorTimers, AaxTimerFeedsTheHostMeterParameter)
{
    {
        ProcessorRig vst3;
        EXPECT_FALSE (vst3->isTimerRunning (PluginProcessor::hostGainReduction));
    }

    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    ProcessorRig r;
    EXPECT_TRUE (r->isTimerRunning (PluginProcessor::hostGainReduction));
    auto* meter = r->apvts.getParameter (ids::gainReduction);
    ASSERT_NE (meter, nullptr);

    r.set (ids::threshold, -40.0f);
    r.set (ids::overDrive, 60.0f);
    r.render (rig::noise (2, 8 * 512, 0.9));
    r->timerCallback (PluginProcessor::hostGainReduction);

    const float sum = (float) r->processor2.getGrLinked() + (float) r->processor1.getGrLinked();
    EXPECT_GT ((float) r->processor2.getGrLinked(), 1.0f);
    EXPECT_FLOAT_EQ (meter->getValue(), PluginProcessor::hostGainReductionValue (sum));
}
