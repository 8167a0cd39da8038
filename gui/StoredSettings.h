#pragma once

#include <juce_core/juce_core.h>

class PluginProcessor;

/** How the editor reads its settings from the state's EXTRA entries. The values
    come from host projects and preset files, so any text or number may arrive:
    a missing entry (which reads as "Invalid Tree!!"), a text or a value that is
    no number reads as 0, and numbers are kept within wholeLimit, so that no
    conversion to int overflows. Message thread only. */
class StoredSettings
{
public:
    static constexpr double wholeLimit = 1.0e6;

    /** The entry as a number. */
    static double readNumber (PluginProcessor&, const juce::String& key);

    /** The entry as a whole number, truncated toward zero. */
    static int readWhole (PluginProcessor&, const juce::String& key);

    /** A choice stored as its value plus one: the value, or -1 when never set
        (a stored 0 or a missing entry). */
    static int readChoice (PluginProcessor& processor, const juce::String& key)
    {
        return readWhole (processor, key) - 1;
    }

    /** Writes a whole number under key. */
    static void writeWhole (PluginProcessor&, const juce::String& key, int value);
};
