#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes processors constructed inside its scope believe they run under the
    given plug-in format (AAX, say), then restores the previous one. */
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        : previousClientType (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }

    ~ScopedWrapperType()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previousClientType;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }

private:
    juce::AudioProcessor::WrapperType previousClientType;
    JUCE_DECLARE_NON_COPYABLE (ScopedWrapperType)
};
