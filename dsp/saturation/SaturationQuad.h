#pragma once

#include "dsp/saturation/Y_418.h"

/** Two saturation chains (hard then sine) with slightly different drives; their
    difference is added to the dry signal and the sum trimmed by `gain`. Audio
    thread only (prepare: the owner's prepare). */
class SaturationQuad
{
public:
    explicit SaturationQuad (stk::DSPHost* hostToUse);

    /** Shapes, offset filters at `cutoff`, all four drives 0. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** Chain B gets driveB1 / driveB2, chain A the same plus 0.22 x; gain -2.5 x dB. */
    void setTone (float x, float driveB1, float driveB2) noexcept;

    /** All four saturators forget the audio before (see Y_418::silence). Audio thread. */
    void silence() noexcept;

    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void processBlock (juce::dsp::AudioBlock<double>& block) noexcept;
    void processChannel (double* samples, int numSamples, int channel) noexcept;
    /** processChannel on channel 0 (left) and channel 1 (right), in one pass per saturator. */
    void processChannels (double* left, double* right, int numSamples) noexcept;

    float cutoff = 20.0f;   // Hz
    stk::DSPHost* host;
    std::unique_ptr<Y_418> hardB, hardA, sineB, sineA;
    float gain = 1.0f;      // linear

private:
    void run (double* first, double* second, int numSamples, int firstChannel) noexcept;
};
