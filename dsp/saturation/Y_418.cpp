#include "dsp/saturation/Y_418.h"

#include "dsp/core/VectorMath.h"
#include "dsp/core/VectorMathKernels.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

const float Y_418::curveGainDown = std::pow (10.0f, -0.2f);
const float Y_418::curveGainUp = std::pow (10.0f, 0.2f);

namespace
{
constexpr float minimumDrive = 0.0001f;    // drives at or below count as 0
constexpr double driveRampSeconds = 0.05;

// Eight floats, for the curves' single-precision steps on eight samples at once.
using Floats = float __attribute__ ((vector_size (32)));
constexpr int floatsPerVector = 8;

/** The hard curve on one float or on eight: clamped into [-1, 1] as jlimit does
    (a NaN stays NaN), then three passes of the cubic 1.5 f - 0.5 f^3, which maps
    1 onto 1. Both forms run the same IEEE operations per value. */
template <typename Value>
inline __attribute__ ((always_inline)) void applyHardCurve (Value& x) noexcept
{
    Value f = x < -1.0f ? Value {} - 1.0f : x;
    f = 1.0f < f ? Value {} + 1.0f : f;
    for (int pass = 0; pass < 3; ++pass)
        f = (1.0f - f * f / 3.0f) * (1.5f * f);
    x = f * Y_418::curveGainDown;
}

float hardCurve (float x) noexcept
{
    applyHardCurve (x);
    return x;
}

// The sine curve before its offset is removed: three rounds of a sine and a fold.
float rawSineCurve (float x) noexcept
{
    float y;
    vmath::foldedSines (&x, &y, 1);
    return y;
}

float sineCurve (float x, OnePoleLP& dc) noexcept
{
    return dc.removeOffset (rawSineCurve (x)) * Y_418::curveGainUp;
}

// Samples per channel that one pass of a run covers, and the group of samples
// whose curve values one kernel call computes per channel.
constexpr int chunkLength = 256;
constexpr int groupLength = 16;
static_assert (chunkLength % groupLength == 0 && groupLength % floatsPerVector == 0);

/** One channel of a run: its drive smoother and offset filter state held locally
    and written back by finish. Each sample gets exactly the arithmetic of a
    per-sample step. */
struct Lane
{
    Lane (juce::SmoothedValue<double>& driveToUse, OnePoleLP& dcToUse) noexcept
        : drive (driveToUse), smoother (driveToUse), dc (dcToUse), coefficient (dcToUse.coefficient), state (dcToUse.state)
    {
    }

    /** The dry weights of n samples into dry, their curve inputs into groups of
        groupLength values every stride values of curve. */
    inline __attribute__ ((always_inline)) void driveChunk (const double* x, int n, float* dry, float* curve,
                                                             int stride) noexcept
    {
        if (smoother.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                const float d = (float) smoother.getNextValue();
                dry[i] = 1.0f - d;
                curve[i / groupLength * stride + i % groupLength] = (float) ((double) d * x[i]);
            }
            return;
        }

        // A settled smoother returns its target on every step.
        const float d = (float) smoother.getTargetValue();
        const float w = 1.0f - d;
        for (int i = 0; i < n; ++i)
            dry[i] = w;
        for (int g = 0; g * groupLength < n; ++g)
        {
            const int length = juce::jmin (groupLength, n - g * groupLength);
            const double* in = x + g * groupLength;
            float* out = curve + g * stride;
            for (int j = 0; j < length; ++j)
                out[j] = (float) ((double) d * in[j]);
        }
    }

    void finish() noexcept
    {
        drive = smoother;
        dc.state = state;
    }

    juce::SmoothedValue<double>& drive;
    juce::SmoothedValue<double> smoother;
    OnePoleLP& dc;
    const float coefficient;
    float state;
};

#define Y52_FUSED inline __attribute__ ((always_inline, target ("avx2,fma")))

/** Offset steps j = from ... to - 1 of a group for every lane: exactly
    OnePoleLP::removeOffset's recurrence, written in scalar operations that no
    build fuses. dry holds each value's share (1 - coefficient) * value in double
    precision, worked out beforehand; each new state goes to held, from which
    offsetsRemoved takes the outputs. Only the steps that wait on each other are
    left here, so that the processor has room beside them for other work. */
