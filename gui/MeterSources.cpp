/*
 * Reduces the processor's published values to one dB figure per meter, averaging channels and
 * adding the second sub-processor's share only while the caller passes OverDrive as on. Nothing is
 * cached here, but heldLevel rearms what it reads, so two callers would split the maxima between
 * them.
 */
#include "gui/MeterSources.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using Readings = PluginProcessor::CompressorReadings;

/** One compressor channel's reduction as the threshold ring shows it. */
float ringReduction (const Readings& sub)
{
    const auto left = (float) sub.grLeft;
    // Only a count of 0 takes the left value alone; a count of 1 still averages in grRight.
    if (sub.numChannels == 0)
        return left;
    return (left + (float) sub.grRight) * 0.5f;
}

float channelOf (const Readings& sub, int channel)
{
    return (float) (channel == 0 ? sub.grLeft : sub.grRight);
}
} // namespace

float MeterSources::heldLevel (PluginProcessor& p, Meter meter)
{
    const float left = p.getHeldLevel (meter, 0);
    if (p.processSpec.numChannels < 2)
        return left;
    // The mean is taken on the dB figures, not on power: -10 and -20 give -15.
    return (left + p.getHeldLevel (meter, 1)) * 0.5f;
}

float MeterSources::rampLevel (PluginProcessor& p, Meter meter) { return (float) p.getRampLevel (meter); }

float MeterSources::channelGainReduction (PluginProcessor& p, int channel, bool overDriveOn)
{
    return channelOf (p.getCompressorReadings (0), channel)
           + (overDriveOn ? channelOf (p.getCompressorReadings (1), channel) : 0.0f);
}

float MeterSources::compressorGainReduction (PluginProcessor& p, bool overDriveOn)
{
    return ringReduction (p.getCompressorReadings (0))
           + (overDriveOn ? ringReduction (p.getCompressorReadings (1)) : 0.0f);
}

float MeterSources::outputGainReduction (PluginProcessor& p) { return (float) p.getOutputGainReduction(); }

float MeterSources::sideChainLimiterReduction (PluginProcessor& p, bool overDriveOn)
{
    // The sign is dropped after the sum, so -2 and -1 give 3.
    return std::abs (p.getCompressorReadings (0).keyLimiterReduction
                     + (overDriveOn ? p.getCompressorReadings (1).keyLimiterReduction : 0.0f));
}
