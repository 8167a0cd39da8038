#pragma once

#include "presets/PresetStore.h"
#include "processor/LevelMeters.h"
#include "processor/ProductConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

// The chain's units; their definitions are in processor/SignalChain.h, which
// only the processor's own sources need.
struct SignalChain;
namespace stk { class DSPHost; }
class SubProcessor;
class TimerPacer;
class OversamplerBank;
class Y64;
class Y_418;
class GainRamp;
class DryWetStage;
class StereoBiquad;
class DualStageLimiter;
class GainReductionMeter;
class ZClipper;

/** Indices of the parameter mirrors. The order is the mirrors' own (it is not
    the parameters' creation order); GR exists here in every format. */
enum class Mirror : int
{
    infoDump, bypass, phaseFlip, osSwitch, osType, scSwitch, lookAhead, ratioFeel, scHpfFeel,
    overDrive, threshold, ratio, attack, release, knee, dynamics, txIn, out, bias, mix, makeup,
    scHpf, psi, link, linkStep, gainReduction, soul, limiterMode, limiterThreshold, limiterRelease,
    clipKnee, hiss, hammer, stepMode, sub,
    count
};

class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    //==========================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // AudioProcessorValueTreeState::Listener: any thread that changes a parameter.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // MultiTimer: message thread.
    void timerCallback (int timerID) override;

    /** The pacer of the processor's periodic timers: an open editor hands it its
        window's frames (FramePacedTimers::drive), so that those timers fire in the
        frames' passes of the framework's timer thread instead of passes of their own. */
    TimerPacer& periodicTimers() noexcept;

    //==========================================================================
    // Enable flags of seven parameters (message thread); not part of the state.
    void setParameterEnabled (const juce::String& id, int enabled);
    bool isParameterEnabled (const juce::String& id) const;

    float mirror (Mirror m) const noexcept { return parameterMirror[(size_t) m].load(); }

    /** The latency in samples that the switches give the chain now. The host is
        told on the message thread: at once for a change made there, else by the
        next tick of timer 7. Any thread. */
    int getChainLatency() const noexcept { return chainLatency.load(); }
    bool isAAX() const { return wrapperName.equalsIgnoreCase (product::aaxWrapperName); }

    /** The framework's description of the plug-in format and the OS name. */
    void updateSystemInfo();

    //==========================================================================
    // EXTRA entries: settings that are not parameters, children of the state
    // tree's root with "id" and "value"; every caller passes product::extraType.
    // Message thread. Type and id compare ignoring case, except where noted.

    /** Sets "value" on every entry whose type and id match ignoring case, or
        appends a new entry when none does; through undoManager. */
    void setExtraValue (juce::var value, juce::String id, juce::String type);

    /** The "value" of the first entry whose type and id match ignoring case;
        invalidTreeText when there is none, or when no child at all has exactly
        the type given. */
    juce::var getExtraValue (juce::String id, juce::String type);

    /** Puts one entry into the Default preset file of the preset root (keys
        there compare exactly); nothing happens when that file is missing or
        holds no valid state block. Blocking file input and output. */
    void writeExtraToDefaultPreset (juce::var value, juce::String id, juce::String type);

    /** Puts one entry into every preset file directly in the preset root that
        already holds an element of that type; files in sub-folders, files
        without such an element and files that are no state block stay as they
        are. Blocking file input and output. */
    void writeExtraToAllPresets (juce::var value, juce::String id, juce::String type);

    /** Binds presetStore to the tree, the undo manager and the state lock,
        writes the Default preset when the preset root has none and restores
        it into the state. The constructor calls it outside AAX; under AAX the
        editor does, while the state holds no EXTRA entry. */
    void startFromDefaultPreset();

    /** What getExtraValue returns for a missing entry. */
    static inline const juce::String invalidTreeText { "Invalid Tree!!" };

    //==========================================================================
    // Output stages. Audio thread (the preparations: prepareToPlay's thread).

    /** Limiter mode 1: preFilter where one is given (the high-rate low-pass), then
        the dual-stage limiter on the buffer, through bank B while OS SW is on; then
        the output gain-reduction meter. */
    void applyOutputLimiter (juce::AudioBuffer<double>& buffer, StereoBiquad* preFilter) noexcept;
    void applyOutputLimiter (juce::AudioBuffer<double>& buffer) noexcept { applyOutputLimiter (buffer, nullptr); }

    /** Limiter mode 2: the clipper on the buffer, through bank B while OS SW is
        on; then the clipper's meter and the output gain-reduction meter. */
    void applyClipper (juce::AudioBuffer<double>& buffer) noexcept;

    /** Adds a faint (-91.9 dB), high-passed, lightly saturated copy of the
        buffer; stereo preparations only. */
    void addHiss (juce::AudioBuffer<double>& buffer) noexcept;

    /** Prepares the hiss path for the process spec. Allocates. */
    void prepareOutputStages (const juce::dsp::ProcessSpec& spec);

    /** Prepares the limiter (threshold from its mirror, release 10), the output
        gain-reduction meter (0 dB) and the clipper (threshold 0 dB, knee 1 dB);
        the parameter re-apply then sets their real settings. Allocates. */
    void prepareLimiterAndClipper (const juce::dsp::ProcessSpec& spec);

    /** Gain reduction of the output stage in dB (0 or more): instant rise, 0.5 s
        linear fall. Any thread. */
    double getOutputGainReduction() const noexcept;

    /** What one compressor channel (0 processor1, 1 processor2) publishes for the
        editor's meters: its reductions in dB and its prepared channel count. Any
        thread. */
    struct CompressorReadings
    {
        double grLeft = 0.0, grRight = 0.0;   // dB
        int numChannels = 0;
        float keyLimiterReduction = 0.0f;     // dB
    };
    CompressorReadings getCompressorReadings (int channel) const noexcept;

    //==========================================================================
    // Level meters and timers.

    /** Ids of the processor's MultiTimer. */
    enum TimerId
    {
        modifiedCheck = 0,       // 1000 ms, started and stopped by the preset browser
        meterDecayA = 5,         // 50 ms, from the first prepare on: the level meters' fall, and a latency
                                 // changed off the message thread handed to the host
        hostGainReduction = 9    // 50 ms, AAX only: the host's gain-reduction meter
    };

    /** The level ramps back to the floor, with a 4 s fall at the prepared rate. */
    void resetMeterSmoothers();

    /** Number of blocks the held levels average, from the process spec's maximum block size. */
    void prepareMeters (const juce::dsp::ProcessSpec& spec);

    /** Highest averaged block level (dB, floor -60) since the previous reading of
        this meter (0 input, 1 output) and channel (0, 1), or the previous result when
        nothing was measured since; the floor while Bypass is on. Message thread. */
    float getHeldLevel (int meter, int channel);

    /** The level ramp of a meter (0 input, 1 output) in dB: the mean of both
        channels when the main input is stereo, else channel 0; the floor while
        Bypass is on. Message thread. */
    double getRampLevel (int meter) const;

    /** The host gain-reduction meter's value (0 ... 1) for a reduction in dB: 0 to
        35 dB on a scale skewed by 0.43. */
    static float hostGainReductionValue (float reductionDb) noexcept;

    //==========================================================================
    // Members in declared order; public to the editor and the preset browser.

    // The signal-chain units, built first and destroyed last; the references
    // below name each of them.
    const std::unique_ptr<SignalChain> chain;
    stk::DSPHost& dspHost;
    SubProcessor& processor1;
    SubProcessor& processor2;
    OversamplerBank& bankA;
    OversamplerBank& bankB;
    Y64& inputStage1;
    Y64& inputStage2;
    std::unique_ptr<Y_418>& mainSaturator;
    std::unique_ptr<GainRamp>& txInRamp;
    std::unique_ptr<GainRamp>& outRamp;
    std::unique_ptr<GainRamp>& biasPreGain;
    std::unique_ptr<GainRamp>& biasPostGain;
    std::unique_ptr<GainRamp>& makeupRamp;
    std::unique_ptr<DryWetStage>& mixStage;
    std::unique_ptr<StereoBiquad>& highRateLowPass;
    std::unique_ptr<DualStageLimiter>& outputLimiter;
    GainReductionMeter& outputGainReduction;
    std::unique_ptr<ZClipper>& clipper;
    std::unique_ptr<StereoBiquad>& hissHighPass;
    std::unique_ptr<Y_418>& hissSaturator;

    juce::StringArray parameterIds;
    // Plain value last stored by parameterChanged; the initial values are the parameters' defaults.
    std::array<std::atomic<float>, (size_t) Mirror::count> parameterMirror { {
        0, 0, 0, 0, 0, 0, 0, 1, 1,  // InfoDump .. ScHpfFeel
        0, -10, 2, 7, 13, 0, 0,     // OverDrive, Threshold, Ratio, Attack, Release, Knee, Dynamics
        0, 0, 0, 0, 0,              // TX IN, Out, Bias, Mix, Makeup
        0, 0, 100, 1, 0,            // Sc/HPF, PSI, link, link Step SW, GR
        0, 1, -1, 4, 0,             // Soul, Lmt ModeSW., Limiter Threshold, Limiter Rls, CLP Knee
        1, 0, 1, 0 } };             // Hiss SW, Hammer, Rl&Atk Step SW, Sub SW
    double designHeight = 100.0;        // editor design height in px, message thread only
    juce::String wrapperName;
    juce::String osName;
    PresetStore presetStore;
    std::atomic<bool> pendingModified { false };
    juce::MemoryBlock abStateB, abStateA;
    int abActiveSlot = 0;               // 0 slot A active, 1 slot B active
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    // The wrapper asks for it on every block: found once, not by name each time.
    juce::AudioProcessorParameter* bypassParameter = nullptr;   // set in the constructor
    bool viewUpdatePending = false;     // message thread only

    //==========================================================================
    // Signal-chain members.

    // Double-precision copy of a single-precision host block (all host channels x
    // the prepared block size).
    juce::AudioBuffer<double> hostCopy;

    // Rate, maximum block size and main input channel count of the last prepare.
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };

    // The chain's block buffers, each the main input's channels x the prepared
    // block size; the block processing works on views of their first samples.
    juce::AudioBuffer<double> workBuffer;      // W: the processed signal
    juce::AudioBuffer<double> bypassBuffer;    // D: the input, delayed as the chain is
    juce::AudioBuffer<double> secondBuffer;    // T: the second channel's copy of W
    juce::AudioBuffer<double> stageKeyBuffer;  // the input stages' scratch keys: the first stage's
    juce::AudioBuffer<double> secondStageKeyBuffer;   // and the second one's

    // Bias in dB: the parameter listener stores the target, the audio thread alone
    // drives the smoother (0.1 s ramps).
    juce::SmoothedValue<double> biasSmoother;
    // The bias gains of the last Bias value (dB), derived again only when it moves. Audio thread.
    float biasOfGains = std::numeric_limits<float>::quiet_NaN();
    double biasPreGainValue = 1.0, biasPostGainValue = 1.0;   // linear
    std::atomic<double> biasTarget { 0.0 };

    LevelMeters levelMeters;

    // The compressor key: the side chain (widened to the main input's channels)
    // or a copy of the main input.
    juce::AudioBuffer<double> keyBuffer;

    // The hiss path's copy of the signal (its units are in the chain).
    juce::AudioBuffer<double> hissBuffer;                       // prepared channels x block size
    double hissCutoff = 60.0;     // Hz
    double hissDrive = 0.04;
    double hissLevelDb = -91.9;   // dB below the signal at which the copy is added
    double hissLevelDbOfGain = std::numeric_limits<double>::quiet_NaN();   // hissLevelDb of hissGain
    double hissGain = 0.0;        // linear, from hissLevelDb; audio thread
    int hissChannels = 0;         // channel count of the last prepareOutputStages; below 2 the hiss is off

    // Order of the enable flags; see setParameterEnabled.
    enum EnableFlag { enableScHpf, enableOverDrive, enableLink, enableInput, enableDynamics, enableBias, enableMix,
                      enableFlagCount };
    std::array<std::atomic<int>, enableFlagCount> parameterEnabled { { 1, 1, 1, 1, 1, 1, 1 } };

    int activeTheme = 0;                // 0 dark, 1 bright; message thread only
    bool presetModified = false;        // message thread only