template <int Channels>
Y52_FUSED void offsetSteps (const double* dry, float* held, int from, int to, __m128* state,
                            const __m128* coefficient) noexcept
{
    for (int j = from; j < to; ++j)
        for (int c = 0; c < Channels; ++c)
        {
            const __m128d kept = _mm_cvtss_sd (_mm_setzero_pd(), _mm_mul_ss (coefficient[c], state[c]));
            state[c] = _mm_cvtsd_ss (state[c], _mm_add_sd (_mm_load_sd (dry + c * groupLength + j), kept));
            _mm_store_ss (held + c * groupLength + j, state[c]);
        }
}

/** The dry shares of a group's values for offsetSteps, four at a time: the
    product of removeOffset in double precision. */
template <int Channels>
Y52_FUSED void offsetShares (const float* group, const __m256d* keep, double* dry) noexcept
{
    for (int c = 0; c < Channels; ++c)
        for (int j = 0; j < groupLength; j += 4)
            _mm256_storeu_pd (dry + c * groupLength + j,
                              _mm256_mul_pd (keep[c], _mm256_cvtps_pd (_mm_loadu_ps (group + c * groupLength + j))));
}

/** The outputs of a group's offset steps, in place, eight at a time: each value
    less its state, times the curve's gain, as removeOffset and the curve do. */
template <int Channels>
Y52_FUSED void offsetsRemoved (float* group, const float* held) noexcept
{
    const __m256 gainUp = _mm256_set1_ps (Y_418::curveGainUp);
    for (int i = 0; i < Channels * groupLength; i += floatsPerVector)
        _mm256_storeu_ps (group + i, _mm256_mul_ps (_mm256_sub_ps (_mm256_loadu_ps (group + i),
                                                                   _mm256_loadu_ps (held + i)),
                                                    gainUp));
}

/** The sine curves of a chunk's groups and the offset steps through them, in
    place, for Channels lanes: each group's three rounds of sine and fold are
    spread between the offset steps of the group before, so that the processor
    always has independent work beside the offset filters' recurrences. The
    curves are VectorMath's (foldedSines), the steps OnePoleLP's. */
template <int Channels>
__attribute__ ((target ("avx2,fma"), noinline)) void sineCurvesWithOffsetsWide (float* curve, int groups, int n,
                                                                                float* stateOut,
                                                                                const float* coefficientIn) noexcept
{
    using namespace vmath::kernels;
    constexpr int stride = Channels * groupLength;
    constexpr int eights = stride / floatsPerVector;
    constexpr int firstThird = groupLength / 3, secondThird = 2 * groupLength / 3;

    __m128 state[(std::size_t) Channels], coefficient[(std::size_t) Channels];
    __m256d keep[(std::size_t) Channels];
    for (int c = 0; c < Channels; ++c)
    {
        state[c] = _mm_set_ss (stateOut[c]);
        coefficient[c] = _mm_set_ss (coefficientIn[c]);
        keep[c] = _mm256_set1_pd (1.0 - (double) coefficientIn[c]);
    }
    // A last group's values past n take no steps: their held states are left
    // finite ones (unused, as those values are).
    double dry[(std::size_t) stride];
    float held[(std::size_t) stride] {};

    vmath::foldedSines (curve, curve, stride);
    for (int g = 0; g < groups; ++g)
    {
        float* group = curve + g * stride;
        float* next = group + stride;
        const int length = juce::jmin (groupLength, n - g * groupLength);
        const bool more = g + 1 < groups;

        // Past the first round every argument is within the sine's bound (see
        // foldedSines); a group whose first round is not goes through foldedSines.
        Eight v[(std::size_t) eights];
        int reduced = 0xff;
        if (more)
            for (int e = 0; e < eights; ++e)
            {
                int r = 0;
                v[e] = foldEight<8> (sineEightReduced (_mm256_loadu_ps (next + floatsPerVector * e), r));
                reduced &= r;
            }
        offsetShares<Channels> (group, keep, dry);
        offsetSteps<Channels> (dry, held, 0, juce::jmin (length, firstThird), state, coefficient);
        if (more)
            for (int e = 0; e < eights; ++e)
                v[e] = foldEight<4> (sineEightOfFold (v[e]));
        offsetSteps<Channels> (dry, held, juce::jmin (length, firstThird), juce::jmin (length, secondThird), state,
                               coefficient);
        if (more)
            for (int e = 0; e < eights; ++e)
                v[e] = foldEight<2> (sineEightOfFold (v[e]));
        offsetSteps<Channels> (dry, held, juce::jmin (length, secondThird), length, state, coefficient);
        offsetsRemoved<Channels> (group, held);

        if (more)
        {
            if (reduced == 0xff)
                for (int e = 0; e < eights; ++e)
                    _mm256_storeu_ps (next + floatsPerVector * e, v[e]);
            else
                vmath::foldedSines (next, next, stride);
        }
    }

    for (int c = 0; c < Channels; ++c)
        stateOut[c] = _mm_cvtss_f32 (state[c]);
}

