// The processor's output stages: limiter (mode 1), clipper (mode 2) and hiss.

#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"

#include <cmath>

namespace
{
constexpr double outputMeterFallSeconds = 0.5;
constexpr double limiterPrepareReleaseMs = 10.0;   // detector time multiplier until the re-apply
constexpr double clipperPrepareThresholdDb = 0.0;
constexpr double clipperPrepareKneeDb = 1.0;

constexpr float hissQ = 0.707f;
constexpr float hissFallbackCutoffHz = 5.0f;
constexpr int hissShapeSine = 1;
constexpr float hissSaturatorCutoffHz = 20.0f;   // its offset filter
constexpr double hissFloorDb = -100.0;
constexpr double hissLevelDbAtPrepare = -91.9;

/** Runs stage (juce::dsp::AudioBlock<double>&) on the buffer, through the bank
    while oversampling is on. */
template <typename Stage>
void runOutputStage (OversamplerBank& bank, bool oversampled, juce::AudioBuffer<double>& buffer, Stage&& stage) noexcept
{
    if (oversampled)
    {
        bank.process (buffer, stage);
        return;
    }

    juce::dsp::AudioBlock<double> block (buffer);
    stage (block);
}
} // namespace

void PluginProcessor::applyOutputLimiter (juce::AudioBuffer<double>& buffer, StereoBiquad* preFilter) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    silenceLatencyPathsTurnedOn();   // the output bank is read here, late in the block

    const bool oversampled = mirror (Mirror::osSwitch) != 0.0f;
    // At the base rate a settled filter before the limiter steps inside the
    // limiter's loop, where its recurrence costs next to nothing.
    SmoothedIIR::Settled filters[2];
    if (preFilter != nullptr && ! oversampled && preFilter->takeSettled (filters, buffer.getNumChannels()))
    {
        juce::dsp::AudioBlock<double> block (buffer);
        outputLimiter->process (block, filters);
        preFilter->keepSettled (filters, buffer.getNumChannels());
    }
    else
    {
        if (preFilter != nullptr)
            preFilter->process (buffer);
        runOutputStage (bankB, oversampled, buffer,
                        [this] (juce::dsp::AudioBlock<double>& block) { outputLimiter->process (block); });
    }
    outputGainReduction.update (outputLimiter->getGainReductionDb(), n);
}

void PluginProcessor::applyClipper (juce::AudioBuffer<double>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    silenceLatencyPathsTurnedOn();   // the output bank is read here, late in the block

    runOutputStage (bankB, mirror (Mirror::osSwitch) != 0.0f, buffer,
                    [this] (juce::dsp::AudioBlock<double>& block) { clipper->process (block); });

    // The clipper's hold and fall count base-rate samples, also after an oversampled run.
    clipper->advanceMeter (n);
    outputGainReduction.update ((double) (float) clipper->getMeterDb(), n);
}

void PluginProcessor::addHiss (juce::AudioBuffer<double>& buffer) noexcept
{
    // The hiss works on stereo layouts only (the editor hides its switch for mono).
    if (hissChannels < 2)
        return;

    const int channels = juce::jmin (buffer.getNumChannels(), hissBuffer.getNumChannels());
    const int total = buffer.getNumSamples();
    const int pieceSize = hissBuffer.getNumSamples();
    if (channels <= 0 || pieceSize <= 0)
        return;

    if (! (hissLevelDb == hissLevelDbOfGain))
    {
        hissGain = hissLevelDb > hissFloorDb ? std::pow (10.0, 0.05 * hissLevelDb) : 0.0;
        hissLevelDbOfGain = hissLevelDb;
    }
    const double level = hissGain;

    for (int start = 0; start < total; start += pieceSize)
    {
        const int n = juce::jmin (pieceSize, total - start);
        juce::AudioBuffer<double> copy (hissBuffer.getArrayOfWritePointers(), channels, 0, n);
        for (int c = 0; c < channels; ++c)
            copy.copyFrom (c, 0, buffer, c, start, n);

        hissSaturator->process (copy);
        hissHighPass->process (copy);

        for (int c = 0; c < channels; ++c)
            buffer.addFrom (c, start, copy, c, 0, n, level);
    }
}

void PluginProcessor::prepareOutputStages (const juce::dsp::ProcessSpec& spec)
{
    hissHighPass->prepare (spec);
    hissHighPass->q[0] = hissHighPass->q[1] = hissQ;
    hissHighPass->updateCoefficients();
    hissHighPass->gain[0] = hissHighPass->gain[1] = 1.0f;
    hissHighPass->updateCoefficients();
    const float cutoff = hissCutoff > 0.0 ? (float) hissCutoff : hissFallbackCutoffHz;
    hissHighPass->setFrequency (cutoff, cutoff);

    hissSaturator->prepare (spec);
    hissSaturator->setShape (hissShapeSine);
    hissSaturator->setCutoff (hissSaturatorCutoffHz);
    hissSaturator->setDrive ((float) hissDrive);

    hissLevelDb = hissLevelDbAtPrepare;
    hissChannels = (int) spec.numChannels;
    hissBuffer.setSize (juce::jmax (1, (int) spec.numChannels), juce::jmax (1, (int) spec.maximumBlockSize));
    hissBuffer.clear();
}

void PluginProcessor::prepareLimiterAndClipper (const juce::dsp::ProcessSpec& spec)
{
    outputLimiter->reset();
    outputLimiter->threshold.store ((double) mirror (Mirror::limiterThreshold));
    outputLimiter->updateSettings();
    outputLimiter->release.store (limiterPrepareReleaseMs);
    outputLimiter->updateSettings();
    outputLimiter->prepare (spec);

    outputGainReduction.prepare (spec.sampleRate, outputMeterFallSeconds, 0.0);

    clipper->prepare (spec);
    clipper->setThreshold (clipperPrepareThresholdDb);
    clipper->kneeDb.store (clipperPrepareKneeDb);
}
