#include "dsp/saturation/Y_418.h"

#include "dsp/core/VectorMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

const float Y_418::curveGainDown = std::pow (10.0f, -0.2f);
const float Y_418::curveGainUp = std::pow (10.0f, 0.2f);

namespace
{
constexpr float minimumDrive = 0.0001f;    // drives at or below count as 0
constexpr double driveRampSeconds = 0.05;

// Four floats, for the curves' single-precision steps on four samples at once.
using Floats = float __attribute__ ((vector_size (16)));
constexpr int lanes = 4;

/** The hard curve on one float or on four: clamped into [-1, 1] as jlimit does
    (a NaN stays NaN), then three passes of the cubic 1.5 f - 0.5 f^3, which maps
    1 onto 1. Both forms run the same IEEE operations per value. */
template <typename Value>
Value hardCurveOf (Value x) noexcept
{
    Value f = x < -1.0f ? Value {} - 1.0f : x;
    f = 1.0f < f ? Value {} + 1.0f : f;
    for (int pass = 0; pass < 3; ++pass)
        f = (1.0f - f * f / 3.0f) * (1.5f * f);
    return f * Y_418::curveGainDown;
}

float hardCurve (float x) noexcept
{
    return hardCurveOf (x);
}

int roundedUp (int n) noexcept
{
    return (n + lanes - 1) / lanes * lanes;
}

// The sine curve before its offset is removed: three rounds of a sine and a fold.
float rawSineCurve (float x) noexcept
{
    float y;
    vmath::foldedSines (&x, &y, 1);
    return y;
}

/** rawSineCurve on n values of in into out, eight values at a time; out may be in. */
void rawSineCurves (const float* in, float* out, int n) noexcept
{
    vmath::foldedSines (in, out, n);
}

float sineCurve (float x, OnePoleLP& dc) noexcept
{
    return dc.removeOffset (rawSineCurve (x)) * Y_418::curveGainUp;
}

// Samples per channel that one pass of a run covers.
constexpr int chunkLength = 64;

/** One channel of a run: its drive smoother and offset filter state held locally.
    A run goes in passes over chunks of the block (drive, curve, offset removal,
    mix), so that no value of the smoother or of the offset filter has to live
    across the library calls of the sine curve. Each sample gets exactly the
    arithmetic of a per-sample step. */
struct Lane
{
    Lane (juce::SmoothedValue<double>& driveToUse, OnePoleLP& dcToUse) noexcept
        : drive (driveToUse), smoother (driveToUse), dc (dcToUse), coefficient (dcToUse.coefficient), state (dcToUse.state)
    {
    }

    /** The dry weight and the curve input of n samples. */
    void driveChunk (const double* x, int n) noexcept
    {
        if (smoother.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                const float d = (float) smoother.getNextValue();
                dry[i] = 1.0f - d;
                curveIn[i] = (float) ((double) d * x[i]);
            }
            return;
        }

        // A settled smoother returns its target on every step.
        const float d = (float) smoother.getTargetValue();
        const float w = 1.0f - d;
        for (int i = 0; i < n; ++i)
        {
            dry[i] = w;
            curveIn[i] = (float) ((double) d * x[i]);
        }
    }

    template <bool Sine>
    void curveChunk (int n) noexcept
    {
        if constexpr (Sine)
        {
            rawSineCurves (curveIn, wet, roundedUp (n));
        }
        else
        {
            // Whole lanes; the values past n are left over and unused.
            for (int i = 0; i < roundedUp (n); i += lanes)
            {
                Floats v;
                std::memcpy (&v, curveIn + i, sizeof (v));
                v = hardCurveOf (v);
                std::memcpy (wet + i, &v, sizeof (v));
            }
        }
    }

    float removeOffset (float raw) noexcept
    {
        return OnePoleLP::removeOffset (coefficient, state, raw) * Y_418::curveGainUp;
    }

    void mixChunk (double* x, int n) const noexcept
    {
        for (int i = 0; i < n; ++i)
            x[i] = (double) dry[i] * x[i] + (double) wet[i];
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

    // Per chunk: dry weights, curve inputs, curve outputs; a whole number of lanes.
    static_assert (chunkLength % lanes == 0);
    float dry[chunkLength];
    float curveIn[chunkLength] {};
    float wet[chunkLength];
};

template <bool Sine>
void runOneChunk (Lane& lane, double* samples, int n) noexcept
{
    lane.driveChunk (samples, n);
    lane.curveChunk<Sine> (n);
    if constexpr (Sine)
        for (int i = 0; i < n; ++i)
            lane.wet[i] = lane.removeOffset (lane.wet[i]);
    lane.mixChunk (samples, n);
}

template <bool Sine>
void runTwoChunks (Lane& a, double* left, Lane& b, double* right, int n) noexcept
{
    a.driveChunk (left, n);
    b.driveChunk (right, n);
    a.curveChunk<Sine> (n);
    b.curveChunk<Sine> (n);
    if constexpr (Sine)
    {
        // The two offset filters' recurrences overlap in time.
        for (int i = 0; i < n; ++i)
        {
            a.wet[i] = a.removeOffset (a.wet[i]);
            b.wet[i] = b.removeOffset (b.wet[i]);
        }
    }
    a.mixChunk (left, n);
    b.mixChunk (right, n);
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
    for (int start = 0; start < numSamples; start += chunkLength)
        runOneChunk<Sine> (lane, samples + start, juce::jmin (chunkLength, numSamples - start));
    lane.finish();
}

template <bool Sine>
void Y_418::runChannels (double* left, double* right, int numSamples) noexcept
{
    Lane a (driveLeft, dcLeft), b (driveRight, dcRight);
    for (int start = 0; start < numSamples; start += chunkLength)
        runTwoChunks<Sine> (a, left + start, b, right + start, juce::jmin (chunkLength, numSamples - start));
    a.finish();
    b.finish();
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
