// The processor's timers (message thread) and the level-meter getters the
// editor polls.

#include "processor/PluginProcessor.h"

#include "processor/ParameterIds.h"
#include "processor/SignalChain.h"

namespace
{
// The host's gain-reduction meter shows 0 ... 35 dB on a skewed 0 ... 1 scale.
constexpr float hostMeterRangeDb = 35.0f;
constexpr float hostMeterSkew = 0.43f;
constexpr float hostMeterInterval = 1.0e-5f;
} // namespace

void PluginProcessor::resetMeterSmoothers()
{
    levelMeters.resetRamps (processSpec.sampleRate);
}

void PluginProcessor::prepareMeters (const juce::dsp::ProcessSpec& spec)
{
    levelMeters.prepare ((int) spec.maximumBlockSize);
}

float PluginProcessor::getHeldLevel (int meter, int channel)
{
    if (mirror (Mirror::bypass) != 0.0f)
        return LevelMeters::meterFloorDb;
    return levelMeters.takeHeldLevel (meter, channel);
}

double PluginProcessor::getRampLevel (int meter) const
{
    if (mirror (Mirror::bypass) != 0.0f)
        return LevelMeters::meterFloorDb;

    const int first = juce::jlimit (0, 1, meter) * 2;
    if (mainInputChannels() > 1)
        return (levelMeters.getRampValue (first) + levelMeters.getRampValue (first + 1)) / 2.0;
    return levelMeters.getRampValue (first);
}

double PluginProcessor::getOutputGainReduction() const noexcept { return outputGainReduction.get(); }

PluginProcessor::CompressorReadings PluginProcessor::getCompressorReadings (int channel) const noexcept
{
    const auto& sub = channel == 0 ? processor1 : processor2;
    return { sub.getGrLeft(), sub.getGrRight(), sub.getNumChannels(), sub.getKeyLimiterReduction() };
}

float PluginProcessor::hostGainReductionValue (float reductionDb) noexcept
{
    const juce::NormalisableRange<float> scale (0.0f, 1.0f, hostMeterInterval, hostMeterSkew);
    return scale.convertTo0to1 (juce::jlimit (0.0f, hostMeterRangeDb, reductionDb) / hostMeterRangeDb);
}

void PluginProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case modifiedCheck:
            // A parameter changed while the preset browser watched: the loaded preset is modified.
            if (pendingModified.exchange (false))
            {
                setExtraValue (1, ids::redDotState, product::extraType);
                presetModified = true;
            }
            break;

        case meterDecayA:
            levelMeters.tickRamps (processSpec.sampleRate);
            // A latency changed off the message thread reaches the host on this tick,
            // within 50 ms, without a timer pass of its own.
            reportLatency();
            break;

        case hostGainReduction:
        {
            auto* parameter = apvts.getParameter (ids::gainReduction);
            if (parameter == nullptr)
                break;

            auto reduction = (float) processor1.getGrLinked();
            if (mirror (Mirror::overDrive) > 0.0f)
                reduction = (float) processor2.getGrLinked() + (float) processor1.getGrLinked();

            const float value = hostGainReductionValue (reduction);
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
            break;
        }

        default:
            break;
    }
}
