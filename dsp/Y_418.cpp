/*
 * Saturates up to two channels by adding the dry sample, weighted 1 - drive, to a curve of drive
 * times the sample. setShape picks the curve; setDrive sets a ramped target and enables the block
 * methods, which do nothing unless perSample points to processSample. Those methods work through
 * Lane, which runs on local copies of the drive ramp and offset state and writes them back at the
 * end. processSample follows the same formula one sample at a time. prepare returns both drive
 * ramps to 0, so setDrive must follow it.
 */
#include "Y_418.h"

#include <cmath>

const float Y_418::curveGainDown = std::pow (10.0f, -0.2f);
const float Y_418::curveGainUp = std::pow (10.0f, 0.2f);

namespace
{
constexpr float minimumDrive = 0.0001f;    // drives at or below count as 0
constexpr double driveRampSeconds = 0.05;

float hardCurve (float x) noexcept
{
    // Clamping first keeps the cubic in the range where it rises from -1 to 1. An input of 0.5
    // becomes 0.6875, 0.8688 and then 0.9753, and leaves as about 0.615 after the gain.
    float f = juce::jlimit (-1.0f, 1.0f, x);
    // Three passes of the cubic 1.5 f - 0.5 f^3, which maps 1 onto 1.
    for (int pass = 0; pass < 3; ++pass)
        f = (1.0f - f * f / 3.0f) * (1.5f * f);
    return f * Y_418::curveGainDown;
}

// The sine curve before its offset is removed.
float rawSineCurve (float x) noexcept
{
    // The -0.1 shifts and even powers make the curve asymmetric, so silence does not map to zero:
    // an input of 0 gives about -0.259, which the offset filter has to remove.
    const float a = std::sin (x);
    const float a2 = a * a, a4 = a2 * a2;
    const float t = std::abs (a4 * a4) + a - 0.1f;
    const float b = std::sin (t);
    const float b2 = b * b;
    const float u = std::abs (b2 * b2) + b - 0.1f;
    const float c = std::sin (u);
    return std::abs (c * c) + c - 0.1f;
}

float sineCurve (float x, OnePoleLP& dc) noexcept
{
    return dc.removeOffset (rawSineCurve (x)) * Y_418::curveGainUp;
}

/** One channel of a run: its drive smoother and offset filter state held locally,
    so that nothing goes through memory per sample. */
struct Lane
{
    // The ramp, coefficient and state are copied at this point and used for the whole run.
    // setDrive must not overlap a run, because finish overwrites the entire smoother.
    Lane (juce::SmoothedValue<double>& driveToUse, OnePoleLP& dcToUse) noexcept
        : drive (driveToUse), smoother (driveToUse), dc (dcToUse), coefficient (dcToUse.coefficient), state (dcToUse.state)
    {
    }

    template <bool Sine>
    double step (double x) noexcept
    {
        const float d = (float) smoother.getNextValue();
        const float w = 1.0f - d;
        // With d = 0.25 and x = 0.8, y is 0.2 and the hard curve gives about 0.383, so the output
        // is 0.6 + 0.383 = 0.983.
        const float y = (float) ((double) d * x);
        const float s = Sine ? OnePoleLP::removeOffset (coefficient, state, rawSineCurve (y)) * Y_418::curveGainUp
                             : hardCurve (y);
        return (double) w * x + (double) s;
    }

    // Without this step the next run would repeat the ramp and start from an old offset state.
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
        // The ramp spans 2400 samples at 48000 Hz, for example.
        d->reset ((int) std::floor ((double) sampleRate * driveRampSeconds));
        d->setCurrentAndTargetValue (0.0);
    }
}

void Y_418::setShape (int mode) noexcept
{
    if (mode == shape)
        return;

    // An unknown mode is stored too, but the previously chosen curve stays selected.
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
    // Even a drive of 0 selects processSample, so the ramp can run down smoothly; once it reaches
    // 0 the dry weight is 1.
    perSample = &Y_418::processSample;
    driveLeft.setTargetValue ((double) drive);
    driveRight.setTargetValue ((double) drive);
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
    // processSample has already turned away channels without a filter. A direct call for such a
    // channel keeps the offset, about -0.41 for silence.
    if (dc == nullptr)
        return (double) (rawSineCurve ((float) input) * curveGainUp);
    return (double) sineCurve ((float) input, *dc);
}

// Taking the curve as a template argument keeps that decision out of the sample loop.
template <bool Sine>
void Y_418::runChannel (double* samples, int numSamples, juce::SmoothedValue<double>& smoother, OnePoleLP& dc) noexcept
{
    Lane lane (smoother, dc);
    for (int i = 0; i < numSamples; ++i)
        samples[i] = lane.step<Sine> (samples[i]);
    lane.finish();
}

template <bool Sine>
void Y_418::runChannels (double* left, double* right, int numSamples) noexcept
{
    // Both channels in one loop: each keeps its own arithmetic and state, and the
    // two chains of curve steps overlap in time.
    Lane a (driveLeft, dcLeft), b (driveRight, dcRight);
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = a.step<Sine> (left[i]);
        right[i] = b.step<Sine> (right[i]);
    }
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

    // Checked after the run instead of per sample, so the next run starts from a finite state.
    resetNonFiniteOffset (*dc);
}

void Y_418::processChannels (double* left, double* right, int numSamples) noexcept
{
    // processChannel ignores a null pointer, so a lone valid channel is still processed.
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
    // Channels beyond the second are left as they are.
    if (block.getNumChannels() >= 2)
        processChannels (block.getChannelPointer (0), block.getChannelPointer (1), n);
    else if (block.getNumChannels() == 1)
        processChannel (block.getChannelPointer (0), n, 0);
}

void Y_418::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // Returning before getWritePointer leaves the buffer's cleared flag as it was.
    if (perSample != &Y_418::processSample)
        return;

    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() >= 2)
        processChannels (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
    else if (buffer.getNumChannels() == 1)
        processChannel (buffer.getWritePointer (0), n, 0);
}
