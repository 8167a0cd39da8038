#include "dsp/channel/SubProcessor.h"

#include "dsp/core/RandomTolerance.h"
// The knee, ratio and Sc/HPF parameters are indices into the product's step
// tables; the parameter texts and the editor read the same tables, so they live
// with the processor's constants and this one DSP source reaches up to them.
#include "processor/StepTables.h"

#include <cmath>

namespace
{
constexpr float initialOversampling = 1.0f;

// The channel whose ratio parameter is an index into the stepped ratio curves;
// any other channel receives the ratio itself.
constexpr const char* steppedRatioName = "processor1";
constexpr float initialLink = 4.0f;   // percent

// Saturation pre-stage and colour section.
constexpr float pairDrive = 0.023f;
constexpr float saturatorDrive = 0.04375f;   // |-9| * 0.075 / 36 + 0.025
constexpr float saturatorCutoffHz = 11.0f;
constexpr int saturatorShapeSine = 1;
constexpr float quadTone = 0.019f;           // chain B drives 0.023, chain A 0.02718, gain 10^-0.002375
constexpr float filterQ = 0.707f;

// Key and colour filters: frequency in Hz, gain factor.
constexpr float scHighPassInitialHz = 19.0f;
constexpr float scHighPassFloorHz = 5.0f;
constexpr float scBand1Hz = 666.0f, scBand2Hz = 2530.0f;
constexpr float scHighShelf1Hz = 700.0f, scHighShelf2Hz = 45.0f, scLowShelfHz = 9000.0f, keyPeakHz = 45.0f;
constexpr float colourPeak1Hz = 800.0f, colourPeak2Hz = 2520.0f;
const float scHighShelf2Gain = (float) std::pow (10.0, 0.0015);
const float scLowShelfGain = (float) std::pow (10.0, 0.2315);
const float keyPeakGain = std::pow (10.0f, 0.002f);

// Transformer stage: a resonant low band (TXTR, dry plus band-pass) and a
// high-pass (TXHP), each with its gain wobble.
constexpr int txtrMode = 5, txhpMode = 1;
constexpr double txhpCutoffHz = 22.99, txhpQ = 0.575, txhpTolerancePercent = 0.1, txhpPeriodMs = 60.0;
constexpr double txtrCutoffHz = 18.0, txtrQ = 1.41, txtrBaseGain = 1.377, txtrTolerancePercent = 1.6,
                 txtrPeriodMs = 30.0;

// Meters: dB shown before the first block, fall times in seconds.
constexpr double meterRestDb = -50.0;
constexpr double channelMeterFallSeconds = 0.5;
constexpr double linkedMeterFallSeconds = 0.4;

// Detector corner from PSI: 100 Hz moved by 15.3 Hz per unit, within 10 ... 1000 Hz.
constexpr float psiCornerMinHz = 10.0f, psiCornerMaxHz = 1000.0f;

// Drift: each term fires after a base interval (ms) stretched by a random part;
// amounts are percent of one (randomTolerance).
constexpr double ratioIntervalMs = 39.0, peak1IntervalMs = 16.0, peak2IntervalMs = 7.0;
constexpr double ratioIntervalSpread = 0.15, ratioAmount = 0.1;
constexpr double peak1IntervalSpread = 0.15, peak1GainAmount = 0.35, peak1QAmount = 0.35;
constexpr double peak2IntervalSpread = 0.15, peak2GainAmount = 0.35, peak2QAmount = 0.35;

/** A stored value used as a table index: truncated toward zero and kept inside
    the table; NaN gives index 0. */
template <std::size_t N>
std::size_t tableIndex (float value) noexcept
{
    if (! (value >= 1.0f))
        return 0;
    return value >= (float) N ? N - 1 : (std::size_t) value;
}

/** (int) value without undefined behaviour for NaN or huge values (which give 0). */
int truncated (float value) noexcept
{
    return std::abs (value) < 2.0e9f ? (int) value : 0;
}

bool isOn (float value) noexcept
{
    return value != 0.0f;   // a NaN counts as on
}
} // namespace

