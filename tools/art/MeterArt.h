#pragma once

#include "ArtCatalogue.h"

/** The input/output meter (faces, needles, scale strips, LED columns, drive
    lamp) and the two gain-reduction displays. The needle strips are drawn in face
    coordinates through the same mapping the meter uses to stretch them into its
    needle area, so that each needle frame points exactly at the printed mark
    of its value. */
class MeterArt
{
public:
    static void registerPainters (ArtCatalogue&);
};
