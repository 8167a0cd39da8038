#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/** Output clipper: clamps every sample to the threshold, with a soft knee on the positive
    half-wave, and keeps a gain-reduction meter of how far blocks went over the threshold.

    The meter jumps to each new peak, holds it for at least 5 ms of audio after the block
    that carried it, then falls linearly over 0.7 s. The hold is counted in samples by
    advanceMeter, which the owner calls once per block at the rate the clipper was prepared
    for (also when process ran on an oversampled block); no timer is involved, so the audio
    thread never touches the message thread's timer machinery.

    thresholdDb and kneeDb are written by the parameter thread; everything else runs on the
    audio thread. */
class ZClipper
{
public:
    static constexpr int maxMeteredChannels = 4;     // further channels are clipped but not metered
    static constexpr double holdSeconds = 0.005;
    static constexpr float meterFallSeconds = 0.7f;  // single precision: the ramp is floor (rate * 0.699999988)
    static constexpr double defaultKneeDb = 10.0;

    ZClipper();

    /** Clears the meter and the hold; sizes the meter ramp and the hold for the process spec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clip level in dB; at or below -100 dB everything is clamped to 0. Any thread. */
    void setThreshold (double dB) noexcept { thresholdDb.store (dB, std::memory_order_relaxed); }

    /** Clips the first numSamples of the block in place and records, per channel, how far a
        changed positive sample went over the threshold (dB, 0 when none did). */
    void computeGain (const juce::dsp::AudioBlock<double>& block, int numSamples) noexcept;

    /** computeGain over the whole block, then the meter's rise, hold and release. */
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    /** Advances the meter's fall and the hold by one block of numSamples samples at the
        prepared rate. Call once per block, after process. */
    void advanceMeter (int numSamples) noexcept;

    /** The meter in dB (0 or more). */
    double getMeterDb() const noexcept { return meter.getCurrentValue(); }

    /** What the last computeGain recorded for a channel, in dB. */
    double getBlockOverDb (int channel) const noexcept;

    /** The meter starts falling toward 0 (bypass). */
    void reset() noexcept { meter.setTargetValue (0.0); }

    std::atomic<double> kneeDb { defaultKneeDb };   // full width of the knee in dB
    std::atomic<bool> releaseFlag { false };        // true once the hold has passed

private:
    std::atomic<double> thresholdDb { 0.0 };
    std::array<double, maxMeteredChannels> blockGr {};
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::SmoothedValue<double> meter;   // dB
    int holdSamples = 0;
    int holdRemaining = 0;
    bool holdStartsAfterThisBlock = false;
};