SubProcessor::SubProcessor (stk::DSPHost& hostToUse, const juce::String& nameToUse)
    : clock (&audioClock),
      name (nameToUse),
      steppedRatio (nameToUse.equalsIgnoreCase (steppedRatioName)),
      compressor (std::make_unique<CompressorStage> (nameToUse)),
      sidechainLimiter (std::make_unique<DualStageLimiter>()),
      colourPair (&hostToUse),
      colourQuad (&hostToUse),
      scHighPass (std::make_unique<StereoBiquad> (StereoBiquad::highPass)),
      scBand1 (std::make_unique<StereoBiquad> (StereoBiquad::bandPass)),
      scBand2 (std::make_unique<StereoBiquad> (StereoBiquad::bandPass)),
      scHighShelf1 (std::make_unique<StereoBiquad> (StereoBiquad::highShelf)),
      scLowShelf (std::make_unique<StereoBiquad> (StereoBiquad::lowShelf)),
      scHighShelf2 (std::make_unique<StereoBiquad> (StereoBiquad::highShelf)),
      keyPeak (std::make_unique<StereoBiquad> (StereoBiquad::peak)),
      colourPeak1 (std::make_unique<StereoBiquad> (StereoBiquad::peak)),
      colourPeak2 (std::make_unique<StereoBiquad> (StereoBiquad::peak)),
      prePair (&hostToUse),
      saturator (makeY_418 (&hostToUse)),
      inGain (makeGainRamp()),
      outGain (makeGainRamp()),
      bank (std::make_unique<OversamplerBank>())
{
    for (auto& p : params)
        p.store (0.0f);
    params[oversampling].store (initialOversampling);
    params[link].store (initialLink);

    // The pre-stage is framed by unity gains, also before the first prepare.
    inGain->jumpTo (1.0);
    outGain->jumpTo (1.0);
}

SubProcessor::~SubProcessor() = default;

void SubProcessor::setPosition (int positionInChain, int channelCount) noexcept
{
    position = positionInChain;
    numChannels.store (channelCount);
}

//==============================================================================
// setParameter by index:
//  0 side chain on: stored (the processor picks the key)
//  1 ratio feel: stored; selects the second ratio curve for "processor1" at the next ratio drift
//  2 side-chain high-pass feel: stored; the high-pass frequency is recomputed (as index 10)
//  3 look-ahead: stored; non-zero runs the compressor with look-ahead
//  4 threshold (dB), 6 attack, 7 release (detector time multipliers): to the compressor
//  5 ratio: stored; the ratio drift applies it (an index 0 ... 6 into the ratio curve for
//    "processor1", the ratio itself for any other name)
//  8 knee: index into the knee curve (dB)
//  9 dynamics: key limiter threshold (dB); the limiter runs only below 0
// 10 side-chain high-pass index into the high-pass curve of the feel; index 0 designs 5 Hz
//    (the filter runs only for an index above 0)
// 12 oversampling on, 13 oversampling type: the colour section's bank, then the latency
// 14 PSI: detector corner 100 + 15.3 * value Hz, within 10 ... 1000 Hz
// 15 link (percent), 16 soul (pre-stage and colour section), 17 sub (skips the transformers)
void SubProcessor::setParameter (int index, float value) noexcept
{
    if (index < 0 || index >= numParams || index == unused)
        return;

    params[(size_t) index].store (value);

    switch (index)
    {
        case scHpfFeel:
        case scHpfIndex:
            applyScHpfIndex();
            break;
        case threshold:
            setCompressor (&CompressorStage::thresholdDb, (double) value);
            break;
        case attack:
            setCompressor (&CompressorStage::attack, (double) value);
            break;
        case release:
            setCompressor (&CompressorStage::release, (double) value);
            break;
        case knee:
            setCompressor (&CompressorStage::kneeDb, (double) steps::kneeCurve[tableIndex<steps::kneeCurve.size()> (value)]);
            break;
        case dynamics:
            sidechainLimiter->threshold.store ((double) value);
            sidechainLimiter->updateSettings();
            break;
        case oversampling:
            bank->enabled.store (truncated (value) != 0);
            bank->updateStage();
            updateLatency();
            break;
        case oversamplingType:
            bank->type.store (truncated (value));
            bank->updateStage();
            updateLatency();
            break;
        case soul:
            updateLatency();
            break;
        case psi:
        {
            // Single precision, in this order, as the corner has always been computed.
            const float corner = value * 1.7f / 10.0f * 900.0f / 10.0f + 100.0f;
            compressor->detector.corner.store (juce::jlimit (psiCornerMinHz, psiCornerMaxHz, corner));
            compressor->detector.updateCoefficients();
            break;
        }
        default:
            break;
    }
}

