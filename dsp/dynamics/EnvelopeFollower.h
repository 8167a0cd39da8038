#pragma once

#include <cmath>

/** Attack/release level follower: a one-pole on the squared input with a
    square-root output (RMS mode) or on the absolute input (peak mode).

    Times are multipliers of the time constant 1 / (2 pi corner): with the
    default corner of 1000 Hz an attack time of 1 reaches 63 % of a step in
    0.16 ms. A time below 0.001 gives the coefficient 0, so the follower jumps to
    the input in that direction.

    No synchronisation of its own: each instance belongs to one thread (the audio
    thread inside an input stage, the message thread inside a level meter).
    Owners may write the times and the coefficients directly. */
class EnvelopeFollower
{
public:
    static constexpr int rmsMode = 1;   // any other mode follows the absolute value (peak)
    static constexpr double minimumTime = 0.001;
    static constexpr double flushLevel = 1.0e-8;   // a level of -160 dB, far below every -100 dB floor

    /** sampleRate = rate (Hz), coefficients recomputed, state cleared. */
    void setSampleRate (double rate) noexcept;

    /** w = -2 pi corner / sampleRate, then both coefficients from the times. */
    void updateCoefficients() noexcept;

    /** One step on x; returns the level (linear). */
    double process (double x) noexcept
    {
        const double next = advance (x);
        return mode == rmsMode ? std::sqrt (next) : next;
    }

    /** One step on x without the level: the state only (mean square or level). */
    double advance (double x) noexcept
    {
        const double v = mode == rmsMode ? x * x : std::abs (x);
        const double s = (double) state;
        const double c = v > s ? attackCoef : releaseCoef;
        const double next = (s - v) * c + v;
        state = (float) next;
        return next;
    }

    /** After a block: a level at or below flushLevel becomes 0, so a decaying state
        never reaches denormal numbers, and a state that a NaN or infinite input
        poisoned starts again from 0. The output does not change audibly: such
        levels lie below the -100 dB floor of every level computation. */
    void flushState() noexcept;

    static double coefficientFor (double w, double time) noexcept;

    float corner = 1000.0f;         // Hz
    float state = 0.0f;             // mean square (RMS mode) or level (peak mode)
    double sampleRate = 44100.0;    // Hz
    double w = -0.142;              // -2 pi corner / sampleRate
    double attackTime = 1.0;        // multiplier of 1 / (2 pi corner)
    double releaseTime = 100.0;     // multiplier of 1 / (2 pi corner)
    double attackCoef = std::exp (-0.142);      // exp (w / attackTime) for the initial w
    double releaseCoef = std::exp (-0.00142);   // exp (w / releaseTime) for the initial w
    int mode = rmsMode;
};
