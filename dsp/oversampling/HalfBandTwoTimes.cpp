#include "dsp/oversampling/HalfBandTwoTimes.h"

#include "dsp/core/VectorMath.h"

#include <algorithm>
#include <cstring>

namespace
{
// The framework's maximum-quality first 2x stage: transition widths (of the
// rate) and stop-band attenuations (dB) of the up and the down filter.
// The framework computes these in single precision.
constexpr float upTransitionWidth = 0.10f * 0.5f, upStopbandDb = -90.0f;
constexpr float downTransitionWidth = 0.12f * 0.5f, downStopbandDb = -75.0f;

constexpr int pairLanes = 2;
// Room (pairs) behind each history's past samples, at least one block: the
// history moves back once per this many new samples.
constexpr int historyRoomPairs = 512;
using Pair = double __attribute__ ((vector_size (16)));

Pair load (const double* p) noexcept
{
    Pair v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

void store (double* p, Pair v) noexcept { std::memcpy (p, &v, sizeof (v)); }

/** One output of the symmetric half-band FIR for both channels: the newest sample
    of the window is newest[0], the oldest oldest[0] (interleaved pairs); the
    taps pair the samples from both ends inward, added in that order from 0. */
Pair pairedSum (const double* oldest, const double* newest, const std::vector<double>& taps) noexcept
{
    Pair out {};
    const int n = (int) taps.size();
    for (int j = 0; j < n; ++j)
        out += (load (oldest + pairLanes * j) + load (newest - pairLanes * j)) * taps[(size_t) j];
    return out;
}

// Neighbouring outputs side by side: four lanes hold two outputs of both channels,
// and each lane runs exactly pairedSum's steps, so every output is the same.
using Four = double __attribute__ ((vector_size (32)));
constexpr int outputsPerFour = 2;
constexpr int foursPerStep = 4;   // 8 outputs in flight: their additions overlap

/** sum += (the four doubles at a + the four at b) * factor, unaligned. Vectors
    stay inside the functions: none is passed between functions of different builds. */
inline __attribute__ ((always_inline)) void addPairedProduct (Four& sum, const double* a, const double* b,
                                                               double factor) noexcept
{
    Four x, y;
    std::memcpy (&x, a, sizeof (x));
    std::memcpy (&y, b, sizeof (y));
    sum += (x + y) * factor;
}

/** pairedSum for the outputs i .. i + 2 * Fours - 1, whose windows start one pair
    later each: out receives them interleaved (left, right) per output. */
template <int Fours>
inline __attribute__ ((always_inline)) void pairedSums (const double* oldest, const double* newest, const double* taps,
                                                         int n, double* out) noexcept
{
    Four s[(std::size_t) Fours] {};
    for (int j = 0; j < n; ++j)
    {
        const double tap = taps[j];
        for (int v = 0; v < Fours; ++v)
        {
            const int offset = 2 * pairLanes * v;
            addPairedProduct (s[v], oldest + offset + pairLanes * j, newest + offset - pairLanes * j, tap);
        }
    }
    std::memcpy (out, s, sizeof (s));
}

/** pairedSum for count outputs, output i reading oldest + 2 i and newest + 2 i, into
    sums (interleaved pairs). */
inline __attribute__ ((always_inline)) void pairedSumsBody (const double* oldest, const double* newest,
                                                             const std::vector<double>& taps, int count,
                                                             double* sums) noexcept
{
    const int n = (int) taps.size();
    int i = 0;
    for (; i + outputsPerFour * foursPerStep <= count; i += outputsPerFour * foursPerStep)
        pairedSums<foursPerStep> (oldest + pairLanes * i, newest + pairLanes * i, taps.data(), n, sums + pairLanes * i);
    for (; i + outputsPerFour <= count; i += outputsPerFour)
        pairedSums<1> (oldest + pairLanes * i, newest + pairLanes * i, taps.data(), n, sums + pairLanes * i);
    for (; i < count; ++i)
        store (sums + pairLanes * i, pairedSum (oldest + pairLanes * i, newest + pairLanes * i, taps));
}

__attribute__ ((target ("avx2"))) void pairedSumsWide (const double* oldest, const double* newest,
                                                        const std::vector<double>& taps, int count, double* sums) noexcept
{
    pairedSumsBody (oldest, newest, taps, count, sums);
}

void pairedSumsPlain (const double* oldest, const double* newest, const std::vector<double>& taps, int count,
                      double* sums) noexcept
{
    pairedSumsBody (oldest, newest, taps, count, sums);
}

void pairedSumsOf (const double* oldest, const double* newest, const std::vector<double>& taps, int count,
                   double* sums) noexcept
{
    if (vmath::hasWideUnits())
        pairedSumsWide (oldest, newest, taps, count, sums);
    else
        pairedSumsPlain (oldest, newest, taps, count, sums);
}
} // namespace

HalfBandTwoTimes::HalfBandTwoTimes()
    : up (tapsOf (upTransitionWidth, upStopbandDb)), down (tapsOf (downTransitionWidth, downStopbandDb))
{
    // Half the orders at the 2x rate, so a quarter at the base rate.
    latency = (double) ((up.length - 1) + (down.length - 1)) * 0.25;
}

HalfBandTwoTimes::Taps HalfBandTwoTimes::tapsOf (float width, float stopbandDb)
{
    auto design = juce::dsp::FilterDesign<double>::designFIRLowpassHalfBandEquirippleMethod (width, stopbandDb);
    const auto& c = design->coefficients;

    Taps t;
    t.length = (int) c.size();
    const int half = t.length / 2;
    for (int k = 0; k < half; k += 2)
        t.paired.push_back (c[k]);
    t.centre = c[half];
    return t;
}

void HalfBandTwoTimes::History::prepare (int pastPairs, int maxNewPairs)
{
    past = pastPairs;
    capacity = past + std::max (maxNewPairs, historyRoomPairs);
    data.assign ((size_t) (pairLanes * capacity), 0.0);
    start = 0;
}

void HalfBandTwoTimes::History::clear() noexcept
{
    std::fill (data.begin(), data.end(), 0.0);
    start = 0;
}

void HalfBandTwoTimes::History::makeRoom (int n) noexcept
{
    if (start + past + n <= capacity)
        return;
    std::memmove (data.data(), window(), sizeof (double) * (size_t) (pairLanes * past));
    start = 0;
}

void HalfBandTwoTimes::prepare (int maximumBlockSize)
{
    preparedLength = std::max (1, maximumBlockSize);
    upHistory.prepare (up.span(), preparedLength);
    downEvenHistory.prepare (down.span(), preparedLength);
    // The centre tap's odd samples come back this many outputs later.
    const int oddDelay = down.length / 4 + 1;
    downOddHistory.prepare (oddDelay, preparedLength);
    oversampled.setSize (pairLanes, 2 * preparedLength);
    sumScratch.assign ((size_t) (pairLanes * preparedLength), 0.0);
    reset();
}

void HalfBandTwoTimes::reset() noexcept
{
    upHistory.clear();
    downEvenHistory.clear();
    downOddHistory.clear();
    oversampled.clear();
}

juce::dsp::AudioBlock<double> HalfBandTwoTimes::processSamplesUp (const juce::dsp::AudioBlock<double>& input) noexcept
{
    const int n = std::min ((int) input.getNumSamples(), preparedLength);
    oversampledChannels = std::min ((int) input.getNumChannels(), pairLanes);
    if (n <= 0 || oversampledChannels <= 0 || upHistory.data.empty())
        return {};

    const int span = up.span();
    upHistory.makeRoom (n);
    double* x = upHistory.window();
    const double* left = input.getChannelPointer (0);
    const double* right = oversampledChannels > 1 ? input.getChannelPointer (1) : nullptr;
    for (int i = 0; i < n; ++i)
    {
        x[pairLanes * (span + i)] = 2.0 * left[i];
        x[pairLanes * (span + i) + 1] = right != nullptr ? 2.0 * right[i] : 0.0;
    }

    // The odd outputs take the one sample under the centre tap.
    const int centreOffset = (up.length / 2 + 1) / 2;
    double* outLeft = oversampled.getWritePointer (0);
    double* outRight = oversampled.getWritePointer (1);
    double* sums = sumScratch.data();
    pairedSumsOf (x, x + pairLanes * span, up.paired, n, sums);
    for (int i = 0; i < n; ++i)
    {
        const Pair odd = load (x + pairLanes * (i + centreOffset)) * up.centre;
        outLeft[2 * i] = sums[pairLanes * i];
        outRight[2 * i] = sums[pairLanes * i + 1];
        outLeft[2 * i + 1] = odd[0];
        outRight[2 * i + 1] = odd[1];
    }

    upHistory.advance (n);
    return juce::dsp::AudioBlock<double> (oversampled).getSubsetChannelBlock (0, (size_t) oversampledChannels)
                                                        .getSubBlock (0, (size_t) (2 * n));
}

void HalfBandTwoTimes::processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept
{
    const int n = std::min ((int) output.getNumSamples(), preparedLength);
    const int channels = std::min ((int) output.getNumChannels(), oversampledChannels);
    if (n <= 0 || channels <= 0 || downEvenHistory.data.empty())
        return;

    const int span = down.span();
    const int oddDelay = down.length / 4 + 1;
    downEvenHistory.makeRoom (n);
    downOddHistory.makeRoom (n);
    double* e = downEvenHistory.window();
    double* o = downOddHistory.window();
    const double* inLeft = oversampled.getReadPointer (0);
    const double* inRight = oversampled.getReadPointer (1);
    for (int i = 0; i < n; ++i)
    {
        e[pairLanes * (span + i)] = inLeft[2 * i];
        e[pairLanes * (span + i) + 1] = inRight[2 * i];
        o[pairLanes * (oddDelay + i)] = inLeft[2 * i + 1];
        o[pairLanes * (oddDelay + i) + 1] = inRight[2 * i + 1];
    }

    double* left = output.getChannelPointer (0);
    double* right = channels > 1 ? output.getChannelPointer (1) : nullptr;
    double* sums = sumScratch.data();
    pairedSumsOf (e, e + pairLanes * span, down.paired, n, sums);
    for (int i = 0; i < n; ++i)
    {
        Pair out = load (sums + pairLanes * i);
        out += load (o + pairLanes * i) * down.centre;
        left[i] = out[0];
        if (right != nullptr)
            right[i] = out[1];
    }

    downEvenHistory.advance (n);
    downOddHistory.advance (n);
}
