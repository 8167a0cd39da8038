/*
 * Drives a gain-reduction meter without a window or a message loop: a fixture supplies the reading
 * through a lambda, calls the poll callback by hand and then inspects the displayed value, the
 * chosen picture frame and snapshots. The reading has to be set before the ticks, and three ticks
 * bring the display all the way to it, so the frame checks tick three times first. The rest covers
 * readings that are no number, the text switch, the picture themes and an index without a picture.
 */
#include "gui/Artwork.h"
#include "gui/GRMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct MeterFixture
{
    MeterFixture (int index, int frames, bool noText, float skew, float fullScale = 12.0f)
        : meter (index, [this] { return value; }, frames, noText, skew)
    {
        // Full scale is a field of the meter, set here before the first tick, so a case can work
        // with 50 dB instead of 12.
        meter.fullScale = fullScale;
    }

    // Calls the poll callback directly, so a glide advances by the number of calls and not by
    // elapsed time.
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            meter.timerCallback (meters::GRMeter::pollTimerId);
    }

    // At scale 1 over the local bounds, image coordinates equal component coordinates, which lets
    // the tests compare single pixels.
    juce::Image paint() { return meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f); }

    // Declared ahead of the meter because members are built in that order: the meter's lambda
    // reads it and must find it initialised from the first call.
    float value = 0.0f;
    meters::GRMeter meter;
};

bool hasLimeGreen (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getGreen() > 150 && c.getRed() < 120 && c.getBlue() < 120)
                return true;
        }
    return false;
}
} // namespace

TEST (GuiGRMeter, FrameFollowsTheReductionWithSkewAndFullScale)
{
    struct Case { int index, frames; float skew, fullScale, reduction; int frame; };
    const Case cases[] {
        { 0, 99, 0.9f, 12.0f, 0.0f, 0 },       // 0.001 dB maps to the first frame
        { 0, 99, 0.9f, 12.0f, 6.0f, 53 },      // 98 x 0.5^0.9 = 52.5
        { 0, 99, 0.9f, 12.0f, 12.0f, 98 },
        { 0, 99, 0.9f, 12.0f, 40.0f, 98 },     // beyond full scale stays on the last frame
        { 0, 99, 0.9f, 12.0f, -5.0f, 0 },      // negative readings are no reduction
        { 1, 141, 0.5f, 50.0f, 12.5f, 70 },    // 140 x 0.25^0.5
        { 1, 141, 0.5f, 50.0f, 50.0f, 140 },
        { 0, 99, 1.0f, 12.0f, 3.0f, 25 },      // skew 1 is linear: 98 x 0.25 = 24.5, halves away from zero
    };

    for (const auto& c : cases)
    {
        MeterFixture f (c.index, c.frames, true, c.skew, c.fullScale);
        f.value = c.reduction;
        f.ticks (3);
        EXPECT_EQ (f.meter.frameIndex(), c.frame) << "reduction " << c.reduction << " index " << c.index;
        EXPECT_EQ (f.meter.getFrames().size(), c.frames);
    }
}

TEST (GuiGRMeter, ANewValueIsReachedOnTheThirdTickAndASteadyValueDoesNotRestartTheGlide)
{
    MeterFixture f (0, 99, true, 0.9f);
    f.value = 6.0f;

    // Each tick covers 101 of the glide's 220 parts: 2.75 after one, 5.51 after two, and the third
    // would pass the end, so it lands on 6 exactly.
    f.ticks (1);
    EXPECT_NEAR (f.meter.getDisplayValue(), 6.0f * 101.0f / 220.0f, 1.0e-3f);
    f.ticks (1);
    // A restart on the second tick would leave it at about 4.24.
    EXPECT_NEAR (f.meter.getDisplayValue(), 6.0f * 202.0f / 220.0f, 1.0e-3f);
    f.ticks (1);
    EXPECT_FLOAT_EQ (f.meter.getDisplayValue(), 6.0f);

    f.value = 0.0f;
    f.ticks (3);
    EXPECT_FLOAT_EQ (f.meter.getDisplayValue(), 0.001f);
}

TEST (GuiGRMeter, ReadingsThatAreNoNumberShowAsNoReduction)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        MeterFixture f (0, 99, false, 0.9f);
        // Leaving the rest position first matters: otherwise a meter that merely kept its old
        // value on a bad reading would pass too.
        f.value = 6.0f;
        f.ticks (3);
        f.value = bad;
        f.ticks (3);
        EXPECT_FLOAT_EQ (f.meter.getDisplayValue(), 0.001f);
        EXPECT_EQ (f.meter.frameIndex(), 0);
    }
}

TEST (GuiGRMeter, PaintDrawsTheChosenFrameStretchedAndTheValueUnlessTextIsOff)
{
    MeterFixture f (0, 99, true, 0.9f);
    f.meter.setBounds (0, 0, 104, 34); // one frame's size: the strip is drawn 1:1
    f.value = 12.0f;
    f.ticks (3);

    const auto& frames = f.meter.getFrames();
    ASSERT_EQ (frames.size(), 99);
    const auto snapshot = f.paint();

    // Points where the last frame differs from the first: the snapshot must show the last.
    int compared = 0;
    for (int y = 0; y < 34 && compared < 20; ++y)
        for (int x = 0; x < 104 && compared < 20; x += 3)
        {
            const auto last = frames[98].getPixelAt (x, y), first = frames[0].getPixelAt (x, y);
            // Opaque pixels reach the snapshot unchanged, and points where both frames agree could
            // not tell which one was drawn.
            if (last.getAlpha() == 255 && last != first)
            {
                EXPECT_EQ (snapshot.getPixelAt (x, y), last) << x << "," << y;
                ++compared;
            }
        }
    // Without a single differing point the loop above would have checked nothing.
    EXPECT_GT (compared, 0);
    EXPECT_FALSE (hasLimeGreen (snapshot));

    MeterFixture withText (0, 99, false, 0.9f);
    withText.meter.setBounds (0, 0, 104, 34);
    withText.ticks (1);
    EXPECT_TRUE (hasLimeGreen (withText.paint())); // "0.0" over the first frame
}

TEST (GuiGRMeter, ThemesPickTheirPictureAndAnUnknownIndexDrawsNothing)
{
    MeterFixture ring (1, 141, true, 0.5f, 50.0f);
    const auto darkFrames = ring.meter.getFrames(); // the frames share the dark strip's pixels
    ring.meter.theme = 1;
    // Rebuilds the frames for the theme just set; the copy taken above keeps the old ones for the
    // comparison.
    ring.meter.renderImages();
    const auto& brightFrames = ring.meter.getFrames();
    ASSERT_EQ (brightFrames.size(), 141);
    EXPECT_EQ (brightFrames[0].getBounds(), juce::Rectangle<int> (0, 0, 256, 210));

    bool differs = false;
    for (int y = 0; y < 210 && ! differs; y += 5)
        for (int x = 0; x < 256 && ! differs; x += 5)
            differs = darkFrames[70].getPixelAt (x, y) != brightFrames[70].getPixelAt (x, y);
    EXPECT_TRUE (differs);

    // An index without a picture leaves the frame list empty, and both the tick and the paint have
    // to cope with that.
    MeterFixture unknown (7, 10, false, 1.0f);
    unknown.meter.setBounds (0, 0, 50, 20);
    unknown.ticks (1);
    EXPECT_TRUE (unknown.meter.getFrames().isEmpty());
    EXPECT_EQ (unknown.paint().getPixelAt (2, 2).getAlpha(), 0);
}
