/*
 * Runs audio in place through the hard saturator, then the sine saturator, and scales the result
 * by a small trim. Both public process methods end in the two private ones, which take either one
 * channel or a list whose first two channels run together. prepare sets both drives to zero, so
 * setDrive has to come after it.
 */
#include "dsp/saturation/SaturationPair.h"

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
    // This value lives outside the object: SaturationQuad::prepare stores its own cutoff in the
    // same place.
    sharedOnePoleCutoff.store (cutoff);
    sine->setDrive (0.0f);
    hard->setDrive (0.0f);
}

void SaturationPair::setDrive (float hardDrive, float sineDrive) noexcept
{
    sine->setDrive (sineDrive);
    hard->setDrive (hardDrive);
}

void SaturationPair::silence() noexcept
{
    hard->silence();
    sine->silence();
}

// The channel number tells the saturators whose state to continue, so it must stay the same for a
// given signal from block to block.
void SaturationPair::processChannel (double* samples, int numSamples, int channel, bool applyTrim) noexcept
{
    // Channels are independent, so running each curve over the whole channel
    // equals running both curves sample by sample.
    hard->processChannel (samples, numSamples, channel);
    sine->processChannel (samples, numSamples, channel);

    if (applyTrim)
    {
        // The default of -0.1 dB gives a factor of about 0.9886.
        const double trim = (double) juce::Decibels::decibelsToGain (outGainDb);
        juce::FloatVectorOperations::multiply (samples, trim, numSamples);
    }
}

void SaturationPair::processChannels (double* const* channels, int numChannels, int numSamples, bool applyTrim) noexcept
{
    int c = 0;
    if (numChannels >= 2)
    {
        // Both curves over the first two channels in one pass each: every channel
        // gets the same steps in the same order as channel by channel.
        hard->processChannels (channels[0], channels[1], numSamples);
        sine->processChannels (channels[0], channels[1], numSamples);
        if (applyTrim)
        {
            const double trim = (double) juce::Decibels::decibelsToGain (outGainDb);
            juce::FloatVectorOperations::multiply (channels[0], trim, numSamples);
            juce::FloatVectorOperations::multiply (channels[1], trim, numSamples);
        }
        c = 2;
    }

    // Takes what the pair pass left: with three channels only channel 2, with one channel only
    // channel 0, and with none nothing.
    for (; c < numChannels; ++c)
        processChannel (channels[c], numSamples, c, applyTrim);
}

void SaturationPair::process (juce::AudioBuffer<double>& buffer) noexcept
{
    processChannels (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(),
                     ! buffer.hasBeenCleared());
}

// A block carries no cleared flag, so the trim applies here in every case. Channels after the
// second go one at a time, each with its own index.
void SaturationPair::processBlock (juce::dsp::AudioBlock<double>& block) noexcept
{
    const int n = (int) block.getNumSamples();
    const size_t numChannels = block.getNumChannels();
    if (numChannels >= 2)
    {
        double* firstTwo[2] { block.getChannelPointer (0), block.getChannelPointer (1) };
        processChannels (firstTwo, 2, n, true);
    }
    else if (numChannels == 1)
    {
        processChannel (block.getChannelPointer (0), n, 0, true);
    }

    for (size_t c = 2; c < numChannels; ++c)
        processChannel (block.getChannelPointer (c), n, (int) c, true);
}
