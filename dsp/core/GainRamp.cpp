#include "dsp/core/GainRamp.h"

void GainRamp::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const double targetGain = target.load();
    const double start = current.load() * scale;
    const double end = targetGain * scale;
    const int n = buffer.getNumSamples();

    // A steady gain of exactly 1 leaves every sample as it is (NaN and -0 included).
    const bool unity = start == 1.0 && end == 1.0;
    if (! unity && buffer.getNumChannels() >= 1 && n > 0 && ! buffer.hasBeenCleared())
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            double* data = buffer.getWritePointer (ch);

            if (start == end)
            {
                for (int i = 0; i < n; ++i)
                    data[i] *= start;
            }
            else
            {
                // Kept as start + i * (end - start) / n so the ramp's last bits
                // match the gain law exactly.
                const double span = end - start;
                for (int i = 0; i < n; ++i)
                    data[i] *= start + (double) i * span / (double) n;
            }
        }
    }

    // The target loaded above, not a newer one: the next block starts exactly
    // where this one ended, and a target set meanwhile ramps in the next block.
    current.store (targetGain, std::memory_order_release);
}

std::unique_ptr<GainRamp> makeGainRamp()
{
    return std::make_unique<GainRamp> (1.0, 0.0, 0.0);
}
