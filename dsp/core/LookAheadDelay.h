#pragma once

#include <juce_dsp/juce_dsp.h>

/** Whole-sample block delay used for the compressor look-ahead and for the
    parallel signals that must stay aligned with it.

    The ring holds the delay plus one prepared block. Blocks longer than the
    prepared block size are delayed in pieces, so a host that hands over more
    samples than it announced still gets a correct delay.

    Until its first prepare the delay is disabled and passes audio untouched.
    Everything here runs on the audio thread, prepare excepted. */
class LookAheadDelay
{
public:
    static constexpr float defaultSeconds = 0.002f;

    /** Delay of (int) (seconds * rate) samples, truncated. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec, float delaySeconds = defaultSeconds);

    /** Delay of a given number of samples (negative counts as 0). Allocates. */
    void prepareForSamples (const juce::dsp::ProcessSpec& spec, int delaySamples);

    /** Delays every channel the ring was prepared for; further channels pass untouched. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    /** Clears the ring: the next delay samples come out silent. */
    void reset() noexcept;

    int getDelaySamples() const noexcept { return delay; }
    bool isDisabled() const noexcept { return disabled; }

private:
    void processPiece (const juce::dsp::AudioBlock<double>& piece, int numChannels) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::AudioBuffer<double> ring;
    int size = 0;      // samples per channel: delay + block size
    int delay = 0;     // samples
    float seconds = defaultSeconds;
    int writePos = 0;
    bool disabled = true;
};
