/*
 * Filters the audio through a peak band whose gain follows the level of a band-limited key.
 * Settings arrive as atomics plus a bit in a pending mask, and the processing side turns them into
 * coefficients at the start of a block. Within a block the peak filters io, the key is filtered in
 * place, two envelopes run over it, and the resulting reduction sets the band gain that the next
 * block hears. Two stages can also run in series in shared loops, with the same order of steps
 * inside each stage.
 */
#include "dsp/channel/Y64.h"

namespace
{
constexpr float fallbackFrequencyHz = 5.0f;   // for frequencies of 0 Hz or below

// A reduction of the detectors in dB, limited to the band's range of movement.
float limitedReduction (float gainDb) noexcept
{
    // A positive input becomes 0, so the detector can't push the band the opposite way: +2 dB
    // gives no movement.
    return juce::jlimit (-Y64::maxBandMoveDb, 0.0f, gainDb);
}
} // namespace

void Y64::setParameter (int index, float value) noexcept
{
    // Keeps both the array access and the bit taken from the index in range.
    if (index < 0 || index >= numParams)
        return;

    // The value is stored before its pending bit is set, so whoever takes the bit finds this value
    // or a newer one.
    params[(size_t) index].store (value);

    // The detector settings go to both compressors at once; the audio thread
    // derives their coefficients.
    std::atomic<double> SampleCompressor::* setting = nullptr;
    // Peak, filter, listen and direction settings leave the pointer null; they are read from
    // params instead.
    switch (index)
    {
        case thresholdDb: setting = &SampleCompressor::thresholdDb; break;
        case attack:      setting = &SampleCompressor::attack; break;
        case release:     setting = &SampleCompressor::release; break;
        case ratio:       setting = &SampleCompressor::ratio; break;
        case kneeDb:      setting = &SampleCompressor::kneeDb; break;
        default: break;
    }

    if (setting != nullptr)
        for (auto* c : { &compressorLeft, &compressorRight })
            (c->*setting).store ((double) value);

    // Merging with OR keeps bits from earlier changes that no block has taken yet.
    pending.fetch_or (bitFor (index));
}

float Y64::getParameter (int index) const noexcept
{
    return index >= 0 && index < numParams ? params[(size_t) index].load() : 0.0f;
}

void Y64::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    peak.prepare (spec);

    for (auto* f : { &lowPass, &highPass })
    {
        f->prepare (spec);
        // The Q is fixed here, before the update that derives coefficients from it; no parameter
        // changes it later.
        f->q[0] = f->q[1] = filterQ;
        f->updateCoefficients();
    }

    compressorLeft.prepare (spec.sampleRate);
    compressorRight.prepare (spec.sampleRate);
}

void Y64::applyPendingSettings() noexcept
{
    // Most blocks find nothing pending: a plain load spares them the exchange.
    if (pending.load (std::memory_order_relaxed) == 0)
        return;
    // Takes and clears the whole mask in one step. A bit set after this stays for the next block,
    // which at worst applies the same value twice.
    const std::uint32_t mask = pending.exchange (0);
    if (mask == 0)
        return;

    const auto value = [this] (int index) { return params[(size_t) index].load(); };

    if ((mask & bitFor (peakOn)) != 0)
        peak.setBypass (value (peakOn) == 0.0f);

    // The three peak settings share one redesign, however many of them changed.
    if ((mask & (bitFor (peakFrequency) | bitFor (peakQ) | bitFor (peakGainDb))) != 0)
    {
        if ((mask & bitFor (peakFrequency)) != 0)
        {
            const float f = value (peakFrequency);
            peak.frequency[0] = peak.frequency[1] = f > 0.0f ? f : fallbackFrequencyHz;
        }
        if ((mask & bitFor (peakQ)) != 0)
            peak.q[0] = peak.q[1] = value (peakQ);
        // Stored as a linear factor: 6 dB becomes about 2.0. This puts the static gain in place
        // for the current block; updateBandGains adds the reduction again at its end.
        if ((mask & bitFor (peakGainDb)) != 0)
            peak.gain[0] = peak.gain[1] = juce::Decibels::decibelsToGain (value (peakGainDb));
        peak.updateCoefficients();
    }

    if ((mask & bitFor (lowPassFrequency)) != 0)
        lowPass.setFrequency (value (lowPassFrequency), value (lowPassFrequency));
    if ((mask & bitFor (highPassFrequency)) != 0)
        highPass.setFrequency (value (highPassFrequency), value (highPassFrequency));

    constexpr std::uint32_t detectorBits = bitFor (dynamicCut) | bitFor (thresholdDb) | bitFor (attack)
                                           | bitFor (release) | bitFor (ratio) | bitFor (kneeDb);
    if ((mask & detectorBits) != 0)
    {
        compressorLeft.updateCoefficients();
        compressorRight.updateCoefficients();
    }
}

