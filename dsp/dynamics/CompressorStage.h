#pragma once

#include "dsp/core/LookAheadDelay.h"
#include "dsp/dynamics/LevelDetector.h"
#include "dsp/filters/SmoothedIIR.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <limits>
#include <utility>

/** The gain computer: a per-channel level detector feeding a static curve with threshold,
    ratio, quadratic soft knee and a 50 dB floor.

    Settings: owners write thresholdDb, ratio, attack, release and kneeDb (from the parameter
    thread, the ratio also from the drift on the audio thread) and then call
    updateCoefficients. All settings are atomics; a block reads each of them once.

    Only the stage named exactly "processor1" (case-sensitive) delays inside
    processBlockLookAhead: the audio by lookAheadSamples (2 ms) and its gain by half of
    that, so the gain leads the audio. Its audioDelay and keyDelay are the matching 2 ms
    delays the processor runs on its parallel signals.

    Processing runs on the audio thread; owners pass key buffers with the channel count of
    the audio. Blocks longer than the prepared block size are handled in pieces. */
class CompressorStage
{
public:
    static constexpr double maxReductionDb = 50.0;      // the gain never falls below -50 dB
    static constexpr float lookAheadSeconds = 0.002f;
    static constexpr double meterFallSeconds = 0.01;    // linear fall of the meter
    static constexpr const char* lookAheadName = "processor1";

    explicit CompressorStage (const juce::String& name);

    /** Allocates the detector state, the look-ahead rings and the gain buffer; zeroes the state. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Derives the curve and the detector coefficients from the settings. Any thread. */
    void updateCoefficients() noexcept;

    /** One detector step of a channel keyed by key, then the curve: the linear gain. */
    double computeGain (int channel, double key) noexcept;

    /** Detector keyed by key, gain applied to audio. Returns the average gain reduction of
        channels 0 and 1 over the block in dB (positive when reducing; 0 for a missing channel). */
    std::pair<double, double> processBlock (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key) noexcept;

    /** As processBlock, with the look-ahead delays for the stage named "processor1". */
    std::pair<double, double> processBlockLookAhead (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key) noexcept;

    /** Self-keyed processing of the context's block (callers pass one block as input and output). */
    void processSmoothed (const juce::dsp::ProcessContextReplacing<double>& context) noexcept;

    /** first's processSmoothed and then second's on one block in place, with the values of
        those two calls. For one or two channels the second stage runs a chunk behind the
        first, so that its detector steps alongside the first stage's. With preFilters,
        a filter per channel of the first two (preFilters[c] on channel c, in place)
        comes first, run in the first stage's loop: the result equals each filter's
        steps over its channel followed by the two stages. Audio thread. */
    static void processSmoothedInSeries (CompressorStage& first, CompressorStage& second,
                                         const juce::dsp::AudioBlock<double>& block,
                                         SmoothedIIR::Settled* preFilters = nullptr) noexcept;

    /** Clears the look-ahead rings of processBlockLookAhead, so that a
        look-ahead that was off for a while starts from silence. Audio thread. */
    void silenceLookAhead() noexcept
    {
        lookAheadAudio.reset();
        lookAheadGain.reset();
    }

    /** Zeroes the detector state. Audio thread or prepare. */
    void resetDetector() noexcept { detector.reset(); }

    /** Largest gain reduction of the last block in dB: instant rise, 10 ms linear fall. Audio thread. */
    double getMeterDb() const noexcept { return meter.getCurrentValue(); }

    /** The gain of the last computed sample (linear). Audio thread. */
    float getLastGain() const noexcept { return lastGain; }

    /** The look-ahead in samples, (int) (rate * 0.002f). */
    int getLookAheadSamples() const noexcept { return lookAheadSamples; }

    const juce::String& getName() const noexcept { return name; }

