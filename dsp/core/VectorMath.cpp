#include "dsp/core/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
using Pair = double __attribute__ ((vector_size (16)));
using Bits = std::int64_t __attribute__ ((vector_size (16)));

// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer
// (in the current rounding mode, nearest) and leaves that integer in the low bits.
constexpr double roundingShift = 6755399441055744.0;

// Sine: Cody-Waite reduction by pi/2 in two parts (the first has 33 significant
// bits, so k * it is exact for every k below 2^20), then Taylor polynomials on
// [-pi/4, pi/4]: relative error below 1e-13, far under a float's 6e-8.
constexpr double twoOverPi = 0.63661977236758134308;
constexpr double halfPiHigh = 1.57079632673412561417;
constexpr double halfPiLow = 6.07710050650619224932e-11;
constexpr float sineReducedUpTo = 1.0e5f;   // |x|; beyond it the library reduces

Pair sinePolynomial (Pair r) noexcept
{
    const Pair r2 = r * r;
    Pair p = r2 * (1.0 / 6227020800.0) - (1.0 / 39916800.0);
    p = p * r2 + (1.0 / 362880.0);
    p = p * r2 - (1.0 / 5040.0);
    p = p * r2 + (1.0 / 120.0);
    p = p * r2 - (1.0 / 6.0);
    return r + r * r2 * p;
}

Pair cosinePolynomial (Pair r) noexcept
{
    const Pair r2 = r * r;
    Pair p = r2 * (-1.0 / 87178291200.0) + (1.0 / 479001600.0);
    p = p * r2 - (1.0 / 3628800.0);
    p = p * r2 + (1.0 / 40320.0);
    p = p * r2 - (1.0 / 720.0);
    p = p * r2 + (1.0 / 24.0);
    return 1.0 - r2 * 0.5 + r2 * r2 * p;
}

Pair sineOf (Pair x) noexcept
{
    const Pair shifted = x * twoOverPi + roundingShift;
    const Pair k = shifted - roundingShift;
    const Bits quadrant = (Bits) shifted;
    const Pair r = (x - k * halfPiHigh) - k * halfPiLow;

    const Bits useCosine = (quadrant & 1) != 0;
    const Bits picked = (useCosine & (Bits) cosinePolynomial (r)) | (~useCosine & (Bits) sinePolynomial (r));
    return (Pair) (picked ^ ((quadrant & 2) << 62));
}

// Logarithm: x = m 2^e with m in [sqrt 1/2, sqrt 2), ln m = 2 atanh s with
// s = (m - 1) / (m + 1), |s| < 0.172: the odd series to s^21 leaves an error
// below 1e-17.
constexpr double ln2 = 0.69314718055994530942;
constexpr double twentyOverLn10 = 8.68588963806503655302;   // 20 / ln 10
constexpr double sqrtHalf = 0.70710678118654752440;

Pair naturalLogOf (Pair x) noexcept
{
    const Bits bits = (Bits) x;
    Bits exponent = ((bits >> 52) & 0x7ff) - 1023;
    Pair m = (Pair) ((bits & 0x000fffffffffffffLL) | 0x3ff0000000000000LL);   // [1, 2)
    const Bits aboveRoot = m > 1.0 / sqrtHalf;
    m = (Pair) ((aboveRoot & (Bits) (m * 0.5)) | (~aboveRoot & (Bits) m));
    exponent -= aboveRoot;   // true lanes are -1

    const Pair s = (m - 1.0) / (m + 1.0);
    const Pair s2 = s * s;
    Pair p = s2 * (1.0 / 21.0) + (1.0 / 19.0);
    p = p * s2 + (1.0 / 17.0);
    p = p * s2 + (1.0 / 15.0);
    p = p * s2 + (1.0 / 13.0);
    p = p * s2 + (1.0 / 11.0);
    p = p * s2 + (1.0 / 9.0);
    p = p * s2 + (1.0 / 7.0);
    p = p * s2 + (1.0 / 5.0);
    p = p * s2 + (1.0 / 3.0);
    const Pair e = { (double) exponent[0], (double) exponent[1] };
    return e * ln2 + (2.0 * s + 2.0 * s * s2 * p);
}

