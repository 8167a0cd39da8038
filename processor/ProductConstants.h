#pragma once

#include <juce_core/juce_core.h>

// The product's identity strings. They name folders and files on disk and the
// root of every state block, so changing one breaks existing presets.
namespace product
{
inline const juce::String name { "Y52 Drezo" };
inline const juce::String makerName { "Korvex Tessavo" };
inline const juce::String makerFolder { "Korvex Tessavo/" };
inline const juce::String stateType { "Y52" };
inline const juce::String presetExtension { ".Y52Preset" };
inline const juce::String versionText { "1.1.7" };
inline const juce::String extraType { "EXTRA" };

// Plug-in format name under which the host-meter and deferred-Default behaviours apply.
inline const juce::String aaxWrapperName { "AAX" };
} // namespace product
