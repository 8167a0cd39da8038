#pragma once

#include <immintrin.h>

/** Eight-lane single-precision kernels of VectorMath for callers that compile
    their own loops around them for AVX2 with fused multiply-adds (inside a
    function with target ("avx2,fma"), called only where vmath::hasWideUnits()).
    Every step is an explicit operation of its own, so a caller's build settings
    leave the results exactly those of VectorMath's functions. Audio thread, no
    allocation. */
namespace vmath::kernels
{
#define Y52_INLINE_KERNEL inline __attribute__ ((always_inline, target ("avx2,fma")))

// Sine in single precision, eight values at a time, for the moderate arguments
// the saturators produce: x = k pi + r, |r| <= pi/2, in three parts of pi (the
// first product is exact for the k below the bound), sin x = (-1)^k sin r, and
// sin r by an odd polynomial of degree 9 fitted for least relative error (below
// 6.1e-9, a tenth of a float's rounding step). Beyond the bound VectorMath's
// four-lane kernel reduces the argument in double precision.
using Eight = __m256;
constexpr float sineSingleUpTo = 8192.0f;   // |x|
constexpr float oneOverPi = 0.31830987334251404f;
constexpr float piFirst = 3.1415927410125732421875f;
constexpr float piSecond = -8.74227765734758577e-8f;
constexpr float piThird = -3.43024902001176375e-15f;
constexpr float floatRoundingShift = 12582912.0f;   // 1.5 * 2^23: rounds a float below 2^22

/** The single-precision sine of eight arguments within the bound. With
    FullReduction the argument takes all three parts of pi and a zero keeps its
    sign; without, see sineEightOfFold. */
template <bool FullReduction>
Y52_INLINE_KERNEL Eight sineEightSteps (Eight x) noexcept
{
    const Eight shift = _mm256_set1_ps (floatRoundingShift);
    const Eight shifted = _mm256_fmadd_ps (x, _mm256_set1_ps (oneOverPi), shift);
    const Eight k = _mm256_sub_ps (shifted, shift);
    // The parity of k flips the sign.
    const __m256i flip = _mm256_slli_epi32 (_mm256_castps_si256 (shifted), 31);
    Eight r = _mm256_fnmadd_ps (k, _mm256_set1_ps (piFirst), x);
    r = _mm256_fnmadd_ps (k, _mm256_set1_ps (piSecond), r);
    if constexpr (FullReduction)
        r = _mm256_fnmadd_ps (k, _mm256_set1_ps (piThird), r);

    const Eight r2 = _mm256_mul_ps (r, r);
    Eight p = _mm256_fmadd_ps (r2, _mm256_set1_ps (2.6057812261610116e-06f), _mm256_set1_ps (-0.00019809603190490318f));
    p = _mm256_fmadd_ps (p, r2, _mm256_set1_ps (0.00833306625040227f));
    p = _mm256_fmadd_ps (p, r2, _mm256_set1_ps (-0.16666659550614704f));
    const Eight s = _mm256_xor_ps (_mm256_fmadd_ps (_mm256_mul_ps (p, r2), r, r), _mm256_castsi256_ps (flip));
    if constexpr (! FullReduction)
        return s;
    // The last addition turns -0 into +0; a zero keeps its sign.
    return _mm256_blendv_ps (s, x, _mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_EQ_OQ));
}

/** The single-precision sine of eight arguments within the bound (a zero keeps its sign). */
Y52_INLINE_KERNEL Eight sineEightPolynomial (Eight x) noexcept
{
    return sineEightSteps<true> (x);
}

/** sineEightPolynomial for arguments that a fold of a sine produced (foldEight
    of values within [-1, 1]): they lie within [-1.1, 1.9] and are never -0. There
    k is 0 or 1, the third part of pi cannot move an r of at least 1.24 (it is far
    under half a unit in r's last place), and a +0 comes out as +0 by itself, so
    both steps are left out: the results are sineEightPolynomial's. */
Y52_INLINE_KERNEL Eight sineEightOfFold (Eight x) noexcept
{
    return sineEightSteps<false> (x);
}

/** The single-precision sine of eight values (a zero keeps its sign); reduced
    gets one bit per lane whose argument is within the bound, the others' results
    are not meaningful. */
Y52_INLINE_KERNEL Eight sineEightReduced (Eight x, int& reduced) noexcept
{
    const Eight magnitude = _mm256_andnot_ps (_mm256_set1_ps (-0.0f), x);
    // NaN fails the comparison.
    reduced = _mm256_movemask_ps (_mm256_cmp_ps (magnitude, _mm256_set1_ps (sineSingleUpTo), _CMP_LE_OQ));
    return sineEightPolynomial (x);
}

/** One fold of the sine curve on eight values: |s^Power| + s - 0.1, the power by
    squaring, every step a single-precision operation. The powers are even, so the
    power is its own magnitude. */
template <int Power>
Y52_INLINE_KERNEL Eight foldEight (Eight s) noexcept
{
    static_assert (Power == 2 || Power == 4 || Power == 8);
    Eight p = _mm256_mul_ps (s, s);
    if constexpr (Power >= 4)
        p = _mm256_mul_ps (p, p);
    if constexpr (Power >= 8)
        p = _mm256_mul_ps (p, p);
    // The compiler may fuse a product with the sum it feeds: the power's last
    // rounding is kept by handing it over through a register as it stands.
    asm ("" : "+x" (p));
    return _mm256_sub_ps (_mm256_add_ps (p, s), _mm256_set1_ps (0.1f));
}

#undef Y52_INLINE_KERNEL
} // namespace vmath::kernels
