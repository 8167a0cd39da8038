/*
 * Derives the attack and release coefficients of a peak detector and looks after its per-channel
 * states. updateCoefficients computes w from corner and rate and stores it; setAttack and
 * setRelease reuse that stored w, so a new corner takes effect only through updateCoefficients.
 * prepare must run before process, because the state vector is empty until then.
 */
#include "dsp/dynamics/LevelDetector.h"

#include <cmath>

namespace
{
constexpr double flushThreshold = 1.0e-8;
constexpr double twoPi = 6.283185307179586;
} // namespace

LevelDetector::LevelDetector() noexcept
{
    updateCoefficients();
}

void LevelDetector::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate.store (spec.sampleRate, std::memory_order_relaxed);
    updateCoefficients();
    state.assign (spec.numChannels, 0.0);
}

double LevelDetector::coefficientFor (double wValue, double time) noexcept
{
    // The negated comparison also sends a NaN time to the instant coefficient.
    if (! (time >= minimumTime))
        return 0.0;
    // With corner 100 Hz at 44100 Hz, w is about -0.01425: time 1 gives 0.98585, time 100 gives
    // 0.99986.
    return std::exp (wValue / time);
}

void LevelDetector::updateCoefficients() noexcept
{
    const double rate = sampleRate.load (std::memory_order_relaxed);
    // Without a valid rate w is 0, so times from minimumTime up give the coefficient 1 and step
    // holds its state.
    const double newW = rate > 0.0 ? -twoPi * static_cast<double> (corner.load (std::memory_order_relaxed)) / rate : 0.0;
    w.store (newW, std::memory_order_relaxed);
    attackCoef.store (coefficientFor (newW, attackTime.load (std::memory_order_relaxed)), std::memory_order_relaxed);
    releaseCoef.store (coefficientFor (newW, releaseTime.load (std::memory_order_relaxed)), std::memory_order_relaxed);
}

void LevelDetector::setAttack (double time) noexcept
{
    attackTime.store (time, std::memory_order_relaxed);
    attackCoef.store (coefficientFor (w.load (std::memory_order_relaxed), time), std::memory_order_relaxed);
}

void LevelDetector::setRelease (double time) noexcept
{
    releaseTime.store (time, std::memory_order_relaxed);
    releaseCoef.store (coefficientFor (w.load (std::memory_order_relaxed), time), std::memory_order_relaxed);
}

void LevelDetector::reset() noexcept
{
    std::fill (state.begin(), state.end(), 0.0);
}

void LevelDetector::flushState() noexcept
{
    for (auto& s : state)
        if (! std::isfinite (s) || std::abs (s) <= flushThreshold)
            s = 0.0;
}
