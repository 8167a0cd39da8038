/*
 * Checks what a newly built PluginProcessor tells a host without any audio being processed: its
 * fixed answers and bus setup, the bus layouts it accepts, and the enable flags looked up by
 * parameter id. Each test builds its own processor, so flags changed in one cannot affect another.
 */
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

juce::AudioProcessor::BusesLayout makeLayout (const Set& in, const Set* sideChain, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    // A null pointer leaves the second input bus out altogether, while a pointer to a disabled set
    // adds a bus without channels. The table below covers both, and both are refused.
    if (sideChain != nullptr)
        layout.inputBuses.add (*sideChain);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (ProcessorSpine, TrivialOverrides)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.getName(), "Y52 Drezo");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor.isUsingDoublePrecision());
    EXPECT_FALSE (processor.osName.isEmpty());

    // These two must be ASSERTs: getBus gives null for an index out of range, and the lines below
    // dereference its result.
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "sidechain");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (true, 1)->isEnabled());
    // The total covers both input buses, so the enabled sidechain's channels count too.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 4);
}

TEST (ProcessorSpine, BusLayouts)
{
    PluginProcessor processor;
    const auto mono = Set::mono(), stereo = Set::stereo(), disabled = Set::disabled();
    const auto surround = Set::create5point1();

    struct Case { Set in; const Set* sc; Set out; bool accepted; };
    // The sidechain may be mono or stereo whatever the main width is, but input and output must
    // match. The 5.1 row matches and is still refused, so equality alone is not enough.
    const Case cases[] = {
        { stereo, &stereo, stereo, true },
        { mono, &mono, mono, true },
        { mono, &stereo, mono, true },
        { stereo, &mono, stereo, true },
        { stereo, &disabled, stereo, false },
        { stereo, nullptr, stereo, false },
        { mono, &stereo, stereo, false },      // input differs from output
        { surround, &stereo, surround, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.in, c.sc, c.out)), c.accepted)
            << c.in.getDescription() << " / " << (c.sc ? c.sc->getDescription() : "none") << " / "
            << c.out.getDescription();
}

TEST (ProcessorSpine, EnableFlagsIgnoreCaseAndOnlyCoverSeven)
{
    PluginProcessor processor;
    EXPECT_TRUE (processor.isParameterEnabled (juce::String (ids::mix).toUpperCase()));

    // Written under the upper-case id and read back under the plain one, so both spellings must
    // reach the same flag.
    processor.setParameterEnabled (juce::String (ids::mix).toUpperCase(), 0);
    EXPECT_FALSE (processor.isParameterEnabled (ids::mix));
    processor.setParameterEnabled (ids::mix, 1);
    EXPECT_TRUE (processor.isParameterEnabled (ids::mix));

    // The Out gain has no flag of its own; it follows the TX IN flag.
    processor.setParameterEnabled (ids::out, 0);
    EXPECT_TRUE (processor.isParameterEnabled (ids::out));
    EXPECT_TRUE (processor.isParameterEnabled (ids::attack));
    // The mix flag was set back to 1 above, so a 0 here would mean that the write to ids::out
    // landed in some flag.
    for (const auto& flag : processor.parameterEnabled)
        EXPECT_EQ (flag.load(), 1);
}
