#pragma once

#include "dsp/core/LatencyDelay.h"
#include "dsp/oversampling/FirLowPass.h"
#include "dsp/oversampling/HalfBandTwoTimes.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

/** Runs a callback on a block at a higher sample rate: a fixed 2x or an
    automatic factor through the framework's oversamplers (types 1 and 2), or the
    light own 2x path (type 0). Owns three delay lines that its owners use to
    delay parallel signals by the bank's latency.

    Threads: `enabled` and `type` are set by the parameter listener (any thread),
    which then calls updateStage; the audio thread reads stage and type once per
    block. prepare runs in the owner's prepare. Blocks of any length are processed
    without allocation and without losing filter or delay states. */
class OversamplerBank
{
public:
    enum Type { ownTwoTimes = 0, fixedTwoTimes = 1, automatic = 2 };

    static constexpr int numDelays = 3;
    static constexpr int numStages = 4;         // 1x, 2x, 4x, 8x
    static constexpr int ownPathLatency = 20;   // samples: the FIR's 40 oversampled samples

    OversamplerBank();

    /** For the process spec's maximum block size; every block length up to it then runs
        without any further preparation. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Resets every oversampler and its stages. */
    void reset() noexcept;

    /** Clears the filter states of every path (the parameter thread may be
        selecting another stage at that moment): a bank that was not run for a
        while then starts from silence instead of the audio its filters held.
        Audio thread. */
    void silenceFilters() noexcept;

    /** LatencyDelay::silencePending on all three delay lines, over the largest
        latency any stage has. Audio thread. */
    void silenceLines() noexcept;

    /** The oversampler that `enabled`, `type` and the prepared rate select. */
    int selectStage() const noexcept;

    /** Publishes the stage and its latency; a changed latency goes to all three
        delay lines at once. Any thread. */
    void updateStage() noexcept;

    /** Up-samples the buffer, runs callback (juce::dsp::AudioBlock<double>&) on the
        oversampled block, and down-samples back into the buffer. A block longer than
        the prepared maximum runs in pieces of the prepared size. Audio thread. */
    template <typename Callback>
    void process (juce::AudioBuffer<double>& buffer, Callback&& callback) noexcept
    {
        const int activeType = type.load();
        if (activeType != ownTwoTimes && activeType != fixedTwoTimes && activeType != automatic)
            return;

        const int channels = juce::jmin (buffer.getNumChannels(), preparedChannels);
        const int total = buffer.getNumSamples();
        if (! prepared || channels <= 0 || total <= 0)
            return;

        const int activeStage = stage.load();
        juce::dsp::AudioBlock<double> whole (buffer.getArrayOfWritePointers(), (size_t) channels, (size_t) total);

        for (int start = 0; start < total; start += preparedBlockSize)
        {
            auto piece = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (preparedBlockSize, total - start));
            auto oversampled = activeType == ownTwoTimes ? upOwn (piece) : upFramework (activeStage, piece);
            callback (oversampled);
            if (activeType == ownTwoTimes)
                downOwn (piece);
            else
                downFramework (activeStage, piece);
        }
    }

    LatencyDelay& getDelay (int index) noexcept { return *delays[(size_t) index]; }

    std::array<std::unique_ptr<LatencyDelay>, numDelays> delays;
    std::atomic<bool> enabled { false };
    std::atomic<int> type { fixedTwoTimes };
    std::atomic<int> latencySamples { 0 };
    std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, numStages> oversamplers;
    // Runs in place of oversamplers[1] (the framework's 2x): the same output, cheaper.
    std::unique_ptr<HalfBandTwoTimes> halfBand;
    std::atomic<int> stage { 0 };
    std::unique_ptr<FirLowPass> fir;
    juce::AudioBuffer<double> work;     // the own path's 2x signal
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

private:
    void createStages();
    /** Samples: the longest delay any stage or the own path sets on the lines. */
    int longestLatency() const noexcept;

    juce::dsp::AudioBlock<double> upOwn (juce::dsp::AudioBlock<double>& piece) noexcept;
    void downOwn (juce::dsp::AudioBlock<double>& piece) noexcept;
    juce::dsp::AudioBlock<double> upFramework (int stageIndex, juce::dsp::AudioBlock<double>& piece) noexcept;
    void downFramework (int stageIndex, juce::dsp::AudioBlock<double>& piece) noexcept;

    static constexpr int builtChannels = 2;
    std::array<double, numStages> stageLatency {};  // samples, fixed by each oversampler's design
    std::atomic<double> preparedRate { 44100.0 };   // Hz, read by updateStage on any thread
    int preparedBlockSize = 512;
    int preparedChannels = builtChannels;
    bool prepared = false;
};
