/*
 * Loads the embedded pictures and holds them against the artwork table: size, theme variants and
 * the number of frames in a strip. Strips go through Artwork::load and then Artwork::cutFrames,
 * whose frames are views into the strip's own pixels. Small hand-made and null images pin down the
 * cutting rules without any artwork. The last test installs the editor's typeface, which changes
 * process-wide state and therefore has to be undone.
 */
#include "gui/Artwork.h"
#include "gui/EditorTypeface.h"

#include <gtest/gtest.h>

namespace
{
// Compares sizes first and then colours pixel by pixel, so images in different memory can be
// equal. Two null images also count as equal, both being 0 by 0, so check validity separately
// where it matters.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (GuiArtwork, EveryPictureIsEmbeddedAtItsSizeInBothThemes)
{
    for (int i = 0; i < Artwork::pictureCount(); ++i)
    {
        const auto picture = Artwork::pictureAt (i);
        const auto& e = Artwork::entry (picture);
        // Frame heights are whole numbers, so a remainder here would leave rows at the bottom of
        // the strip that no frame shows.
        EXPECT_EQ (e.height % e.frames, 0) << e.id;

        for (int theme : { Artwork::darkTheme, Artwork::brightTheme })
        {
            const auto image = Artwork::load (picture, theme);
            ASSERT_TRUE (image.isValid()) << Artwork::resourceName (picture, theme);
            EXPECT_EQ (image.getWidth(), e.width) << e.id;
            EXPECT_EQ (image.getHeight(), e.height) << e.id;
        }
    }
}

TEST (GuiArtwork, FilmStripsDoNotStandStill)
{
    // A strip whose frames all look alike would leave its control frozen.
    for (int i = 0; i < Artwork::pictureCount(); ++i)
    {
        const auto picture = Artwork::pictureAt (i);
        const auto& e = Artwork::entry (picture);
        if (e.frames < 2)
            continue;
        for (int theme : { Artwork::darkTheme, Artwork::brightTheme })
        {
            const auto frames = Artwork::cutFrames (Artwork::load (picture, theme), e.frames);
            ASSERT_EQ (frames.size(), e.frames);
            const auto& first = frames.getFirst();
            // Fails only when the middle and the last frame both match the first. With 121 frames
            // that compares 0 with 60 and 120, so a strip that ends where it began still passes if
            // its middle differs.
            EXPECT_FALSE (samePixels (first, frames[e.frames / 2]) && samePixels (first, frames.getLast()))
                << e.id << " theme " << theme;
        }
    }
}

TEST (GuiArtwork, OpaquePartsOfIndexedStripsStayOpaque)
{
    // The middle of a knob cap and of the meter face's bezel are solid.
    for (int theme : { Artwork::darkTheme, Artwork::brightTheme })
    {
        // Frames count from 0, so 60 is the middle one of 121, and 140 below is the last of 141.
        const auto knob = Artwork::cutFrames (Artwork::load (Artwork::Picture::inputKnob, theme), 121)[60];
        EXPECT_EQ (knob.getPixelAt (69, 69).getAlpha(), 255);
        const auto ring = Artwork::cutFrames (Artwork::load (Artwork::Picture::compressorGainReduction, theme), 141)[140];
        EXPECT_EQ (ring.getPixelAt (128, 22).getAlpha(), 255); // a lit segment at twelve o'clock
        EXPECT_EQ (ring.getPixelAt (128, 129).getAlpha(), 0);  // and nothing in the middle
    }
}

TEST (GuiArtwork, OnePictureIsDecodedOnceAndThemedTwinsDiffer)
{
    const auto a = Artwork::load (Artwork::Picture::mixKnob, Artwork::brightTheme);
    const auto b = Artwork::load (Artwork::Picture::mixKnob, Artwork::brightTheme);
    const auto dark = Artwork::load (Artwork::Picture::mixKnob, Artwork::darkTheme);
    // Compares the addresses of the pixel data, not the colours: equality means both loads share
    // one decoded image. All three images stay alive meanwhile, so no address can be reused.
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
    EXPECT_NE (a.getPixelData(), dark.getPixelData());
    // Separate memory alone would not prove different art, hence the look at the pixels as well.
    EXPECT_FALSE (samePixels (a, dark));

    // A picture without a dark twin serves both themes with the same image.
    EXPECT_EQ (Artwork::load (Artwork::Picture::bypassButton, Artwork::darkTheme).getPixelData(),
               Artwork::load (Artwork::Picture::bypassButton, Artwork::brightTheme).getPixelData());
    EXPECT_EQ (Artwork::resourceName (Artwork::Picture::mixKnob, Artwork::darkTheme), "knob_mix_dark_png");
    EXPECT_EQ (Artwork::resourceName (Artwork::Picture::mixKnob, Artwork::brightTheme), "knob_mix_bright_png");
}

TEST (GuiArtwork, MissingPicturesAreNullAndCutIntoNullFrames)
{
    EXPECT_FALSE (Artwork::loadResource ("no_such_picture_png").isValid());

    // A null strip still yields the requested number of frames, so indexing by frame stays in
    // range when a picture is missing.
    const auto frames = Artwork::cutFrames ({}, 3);
    ASSERT_EQ (frames.size(), 3);
    for (const auto& f : frames)
        EXPECT_FALSE (f.isValid());
}

TEST (GuiArtwork, FramesAreCutTopToBottomWithIntegerHeights)
{
    // 7 rows in 2 frames gives 7 / 2 = 3 rows each: rows 0 to 2, then 3 to 5, with row 6 left out.
    juce::Image strip (juce::Image::ARGB, 4, 7, true);
    strip.setPixelAt (1, 3, juce::Colours::red); // first row of the second frame
    const auto frames = Artwork::cutFrames (strip, 2);
    ASSERT_EQ (frames.size(), 2);
    EXPECT_EQ (frames[0].getBounds(), juce::Rectangle<int> (0, 0, 4, 3));
    EXPECT_EQ (frames[1].getHeight(), 3);
    // Row 0 of the second frame is row 3 of the strip, where the red pixel was set.
    EXPECT_EQ (frames[1].getPixelAt (1, 0), juce::Colours::red);
    // Frames share the strip's pixels.
    strip.setPixelAt (2, 0, juce::Colours::blue);
    // The blue pixel was written after the cut, so a frame with its own copy would still be
    // transparent here.
    EXPECT_EQ (frames[0].getPixelAt (2, 0), juce::Colours::blue);
}

TEST (GuiArtwork, EditorTypefaceBecomesTheDefaultSansSerifFace)
{
    const auto face = EditorTypeface::get();
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "DejaVu Sans");

    juce::LookAndFeel_V4 editorLookAndFeel;
    EditorTypeface::install (editorLookAndFeel);
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), face); // not merely a system face of the same name
    EXPECT_EQ (editorLookAndFeel.getTypefaceForFont (juce::Font (14.0f)), face);

    // The default LookAndFeel outlives this test, so its sans-serif override is cleared for
    // whatever runs later in the same process.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
}
