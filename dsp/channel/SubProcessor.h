#pragma once

#include "dsp/core/DSPHost.h"
#include "dsp/core/GainRamp.h"
#include "dsp/dynamics/CompressorStage.h"
#include "dsp/dynamics/DualStageLimiter.h"
#include "dsp/dynamics/GainReductionMeter.h"
#include "dsp/filters/API5500.h"
#include "dsp/filters/StereoBiquad.h"
#include "dsp/oversampling/OversamplerBank.h"
#include "dsp/saturation/SaturationPair.h"
#include "dsp/saturation/SaturationQuad.h"
#include "dsp/saturation/Y_418.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

/** One complete compressor channel: an optional transformer stage and saturation
    pre-stage, a filtered and optionally limited copy of the key, the compressor
    keyed by it, and an optional colour section (two peaks and saturators) at the
    base rate or oversampled. A slow random drift moves the compressor ratio and
    the colour peaks. It reports its gain reduction for three meters and its own
    latency.

    Threads: setParameter runs on whichever thread changes a parameter (all
    settings are atomics; the key high-pass is redesigned by the audio thread at
    the start of its next process call). prepare runs in the owner's prepare;
    process and the drift on the audio thread. The gain-reduction values are
    published through atomics for the message thread. The transformer filters'
    gain wobble runs on their own message-thread timers. */
class SubProcessor
{
public:
    enum Param : int
    {
        sidechainOn = 0, ratioFeel, scHpfFeel, lookAhead, threshold, ratio, attack, release, knee, dynamics,
        scHpfIndex, unused, oversampling, oversamplingType, psi, link, soul, sub,
        numParams
    };

    /** The name also names the compressor stage: "processor1" gets the stepped
        ratio curve and the look-ahead delays. Every saturator made here keeps the
        host's address. */
    SubProcessor (stk::DSPHost& host, const juce::String& name);
    ~SubProcessor();

    /** Place in the chain (0 first, 1 second) and the main input's channel count,
        known before the first prepare. Message thread, at construction. */
    void setPosition (int positionInChain, int channelCount) noexcept;

    /** Stores the value of parameter index and applies it (see the table in the
        implementation). Index 11 and indices outside the table are ignored. Any
        thread. */
    void setParameter (int index, float value) noexcept;
    float getParameter (int index) const noexcept;

    /** Prepares every stage for the process spec and sets the fixed filter and transformer
        settings; the owner re-applies every parameter afterwards. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Restarts the two transformer filters' wobble timers with their periods, without a
        new gain. Message thread or the host's prepare thread. */
    void restartTransformerTimers();

    /** The two transformer filters' wobble timers run through `pacer` from now on
        (see API5500::useTimerPacer). */
    void useTimerPacer (TimerPacer* pacer);

    /** Processes io in place keyed by key (which has io's channel count; a key with
        fewer channels repeats its last one). Blocks longer than the prepared size
        run in pieces. Does nothing before the first prepare. Audio thread. */
    void process (juce::AudioBuffer<double>& io, const juce::AudioBuffer<double>& key) noexcept;

    /** For a block that the owner does not process because it discards the result:
        the meters fall toward no reduction and the key limiter's LED goes out; soul's
        saturators and colour filters start from silence when this channel next runs.
        Audio thread. */
    void standStill (int numSamples) noexcept;

    /** Gain reductions in dB (positive when reducing; -50 after prepare until the
        first block): channel 0, channel 1, and their mean with a slower fall. Any
        thread. */
    double getGrLeft() const noexcept { return grLeft.get(); }
    double getGrRight() const noexcept { return grRight.get(); }
    double getGrLinked() const noexcept { return grLinked.get(); }

    /** The key limiter's reduction in dB (both stages' meters added) as of its last
        block; it keeps that value while the limiter does not run. Any thread. */
    float getKeyLimiterReduction() const noexcept { return keyLimiterReduction.load (std::memory_order_relaxed); }