void SubProcessor::setCompressor (std::atomic<double> CompressorStage::* setting, double value) noexcept
{
    ((*compressor).*setting).store (value);
    compressor->updateCoefficients();
}

float SubProcessor::getParameter (int index) const noexcept
{
    return index >= 0 && index < numParams ? params[(size_t) index].load() : 0.0f;
}

void SubProcessor::applyScHpfIndex() noexcept
{
    const auto i = tableIndex<steps::scHpfCurveA.size()> (params[scHpfIndex].load());
    const float f = params[scHpfFeel].load() == 0.0f ? steps::scHpfCurveA[i] : steps::scHpfCurveB[i];
    scHpfFrequency.store (f > 0.0f ? f : scHighPassFloorHz);
    scHpfPending.store (true);
}

void SubProcessor::updateLatency() noexcept
{
    const bool counts = isOn (params[oversampling].load()) && isOn (params[soul].load());
    const float newLatency = counts ? (float) bank->latencySamples.load() : 0.0f;
    if (newLatency != latencySamples.load())
        latencySamples.store (newLatency);
}

//==============================================================================
void SubProcessor::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    numChannels.store ((int) spec.numChannels);

    prePair.prepare (spec, 0.0f);
    prePair.setDrive (pairDrive, pairDrive);

    saturator->prepare (spec);
    saturator->setShape (saturatorShapeSine);
    saturator->setDrive (saturatorDrive);
    saturator->setCutoff (saturatorCutoffHz);

    scHighPass->prepare (spec);
    scHighPass->setFrequency (scHighPassInitialHz, scHighPassInitialHz);

    compressor->prepare (spec);
    compressor->resetDetector();

    grLeft.prepare (spec.sampleRate, channelMeterFallSeconds, meterRestDb);
    grRight.prepare (spec.sampleRate, channelMeterFallSeconds, meterRestDb);
    grLinked.prepare (spec.sampleRate, linkedMeterFallSeconds, meterRestDb);

    colourPair.prepare (spec, 0.0f);
    colourPair.setDrive (pairDrive, pairDrive);
    colourQuad.prepare (spec);
    colourQuad.setTone (quadTone, pairDrive, pairDrive);

    prepareFilters();

    sidechainLimiter->prepare (spec);
    keyLimiterReduction.store (0.0f, std::memory_order_relaxed);
    prepareTransformers();

    inGain->jumpTo (1.0);
    outGain->jumpTo (1.0);

    bank->prepare (spec);
    updateLatency();

    const int channels = juce::jmax (1, (int) spec.numChannels);
    const int block = juce::jmax (1, (int) spec.maximumBlockSize);
    for (auto* b : { &keyBuffer, &bandBuffer1, &bandBuffer2 })
    {
        b->setSize (channels, block);
        b->clear();
    }

    processedSamples = 0;
    ratioDriftTime = peak1DriftTime = peak2DriftTime = neverFired;
    prepared = true;
}

