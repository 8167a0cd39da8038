#pragma once

#include "ArtCatalogue.h"
#include "ArtGeometry.h"

/** Rotary knobs: a machined cap inside a value ring whose lit arc follows the
    pointer. Frame i of n shows the pointer at i / (n - 1) of the sweep, so the
    pointer moves by the same angle from each frame to the next. A "rest" picture
    is one frame's size and lights a mark at the knob's neutral position. */
class KnobArt
{
public:
    static void registerPainters (ArtCatalogue&);

    /** Ring, cap and pointer of one knob frame. `lite` adds the glowing ring of
        the compact view's knobs. */
    static void drawKnob (juce::Graphics&, const ArtGeometry::Knob&, float proportion, const Palette&, bool lite);
    static void drawRestMark (juce::Graphics&, const ArtGeometry::Knob&, const Palette&);
};
