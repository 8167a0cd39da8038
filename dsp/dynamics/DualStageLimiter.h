#pragma once

#include "dsp/dynamics/CompressorStage.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** Two self-keyed compressor stages in series: a gentle 4:1 stage from -1 dBFS, then a
    1000:1 stage at the owner's threshold with the owner's release.

    The owner writes threshold and release (parameter thread) and calls updateSettings;
    process runs on the audio thread. The gain reduction for a meter is the sum of both
    stages' meters. */
class DualStageLimiter
{
public:
    static constexpr double stage1ThresholdDb = -1.0;
    static constexpr double stage1Ratio = 4.0;
    static constexpr double stage1Attack = 2.0;
    static constexpr double stage1Release = 200.0;
    static constexpr double stage2Ratio = 1000.0;
    static constexpr double stage2Attack = 0.001;

    DualStageLimiter();

    /** Prepares both stages, applies the settings and zeroes the detectors. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Hands the fixed first-stage settings and the owner's threshold and release to the stages. Any thread. */
    void updateSettings() noexcept;

    /** Zeroes both stages' detector states. */
    void reset() noexcept;

    /** First stage, then second stage, in place; with preFilters, a filter per channel
        before them that runs in the first stage's loop (see
        CompressorStage::processSmoothedInSeries). Audio thread. */
    void process (const juce::dsp::AudioBlock<double>& block, SmoothedIIR::Settled* preFilters = nullptr) noexcept;

    /** stage1's meter plus stage2's meter, each taken in single precision, in dB. Audio thread. */
    double getGainReductionDb() const noexcept;

    std::atomic<double> threshold { 0.0 };   // dB, second stage
    std::atomic<double> release { 10.0 };    // detector time multiplier, second stage

    CompressorStage stage1 { "noID" };
    CompressorStage stage2 { "noID" };
};
