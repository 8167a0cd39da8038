#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

/** Per-channel peak detector with separate attack and release.

    Times are multipliers of the time constant 1 / (2 pi corner): with corner 100 Hz
    an attack time of 1 reaches 63 % of a step in 1.59 ms. A time below 0.001 (or not a
    number) gives the coefficient 0, so the detector follows the input at once in that
    direction.

    The corner and the times are written by the parameter thread (and by the drift on
    the audio thread), followed by updateCoefficients; the audio thread reads the
    coefficients. All of them are atomics. The state belongs to the audio thread. */
class LevelDetector
{
public:
    struct Coefficients
    {
        double attack = 0.0;
        double release = 0.0;
    };

    static constexpr float defaultCornerHz = 100.0f;
    static constexpr double minimumTime = 0.001;

    LevelDetector() noexcept;

    /** Takes the rate, recomputes both coefficients and zeroes one state per channel. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Recomputes both coefficients from the corner, the times and the sample rate. Any thread. */
    void updateCoefficients() noexcept;

    void setAttack (double time) noexcept;
    void setRelease (double time) noexcept;

    Coefficients getCoefficients() const noexcept
    {
        return { attackCoef.load (std::memory_order_relaxed), releaseCoef.load (std::memory_order_relaxed) };
    }

    /** One step for one channel with the current coefficients. channel must be below getNumChannels(). */
    double process (int channel, double x) noexcept { return process (channel, x, getCoefficients()); }

    /** One step with coefficients the caller loaded once for the whole block. */
    double process (int channel, double x, const Coefficients& coefs) noexcept
    {
        return step (state[static_cast<size_t> (channel)], x, coefs);
    }

    /** One step on a state the caller holds (a channel's state, taken for a run). */
    static double step (double& s, double x, const Coefficients& coefs) noexcept
    {
        const double v = std::abs (x);
        s = (s - v) * (v > s ? coefs.attack : coefs.release) + v;
        return s;
    }

    /** A channel's state, for runs that keep it in a local meanwhile. channel must be
        below getNumChannels(). Audio thread. */
    double& stateOf (int channel) noexcept { return state[static_cast<size_t> (channel)]; }

    /** Zeroes every channel's state. Audio thread. */
    void reset() noexcept;

    /** After every block: states at or below 1e-8 are flushed to 0 (they lie far below the
        -100 dB floor of every level computation, so the output does not change), and a state
        that a NaN or infinite input poisoned starts again from 0. Audio thread. */
    void flushState() noexcept;

    int getNumChannels() const noexcept { return static_cast<int> (state.size()); }

    std::atomic<float> corner { defaultCornerHz };   // Hz
    std::atomic<double> attackTime { 1.0 };          // multiplier of 1 / (2 pi corner)
    std::atomic<double> releaseTime { 100.0 };       // multiplier of 1 / (2 pi corner)

private:
    static double coefficientFor (double w, double time) noexcept;

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<double> w { 0.0 };   // -2 pi corner / sampleRate
    std::atomic<double> attackCoef { 0.0 };
    std::atomic<double> releaseCoef { 0.0 };
    std::vector<double> state;
};
