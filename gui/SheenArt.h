#pragma once

#include <juce_graphics/juce_graphics.h>

/** The dark theme's ambient sheen: a soft band of warm light, leaning to the
    right, that drifts across the panel once per cycle. The art generator draws
    its frames with this; the editor draws the frame it shows with it too, at the
    displayed size, instead of decoding and resampling the generator's strip.
    Coordinates are a frame's own pixels (the strip's frame: 1914 x 530). */
namespace SheenArt
{
constexpr float frameWidth = 1914.0f, frameHeight = 530.0f;

struct Band
{
    float centreX;   // at the top edge
    static constexpr float halfWidth = 260.0f;
    static constexpr float slope = 0.45f;   // x lost per pixel downwards: the band leans to the right
};

/** The band of the frame at `proportion` (0 the first frame, 1 the last) of a
    frame `width` wide: it enters 500 px left of the frame and leaves 500 px right. */
inline Band bandAt (float proportion, float width) { return { -500.0f + proportion * (width + 1000.0f) }; }

/** The band's outline in a frame `height` high. */
inline juce::Path outlineOf (const Band& b, float height)
{
    juce::Path band;
    band.startNewSubPath (b.centreX - Band::halfWidth, 0.0f);
    band.lineTo (b.centreX + Band::halfWidth, 0.0f);
    band.lineTo (b.centreX + Band::halfWidth - Band::slope * height, height);
    band.lineTo (b.centreX - Band::halfWidth - Band::slope * height, height);
    band.closeSubPath();
    return band;
}

/** Draws the frame at `proportion`, of a frame width x height, into g (whose
    transform maps the frame's pixels to the target's). */
inline void draw (juce::Graphics& g, float proportion, float width, float height)
{
    const auto b = bandAt (proportion, width);
    juce::ColourGradient light (juce::Colours::white.withAlpha (0.0f), b.centreX - Band::halfWidth, 0.0f,
                                juce::Colours::white.withAlpha (0.0f), b.centreX + Band::halfWidth, 0.0f, false);
    light.addColour (0.5, juce::Colour (0xffffe3b8).withAlpha (0.055f));
    g.setGradientFill (light);
    g.fillPath (outlineOf (b, height));
}
} // namespace SheenArt
