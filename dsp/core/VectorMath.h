#pragma once

/** Elementary functions over whole arrays, four or eight values per AVX2 register
    where the processor has it (else every value through the library), for the
    saturators and the compressors' gain curves. The logarithm and the power are
    computed in double precision to well below the result's rounding step and then
    rounded, so they are the library's (correctly rounded) values in all but very
    rare cases, where they differ by one unit in the last place. The sine of
    arguments up to 8192 in magnitude is computed in single precision, within two
    units in the last place of the library's; larger ones in double precision.
    Inputs outside the reduced ranges (huge, infinite or NaN) go through the
    library. Every value takes the same path wherever it stands in a run. Audio
    thread, no allocation. */
namespace vmath
{
/** True where the processor has AVX2 and fused multiply-adds (the kernels' units). */
bool hasWideUnits() noexcept;

/** Runs work(), compiled for AVX2 with fused multiply-adds where the processor
    has them: everything work calls is inlined into it, so its arithmetic may
    differ from the plain build's by the roundings that the fused operations
    save. Use it for whole recurrences, never for one sample of a run whose other
    samples take the other path. */
template <typename Work>
__attribute__ ((target ("avx2,fma"), flatten)) void runOnWideUnitsAlways (Work&& work) noexcept
{
    work();
}

template <typename Work>
void runOnWideUnits (Work&& work) noexcept
{
    if (hasWideUnits())
        runOnWideUnitsAlways (work);
    else
        work();
}

/** out[i] = sin (in[i]) in single precision; out may be in. */
void sinFloats (const float* in, float* out, int n) noexcept;

/** The saturators' sine curve before its offset is removed: three rounds of a
    sine (as sinFloats) and a fold, f_p (s) = |s^p| + s - 0.1 with p = 8, 4 and 2,
    each step in single precision: out[i] = f_2 (sin (f_4 (sin (f_8 (sin (in[i])))))).
    All rounds run on eight values held in registers. out may be in. */
void foldedSines (const float* in, float* out, int n) noexcept;

/** out[i] = 20 log10 (in[i]) (in > 0), or floorDb where that is lower or in <= 0,
    as juce::Decibels::gainToDecibels computes it; out may be in. */
void gainsToDecibels (const double* in, double* out, int n, double floorDb) noexcept;

/** out[i] = 10^(in[i]) in single precision; out may be in. */
void exp10Floats (const float* in, float* out, int n) noexcept;
} // namespace vmath
