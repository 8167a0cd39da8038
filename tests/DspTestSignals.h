#pragma once

// Signals and measurements shared by the DSP unit tests.

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace dsptest
{
inline juce::AudioBuffer<double> sine (int channels, int n, double frequencyHz, double rate, double amplitude = 0.5,
                                       int startSample = 0)
{
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * frequencyHz * (startSample + i) / rate));
    return b;
}

inline juce::AudioBuffer<double> impulse (int channels, int n, int at = 0)
{
    juce::AudioBuffer<double> b (channels, n);
    b.clear();
    for (int c = 0; c < channels; ++c)
        b.setSample (c, at, 1.0);
    return b;
}

/** Runs fn on consecutive pieces of b (views, not copies) with the given
    lengths, cycled, until the buffer is used up. */
inline void inPieces (juce::AudioBuffer<double>& b, const std::vector<int>& lengths,
                      const std::function<void (juce::AudioBuffer<double>&)>& fn)
{
    size_t k = 0;
    for (int start = 0; start < b.getNumSamples();)
    {
        const int len = juce::jmin (lengths[k++ % lengths.size()], b.getNumSamples() - start);
        juce::AudioBuffer<double> piece (b.getArrayOfWritePointers(), b.getNumChannels(), start, len);
        fn (piece);
        start += len;
    }
}

inline void expectSameSamples (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}

/** Amplitude of the component at frequencyHz in x[start ... start + n), by a
    least-squares projection onto sine and cosine. */
inline double amplitudeAt (const double* x, int start, int n, double frequencyHz, double rate)
{
    double s = 0.0, c = 0.0;
    for (int i = start; i < start + n; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequencyHz * i / rate;
        s += x[i] * std::sin (phase);
        c += x[i] * std::cos (phase);
    }
    return 2.0 * std::sqrt (s * s + c * c) / n;
}

/** Gain at frequencyHz of a block filter run in blocks of blockSize: a sine of
    amplitude 0.5 runs for settleSamples, then the gain is measured over one
    second's worth of whole cycles. */
inline double measuredGain (const std::function<void (juce::AudioBuffer<double>&)>& processBlock, int channel,
                            double frequencyHz, double rate, int settleSamples, int blockSize = 512)
{
    const int measure = (int) rate;
    const int total = settleSamples + measure;
    auto signal = sine (2, total, frequencyHz, rate);
    inPieces (signal, { blockSize }, processBlock);
    return amplitudeAt (signal.getReadPointer (channel), settleSamples, measure, frequencyHz, rate) / 0.5;
}

/** |H| of the analogue prototypes that the biquad designs map by the bilinear
    transform, at frequency f for a design at f0 (rates in Hz). */
enum class Prototype { lowPass, highPass, bandPass, peak, lowShelf, highShelf };

inline double analyticGain (Prototype type, double f, double f0, double q, double gainFactor, double rate)
{
    const double w = std::tan (juce::MathConstants<double>::pi * f / rate) / std::tan (juce::MathConstants<double>::pi * f0 / rate);
    const std::complex<double> s (0.0, w);
    const double A = std::sqrt (gainFactor);
    const double rootA = std::sqrt (A);
    std::complex<double> h;

    switch (type)
    {
        case Prototype::lowPass:   h = 1.0 / (s * s + s / q + 1.0); break;
        case Prototype::highPass:  h = s * s / (s * s + s / q + 1.0); break;
        case Prototype::bandPass:  h = (s / q) / (s * s + s / q + 1.0); break;
        case Prototype::peak:      h = (s * s + s * (A / q) + 1.0) / (s * s + s / (A * q) + 1.0); break;
        case Prototype::lowShelf:  h = A * (s * s + (rootA / q) * s + A) / (A * s * s + (rootA / q) * s + 1.0); break;
        case Prototype::highShelf: h = A * (A * s * s + (rootA / q) * s + 1.0) / (s * s + (rootA / q) * s + A); break;
    }
    return std::abs (h);
}
} // namespace dsptest
