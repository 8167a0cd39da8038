#pragma once

#include "Palette.h"

#include <juce_graphics/juce_graphics.h>

/** Drawing helpers shared by every picture of the generator. Angles are in
    radians, clockwise from twelve o'clock, as juce::Path::addCentredArc takes
    them. All functions may run on several worker threads at once: the only
    shared state, the typefaces, is read under a lock. */
class ArtKit
{
public:
    using Point = juce::Point<float>;
    using Rect = juce::Rectangle<float>;

    /** Loads the two faces the pictures use; call once before any drawing. */
    static bool loadTypefaces (const juce::File& regular, const juce::File& bold);
    static void releaseTypefaces();

    /** Text fitted into area: shrunk horizontally (down to half) when too wide. */
    static void text (juce::Graphics&, const juce::String&, Rect area, float height, juce::Colour,
                      juce::Justification = juce::Justification::centred, bool bold = true, float kerning = 0.04f);

    /** Text with a one-pixel highlight or shadow under it, as if engraved in the panel. */
    static void engraved (juce::Graphics&, const juce::String&, Rect area, float height, const Palette&,
                          juce::Justification = juce::Justification::centred, bool dim = false);

    static Point polar (Point centre, float radius, float angle);
    static juce::Path arc (Point centre, float radius, float fromAngle, float toAngle);
    static void strokeArc (juce::Graphics&, Point centre, float radius, float fromAngle, float toAngle,
                           float thickness, juce::Colour, bool roundEnds = true);

    /** Soft shadow of a shape: several widened, fading copies. */
    static void softShadow (juce::Graphics&, const juce::Path&, juce::Colour, float spread, Point offset);

    /** A radial glow that fades to nothing at radius. */
    static void glow (juce::Graphics&, Point centre, float radius, juce::Colour, float alpha);

    /** A machined knob cap with rim, shaded face and a top highlight. */
    static void knobCap (juce::Graphics&, Point centre, float radius, const Palette&);
    static void pointerLine (juce::Graphics&, Point centre, float fromRadius, float toRadius, float angle,
                             float thickness, juce::Colour);

    /** A round LED lens; amount 0 is dark, 1 fully lit. */
    static void led (juce::Graphics&, Point centre, float radius, juce::Colour lit, float amount, const Palette&);

    /** A plate sunk into the panel. */
    static void recess (juce::Graphics&, Rect, float corner, const Palette&);

    /** A raised graphite button body (header and unthemed buttons). */
    static void buttonBody (juce::Graphics&, Rect, float corner, const Palette&, bool lit);

    /** A dark display window. */
    static void lcdWindow (juce::Graphics&, Rect, float corner, const Palette&);
};
