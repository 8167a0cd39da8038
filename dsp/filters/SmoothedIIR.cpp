// The four-lane helpers here (and the header's state steps, on four lanes) take
// and return AVX vectors; they are only ever inlined into the kernels that run on
// the wide units, so no call passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "dsp/filters/SmoothedIIR.h"

#include "dsp/core/VectorMath.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace
{
// States at or below this magnitude become 0 after every block, so that a
// decaying filter never runs into denormal numbers; so do non-finite states.
constexpr double stateFlushLevel = (double) 1.0e-8f;
} // namespace

SmoothedIIR::SmoothedIIR() noexcept
{
    // A second-order pass-through until the first design.
    const double passThrough[] { 1.0, 0.0, 0.0, 0.0, 0.0 };
    setTargets (passThrough, 5);
    order = getOrder();
    smoothers[b0].setCurrentValue (1.0);
}

void SmoothedIIR::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (auto& s : smoothers)
    {
        s.prepare (spec);
        s.setCurrentValue (0.0);
    }
    smoothers[b0].setCurrentValue (1.0);
    knownSettled = false;

    order = getOrder();
    clearState();
}

void SmoothedIIR::setTargets (const double* values, int count) noexcept
{
    if (values == nullptr || count < 3 || count > maxCoefficients || count % 2 == 0)
        return;

    for (int i = 0; i < count; ++i)
        coefficients[(size_t) i] = values[i];
    numCoefficients = count;
    knownSettled = false;
}

void SmoothedIIR::process (double* samples, int n) noexcept
{
    if (samples == nullptr || n <= 0)
        return;

    if (order != getOrder())
    {
        order = getOrder();
        clearState();
    }

    vmath::runOnWideUnits ([&] {
        switch (order)
        {
            case 1: runOrder<1> (samples, n); break;
            case 2: runOrder<2> (samples, n); break;
            case 3: runOrder<3> (samples, n); break;
            default: break;
        }
    });

    flushState();
}

/** One section's working copy for a run: its targets, the coefficients in use and
    its state, stepped one sample at a time. */
template <int Order, bool Glide>
struct SmoothedIIR::Lane
{
    explicit Lane (SmoothedIIR& sectionToRun) noexcept : section (sectionToRun)
    {
        // Targets per role; the roles above the order stay 0 and unused.
        for (int k = 0; k <= Order; ++k)
            t[b0 + k] = section.coefficients[(size_t) k];
        for (int k = 0; k < Order; ++k)
            t[a1 + k] = section.coefficients[(size_t) (Order + 1 + k)];
        for (int r = 0; r < numRoles; ++r)
            c[r] = t[r];
        s0 = section.state[0];
        s1 = section.state[1];
        s2 = section.state[2];
        passInput = section.bypass;
    }

    double step (double x) noexcept
    {
        if constexpr (Glide)
        {
            for (int k = 0; k <= Order; ++k)
                c[b0 + k] = section.smoothers[(size_t) (b0 + k)].process (t[b0 + k]);
            for (int k = 0; k < Order; ++k)
                c[a1 + k] = section.smoothers[(size_t) (a1 + k)].process (t[a1 + k]);
        }

        // The terms of y come last in each state, so that only one multiply-add
        // lies between one output and the next (see stateStep).
        const double y = x * c[b0] + s0;
        if constexpr (Order == 1)
        {
            s0 = stateStep (x, c[b1], y, c[a1]);
        }
        else if constexpr (Order == 2)
        {
            s0 = stateStep (x, c[b1], s1, y, c[a1]);
            s1 = stateStep (x, c[b2], y, c[a2]);
        }
        else
        {
            s0 = stateStep (x, c[b1], s1, y, c[a1]);
            s1 = stateStep (x, c[b2], s2, y, c[a2]);
            s2 = stateStep (x, c[b3], y, c[a3]);
        }
        return passInput ? x : y;
    }

    void finish() noexcept
    {
        section.state[0] = s0;
        section.state[1] = s1;
        section.state[2] = s2;
    }

    SmoothedIIR& section;
    double t[numRoles] {};
    double c[numRoles];
    double s0, s1, s2;
    bool passInput;
};

template <int Order>
bool SmoothedIIR::isSettled() const noexcept
{
    // Once every smoother sits on its target a smoothing step changes nothing,
    // so the same arithmetic can run without the per-sample glide.
    bool settled = true;
    for (int k = 0; k <= Order; ++k)
        settled = settled && smoothers[(size_t) (b0 + k)].value == coefficients[(size_t) k];
    for (int k = 0; k < Order; ++k)
        settled = settled && smoothers[(size_t) (a1 + k)].value == coefficients[(size_t) (Order + 1 + k)];
    return settled;
}

