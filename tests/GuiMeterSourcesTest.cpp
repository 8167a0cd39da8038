/*
 * Checks that the gain reductions and levels shown by the GUI's meters are the ones the processor
 * computed. One test drives the two sub-processors of a real PluginProcessor directly and compares
 * the MeterSources functions with sums built from their getters, the next polls the meters of a
 * whole view, and the last sends audio through processBlock. Timer callbacks are called by hand,
 * so the tests need no running message loop.
 */
#include "ChannelTestHelpers.h"
#include "gui/MeterSources.h"
#include "gui/Y52GUI.h"
#include "GuiTestWindow.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"
#include "ScopedTestHome.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using P = SubProcessor::Param;

/** Drives a sub-processor of the real processor into a steady reduction,
    louder on one channel than on the other. */
void compress (SubProcessor& sub, double left, double right)
{
    sub.prepare ({ 48000.0, 512, 2 });
    // Naming the pair type on the first element lets the list's type be deduced; the plain braces
    // after it convert to that type.
    for (const auto& [index, value] : { std::pair<int, float> { P::threshold, -30.0f }, { P::ratio, 3.0f },
                                       { P::attack, 0.0f }, { P::release, 0.0f }, { P::knee, 0.0f },
                                       { P::link, 0.0f }, { P::soul, 0.0f }, { P::sub, 1.0f } })
        sub.setParameter (index, value);

    auto block = channeltest::constant (2, 512, left, right);
    // 100 blocks of 512 samples make 51200, a little over a second at 48 kHz.
    for (int i = 0; i < 100; ++i)
    {
        // A fresh copy per pass keeps the input level constant, whatever process() writes into io.
        auto io = block;
        sub.process (io, block);
    }
}
} // namespace

TEST (GuiMeterSources, ChannelsAndTheRingSumTheSecondChannelProcessorOnlyWithOverDrive)
{
    ScopedTestHome home;
    PluginProcessor p;
    // The loud side is swapped between the two processors, so a mixed-up channel or processor
    // changes the sums below.
    compress (p.processor1, 0.6, 0.1);
    compress (p.processor2, 0.1, 0.8);
    const auto l1 = (float) p.processor1.getGrLeft(), r1 = (float) p.processor1.getGrRight();
    const auto l2 = (float) p.processor2.getGrLeft(), r2 = (float) p.processor2.getGrRight();
    ASSERT_GT (l1, r1 + 1.0f);
    ASSERT_GT (r2, l2 + 1.0f);

    EXPECT_FLOAT_EQ (MeterSources::channelGainReduction (p, 0, false), l1);
    EXPECT_FLOAT_EQ (MeterSources::channelGainReduction (p, 1, false), r1);
    EXPECT_FLOAT_EQ (MeterSources::channelGainReduction (p, 0, true), l1 + l2);
    EXPECT_FLOAT_EQ (MeterSources::channelGainReduction (p, 1, true), r1 + r2);
    // The ring takes the mean of a processor's two channels, then adds the means: 16 and 6 give
    // 11, and with 6 and 18 from the second processor 11 + 12 = 23.
    EXPECT_FLOAT_EQ (MeterSources::compressorGainReduction (p, false), (l1 + r1) / 2.0f);
    EXPECT_FLOAT_EQ (MeterSources::compressorGainReduction (p, true), (l1 + r1) / 2.0f + (l2 + r2) / 2.0f);
    EXPECT_FLOAT_EQ (MeterSources::outputGainReduction (p), (float) p.getOutputGainReduction());
}

TEST (GuiMeterSources, TheViewsMetersShowTheReductionsAndNoneWhileBypassed)
{
    ScopedTestHome home;
    PluginProcessor p;
    Y52GUI view (p);
    view.setBounds (0, 0, 962, 411);
    compress (p.processor1, 0.6, 0.1);
    const auto l1 = (float) p.processor1.getGrLeft(), r1 = (float) p.processor1.getGrRight();

    for (int i = 0; i < 3; ++i)
    {
        view.ioMeter.timerCallback (IOMeter::pollTimer);
        view.compressorGainReductionMeter.timerCallback (meters::GRMeter::pollTimerId);
    }
    EXPECT_FLOAT_EQ (view.ioMeter.getGainReduction1Hold(), l1);
    EXPECT_FLOAT_EQ (view.ioMeter.getGainReduction2Hold(), r1);
    EXPECT_NEAR (view.compressorGainReductionMeter.getDisplayValue(), (l1 + r1) / 2.0f, 1.0e-4f);

    StateTestHelpers::setPlain (p, ids::bypass, 1.0f);
    // Firing the hold timers first lets the held values expire; the poll after them then has to
    // read zero. No further block is processed, so the zeros come from the bypass.
    for (auto id : { IOMeter::gr1HoldTimer, IOMeter::gr2HoldTimer })
        view.ioMeter.timerCallback (id);
    view.ioMeter.timerCallback (IOMeter::pollTimer);
    EXPECT_FLOAT_EQ (view.ioMeter.getGainReduction1Hold(), 0.0f);
    EXPECT_FLOAT_EQ (view.ioMeter.getGainReduction2Hold(), 0.0f);
}

TEST (GuiMeterSources, LevelsAndTheKeyLimiterComeFromTheProcessor)
{
    ScopedTestHome home;
    PluginProcessor p;
    p.prepareToPlay (48000.0, 512);
    // The value is normalised, so 1.0 selects the top of the parameter's range.
    p.apvts.getParameter (ids::dynamics)->setValueNotifyingHost (1.0f); // key limiter at -20 dB

    juce::AudioBuffer<double> block (4, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
    {
        // Refilled on each pass because processBlock works in place. Samples of +0.5 and -0.5 have
        // a peak of 20 log10 (0.5) = -6.02 dB, the level expected below.
        for (int ch = 0; ch < 4; ++ch)
            for (int n = 0; n < 512; ++n)
                block.setSample (ch, n, n % 2 == 0 ? 0.5 : -0.5);
        p.processBlock (block, midi);
        if (i == 10) // the held levels start from the 0 dB history a prepare leaves
        {
            MeterSources::heldLevel (p, MeterSources::inputMeter);
            MeterSources::heldLevel (p, MeterSources::outputMeter);
        }
    }
    p.timerCallback (PluginProcessor::TimerId::meterDecayA);

    EXPECT_NEAR (MeterSources::heldLevel (p, MeterSources::inputMeter), -6.02f, 0.05f);
    EXPECT_NEAR (MeterSources::rampLevel (p, MeterSources::inputMeter), -6.02f, 0.05f);
    EXPECT_GT (MeterSources::heldLevel (p, MeterSources::outputMeter), -60.0f);

    const float keyLimiter = p.processor1.getKeyLimiterReduction();
    // Guards the comparisons that follow, which would also hold if both sides were zero.
    EXPECT_GT (keyLimiter, 1.0f);
    EXPECT_FLOAT_EQ (MeterSources::sideChainLimiterReduction (p, false), keyLimiter);
    EXPECT_FLOAT_EQ (MeterSources::sideChainLimiterReduction (p, true),
                     keyLimiter + p.processor2.getKeyLimiterReduction());
}