void SubProcessor::prepareFilters()
{
    for (auto* f : { scBand1.get(), scBand2.get(), scHighShelf1.get(), scHighShelf2.get(), scLowShelf.get(),
                     keyPeak.get(), colourPeak1.get(), colourPeak2.get() })
    {
        f->prepare (spec);
        f->q[0] = f->q[1] = filterQ;
    }

    const auto design = [] (StereoBiquad& f, float hz, float gainFactor)
    {
        f.gain[0] = f.gain[1] = gainFactor;
        f.setFrequency (hz, hz);
    };

    design (*scBand1, scBand1Hz, 1.0f);
    design (*scBand2, scBand2Hz, 1.0f);
    design (*scHighShelf1, scHighShelf1Hz, 1.0f);
    design (*scHighShelf2, scHighShelf2Hz, scHighShelf2Gain);
    design (*scLowShelf, scLowShelfHz, scLowShelfGain);
    design (*keyPeak, keyPeakHz, keyPeakGain);
    design (*colourPeak1, colourPeak1Hz, 1.0f);
    design (*colourPeak2, colourPeak2Hz, 1.0f);
}

void SubProcessor::prepareTransformers()
{
    txtr.mode = txtrMode;
    txhp.mode = txhpMode;
    txtr.prepare (spec);
    txhp.prepare (spec);

    txhp.cutoff = txhpCutoffHz;
    txhp.Q = txhpQ;
    txhp.updateCoefficients();
    txhp.tolerance.store (txhpTolerancePercent);
    txhp.period = txhpPeriodMs;

    txtr.cutoff = txtrCutoffHz;
    txtr.Q = txtrQ;
    txtr.updateCoefficients();
    txtr.baseGain.store (txtrBaseGain);
    txtr.tolerance.store (txtrTolerancePercent);
    txtr.period = txtrPeriodMs;

    // A gain for the new settings now, not one period later.
    for (auto* t : { &txhp, &txtr })
    {
        t->timerCallback (t->timerId);
        t->restartTimer();
    }
}

void SubProcessor::restartTransformerTimers()
{
    txhp.restartTimer();
    txtr.restartTimer();
}

void SubProcessor::useTimerPacer (TimerPacer* pacer)
{
    txhp.useTimerPacer (pacer);
    txtr.useTimerPacer (pacer);
}

//==============================================================================
void SubProcessor::process (juce::AudioBuffer<double>& io, const juce::AudioBuffer<double>& key) noexcept
{
    const int channels = juce::jmin (io.getNumChannels(), keyBuffer.getNumChannels());
    const int total = io.getNumSamples();
    if (! prepared || channels <= 0 || total <= 0)
        return;

    if (scHpfPending.load (std::memory_order_relaxed) && scHpfPending.exchange (false))
    {
        const float f = scHpfFrequency.load();
        scHighPass->setFrequency (f, f);
    }

    const int pieceSize = keyBuffer.getNumSamples();
    for (int start = 0; start < total; start += pieceSize)
    {
        const int n = juce::jmin (pieceSize, total - start);
        juce::AudioBuffer<double> piece (io.getArrayOfWritePointers(), channels, start, n);
        processPiece (piece, key, start);
    }
}

void SubProcessor::standStill (int numSamples) noexcept
{
    if (! prepared || numSamples <= 0)
        return;
    grLeft.update (0.0, numSamples);
    grRight.update (0.0, numSamples);
    grLinked.update (0.0, numSamples);
    keyLimiterReduction.store (0.0f, std::memory_order_relaxed);
    soulRan = false;   // soul's stages keep the audio of the last block this channel ran
}