#undef Y52_FUSED

/** A run of the saturator body over n samples of Channels channels (lane c on
    samples[c]), a chunk at a time: every channel's drive, the curve, the offset
    removal, the mix. The curve values of all channels lie in groups: per group of
    groupLength samples, each channel's values one after another, so one kernel
    call computes a group for every channel. The channels' offset recurrences
    (which wait on each other, sample after sample) are interleaved, and in the
    wide form the next group's sine curves are computed between their steps.
    Wide: built for AVX2 (the caller's target), the sine curves and offset steps
    through sineCurvesWithOffsetsWide. */
template <int Channels, bool Sine, bool Wide>
inline __attribute__ ((always_inline)) void runLanes (Lane* const* lanes, double* const* samples, int numSamples) noexcept
{
    constexpr int stride = Channels * groupLength;
    alignas (32) float curve[(std::size_t) (chunkLength * Channels)];
    float dry[(std::size_t) Channels][(std::size_t) chunkLength];

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int n = juce::jmin (chunkLength, numSamples - start);
        const int groups = (n + groupLength - 1) / groupLength;

        // The last group's values past n take part in the kernels; they are unused.
        std::fill_n (curve + (groups - 1) * stride, stride, 0.0f);
        for (int c = 0; c < Channels; ++c)
            lanes[c]->driveChunk (samples[c] + start, n, dry[c], curve + c * groupLength, stride);

        if constexpr (Sine)
        {
            // The offset filters' states in locals: the curve values they write
            // could otherwise be the states themselves, for all the compiler knows.
            float state[(std::size_t) Channels], coefficient[(std::size_t) Channels];
            for (int c = 0; c < Channels; ++c)
            {
                state[c] = lanes[c]->state;
                coefficient[c] = lanes[c]->coefficient;
            }

            if constexpr (Wide)
            {
                sineCurvesWithOffsetsWide<Channels> (curve, groups, n, state, coefficient);
            }
            else
            {
                vmath::foldedSines (curve, curve, stride);
                for (int g = 0; g < groups; ++g)
                {
                    float* group = curve + g * stride;
                    if (g + 1 < groups)
                        vmath::foldedSines (group + stride, group + stride, stride);

                    const int length = juce::jmin (groupLength, n - g * groupLength);
                    for (int j = 0; j < length; ++j)
                        for (int c = 0; c < Channels; ++c)
                            group[c * groupLength + j] = OnePoleLP::removeOffset (coefficient[c], state[c],
                                                                                  group[c * groupLength + j])
                                                         * Y_418::curveGainUp;
                }
            }
            for (int c = 0; c < Channels; ++c)
                lanes[c]->state = state[c];
        }
        else
        {
            for (int i = 0; i < groups * stride; i += floatsPerVector)
            {
                Floats v;
                std::memcpy (&v, curve + i, sizeof (v));
                applyHardCurve (v);
                std::memcpy (curve + i, &v, sizeof (v));
            }
        }

        for (int c = 0; c < Channels; ++c)
        {
            double* x = samples[c] + start;
            const float* wet = curve + c * groupLength;
            for (int g = 0; g < groups; ++g)
            {
                const int length = juce::jmin (groupLength, n - g * groupLength);
                for (int j = 0; j < length; ++j)
                {
                    const int i = g * groupLength + j;
                    x[i] = (double) dry[c][i] * x[i] + (double) wet[g * stride + j];
                }
            }
        }
    }

    for (int c = 0; c < Channels; ++c)
        lanes[c]->finish();
}

