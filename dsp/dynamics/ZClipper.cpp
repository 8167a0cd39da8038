#include "dsp/dynamics/ZClipper.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double floorDb = -100.0;

double dbToGain (double dB) noexcept { return juce::Decibels::decibelsToGain (dB, floorDb); }
double gainToDb (double x) noexcept { return juce::Decibels::gainToDecibels (x, floorDb); }
} // namespace

ZClipper::ZClipper()
{
    prepare (spec);
}

void ZClipper::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    meter.reset (static_cast<int> (std::floor (spec.sampleRate * static_cast<double> (meterFallSeconds))));
    meter.setCurrentAndTargetValue (0.0);
    // Rounded up so that a hold is never shorter than 5 ms.
    holdSamples = static_cast<int> (std::ceil (spec.sampleRate * holdSeconds));
    holdRemaining = 0;
    holdStartsAfterThisBlock = false;
    releaseFlag.store (false, std::memory_order_relaxed);
    blockGr.fill (0.0);
}

void ZClipper::computeGain (const juce::dsp::AudioBlock<double>& block, int numSamples) noexcept
{
    blockGr.fill (0.0);

    const int n = std::clamp (numSamples, 0, static_cast<int> (block.getNumSamples()));
    const double threshold = thresholdDb.load (std::memory_order_relaxed);
    const double knee = kneeDb.load (std::memory_order_relaxed);
    const double tLin = dbToGain (threshold);
    const double loLin = dbToGain (threshold - knee * 0.5);
    const double hiLin = dbToGain (threshold + knee * 0.5);
    const bool kneeActive = knee > floorDb && hiLin > loLin;   // a band of zero width is the plain clamp
    const double span = hiLin - loLin;
    const auto tLinF = static_cast<float> (tLin);
    const auto loLinF = static_cast<float> (loLin);

    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        auto* samples = block.getChannelPointer (c);
        double overDb = 0.0;

        for (int i = 0; i < n; ++i)
        {
            const double x = samples[i];
            double y = std::max (-tLin, std::min (tLin, x));

            // Only the positive half-wave has a knee (loLin is never negative); it bends from
            // loLin at the bottom of the band to the threshold level at its top.
            if (kneeActive && x >= loLin && x <= hiLin)
            {
                const auto t = static_cast<float> ((x - loLin) / span);
                const float a = loLinF + (tLinF - loLinF) * t;
                y = static_cast<double> (a + (tLinF - a) * t);
            }

            if (y != x)
            {
                // A clamped negative sample counts as -100 dB and so never exceeds the threshold.
                overDb = std::max (overDb, gainToDb (x) - threshold);
                samples[i] = y;
            }
        }

        if (c < blockGr.size())
            blockGr[c] = overDb;
    }
}

void ZClipper::process (const juce::dsp::AudioBlock<double>& block) noexcept
{
    computeGain (block, static_cast<int> (block.getNumSamples()));

    const double over = *std::max_element (blockGr.begin(), blockGr.end());
    const double current = meter.getCurrentValue();

    if (over >= current)
    {
        meter.setCurrentAndTargetValue (over);
        releaseFlag.store (false, std::memory_order_relaxed);
        holdRemaining = holdSamples;
        holdStartsAfterThisBlock = true;
    }
    else if (releaseFlag.load (std::memory_order_relaxed) && current > over)
    {
        meter.setTargetValue (over);
    }
}

void ZClipper::advanceMeter (int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    meter.skip (numSamples);

    // The block that carried the peak does not count: the hold runs from its end, so every
    // sample of that block stays on the meter for at least the hold time.
    if (holdStartsAfterThisBlock)
    {
        holdStartsAfterThisBlock = false;
        return;
    }

    if (! releaseFlag.load (std::memory_order_relaxed))
    {
        holdRemaining -= numSamples;
        if (holdRemaining <= 0)
            releaseFlag.store (true, std::memory_order_relaxed);
    }
}

double ZClipper::getBlockOverDb (int channel) const noexcept
{
    return channel >= 0 && channel < maxMeteredChannels ? blockGr[static_cast<size_t> (channel)] : 0.0;
}
