// Preparation and block processing: the dynamics chain in its fixed order, the
// dry and bypass signals delayed by exactly the terms of the reported latency.

#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"

#include "processor/ParameterIds.h"
#include "processor/SubBlockSize.h"

#include <cmath>

namespace
{
constexpr double highRateLowPassHz = 31100.0;
constexpr float highRateLowPassQ = 0.707f;
constexpr double highRateLowPassAboveHz = 48000.0;   // at 44.1 and 48 kHz the low-pass is skipped

constexpr int saturatorShapeSine = 1;
constexpr float saturatorOffsetCutoffHz = 20.0f;

// Bias moves the main saturator's drive from 0.0233333 (0 dB) to 0.6 (+-18 dB).
constexpr float biasDriveAtZero = 0.0233333f;
constexpr float biasDriveSpan = 0.5766667f;
constexpr float biasRangeDb = 18.0f;
constexpr double biasRampSeconds = 0.1;

constexpr int meterTimerMs = 50;
constexpr int maxKeyViewChannels = 2;   // main buses are mono or stereo

// Fixed settings of the input stages (Y64 parameter index, value).
struct StageSetting
{
    int index;
    float value;
};

constexpr StageSetting firstStageSettings[] {
    { Y64::peakOn, 1.0f }, { Y64::peakFrequency, 130.155f }, { Y64::peakQ, 1.0f }, { Y64::peakGainDb, 0.0f },
    { Y64::dynamicCut, 0.0f }, { Y64::kneeDb, 0.0f }, { Y64::highPassFrequency, 60.0f },
    { Y64::lowPassFrequency, 320.31f }, { Y64::listen, 0.0f },
};

constexpr StageSetting secondStageSettings[] {
    { Y64::peakOn, 1.0f }, { Y64::peakFrequency, 6012.7f }, { Y64::peakQ, 10.0f }, { Y64::peakGainDb, 0.0f },
    { Y64::dynamicCut, 1.0f }, { Y64::attack, 24.1f }, { Y64::release, 5.3f }, { Y64::kneeDb, 0.0f },
    { Y64::highPassFrequency, 60.0f }, { Y64::lowPassFrequency, 20000.0f }, { Y64::listen, 0.0f },
};

// The delay line of each oversampling bank that a parallel signal runs through.
constexpr int mainBankMixLine = 1;
constexpr int mainBankBypassLine = 2;
// The second channel's bank line that no one else uses: it keeps the processed
// signal aligned while the second channel's result is discarded.
constexpr int secondChannelAlignLine = 2;

bool isOn (float value) noexcept
{
    return value != 0.0f;
}

double dbToGain (float db) noexcept
{
    return (double) juce::Decibels::decibelsToGain (db);
}

/** The first channels x samples of storage, without copying or allocating. */
juce::AudioBuffer<double> viewOf (juce::AudioBuffer<double>& storage, int channels, int numSamples) noexcept
{
    return { storage.getArrayOfWritePointers(), channels, 0, numSamples };
}

juce::AudioBuffer<double> viewOf (juce::AudioBuffer<double>& storage, int channels, int start, int numSamples) noexcept
{
    return { storage.getArrayOfWritePointers(), channels, start, numSamples };
}

void copyChannels (juce::AudioBuffer<double>& dest, const juce::AudioBuffer<double>& source, int sourceFirstChannel,
                   int channels) noexcept
{
    for (int c = 0; c < channels; ++c)
        dest.copyFrom (c, 0, source, sourceFirstChannel + c, 0, dest.getNumSamples());
}

/** Runs process on every piece of at most maxSamples of the buffer; single-precision
    buffers are converted through the double-precision copy on the way in and out. */
template <typename Process>
void inHostPieces (juce::AudioBuffer<double>& buffer, juce::AudioBuffer<double>&, int maxSamples,
                   Process&& process) noexcept
{
    const int total = buffer.getNumSamples();
    for (int start = 0; start < total; start += maxSamples)
    {
        auto piece = viewOf (buffer, buffer.getNumChannels(), start, juce::jmin (maxSamples, total - start));
        process (piece);
    }
}

template <typename Process>
void inHostPieces (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<double>& copy, int maxSamples,
                   Process&& process) noexcept
{
    const int total = buffer.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), copy.getNumChannels());
    for (int start = 0; start < total; start += maxSamples)
    {
        const int n = juce::jmin (maxSamples, total - start, copy.getNumSamples());
        for (int c = 0; c < channels; ++c)
        {
            const float* in = buffer.getReadPointer (c, start);
            double* out = copy.getWritePointer (c);
            for (int i = 0; i < n; ++i)
                out[i] = (double) in[i];
        }

        auto piece = viewOf (copy, channels, n);
        process (piece);

        for (int c = 0; c < channels; ++c)
        {
            const double* in = copy.getReadPointer (c);
            float* out = buffer.getWritePointer (c, start);
            for (int i = 0; i < n; ++i)
                out[i] = (float) in[i];
        }
    }

    // Channels beyond the prepared ones (a host that changed its layout without
    // preparing again) come back silent, as the side-chain channels do.
    for (int c = channels; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, total);
}
} // namespace

