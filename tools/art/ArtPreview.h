#pragma once

#include "ArtCatalogue.h"

/** Mock-ups of the whole panel, both themes and both views, composed from the
    generator's own pictures at the layout's slots: a way to judge the art as a
    whole while drawing it. Not part of the build. */
class ArtPreview
{
public:
    explicit ArtPreview (const ArtCatalogue& c) : catalogue (c) {}

    bool writeAll (const juce::File& folder) const;

private:
    juce::Image compose (bool dark, bool compact) const;
    void drawPicture (juce::Graphics&, const juce::String& id, bool dark, int frame, juce::Rectangle<float> area, bool stretch) const;
    void drawMeter (juce::Graphics&, bool dark, juce::Rectangle<float> area) const;

    const ArtCatalogue& catalogue;
};
