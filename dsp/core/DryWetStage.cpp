#include "dsp/core/DryWetStage.h"

#include <cmath>

namespace
{
constexpr int initialWetSamples = 4096;
constexpr double glideSeconds = 0.05;   // the framework mixer's smoothing of its gains
} // namespace

DryWetStage::DryWetStage (int mixingRule)
    : wet (wetChannels, initialWetSamples),
      ruleGivesWetAlone (mixingRule >= (int) juce::dsp::DryWetMixingRule::linear
                         && mixingRule <= (int) juce::dsp::DryWetMixingRule::squareRoot4p5dB)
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

    // The mixer's reset puts its gains on their targets.
    glideSamples = (int) std::floor (glideSeconds * spec.sampleRate);
    samplesLeftGliding = 0;
}

void DryWetStage::applyPendingProportion() noexcept
{
    const double proportion = pendingWet.load();
    if (proportion != appliedWet)
    {
        mixer.setWetMixProportion (proportion);
        appliedWet = proportion;
        samplesLeftGliding = glideSamples;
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
    samplesLeftGliding = juce::jmax (0, samplesLeftGliding - numSamples);
}

bool DryWetStage::isWetOnly() const noexcept
{
    // The framework's rules give the wet signal the gain 1 and the dry one 0 at the
    // proportion 1: the mix is then the wet signal as it is (a non-finite dry
    // sample, which the mixer would turn into a NaN, is not mixed in).
    return ruleGivesWetAlone && appliedWet == 1.0 && samplesLeftGliding == 0;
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
    if (isWetOnly())
    {
        // The mixer's gains stand still and its dry samples are never heard: its
        // state stays as a mix would leave it.
        for (int c = 0; c < channels; ++c)
            io.copyFrom (c, 0, wetSignal, c, 0, n);
        return;
    }

    for (int start = 0; start < n; start += preparedBlockSize)
    {
        const int len = juce::jmin (preparedBlockSize, n - start);
        for (int c = 0; c < channels; ++c)
            wet.copyFrom (c, 0, wetSignal, c, start, len);
        mixPiece (io, start, len);
    }
}
