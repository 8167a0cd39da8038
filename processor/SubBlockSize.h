#pragma once

// The Hammer switch runs the chain on shorter pieces of each host block, so the
// per-block work (gain ramps, Bias steps, detectors' block values, meters)
// happens more often.

/** Samples per piece for a host block of numSamples at the given Hammer value:
    the whole block while Hammer is 0, the table's sizes at 1 and 2, the whole
    block for any other value. The last piece of a block may be shorter. */
inline int subBlockSize (float hammer, int numSamples) noexcept
{
    if (! (hammer > 0.0f))
        return numSamples;

    struct Row { int fromSamples, hammer1, hammer2; };
    constexpr Row rows[] { { 1024, 512, 128 }, { 256, 128, 64 }, { 128, 64, 32 }, { 0, 32, 32 } };

    for (const auto& row : rows)
    {
        if (numSamples >= row.fromSamples)
        {
            if (hammer == 1.0f)
                return row.hammer1;
            if (hammer == 2.0f)
                return row.hammer2;
            return numSamples;
        }
    }
    return numSamples;
}
