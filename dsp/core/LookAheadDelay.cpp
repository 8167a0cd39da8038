#include "dsp/core/LookAheadDelay.h"

#include "dsp/core/RingCopy.h"

#include <algorithm>

void LookAheadDelay::prepare (const juce::dsp::ProcessSpec& newSpec, float delaySeconds)
{
    seconds = delaySeconds;
    prepareForSamples (newSpec, static_cast<int> (static_cast<double> (seconds) * newSpec.sampleRate));
}

void LookAheadDelay::prepareForSamples (const juce::dsp::ProcessSpec& newSpec, int delaySamples)
{
    spec = newSpec;
    delay = std::max (0, delaySamples);
    // One prepared block must fit beside the delay; a block size of 0 still gets room for one sample.
    size = delay + std::max (1, static_cast<int> (spec.maximumBlockSize));
    ring.setSize (static_cast<int> (spec.numChannels), size);
    ring.clear();
    writePos = 0;
    disabled = false;
}

void LookAheadDelay::process (juce::AudioBuffer<double>& buffer) noexcept
{
    process (juce::dsp::AudioBlock<double> (buffer));
}

void LookAheadDelay::process (const juce::dsp::AudioBlock<double>& block) noexcept
{
    const int numChannels = std::min (static_cast<int> (block.getNumChannels()), ring.getNumChannels());
    if (disabled || numChannels == 0 || size <= 0)
        return;

    // Writing n samples and then reading n samples that start delay samples earlier is
    // only safe while n + delay fits in the ring.
    const auto maxPiece = static_cast<size_t> (size - delay);
    const auto total = block.getNumSamples();

    for (size_t start = 0; start < total; start += maxPiece)
        processPiece (block.getSubBlock (start, std::min (maxPiece, total - start)), numChannels);
}

void LookAheadDelay::processPiece (const juce::dsp::AudioBlock<double>& piece, int numChannels) noexcept
{
    const int n = static_cast<int> (piece.getNumSamples());
    const int readPos = (writePos - delay + size) % size;

    for (int c = 0; c < numChannels; ++c)
    {
        auto* io = piece.getChannelPointer (static_cast<size_t> (c));
        auto* store = ring.getWritePointer (c);

        writeRing (store, size, writePos, io, n);
        readRing (store, size, readPos, io, n);
    }

    writePos = (writePos + n) % size;
}

void LookAheadDelay::reset() noexcept
{
    ring.clear();
    writePos = 0;
}
