#pragma once

#include "dsp/dynamics/SampleCompressor.h"
#include "dsp/filters/StereoBiquad.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

/** Input stage: a dynamic peak equaliser. Two per-channel detector compressors
    measure a band-limited copy of the signal; after every block the band's gain
    moves from its static value by up to 3 dB toward cut or boost, following the
    reduction they measured.

    Threads: setParameter runs on whichever thread changes a parameter; it stores
    the value and marks the setting, and the audio thread applies marked settings
    to the filters and the detectors at the start of its next process call, so no
    coefficient array is replaced while it is being read. prepare runs in the
    owner's prepare; process on the audio thread. */
class Y64
{
public:
    enum Param : int
    {
        peakOn, peakFrequency, peakQ, peakGainDb, dynamicCut, thresholdDb, attack, release, ratio, kneeDb,
        lowPassFrequency, highPassFrequency, listen,
        numParams
    };

    static constexpr float maxBandMoveDb = 3.0f;
    static constexpr float filterQ = 0.707f;

    Y64() = default;

    /** Stores the value of parameter index and hands it on (see Param). Indices outside
        the table are ignored. Any thread. */
    void setParameter (int index, float value) noexcept;
    float getParameter (int index) const noexcept;

    /** The filters for the process spec (band-limiting filters at Q 0.707) and both detectors
        for its rate, their envelopes cleared. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Equalises io with the gains the detectors set after the last block, then
        band-limits key in place and measures it: key channel 0 drives the band of
        channel 0, key channel 1 that of channel 1 (a mono key drives channel 0 only).
        key is the caller's scratch copy of io and holds the band-limited signal
        afterwards. With listen on, io becomes that band-limited key. Audio thread. */
    void process (juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& key) noexcept;

    /** The same as first.process (io, firstKey) and then second.process (io, secondKey),
        with firstKey a copy of io as it comes and secondKey a copy of io as first
        leaves it; both keys are scratch buffers of io's size that this fills. A stage's
        detectors only move its band from its next block on, so both stages' detectors
        run in one pass after both have equalised io. Audio thread. */
    static void processInSeries (Y64& first, juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& firstKey,
                                 Y64& second, juce::AudioBuffer<double>& secondKey) noexcept;

    std::array<std::atomic<float>, numParams> params { { 1.0f, 20.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                          20000.0f, 0.0f, 0.0f } };
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    StereoBiquad peak { StereoBiquad::peak };   // the dynamic band; 100 Hz, Q 0.707, gain 1 until set
    StereoBiquad lowPass { StereoBiquad::lowPass };
    StereoBiquad highPass { StereoBiquad::highPass };
    SampleCompressor compressorLeft, compressorRight;

private:
    static constexpr std::uint32_t bitFor (int index) noexcept { return 1u << (std::uint32_t) index; }

    void applyPendingSettings() noexcept;
    void updateBandGains() noexcept;

    /** Everything of process up to the detectors: the settings, the band on io, the
        key's band limits and, with listen on, io replaced by the key. */
    void equalise (juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& key) noexcept;

    /** The filtering of processInSeries in fewer passes, where both stages' filters
        allow it; otherwise nothing is processed and the result is false. */
    static bool filterInSeries (Y64& first, juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& firstKey,
                                Y64& second, juce::AudioBuffer<double>& secondKey) noexcept;

    /** The detectors on all but the last sample of the key's first channels (at most 2). */
    void advanceEnvelopes (const juce::AudioBuffer<double>& key) noexcept;

    /** The detectors' last sample and curve, their flush, and the band's gains for the next block. */
    void finishDetectors (const juce::AudioBuffer<double>& key) noexcept;

    std::atomic<std::uint32_t> pending { 0 };   // one bit per parameter index set since the last block
};