private:
    // The host may save or restore the state on its own thread while the editor
    // reads and writes EXTRA entries on the message thread, and a ValueTree is
    // not thread-safe: both state operations and the EXTRA access hold this
    // lock. Never taken on the audio thread. Callers must not read or write
    // EXTRA entries from a ValueTree listener of the state tree (the framework
    // may call those while it holds its own tree lock).
    juce::CriticalSection stateLock;

    //==========================================================================
    // Parameter dispatch (ParameterDispatch.cpp). Changes may arrive on several
    // threads at once, and a branch reads other mirrors to derive its settings, so
    // branches never run concurrently: a caller leaves its value in an incoming
    // slot and the one thread that holds the dispatch applies every waiting slot
    // before it lets go. Nobody waits: a caller that finds the dispatch held
    // returns at once, and the holder applies its value.
    void applyParameter (Mirror target, float value);
    void reapply (Mirror target);   // the newest value handed to parameterChanged, applied again
    void rerun (Mirror target);
    void applyAttack (float value);
    void updateLatency();

    // The framework's reported latency is a plain int that hosts read on the
    // message thread, so only the message thread sets it (reportLatency); the
    // dispatch, on any thread, leaves the new value here.
    std::atomic<int> chainLatency { 0 };
    void reportLatency();

    // The newest value handed to parameterChanged per Mirror index (the mirrors'
    // defaults until then).
    std::array<std::atomic<float>, (size_t) Mirror::count> incomingValues {};
    std::atomic<std::uint64_t> incomingMask { 0 };   // one bit per Mirror index with a value waiting
    std::atomic<bool> dispatchHeld { false };

    //==========================================================================
    // Block processing (BlockProcessing.cpp). Audio thread.
    template <typename Sample>
    void runHostBlock (juce::AudioBuffer<Sample>& buffer, bool bypassed) noexcept;
    void processHostBlock (juce::AudioBuffer<double>& buffer) noexcept;
    void processInSubBlocks (juce::AudioBuffer<double>& buffer) noexcept;
    void processSubBlock (juce::AudioBuffer<double>& buffer) noexcept;
    void processCore (juce::AudioBuffer<double>& dry, juce::AudioBuffer<double>& key) noexcept;
    void bypassHostBlock (juce::AudioBuffer<double>& buffer) noexcept;

    // The delays and oversampling filters that a latency switch brings in hold the
    // audio of the last time they ran; when a switch turns on, they are cleared
    // before their first use. Audio thread only: one bit per LatencyPath, set
    // while the path runs.
    enum LatencyPath : unsigned { osPath = 1, soulPath = 2, overDrivePath = 4, outputBankPath = 8, lookAheadPath = 16 };
    unsigned latencyPathsRunning = 0;
    void silenceLatencyPathsTurnedOn() noexcept;

    // The signals that run beside the chain and are delayed as it is.
    enum class ParallelPath { dry, bypassCopy, hostBypass };
    void delayAsTheChain (juce::AudioBuffer<double>& buffer, ParallelPath path) noexcept;
    bool delaysParallelPaths() const noexcept;
    void prepareBlockBuffers();
    int mainInputChannels() const noexcept;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const juce::String& identifier, const juce::String& name, Mirror mirrorField,
                            float start, float end, float interval, float skew,
                            std::function<juce::String (float, int)> valueToText,
                            std::function<float (const juce::String&)> textToValue);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