// The same run built for AVX2 where the processor has it, else the plain one. The
// AVX2 build has no fused multiply-adds, so the drive, the hard curve and the mix
// keep every rounding; the sine curves use VectorMath's kernels in either form.
template <int Channels, bool Sine>
__attribute__ ((target ("avx2"), flatten)) void runLanesWide (Lane* const* lanes, double* const* samples,
                                                               int numSamples) noexcept
{
    runLanes<Channels, Sine, true> (lanes, samples, numSamples);
}

template <int Channels, bool Sine>
void runLanesPlain (Lane* const* lanes, double* const* samples, int numSamples) noexcept
{
    runLanes<Channels, Sine, false> (lanes, samples, numSamples);
}

template <int Channels, bool Sine>
void runLanesOnBestUnits (Lane* const* lanes, double* const* samples, int numSamples) noexcept
{
    if (vmath::hasWideUnits())
        runLanesWide<Channels, Sine> (lanes, samples, numSamples);
    else
        runLanesPlain<Channels, Sine> (lanes, samples, numSamples);
}

// The offset filters start on the curve's value for silence, so a saturator
// fed silence outputs silence from its first sample.
float silenceOffset() noexcept
{
    static const float value = rawSineCurve (0.0f);
    return value;
}
} // namespace

Y_418::Y_418 (stk::DSPHost* host) noexcept
    : dcLeft (host, silenceOffset()), dcRight (host, silenceOffset())
{
}

std::unique_ptr<Y_418> makeY_418 (stk::DSPHost* host)
{
    return std::make_unique<Y_418> (host);
}

void Y_418::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = (int) spec.sampleRate;

    const float cutoff = sharedOnePoleCutoff.load();
    dcLeft.setCutoff (cutoff);
    dcRight.setCutoff (cutoff);

    for (auto* d : { &driveLeft, &driveRight })
    {
        d->reset ((int) std::floor ((double) sampleRate * driveRampSeconds));
        d->setCurrentAndTargetValue (0.0);
    }
}

void Y_418::setShape (int mode) noexcept
{
    if (mode == shape)
        return;

    shape = mode;
    if (mode == 1)
        shaper = &Y_418::shapeSine;
    else if (mode == 0)
        shaper = &Y_418::shapeHard;
}

void Y_418::setCutoff (float cutoffHz) noexcept
{
    sharedOnePoleCutoff.store (cutoffHz);
    dcLeft.setCutoff (cutoffHz);
    dcRight.setCutoff (cutoffHz);
}

void Y_418::setDrive (float newDrive) noexcept
{
    drive = newDrive <= minimumDrive ? 0.0f : juce::jmin (1.0f, newDrive);
    perSample = &Y_418::processSample;
    driveLeft.setTargetValue ((double) drive);
    driveRight.setTargetValue ((double) drive);
}

void Y_418::silence() noexcept
{
    dcLeft.state = silenceOffset();
    dcRight.state = silenceOffset();
}

juce::SmoothedValue<double>* Y_418::driveFor (int channel) noexcept
{
    return channel == 0 ? &driveLeft : channel == 1 ? &driveRight : nullptr;
}

OnePoleLP* Y_418::offsetFilterFor (int channel) noexcept
{
    return channel == 0 ? &dcLeft : channel == 1 ? &dcRight : nullptr;
}

void Y_418::processSample (double& sample, int channel) noexcept
{
    auto* smoother = driveFor (channel);
    if (smoother == nullptr)
        return;

    const float d = (float) smoother->getNextValue();
    const float w = 1.0f - d;
    const float y = (float) ((double) d * sample);
    const double s = (this->*shaper) ((double) y, channel);
    sample = (double) w * sample + s;
}

void Y_418::bypassSample (double&, int) noexcept {}

double Y_418::shapeHard (double input, int) noexcept
{
    return (double) hardCurve ((float) input);
}

