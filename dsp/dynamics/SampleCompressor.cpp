#include "dsp/dynamics/SampleCompressor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double floorDb = -100.0;
// dB below the knee's start from which a level counts as under the knee without
// its dB value: far more than any rounding of the log or of the single-precision
// difference within the thresholds' range.
constexpr double quietMarginDb = 0.001;
constexpr double quietThresholdRangeDb = 1000.0;
} // namespace

SampleCompressor::SampleCompressor() noexcept
{
    updateCoefficients();
}

void SampleCompressor::updateCoefficients() noexcept
{
    threshold = thresholdDb.load (std::memory_order_relaxed);
    knee = kneeDb.load (std::memory_order_relaxed);
    // Below 1:1 (ratio 0 above all) the curve would turn into an unbounded expander
    // with infinite gains: such ratios count as 1:1, like the compressor stage's.
    const double r = ratio.load (std::memory_order_relaxed);
    slope = r >= 1.0 ? (float) (1.0 / r - 1.0) : 0.0f;
    halfKnee = (float) (knee * 0.5);
    const double quietDb = threshold - (double) halfKnee - quietMarginDb;
    quietBelow = quietDb > floorDb && std::abs (threshold) < quietThresholdRangeDb && knee >= 0.0
                     ? std::pow (10.0, quietDb / 20.0)
                     : 0.0;

    envelope.attackTime = attack.load (std::memory_order_relaxed);
    envelope.releaseTime = release.load (std::memory_order_relaxed);
    envelope.attackCoef = EnvelopeFollower::coefficientFor (envelope.w, envelope.attackTime);
    envelope.releaseCoef = EnvelopeFollower::coefficientFor (envelope.w, envelope.releaseTime);
}

void SampleCompressor::prepare (double rate) noexcept
{
    sampleRate.store (rate, std::memory_order_relaxed);
    envelope.setSampleRate (rate);
    updateCoefficients();
    envelope.state = 0.0f;
}

double SampleCompressor::computeGainDb (double key) noexcept
{
    const double level = envelope.process (key);
    if (level < quietBelow)
    {
        // Under the knee: the curve below would give exactly 0 dB.
        lastGainDb = 0.0f;
        return 0.0;
    }
    const double levelDb = level > 0.0 ? std::max (20.0 * std::log10 (level), floorDb) : floorDb;
    const float d = (float) (levelDb - threshold);

    double gr = (double) (d * slope);
    if (d <= -halfKnee)
        gr = 0.0;
    else if (d <= halfKnee)
        gr = (double) ((d + halfKnee) * (d + halfKnee) * (slope * 0.5f)) / knee;

    lastGainDb = (float) gr;
    return gr;
}

double SampleCompressor::processSample (double key, double input) noexcept
{
    const double gr = computeGainDb (key);
    const float gain = gr > floorDb ? std::pow (10.0f, (float) (gr * 0.05)) : 0.0f;
    return input * (double) gain;
}
