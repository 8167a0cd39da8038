/*
 * Runs two Y_418 saturators in series, the hard curve and then the sine curve, and can finish with
 * an output trim. prepare leaves both drives at 0, so setDrive has to follow it.
 */
#include "SaturationPair.h"

SaturationPair::SaturationPair (stk::DSPHost* hostToUse)
    : host (hostToUse), sine (makeY_418 (hostToUse)), hard (makeY_418 (hostToUse))
{
}

void SaturationPair::prepare (const juce::dsp::ProcessSpec& spec, float) noexcept
{
    sine->prepare (spec);
    hard->prepare (spec);
    sine->setShape (1);
    hard->setShape (0);
    sine->setCutoff (cutoff);
    hard->setCutoff (cutoff);
    sharedOnePoleCutoff.store (cutoff);
    sine->setDrive (0.0f);
    hard->setDrive (0.0f);
}

void SaturationPair::setDrive (float hardDrive, float sineDrive) noexcept
{
    sine->setDrive (sineDrive);
    hard->setDrive (hardDrive);
}

void SaturationPair::processChannel (double* samples, int numSamples, int channel, bool applyTrim) noexcept
{
    // Channels are independent, so running each curve over the whole channel
    // equals running both curves sample by sample.
    hard->processChannel (samples, numSamples, channel);
    sine->processChannel (samples, numSamples, channel);

    // The saturators skip channels other than 0 and 1, but the trim still reaches them.
    if (applyTrim)
    {
        const double trim = (double) juce::Decibels::decibelsToGain (outGainDb);
        juce::FloatVectorOperations::multiply (samples, trim, numSamples);
    }
}

void SaturationPair::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // Read before the loop, because getWritePointer drops the buffer's cleared flag and later
    // channels would then get a different answer from the first.
    const bool applyTrim = ! buffer.hasBeenCleared();
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        processChannel (buffer.getWritePointer (c), buffer.getNumSamples(), c, applyTrim);
}

// An AudioBlock carries no cleared flag, so the trim is always applied here.
void SaturationPair::processBlock (juce::dsp::AudioBlock<double>& block) noexcept
{
    for (size_t c = 0; c < block.getNumChannels(); ++c)
        processChannel (block.getChannelPointer (c), (int) block.getNumSamples(), (int) c, true);
}