// Turns the detectors' last reductions into the band's gain per channel. With a static gain of 3
// dB and a reduction of -4 dB that is within the limit, cut gives 3 - 4 = -1 dB and boost gives 3
// + 4 = 7 dB. The peak has already filtered the current block, so the move is heard from the next
// one.
void Y64::updateBandGains() noexcept
{
    const float c0 = limitedReduction (compressorLeft.lastGainDb);
    const float c1 = limitedReduction (compressorRight.lastGainDb);
    const float staticDb = params[peakGainDb].load();

    // Cut follows the reduction down; boost mirrors it upward.
    const bool cut = params[dynamicCut].load() == 1.0f;
    const float left = juce::Decibels::decibelsToGain (cut ? staticDb + c0 : staticDb - c0);
    const float right = juce::Decibels::decibelsToGain (cut ? staticDb + c1 : staticDb - c1);

    // The same gains give the same design: only a move is designed.
    const float newRight = right > 0.0f ? right : left;
    if (left == peak.gain[0] && newRight == peak.gain[1])
        return;
    peak.gain[0] = left;
    peak.gain[1] = newRight;
    peak.updateCoefficients();
}

void Y64::equalise (juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& key) noexcept
{
    // Must come before the filters run, so that this block already uses the new settings.
    applyPendingSettings();

    peak.process (io);
    StereoBiquad* const keyFilters[] { &lowPass, &highPass };
    StereoBiquad::processCascade (keyFilters, 2, key);

    // Copied after the key filters, so listening plays the band-limited key in place of the peak's
    // output. Channels or samples beyond the key's size keep that output.
    if (params[listen].load() != 0.0f)
        for (int c = 0; c < juce::jmin (io.getNumChannels(), key.getNumChannels()); ++c)
            io.copyFrom (c, 0, key, c, 0, juce::jmin (io.getNumSamples(), key.getNumSamples()));
}

// Advances the envelopes over all samples but the last, which finishDetectors handles: of 512
// samples, 0 to 510 run here and 511 there. A one-sample block therefore has nothing to do here.
void Y64::advanceEnvelopes (const juce::AudioBuffer<double>& key) noexcept
{
    const int n = key.getNumSamples();
    const int detected = juce::jmin (2, key.getNumChannels());
    if (n <= 1 || detected <= 0)
        return;

    if (detected == 2)
    {
        // Both channels' recurrences in one loop, so that they overlap in time.
        const double* k0 = key.getReadPointer (0);
        const double* k1 = key.getReadPointer (1);
        // The loop works on local copies, so the states must be written back afterwards or the
        // block's progress is lost.
        auto e0 = compressorLeft.envelope;
        auto e1 = compressorRight.envelope;
        for (int i = 0; i < n - 1; ++i)
        {
            e0.advance (k0[i]);
            e1.advance (k1[i]);
        }
        compressorLeft.envelope.state = e0.state;
        compressorRight.envelope.state = e1.state;
        return;
    }

    // A mono key drives the left detector alone; the right envelope stays where it was.
    const double* k = key.getReadPointer (0);
    for (int i = 0; i < n - 1; ++i)
        compressorLeft.envelope.advance (k[i]);
}

void Y64::finishDetectors (const juce::AudioBuffer<double>& key) noexcept
{
    // The detectors only measure, and only the gain of a block's last sample moves
    // the band: the envelope follows every sample, the curve runs once per block.
    const int n = key.getNumSamples();
    SampleCompressor* detectors[2] { &compressorLeft, &compressorRight };
    const int detected = juce::jmin (2, key.getNumChannels());

    for (int c = 0; c < detected; ++c)
    {
        auto& detector = *detectors[c];
        // An empty block has no last sample, and n - 1 would index before the buffer.
        if (n > 0)
            detector.computeGainDb (key.getReadPointer (c)[n - 1]);
        detector.envelope.flushState();
    }

    updateBandGains();
}

