#pragma once

#include "presets/ZTreeView.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Look-and-feel of the preset folder tree: white chevrons as open/close marks (pointing
    down when open, right when closed), brighter while the mouse is over them. */
class LookAndFeel_ZTree : public juce::LookAndFeel_V4,
                          public ZTreeView::LookAndFeelMethods
{
public:
    static constexpr int treeIndentPx = 18;

    /** Serves both the framework's tree-view hook and ZTreeView's. The background colour is
        not used. */
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;

    using juce::LookAndFeel_V4::areLinesDrawnForTreeView;
    using juce::LookAndFeel_V4::getTreeViewIndentSize;

    bool areLinesDrawnForTreeView (ZTreeView&) override { return false; }
    int getTreeViewIndentSize (ZTreeView&) override { return treeIndentPx; }
};
