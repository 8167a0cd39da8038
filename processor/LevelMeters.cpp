/*
 * Turns audio blocks into peak and averaged RMS levels in dB and hands them between threads
 * through atomics. Input and output share measure, which raises each meter's pending peak and
 * passes the RMS level on for averaging. The timer drains the peaks into falling ramps, and a
 * reading drains the held average, so both start a new maximum. The constructor sets up ramps and
 * histories with defaults, so the meters work before the first prepare.
 */
#include "processor/LevelMeters.h"

#include "dsp/core/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double decibelsFloor = -100.0;   // the framework's default floor of gainToDecibels

/** The RMS of n > 0 samples, the squares summed in four interleaved sums so that
    the additions do not wait for each other; with peak, also the largest magnitude
    (NaNs left out) in the same pass. */
double rootMeanSquare (const double* x, int n, double* peak = nullptr) noexcept
{
    double sums[4] {};
    double peaks[4] {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
        {
            sums[k] += x[i + k] * x[i + k];
            // std::max keeps its first argument when the comparison fails, so a NaN sample leaves
            // the peak alone; swapped arguments would let it in.
            peaks[k] = std::max (peaks[k], std::abs (x[i + k]));
        }
    for (; i < n; ++i)
    {
        sums[0] += x[i] * x[i];
        peaks[0] = std::max (peaks[0], std::abs (x[i]));
    }
    if (peak != nullptr)
        *peak = std::max (std::max (peaks[0], peaks[1]), std::max (peaks[2], peaks[3]));
    return std::sqrt (((sums[0] + sums[1]) + (sums[2] + sums[3])) / (double) n);
}

// A failed exchange reloads current, so the loop compares again with the newest value and never
// lowers it. A NaN candidate fails the comparison and is dropped.
void raiseTo (std::atomic<double>& value, double candidate) noexcept
{
    double current = value.load();
    while (candidate > current && ! value.compare_exchange_weak (current, candidate))
    {
    }
}
} // namespace

LevelMeters::LevelMeters()
{
    for (int m = 0; m < meterCount; ++m)
    {
        pendingPeaks[(size_t) m].store (noPeak);
        rampLevels[(size_t) m].store (meterFloorDb);
        heldLevels[(size_t) m].store (meterFloorDb);
        lastHeldLevels[(size_t) m] = meterFloorDb;
        heldFresh[(size_t) m].store (false);
    }
    resetRamps (44100.0);
    prepare (512);
}

void LevelMeters::resetRamps (double sampleRate)
{
    for (auto& ramp : levelRamps)
    {
        // The ramp length is in samples, 192000 at 48 kHz, and is the same from whatever level a
        // fall starts.
        ramp.reset ((int) std::floor (4.0 * sampleRate));
        ramp.setCurrentAndTargetValue (meterFloorDb);
    }
}

void LevelMeters::prepare (int maximumBlockSize)
{
    // A host may announce a maximum block size of 0; treat it as 1 sample.
    const double blockSize = (double) juce::jmax (1, maximumBlockSize);
    // Smaller blocks average over more of them: 512 samples give 2 * 2^0.2 = 2.29, so 2 blocks,
    // and 32 samples give 4.
    historyLength = (int) (2.0 * std::pow (1024.0 / blockSize, 0.2));
    if (historyLength < 1)
        historyLength = maxHistoryLength;
    historyLength = juce::jmin (historyLength, maxHistoryLength);

    for (auto& history : levelHistories)
        history.fill (0.0f);
}

void LevelMeters::measureInput (const juce::AudioBuffer<double>& block, int mainInputChannels,
                                int preparedChannels) noexcept
{
    measure (block, 0, mainInputChannels, preparedChannels);
}

void LevelMeters::measureOutput (const juce::AudioBuffer<double>& block, int mainInputChannels,
                                 int preparedChannels) noexcept
{
    measure (block, 2, mainInputChannels, preparedChannels);
}