    /** The channel count of the last prepare (or of setPosition before it). Any thread. */
    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_relaxed); }
    int getPosition() const noexcept { return position; }
    const juce::String& getName() const noexcept { return name; }

    /** The compressor; its audioDelay and keyDelay delay the processor's parallel
        signals by the look-ahead (audio thread). */
    CompressorStage& getCompressor() noexcept { return *compressor; }

    /** The colour section's oversampling bank, and the two of its delay lines the
        processor runs its parallel signals through (audio thread): the mix line
        delays the dry signal, the bypass line the bypass copy. */
    OversamplerBank& getBank() noexcept { return *bank; }
    LatencyDelay& getMixLine() noexcept { return bank->getDelay (mixLineIndex); }
    LatencyDelay& getBypassLine() noexcept { return bank->getDelay (bypassLineIndex); }

    /** The colour section's two drifting peaks (index 0 and 1), for inspection. */
    const StereoBiquad& getColourPeak (int index) const noexcept { return index == 0 ? *colourPeak1 : *colourPeak2; }

    /** Reseeds this channel's drift generator, so that two channels can drift
        alike (reproducible renders and tests). Not while processing. */
    void seedDrift (juce::int64 seed) noexcept { driftRandom.setSeed (seed); }

    /** Replaceable clock of the drift, in base-rate samples: it is handed the
        number of samples this channel has processed since its prepare and returns
        the time the drift sees (tests freeze or step it). Not while processing. */
    using Clock = std::int64_t (*) (std::int64_t processedSamples);
    Clock clock;

    /** The clock in use unless replaced: the audio itself. */
    static std::int64_t audioClock (std::int64_t processedSamples) noexcept { return processedSamples; }

    static constexpr int mixLineIndex = 1;
    static constexpr int bypassLineIndex = 0;

    std::array<std::atomic<float>, numParams> params;

    // Samples; the bank's latency while oversampling and soul are on, else 0.
    // Written by setParameter, read by the processor right after, on that thread.
    std::atomic<float> latencySamples { 0.0f };

    // Enable flags written by the processor (message thread), read per block.
    std::atomic<int> scHpfEnabled { 1 }, linkEnabled { 1 }, scLimiterEnabled { 1 };

private:
    void prepareFilters();
    void prepareTransformers();
    void setCompressor (std::atomic<double> CompressorStage::* setting, double value) noexcept;
    void applyScHpfIndex() noexcept;
    void updateLatency() noexcept;

    void processPiece (juce::AudioBuffer<double>& io, const juce::AudioBuffer<double>& key, int keyStart) noexcept;
    void applyDrift() noexcept;
    /** The key filters and the stereo link on k; with a source (as many channels as k,
        every sample from sourceStart on) the key is taken from it first. */
    void filterSidechain (juce::AudioBuffer<double>& k, const juce::AudioBuffer<double>* source,
                          int sourceStart) noexcept;
    void filterBandsAndShelves (juce::AudioBuffer<double>& k) noexcept;
    void runCompressor (juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& k) noexcept;
    void processColour (juce::dsp::AudioBlock<double>& block) noexcept;
    void silenceSoul() noexcept;

    const juce::String name;
    const bool steppedRatio;   // the ratio parameter indexes the stepped curves
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int position = 0;
    std::atomic<int> numChannels { 1 };
    bool prepared = false;

    // The drift runs on audio time: samples processed at the base rate (also while
    // the colour section is oversampled), converted to ms at the prepared rate, so an
    // interval is the same length of audio at any render speed. Audio thread only.
    // The fire times start so far back that the first block after prepare applies
    // every term at once.
    static constexpr std::int64_t neverFired = std::numeric_limits<std::int64_t>::min() / 2;
    std::int64_t processedSamples = 0;
    std::int64_t ratioDriftTime = neverFired, peak1DriftTime = neverFired, peak2DriftTime = neverFired;   // clock samples, when each term last fired
    juce::Random driftRandom;   // this channel's own generator: audio thread only

    std::unique_ptr<CompressorStage> compressor;
    std::unique_ptr<DualStageLimiter> sidechainLimiter;
    std::atomic<float> keyLimiterReduction { 0.0f }; // dB, published for the editor's limiter LED
    juce::AudioBuffer<double> keyBuffer, bandBuffer1, bandBuffer2;   // prepared channels x block size
    SaturationPair colourPair;
    SaturationQuad colourQuad;
    std::unique_ptr<StereoBiquad> scHighPass, scBand1, scBand2, scHighShelf1, scLowShelf, scHighShelf2, keyPeak,
                                  colourPeak1, colourPeak2;
    GainReductionMeter grLeft, grRight, grLinked;   // dB
    API5500<double> txtr { "TXTR" }, txhp { "TXHP" };
    SaturationPair prePair;
    std::unique_ptr<Y_418> saturator;
    std::unique_ptr<GainRamp> inGain, outGain;
    std::unique_ptr<OversamplerBank> bank;

    // Whether the look-ahead, the colour section's bank and soul ran in the last
    // piece (audio thread only): when one comes back on, its buffers, filter and
    // saturator states are cleared first.
    bool lookAheadRan = false, colourBankRan = false, soulRan = false;

    // Key high-pass frequency (Hz) stored by setParameter for the audio thread.
    std::atomic<float> scHpfFrequency { 19.0f };
    std::atomic<bool> scHpfPending { false };

    JUCE_DECLARE_NON_COPYABLE (SubProcessor)
};
