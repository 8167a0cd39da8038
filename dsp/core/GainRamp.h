#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

/** A gain applied to whole blocks, ramped linearly from the end of the last
    block to the newest target. Targets may be set from any thread; process runs
    on the audio thread. A new ramp applies gain 0 until its owner sets a target. */
class GainRamp
{
public:
    GainRamp (double scaleToUse, double initialTarget, double initialCurrent) noexcept
        : scale (scaleToUse), target (initialTarget), current (initialCurrent) {}

    // A release store: a reader on another thread sees a whole value, and the audio
    // thread's own setting costs no fence per block.
    void setTarget (double gain) noexcept { target.store (gain, std::memory_order_release); }

    /** Target and current at once: the next block has this gain throughout. */
    void jumpTo (double gain) noexcept
    {
        target.store (gain);
        current.store (gain);
    }

    /** Ramps every channel from the current to the target gain over the block. A
        buffer flagged as cleared is left alone, yet the ramp still moves on. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    const double scale;   // multiplies both ends of every ramp
    std::atomic<double> target;
    std::atomic<double> current;
};

std::unique_ptr<GainRamp> makeGainRamp();