void SubProcessor::processPiece (juce::AudioBuffer<double>& io, const juce::AudioBuffer<double>& key,
                                 int keyStart) noexcept
{
    const int channels = io.getNumChannels();
    const int n = io.getNumSamples();

    if (params[sub].load() == 0.0f)
    {
        API5500<double>::processCascade (txtr, txhp, io);
    }

    const bool soulOn = isOn (params[soul].load());
    if (soulOn && ! soulRan)
        silenceSoul();   // its stages hold the audio of the last time soul ran
    soulRan = soulOn;

    if (soulOn)
    {
        inGain->process (io);
        saturator->process (io);
        prePair.process (io);
        outGain->process (io);
    }

    applyDrift();
    processedSamples += n;

    // The key copy: a key with fewer channels repeats its last one, and samples
    // it lacks are silent.
    juce::AudioBuffer<double> k (keyBuffer.getArrayOfWritePointers(), channels, 0, n);
    const int keyChannels = key.getNumChannels();
    const int available = juce::jlimit (0, n, key.getNumSamples() - keyStart);
    if (channels == 2 && keyChannels >= 2 && available == n)
    {
        // A stereo key with every sample: the key filters read it where it is.
        filterSidechain (k, &key, keyStart);
    }
    else
    {
        for (int c = 0; c < channels; ++c)
        {
            if (keyChannels > 0 && available > 0)
                k.copyFrom (c, 0, key, juce::jmin (c, keyChannels - 1), keyStart, available);
            if (available < n)
                k.clear (c, available, n - available);
        }
        filterSidechain (k, nullptr, 0);
    }

    if (scLimiterEnabled.load() != 0 && params[dynamics].load() < 0.0f)
    {
        sidechainLimiter->process (juce::dsp::AudioBlock<double> (k));
        keyLimiterReduction.store ((float) sidechainLimiter->getGainReductionDb(), std::memory_order_relaxed);
    }

    keyPeak->process (k);
    runCompressor (io, k);

    const bool colourOversampled = soulOn && params[oversampling].load() != 0.0f;
    if (colourOversampled && ! colourBankRan)
        bank->silenceFilters();   // they hold the audio of the last time they ran
    colourBankRan = colourOversampled;

    if (! soulOn)
        return;

    if (! colourOversampled)
    {
        juce::dsp::AudioBlock<double> block (io);
        processColour (block);
    }
    else
    {
        bank->process (io, [this] (juce::dsp::AudioBlock<double>& block) { processColour (block); });
    }
}

void SubProcessor::processColour (juce::dsp::AudioBlock<double>& block) noexcept
{
    StereoBiquad* const peaks[] { colourPeak1.get(), colourPeak2.get() };
    StereoBiquad::processCascade (peaks, 2, block);
    colourPair.processBlock (block);
    colourQuad.processBlock (block);
}

void SubProcessor::silenceSoul() noexcept
{
    // The pre-stage and the colour section; the colour section's bank is cleared
    // where it comes back on (also without a change of soul).
    saturator->silence();
    prePair.silence();
    colourPeak1->silence();
    colourPeak2->silence();
    colourPair.silence();
    colourQuad.silence();
}

void SubProcessor::filterBandsAndShelves (juce::AudioBuffer<double>& k) noexcept
{
    const int channels = k.getNumChannels();
    const int n = k.getNumSamples();
    StereoBiquad* const bands[] { scBand1.get(), scBand2.get() };
    StereoBiquad* const shelves[] { scHighShelf1.get(), scHighShelf2.get(), scLowShelf.get() };
    if (StereoBiquad::addParallelThenCascade (bands, 2, shelves, 3, k))
        return;

    if (! StereoBiquad::addParallel (bands, 2, k))
    {
        juce::AudioBuffer<double> band1 (bandBuffer1.getArrayOfWritePointers(), channels, 0, n);
        juce::AudioBuffer<double> band2 (bandBuffer2.getArrayOfWritePointers(), channels, 0, n);
        for (int c = 0; c < channels; ++c)
        {
            band1.copyFrom (c, 0, k, c, 0, n);
            band2.copyFrom (c, 0, k, c, 0, n);
        }
        scBand1->process (band1);
        scBand2->process (band2);
        for (int c = 0; c < channels; ++c)
        {
            k.addFrom (c, 0, band1, c, 0, n);
            k.addFrom (c, 0, band2, c, 0, n);
        }
    }
    StereoBiquad::processCascade (shelves, 3, k);
}

