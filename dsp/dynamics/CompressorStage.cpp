#include "dsp/dynamics/CompressorStage.h"

#include "dsp/core/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double floorDb = -100.0;
// dB below the knee's start from which a level counts as under the knee without
// its dB value: far more than any rounding of the log or of the float curve.
constexpr double quietMarginDb = 0.001;
const double floorGain = std::pow (10.0, -CompressorStage::maxReductionDb / 20.0);

// Samples per pass of the detector and the gain curve: the detector's recurrence
// runs first over a chunk, then the curve's logs and powers over the whole chunk.
constexpr int curveChunk = 64;
// Values per pass of the curve: both channels' chunks go through it together.
constexpr int curvePass = 2 * curveChunk;

int meterRampSteps (double sampleRate) noexcept
{
    return static_cast<int> (std::floor (sampleRate * CompressorStage::meterFallSeconds));
}
} // namespace

CompressorStage::CompressorStage (const juce::String& stageName)
    : name (stageName), delaysForLookAhead (stageName == lookAheadName)   // exact, case-sensitive
{
    meter.reset (meterRampSteps (spec.sampleRate));
    meter.setCurrentAndTargetValue (0.0);
    updateCoefficients();
}

void CompressorStage::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    detector.prepare (spec);

    lookAheadSamples = static_cast<int> (spec.sampleRate * lookAheadSeconds);
    lookAheadAudio.prepareForSamples (spec, lookAheadSamples);
    lookAheadGain.prepareForSamples (spec, lookAheadSamples / 2);
    gainBuffer.setSize (static_cast<int> (spec.numChannels), std::max (1, static_cast<int> (spec.maximumBlockSize)));
    gainBuffer.clear();

    audioDelay.prepare (spec, lookAheadSeconds);
    keyDelay.prepare (spec, lookAheadSeconds);

    meter.reset (meterRampSteps (spec.sampleRate));   // jumps to its target
    updateCoefficients();
    detector.reset();
}

void CompressorStage::updateCoefficients() noexcept
{
    // A ratio below 1 would turn the curve into an unbounded upward expander (ratio 0 gives
    // infinite gain), so it counts as 1:1. The negated comparison also catches a NaN.
    const double r = ratio.load (std::memory_order_relaxed);
    slope.store (r >= 1.0 ? static_cast<float> (1.0 / r - 1.0) : 0.0f, std::memory_order_relaxed);

    detector.attackTime.store (attack.load (std::memory_order_relaxed), std::memory_order_relaxed);
    detector.releaseTime.store (release.load (std::memory_order_relaxed), std::memory_order_relaxed);
    detector.updateCoefficients();
}

CompressorStage::Curve CompressorStage::loadCurve() const noexcept
{
    const double knee = kneeDb.load (std::memory_order_relaxed);
    Curve curve { thresholdDb.load (std::memory_order_relaxed), knee, slope.load (std::memory_order_relaxed),
                  static_cast<float> (knee * 0.5), 0.0 };

    // A level this far under the knee's start is under it however the dB value
    // rounds, so its gain is exactly 1 and needs neither a log nor a power. Levels
    // at the -100 dB floor are never treated so (the bound stays 0 there).
    const double quietDb = curve.thresholdDb - static_cast<double> (curve.halfKnee) - quietMarginDb;
    if (quietDb > floorDb)
    {
        if (! (quietDb == quietDbOfBound))
        {
            quietBound = std::pow (10.0, quietDb / 20.0);
            quietDbOfBound = quietDb;
        }
        curve.quietBelow = quietBound;
    }
    return curve;
}

CompressorStage::Gain CompressorStage::curveGain (const Curve& curve, double level) noexcept
{
    Gain g;
    curveGains (curve, &level, &g.linear, &g.db, 1);
    return g;
}