// The key must hold its signal on entry and comes back filtered. The detectors need that filtered
// key, hence this order.
void Y64::process (juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& key) noexcept
{
    equalise (io, key);
    advanceEnvelopes (key);
    finishDetectors (key);
}

// Does the work of both equalise calls in shared passes. Returning false tells the caller to run
// the stages one by one from io; true means the peaks and key filters are done but the envelopes
// are not.
bool Y64::filterInSeries (Y64& first, juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& firstKey, Y64& second,
                          juce::AudioBuffer<double>& secondKey) noexcept
{
    // A listening stage replaces io by its key: then the stages run one by one.
    if (first.params[listen].load() != 0.0f || second.params[listen].load() != 0.0f)
        return false;

    first.applyPendingSettings();
    second.applyPendingSettings();

    // Both bands in one pass, the second stage's key taken between them; then the
    // four key channels' band limits side by side.
    StereoBiquad* const peaks[] { &first.peak, &second.peak };
    // secondKey receives the signal between the two peaks, so the second stage reacts to what the
    // first has already shaped.
    if (! StereoBiquad::processCascadeTapped (peaks, 2, io, secondKey, firstKey))
        return false;

    StereoBiquad* const firstKeyFilters[] { &first.lowPass, &first.highPass };
    StereoBiquad* const secondKeyFilters[] { &second.lowPass, &second.highPass };
    if (! StereoBiquad::processCascadesTogether (firstKeyFilters, secondKeyFilters, 2, firstKey, secondKey))
    {
        StereoBiquad::processCascade (firstKeyFilters, 2, firstKey);
        StereoBiquad::processCascade (secondKeyFilters, 2, secondKey);
    }
    return true;
}

void Y64::processInSeries (Y64& first, juce::AudioBuffer<double>& io, juce::AudioBuffer<double>& firstKey, Y64& second,
                           juce::AudioBuffer<double>& secondKey) noexcept
{
    if (! filterInSeries (first, io, firstKey, second, secondKey))
    {
        const auto copyInto = [&io] (juce::AudioBuffer<double>& key)
        {
            for (int c = 0; c < juce::jmin (io.getNumChannels(), key.getNumChannels()); ++c)
                key.copyFrom (c, 0, io, c, 0, juce::jmin (io.getNumSamples(), key.getNumSamples()));
        };
        // This order matters: firstKey is taken before the first stage touches io, secondKey after
        // it, including the first stage's key if that stage is listening.
        copyInto (firstKey);
        first.equalise (io, firstKey);
        copyInto (secondKey);
        second.equalise (io, secondKey);
    }

    const int n = firstKey.getNumSamples();
    // One index runs over all four channels, so both keys need two channels and equal length.
    // Other shapes take the separate calls below.
    const bool bothStereo = firstKey.getNumChannels() >= 2 && secondKey.getNumChannels() >= 2
                            && secondKey.getNumSamples() == n;
    if (bothStereo && n > 1)
    {
        // The four recurrences in one loop: each keeps exactly its own arithmetic,
        // and they overlap in time instead of running one stage after the other.
        const double* a0 = firstKey.getReadPointer (0);
        const double* a1 = firstKey.getReadPointer (1);
        const double* b0 = secondKey.getReadPointer (0);
        const double* b1 = secondKey.getReadPointer (1);
        auto ea0 = first.compressorLeft.envelope;
        auto ea1 = first.compressorRight.envelope;
        auto eb0 = second.compressorLeft.envelope;
        auto eb1 = second.compressorRight.envelope;
        for (int i = 0; i < n - 1; ++i)
        {
            ea0.advance (a0[i]);
            ea1.advance (a1[i]);
            eb0.advance (b0[i]);
            eb1.advance (b1[i]);
        }
        first.compressorLeft.envelope.state = ea0.state;
        first.compressorRight.envelope.state = ea1.state;
        second.compressorLeft.envelope.state = eb0.state;
        second.compressorRight.envelope.state = eb1.state;
    }
    else
    {
        first.advanceEnvelopes (firstKey);
        second.advanceEnvelopes (secondKey);
    }

    // On both paths this consumes the last sample left out above, then moves each band for the
    // next block.
    first.finishDetectors (firstKey);
    second.finishDetectors (secondKey);
}