//==============================================================================
int PluginProcessor::mainInputChannels() const noexcept
{
    return getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
}

void PluginProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    dspHost.setSampleRate (sampleRate);
    // A maximum block size of 0 (or below) counts as 1 sample.
    processSpec = { sampleRate, (juce::uint32) juce::jmax (1, samplesPerBlock), (juce::uint32) mainInputChannels() };
    prepareBlockBuffers();

    processor1.prepare (processSpec);
    processor2.prepare (processSpec);
    // The four wobble timers (30 and 60 ms) started together fire together: one
    // pass of the framework's timer thread for all four instead of one each.
    processor1.restartTransformerTimers();
    processor2.restartTransformerTimers();
    chain->secondResume.prepare (sampleRate);

    highRateLowPass->prepare (processSpec);
    highRateLowPass->q[0] = highRateLowPass->q[1] = highRateLowPassQ;
    highRateLowPass->updateCoefficients();
    highRateLowPass->setFrequency ((float) highRateLowPassHz, (float) highRateLowPassHz);

    // The saturator's offset filters are set from the process-wide cutoff.
    mainSaturator->prepare (processSpec);
    mainSaturator->setShape (saturatorShapeSine);
    mainSaturator->setCutoff (saturatorOffsetCutoffHz);

    mixStage->prepare (processSpec);

    resetMeterSmoothers();
    chain->timerPacer.startTimer (*this, meterDecayA, meterTimerMs);
    prepareMeters (processSpec);

    bankA.prepare (processSpec);
    bankB.prepare (processSpec);

    inputStage1.prepare (processSpec);
    for (const auto& s : firstStageSettings)
        inputStage1.setParameter (s.index, s.value);
    inputStage2.prepare (processSpec);
    for (const auto& s : secondStageSettings)
        inputStage2.setParameter (s.index, s.value);

    prepareLimiterAndClipper (processSpec);
    prepareOutputStages (processSpec);

    biasSmoother.reset ((int) std::floor (biasRampSeconds * sampleRate));
    biasSmoother.setCurrentAndTargetValue ((double) mirror (Mirror::bias));

    // Every setting from the parameters, the fixed ones above included, and the latency.
    for (const auto& id : parameterIds)
        if (auto* value = apvts.getRawParameterValue (id))
            parameterChanged (id, value->load());

    if (isAAX())
        chain->timerPacer.startTimer (*this, hostGainReduction, meterTimerMs);
}

