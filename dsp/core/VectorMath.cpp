#include "dsp/core/VectorMath.h"
#include "dsp/core/VectorMathKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The kernels run four values at a time in AVX2 registers with fused multiply-adds
// where the processor has them; elsewhere every value goes through the library.
// The kernels use only lane-wise arithmetic, bit operations and compares, so GCC's
// vector types map onto single instructions.

namespace
{
using Four = double __attribute__ ((vector_size (32)));
using FourBits = std::uint64_t __attribute__ ((vector_size (32)));
using FourFloats = float __attribute__ ((vector_size (16)));
constexpr int lanes = 4;

bool detectWideUnits() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

const bool wideUnits = detectWideUnits();

// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer
// (in the current rounding mode, nearest) and leaves that integer in the low bits.
constexpr double roundingShift = 6755399441055744.0;
constexpr std::uint64_t roundingShiftBits = 0x4338000000000000ULL;

#define Y52_WIDE inline __attribute__ ((always_inline))

/** Small nonnegative integers (below 2^52) held in bits, as doubles. */
Y52_WIDE Four wholeNumbersOf (FourBits bits) noexcept
{
    constexpr double twoTo52 = 4503599627370496.0;
    return (Four) (bits | 0x4330000000000000ULL) - twoTo52;
}

Y52_WIDE Four select (FourBits mask, Four yes, Four no) noexcept
{
    return (Four) ((mask & (FourBits) yes) | (~mask & (FourBits) no));
}

// Sine: Cody-Waite reduction by pi/2 in two parts (the first has 33 significant
// bits, so k * it is exact for every k below 2^20), then polynomials on
// [-pi/4, pi/4] fitted to sin (r) / r and cos (r) in r^2 (Chebyshev fits):
// relative errors below 5e-12 and 6e-14, far under a float's 6e-8, so the rounded
// result is the correctly rounded sine in all but rare cases.
constexpr double twoOverPi = 0.63661977236758134308;
constexpr double halfPiHigh = 1.57079632673412561417;
constexpr double halfPiLow = 6.07710050650619224932e-11;
constexpr double sineReducedUpTo = 1.0e5;   // |x|; beyond it the library reduces

Y52_WIDE Four sineOf (Four x) noexcept
{
    const Four shifted = x * twoOverPi + roundingShift;
    const Four k = shifted - roundingShift;
    const FourBits quadrant = (FourBits) shifted - roundingShiftBits;   // k in two's complement
    const Four r = (x - k * halfPiHigh) - k * halfPiLow;
    const Four r2 = r * r;

    Four s = r2 * 2.7173456841089952912e-6 - 0.00019839202212231099755;
    s = s * r2 + 0.0083333287824588803159;
    s = s * r2 - 0.16666666631591164563;
    s = (s * r2 + 0.99999999999567307644) * r;

    Four c = r2 * -2.7173429841022823283e-7 + 0.000024798928755323667765;
    c = c * r2 - 0.0013888880393776423422;
    c = c * r2 + 0.041666666543911192465;
    c = c * r2 - 0.49999999999351114796;
    c = c * r2 + 0.99999999999994441026;

    const FourBits useCosine = (FourBits) (wholeNumbersOf (quadrant & 1) != 0.0);
    return (Four) ((FourBits) select (useCosine, c, s) ^ ((quadrant & 2) << 62));
}

// Logarithm: x = m 2^e with m in [sqrt 1/2, sqrt 2), ln m = 2 atanh s with
// s = (m - 1) / (m + 1), |s| < 0.172: the odd series to s^15 leaves an error below
// 2e-14 dB, a millionth of the smallest step a float curve input can take near
// its threshold. The series runs in powers of s^2 side by side (Estrin's
// scheme), so that few of its steps wait on each other.
constexpr double ln2 = 0.69314718055994530942;
constexpr double twentyOverLn10 = 8.68588963806503655302;   // 20 / ln 10
constexpr double sqrtTwo = 1.41421356237309504880;
constexpr double smallestNormal = 2.2250738585072014e-308;
constexpr double largestFinite = 1.7976931348623157e308;

Y52_WIDE Four decibelsOf (Four x) noexcept
{
    const FourBits bits = (FourBits) x;
    Four exponent = wholeNumbersOf ((bits >> 52) & 0x7ff) - 1023.0;
    Four m = (Four) ((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);   // [1, 2)
    const FourBits aboveRoot = (FourBits) (m > sqrtTwo);
    m = select (aboveRoot, m * 0.5, m);
    exponent = select (aboveRoot, exponent + 1.0, exponent);

    const Four s = (m - 1.0) / (m + 1.0);
    const Four s2 = s * s;
    const Four s4 = s2 * s2;
    const Four s8 = s4 * s4;
    const Four low = (s2 * (1.0 / 5.0) + (1.0 / 3.0)) + s4 * (s2 * (1.0 / 9.0) + (1.0 / 7.0));
    const Four high = (s2 * (1.0 / 13.0) + (1.0 / 11.0)) + s4 * (1.0 / 15.0);
    const Four p = low + s8 * high;
    return (exponent * ln2 + (2.0 * s + 2.0 * s * s2 * p)) * twentyOverLn10;
}

// 10^y = 2^(y log2 10) = 2^k 2^f, |f| <= 1/2: Taylor series of e^(f ln 2) to the
// 10th power, relative error below 3e-13 (a float's step is 6e-8), in powers of
// f side by side (Estrin's scheme).
constexpr double log2Of10 = 3.32192809488736234787;
constexpr double exp10ReducedUpTo = 37.0;   // |y|; beyond it the library handles overflow and subnormals

Y52_WIDE Four exp10Of (Four y) noexcept
{
    const Four t = y * log2Of10;
    const Four shifted = t + roundingShift;
    const Four k = shifted - roundingShift;
    const FourBits whole = (FourBits) shifted - roundingShiftBits;   // k in two's complement
    const Four f = (t - k) * ln2;
    const Four f2 = f * f;
    const Four f4 = f2 * f2;
    const Four f8 = f4 * f4;
    const Four low = (f + 1.0) + f2 * (f * (1.0 / 6.0) + 0.5);
    const Four middle = (f * (1.0 / 120.0) + (1.0 / 24.0)) + f2 * (f * (1.0 / 5040.0) + (1.0 / 720.0));
    const Four high = (f * (1.0 / 362880.0) + (1.0 / 40320.0)) + f2 * (1.0 / 3628800.0);
    const Four p = (low + f4 * middle) + f8 * high;
    // 2^k for |k| < 128 straight into the exponent bits.
    return p * (Four) ((whole + 1023) << 52);
}

Y52_WIDE Four magnitudeOf (Four x) noexcept
{
    return (Four) ((FourBits) x & 0x7fffffffffffffffULL);
}

Y52_WIDE __attribute__ ((target ("avx2,fma"))) bool allLanes (FourBits mask) noexcept
{
    return _mm256_movemask_pd ((__m256d) mask) == 0xf;
}

float librarySine (float x) noexcept { return std::sin (x); }

double libraryDecibels (double x, double floorDb) noexcept
{
    return x > 0.0 ? std::max (floorDb, std::log10 (x) * 20.0) : floorDb;
}

float libraryExp10 (float y) noexcept { return std::pow (10.0f, y); }

#define Y52_KERNEL inline __attribute__ ((always_inline, target ("avx2,fma")))

Y52_KERNEL void sineFour (const float* from, float* to, double) noexcept
{
    FourFloats f;
    std::memcpy (&f, from, sizeof (f));
    const Four x = __builtin_convertvector (f, Four);
    const Four magnitude = magnitudeOf (x);
    // A zero keeps its sign through the library; NaN fails the comparison.
    if (allLanes ((FourBits) (magnitude <= sineReducedUpTo) & (FourBits) (magnitude != 0.0)))
    {
        const FourFloats s = __builtin_convertvector (sineOf (x), FourFloats);
        std::memcpy (to, &s, sizeof (s));
        return;
    }
    for (int lane = 0; lane < lanes; ++lane)
        to[lane] = librarySine (f[lane]);
}

// The single-precision sine and the fold of the saturators' curve live in
// VectorMathKernels.h, for callers that build their own wide loops around them.
using vmath::kernels::Eight;
using vmath::kernels::foldEight;
using vmath::kernels::sineEightOfFold;
using vmath::kernels::sineEightReduced;

Y52_KERNEL void sineEight (const float* from, float* to, double extra) noexcept
{
    int reduced = 0;
    const Eight s = sineEightReduced (_mm256_loadu_ps (from), reduced);
    if (reduced == 0xff)
    {
        _mm256_storeu_ps (to, s);
        return;
    }

    // Lane by lane, so that a value's result does not depend on its neighbours.
    float wide[2 * lanes];
    sineFour (from, wide, extra);
    sineFour (from + lanes, wide + lanes, extra);
    const Eight reducedLanes = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (
        _mm256_and_si256 (_mm256_set1_epi32 (reduced), _mm256_setr_epi32 (1, 2, 4, 8, 16, 32, 64, 128)),
        _mm256_setzero_si256()));
    _mm256_storeu_ps (to, _mm256_blendv_ps (_mm256_loadu_ps (wide), s, reducedLanes));
}
Y52_KERNEL void foldedSineEight (const float* from, float* to, double extra) noexcept
{
    alignas (32) float v[2 * lanes];
    sineEight (from, v, extra);
    _mm256_store_ps (v, foldEight<8> (_mm256_load_ps (v)));
    sineEight (v, v, extra);
    _mm256_store_ps (v, foldEight<4> (_mm256_load_ps (v)));
    sineEight (v, v, extra);
    _mm256_storeu_ps (to, foldEight<2> (_mm256_load_ps (v)));
}

/** foldedSineEight on Chains * 8 values as interleaved chains: the rounds of one
    chain wait on each other, the chains do not, and each round of every chain
    comes before the next round of any, so the processor's queues hold work of
    every chain at once. Where any argument is beyond the single-precision
    bound, each eight go through foldedSineEight. */
template <int Chains>
Y52_KERNEL void foldedSineChains (const float* from, float* to, double extra) noexcept
{
    // Once the first round's arguments are within the bound, every later one is:
    // a sine within [-1, 1] folds into [-1.1, 1.9].
    Eight v[(std::size_t) Chains];
    int reduced = 0xff;
    for (int c = 0; c < Chains; ++c)
    {
        int r = 0;
        v[c] = foldEight<8> (sineEightReduced (_mm256_loadu_ps (from + 2 * lanes * c), r));
        reduced &= r;
    }
    for (int c = 0; c < Chains; ++c)
        v[c] = foldEight<4> (sineEightOfFold (v[c]));
    for (int c = 0; c < Chains; ++c)
        v[c] = foldEight<2> (sineEightOfFold (v[c]));

    if (reduced == 0xff)
    {
        for (int c = 0; c < Chains; ++c)
            _mm256_storeu_ps (to + 2 * lanes * c, v[c]);
        return;
    }
    for (int c = 0; c < Chains; ++c)
        foldedSineEight (from + 2 * lanes * c, to + 2 * lanes * c, extra);
}

constexpr int sineChains = 4;

Y52_KERNEL void foldedSineRun (const float* from, float* to, double extra) noexcept
{
    foldedSineChains<sineChains> (from, to, extra);
}

template <int Power>
float foldOne (float s) noexcept
{
    float p = s * s;
    if constexpr (Power >= 4)
        p = p * p;
    if constexpr (Power >= 8)
        p = p * p;
    return std::abs (p) + s - 0.1f;
}

Y52_KERNEL void decibelsFour (const double* from, double* to, double floorDb) noexcept
{
    Four x;
    std::memcpy (&x, from, sizeof (x));
    // Subnormal, infinite and NaN levels (and those at or below 0) take the library's path.
    if (allLanes ((FourBits) (x >= smallestNormal) & (FourBits) (x <= largestFinite)))
    {
        Four db = decibelsOf (x);
        db = select ((FourBits) (db < floorDb), Four {} + floorDb, db);
        std::memcpy (to, &db, sizeof (db));
        return;
    }
    for (int lane = 0; lane < lanes; ++lane)
        to[lane] = libraryDecibels (x[lane], floorDb);
}

Y52_KERNEL void exp10Four (const float* from, float* to, double) noexcept
{
    FourFloats f;
    std::memcpy (&f, from, sizeof (f));
    const Four y = __builtin_convertvector (f, Four);
    if (allLanes ((FourBits) (magnitudeOf (y) <= exp10ReducedUpTo)))
    {
        const FourFloats p = __builtin_convertvector (exp10Of (y), FourFloats);
        std::memcpy (to, &p, sizeof (p));
        return;
    }
    for (int lane = 0; lane < lanes; ++lane)
        to[lane] = libraryExp10 (f[lane]);
}

/** A kernel of width lanes over n values; the last values, fewer than a width, run
    through it padded, so that every value takes the same path whatever its
    position or the run's length (a per-sample caller gets the block's result). */
template <typename In, typename Out, void (*kernel) (const In*, Out*, double) noexcept, int width = lanes>
__attribute__ ((target ("avx2,fma"))) void inFours (const In* in, Out* out, int n, In padding, double extra) noexcept
{
    int i = 0;
    for (; i + width <= n; i += width)
        kernel (in + i, out + i, extra);
    if (i < n)
    {
        In paddedIn[(std::size_t) width];
        std::fill_n (paddedIn, width, padding);
        Out paddedOut[(std::size_t) width];
        std::copy (in + i, in + n, paddedIn);
        kernel (paddedIn, paddedOut, extra);
        std::copy (paddedOut, paddedOut + (n - i), out + i);
    }
}
} // namespace