double Y_418::shapeSine (double input, int channel) noexcept
{
    auto* dc = offsetFilterFor (channel);
    if (dc == nullptr)
        return (double) (rawSineCurve ((float) input) * curveGainUp);
    return (double) sineCurve ((float) input, *dc);
}

template <bool Sine>
void Y_418::runChannel (double* samples, int numSamples, juce::SmoothedValue<double>& smoother, OnePoleLP& dc) noexcept
{
    Lane lane (smoother, dc);
    Lane* const lanes[] { &lane };
    double* const channels[] { samples };
    runLanesOnBestUnits<1, Sine> (lanes, channels, numSamples);
}

template <bool Sine>
void Y_418::runChannels (double* left, double* right, int numSamples) noexcept
{
    Lane a (driveLeft, dcLeft), b (driveRight, dcRight);
    Lane* const lanes[] { &a, &b };
    double* const channels[] { left, right };
    runLanesOnBestUnits<2, Sine> (lanes, channels, numSamples);
}

void Y_418::resetNonFiniteOffset (OnePoleLP& dc) noexcept
{
    // A NaN or infinite input would otherwise stay in the offset filter for good:
    // it starts again from the curve's value for silence.
    if (! std::isfinite (dc.state))
        dc.state = silenceOffset();
}

void Y_418::processChannel (double* samples, int numSamples, int channel) noexcept
{
    auto* smoother = driveFor (channel);
    auto* dc = offsetFilterFor (channel);

    if (perSample != &Y_418::processSample || smoother == nullptr || dc == nullptr || samples == nullptr)
        return;

    if (shaper == &Y_418::shapeSine)
        runChannel<true> (samples, numSamples, *smoother, *dc);
    else
        runChannel<false> (samples, numSamples, *smoother, *dc);

    resetNonFiniteOffset (*dc);
}

void Y_418::processChannels (double* left, double* right, int numSamples) noexcept
{
    if (left == nullptr || right == nullptr)
    {
        processChannel (left, numSamples, 0);
        processChannel (right, numSamples, 1);
        return;
    }

    if (perSample != &Y_418::processSample)
        return;

    if (shaper == &Y_418::shapeSine)
        runChannels<true> (left, right, numSamples);
    else
        runChannels<false> (left, right, numSamples);

    resetNonFiniteOffset (dcLeft);
    resetNonFiniteOffset (dcRight);
}

void Y_418::processTwoPairs (Y_418& first, double* firstLeft, double* firstRight, Y_418& second,
                             double* secondLeft, double* secondRight, int numSamples) noexcept
{
    const auto runsSine = [] (const Y_418& s) { return s.perSample == &Y_418::processSample && s.shaper == &Y_418::shapeSine; };
    if (! runsSine (first) || ! runsSine (second) || firstLeft == nullptr || firstRight == nullptr
        || secondLeft == nullptr || secondRight == nullptr)
    {
        first.processChannels (firstLeft, firstRight, numSamples);
        second.processChannels (secondLeft, secondRight, numSamples);
        return;
    }

    Lane a (first.driveLeft, first.dcLeft), b (first.driveRight, first.dcRight);
    Lane c (second.driveLeft, second.dcLeft), d (second.driveRight, second.dcRight);
    Lane* const lanes[] { &a, &b, &c, &d };
    double* const channels[] { firstLeft, firstRight, secondLeft, secondRight };
    runLanesOnBestUnits<4, true> (lanes, channels, numSamples);

    for (auto* dc : { &first.dcLeft, &first.dcRight, &second.dcLeft, &second.dcRight })
        resetNonFiniteOffset (*dc);
}

void Y_418::processBlock (juce::dsp::AudioBlock<double>& block) noexcept
{
    const auto n = (int) block.getNumSamples();
    if (block.getNumChannels() >= 2)
        processChannels (block.getChannelPointer (0), block.getChannelPointer (1), n);
    else if (block.getNumChannels() == 1)
        processChannel (block.getChannelPointer (0), n, 0);
}

void Y_418::process (juce::AudioBuffer<double>& buffer) noexcept
{
    if (perSample != &Y_418::processSample)
        return;

    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() >= 2)
        processChannels (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
    else if (buffer.getNumChannels() == 1)
        processChannel (buffer.getWritePointer (0), n, 0);
}
