/*
 * Shows a warning box with no associated component and no dismissal callback.
 */
#include "presets/PresetWarning.h"

void PresetWarning::show (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {}, nullptr, nullptr);
}
