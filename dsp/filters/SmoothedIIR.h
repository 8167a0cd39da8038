#pragma once

#include "dsp/core/ZSmoother.h"

#include <array>

/** One channel of an IIR filter in transposed direct form II whose coefficients
    glide per sample toward the newest design, so that design changes and the
    first block after prepare never click. Orders 1 to 3; storage is fixed, so
    nothing here allocates. Audio thread only (prepare: the owner's prepare). */
class SmoothedIIR
{
public:
    static constexpr int maxOrder = 3;
    static constexpr int maxCoefficients = 2 * maxOrder + 1;

    SmoothedIIR() noexcept;

    /** Prepares the smoothers, sets the smoothed set to a pass-through (b0 = 1,
        the rest 0) and zeroes the state. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** New targets, normalised by a0 and without it: b0 ... bN, a1 ... aN. A set
        of another length than 3, 5 or 7 is refused. A new order zeroes the state
        at the next processing. */
    void setTargets (const double* values, int count) noexcept;

    /** Filters n samples in place, then flushes tiny state values to zero. */
    void process (double* samples, int n) noexcept;

    /** The same as first.process (a, n) and second.process (b, n), in one pass when
        both are second-order sections that glide alike (the two recurrences then
        overlap in time). */
    static void processPair (SmoothedIIR& first, double* a, SmoothedIIR& second, double* b, int n) noexcept;

    /** Runs a cascade of count second-order sections on a, and the matching
        sections on b: the same as lefts[k]->process (a, n) and rights[k]->process
        (b, n) for k = 0, 1, ... in turn, computed in one pass with each left
        section and its right one side by side in one register. Sections that
        glide glide as they would alone. It does so only when every section is a
        second-order one that does not pass its input; otherwise it processes
        nothing and returns false. count is 1 to maxCascade. With tapA and tapB
        (both or neither; neither may be a or b) it also leaves the first
        sections' outputs there. */
    static bool processCascade (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int count, double* a,
                                double* b, int n, double* tapA = nullptr, double* tapB = nullptr) noexcept;
    static constexpr int maxCascade = 4;

    /** Four cascades side by side: sections[lane][k] for k = 0 ... count - 1 on
        data[lane], for lanes 0 to 3, the same as processCascade on each lane alone.
        Under the same conditions as processCascade (on every lane), else nothing
        and false. */
    static bool processCascades (SmoothedIIR* const* const* sections, int count, double* const* data, int n) noexcept;

    /** Adds to a and b the outputs of count second-order sections that each filter
        the same a and b: a[i] = ((a[i] + y1[i]) + y2[i]) ..., the same as running
        each pair of sections on a copy and adding the copies in turn. Under the same
        conditions as processCascade, else nothing and false. */
    static bool addParallel (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int count, double* a,
                             double* b, int n) noexcept;

    /** The channels of one pass, one pointer per lane: the samples filtered in place
        (data), or read from sources and written to data; where given, inputTaps
        receive the input and firstTaps the first section's output. None of them
        may overlap another. */
    struct Streams
    {
        double* const* data;
        const double* const* sources;
        double* const* inputTaps;
        double* const* firstTaps;
    };

    /** processCascade on two lanes with the streams given. */
    static bool processCascade (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int count,
                                const Streams& streams, int n) noexcept;

    /** addParallel with the first bandCount sections, then processCascade with the
        rest on the sum, in one pass on two lanes (the sections as addParallel and
        processCascade take them). Only for two bands and three sections in series;
        otherwise (and under their conditions) nothing and false. */
    static bool addParallelThenCascade (SmoothedIIR* const* lefts, SmoothedIIR* const* rights, int bandCount,
                                        int count, const Streams& streams, int n) noexcept;
    static constexpr int maxSections = 5;   // of one pass

