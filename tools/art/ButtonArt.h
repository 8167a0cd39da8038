#pragma once

#include "ArtCatalogue.h"

/** Switches, push buttons, click selectors and the small read-out windows of the
    header. Header and panel buttons are graphite in both themes; the soul and
    look-ahead switches, the compact-view toggle, the logo button and the meter
    mode switch follow the theme. */
class ButtonArt
{
public:
    static void registerPainters (ArtCatalogue&);
};
