#pragma once

#include "gui/ArtworkFrames.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** The about box: the logo, the product name and version, the build date, the
    plug-in format and operating system, and a link to the maker's web site.
    The editor shows it over a dimmed, blurred picture of itself.
    Message thread only. */
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    static constexpr int referenceWidth = 500, referenceHeight = 250;
    static constexpr int osNameCharacters = 7;

    explicit VersionWindowGui (PluginProcessor&);
    ~VersionWindowGui() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The text the box shows, line by line. */
    juce::String getInfoText() const;

    juce::HyperlinkButton link;

private:
    const juce::String versionText;
    const juce::String buildDateText;
    PluginProcessor* processor;
    ArtworkFrames logo;   // decoded when the box is first shown

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
