#pragma once

#include "dsp/saturation/Y_418.h"

/** Two saturators in series, the hard curve then the sine curve, followed by a
    small output trim. Audio thread only (prepare: the owner's prepare). */
class SaturationPair
{
public:
    explicit SaturationPair (stk::DSPHost* hostToUse);

    /** The second argument plays no part. Shapes, 20 Hz offset filters, drives 0. */
    void prepare (const juce::dsp::ProcessSpec& spec, float unused) noexcept;

    void setDrive (float hardDrive, float sineDrive) noexcept;

    /** Both saturators forget the audio before (see Y_418::silence). Audio thread. */
    void silence() noexcept;

    /** A buffer flagged as cleared passes both curves but skips the trim. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void processBlock (juce::dsp::AudioBlock<double>& block) noexcept;

    stk::DSPHost* host;
    std::unique_ptr<Y_418> sine, hard;
    float outGainDb = -0.1f;
    float cutoff = 20.0f;   // Hz, every offset filter of both saturators

private:
    void processChannel (double* samples, int numSamples, int channel, bool applyTrim) noexcept;
    void processChannels (double* const* channels, int numChannels, int numSamples, bool applyTrim) noexcept;
};
