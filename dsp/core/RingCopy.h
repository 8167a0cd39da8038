#pragma once

#include <algorithm>

/** Block copies into and out of a ring of ringSize samples, starting at position
    `at` and wrapping once; n is at most ringSize. Used by the delay lines, which
    write a piece and then read it back some samples earlier. Any thread. */
inline void writeRing (double* ring, int ringSize, int at, const double* source, int n) noexcept
{
    const int first = std::min (n, ringSize - at);
    std::copy (source, source + first, ring + at);
    std::copy (source + first, source + n, ring);
}

inline void readRing (const double* ring, int ringSize, int at, double* dest, int n) noexcept
{
    const int first = std::min (n, ringSize - at);
    std::copy (ring + at, ring + at + first, dest);
    std::copy (ring, ring + (n - first), dest + first);
}
