#pragma once

#include "ArtCatalogue.h"
#include "ArtGeometry.h"

/** Faders whose handle runs along a circular arc: the attack, release, PSI and
    knee arcs beside the two big knobs, the link and dynamics arcs and the
    side-chain filter's arch. The handle sits at i / (n - 1) of the arc in frame
    i of n; stepped faders show a detent per step. The "flash" strips light the
    handle, for the moment after a stepped value snaps. */
class FaderArt
{
public:
    static void registerPainters (ArtCatalogue&);

    static void drawArcFader (juce::Graphics&, const ArtGeometry::ArcFader&, float proportion, int detents,
                              const Palette&, bool flash, float handleScale);
};
