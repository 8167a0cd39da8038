#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cmath>

/** A gain-reduction value for a meter, in dB: it rises at once to a higher
    reduction and falls linearly toward a lower one over a fixed time. The audio
    thread updates it once per block; its current value is published through an
    atomic that any thread may read. */
class GainReductionMeter
{
public:
    /** Fall of floor (rate * fallSeconds) samples; value and target restDb. */
    void prepare (double sampleRate, double fallSeconds, double restDb) noexcept
    {
        smoother.reset ((int) std::floor (sampleRate * fallSeconds));
        smoother.setCurrentAndTargetValue (restDb);
        published.store (restDb, std::memory_order_relaxed);
    }

    /** Advances the fall by the block's samples, then takes the block's reduction. Audio thread. */
    void update (double reductionDb, int numSamples) noexcept
    {
        smoother.skip (numSamples);
        if (reductionDb > smoother.getCurrentValue())
            smoother.setCurrentAndTargetValue (reductionDb);
        else
            smoother.setTargetValue (reductionDb);
        published.store (smoother.getCurrentValue(), std::memory_order_relaxed);
    }

    /** dB. Any thread. */
    double get() const noexcept { return published.load (std::memory_order_relaxed); }

private:
    juce::SmoothedValue<double> smoother;   // audio thread only
    std::atomic<double> published { 0.0 };
};
