#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Look-and-feel of the preset browser's name fields: a translucent black background that
    darkens whatever lies behind the field. */
class TreeEditorLAF : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};
