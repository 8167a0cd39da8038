#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser's report of a failed file operation: an asynchronous
    warning box with one button, shown natively or as the framework's alert
    window as the default look-and-feel decides. The caller does not wait for
    it. Message thread only. */
struct PresetWarning
{
    static void show (const juce::String& title, const juce::String& message);
};