    /** One state of the transposed form, x b + s - y a: the product with the newest
        output is formed first, so that where multiply-adds are fused it is the one
        fused last and the input terms wait for nothing. One sample to the next then
        costs two multiply-adds of latency instead of four operations. */
    template <typename Value>
    static inline __attribute__ ((always_inline)) Value stateStep (Value x, Value b, Value s, Value y, Value a) noexcept
    {
        const Value feedback = y * a;
        return x * b + s - feedback;
    }

    /** The last state, x b - y a. */
    template <typename Value>
    static inline __attribute__ ((always_inline)) Value stateStep (Value x, Value b, Value y, Value a) noexcept
    {
        const Value feedback = y * a;
        return x * b - feedback;
    }

    /** One sample of a second-order section with coefficients c (b0, b1, b2, a1,
        a2) and states s0 and s1, on any number of lanes side by side (a double or a
        vector of them): each lane takes exactly the arithmetic of one alone. */
    template <typename Value>
    static inline __attribute__ ((always_inline)) Value sectionStep (Value x, const Value (&c)[5], Value& s0,
                                                                     Value& s1) noexcept
    {
        // The terms of y come last in each state, so that only one multiply-add
        // lies between one output and the next (see stateStep).
        const Value y = x * c[0] + s0;
        s0 = stateStep (x, c[1], s1, y, c[3]);
        s1 = stateStep (x, c[2], y, c[4]);
        return y;
    }

    /** A settled second-order section taken out for another unit's pass, which
        steps it inside its own loop: step gives exactly the samples process gives
        (with the same build of the arithmetic: both run on the wide units or
        neither does). */
    struct Settled
    {
        double c[5] { 1.0, 0.0, 0.0, 0.0, 0.0 };   // b0, b1, b2, a1, a2
        double s0 = 0.0, s1 = 0.0;

        inline __attribute__ ((always_inline)) double step (double x) noexcept { return sectionStep (x, c, s0, s1); }
    };

    /** The section's coefficients and state in taken, when it is a second-order
        section that no longer glides and does not pass its input; otherwise false,
        and process must run it. Audio thread. */
    bool takeSettled (Settled& taken) noexcept;

    /** Keeps the state of a section taken by takeSettled after its pass, flushed as
        process flushes it. Audio thread. */
    void keepSettled (const Settled& taken) noexcept;

    void clearState() noexcept { state.fill (0.0); }

    int getOrder() const noexcept { return (numCoefficients - 1) / 2; }

    std::array<double, maxCoefficients> coefficients {};  // targets; numCoefficients of them are used
    int numCoefficients = 0;
    std::array<double, maxOrder + 1> state {};
    int order = 0;                  // the order the state was last set up for
    bool bypass = false;            // output the input while the filter runs on

    // Smoothers per coefficient role, in this order.
    enum Role { b0, b1, b2, b3, a1, a2, a3, numRoles };
    std::array<ZSmoother, numRoles> smoothers;

    // True once a check found every smoother of a second-order set on its target;
    // new targets and prepare clear it. A settled smoother glides by exactly nothing,
    // so only the smoothers' owner here, which writes them, could unsettle them.
    bool knownSettled = false;

private:
    template <int Order, bool Glide>
    struct Lane;

    template <int Order>
    bool isSettled() const noexcept;

    template <int Order>
    void runOrder (double* samples, int n) noexcept;

    template <int Order, bool Glide>
    void run (double* samples, int n) noexcept;

    template <bool Glide>
    static void runPair (SmoothedIIR& first, double* a, SmoothedIIR& second, double* b, int n) noexcept;

    template <int Width, int Count, int ParallelCount, bool Glide>
    static void runSections (SmoothedIIR* const* const* sections, const Streams& streams, int n) noexcept;

    template <int Width, int Count, int ParallelCount>
    static void runChosen (SmoothedIIR* const* const* sections, const Streams& streams, int n,
                           bool settled) noexcept;

    template <int Width>
    static bool processInOnePass (SmoothedIIR* const* const* sections, int count, int parallelCount,
                                  const Streams& streams, int n) noexcept;

    void flushState() noexcept;
};
