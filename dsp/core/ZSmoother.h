#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

/** One-value exponential smoother that glides a filter coefficient toward its
    target. The coefficient is per sample and independent of the sample rate:
    with the default 0.001 a value covers about 63 % of a step in 1,000 samples.
    Owned by one unit on the audio thread; prepare runs in the owner's prepare. */
class ZSmoother
{
public:
    ZSmoother() = default;

    /** c > 0 becomes the requested coefficient; in every case the coefficient in
        use is the request clamped to [minimum, maximum], in single precision. */
    void setCoefficient (double c) noexcept
    {
        if (c > 0.0)
            requestedCoefficient = c;
        coefficient = (double) (float) juce::jmin (maximum, juce::jmax (minimum, requestedCoefficient));
    }

    /** One step toward target; snaps onto it once closer than `minimum`. */
    double process (double target) noexcept
    {
        value = value + (target - value) * coefficient;
        if (std::abs (target - value) < minimum)
            value = target;
        return value;
    }

    void setCurrentValue (double v) noexcept { value = v; }

    void prepare (const juce::dsp::ProcessSpec& newSpec) noexcept
    {
        spec = newSpec;
        setCoefficient (requestedCoefficient);
    }

    juce::dsp::ProcessSpec spec { 44100.0, 256, 1 };
    double value = 0.0;
    double requestedCoefficient = 0.001;
    double coefficient = 0.0;                 // nothing glides before setCoefficient or prepare
    double minimum = (double) 1.0e-6f;        // also the snap distance
    double maximum = (double) 0.9f;
};
