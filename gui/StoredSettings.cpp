/*
 * Passes both kinds of read through one bounded double, so the whole-number read is a plain cast,
 * while writes go to the processor as given.
 */
#include "gui/StoredSettings.h"

#include "processor/PluginProcessor.h"

#include <cmath>

double StoredSettings::readNumber (PluginProcessor& processor, const juce::String& key)
{
    const auto value = processor.getExtraValue (key, product::extraType);
    const double number = value.isString() ? value.toString().trim().getDoubleValue() : static_cast<double> (value);
    // Tested before clamping because jlimit lets NaN through; an infinity reads as 0, not as the
    // limit.
    return std::isfinite (number) ? juce::jlimit (-wholeLimit, wholeLimit, number) : 0.0;
}

int StoredSettings::readWhole (PluginProcessor& processor, const juce::String& key)
{
    return static_cast<int> (readNumber (processor, key));
}

void StoredSettings::writeWhole (PluginProcessor& processor, const juce::String& key, int value)
{
    processor.setExtraValue (value, key, product::extraType);
}