void LevelMeters::measure (const juce::AudioBuffer<double>& block, int firstMeter, int mainInputChannels,
                           int preparedChannels) noexcept
{
    const int numSamples = block.getNumSamples();

    // Both channels' peaks and RMS levels, then their decibels in one call.
    enum { peak0, peak1, rms0, rms1 };
    // Gains left at zero come out as the -100 dB floor.
    double gains[4] {};
    for (int c = 0; c < 2; ++c)
    {
        const bool peakMeasured = mainInputChannels > c && c < block.getNumChannels();
        const int levelChannel = preparedChannels < 2 ? 0 : c;
        // rootMeanSquare divides by the sample count, so an empty block must not reach it.
        const bool levelMeasured = levelChannel < block.getNumChannels() && numSamples > 0;

        // One pass for both where they measure the same channel.
        if (peakMeasured && levelMeasured && levelChannel == c)
        {
            gains[rms0 + c] = rootMeanSquare (block.getReadPointer (c), numSamples, &gains[peak0 + c]);
            continue;
        }
        if (peakMeasured)
            gains[peak0 + c] = block.getMagnitude (c, 0, numSamples);
        if (levelMeasured)
            gains[rms0 + c] = rootMeanSquare (block.getReadPointer (levelChannel), numSamples);
    }

    double decibels[4];
    vmath::gainsToDecibels (gains, decibels, 4, decibelsFloor);

    for (int c = 0; c < 2; ++c)
    {
        const int meter = firstMeter + c;
        const bool measured = mainInputChannels > c && c < block.getNumChannels();
        // An unmeasured channel still posts the meter floor, which differs from noPeak and so lets
        // its ramp fall.
        raiseTo (pendingPeaks[(size_t) meter], measured ? (float) decibels[peak0 + c] : meterFloorDb);
        addLevel (meter, (float) decibels[rms0 + c]);
    }
}

void LevelMeters::addLevel (int meter, float level) noexcept
{
    // With a length of 2, {-20, -30} and a new -40 become {-30, -40}, averaging -35 dB.
    auto& history = levelHistories[(size_t) meter];
    for (int i = 0; i + 1 < historyLength; ++i)
        history[(size_t) i] = history[(size_t) i + 1];
    history[(size_t) historyLength - 1] = level;

    float sum = 0.0f;
    for (int i = 0; i < historyLength; ++i)
        sum += history[(size_t) i];
    const float average = sum / (float) historyLength;

    // The held level restarts at meterFloorDb after a reading, so averages below -60 dB never
    // show.
    raiseTo (heldLevels[(size_t) meter], average);
    heldFresh[(size_t) meter].store (true, std::memory_order_release);   // after the level it announces
}

void LevelMeters::tickRamps (double sampleRate)
{
    const int step = (int) (float) (0.1 * sampleRate);

    for (size_t m = 0; m < (size_t) meterCount; ++m)
    {
        auto& ramp = levelRamps[m];
        const double peak = pendingPeaks[m].exchange (noPeak);

        if (peak != noPeak)
        {
            // A higher peak jumps the ramp and ends any fall. Otherwise the floor becomes the
            // target; setting the same target again changes nothing, so a fall under way is not
            // restarted by later ticks.
            if (peak > ramp.getCurrentValue())
                ramp.setCurrentAndTargetValue (peak);
            else
                ramp.setTargetValue (meterFloorDb);
        }

        ramp.skip (step);
        rampLevels[m].store (ramp.getCurrentValue());
    }
}

float LevelMeters::takeHeldLevel (int meter, int channel)
{
    const auto m = (size_t) juce::jlimit (0, meterCount - 1, meter * 2 + channel);

    // The flag is cleared before the level is taken; the other way round, a block finishing in
    // between would have its flag wiped while its level stayed unread.
    if (heldFresh[m].exchange (false))
    {
        // Taking the level by exchange loses no measurement that races with the reading.
        const double result = heldLevels[m].exchange (meterFloorDb);
        lastHeldLevels[m] = result;
        return (float) result;
    }

    return (float) lastHeldLevels[m];
}
