#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** Whole-sample delay line for channels 0 and 1, used to keep parallel signals
    aligned with an oversampled path. The delays may be set from any thread (they
    are atomics, read once per block); everything else runs on the audio thread
    or in prepare. Changes of the delay take effect at once, without a glide. */
class LatencyDelay
{
public:
    explicit LatencyDelay (int capacity);

    /** The ring becomes one second long (at least 4 samples) and is cleared. With
        longestDelay given (samples, at least 0), the ring holds that delay and one
        prepared block instead: an owner whose delays never exceed it keeps the ring
        small enough to stay in the processor's caches. */
    void prepare (const juce::dsp::ProcessSpec& spec, int longestDelay = -1);

    /** Samples, clamped to [0, size - 1]; channel -1 sets both, 0 left, 1 right. */
    void setDelay (double samples, int channel = -1) noexcept;

    /** Delays channels 0 and 1 in place; further channels pass untouched. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    void reset() noexcept;

    /** Silences what the next outputs would replay, the larger of the delay and
        atLeast samples behind the write position (atLeast covers a delay that
        another thread is about to raise), so that a line that was not run for a
        while starts from silence instead of the audio it held. Cheaper than reset
        on the long ring. Audio thread. */
    void silencePending (int atLeast = 0) noexcept;

    int getSize() const noexcept { return size.load(); }
    double getDelay (int channel) const noexcept { return (channel == 1 ? delayRight : delayLeft).load(); }

private:
    static constexpr int numDelayedChannels = 2;
    static constexpr int minimumSize = 4;

    double sampleRate = 44100.0;
    juce::AudioBuffer<double> ring;
    std::atomic<int> size;      // samples per channel; read by setDelay on any thread
    int writePos[numDelayedChannels] {};   // where the next sample goes; the ring runs forwards
    std::atomic<double> delayLeft { 0.0 }, delayRight { 0.0 };
};
