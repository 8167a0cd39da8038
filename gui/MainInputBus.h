#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The channel count of the processor's main input bus, 0 when it has none.
    The editor shows stereo-only controls and readouts while this is 2 or more. */
inline int mainInputChannelCount (const juce::AudioProcessor& processor)
{
    const auto* bus = processor.getBus (true, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}
