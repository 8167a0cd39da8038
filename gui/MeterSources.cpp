#include "MeterSources.h"

#include "LevelMeters.h"
#include "PluginProcessor.h"

namespace
{
/** One sub-processor's compressor reduction as the threshold ring shows it. */
float ringReduction (const SubProcessor& sub)
{
    const auto left = (float) sub.getGrLeft();
    if (sub.getNumChannels() == 0)
        return left;
    return (left + (float) sub.getGrRight()) * 0.5f;
}

float channelOf (const SubProcessor& sub, int channel)
{
    return (float) (channel == 0 ? sub.getGrLeft() : sub.getGrRight());
}
} // namespace

float MeterSources::heldLevel (PluginProcessor&, Meter) { return LevelMeters::meterFloorDb; }

float MeterSources::rampLevel (PluginProcessor&, Meter) { return LevelMeters::meterFloorDb; }

float MeterSources::channelGainReduction (PluginProcessor& p, int channel, bool overDriveOn)
{
    return channelOf (p.processor1, channel) + (overDriveOn ? channelOf (p.processor2, channel) : 0.0f);
}

float MeterSources::compressorGainReduction (PluginProcessor& p, bool overDriveOn)
{
    return ringReduction (p.processor1) + (overDriveOn ? ringReduction (p.processor2) : 0.0f);
}

float MeterSources::outputGainReduction (PluginProcessor& p) { return (float) p.getOutputGainReduction(); }

float MeterSources::sideChainLimiterReduction (PluginProcessor&, bool) { return 0.0f; }
