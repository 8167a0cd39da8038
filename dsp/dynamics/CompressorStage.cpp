#include "dsp/dynamics/CompressorStage.h"

#include "dsp/core/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
// The chunk of two stages in series on blocks of up to two chunks.
constexpr int seriesShortChunk = 16;

int meterRampSteps (double sampleRate) noexcept
{
    return static_cast<int> (std::floor (sampleRate * CompressorStage::meterFallSeconds));
}

/** The channels of a series run side by side: one channel in a double, two in one
    register, every lane with exactly the arithmetic of its channel alone. Rows
    are a channel's samples (rows[c][i]) or its levels (levels[c * curveChunk + i]). */
template <int Channels>
struct SeriesLanes
{
    using Value = double;

    static Value load (const double* const* rows, int i) noexcept { return rows[0][i]; }
    static void store (double* const* rows, int i, Value v) noexcept { rows[0][i] = v; }
    static void storeLevels (double* levels, int i, Value v) noexcept { levels[i] = v; }
    static Value lanesOf (const double* values) noexcept { return values[0]; }
    static void keep (Value v, double* values) noexcept { values[0] = v; }

    static Value detectorStep (Value& s, Value x, const LevelDetector::Coefficients& c) noexcept
    {
        return LevelDetector::step (s, x, c);
    }
};

template <>
struct SeriesLanes<2>
{
    using Value = double __attribute__ ((vector_size (16)));
    using Bits = std::int64_t __attribute__ ((vector_size (16)));

    static Value load (const double* const* rows, int i) noexcept { return Value { rows[0][i], rows[1][i] }; }
    static void store (double* const* rows, int i, Value v) noexcept
    {
        rows[0][i] = v[0];
        rows[1][i] = v[1];
    }
    static void storeLevels (double* levels, int i, Value v) noexcept
    {
        levels[i] = v[0];
        levels[curveChunk + i] = v[1];
    }
    static Value lanesOf (const double* values) noexcept { return Value { values[0], values[1] }; }
    static void keep (Value v, double* values) noexcept
    {
        values[0] = v[0];
        values[1] = v[1];
    }

    /** LevelDetector::step on both lanes: the magnitude by the sign bit, as
        std::abs takes it, and the coefficient by the same comparison. */
    static Value detectorStep (Value& s, Value x, const LevelDetector::Coefficients& c) noexcept
    {
        const Value v = (Value) ((Bits) x & std::numeric_limits<std::int64_t>::max());
        const Value attack { c.attack, c.attack }, release { c.release, c.release };
        s = (s - v) * (v > s ? attack : release) + v;
        return s;
    }
};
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
    // A level under the quiet bound is under the knee: its gain is 1.
    Gain g { 1.0, 0.0f };
    if (! (level < curve.quietBelow))
        loudGains (curve, &level, &g.linear, &g.db, 1);
    return g;
}

void CompressorStage::loudGains (const Curve& curve, const double* level, double* linear, float* db, int n) noexcept
{
    // Four values at a time in vectors of the compiler's (wide registers where the
    // build has them, else pairs): every value takes exactly the scalar steps below,
    // selected without branches. The curve runs in single precision: its result only
    // scales audio. The knee's division by a zero knee is computed but never chosen.
    using Doubles = double __attribute__ ((vector_size (32)));
    using Floats = float __attribute__ ((vector_size (16)));
    using Masks = std::int64_t __attribute__ ((vector_size (32)));
    using FloatMasks = std::int32_t __attribute__ ((vector_size (16)));
    constexpr int lanes = 4;

    const int groups = (n + lanes - 1) / lanes;
    double levelDb[curvePass];
    float gainDb[curvePass], exponent[curvePass];
    Masks floored[curvePass / lanes];
    vmath::gainsToDecibels (level, levelDb, n, floorDb);
    std::fill (levelDb + n, levelDb + groups * lanes, 0.0);   // the last group's unused lanes

    const float halfSlope = curve.slope * 0.5f;
    const auto halfKnee = static_cast<double> (curve.halfKnee);
    for (int g = 0; g < groups; ++g)
    {
        Doubles x;
        std::memcpy (&x, levelDb + lanes * g, sizeof (x));
        const Floats over = __builtin_convertvector (x - curve.thresholdDb, Floats);
        const Floats intoKnee = over + curve.halfKnee;
        const Doubles inKnee = __builtin_convertvector (intoKnee * intoKnee * halfSlope, Doubles) / curve.kneeDb;
        const Doubles above = __builtin_convertvector (over * curve.slope, Doubles);
        // The float comparisons with the knee's halves, exactly, on the values widened.
        const Doubles overWide = __builtin_convertvector (over, Doubles);
        Doubles reductionDb = overWide <= halfKnee ? inKnee : above;
        reductionDb = overWide <= -halfKnee ? Doubles {} : reductionDb;

        const Masks isFloored = reductionDb < -maxReductionDb;
        const Floats gain = __builtin_convertvector (isFloored ? Doubles {} - maxReductionDb : reductionDb, Floats);
        // 10^0 is exactly 1, and the floor has its own gain.
        const FloatMasks noPower = __builtin_convertvector (isFloored, FloatMasks) | (gain == 0.0f);
        const Floats power = noPower ? Floats {} : gain * 0.05f;
        std::memcpy (gainDb + lanes * g, &gain, sizeof (gain));
        std::memcpy (exponent + lanes * g, &power, sizeof (power));
        floored[g] = isFloored;
    }

    vmath::exp10Floats (exponent, exponent, n);

    for (int g = 0; g < groups; ++g)
    {
        Floats gain, power;
        std::memcpy (&gain, gainDb + lanes * g, sizeof (gain));
        std::memcpy (&power, exponent + lanes * g, sizeof (power));
        const Doubles gainWide = __builtin_convertvector (gain, Doubles);
        const Doubles ones = Doubles {} + 1.0;
        Doubles result = gainWide != 0.0 ? __builtin_convertvector (power, Doubles) : ones;
        result = floored[g] ? Doubles {} + floorGain : result;

        const int used = std::min (lanes, n - lanes * g);
        if (used == lanes)
        {
            std::memcpy (linear + lanes * g, &result, sizeof (result));
            std::memcpy (db + lanes * g, &gain, sizeof (gain));
        }
        else
            for (int lane = 0; lane < used; ++lane)
            {
                linear[lanes * g + lane] = result[lane];
                db[lanes * g + lane] = gain[lane];
            }
    }
}