void CompressorStage::curveGains (const Curve& curve, const double* levels, double* linear, float* db, int n) noexcept
{
    for (int start = 0; start < n; start += curvePass)
    {
        const int m = std::min (curvePass, n - start);
        const double* level = levels + start;

        // Levels under the knee have the gain 1; only the others, packed together,
        // go through the log and the power.
        int loud[curvePass];
        double loudLevel[curvePass];
        // Packed without a branch: levels cross the bound too often to predict.
        int count = 0;
        for (int i = 0; i < m; ++i)
        {
            loud[count] = i;
            loudLevel[count] = level[i];
            count += ! (level[i] < curve.quietBelow) ? 1 : 0;
        }
        std::fill (linear + start, linear + start + m, 1.0);
        std::fill (db + start, db + start + m, 0.0f);
        if (count == 0)
            continue;

        double levelDb[curvePass];
        float gainDb[curvePass], exponent[curvePass];
        bool floored[curvePass];
        vmath::gainsToDecibels (loudLevel, levelDb, count, floorDb);

        // The curve without branches, so that it runs several values at once. It
        // runs in single precision: its result only scales audio. The knee's
        // branch is only taken with a knee wider than 0 (its division by a zero
        // knee is computed but never used).
        const float halfSlope = curve.slope * 0.5f;
        for (int j = 0; j < count; ++j)
        {
            const auto over = static_cast<float> (levelDb[j] - curve.thresholdDb);
            const float intoKnee = over + curve.halfKnee;
            const double inKnee = static_cast<double> (intoKnee * intoKnee * halfSlope) / curve.kneeDb;
            const double above = static_cast<double> (over * curve.slope);
            const double reductionDb = over <= -curve.halfKnee ? 0.0 : over <= curve.halfKnee ? inKnee : above;

            floored[j] = reductionDb < -maxReductionDb;
            gainDb[j] = floored[j] ? static_cast<float> (-maxReductionDb) : static_cast<float> (reductionDb);
            // 10^0 is exactly 1, and the floor has its own gain.
            exponent[j] = floored[j] || gainDb[j] == 0.0f ? 0.0f : gainDb[j] * 0.05f;
        }

        vmath::exp10Floats (exponent, exponent, count);

        for (int j = 0; j < count; ++j)
        {
            const int i = start + loud[j];
            db[i] = gainDb[j];
            linear[i] = floored[j] ? floorGain : gainDb[j] != 0.0f ? static_cast<double> (exponent[j]) : 1.0;
        }
    }
}

template <typename Keys, typename Sink>
void CompressorStage::runChannels (const Curve& curve, const LevelDetector::Coefficients& coefs, int numChannels,
                                   Keys&& key, int n, Sums& sums, Sink&& sink) noexcept
{
    if (n <= 0 || numChannels <= 0)
        return;

    double peakDb = sums.peakDb;
    Gain g { 1.0, 0.0f };
    int c = 0;

    if (numChannels >= 2)
    {
        // The two channels' detectors in one loop: each keeps exactly its own
        // arithmetic, and their recurrences overlap in time.
        const double* key0 = key (0);
        const double* key1 = key (1);
        double state0 = detector.stateOf (0), state1 = detector.stateOf (1);
        double dbSum0 = 0.0, dbSum1 = 0.0;

        for (int start = 0; start < n; start += curveChunk)
        {
            const int m = std::min (curveChunk, n - start);
            // The two channels' levels one after the other, so that one pass of the
            // curve takes both.
            double levels[2 * curveChunk], linears[2 * curveChunk];
            float dbs[2 * curveChunk];
            double* const level0 = levels;
            double* const level1 = levels + m;
            for (int i = 0; i < m; ++i)
            {
                level0[i] = LevelDetector::step (state0, key0[start + i], coefs);
                level1[i] = LevelDetector::step (state1, key1[start + i], coefs);
            }
            curveGains (curve, levels, linears, dbs, 2 * m);
            const double* const linear0 = linears;
            const double* const linear1 = linears + m;
            const float* const db0 = dbs;
            const float* const db1 = dbs + m;

            for (int i = 0; i < m; ++i)
            {
                sink (0, start + i, linear0[i]);
                sink (1, start + i, linear1[i]);
                peakDb = std::max (peakDb, static_cast<double> (std::abs (db0[i])));
                peakDb = std::max (peakDb, static_cast<double> (std::abs (db1[i])));
                dbSum0 += static_cast<double> (db0[i]);
                dbSum1 += static_cast<double> (db1[i]);
            }
            g = { linear1[m - 1], db1[m - 1] };
        }

        detector.stateOf (0) = state0;
        detector.stateOf (1) = state1;
        sums.channel0 += dbSum0;
        sums.channel1 += dbSum1;
        c = 2;
    }

    for (; c < numChannels; ++c)
    {
        const double* k = key (c);
        double state = detector.stateOf (c);
        double dbSum = 0.0;

        for (int start = 0; start < n; start += curveChunk)
        {
            const int m = std::min (curveChunk, n - start);
            double level[curveChunk], linear[curveChunk];
            float db[curveChunk];
            for (int i = 0; i < m; ++i)
                level[i] = LevelDetector::step (state, k[start + i], coefs);
            curveGains (curve, level, linear, db, m);

            for (int i = 0; i < m; ++i)
            {
                sink (c, start + i, linear[i]);
                peakDb = std::max (peakDb, static_cast<double> (std::abs (db[i])));
                dbSum += static_cast<double> (db[i]);
            }
            g = { linear[m - 1], db[m - 1] };
        }

        detector.stateOf (c) = state;
        if (c == 0)
            sums.channel0 += dbSum;
    }

    sums.peakDb = peakDb;
    lastGain = static_cast<float> (g.linear);
}

double CompressorStage::computeGain (int channel, double key) noexcept
{
    if (channel < 0 || channel >= detector.getNumChannels())
        return 1.0;

    // The detector's step in the same form as the block runs take.
    Gain g { 1.0, 0.0f };
    vmath::runOnWideUnits ([&] { g = curveGain (loadCurve(), detector.process (channel, key)); });
    lastGain = static_cast<float> (g.linear);
    return g.linear;
}

