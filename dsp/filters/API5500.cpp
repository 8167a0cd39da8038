/*
 * Filters whole buffers with a state-variable filter while a timer varies its gain.
 * updateCoefficients turns cutoff, Q and sample rate into g, r and h; each block bundles them with
 * the current gain into a Coefficients copy, which step applies while carrying two integrator
 * states per channel. processBuffer runs one filter, and processCascade merges two into a single
 * stereo pass; both finish with flushStates. prepare must size the states first, since channels
 * without a state are left unfiltered.
 */
#include "dsp/filters/API5500.h"

#include "dsp/core/RandomTolerance.h"

#include <cmath>

namespace
{
// The single-precision rounding of 1e-8, widened, so that both sample types would flush at the
// same level.
constexpr double stateFlushLevel = (double) 1.0e-8f;

// Left and right side by side in one register.
template <typename SampleType>
struct PairOf;

template <>
struct PairOf<double>
{
    using Type = double __attribute__ ((vector_size (16)));
};

template <>
struct PairOf<float>
{
    using Type = float __attribute__ ((vector_size (8)));
};
} // namespace

template <typename SampleType>
API5500<SampleType>::API5500 (const juce::String& filterName) : name (filterName)
{
    // Q starts as 0 and updateCoefficients divides by it, so it needs a value before that call.
    Q = (SampleType) juce::MathConstants<double>::sqrt2 / 2;
    updateCoefficients();
    // Owners set the real Q before the next coefficient update.
    Q = (SampleType) 0.5;
    restartTimer();
}

template <typename SampleType>
API5500<SampleType>::~API5500()
{
    // The callback uses members of this object, so both possible timer sources are stopped before
    // those members are destroyed. The pacer must still be alive here.
    if (timerPacer != nullptr)
        timerPacer->stopTimer (*this, timerId);
    stopTimer (timerId);
}

template <typename SampleType>
void API5500<SampleType>::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    s1.assign (spec.numChannels, SampleType (0));
    s2.assign (spec.numChannels, SampleType (0));
    updateCoefficients();
}

template <typename SampleType>
void API5500<SampleType>::updateCoefficients() noexcept
{
    // Needs a cutoff below half the sample rate, where the tangent has its pole, and a nonzero Q.
    // For 1000 Hz at 44100 Hz, g is about 0.0714; with Q = 0.5, r is 2 and h about 0.871. h uses
    // the new g and r, so it comes last.
    g = (SampleType) std::tan (juce::MathConstants<double>::pi * (double) cutoff / sampleRate);
    r = SampleType (1) / Q;
    h = SampleType (1) / (SampleType (1) + r * g + g * g);
}

template <typename SampleType>
SampleType API5500<SampleType>::processWithGain (int channel, SampleType x, SampleType G) noexcept
{
    // A channel that prepare has not sized passes through unchanged, without even the gain.
    if (channel < 0 || (size_t) channel >= s1.size())
        return x;

    return step (mode, x, s1[(size_t) channel], s2[(size_t) channel], coefficientsFor (G));
}

template <typename SampleType>
template <int Mode>
void API5500<SampleType>::runChannel (SampleType* data, int n, SampleType& z1, SampleType& z2,
                                      const Coefficients& c) noexcept
{
    const Coefficients local = c;
    // Writes through data could alias the states as far as the compiler can tell, so the loop
    // works on locals. They are stored back afterwards so that the next block continues where this
    // one ended.
    SampleType a = z1, b = z2;
    for (int i = 0; i < n; ++i)
        data[i] = step (Mode, data[i], a, b, local);
    z1 = a;
    z2 = b;
}

template <typename SampleType>
template <int Mode>
void API5500<SampleType>::runChannels (SampleType* left, SampleType* right, int n, SampleType* z1, SampleType* z2,
                                       const Coefficients& c) noexcept
{
    // The two channels' recurrences in one loop, each with exactly its own arithmetic.
    const Coefficients local = c;
    // Here z1 and z2 point to arrays indexed by channel, unlike the single states that runChannel
    // takes.
    SampleType a0 = z1[0], b0 = z2[0], a1 = z1[1], b1 = z2[1];
    for (int i = 0; i < n; ++i)
    {
        left[i] = step (Mode, left[i], a0, b0, local);
        right[i] = step (Mode, right[i], a1, b1, local);
    }
    z1[0] = a0;
    z2[0] = b0;
    z1[1] = a1;
    z2[1] = b1;
}

template <typename SampleType>
void API5500<SampleType>::processBuffer (juce::AudioBuffer<SampleType>& buffer) noexcept
{
    // Loaded once, so a re-roll during the block is heard from the next block on and every channel
    // gets the same gain.
    const auto coefs = coefficientsFor (gain.load (std::memory_order_relaxed));
    // Buffer channels beyond the prepared count stay untouched.
    const int channels = juce::jmin (buffer.getNumChannels(), (int) s1.size());
    const int n = buffer.getNumSamples();

    if (channels == 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        // Choosing the mode out here makes it a constant inside the loop, so step's own switch
        // need not be decided for every sample.
        switch (mode)
        {
            case 0:  runChannels<0> (left, right, n, s1.data(), s2.data(), coefs); break;
            case 1:  runChannels<1> (left, right, n, s1.data(), s2.data(), coefs); break;
            case 2:  runChannels<2> (left, right, n, s1.data(), s2.data(), coefs); break;
            case 3:  runChannels<3> (left, right, n, s1.data(), s2.data(), coefs); break;
            case 4:  runChannels<4> (left, right, n, s1.data(), s2.data(), coefs); break;
            default: runChannels<5> (left, right, n, s1.data(), s2.data(), coefs); break;
        }
    }
    else
    {
        for (int c = 0; c < channels; ++c)
        {
            auto* data = buffer.getWritePointer (c);
            auto& z1 = s1[(size_t) c];
            auto& z2 = s2[(size_t) c];

            switch (mode)
            {
                case 0:  runChannel<0> (data, n, z1, z2, coefs); break;
                case 1:  runChannel<1> (data, n, z1, z2, coefs); break;
                case 2:  runChannel<2> (data, n, z1, z2, coefs); break;
                case 3:  runChannel<3> (data, n, z1, z2, coefs); break;
                case 4:  runChannel<4> (data, n, z1, z2, coefs); break;
                default: runChannel<5> (data, n, z1, z2, coefs); break;
            }
        }
    }

    flushStates();
}

