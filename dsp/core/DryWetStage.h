#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** The final parallel mix of the dry and the processed signal, on the
    framework's dry/wet mixer (its own 50 ms smoothing of the proportion).
    setWetProportion may be called from any thread; the audio thread hands the
    newest value to the mixer at the start of its next block. */
class DryWetStage
{
public:
    explicit DryWetStage (int mixingRule);

    /** Sizes `wet` to 2 channels of the block size and prepares the mixer. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** 0 dry only ... 1 wet only, clamped. Any thread. */
    void setWetProportion (double proportion) noexcept { pendingWet.store (juce::jlimit (0.0, 1.0, proportion)); }

    /** io holds the dry signal and `wet` the processed one (its first
        io.getNumSamples() samples); io becomes the mix. Audio thread. */
    void process (juce::AudioBuffer<double>& io) noexcept;

    /** The same with the processed signal taken from wetSignal (any length up to
        the prepared block size per call; longer blocks run in pieces). */
    void process (juce::AudioBuffer<double>& io, const juce::AudioBuffer<double>& wetSignal) noexcept;

    juce::AudioBuffer<double> wet;
    juce::dsp::DryWetMixer<double> mixer;

private:
    void applyPendingProportion() noexcept;
    bool isWetOnly() const noexcept;
    void mixPiece (juce::AudioBuffer<double>& io, int start, int numSamples) noexcept;

    static constexpr int wetChannels = 2;
    std::atomic<double> pendingWet { 1.0 };
    double appliedWet = -1.0;
    int preparedBlockSize = 0;

    // Samples until the mixer's gains sit on the targets of the last proportion it
    // was handed (0 once they do); the mixer glides for floor (glideSeconds * rate)
    // samples after each change. Audio thread.
    int glideSamples = 0;
    bool ruleGivesWetAlone = false;   // the mixing rule's gains at the proportion 1 are 1 (wet) and 0 (dry)
    int samplesLeftGliding = 0;
};
