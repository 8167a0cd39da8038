#include "dsp/core/DryWetStage.h"

namespace
{
constexpr int initialWetSamples = 4096;
} // namespace

DryWetStage::DryWetStage (int mixingRule)
    : wet (wetChannels, initialWetSamples)
{
    wet.clear();
    mixer.setMixingRule (static_cast<juce::dsp::DryWetMixingRule> (mixingRule));
}

void DryWetStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparedBlockSize = juce::jmax (1, (int) spec.maximumBlockSize);
    wet.setSize (wetChannels, preparedBlockSize);
    wet.clear();

    // The proportion goes in first, so that the mixer's reset lands on it and the
    // first block after prepare does not fade from an old proportion.
    applyPendingProportion();
    mixer.prepare ({ spec.sampleRate, (juce::uint32) preparedBlockSize, (juce::uint32) juce::jmax (1, (int) spec.numChannels) });
}

void DryWetStage::applyPendingProportion() noexcept
{
    const double proportion = pendingWet.load();
    if (proportion != appliedWet)
    {
        mixer.setWetMixProportion (proportion);
        appliedWet = proportion;
    }
}

void DryWetStage::mixPiece (juce::AudioBuffer<double>& io, int start, int numSamples) noexcept
{
    const auto channels = (size_t) juce::jmin (io.getNumChannels(), wet.getNumChannels());
    juce::dsp::AudioBlock<double> dry (io.getArrayOfWritePointers(), channels, (size_t) start, (size_t) numSamples);
    auto wetBlock = juce::dsp::AudioBlock<double> (wet).getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) numSamples);

    mixer.pushDrySamples (dry);
    mixer.mixWetSamples (wetBlock);
    dry.copyFrom (wetBlock);
}

void DryWetStage::process (juce::AudioBuffer<double>& io) noexcept
{
    const int n = io.getNumSamples();
    if (preparedBlockSize == 0 || n <= 0 || io.getNumChannels() == 0)
        return;

    applyPendingProportion();
    // Longer than prepared: `wet` cannot hold the processed signal, so the
    // part beyond it stays dry rather than reading past the buffer.
    mixPiece (io, 0, juce::jmin (n, preparedBlockSize));
}

void DryWetStage::process (juce::AudioBuffer<double>& io, const juce::AudioBuffer<double>& wetSignal) noexcept
{
    const int n = juce::jmin (io.getNumSamples(), wetSignal.getNumSamples());
    if (preparedBlockSize == 0 || n <= 0 || io.getNumChannels() == 0)
        return;

    applyPendingProportion();

    const int channels = juce::jmin (wet.getNumChannels(), wetSignal.getNumChannels(), io.getNumChannels());
    for (int start = 0; start < n; start += preparedBlockSize)
    {
        const int len = juce::jmin (preparedBlockSize, n - start);
        for (int c = 0; c < channels; ++c)
            wet.copyFrom (c, 0, wetSignal, c, start, len);
        mixPiece (io, start, len);
    }
}
