#pragma once

#include <array>
#include <cmath>

/** The rectangle test of the custom controls' hit areas: a rectangle given as
    fractions (x, y, w, h) of a component's width and height contains a point
    when x >= left, y >= top, x < right and y < bottom, so its right and bottom
    edges are outside. Fractions are single-precision floats (0.6f times 100 is
    60.0000024); an edge within 1e-4 pixels of a whole pixel is taken as that
    pixel, so that such a rectangle ends exactly where it reads. */
struct HitFractions
{
    static bool contains (const std::array<float, 4>& r, int width, int height, int x, int y)
    {
        const double left = edge (width, r[0]), top = edge (height, r[1]);
        const double right = edge (width, r[0], r[2]), bottom = edge (height, r[1], r[3]);
        return x >= left && y >= top && x < right && y < bottom;
    }

private:
    static double edge (int size, float fraction, float extent = 0.0f)
    {
        const double v = (double) size * (double) fraction + (double) size * (double) extent;
        const double whole = std::round (v);
        return std::abs (v - whole) < 1.0e-4 ? whole : v;
    }
};