    std::atomic<double> thresholdDb { 0.0 };   // dB
    std::atomic<double> ratio { 1.0 };         // n:1; below 1 (or NaN) counts as 1
    std::atomic<double> attack { 1.0 };        // detector time multiplier
    std::atomic<double> release { 100.0 };     // detector time multiplier
    std::atomic<double> kneeDb { 0.0 };        // dB, full width

    LevelDetector detector;
    LookAheadDelay audioDelay;   // the processor's dry path
    LookAheadDelay keyDelay;     // the processor's bypass copy

private:
    struct Curve
    {
        double thresholdDb;
        double kneeDb;
        float slope;      // 1 / ratio - 1
        float halfKnee;
        double quietBelow;   // linear: levels below it are under the knee, their gain is 1
    };

    struct Gain
    {
        double linear;
        float db;
    };

    struct Sums
    {
        double channel0 = 0.0;
        double channel1 = 0.0;
        double peakDb = 0.0;
    };

    Curve loadCurve() const noexcept;
    static Gain curveGain (const Curve& curve, double level) noexcept;
    /** curveGain on n levels (at most one pass of the curve), none of them under the quiet bound. */
    static void loudGains (const Curve& curve, const double* level, double* linear, float* db, int n) noexcept;

    /** The curve of one chunk's levels (Channels rows, a chunk apart, m used in each) applied
        to the chunk's samples (samples[c][i]) in place; quiet levels leave their samples as
        they are. Raises peakDb to the largest reduction, adds each row's reductions to
        dbSums[row] and returns the last row's last gain. */
    template <int Channels>
    static double applyChunkGains (const Curve& curve, const double* levels, double* const* samples, int m,
                                   double& peakDb, double* dbSums) noexcept;
    template <int Channels, bool Filtered>
    static void runInSeries (CompressorStage& first, CompressorStage& second, const juce::dsp::AudioBlock<double>& block,
                             int n, SmoothedIIR::Settled* preFilters) noexcept;

    /** Detector and curve over n samples of every channel's key (key (c) gives channel
        c's samples); each gain scales target (c)'s sample in place (a target may be the
        key itself). Channels 0 and 1 run in one pass. */
    template <typename Keys, typename Targets>
    void runChannels (const Curve& curve, const LevelDetector::Coefficients& coefs, int numChannels, Keys&& key,
                      int n, Sums& sums, Targets&& target) noexcept;
    /** runChannels for Channels channels from firstChannel on: adds each row's reductions
        to dbSums, raises peakDb, returns the last row's last gain. */
    template <int Channels>
    double runRows (const Curve& curve, const LevelDetector::Coefficients& coefs, int firstChannel,
                    const double* const* keys, double* const* targets, int n, double* dbSums, double& peakDb) noexcept;
    std::pair<double, double> processKeyed (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key,
                                            bool lookAhead) noexcept;
    /** One piece of at most one prepared block: audio delayed by lookAheadSamples, gains by half of that. */
    void processLookAheadPiece (const juce::dsp::AudioBlock<double>& audio, const juce::AudioBuffer<double>& key,
                                int keyOffset, int numChannels, const Curve& curve,
                                const LevelDetector::Coefficients& coefs, Sums& sums) noexcept;
    void finishBlock (double peakDb) noexcept;
    static std::pair<double, double> averages (const Sums& sums, int n) noexcept;
    int channelsFor (int audioChannels, int keyChannels) const noexcept;

    // The last quiet bound and the dB value it came from (audio thread): the
    // threshold and knee rarely change, the curve is loaded every block.
    mutable double quietDbOfBound = std::numeric_limits<double>::quiet_NaN();
    mutable double quietBound = 0.0;
    juce::SmoothedValue<double> meter;   // dB
    float lastGain = 0.0f;
    LookAheadDelay lookAheadAudio;
    LookAheadDelay lookAheadGain;
    juce::AudioBuffer<double> gainBuffer;   // prepared channels x block size
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::atomic<float> slope { 0.0f };       // derived: 1 / ratio - 1
    int lookAheadSamples = 0;
    const juce::String name;
    const bool delaysForLookAhead;
};