template <typename Keys, typename Targets>
void CompressorStage::runChannels (const Curve& curve, const LevelDetector::Coefficients& coefs, int numChannels,
                                   Keys&& key, int n, Sums& sums, Targets&& target) noexcept
{
    if (n <= 0 || numChannels <= 0)
        return;

    double peakDb = sums.peakDb;
    double last = 1.0;
    int c = 0;

    if (numChannels >= 2)
    {
        // The two channels' detectors in one loop (their recurrences overlap in
        // time) and both channels' levels through one pass of the curve.
        const double* keys[] { key (0), key (1) };
        double* targets[] { target (0), target (1) };
        double dbSums[2] {};
        last = runRows<2> (curve, coefs, 0, keys, targets, n, dbSums, peakDb);
        sums.channel0 += dbSums[0];
        sums.channel1 += dbSums[1];
        c = 2;
    }

    for (; c < numChannels; ++c)
    {
        const double* keys[] { key (c) };
        double* targets[] { target (c) };
        double dbSums[1] {};
        last = runRows<1> (curve, coefs, c, keys, targets, n, dbSums, peakDb);
        if (c == 0)
            sums.channel0 += dbSums[0];
    }

    sums.peakDb = peakDb;
    lastGain = static_cast<float> (last);
}

template <int Channels>
double CompressorStage::runRows (const Curve& curve, const LevelDetector::Coefficients& coefs, int firstChannel,
                                 const double* const* keys, double* const* targets, int n, double* dbSums,
                                 double& peakDb) noexcept
{
    constexpr auto rows = static_cast<std::size_t> (Channels);
    double state[rows];
    for (int c = 0; c < Channels; ++c)
        state[c] = detector.stateOf (firstChannel + c);

    double last = 1.0;
    for (int start = 0; start < n; start += curveChunk)
    {
        const int m = std::min (curveChunk, n - start);
        double levels[rows * curveChunk];
        double* chunk[rows];
        for (int c = 0; c < Channels; ++c)
            chunk[c] = targets[c] + start;
        for (int i = 0; i < m; ++i)
            for (int c = 0; c < Channels; ++c)
                levels[c * curveChunk + i] = LevelDetector::step (state[c], keys[c][start + i], coefs);
        last = applyChunkGains<Channels> (curve, levels, chunk, m, peakDb, dbSums);
    }

    for (int c = 0; c < Channels; ++c)
        detector.stateOf (firstChannel + c) = state[c];
    return last;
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
                             [out] (int c) { return out[c]; });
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

    // The runs scale gains in place: from 1, each becomes its sample's gain.
    for (int c = 0; c < numChannels; ++c)
        std::fill_n (gains.getChannelPointer (static_cast<size_t> (c)), n, 1.0);
    vmath::runOnWideUnits ([&] {
        runChannels (
            curve, coefs, numChannels, [&key, keyOffset] (int c) { return key.getReadPointer (c, keyOffset); }, n,
            sums, [&gains] (int c) { return gains.getChannelPointer (static_cast<size_t> (c)); });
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
            sums, [&block] (int c) { return block.getChannelPointer (static_cast<size_t> (c)); });
    });

    finishBlock (sums.peakDb);
}

