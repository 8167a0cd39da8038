#include "MeterSources.h"

#include "PluginProcessor.h"

#include <cmath>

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

float MeterSources::heldLevel (PluginProcessor& p, Meter meter)
{
    const float left = p.getHeldLevel (meter, 0);
    if (p.processSpec.numChannels < 2)
        return left;
    return (left + p.getHeldLevel (meter, 1)) * 0.5f;
}

float MeterSources::rampLevel (PluginProcessor& p, Meter meter) { return (float) p.getRampLevel (meter); }

float MeterSources::channelGainReduction (PluginProcessor& p, int channel, bool overDriveOn)
{
    return channelOf (p.processor1, channel) + (overDriveOn ? channelOf (p.processor2, channel) : 0.0f);
}

float MeterSources::compressorGainReduction (PluginProcessor& p, bool overDriveOn)
{
    return ringReduction (p.processor1) + (overDriveOn ? ringReduction (p.processor2) : 0.0f);
}

float MeterSources::outputGainReduction (PluginProcessor& p) { return (float) p.getOutputGainReduction(); }

float MeterSources::sideChainLimiterReduction (PluginProcessor& p, bool overDriveOn)
{
    return std::abs (p.processor1.getKeyLimiterReduction()
                     + (overDriveOn ? p.processor2.getKeyLimiterReduction() : 0.0f));
}