template <int Order, bool Glide>
void SmoothedIIR::run (double* samples, int n) noexcept
{
    Lane<Order, Glide> lane (*this);
    for (int i = 0; i < n; ++i)
        samples[i] = lane.step (samples[i]);
    lane.finish();
}

template <int Order>
void SmoothedIIR::runOrder (double* samples, int n) noexcept
{
    if (isSettled<Order>())
        run<Order, false> (samples, n);
    else
        run<Order, true> (samples, n);
}

template <bool Glide>
void SmoothedIIR::runPair (SmoothedIIR& first, double* a, SmoothedIIR& second, double* b, int n) noexcept
{
    // Two independent recurrences in one loop: each sample of each channel gets
    // exactly the arithmetic of a run of its own.
    Lane<2, Glide> left (first), right (second);
    for (int i = 0; i < n; ++i)
    {
        a[i] = left.step (a[i]);
        b[i] = right.step (b[i]);
    }
    left.finish();
    right.finish();
}

void SmoothedIIR::processPair (SmoothedIIR& first, double* a, SmoothedIIR& second, double* b, int n) noexcept
{
    if (a == nullptr || b == nullptr || n <= 0)
    {
        first.process (a, n);
        second.process (b, n);
        return;
    }

    for (auto* section : { &first, &second })
    {
        if (section->order != section->getOrder())
        {
            section->order = section->getOrder();
            section->clearState();
        }
    }

    const bool bothSecondOrder = first.order == 2 && second.order == 2;
    const bool firstSettled = bothSecondOrder && first.isSettled<2>();
    if (! bothSecondOrder || firstSettled != second.isSettled<2>())
    {
        first.process (a, n);
        second.process (b, n);
        return;
    }

    vmath::runOnWideUnits ([&] {
        if (firstSettled)
            runPair<false> (first, a, second, b, n);
        else
            runPair<true> (first, a, second, b, n);
    });

    first.flushState();
    second.flushState();
}

namespace
{
// Values of Width channels side by side: every channel's arithmetic in one
// instruction each, with exactly the operations of one channel alone.
template <int Width>
struct Lanes;

template <>
struct Lanes<2>
{
    using Values = double __attribute__ ((vector_size (16)));
    using Bits = std::int64_t __attribute__ ((vector_size (16)));
};

template <>
struct Lanes<4>
{
    using Values = double __attribute__ ((vector_size (32)));
    using Bits = std::int64_t __attribute__ ((vector_size (32)));
};
} // namespace

