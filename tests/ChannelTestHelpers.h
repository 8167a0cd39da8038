#pragma once

// Signals and measurements shared by the channel, input-stage and output-stage tests.

#include <juce_audio_basics/juce_audio_basics.h>

namespace channeltest
{
/** Every sample of channel 0 is left, of every further channel right. */
inline juce::AudioBuffer<double> constant (int channels, int n, double left, double right)
{
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), c == 0 ? left : right, n);
    return b;
}

inline juce::AudioBuffer<double> constant (int channels, int n, double value)
{
    return constant (channels, n, value, value);
}

/** Uniform white noise in [-amplitude, amplitude), the same for a given seed. */
inline juce::AudioBuffer<double> noise (int channels, int n, double amplitude, juce::int64 seed = 7)
{
    juce::Random random (seed);
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, amplitude * (2.0 * random.nextDouble() - 1.0));
    return b;
}

/** The lag in 0 ... maxLag samples at which channel 0 of out correlates best with
    channel 0 of in: the delay of a broadband signal through a near-linear path. */
inline int peakLag (const juce::AudioBuffer<double>& in, const juce::AudioBuffer<double>& out, int maxLag)
{
    int best = 0;
    double bestSum = -1.0;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int i = 0; i < in.getNumSamples() - maxLag; ++i)
            sum += in.getSample (0, i) * out.getSample (0, i + lag);
        if (sum > bestSum)
        {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

/** Channel ca of a equals channel cb of b bit for bit. */
inline bool sameChannel (const juce::AudioBuffer<double>& a, int ca, const juce::AudioBuffer<double>& b, int cb)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample (ca, i) != b.getSample (cb, i))
            return false;
    return true;
}
} // namespace channeltest
