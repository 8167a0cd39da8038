#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <limits>

/** The processor's input and output level meters.

    The audio thread measures every block before and after the chain: the peak
    of each channel (shown with instant rise and a linear 4 s fall) and the
    block RMS averaged over the last few blocks (read and reset by the editor).
    Meters are indexed input channel 0, input channel 1, output channel 0,
    output channel 1; levels are in dB, floored at meterFloorDb.

    Threads: measure* on the audio thread; tickRamps, the getters and prepare on
    the message thread (prepare while no block runs). Each value has one writer:
    peaks and held levels are raised by the audio thread with compare-and-
    exchange and taken by exchange on the message thread; the ramps belong to
    the message thread's timer alone. */
class LevelMeters
{
public:
    static constexpr int meterCount = 4;
    static constexpr float meterFloorDb = -60.0f;
    static constexpr int maxHistoryLength = 16;

    LevelMeters();

    /** Ramps back to the floor, with a 4 s fall at the given rate. */
    void resetRamps (double sampleRate);

    /** Number of averaged blocks from the maximum block size; histories cleared to 0 dB. */
    void prepare (int maximumBlockSize);

    /** Before the chain (meters 0, 1) or after it (meters 2, 3). mainInputChannels
        is the main bus's channel count; preparedChannels the count of the last
        prepare (below 2 measures channel 0 for both held levels). Audio thread. */
    void measureInput (const juce::AudioBuffer<double>& block, int mainInputChannels, int preparedChannels) noexcept;
    void measureOutput (const juce::AudioBuffer<double>& block, int mainInputChannels, int preparedChannels) noexcept;

    /** Timer work, every 50 ms: takes the newest peaks, raises or releases the
        ramps and advances them by 0.1 s of samples. Message thread. */
    void tickRamps (double sampleRate);

    /** Highest averaged level since the previous reading of this meter, or the
        previous result when nothing was measured since. meter 0 input, 1 output. */
    float takeHeldLevel (int meter, int channel);

    /** The published ramp value of one meter index (0..3). */
    double getRampValue (int index) const noexcept { return rampLevels[(size_t) index].load(); }

    int getHistoryLength() const noexcept { return historyLength; }

private:
    void measure (const juce::AudioBuffer<double>& block, int firstMeter, int mainInputChannels,
                  int preparedChannels) noexcept;
    /** A block's RMS level (dB) into the meter's history and its held level. */
    void addLevel (int meter, float level) noexcept;

    static constexpr double noPeak = std::numeric_limits<double>::lowest();

    std::array<juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>, meterCount> levelRamps;
    std::array<std::atomic<double>, meterCount> pendingPeaks;
    std::array<std::atomic<double>, meterCount> rampLevels;
    std::array<std::atomic<double>, meterCount> heldLevels;
    std::array<double, meterCount> lastHeldLevels;
    std::array<std::atomic<bool>, meterCount> heldFresh;

    // Block RMS levels in dB, oldest first; audio thread only after prepare.
    std::array<std::array<float, maxHistoryLength>, meterCount> levelHistories {};
    int historyLength = 1;
};
