#pragma once

#include "ArtCatalogue.h"

/** The main view's backgrounds (full and compact, both themes) with the labels
    and scales printed around the control slots, the mono-input overlay, the two
    LED strips the view draws itself, the dark theme's ambient light overlay and
    the logo of the about box. */
class PanelArt
{
public:
    static void registerPainters (ArtCatalogue&);
};
