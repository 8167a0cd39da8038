/*
 * Limits a block in place through two compressor stages in series; the owner's threshold and
 * release reach only the second, and only once updateSettings has copied them over.
 */
#include "dsp/dynamics/DualStageLimiter.h"

DualStageLimiter::DualStageLimiter()
{
    updateSettings();
}

void DualStageLimiter::prepare (const juce::dsp::ProcessSpec& spec)
{
    stage1.prepare (spec);
    stage2.prepare (spec);
    updateSettings();
    reset();
}

void DualStageLimiter::updateSettings() noexcept
{
    // Each stage's stores come before its updateCoefficients, which derives the curve and detector
    // coefficients from them.
    stage1.thresholdDb.store (stage1ThresholdDb, std::memory_order_relaxed);
    stage1.ratio.store (stage1Ratio, std::memory_order_relaxed);
    stage1.attack.store (stage1Attack, std::memory_order_relaxed);
    stage1.release.store (stage1Release, std::memory_order_relaxed);
    stage1.updateCoefficients();

    stage2.thresholdDb.store (threshold.load (std::memory_order_relaxed), std::memory_order_relaxed);
    stage2.ratio.store (stage2Ratio, std::memory_order_relaxed);
    stage2.attack.store (stage2Attack, std::memory_order_relaxed);
    stage2.release.store (release.load (std::memory_order_relaxed), std::memory_order_relaxed);
    stage2.updateCoefficients();
}

void DualStageLimiter::reset() noexcept
{
    stage1.resetDetector();
    stage2.resetDetector();
}

void DualStageLimiter::process (const juce::dsp::AudioBlock<double>& block, SmoothedIIR::Settled* preFilters) noexcept
{
    CompressorStage::processSmoothedInSeries (stage1, stage2, block, preFilters);
}

double DualStageLimiter::getGainReductionDb() const noexcept
{
    // Gains in series multiply, so their dB values add: 3 dB and 2 dB read as 5 dB. Each meter
    // follows its own stage's peak, so the sum can exceed the reduction at any single sample.
    return static_cast<double> (static_cast<float> (stage1.getMeterDb()) + static_cast<float> (stage2.getMeterDb()));
}
