#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** The light 2x oversampling path: a zero-order hold by the factor on the way
    up, and a Blackman-windowed sinc low-pass with decimation on the way down.
    Its group delay is 40 oversampled samples, 20 base-rate samples. Audio thread
    only (prepare allocates, in the owner's prepare). */
class FirLowPass
{
public:
    struct HoldState
    {
        float last = 0.0f;      // the sample being repeated
        double position = 1.0;  // 1 or more: the next input sample is due
        int index = 0;          // next input sample of the current block
    };

    /** One channel's decimating FIR. */
    struct Section
    {
        /** Taps for base rate fs (Hz), pass band edge (Hz), factor L and order m,
            for blocks of up to maxOutputs output samples. */
        void design (double fs, double passbandHz, int factorL, int filterOrder, int maxOutputs);
        void reset() noexcept;

        /** n output samples from n * factor input samples. Each output is the sum
            over the taps in order, the first tap meeting the oldest sample. */
        void process (const double* input, double* output, int n) noexcept;

        /** The factor-2 form of process: the same sums in the same order, with the
            history split into its even and odd samples, so that four neighbouring
            outputs read four neighbouring samples of one phase for every tap. */
        void processTwoTimes (const double* input, double* output, int n) noexcept;

        double rate = 0.0, oversampledRate = 0.0;   // Hz
        int factor = 2;
        int length = 0;                 // taps, a multiple of the factor
        std::vector<double> taps;
        // The last `length` inputs, oldest first, followed by room for one
        // block of new inputs, so that every output reads one contiguous window.
        std::vector<double> history;
        // For factor 2: the same window split into even and odd samples (each
        // length / 2 past samples, then room for one block of new ones).
        std::vector<double> evenHistory, oddHistory;
        int capacity = 0;               // outputs per pass
    };

    /** One hold state per channel, both sections designed, histories cleared. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void reset() noexcept;

    /** Holds each of the n input samples for `factor` output samples; output must
        hold at least n * factor samples on as many channels as input. */
    void upsample (const juce::dsp::AudioBlock<const double>& input, juce::dsp::AudioBlock<double>& output) noexcept;

    /** n output samples from n * factor input samples. */
    static void downsample (Section& section, const double* input, double* output, int n) noexcept;

    float factor = 2.0f, invFactor = 0.5f;
    float passband = 0.43f;     // pass band edge as a fraction of the base rate
    int order = 80;
    std::vector<HoldState> holds;
    Section sectionLeft, sectionRight;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
};