template <int Width, int Count, int ParallelCount, bool Glide>
void SmoothedIIR::runSections (SmoothedIIR* const* const* sections, const Streams& streams, int n) noexcept
{
    double* const* const data = streams.data;
    const double* const* const sources = streams.sources != nullptr ? streams.sources : streams.data;
    double* const* const inputTaps = streams.inputTaps;
    double* const* const taps = streams.firstTaps;

    using Values = typename Lanes<Width>::Values;
    using Bits = typename Lanes<Width>::Bits;

    // Second-order sections: b0, b1, b2, a1, a2, and the smoother of each.
    constexpr int roles = 5;
    constexpr Role roleOf[roles] { b0, b1, b2, a1, a2 };
    constexpr auto size = static_cast<size_t> (Count);
    constexpr auto width = static_cast<size_t> (Width);

    Values target[size][roles], value[size][roles], rate[size][roles], snap[size][roles];
    Values s0[size], s1[size];
    for (size_t k = 0; k < size; ++k)
    {
        for (size_t lane = 0; lane < width; ++lane)
        {
            const auto& section = *sections[lane][k];
            for (size_t j = 0; j < roles; ++j)
            {
                const auto& smoother = section.smoothers[(size_t) roleOf[j]];
                target[k][j][lane] = section.coefficients[j];
                value[k][j][lane] = smoother.value;
                rate[k][j][lane] = smoother.coefficient;
                snap[k][j][lane] = smoother.minimum;
            }
            s0[k][lane] = section.state[0];
            s1[k][lane] = section.state[1];
        }
    }

    // The glide of every smoother, four at a time: the smoothers do not depend on
    // the signal, so those of all sections and lanes step side by side, each with
    // exactly the arithmetic of its own step. Padding entries stay 0.
    using Wide = typename Lanes<4>::Values;
    using WideBits = typename Lanes<4>::Bits;
    constexpr size_t glided = size * roles * width;
    constexpr size_t wides = (glided + 3) / 4;
    alignas (32) double flatTarget[wides * 4] {}, flatValue[wides * 4] {}, flatRate[wides * 4] {}, flatSnap[wides * 4] {};
    if constexpr (Glide)
    {
        for (size_t k = 0; k < size; ++k)
            for (size_t j = 0; j < roles; ++j)
                for (size_t lane = 0; lane < width; ++lane)
                {
                    const size_t at = (k * roles + j) * width + lane;
                    flatTarget[at] = target[k][j][lane];
                    flatValue[at] = value[k][j][lane];
                    flatRate[at] = rate[k][j][lane];
                    flatSnap[at] = snap[k][j][lane];
                }
    }
    const auto glideAll = [&]
    {
        for (size_t w = 0; w < wides; ++w)
        {
            Wide v, t, r, m;
            __builtin_memcpy (&v, flatValue + 4 * w, sizeof (Wide));
            __builtin_memcpy (&t, flatTarget + 4 * w, sizeof (Wide));
            __builtin_memcpy (&r, flatRate + 4 * w, sizeof (Wide));
            __builtin_memcpy (&m, flatSnap + 4 * w, sizeof (Wide));
            v = v + (t - v) * r;
            const Wide distance = t - v;
            const WideBits magnitude = (WideBits) distance & std::numeric_limits<std::int64_t>::max();
            v = (Wide) magnitude < m ? t : v;
            __builtin_memcpy (flatValue + 4 * w, &v, sizeof (Wide));
        }
    };

    // Each section's recurrence runs on its own, so the sections of one sample
    // overlap in time instead of waiting for each other block by block.
    for (int i = 0; i < n; ++i)
    {
        Values input;
        for (size_t lane = 0; lane < width; ++lane)
            input[lane] = sources[lane][i];
        if (inputTaps != nullptr)
            for (size_t lane = 0; lane < width; ++lane)
                inputTaps[lane][i] = input[lane];
        Values x = input, sum = input;
        if constexpr (Glide)
            glideAll();
        for (size_t k = 0; k < size; ++k)
        {
            Values c[roles];
            for (size_t j = 0; j < roles; ++j)
            {
                if constexpr (Glide)
                    __builtin_memcpy (&c[j], flatValue + (k * roles + j) * width, sizeof (Values));   // ZSmoother::process
                else
                    c[j] = target[k][j];
            }

            // The first ParallelCount sections each filter the input and add to
            // it; the others filter the sum (or the input) in series.
            constexpr auto parallel = static_cast<size_t> (ParallelCount);
            const Values y = sectionStep (x, c, s0[k], s1[k]);
            if (k < parallel)
            {
                sum = sum + y;
                if (k + 1 == parallel)
                    x = sum;
            }
            else
            {
                x = y;
            }

            if (k == 0 && taps != nullptr)
                for (size_t lane = 0; lane < width; ++lane)
                    taps[lane][i] = y[lane];
        }
        const Values out = x;
        for (size_t lane = 0; lane < width; ++lane)
            data[lane][i] = out[lane];
    }

    // flushState on every lane at once: a state is kept only while its magnitude
    // lies above the flush level and below infinity (a NaN fails both). A
    // second-order section's states above the second stay 0.
    const auto flushed = [] (Values v)
    {
        const Values magnitude = (Values) ((Bits) v & std::numeric_limits<std::int64_t>::max());
        const Bits keep = (magnitude > stateFlushLevel) & (magnitude < std::numeric_limits<double>::infinity());
        return (Values) ((Bits) v & keep);
    };

    for (size_t k = 0; k < size; ++k)
    {
        const Values f0 = flushed (s0[k]), f1 = flushed (s1[k]);
        for (size_t lane = 0; lane < width; ++lane)
        {
            auto& section = *sections[lane][k];
            section.state[0] = f0[lane];
            section.state[1] = f1[lane];
            if constexpr (Glide)
                for (size_t j = 0; j < roles; ++j)
                    section.smoothers[(size_t) roleOf[j]].value = flatValue[(k * roles + j) * width + lane];
        }
    }
}

template <int Width, int Count, int ParallelCount>
void SmoothedIIR::runChosen (SmoothedIIR* const* const* sections, const Streams& streams, int n,
                             bool settled) noexcept
{
    // A settled section glides by exactly nothing, so one gliding section takes
    // the whole pass through the gliding form without changing the others.
    vmath::runOnWideUnits ([&] {
        if (settled)
            runSections<Width, Count, ParallelCount, false> (sections, streams, n);
        else
            runSections<Width, Count, ParallelCount, true> (sections, streams, n);
    });
}

