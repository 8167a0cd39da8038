/*
 * Sends one block with a NaN and an infinity through a peak filter, an API5500 and a Y_418
 * saturator, then a silent block that must come out finite. The units are set up once and reached
 * through a common function type, so one loop serves all three.
 */
#include "dsp/core/DSPHost.h"
#include "dsp/filters/API5500.h"
#include "dsp/filters/StereoBiquad.h"
#include "dsp/saturation/Y_418.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 64;
} // namespace

// A block carrying a NaN and an infinity may come out non-finite, but the units'
// states are whole again at the next block: a silent block comes out finite.
TEST (DspNonFiniteState, FiltersAndSaturatorsRecoverAtTheNextBlock)
{
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };

    StereoBiquad peak (StereoBiquad::peak);
    peak.prepare (spec);
    peak.gain[0] = peak.gain[1] = 2.0f;
    peak.setFrequency (1000.0f, 1000.0f);

    API5500<double> transformer ("TXTR");
    transformer.prepare (spec);
    transformer.Q = 1.41;
    transformer.cutoff = 18.0;
    // Both values were changed after prepare, so the design has to be renewed before the first
    // block.
    transformer.updateCoefficients();

    // Declared before the saturator that receives its address, so it is destroyed after it.
    stk::DSPHost host;
    host.setSampleRate (rate);
    auto saturator = makeY_418 (&host);
    saturator->prepare (spec);
    saturator->setShape (1);
    saturator->setCutoff (20.0f);
    saturator->setDrive (0.5f);

    struct Unit { const char* name; std::function<void (juce::AudioBuffer<double>&)> process; };
    const Unit units[] {
        { "StereoBiquad", [&] (juce::AudioBuffer<double>& b) { peak.process (b); } },
        { "API5500", [&] (juce::AudioBuffer<double>& b) { transformer.processBuffer (b); } },
        { "Y_418", [&] (juce::AudioBuffer<double>& b) { saturator->process (b); } },
    };

    for (const auto& unit : units)
    {
        juce::AudioBuffer<double> bad (2, blockSize);
        bad.clear();
        // One bad value per channel, so each channel's state has to recover by itself.
        bad.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
        bad.setSample (1, 20, std::numeric_limits<double>::infinity());
        unit.process (bad);

        // A fresh, cleared buffer: a non-finite sample here can come only from what the unit kept.
        juce::AudioBuffer<double> next (2, blockSize);
        next.clear();
        unit.process (next);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (next.getSample (c, i))) << unit.name << " channel " << c << " sample " << i;
    }
}
