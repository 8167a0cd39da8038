#pragma once

#include <juce_core/juce_core.h>

/** A random amount of up to x percent of one: x * (k / 10000) / 100 with k drawn
    uniformly from 0 ... 9999, so the result lies in [0, x / 100). Any thread:
    each calling thread draws from its own randomly seeded generator. */
double randomTolerance (double x) noexcept;

/** The same draw from a generator of the caller's own (one thread at a time). */
double randomTolerance (double x, juce::Random& generator) noexcept;
