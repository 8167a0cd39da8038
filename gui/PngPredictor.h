#pragma once

#include <cstdlib>

/** The PNG format's Paeth predictor: of the left (a), upper (b) and upper-left
    (c) byte, the one nearest to a + b - c, ties going a, b, c. The strip writer
    and the frame reader must agree on it exactly. */
inline int pngPaethPredictor (int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}