template <int Channels>
double CompressorStage::applyChunkGains (const Curve& curve, const double* levels, double* const* samples, int m,
                                         double& peakDb, double* dbSums) noexcept
{
    constexpr auto rows = static_cast<std::size_t> (Channels);

    // Only the levels over the quiet bound go through the curve, packed without a
    // branch, row after row; a quiet level's gain is exactly 1, so its sample keeps
    // its value (the product would too, but for a subnormal that a flushing unit
    // reads as 0, and every later stage reads it so as well).
    int loud[curvePass];
    double loudLevel[curvePass];
    int begin[rows + 1];
    int count = 0;
    for (int c = 0; c < Channels; ++c)
    {
        begin[c] = count;
        for (int i = 0; i < m; ++i)
        {
            const double level = levels[c * curveChunk + i];
            loud[count] = i;
            loudLevel[count] = level;
            count += ! (level < curve.quietBelow) ? 1 : 0;
        }
    }
    begin[rows] = count;
    if (count == 0)
        return 1.0;

    double linear[curvePass];
    float db[curvePass];
    loudGains (curve, loudLevel, linear, db, count);

    // The rows side by side, so that their sums' additions overlap. A quiet level's
    // reduction is 0: under any peak, and adding it would leave a row's sum as it
    // is (a sum of reductions, all at or below 0, starting from +0 is never -0).
    // The maxima may come in any order.
    double sum[rows], peak[rows];
    int length[rows];
    int common = m;
    for (int c = 0; c < Channels; ++c)
    {
        sum[c] = dbSums[c];
        peak[c] = peakDb;
        length[c] = begin[c + 1] - begin[c];
        common = std::min (common, length[c]);
    }
    const auto apply = [&] (int c, int j) {
        samples[c][loud[j]] *= linear[j];
        peak[c] = std::max (peak[c], static_cast<double> (std::abs (db[j])));
        sum[c] += static_cast<double> (db[j]);
    };
    for (int k = 0; k < common; ++k)
        for (int c = 0; c < Channels; ++c)
            apply (c, begin[c] + k);
    for (int c = 0; c < Channels; ++c)
        for (int j = begin[c] + common; j < begin[c + 1]; ++j)
            apply (c, j);

    for (int c = 0; c < Channels; ++c)
    {
        dbSums[c] = sum[c];
        peakDb = std::max (peakDb, peak[c]);
    }
    const bool lastIsLoud = length[Channels - 1] > 0 && loud[count - 1] == m - 1;
    return lastIsLoud ? linear[count - 1] : 1.0;
}