template <typename SampleType>
void API5500<SampleType>::flushStates() noexcept
{
    // States that a NaN or an infinite input left would otherwise stay for good.
    for (auto* states : { &s1, &s2 })
        for (auto& s : *states)
            if (! std::isfinite ((double) s) || std::abs ((double) s) <= stateFlushLevel)
                s = SampleType (0);
}

template <typename SampleType>
template <int FirstMode, int SecondMode>
void API5500<SampleType>::runCascade (API5500& first, API5500& second, SampleType* left, SampleType* right,
                                      int n) noexcept
{
    using Pair = typename PairOf<SampleType>::Type;

    const Coefficients c1 = first.coefficientsFor (first.gain.load (std::memory_order_relaxed));
    const Coefficients c2 = second.coefficientsFor (second.gain.load (std::memory_order_relaxed));
    // Element 0 is left and element 1 right. Both filters need two states each, which
    // processCascade checks, and must be different objects, because their states live in separate
    // locals until the end.
    Pair a { first.s1[0], first.s1[1] }, b { first.s2[0], first.s2[1] };
    Pair p { second.s1[0], second.s1[1] }, q { second.s2[0], second.s2[1] };

    for (int i = 0; i < n; ++i)
    {
        const Pair x { left[i], right[i] };
        // Each sample passes the first filter and then the second before the next one is read.
        // This equals two full passes, because each filter depends only on its own states and its
        // input so far.
        const Pair y = step<Pair> (SecondMode, step<Pair> (FirstMode, x, a, b, c1), p, q, c2);
        left[i] = y[0];
        right[i] = y[1];
    }

    for (size_t c = 0; c < 2; ++c)
    {
        first.s1[c] = a[c];
        first.s2[c] = b[c];
        second.s1[c] = p[c];
        second.s2[c] = q[c];
    }
}

namespace
{
/** Calls run with the mode 0 ... 5 as a compile-time constant; modes above 5 run as 5. */
template <typename Run>
void withMode (int mode, Run&& run)
{
    // The mode travels in the type of the argument, so the callee can use it as a template
    // argument through decltype.
    switch (mode)
    {
        case 0:  run (std::integral_constant<int, 0>()); break;
        case 1:  run (std::integral_constant<int, 1>()); break;
        case 2:  run (std::integral_constant<int, 2>()); break;
        case 3:  run (std::integral_constant<int, 3>()); break;
        case 4:  run (std::integral_constant<int, 4>()); break;
        default: run (std::integral_constant<int, 5>()); break;
    }
}
} // namespace

template <typename SampleType>
void API5500<SampleType>::processCascade (API5500& first, API5500& second,
                                          juce::AudioBuffer<SampleType>& buffer) noexcept
{
    // The merged pass reads exactly two channels and two states per filter; any other layout takes
    // the separate passes, which check the channel count themselves.
    if (buffer.getNumChannels() != 2 || first.s1.size() != 2 || second.s1.size() != 2)
    {
        first.processBuffer (buffer);
        second.processBuffer (buffer);
        return;
    }

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    const int n = buffer.getNumSamples();
    // The nested calls select one of 36 runCascade variants, once per block.
    withMode (first.mode, [&] (auto firstMode) {
        withMode (second.mode, [&] (auto secondMode) {
            runCascade<decltype (firstMode)::value, decltype (secondMode)::value> (first, second, left, right, n);
        });
    });

    // Flushing first only now, rather than before second runs, changes nothing: it touches no
    // states but its own.
    first.flushStates();
    second.flushStates();
}

template <typename SampleType>
void API5500<SampleType>::timerCallback (int timerID)
{
    if (timerID != timerId)
        return;

    // Each roll starts from baseGain and not from the previous gain, so deviations never add up: a
    // roll of 0.01 on a base of 0.5 stores 0.505.
    gain.store ((SampleType) ((1.0 + randomTolerance ((double) tolerance.load())) * (double) baseGain.load()));
}

template <typename SampleType>
void API5500<SampleType>::restartTimer()
{
    // The period is truncated to whole milliseconds and kept at 1 or more: 2.7 becomes 2, and 0.4
    // becomes 1.
    if (timerPacer != nullptr)
        timerPacer->startTimer (*this, timerId, juce::jmax (1, (int) period));
    else
        startTimer (timerId, juce::jmax (1, (int) period));
}

template <typename SampleType>
void API5500<SampleType>::useTimerPacer (TimerPacer* pacer)
{
    // Setting the same pacer again must not restart the timer and delay its next roll.
    if (pacer == timerPacer)
        return;
    // isTimerRunning knows only the framework's own timer, so having a pacer counts as running.
    const bool running = isTimerRunning (timerId) || timerPacer != nullptr;
    // The old source is stopped while timerPacer still names it; restartTimer then picks the new
    // one from the replaced pointer.
    if (timerPacer != nullptr)
        timerPacer->stopTimer (*this, timerId);
    stopTimer (timerId);
    timerPacer = pacer;
    if (running)
        restartTimer();
}

// The member templates are defined in this source file, so another sample type needs its own
// instantiation here to link.
template class API5500<double>;