template <int Width>
bool SmoothedIIR::processInOnePass (SmoothedIIR* const* const* sections, int count, int parallelCount,
                                    const Streams& streams, int n) noexcept
{
    if (n <= 0 || count < 1 || count > maxSections)
        return false;
    const auto missing = [] (const auto* const* pointers, int lane) { return pointers != nullptr && pointers[lane] == nullptr; };
    for (int lane = 0; lane < Width; ++lane)
        if (streams.data == nullptr || streams.data[lane] == nullptr || missing (streams.sources, lane)
            || missing (streams.inputTaps, lane) || missing (streams.firstTaps, lane))
            return false;

    bool settled = true;
    for (int k = 0; k < count; ++k)
    {
        for (int lane = 0; lane < Width; ++lane)
        {
            SmoothedIIR* section = sections[lane][k];
            if (section->order != 2 || section->getOrder() != 2 || section->bypass)
                return false;
            if (! section->knownSettled)
                section->knownSettled = section->isSettled<2>();
            settled = settled && section->knownSettled;
        }
    }

    // The forms in use: cascades of 1 to 4 sections, 1 to 4 parallel bands, and
    // two bands followed by a cascade of three.
    const int kind = count * 8 + parallelCount;
    switch (kind)
    {
        case 1 * 8 + 0: runChosen<Width, 1, 0> (sections, streams, n, settled); return true;
        case 2 * 8 + 0: runChosen<Width, 2, 0> (sections, streams, n, settled); return true;
        case 3 * 8 + 0: runChosen<Width, 3, 0> (sections, streams, n, settled); return true;
        case 4 * 8 + 0: runChosen<Width, 4, 0> (sections, streams, n, settled); return true;
        default: break;
    }
    if constexpr (Width == 2)
    {
        switch (kind)
        {
            case 1 * 8 + 1: runChosen<2, 1, 1> (sections, streams, n, settled); return true;
            case 2 * 8 + 2: runChosen<2, 2, 2> (sections, streams, n, settled); return true;
            case 3 * 8 + 3: runChosen<2, 3, 3> (sections, streams, n, settled); return true;
            case 4 * 8 + 4: runChosen<2, 4, 4> (sections, streams, n, settled); return true;
            case 5 * 8 + 2: runChosen<2, 5, 2> (sections, streams, n, settled); return true;
            default: break;
        }
    }
    return false;
}

bool SmoothedIIR::processCascade (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int count, double* a,
                                  double* b, int n, double* tapA, double* tapB) noexcept
{
    if (count > maxCascade)
        return false;
    SmoothedIIR* const* const sections[2] { lefts, rights };
    double* const data[2] { a, b };
    double* const taps[2] { tapA, tapB };
    const bool tapped = tapA != nullptr || tapB != nullptr;
    return processInOnePass<2> (sections, count, 0, { data, nullptr, nullptr, tapped ? taps : nullptr }, n);
}

bool SmoothedIIR::processCascade (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int count,
                                  const Streams& streams, int n) noexcept
{
    if (count > maxCascade)
        return false;
    SmoothedIIR* const* const sections[2] { lefts, rights };
    return processInOnePass<2> (sections, count, 0, streams, n);
}

bool SmoothedIIR::processCascades (SmoothedIIR* const* const* sections, int count, double* const* data, int n) noexcept
{
    if (count > maxCascade)
        return false;
    return processInOnePass<4> (sections, count, 0, { data, nullptr, nullptr, nullptr }, n);
}

bool SmoothedIIR::addParallel (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int count, double* a,
                               double* b, int n) noexcept
{
    if (count > maxCascade)
        return false;
    SmoothedIIR* const* const sections[2] { lefts, rights };
    double* const data[2] { a, b };
    return processInOnePass<2> (sections, count, count, { data, nullptr, nullptr, nullptr }, n);
}

bool SmoothedIIR::addParallelThenCascade (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int bandCount,
                                          int count, const Streams& streams, int n) noexcept
{
    if (bandCount != 2 || count != 5)
        return false;
    SmoothedIIR* const* const sections[2] { lefts, rights };
    return processInOnePass<2> (sections, count, bandCount, streams, n);
}

bool SmoothedIIR::takeSettled (Settled& taken) noexcept
{
    // The conditions of the one-pass forms, which such a pass stands in for.
    if (order != 2 || getOrder() != 2 || bypass)
        return false;
    if (! knownSettled)
        knownSettled = isSettled<2>();
    if (! knownSettled)
        return false;

    for (int k = 0; k < 5; ++k)
        taken.c[k] = coefficients[(size_t) k];
    taken.s0 = state[0];
    taken.s1 = state[1];
    return true;
}

void SmoothedIIR::keepSettled (const Settled& taken) noexcept
{
    state[0] = taken.s0;
    state[1] = taken.s1;
    flushState();
}

void SmoothedIIR::flushState() noexcept
{
    // A NaN or infinite input would otherwise stay in the state for good.
    for (auto& s : state)
        if (! std::isfinite (s) || std::abs (s) <= stateFlushLevel)
            s = 0.0;
}
