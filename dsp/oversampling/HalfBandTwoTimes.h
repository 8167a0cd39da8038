#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** A 2x up- and down-sampler for one or two channels with the framework's
    equiripple half-band FIR designs (the maximum-quality first stage), computing
    exactly the framework's terms in the framework's order, so its output equals
    the framework's 2x oversampler sample for sample. What differs is the form:
    polyphase (only the nonzero taps), a linear history that each block extends
    and that moves back only when its room runs out (not once per sample), and both channels (and, with
    AVX2, neighbouring outputs) side by side in one register.

    Threads: the constructor designs the filters and prepare allocates (owner's
    prepare); everything else runs on the audio thread without allocating. */
class HalfBandTwoTimes
{
public:
    HalfBandTwoTimes();

    /** For blocks of up to maximumBlockSize base-rate samples; clears the histories. */
    void prepare (int maximumBlockSize);
    void reset() noexcept;

    /** Samples at the base rate, as the framework reports it: a quarter of the sum
        of the two filters' orders (which count 2x samples). */
    double getLatencyInSamples() const noexcept { return latency; }

    /** Up-samples the first two channels of input (at most the prepared length)
        into the stage's own buffer and returns that 2x block. */
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<double>& input) noexcept;

    /** Down-samples the stage's 2x buffer (as processed since the last up) into
        output's channels. */
    void processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept;

private:
    struct Taps
    {
        std::vector<double> paired;   // the even taps before the centre, in the framework's order
        double centre = 0.0;
        int length = 0;               // the full filter's length (order + 1)
        int span() const noexcept { return (length - 1) / 2; }   // past samples an output needs
    };

    static Taps tapsOf (float normalisedTransitionWidth, float stopbandDb);

    /** Both channels' samples as interleaved (left, right) pairs: `past` pairs of
        history, then room for new ones. The window slides forward through the
        storage with every block and is moved back to its start only when the room
        runs out, so most blocks move nothing. */
    struct History
    {
        void prepare (int pastPairs, int maxNewPairs);
        void clear() noexcept;
        /** Ensures that n new pairs fit behind the window's past ones. */
        void makeRoom (int n) noexcept;
        /** The oldest past pair. */
        double* window() noexcept { return data.data() + 2 * start; }
        /** The n newest pairs become past ones. */
        void advance (int n) noexcept { start += n; }

        std::vector<double> data;
        int past = 0, start = 0, capacity = 0;   // pairs
    };

    Taps up, down;
    double latency = 0.0;
    int preparedLength = 0;

    // Both channels interleaved (left, right) per sample: past inputs then the block's.
    History upHistory, downEvenHistory, downOddHistory;
    juce::AudioBuffer<double> oversampled;   // 2 channels x 2 * the prepared length
    std::vector<double> sumScratch;          // the paired sums of one block, interleaved (left, right)
    int oversampledChannels = 0;
};
