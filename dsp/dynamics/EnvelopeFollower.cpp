/*
 * Turns the corner and the two times into one-pole coefficients and cleans up the state that
 * advance carries from sample to sample.
 */
#include "dsp/dynamics/EnvelopeFollower.h"

#include <cmath>

namespace
{
constexpr double minusTwoPi = -6.283185307179586;
} // namespace

void EnvelopeFollower::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    updateCoefficients();
    state = 0.0f;
}

double EnvelopeFollower::coefficientFor (double wValue, double time) noexcept
{
    // The negated comparison also sends a NaN time to the instant coefficient.
    if (! (time >= minimumTime))
        return 0.0;
    return std::exp (wValue / time);
}

void EnvelopeFollower::updateCoefficients() noexcept
{
    w = sampleRate > 0.0 ? (double) corner * minusTwoPi / sampleRate : 0.0;
    attackCoef = coefficientFor (w, attackTime);
    releaseCoef = coefficientFor (w, releaseTime);
}

void EnvelopeFollower::flushState() noexcept
{
    // In RMS mode the state is a squared level, so the root puts both modes on one scale: a state
    // of 1e-16 is a level of 1e-8.
    const double level = mode == rmsMode ? std::sqrt (std::abs ((double) state)) : std::abs ((double) state);
    if (! std::isfinite (state) || level <= flushLevel)
        state = 0.0f;
}
