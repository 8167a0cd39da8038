#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded pictures by role (gui/ArtworkList.h), and how to take them.
    Every picture comes from juce::ImageCache::getFromMemory on its embedded PNG
    data, so a picture that many controls use, or that a theme change reloads, is
    decoded once while someone holds it. Message thread only. */
class Artwork
{
public:
    enum class Picture : int
    {
#define Y52_ART(id, bright, dark, w, h, frames) id,
#include "gui/ArtworkList.h"
#undef Y52_ART
    };

    /** The themes as the look-and-feels and meters number them. */
    static constexpr int darkTheme = 0, brightTheme = 1;

    struct Entry
    {
        const char* id;
        const char* brightFile;
        const char* darkFile; // empty when one picture serves both themes
        int width, height, frames;
    };

    static const Entry& entry (Picture);
    static int pictureCount();
    static Picture pictureAt (int index) { return static_cast<Picture> (index); }

    /** The embedded resource name of the picture for a theme (0 dark, 1 bright),
        such as "knob_mix_dark_png"; a picture without a dark twin gives its one
        picture for both themes. */
    static juce::String resourceName (Picture, int theme);

    /** The decoded picture; a null image when it is not embedded. */
    static juce::Image load (Picture, int theme);
    static juce::Image loadResource (const juce::String& resourceName);

    /** Cuts a strip into frameCount frames stacked top to bottom, each of the
        strip's width and height / frameCount pixels (integer division). The frames
        share the strip's pixels. A null strip gives frameCount null images. */
    static juce::Array<juce::Image> cutFrames (const juce::Image& strip, int frameCount);
};
