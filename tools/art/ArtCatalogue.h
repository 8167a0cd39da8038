#pragma once

#include "Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <vector>

/** What a painter is asked to draw: frame `index` of `count`, into a fresh,
    transparent image of width x height pixels. */
struct FrameSpec
{
    const Palette& palette;
    int index = 0;
    int count = 1;
    float width = 0.0f;
    float height = 0.0f;

    /** The frame's place in the strip, 0 for the first frame and 1 for the last. */
    float proportion() const { return count > 1 ? (float) index / (float) (count - 1) : 0.0f; }
    juce::Rectangle<float> bounds() const { return { 0.0f, 0.0f, width, height }; }
};

using Painter = std::function<void (juce::Graphics&, const FrameSpec&)>;

/** The pictures of gui/ArtworkList.h and the painter that draws each of them. */
class ArtCatalogue
{
public:
    struct Entry
    {
        juce::String id, brightFile, darkFile;
        int width = 0, height = 0, frames = 1;

        bool themed() const { return darkFile.isNotEmpty(); }
        int frameHeight() const { return height / frames; }
    };

    ArtCatalogue();

    static const std::vector<Entry>& entries();
    static const Entry* findEntry (const juce::String& id);

    void add (const juce::String& id, Painter painter);
    const Painter* findPainter (const juce::String& id) const;

    /** One frame of a picture; a single picture is drawn with the dark palette,
        whose graphite button colours both themes share. */
    juce::Image renderFrame (const Entry&, bool darkTheme, int index) const;

private:
    std::map<juce::String, Painter> painters;
};
