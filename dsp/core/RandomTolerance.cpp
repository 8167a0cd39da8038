#include "dsp/core/RandomTolerance.h"

double randomTolerance (double x, juce::Random& generator) noexcept
{
    constexpr int steps = 10000;
    const int k = generator.nextInt (steps);
    return x * ((double) k / 10000.0) / 100.0;
}

double randomTolerance (double x) noexcept
{
    // One generator per thread: the message thread's timers and the audio
    // thread's drift never share one.
    thread_local juce::Random generator;
    return randomTolerance (x, generator);
}
