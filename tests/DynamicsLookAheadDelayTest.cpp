/*
 * Checks that the delay leaves audio untouched before prepare() and afterwards shifts it by a
 * whole number of samples, however the stream is cut into blocks.
 */
#include "dsp/core/LookAheadDelay.h"

#include <gtest/gtest.h>

#include <vector>

TEST (DynamicsLookAheadDelay, PassesThroughUntilPrepared)
{
    LookAheadDelay delay;
    juce::AudioBuffer<double> buffer (2, 16);
    for (int i = 0; i < 16; ++i)
        buffer.setSample (0, i, i + 1.0);
    delay.process (buffer);
    EXPECT_TRUE (delay.isDisabled());
    EXPECT_EQ (buffer.getSample (0, 5), 6.0);
}

TEST (DynamicsLookAheadDelay, DelaysExactlyAcrossAnyBlockSequence)
{
    struct Case { double rate; float seconds; int preparedBlock; std::vector<int> blocks; int expectedDelay; };
    // 44100 x 0.002 is 88.2 and must come out as 88 whole samples; 48000 gives 96.
    const std::vector<Case> cases = {
        { 44100, 0.002f, 64, { 64, 64, 64, 64, 64 }, 88 },
        { 44100, 0.002f, 64, { 1, 63, 200, 7, 64, 300 }, 88 },   // pieces longer than the prepared block
        { 48000, 0.002f, 512, { 512, 100, 512 }, 96 },
        { 48000, 0.0f, 32, { 32, 5, 40 }, 0 },
    };

    for (const auto& c : cases)
    {
        LookAheadDelay delay;
        delay.prepare ({ c.rate, static_cast<juce::uint32> (c.preparedBlock), 2 }, c.seconds);
        ASSERT_EQ (delay.getDelaySamples(), c.expectedDelay);

        // Counts samples over all blocks, so the ramp runs on across block edges and state lost
        // between calls shows up.
        int t = 0;
        for (const int n : c.blocks)
        {
            juce::AudioBuffer<double> buffer (2, n);
            for (int i = 0; i < n; ++i)
            {
                // The ramp starts at 1, so silence can't pass for input, and the negated right
                // channel exposes swapped channels.
                buffer.setSample (0, i, t + i + 1.0);
                buffer.setSample (1, i, -(t + i + 1.0));
            }
            delay.process (buffer);
            for (int i = 0; i < n; ++i)
            {
                // With a delay of 88, output 87 is still silence and output 88 is 88 + 1 - 88 = 1,
                // the first input.
                const double expected = t + i >= c.expectedDelay ? t + i + 1.0 - c.expectedDelay : 0.0;
                ASSERT_EQ (buffer.getSample (0, i), expected) << "sample " << t + i << " rate " << c.rate;
                ASSERT_EQ (buffer.getSample (1, i), -expected);
            }
            t += n;
        }
    }
}