namespace vmath
{
bool hasWideUnits() noexcept
{
    return wideUnits;
}

void sinFloats (const float* in, float* out, int n) noexcept
{
    if (wideUnits)
        return inFours<float, float, sineEight, 2 * lanes> (in, out, n, 1.0f, 0.0);
    for (int i = 0; i < n; ++i)
        out[i] = librarySine (in[i]);
}

void foldedSines (const float* in, float* out, int n) noexcept
{
    if (wideUnits)
        return inFours<float, float, foldedSineRun, 2 * lanes * sineChains> (in, out, n, 1.0f, 0.0);
    for (int i = 0; i < n; ++i)
        out[i] = foldOne<2> (librarySine (foldOne<4> (librarySine (foldOne<8> (librarySine (in[i]))))));
}

void gainsToDecibels (const double* in, double* out, int n, double floorDb) noexcept
{
    if (wideUnits)
        return inFours<double, double, decibelsFour> (in, out, n, 1.0, floorDb);
    for (int i = 0; i < n; ++i)
        out[i] = libraryDecibels (in[i], floorDb);
}

void exp10Floats (const float* in, float* out, int n) noexcept
{
    if (wideUnits)
        return inFours<float, float, exp10Four> (in, out, n, 0.0f, 0.0);
    for (int i = 0; i < n; ++i)
        out[i] = libraryExp10 (in[i]);
}
} // namespace vmath