void SubProcessor::filterSidechain (juce::AudioBuffer<double>& k, const juce::AudioBuffer<double>* source,
                                    int sourceStart) noexcept
{
    const int channels = k.getNumChannels();
    const int n = k.getNumSamples();
    const bool highPass = params[scHpfIndex].load() > 0.0f && scHpfEnabled.load() != 0;

    // Two emphasis bands added to the key, then the shelves: without the high-pass
    // the pass that runs them can read the source where it is.
    StereoBiquad* const bands[] { scBand1.get(), scBand2.get() };
    StereoBiquad* const shelves[] { scHighShelf1.get(), scHighShelf2.get(), scLowShelf.get() };
    const bool readSource = source != nullptr && ! highPass
                            && StereoBiquad::addParallelThenCascade (bands, 2, shelves, 3, k, source, sourceStart);
    if (! readSource)
    {
        if (source != nullptr)
            for (int c = 0; c < channels; ++c)
                k.copyFrom (c, 0, *source, c, sourceStart, n);
        if (highPass)
            scHighPass->process (k);
        filterBandsAndShelves (k);
    }

    // Stereo link: each channel moves toward the mid by link percent. Written as a
    // crossfade so that 0 % keeps each channel and 100 % gives both exactly the mid.
    if (linkEnabled.load() != 0 && numChannels.load() == 2 && channels >= 2)
    {
        const double m = (double) params[link].load() / 100.0;
        double* left = k.getWritePointer (0);
        double* right = k.getWritePointer (1);
        for (int i = 0; i < n; ++i)
        {
            const double mid = (left[i] + right[i]) * 0.5;
            left[i] = left[i] * (1.0 - m) + mid * m;
            right[i] = right[i] * (1.0 - m) + mid * m;
        }
    }
}

void SubProcessor::runCompressor (juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& k) noexcept
{
    // The look-ahead rings hold the audio of the last time they ran.
    const bool lookAheadOn = params[lookAhead].load() != 0.0f;
    if (lookAheadOn && ! lookAheadRan)
        compressor->silenceLookAhead();
    lookAheadRan = lookAheadOn;

    const auto gr = lookAheadOn ? compressor->processBlockLookAhead (io, k) : compressor->processBlock (io, k);
    const int n = io.getNumSamples();
    grLeft.update (gr.first, n);
    grRight.update (gr.second, n);
    grLinked.update ((gr.first + gr.second) / 2.0, n);
}

//==============================================================================
// Drift: once per block, each term fires when its randomly stretched interval has
// passed since it last fired. The key limiter's threshold does not drift.
void SubProcessor::applyDrift() noexcept
{
    const auto draw = [this] (double percent) { return randomTolerance (percent, driftRandom); };
    const std::int64_t now = clock (processedSamples);
    const double msPerSample = 1000.0 / spec.sampleRate;
    const auto elapsedMs = [&] (std::int64_t since) { return (double) (now - since) * msPerSample; };

    if (elapsedMs (ratioDriftTime) >= (1.0 + draw (ratioIntervalSpread)) * ratioIntervalMs)
    {
        const float stored = params[ratio].load();
        double base = (double) stored;
        if (steppedRatio)
        {
            const auto& curve = params[ratioFeel].load() != 0.0f ? steps::ratioCurveB : steps::ratioCurveA;
            base = (double) curve[tableIndex<steps::ratioCurveA.size()> (stored)];
        }
        compressor->ratio.store ((double) (float) (base * (1.0 + draw (ratioAmount))));
        compressor->updateCoefficients();
        ratioDriftTime = now;
    }

    const auto driftPeak = [&] (StereoBiquad& peak, std::int64_t& lastTime, double intervalMs, double spread,
                                double gainAmount, double qAmount)
    {
        if (elapsedMs (lastTime) < (1.0 + draw (spread)) * intervalMs)
            return;
        peak.gain[0] = peak.gain[1] = (float) (1.0 + draw (gainAmount));
        peak.q[0] = peak.q[1] = (float) (1.0 + draw (qAmount));
        peak.updateCoefficients();
        lastTime = now;
    };

    driftPeak (*colourPeak1, peak1DriftTime, peak1IntervalMs, peak1IntervalSpread, peak1GainAmount, peak1QAmount);
    driftPeak (*colourPeak2, peak2DriftTime, peak2IntervalMs, peak2IntervalSpread, peak2GainAmount, peak2QAmount);
}
