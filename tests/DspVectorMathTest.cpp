#include "dsp/core/VectorMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Distance in units in the last place between two floats of the same sign. */
std::int64_t ulpsApart (float a, float b)
{
    std::int32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return std::abs ((std::int64_t) x - (std::int64_t) y);
}

/** Values spread over [from, to], plus the ends, in an odd count (the last pair is half full). */
std::vector<float> spread (float from, float to, int count)
{
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back (from + (to - from) * (float) i / (float) (count - 1));
    return v;
}

const float infinity = std::numeric_limits<float>::infinity();
const float quietNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (VectorMath, SineIsWithinTwoUlpsOfTheLibraryAndPassesSpecialValuesThrough)
{
    struct Range
    {
        float from, to;
    };
    // The saturators' curve inputs, the folds' outputs, quadrant edges, far arguments.
    for (const auto r : { Range { -2.0f, 2.0f }, Range { -1.0e-6f, 1.0e-6f }, Range { -40.0f, 40.0f },
                          Range { 1.0e4f, 1.2e5f } })
    {
        auto in = spread (r.from, r.to, 200001);
        std::vector<float> out (in.size());
        vmath::sinFloats (in.data(), out.data(), (int) in.size());
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_LE (ulpsApart (out[i], std::sin (in[i])), 2) << "sin " << in[i];
    }

    std::vector<float> special { 0.0f, -0.0f, infinity, -infinity, quietNaN, 1.0e30f, -1.0e-40f };
    std::vector<float> out (special.size());
    vmath::sinFloats (special.data(), out.data(), (int) special.size());
    EXPECT_FALSE (std::signbit (out[0]));
    EXPECT_TRUE (std::signbit (out[1]) && out[1] == 0.0f);
    for (int i : { 2, 3, 4 })
        EXPECT_TRUE (std::isnan (out[(size_t) i]));
    EXPECT_EQ (out[5], std::sin (1.0e30f));
    EXPECT_EQ (out[6], -1.0e-40f);

    // In place, as the saturators call it.
    vmath::sinFloats (special.data(), special.data(), 2);
    EXPECT_EQ (special[0], 0.0f);
}

TEST (VectorMath, FoldedSinesAreTheirRoundsOfSineAndFoldBitForBit)
{
    // The curve's later rounds take a shortened reduction; every value must still
    // come out as sinFloats and the fold, step by step, give it (this build has no
    // fused steps). Arguments beyond the single-precision bound take the wide path's
    // other branch.
    const auto fold = [] (float s, int power) {
        float p = s * s;
        if (power >= 4)
            p = p * p;
        if (power >= 8)
            p = p * p;
        return std::abs (p) + s - 0.1f;
    };
    const auto sine = [] (float x) {
        float y;
        vmath::sinFloats (&x, &y, 1);
        return y;
    };

    auto in = spread (-12.0f, 12.0f, 400001);
    for (const float x : { 0.0f, -0.0f, 1.5707964f, -1.5707964f, 3.1415927f, 2.0e4f, 1.0e-30f })
        in.push_back (x);
    std::vector<float> out (in.size());
    vmath::foldedSines (in.data(), out.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        const float expected = fold (sine (fold (sine (fold (sine (in[i]), 8)), 4)), 2);
        ASSERT_EQ (std::memcmp (&out[i], &expected, sizeof (float)), 0)
            << "x " << in[i] << ": " << out[i] << " against " << expected;
    }
}

TEST (VectorMath, DecibelsMatchTheFrameworksConversionIncludingItsFloor)
{
    std::vector<double> in;
    for (double db = -140.0; db <= 40.0; db += 0.0137)
        in.push_back (std::pow (10.0, db / 20.0));
    for (double x : { 0.0, -1.0, 1.0, 0.5, 2.0, 1.0e-310, std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN(), std::nextafter (1.0, 2.0), std::sqrt (0.5), std::sqrt (2.0) })
        in.push_back (x);

    std::vector<double> out (in.size());
    vmath::gainsToDecibels (in.data(), out.data(), (int) in.size(), -100.0);
    for (size_t i = 0; i < in.size(); ++i)
    {
        const double expected = juce::Decibels::gainToDecibels (in[i], -100.0);
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (out[i])) << in[i];
        else if (std::isinf (expected))
            EXPECT_EQ (out[i], expected) << in[i];
        else
            ASSERT_NEAR (out[i], expected, 1.0e-12 * std::max (1.0, std::abs (expected))) << in[i];
    }
}

TEST (VectorMath, PowersOfTenAreWithinOneUlpOfTheLibrary)
{
    auto in = spread (-40.0f, 40.0f, 400001);
    for (float x : { 0.0f, -0.0f, 1.0f, -5.0f, 38.5f, -45.0f, infinity, -infinity, quietNaN })
        in.push_back (x);
    std::vector<float> out (in.size());
    vmath::exp10Floats (in.data(), out.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        const float expected = std::pow (10.0f, in[i]);
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (out[i]));
        else
            ASSERT_LE (ulpsApart (out[i], expected), 1) << "10^" << in[i];
    }
    EXPECT_EQ (out[in.size() - 9], 1.0f);
}
