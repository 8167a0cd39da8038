#pragma once

#include "dsp/dynamics/EnvelopeFollower.h"

#include <atomic>

/** Per-sample compressor with an RMS envelope and a quadratic soft knee, used as
    a detector: processSample returns the compressed input and leaves the gain of
    that sample, in dB, in lastGainDb. Unlike the compressor stage it has no floor
    on the reduction.

    Threads: the settings are atomics that any thread may write; updateCoefficients
    and processSample run on the processing thread, which alone owns the envelope
    and the derived values. Owners write the settings, then have the processing
    thread call updateCoefficients before the next sample. */
class SampleCompressor
{
public:
    SampleCompressor() noexcept;

    /** Derived values and the envelope's times and coefficients from the settings
        (the envelope's current w is kept). Processing thread only. */
    void updateCoefficients() noexcept;

    /** For the given rate (Hz): the envelope's rate, the coefficients, a cleared state. */
    void prepare (double rate) noexcept;

    /** One envelope step keyed by key and the curve: the gain in dB (also left in
        lastGainDb), 0 or below. */
    double computeGainDb (double key) noexcept;

    /** computeGainDb, then input times the gain. */
    double processSample (double key, double input) noexcept;

    float lastGainDb = 0.0f;   // dB, 0 or less while reducing (the ratio is at least 1)
    EnvelopeFollower envelope;
    std::atomic<double> sampleRate { 44100.0 };   // Hz
    std::atomic<double> thresholdDb { 0.0 };      // dB
    std::atomic<double> ratio { 1.0 };            // n:1; below 1 (or NaN) counts as 1
    std::atomic<double> attack { 1.0 };           // the envelope's attackTime
    std::atomic<double> release { 100.0 };        // the envelope's releaseTime
    std::atomic<double> kneeDb { 0.0 };           // dB, full width

private:
    // Loaded by updateCoefficients for the processing thread.
    double threshold = 0.0;   // dB
    double knee = 0.0;        // dB
    float slope = 0.0f;       // 1 / ratio - 1
    float halfKnee = 0.0f;    // dB
    double quietBelow = 0.0;  // linear level under which the gain is 0 dB without a log (0: never)
};
