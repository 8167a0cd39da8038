#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A contact sheet: titled sections of captioned cells, each showing a few
    pictures side by side, laid out in rows and rendered into one image. */
class GallerySheet
{
public:
    GallerySheet (juce::Colour background, juce::Colour ink, int width);

    void addSection (const juce::String& title);

    /** A cell of pictures scaled (never enlarged) to at most maxHeight pixels. */
    void addCell (const juce::String& caption, const juce::Array<juce::Image>& pictures, int maxHeight = 150);

    juce::Image render() const;

private:
    struct Cell
    {
        juce::String caption;
        juce::Array<juce::Image> pictures;
        int maxHeight = 150;
        bool isTitle = false;
    };

    juce::Point<int> cellSize (const Cell&) const;

    juce::Colour background, ink;
    int width;
    juce::Array<Cell> cells;
};
