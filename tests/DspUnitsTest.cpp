/*
 * Unit tests for four small DSP helpers, each driven directly and checked through its public state
 * or output. The rate host is observed through a client that logs its callbacks. The smoother is
 * stepped sample by sample until it lands, and the gain ramp processes buffers of ones, so the
 * output is the applied gain itself. The random tolerance is sampled many times. Steps within a
 * test share one object, so their order matters.
 */
#include "dsp/core/DSPClient.h"
#include "dsp/core/DSPHost.h"
#include "dsp/core/GainRamp.h"
#include "dsp/core/RandomTolerance.h"
#include "dsp/core/ZSmoother.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Logs each callback as a (new, old) pair, so a test can check both the count and the argument
// order.
struct RecordingClient : stk::DSPClient
{
    void sampleRateChanged (double newRate, double oldRate) override { calls.push_back ({ newRate, oldRate }); }
    std::vector<std::pair<double, double>> calls;
};
} // namespace

TEST (DSPHost, TellsClientsOfRealRateChangesOnly)
{
    stk::DSPHost host;
    RecordingClient a, b;
    host.addClient (&a);
    host.addClient (&b);
    host.addClient (&a);    // once only

    // 44100 is in this list because the host already holds that rate: an unchanged value must not
    // notify either.
    for (double ignored : { 0.0, -48000.0, 44100.0, std::nan ("") })
        host.setSampleRate (ignored);
    EXPECT_EQ (host.sampleRate, 44100.0);
    EXPECT_TRUE (a.calls.empty());

    // The repeated call must add nothing. A single entry for a also shows that its second
    // addClient did not register it twice.
    host.setSampleRate (96000.0);
    host.setSampleRate (96000.0);
    ASSERT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (a.calls[0], std::make_pair (96000.0, 44100.0));
    EXPECT_EQ (b.calls.size(), 1u);

    // One removal must silence a despite the two adds, while b still receives its second call.
    host.removeClient (&a);
    host.setSampleRate (48000.0);
    EXPECT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (b.calls.size(), 2u);
}

//==============================================================================
TEST (ZSmoother, CoefficientIsClampedAndKeepsTheLastValidRequest)
{
    struct Case { double request; double inUse; };
    ZSmoother s;
    s.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (s.coefficient, (double) 0.001f);

    // The cases run in order on one smoother: 5.0 is clamped to 0.9f, then 0.0 and -1.0 leave that
    // in place, whereas 1.0e-9 is positive and is raised to the lower limit.
    for (const auto& c : { Case { 5.0, (double) 0.9f }, Case { 0.0, (double) 0.9f }, Case { -1.0, (double) 0.9f },
                           Case { 1.0e-9, (double) 1.0e-6f }, Case { 0.25, 0.25 } })
    {
        s.setCoefficient (c.request);
        EXPECT_EQ (s.coefficient, c.inUse) << c.request;
    }

    // prepare re-applies the stored request.
    s.prepare ({ 96000.0, 64, 1 });
    EXPECT_EQ (s.coefficient, 0.25);
}

TEST (ZSmoother, ReachesTheTargetExactlyOnceWithinTheSnapDistance)
{
    ZSmoother s;
    s.prepare ({ 48000.0, 512, 1 });
    s.setCurrentValue (0.0);

    int steps = 0;
    double before = 0.0;
    // The step cap keeps a smoother that never lands from hanging the test; the assertion after
    // the loop then fails.
    while (s.value != 1.0 && steps < 100000)
    {
        before = s.value;
        s.process (1.0);
        ++steps;
    }
    ASSERT_EQ (s.value, 1.0);
    // The step that snapped would otherwise have stopped inside the snap distance.
    const double unsnapped = before + (1.0 - before) * s.coefficient;
    EXPECT_LT (1.0 - unsnapped, s.minimum);
    EXPECT_GE (1.0 - before, s.minimum);
    // About 63 % of a step per 1,000 samples: ln (1e6) * 1000 samples to land.
    EXPECT_NEAR (steps, 13816, 20);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (s.process (1.0), 1.0);
}

//==============================================================================
namespace
{
juce::AudioBuffer<double> ones (int channels, int n)
{
    // JUCE leaves a new buffer's samples uninitialised, so each channel has to be filled.
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), 1.0, n);
    return b;
}
} // namespace

TEST (GainRamp, RampsOverOneBlockThenHolds)
{
    auto ramp = makeGainRamp();
    auto block = ones (2, 100);
    ramp->process (block);
    EXPECT_EQ (block.getSample (1, 50), 0.0);  // a new ramp applies 0 until a target is set

    ramp->jumpTo (1.0);
    auto x = ones (2, 100);
    for (int i = 0; i < 100; ++i)
        x.setSample (0, i, std::sin (0.1 * i));
    const auto original = x;
    ramp->process (x);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (x.getSample (0, i), original.getSample (0, i));     // gain 1 is bit-exact

    ramp->setTarget (0.5);
    auto down = ones (2, 100);
    ramp->process (down);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (down.getSample (c, 0), 1.0);
        // Sample i gets 1 - 0.5 * i / 100, so the last one is 0.505 and 0.5 itself first appears
        // in the next block.
        EXPECT_DOUBLE_EQ (down.getSample (c, 99), 1.0 - 0.5 * 99.0 / 100.0);    // one step short of 0.5
        for (int i = 1; i < 100; ++i)
            ASSERT_LT (down.getSample (c, i), down.getSample (c, i - 1));
    }

    auto next = ones (2, 64);
    ramp->process (next);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (next.getSample (0, i), 0.5);
}

TEST (GainRamp, ClearedBufferIsLeftAloneButTheRampMovesOn)
{
    GainRamp ramp (1.0, 0.0, 0.0);
    ramp.jumpTo (1.0);
    ramp.setTarget (0.25);

    juce::AudioBuffer<double> silent (2, 32);
    silent.clear();
    ramp.process (silent);
    // Taking a write pointer resets JUCE's cleared flag, so it survives only if the ramp never
    // asked for one.
    EXPECT_TRUE (silent.hasBeenCleared());
    EXPECT_EQ (ramp.current.load(), 0.25);

    auto x = ones (1, 32);
    ramp.process (x);
    EXPECT_EQ (x.getSample (0, 0), 0.25);
    EXPECT_EQ (x.getSample (0, 31), 0.25);
}

//==============================================================================
TEST (RandomTolerance, StaysInsideItsRange)
{
    EXPECT_EQ (randomTolerance (0.0), 0.0);

    // The fixed seed makes the extremes and the mean below repeatable.
    juce::Random seeded (1234);
    double lowest = 1.0, highest = 0.0, sum = 0.0;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i)
    {
        const double v = randomTolerance (100.0, seeded);
        ASSERT_GE (v, 0.0);
        ASSERT_LT (v, 1.0);
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
        sum += v;
        // The argument is a percentage: 0.35 must stay below 0.35 / 100.
        ASSERT_LT (randomTolerance (0.35), 0.0035);
    }
    // Of 20000 even draws about 20 fall below 0.001, and the mean's standard error is near 0.002,
    // well inside the 0.01 allowed.
    EXPECT_LT (lowest, 0.001);
    EXPECT_GT (highest, 0.999);
    EXPECT_NEAR (sum / draws, 0.49995, 0.01);
}
