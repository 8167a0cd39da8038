#pragma once

#include "dsp/filters/SmoothedIIR.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>

/** Two-channel second-order filter with its own frequency, Q and gain per
    channel. Each channel runs in a SmoothedIIR section that glides toward the
    newest design. Owners write q and gain directly and then call
    updateCoefficients. Audio thread only (prepare: the owner's prepare). */
class StereoBiquad
{
public:
    enum Type : std::uint32_t
    {
        lowPass = 1,
        highPass = 3,
        peak = 4,
        bandPass = 5,
        lowShelf = 7,
        highShelf = 8
    };

    explicit StereoBiquad (std::uint32_t filterType) noexcept : type (filterType) {}

    /** Stores the process spec, prepares both sections, designs, then clears the states:
        after every prepare each section glides from pass-through to its design. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** Redesigns both sections from frequency, q, gain and the type. A type
        outside the table leaves the sections unchanged. */
    void updateCoefficients() noexcept;

    /** Hz. left <= 0 becomes 5 Hz, right <= 0 becomes the corrected left. */
    void setFrequency (float leftHz, float rightHz) noexcept;

    void setBypass (bool shouldBypass) noexcept { bypass = shouldBypass; }

    /** Zeroes both sections' states, so the next output owes nothing to the audio
        before; the design and the coefficients' glide toward it stay as they are.
        Audio thread. */
    void silence() noexcept
    {
        left.clearState();
        right.clearState();
    }

    /** The left section, and with two channels or more the right one, as
        SmoothedIIR::Settled, for a pass of another unit that steps them itself on
        channels 0 and 1 (see SmoothedIIR::takeSettled): false while the filter is
        bypassed or a section it takes glides. Audio thread. */
    bool takeSettled (SmoothedIIR::Settled (&taken)[2], int channels) noexcept
    {
        return ! bypass && channels > 0 && left.takeSettled (taken[0])
               && (channels < 2 || right.takeSettled (taken[1]));
    }

    /** Keeps the states of the sections that the pass stepped: the left one, and the
        right one where the pass had two channels. Audio thread. */
    void keepSettled (const SmoothedIIR::Settled (&taken)[2], int channels) noexcept
    {
        left.keepSettled (taken[0]);
        if (channels > 1)
            right.keepSettled (taken[1]);
    }

    /** Channel 0 through the left section, channel 1 through the right one, in
        place; further channels are left untouched. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void processBlock (juce::dsp::AudioBlock<double>& block) noexcept;

    /** The same as stages[k]->process (buffer) for k = 0 ... count - 1, as one pass
        over a stereo block (gliding sections included). */
    static void processCascade (StereoBiquad* const* stages, int count, juce::AudioBuffer<double>& buffer) noexcept;
    static void processCascade (StereoBiquad* const* stages, int count, juce::dsp::AudioBlock<double>& block) noexcept;

    /** processCascade in one pass that also leaves the first stage's output in tap
        and the input in inputCopy (the buffer's first two channels and samples): only
        with two channels in each and no stage bypassed; otherwise it processes
        nothing and returns false. */
    static bool processCascadeTapped (StereoBiquad* const* stages, int count, juce::AudioBuffer<double>& buffer,
                                      juce::AudioBuffer<double>& tap, juce::AudioBuffer<double>& inputCopy) noexcept;

    /** processCascade (first, count, a) and processCascade (second, count, b) in one
        pass, all four channels side by side: only with two channels of the same
        length in each and no stage bypassed; otherwise nothing and false. */
    static bool processCascadesTogether (StereoBiquad* const* first, StereoBiquad* const* second, int count,
                                         juce::AudioBuffer<double>& a, juce::AudioBuffer<double>& b) noexcept;

    /** Adds each band's output on the buffer to the buffer, in the bands' order, in
        one pass over a stereo block while no band is bypassed: the same as
        filtering a copy per band and adding the copies in turn. Otherwise it leaves
        the buffer and returns false. */
    static bool addParallel (StereoBiquad* const* bands, int count, juce::AudioBuffer<double>& buffer) noexcept;

    /** addParallel (bands, bandCount, buffer) and then processCascade (stages, count,
        buffer) in one pass: only for two bands and three stages, a stereo buffer and
        no band or stage bypassed; otherwise nothing and false. With a source (two
        channels, from sourceStart on) the pass reads it in place of the buffer's
        samples. */
    static bool addParallelThenCascade (StereoBiquad* const* bands, int bandCount, StereoBiquad* const* stages,
                                        int count, juce::AudioBuffer<double>& buffer,
                                        const juce::AudioBuffer<double>* source = nullptr, int sourceStart = 0) noexcept;

    /** The six coefficients {b0, b1, b2, a0, a1, a2} of a design, before the
        normalisation by a0; false for a type outside the table. */
    static bool design (std::uint32_t filterType, double sampleRate, double frequencyHz, double q,
                        double gainFactor, std::array<double, 6>& result) noexcept;

    bool bypass = false;
    double sampleRate = 44100.0;
    std::uint32_t blockSize = 512;
    std::uint32_t numChannels = 1;
    float frequency[2] { 100.0f, 100.0f };  // Hz
    float q[2] { 0.707f, 0.707f };
    float gain[2] { 1.0f, 1.0f };           // linear, peak and shelf types only
    std::uint32_t type;
    SmoothedIIR left, right;

private:
    /** The terms of a peak design that do not depend on its gain. */
    struct PeakShape
    {
        double rate = 0.0, frequency = -1.0, q = -1.0;   // the inputs; none yet
        double alpha = 0.0, c2 = 0.0;
    };

    static PeakShape peakShapeOf (double sampleRate, double frequencyHz, double q) noexcept;
    static std::array<double, 6> peakDesign (const PeakShape& shape, double gainFactor) noexcept;

    PeakShape peakShapes[2];

    void processChannels (double* channel0, double* channel1, int numSamples) noexcept;
};
