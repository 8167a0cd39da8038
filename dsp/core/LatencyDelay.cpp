#include "dsp/core/LatencyDelay.h"

#include "dsp/core/RingCopy.h"

#include <algorithm>

LatencyDelay::LatencyDelay (int capacity)
    : size (juce::jmax (minimumSize, capacity + 1))
{
    ring.setSize (numDelayedChannels, size.load());
    ring.clear();
}

void LatencyDelay::prepare (const juce::dsp::ProcessSpec& spec, int longestDelay)
{
    sampleRate = spec.sampleRate;
    // A block fits beside the longest delay, so that process takes it in one piece.
    const int newSize = juce::jmax (minimumSize, longestDelay >= 0
                                                     ? longestDelay + juce::jmax (1, (int) spec.maximumBlockSize)
                                                     : (int) spec.sampleRate);
    ring.setSize (juce::jlimit (1, numDelayedChannels, (int) spec.numChannels), newSize);
    size.store (newSize);
    reset();
}

void LatencyDelay::setDelay (double samples, int channel) noexcept
{
    const double clamped = juce::jlimit (0.0, (double) (size.load() - 1), samples);
    if (channel == -1 || channel == 1)
        delayRight.store (clamped);
    if (channel == -1 || channel == 0)
        delayLeft.store (clamped);
}

void LatencyDelay::reset() noexcept
{
    for (auto& w : writePos)
        w = 0;
    ring.clear();
}

void LatencyDelay::silencePending (int atLeast) noexcept
{
    const int channels = juce::jmin (numDelayedChannels, ring.getNumChannels());
    const int ringSize = juce::jmin (size.load(), ring.getNumSamples());

    for (int c = 0; c < channels; ++c)
    {
        const int delay = juce::jlimit (0, ringSize - 1, juce::jmax (atLeast, (int) (c == 0 ? delayLeft : delayRight).load()));
        const int w = juce::jlimit (0, ringSize - 1, writePos[c]);
        double* line = ring.getWritePointer (c);

        // The `delay` samples before w, wrapping round to the ring's end.
        const int beforeW = juce::jmin (delay, w);
        std::fill (line + w - beforeW, line + w, 0.0);
        std::fill (line + ringSize - (delay - beforeW), line + ringSize, 0.0);
    }
}

void LatencyDelay::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const int channels = juce::jmin (numDelayedChannels, buffer.getNumChannels(), ring.getNumChannels());
    const int n = buffer.getNumSamples();
    const int ringSize = juce::jmin (size.load(), ring.getNumSamples());

    for (int c = 0; c < channels; ++c)
    {
        // A delay set before a prepare that shortened the ring is clamped again here.
        const int delay = juce::jlimit (0, ringSize - 1, (int) (c == 0 ? delayLeft : delayRight).load());
        double* data = buffer.getWritePointer (c);
        double* line = ring.getWritePointer (c);
        int w = juce::jlimit (0, ringSize - 1, writePos[c]);

        // Each piece goes into the ring first and then comes out `delay` samples
        // earlier. A piece is short enough that writing it never overwrites a
        // sample it still reads.
        const int pieceLength = ringSize - delay;
        for (int start = 0; start < n; start += pieceLength)
        {
            const int length = juce::jmin (pieceLength, n - start);
            writeRing (line, ringSize, w, data + start, length);

            int from = w - delay;
            if (from < 0)
                from += ringSize;
            readRing (line, ringSize, from, data + start, length);

            w += length;
            if (w >= ringSize)
                w -= ringSize;
        }

        writePos[c] = w;
    }
}