template <int Channels, bool Filtered>
void CompressorStage::runInSeries (CompressorStage& first, CompressorStage& second,
                                   const juce::dsp::AudioBlock<double>& block, int n,
                                   SmoothedIIR::Settled* preFilters) noexcept
{
    const auto curve1 = first.loadCurve();
    const auto curve2 = second.loadCurve();
    const auto coefs1 = first.detector.getCoefficients();
    const auto coefs2 = second.detector.getCoefficients();

    constexpr auto rows = static_cast<std::size_t> (Channels);
    using Lanes = SeriesLanes<Channels>;
    using Value = typename Lanes::Value;
    // Per channel: the samples, the detectors' states and (with filters) each
    // filter's coefficients and states, gathered into lanes below.
    double* x[rows];
    double state1[rows], state2[rows];
    double filterCoefficients[5][rows] {}, filterStates[2][rows] {};
    for (int c = 0; c < Channels; ++c)
    {
        x[c] = block.getChannelPointer (static_cast<size_t> (c));
        state1[c] = first.detector.stateOf (c);
        state2[c] = second.detector.stateOf (c);
        if constexpr (Filtered)
        {
            for (int k = 0; k < 5; ++k)
                filterCoefficients[k][c] = preFilters[c].c[k];
            filterStates[0][c] = preFilters[c].s0;
            filterStates[1][c] = preFilters[c].s1;
        }
    }
    Value detector1 = Lanes::lanesOf (state1), detector2 = Lanes::lanesOf (state2);

    // The filters step on each sample right before the first detector reads it: their
    // recurrences run beside the detectors' instead of in a pass of their own.
    Value filter[5];
    for (int k = 0; k < 5; ++k)
        filter[k] = Lanes::lanesOf (filterCoefficients[k]);
    Value filterState0 = Lanes::lanesOf (filterStates[0]), filterState1 = Lanes::lanesOf (filterStates[1]);
    const auto firstStep = [&] (double* const* samples, int i) noexcept
    {
        Value in = Lanes::load (samples, i);
        if constexpr (Filtered)
        {
            in = SmoothedIIR::sectionStep (in, filter, filterState0, filterState1);
            Lanes::store (samples, i, in);
        }
        return Lanes::detectorStep (detector1, in, coefs1);
    };

    double peak1 = 0.0, peak2 = 0.0, last1 = 1.0, last2 = 1.0;
    double unusedSums[rows] {};   // a smoothed run reports no averages
    double levels1[rows * curveChunk], levels2[rows * curveChunk];

    // The first stage's first chunk alone; then each round steps the second stage's
    // detector over chunk k (the first stage's output) together with the first
    // stage's over chunk k + 1: four independent recurrences instead of two. Short
    // blocks take shorter chunks, so that the rounds that run one detector alone
    // (the first and the last) do not make up the whole block.
    const int chunk = n > 2 * curveChunk ? curveChunk : seriesShortChunk;
    const int firstLength = std::min (chunk, n);
    for (int i = 0; i < firstLength; ++i)
        Lanes::storeLevels (levels1, i, firstStep (x, i));
    last1 = applyChunkGains<Channels> (curve1, levels1, x, firstLength, peak1, unusedSums);

    for (int start = 0; start < n; start += chunk)
    {
        const int next = std::min (start + chunk, n);
        const int m2 = next - start;
        const int m1 = std::min (chunk, n - next);
        double* chunk1[rows];
        double* chunk2[rows];
        for (int c = 0; c < Channels; ++c)
        {
            chunk1[c] = x[c] + next;
            chunk2[c] = x[c] + start;
        }

        int i = 0;
        for (; i < m1; ++i)
        {
            Lanes::storeLevels (levels1, i, firstStep (chunk1, i));
            Lanes::storeLevels (levels2, i, Lanes::detectorStep (detector2, Lanes::load (chunk2, i), coefs2));
        }
        for (; i < m2; ++i)
            Lanes::storeLevels (levels2, i, Lanes::detectorStep (detector2, Lanes::load (chunk2, i), coefs2));

        if (m1 > 0)
            last1 = applyChunkGains<Channels> (curve1, levels1, chunk1, m1, peak1, unusedSums);
        last2 = applyChunkGains<Channels> (curve2, levels2, chunk2, m2, peak2, unusedSums);
    }

    Lanes::keep (detector1, state1);
    Lanes::keep (detector2, state2);
    Lanes::keep (filterState0, filterStates[0]);
    Lanes::keep (filterState1, filterStates[1]);
    for (int c = 0; c < Channels; ++c)
    {
        first.detector.stateOf (c) = state1[c];
        second.detector.stateOf (c) = state2[c];
        if constexpr (Filtered)
        {
            preFilters[c].s0 = filterStates[0][c];
            preFilters[c].s1 = filterStates[1][c];
        }
    }
    first.lastGain = static_cast<float> (last1);
    second.lastGain = static_cast<float> (last2);
    first.finishBlock (peak1);
    second.finishBlock (peak2);
}

void CompressorStage::processSmoothedInSeries (CompressorStage& first, CompressorStage& second,
                                               const juce::dsp::AudioBlock<double>& block,
                                               SmoothedIIR::Settled* preFilters) noexcept
{
    const int n = static_cast<int> (block.getNumSamples());
    const int blockChannels = static_cast<int> (block.getNumChannels());
    const int numChannels = std::min (blockChannels, first.detector.getNumChannels());

    // The filters of the channels (of the first two) that no series run below
    // steps, in a pass of their own.
    const auto filterAlone = [&] (int fromChannel) noexcept
    {
        if (preFilters == nullptr)
            return;
        vmath::runOnWideUnits ([&] {
            for (int c = fromChannel; c < std::min (blockChannels, 2); ++c)
            {
                double* x = block.getChannelPointer (static_cast<size_t> (c));
                for (int i = 0; i < n; ++i)
                    x[i] = preFilters[c].step (x[i]);
            }
        });
    };

    if (n == 0 || numChannels < 1 || numChannels > 2 || numChannels != std::min (blockChannels, second.detector.getNumChannels()))
    {
        filterAlone (0);
        auto io = block;
        const juce::dsp::ProcessContextReplacing<double> context (io);
        first.processSmoothed (context);
        second.processSmoothed (context);
        return;
    }

    filterAlone (numChannels);
    first.meter.skip (n);
    second.meter.skip (n);
    vmath::runOnWideUnits ([&] {
        if (numChannels == 2)
            preFilters != nullptr ? runInSeries<2, true> (first, second, block, n, preFilters)
                                  : runInSeries<2, false> (first, second, block, n, nullptr);
        else
            preFilters != nullptr ? runInSeries<1, true> (first, second, block, n, preFilters)
                                  : runInSeries<1, false> (first, second, block, n, nullptr);
    });
}
