#pragma once

#include "dsp/core/DSPHost.h"
#include "dsp/filters/OnePoleLP.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** Per-sample saturator: a smoothed drive crossfades the dry sample with a hard
    cubic clipper or an iterated sine curve whose offset a one-pole filter
    removes. Owners call the per-sample body through `perSample`, which stays the
    empty body until the first setDrive, so an untouched saturator is an exact
    pass-through. The curves run in single precision. Audio thread only (prepare
    and the setters: the owner's prepare or its block processing). */
class Y_418
{
public:
    using PerSampleFunction = void (Y_418::*) (double& sample, int channel);
    using ShaperFunction = double (Y_418::*) (double input, int channel);

    explicit Y_418 (stk::DSPHost* host) noexcept;
    virtual ~Y_418() = default;

    /** Offset-filter coefficients from sharedOnePoleCutoff; both drives jump to 0
        and ramp over 50 ms from then on. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** 0 hard, 1 sine; another value is stored without changing the curve. */
    void setShape (int mode) noexcept;

    /** Hz; also becomes sharedOnePoleCutoff. */
    void setCutoff (float cutoffHz) noexcept;

    /** 0 ... 1 (at most 0.0001 counts as 0); switches on the per-sample body for good. */
    void setDrive (float newDrive) noexcept;

    /** The offset filters return to their state for silence, so the next sample
        owes nothing to the audio before; shape, cutoff and drives (their smoothers
        included) stay as they are. Allocation-free; audio thread. */
    void silence() noexcept;

    void processSample (double& sample, int channel) noexcept;
    void bypassSample (double& sample, int channel) noexcept;
    double shapeHard (double input, int channel) noexcept;
    double shapeSine (double input, int channel) noexcept;

    /** The per-sample body in use, on one sample of channel 0 or 1. */
    void run (double& sample, int channel) noexcept { (this->*perSample) (sample, channel); }

    /** The same as `run` on every sample of one channel, choosing the body and the
        curve once for the whole run. */
    void processChannel (double* samples, int numSamples, int channel) noexcept;
    /** processChannel on channel 0 (left) and channel 1 (right), in one pass. */
    void processChannels (double* left, double* right, int numSamples) noexcept;
    /** processChannels of first on (firstLeft, firstRight) and of second on
        (secondLeft, secondRight): the same results, with all four offset filters'
        recurrences interleaved where both run the sine curve. */
    static void processTwoPairs (Y_418& first, double* firstLeft, double* firstRight, Y_418& second,
                                 double* secondLeft, double* secondRight, int numSamples) noexcept;
    void processBlock (juce::dsp::AudioBlock<double>& block) noexcept;
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    float drive = 0.5f;
    PerSampleFunction perSample = &Y_418::bypassSample;
    ShaperFunction shaper = &Y_418::shapeHard;
    int shape = 0;
    OnePoleLP dcLeft, dcRight;
    int sampleRate = 44100;
    juce::SmoothedValue<double> driveLeft, driveRight;

    static const float curveGainDown;   // 10^-0.2
    static const float curveGainUp;     // 10^0.2

private:
    template <bool Sine>
    void runChannel (double* samples, int numSamples, juce::SmoothedValue<double>& smoother, OnePoleLP& dc) noexcept;
    template <bool Sine>
    void runChannels (double* left, double* right, int numSamples) noexcept;
    static void resetNonFiniteOffset (OnePoleLP& dc) noexcept;

    juce::SmoothedValue<double>* driveFor (int channel) noexcept;
    OnePoleLP* offsetFilterFor (int channel) noexcept;
};

std::unique_ptr<Y_418> makeY_418 (stk::DSPHost* host);