int CompressorStage::channelsFor (int audioChannels, int keyChannels) const noexcept
{
    return std::min ({ audioChannels, keyChannels, detector.getNumChannels() });
}

std::pair<double, double> CompressorStage::averages (const Sums& sums, int n) noexcept
{
    if (n <= 0)
        return { 0.0, 0.0 };
    return { -sums.channel0 / n, -sums.channel1 / n };
}

void CompressorStage::finishBlock (double peakDb) noexcept
{
    if (peakDb > meter.getCurrentValue())
        meter.setCurrentAndTargetValue (peakDb);
    else
        meter.setTargetValue (peakDb);

    detector.flushState();
}

std::pair<double, double> CompressorStage::processBlock (juce::AudioBuffer<double>& audio,
                                                         const juce::AudioBuffer<double>& key) noexcept
{
    return processKeyed (audio, key, false);
}

std::pair<double, double> CompressorStage::processBlockLookAhead (juce::AudioBuffer<double>& audio,
                                                                  const juce::AudioBuffer<double>& key) noexcept
{
    // Every stage but "processor1" applies its gains at once, exactly as processBlock does.
    return processKeyed (audio, key, delaysForLookAhead);
}

std::pair<double, double> CompressorStage::processKeyed (juce::AudioBuffer<double>& audio,
                                                         const juce::AudioBuffer<double>& key, bool lookAhead) noexcept
{
    const int n = std::min (audio.getNumSamples(), key.getNumSamples());
    const int numChannels = channelsFor (audio.getNumChannels(), key.getNumChannels());
    Sums sums;

    if (n > 0)
    {
        meter.skip (n);
        const auto curve = loadCurve();
        const auto coefs = detector.getCoefficients();

        if (lookAhead)
        {
            const juce::dsp::AudioBlock<double> audioBlock (audio);
            const int pieceLength = gainBuffer.getNumSamples();   // the rings hold one prepared block

            for (int start = 0; start < n; start += pieceLength)
            {
                const int length = std::min (pieceLength, n - start);
                processLookAheadPiece (audioBlock.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length)),
                                       key, start, numChannels, curve, coefs, sums);
            }
        }
        else
        {
            double* const* out = audio.getArrayOfWritePointers();
            vmath::runOnWideUnits ([&] {
                runChannels (curve, coefs, numChannels, [&key] (int c) { return key.getReadPointer (c); }, n, sums,
                             [out] (int c, int i, double g) { out[c][i] *= g; });
            });
        }
    }

    finishBlock (sums.peakDb);
    return averages (sums, n);
}

void CompressorStage::processLookAheadPiece (const juce::dsp::AudioBlock<double>& audio,
                                             const juce::AudioBuffer<double>& key, int keyOffset, int numChannels,
                                             const Curve& curve, const LevelDetector::Coefficients& coefs,
                                             Sums& sums) noexcept
{
    const int n = static_cast<int> (audio.getNumSamples());
    const auto gains = juce::dsp::AudioBlock<double> (gainBuffer).getSubBlock (0, static_cast<size_t> (n));

    lookAheadAudio.process (audio);

    vmath::runOnWideUnits ([&] {
        runChannels (
            curve, coefs, numChannels, [&key, keyOffset] (int c) { return key.getReadPointer (c, keyOffset); }, n,
            sums, [&gains] (int c, int i, double gain) { gains.getChannelPointer (static_cast<size_t> (c))[i] = gain; });
    });

    lookAheadGain.process (gains);

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::multiply (audio.getChannelPointer (static_cast<size_t> (c)),
                                               gains.getChannelPointer (static_cast<size_t> (c)), n);
}

void CompressorStage::processSmoothed (const juce::dsp::ProcessContextReplacing<double>& context) noexcept
{
    // Input and output are one block, so a bypassed context already holds its output.
    if (context.isBypassed)
        return;

    const auto& block = context.getOutputBlock();
    const int n = static_cast<int> (block.getNumSamples());

    if (n == 0)
    {
        if (meter.getCurrentValue() < 0.0)
            meter.setCurrentAndTargetValue (0.0);
        else
            meter.setTargetValue (0.0);
        return;
    }

    meter.skip (n);
    const auto curve = loadCurve();
    const auto coefs = detector.getCoefficients();
    const int numChannels = std::min (static_cast<int> (block.getNumChannels()), detector.getNumChannels());
    Sums sums;

    vmath::runOnWideUnits ([&] {
        runChannels (
            curve, coefs, numChannels, [&block] (int c) { return block.getChannelPointer (static_cast<size_t> (c)); }, n,
            sums, [&block] (int c, int i, double g) { block.getChannelPointer (static_cast<size_t> (c))[i] *= g; });
    });

    finishBlock (sums.peakDb);
}