// 10^y = 2^(y log2 10) = 2^k 2^f, |f| <= 1/2: Taylor series of e^(f ln 2) to the
// 13th power, error below 1e-16.
constexpr double log2Of10 = 3.32192809488736234787;
constexpr float exp10ReducedUpTo = 37.0f;   // |y|; beyond it the library handles overflow and subnormals

Pair exp2Of (Pair t) noexcept
{
    const Pair shifted = t + roundingShift;
    const Pair k = shifted - roundingShift;
    const Bits whole = (Bits) shifted;
    const Pair f = (t - k) * ln2;
    Pair p = f * (1.0 / 6227020800.0) + (1.0 / 479001600.0);
    p = p * f + (1.0 / 39916800.0);
    p = p * f + (1.0 / 3628800.0);
    p = p * f + (1.0 / 362880.0);
    p = p * f + (1.0 / 40320.0);
    p = p * f + (1.0 / 5040.0);
    p = p * f + (1.0 / 720.0);
    p = p * f + (1.0 / 120.0);
    p = p * f + (1.0 / 24.0);
    p = p * f + (1.0 / 6.0);
    p = p * f + 0.5;
    p = p * f + 1.0;
    p = p * f + 1.0;
    // 2^k for |k| < 128 straight into the exponent bits.
    const Bits scale = (((whole << 12) >> 12) + 1023) << 52;
    return p * (Pair) scale;
}

template <typename T>
Pair pairOf (const T* in, int i, int n) noexcept
{
    return Pair { (double) in[i], i + 1 < n ? (double) in[i + 1] : 0.0 };
}
} // namespace

namespace vmath
{
void sinFloats (const float* in, float* out, int n) noexcept
{
    for (int i = 0; i < n; i += 2)
    {
        const float a = in[i], b = i + 1 < n ? in[i + 1] : 0.0f;
        const Pair s = sineOf (Pair { (double) a, (double) b });
        // A zero keeps its sign (the polynomial would turn -0 into +0).
        const auto finish = [] (float x, double sine)
        {
            return std::abs (x) <= sineReducedUpTo && x != 0.0f ? (float) sine : x == 0.0f ? x : std::sin (x);
        };
        out[i] = finish (a, s[0]);
        if (i + 1 < n)
            out[i + 1] = finish (b, s[1]);
    }
}

void gainsToDecibels (const double* in, double* out, int n, double floorDb) noexcept
{
    for (int i = 0; i < n; i += 2)
    {
        const double a = in[i], b = i + 1 < n ? in[i + 1] : 1.0;
        const Pair db = naturalLogOf (Pair { a, b }) * twentyOverLn10;
        const auto finish = [floorDb] (double x, double logDb)
        {
            if (! (x > 0.0))
                return floorDb;
            // Subnormal, infinite and NaN levels take the library's path.
            if (! (x >= 2.2250738585072014e-308 && x <= 1.7976931348623157e308))
                logDb = std::log10 (x) * 20.0;
            return std::max (floorDb, logDb);
        };
        out[i] = finish (a, db[0]);
        if (i + 1 < n)
            out[i + 1] = finish (b, db[1]);
    }
}

void exp10Floats (const float* in, float* out, int n) noexcept
{
    for (int i = 0; i < n; i += 2)
    {
        const float a = in[i], b = i + 1 < n ? in[i + 1] : 0.0f;
        const Pair y = Pair { (double) a, (double) b } * log2Of10;
        const Pair p = exp2Of (y);
        out[i] = std::abs (a) <= exp10ReducedUpTo ? (float) p[0] : std::pow (10.0f, a);
        if (i + 1 < n)
            out[i + 1] = std::abs (b) <= exp10ReducedUpTo ? (float) p[1] : std::pow (10.0f, b);
    }
}
} // namespace vmath