void PluginProcessor::prepareBlockBuffers()
{
    const int channels = juce::jmax (1, (int) processSpec.numChannels);
    const int samples = (int) processSpec.maximumBlockSize;

    for (auto* b : { &workBuffer, &bypassBuffer, &secondBuffer, &stageKeyBuffer, &secondStageKeyBuffer,
                     &keyBuffer })
    {
        b->setSize (channels, samples);
        b->clear();
    }

    hostCopy.setSize (juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels()), samples);
    hostCopy.clear();
}

//==============================================================================
template <typename Sample>
void PluginProcessor::runHostBlock (juce::AudioBuffer<Sample>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    inHostPieces (buffer, hostCopy, (int) processSpec.maximumBlockSize, [this, bypassed] (juce::AudioBuffer<double>& piece)
    {
        if (bypassed)
            bypassHostBlock (piece);
        else
            processInSubBlocks (piece);
    });
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { runHostBlock (buffer, false); }
void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { runHostBlock (buffer, false); }
void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { runHostBlock (buffer, true); }
void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { runHostBlock (buffer, true); }

void PluginProcessor::processInSubBlocks (juce::AudioBuffer<double>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int size = subBlockSize (mirror (Mirror::hammer), n);

    for (int start = 0; start < n; start += size)
    {
        auto piece = viewOf (buffer, buffer.getNumChannels(), start, juce::jmin (size, n - start));
        processSubBlock (piece);
    }
}

void PluginProcessor::processSubBlock (juce::AudioBuffer<double>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    // Bias: the newest target, then n samples of its 0.1 s ramp.
    biasSmoother.setTargetValue (biasTarget.load());
    biasSmoother.skip (n);
    if (parameterEnabled[enableBias].load() == 0)
        biasSmoother.setCurrentAndTargetValue (0.0);

    const auto bias = (float) biasSmoother.getCurrentValue();
    if (! (bias == biasOfGains))
    {
        biasPreGainValue = dbToGain (bias);
        biasPostGainValue = dbToGain (-bias);
        biasOfGains = bias;
    }
    biasPreGain->setTarget (biasPreGainValue);
    biasPostGain->setTarget (biasPostGainValue);
    mainSaturator->setDrive (biasDriveAtZero + std::abs (bias) * biasDriveSpan / biasRangeDb);

    const int mainBusChannels = mainInputChannels();
    const int channels = juce::jmin (mainBusChannels, buffer.getNumChannels(), workBuffer.getNumChannels());

    // The main channels are processed in place: they hold the dry signal, then the result.
    juce::AudioBuffer<double> dry (buffer.getArrayOfWritePointers(), channels, n);

    // The key: while SC SW is on, a side chain at least as wide as the input gives
    // one key channel per input channel from its first channels, and a narrower
    // (mono) one its first channel in every channel; else the input. It is read
    // where it lies: nothing writes the side chain's channels, nor the main ones
    // before the chain has read the key for the last time.
    const int sideChainChannels = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;
    const int keySourceChannels = sideChainChannels >= channels ? channels : 1;
    const bool sideChainKey = sideChainChannels > 0 && isOn (mirror (Mirror::scSwitch))
                              && mainBusChannels + keySourceChannels <= buffer.getNumChannels();
    double* keyChannels[maxKeyViewChannels] {};
    auto key = viewOf (keyBuffer, channels, n);
    if (channels <= maxKeyViewChannels)
    {
        for (int c = 0; c < channels; ++c)
            keyChannels[c] = buffer.getWritePointer (sideChainKey ? mainBusChannels + juce::jmin (c, keySourceChannels - 1)
                                                                  : c);
        key = juce::AudioBuffer<double> (keyChannels, channels, n);
    }
    else if (sideChainKey)
    {
        for (int c = 0; c < channels; ++c)
            key.copyFrom (c, 0, buffer, mainBusChannels + juce::jmin (c, keySourceChannels - 1), 0, n);
    }
    else
    {
        copyChannels (key, dry, 0, channels);
    }

    // The bypass copy runs through the same delays as the dry signal. While none
    // of them runs and Bypass is off, no one needs it: it is not made.
    const bool bypassOn = isOn (mirror (Mirror::bypass));
    auto bypassed = viewOf (bypassBuffer, channels, n);
    if (bypassOn || delaysParallelPaths())
    {
        copyChannels (bypassed, dry, 0, channels);
        delayAsTheChain (bypassed, ParallelPath::bypassCopy);
    }

    levelMeters.measureInput (dry, channels, (int) processSpec.numChannels);
    if (channels > 0)
        processCore (dry, key);
    levelMeters.measureOutput (dry, channels, (int) processSpec.numChannels);

    // Bypass: the delayed input goes out; the meters above showed the processed signal.
    if (bypassOn)
    {
        clipper->reset();
        copyChannels (dry, bypassed, 0, channels);
    }

    // The side chain's channels (and any beyond the prepared ones) come back silent.
    for (int c = channels; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, n);
}

void PluginProcessor::processCore (juce::AudioBuffer<double>& dry, juce::AudioBuffer<double>& key) noexcept
{
    silenceLatencyPathsTurnedOn();
    const int channels = dry.getNumChannels();
    const int n = dry.getNumSamples();
    const bool inputGains = parameterEnabled[enableInput].load() != 0;
    const bool oversampled = isOn (mirror (Mirror::osSwitch));
    const bool soul = isOn (mirror (Mirror::soul));
    const bool overDrive = isOn (mirror (Mirror::overDrive));
    const int outputStage = (int) mirror (Mirror::limiterMode);

    auto work = viewOf (workBuffer, channels, n);
    copyChannels (work, dry, 0, channels);
    if (inputGains)
        txInRamp->process (work);

    // Each input stage is keyed by a copy of the signal as it reaches that stage;
    // input stage 2 comes first.
    auto stageKey = viewOf (stageKeyBuffer, channels, n);
    auto secondStageKey = viewOf (secondStageKeyBuffer, channels, n);
    Y64::processInSeries (inputStage2, work, stageKey, inputStage1, secondStageKey);

    processor1.process (work, key);

    // While OverDrive is 0 the second channel's result is discarded, so it does
    // not run; when it runs again its result fades in.
    auto second = viewOf (secondBuffer, channels, n);
    if (overDrive)
    {
        // Its oversampling filters and look-ahead rings still hold the audio of
        // the last block it ran; they start again from silence. (Its delay lines
        // are cleared at their first use this block, with the latency paths.)
        if (chain->secondResume.markRunning())
        {
            processor2.getBank().silenceFilters();
            auto& compressor = processor2.getCompressor();
            compressor.audioDelay.reset();
            compressor.keyDelay.reset();
        }
        copyChannels (second, work, 0, channels);
        processor2.process (second, key);
    }
    else
    {
        chain->secondResume.markIdle();
        processor2.standStill (n);
    }

    if (overDrive && parameterEnabled[enableOverDrive].load() != 0)
        chain->secondResume.apply (work, second);
    else if (overDrive && oversampled && soul)
        // The latency counts the second channel's bank; keep the first channel's
        // result aligned with it while the second one's is discarded.
        processor2.getBank().getDelay (secondChannelAlignLine).process (work);

    biasPreGain->process (work);
    if (oversampled)
        bankA.process (work, [this] (juce::dsp::AudioBlock<double>& block) { mainSaturator->processBlock (block); });
    else
        mainSaturator->process (work);
    biasPostGain->process (work);
    makeupRamp->process (work);

    // The low-pass comes right before the output stage, which runs it where it can.
    StereoBiquad* lowPass = processSpec.sampleRate > highRateLowPassAboveHz ? highRateLowPass.get() : nullptr;
    if (outputStage == 1)
    {
        applyOutputLimiter (work, lowPass);
    }
    else
    {
        if (lowPass != nullptr)
            lowPass->process (work);
        if (outputStage == 2)
            applyClipper (work);
    }

    if (isOn (mirror (Mirror::hiss)))
        addHiss (work);

    // The dry signal: the same delays as the reported latency. It runs after the
    // key's last reader, since the key may be the dry signal itself.
    delayAsTheChain (dry, ParallelPath::dry);

    mixStage->process (dry, work);

    if (inputGains)
        outRamp->process (dry);

    if (isOn (mirror (Mirror::phaseFlip)))
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::negate (dry.getWritePointer (c), dry.getReadPointer (c), n);
}

void PluginProcessor::bypassHostBlock (juce::AudioBuffer<double>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    clipper->reset();
    clipper->advanceMeter (n);

    delayAsTheChain (buffer, ParallelPath::hostBypass);
}

void PluginProcessor::silenceLatencyPathsTurnedOn() noexcept
{
    // Called right before the switches are read for use, so a switch that another
    // thread turns on in the middle of a block is caught at its first use.
    const bool os = isOn (mirror (Mirror::osSwitch));
    const bool soul = os && isOn (mirror (Mirror::soul));
    const unsigned running = (os ? osPath : 0u) | (soul ? soulPath : 0u)
                           | (soul && isOn (mirror (Mirror::overDrive)) ? overDrivePath : 0u)
                           | (os && isOn (mirror (Mirror::limiterMode)) ? outputBankPath : 0u)
                           | (isOn (mirror (Mirror::lookAhead)) ? lookAheadPath : 0u);
    const unsigned turnedOn = running & ~latencyPathsRunning;
    latencyPathsRunning = running;

    if ((turnedOn & osPath) != 0)
    {
        bankA.silenceLines();
        bankA.silenceFilters();
    }
    // The host's bypassed blocks run the channels' lines with OS SW alone.
    if ((turnedOn & (osPath | soulPath)) != 0)
        processor1.getBank().silenceLines();
    if ((turnedOn & (osPath | soulPath | overDrivePath)) != 0)
        processor2.getBank().silenceLines();
    if ((turnedOn & outputBankPath) != 0)
    {
        bankB.silenceLines();
        bankB.silenceFilters();
    }
    if ((turnedOn & lookAheadPath) != 0)
    {
        auto& compressor = processor1.getCompressor();
        compressor.audioDelay.reset();
        compressor.keyDelay.reset();
    }
}

bool PluginProcessor::delaysParallelPaths() const noexcept
{
    // The switches under which delayAsTheChain delays the dry signal and the bypass copy.
    return isOn (mirror (Mirror::osSwitch)) || isOn (mirror (Mirror::lookAhead));
}

void PluginProcessor::delayAsTheChain (juce::AudioBuffer<double>& buffer, ParallelPath path) noexcept
{
    silenceLatencyPathsTurnedOn();

    // The terms of the reported latency: the channels' banks while Soul runs them
    // (the second channel's while OverDrive puts it in series), the main bank and,
    // with a limiter mode, the output bank, all while OS SW is on; the look-ahead.
    // The host's bypassed blocks take the channels' lines whatever Soul says.
    const bool dryPath = path == ParallelPath::dry;
    if (isOn (mirror (Mirror::osSwitch)))
    {
        if (path == ParallelPath::hostBypass || isOn (mirror (Mirror::soul)))
        {
            (dryPath ? processor1.getMixLine() : processor1.getBypassLine()).process (buffer);
            if (isOn (mirror (Mirror::overDrive)))
                (dryPath ? processor2.getMixLine() : processor2.getBypassLine()).process (buffer);
        }
        const int bankLine = dryPath ? mainBankMixLine : mainBankBypassLine;
        bankA.getDelay (bankLine).process (buffer);
        if (isOn (mirror (Mirror::limiterMode)))
            bankB.getDelay (bankLine).process (buffer);
    }

    if (isOn (mirror (Mirror::lookAhead)))
    {
        auto& compressor = processor1.getCompressor();
        (dryPath ? compressor.audioDelay : compressor.keyDelay).process (buffer);
    }
}
