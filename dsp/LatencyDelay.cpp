/*
 * Delays up to numDelayedChannels channels by whole samples, with one ring per channel. setDelay
 * stores clamped atomic values that process reads once per channel, so a delay stays fixed within
 * a block. prepare resizes the ring and then clears it together with the positions.
 */
#include "LatencyDelay.h"

// One slot more than capacity, because the longest possible delay is size - 1.
LatencyDelay::LatencyDelay (int capacity)
    : size (juce::jmax (minimumSize, capacity + 1))
{
    ring.setSize (numDelayedChannels, size.load());
    ring.clear();
}

void LatencyDelay::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const int newSize = juce::jmax (minimumSize, (int) spec.sampleRate);
    ring.setSize (juce::jlimit (1, numDelayedChannels, (int) spec.numChannels), newSize);
    size.store (newSize);
    reset();
}

// Channel -1 sets both sides, 0 the left and 1 the right; other numbers change nothing. process
// drops the fraction.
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
    for (int c = 0; c < numDelayedChannels; ++c)
        writePos[c] = readPos[c] = 0;
    ring.clear();
}

void LatencyDelay::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const int channels = juce::jmin (numDelayedChannels, buffer.getNumChannels(), ring.getNumChannels());
    const int n = buffer.getNumSamples();
    const int ringSize = size.load();

    for (int c = 0; c < channels; ++c)
    {
        // A delay set before a prepare that shortened the ring is clamped again here.
        const int delay = juce::jlimit (0, ringSize - 1, (int) (c == 0 ? delayLeft : delayRight).load());
        double* data = buffer.getWritePointer (c);
        double* line = ring.getWritePointer (c);
        int w = writePos[c];
        int r = readPos[c];

        // Both positions move backwards, so the sample `delay` places after the
        // read position is the one written `delay` samples ago.
        for (int i = 0; i < n; ++i)
        {
            line[w] = data[i];
            w = w == 0 ? ringSize - 1 : w - 1;

            // The sum stays below twice ringSize, so one subtraction wraps it. With 8 slots, r = 6
            // and delay 3, 9 becomes 1, the slot written three steps earlier. Delay 0 reads the
            // sample just stored, so the write must come first.
            int index = r + delay;
            if (index >= ringSize)
                index -= ringSize;
            data[i] = line[index];
            r = r == 0 ? ringSize - 1 : r - 1;
        }

        writePos[c] = w;
        readPos[c] = r;
    }
}
