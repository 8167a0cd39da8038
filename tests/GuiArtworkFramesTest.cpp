// Frames decoded one at a time: each must be exactly the picture that the whole
// strip holds at its place, a bad file must give nothing rather than a crash,
// and what the editor decodes must stay what it shows.

#include "gui/ArtworkCache.h"
#include "gui/ArtworkFrames.h"
#include "gui/ExtraComponent.h"
#include "gui/FramePngReader.h"
#include "gui/PluginEditor.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"
#include "resources/EmbeddedData.h"
#include "ScopedTestHome.h"
#include "TolerateXErrors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace
{
/** The first row (top to bottom) where the two images differ in format, size or
    any byte of their pixels; -1 when they are equal. */
int firstDifferingRow (const juce::Image& a, const juce::Image& b)
{
    if (a.getFormat() != b.getFormat() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return 0;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    const auto rowBytes = (size_t) (a.getWidth() * pa.pixelStride);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), rowBytes) != 0)
            return y;
    return -1;
}

std::vector<char> bytesOf (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    return data != nullptr ? std::vector<char> (data, data + size) : std::vector<char>();
}

juce::Image wholePicture (const std::vector<char>& bytes)
{
    return juce::ImageFileFormat::loadFrom (bytes.data(), bytes.size());
}
} // namespace

TEST (GuiArtworkFrames, EveryFrameDecodedAloneIsTheSameRowsOfTheWholePicture)
{
    std::set<juce::String> done;
    for (int i = 0; i < Artwork::pictureCount(); ++i)
    {
        const auto picture = Artwork::pictureAt (i);
        const auto& e = Artwork::entry (picture);
        for (int theme : { Artwork::darkTheme, Artwork::brightTheme })
        {
            const auto name = Artwork::resourceName (picture, theme);
            if (! done.insert (name).second)
                continue;

            const auto bytes = bytesOf (name.toRawUTF8());
            const FramePngReader reader (bytes.data(), bytes.size());
            ASSERT_TRUE (reader.isValid()) << name;
            ASSERT_EQ (reader.getFrameCount(), e.frames) << name;

            const auto whole = wholePicture (bytes);
            ASSERT_TRUE (whole.isValid()) << name;
            const int frameHeight = e.height / e.frames;
            for (int f = 0; f < e.frames; ++f)
            {
                const auto alone = reader.decodeFrame (f);
                ASSERT_TRUE (alone.isValid()) << name << " frame " << f;
                const auto cut = whole.getClippedImage ({ 0, f * frameHeight, e.width, frameHeight });
                ASSERT_EQ (firstDifferingRow (alone, cut.createCopy()), -1) << name << " frame " << f;
            }
        }
    }
}

TEST (GuiArtworkFrames, BadDataDecodesToNothingAndSparesTheOtherFrames)
{
    const auto good = bytesOf ("knob_ratio_bright_png"); // 7 frames
    const FramePngReader original (good.data(), good.size());
    ASSERT_TRUE (original.isValid());

    // Garbage inside frame 3's compressed data: that frame may come out wrong or
    // not at all, its neighbours must not notice.
    {
        auto damaged = good;
        const std::string text (damaged.data(), damaged.size());
        const auto index = text.find ("frIx"), idat = text.find ("IDAT");
        ASSERT_NE (index, std::string::npos);
        ASSERT_NE (idat, std::string::npos);
        const auto offsetOf = [&] (int frame)
        { return (size_t) juce::ByteOrder::bigEndianInt (damaged.data() + index + 12 + 4 * frame); };
        ASSERT_GT (offsetOf (4) - offsetOf (3), 40u);
        const auto at = idat + 4 + offsetOf (3) + 8;
        for (size_t k = 0; k < 16; ++k)
            damaged[at + k] = (char) (damaged[at + k] ^ 0x5a);

        const FramePngReader reader (damaged.data(), damaged.size());
        ASSERT_TRUE (reader.isValid());
        for (int f = 0; f < 7; ++f)
        {
            const auto frame = reader.decodeFrame (f); // must not crash
            if (f != 3)
                EXPECT_EQ (firstDifferingRow (frame, original.decodeFrame (f)), -1) << "frame " << f;
        }
    }

    struct Case { const char* what; std::vector<char> bytes; };
    juce::MemoryOutputStream plainPng;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 8, 8, true), plainPng);
    const std::vector<Case> unreadable {
        { "nothing", {} },
        { "not a PNG", std::vector<char> (200, 'x') },
        { "cut in half", std::vector<char> (good.begin(), good.begin() + (long) good.size() / 2) },
        { "a PNG without a frame index",
          std::vector<char> ((const char*) plainPng.getData(), (const char*) plainPng.getData() + plainPng.getDataSize()) },
    };
    for (const auto& c : unreadable)
    {
        const FramePngReader reader (c.bytes.data(), c.bytes.size());
        EXPECT_FALSE (reader.isValid()) << c.what;
        EXPECT_FALSE (reader.decodeFrame (0).isValid()) << c.what;
    }

    EXPECT_FALSE (original.decodeFrame (-1).isValid());
    EXPECT_FALSE (original.decodeFrame (7).isValid());
}

TEST (GuiArtworkFrames, HoldersShareDecodedFramesAndTheLastEditorReleasesThem)
{
    auto& cache = ArtworkCache::instance();
    {
        ArtworkCache::EditorUse first, second;
        const ArtworkFrames a (Artwork::Picture::mixKnob, Artwork::brightTheme, 121);
        const ArtworkFrames b (Artwork::Picture::mixKnob, Artwork::brightTheme, 121);
        EXPECT_EQ (cache.decodedBytes(), 0u); // holding a strip decodes nothing

        const auto fromA = a[40], fromB = b[40];
        ASSERT_TRUE (fromA.isValid());
        EXPECT_EQ (fromA.getPixelData(), fromB.getPixelData());
        EXPECT_EQ (cache.decodedBytes(), (size_t) 138 * 138 * 4); // one frame, not the strip

        {
            ArtworkCache::EditorUse third;
        }
        EXPECT_GT (cache.decodedBytes(), 0u); // two editors still open
    }
    EXPECT_EQ (cache.decodedBytes(), 0u);

    EXPECT_FALSE (ArtworkFrames().getFirst().isValid());
    EXPECT_TRUE (ArtworkFrames().isEmpty());
}

TEST (GuiArtworkFrames, AnOpenEditorHoldsWhatItShowsNotWholeStrips)
{
    ScopedTestHome home;
    tolerateXErrors();
    auto& cache = ArtworkCache::instance();
    const size_t background = (size_t) 1924 * 822 * 4;

    for (int theme : { 1, 2 }) // stored as 1 dark, 2 bright
    {
        PluginProcessor processor;
        processor.setExtraValue (theme, ids::theme, product::extraType);
        auto editor = std::make_unique<PluginEditor> (processor);
        // The constructor decodes what the first paint cannot do without: the background.
        EXPECT_LE (cache.decodedBytes(), background) << "theme " << theme;

        editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        // One frame per control and the background (the sheen is drawn, not
        // decoded): tens of MB where whole strips were hundreds.
        EXPECT_LT (cache.decodedBytes(), (size_t) 48 << 20) << "theme " << theme;
        editor = nullptr;
        EXPECT_EQ (cache.decodedBytes(), 0u);
    }
}

// The sheen is drawn at the displayed size by the drawing that made the strip:
// over the dark panel it must look like the strip's frame resampled to that
// size, light only inside its lit area, and decode nothing.
TEST (GuiArtworkFrames, TheSheenDrawnAtTheDisplayedSizeLooksLikeTheStripsFrameAndDecodesNothing)
{
    ArtworkCache::EditorUse use;
    auto& cache = ArtworkCache::instance();
    const ArtworkFrames strip (Artwork::Picture::panelAmbience, Artwork::darkTheme, 60);
    const auto panel = juce::Colour (0xff1c1d20);

    struct Case
    {
        juce::Point<int> size;
        float scale;   // of the context: 1 blits a copy of the frame, 2 (HiDPI) draws it straight
    };
    // At design size, wider, and at design size on a display of twice the pixels.
    for (const auto [component, scale] : { Case { { 957, 265 }, 1.0f }, Case { { 1144, 315 }, 1.0f },
                                           Case { { 957, 265 }, 2.0f } })
    {
        const auto size = component * scale;
        ExtraComponent sheen ([] { return 0.0f; });
        sheen.setBounds (0, 0, component.x, component.y);
        std::set<int> checked;
        for (int tick = 0; tick < 201; ++tick, sheen.timerCallback (ExtraComponent::animationTimerId))
        {
            const int index = sheen.frameIndex();
            if (index % 6 != 5 || ! checked.insert (index).second)
                continue;
            SCOPED_TRACE ("frame " + juce::String (index) + " at " + size.toString() + " pixels, scale " + juce::String (scale));

            const size_t bytesBefore = cache.decodedBytes();
            juce::Image live (juce::Image::ARGB, size.x, size.y, true);
            {
                juce::Graphics g (live);
                g.fillAll (panel);
                g.addTransform (juce::AffineTransform::scale (scale));
                sheen.paintEntireComponent (g, false);
            }
            EXPECT_EQ (cache.decodedBytes(), bytesBefore) << "the live sheen decodes nothing";

            juce::Image fromStrip (juce::Image::ARGB, size.x, size.y, true);
            {
                juce::Graphics g (fromStrip);
                g.fillAll (panel);
                g.addTransform (juce::AffineTransform::scale (scale));
                strip.draw (g, index, sheen.getLocalBounds().toFloat());
            }

            const auto lit = (sheen.litAreaOf (index).toFloat() * scale).getSmallestIntegerContainer();
            double sum = 0.0;
            int largest = 0, lightOutside = 0;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                {
                    const auto a = live.getPixelAt (x, y), b = fromStrip.getPixelAt (x, y);
                    for (const auto [ca, cb] : { std::pair<int, int> { a.getRed(), b.getRed() }, { a.getGreen(), b.getGreen() },
                                                 { a.getBlue(), b.getBlue() } })
                    {
                        sum += std::abs (ca - cb);
                        largest = juce::jmax (largest, std::abs (ca - cb));
                    }
                    if (a != panel && ! lit.contains (x, y))
                        ++lightOutside;
                }
            const double mean = sum / (3.0 * size.x * size.y);
            EXPECT_LE (mean, 0.5) << "mean difference per channel, of 255 (a copy held at the displayed size may differ by 4)";
            EXPECT_LE (largest, 4) << "a few levels of the band's 14 at most";
            EXPECT_EQ (lightOutside, 0) << "light outside the lit area " << lit.toString();
        }
        EXPECT_EQ (checked.size(), 10u);
    }
}

TEST (GuiArtworkFrames, ALitAreaHoldsAllAFrameDrawsAndAnOpaqueInteriorIsCoveredWhole)
{
    ScopedTestHome home;
    // Fractional places and sizes, a stretch and a shrink: the areas must hold
    // wherever the display copy's pixels fall.
    const std::array<juce::Rectangle<float>, 3> areas { juce::Rectangle<float> (33.6f, 40.2f, 185.3f, 96.9f),
                                                        { 2.0f, 3.0f, 370.0f, 196.0f },
                                                        { 0.5f, 0.25f, 410.7f, 230.1f } };
    const auto drawn = [] (const ArtworkFrames& frames, int index, juce::Rectangle<float> area)
    {
        juce::Image image (juce::Image::ARGB, 420, 240, true);
        juce::Graphics g (image);
        frames.draw (g, index, area);
        return image;
    };

    for (const auto& [picture, frameCount] : { std::pair<Artwork::Picture, int> { Artwork::Picture::vuNeedleIn, 129 },
                                               { Artwork::Picture::vuDrive, 140 }, { Artwork::Picture::vuLedOut, 48 } })
    {
        const ArtworkFrames frames (picture, Artwork::darkTheme, frameCount);
        for (int index : { 0, 1, frameCount / 2, frameCount - 1 })
            for (const auto& area : areas)
            {
                const auto lit = frames.litAreaWithin (index, area);
                const auto image = drawn (frames, index, area);
                int outside = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        outside += image.getPixelAt (x, y).getAlpha() != 0 && ! lit.contains (x, y) ? 1 : 0;
                EXPECT_EQ (outside, 0) << Artwork::resourceName (picture, 0) << " frame " << index << " in " << area.toString();
            }
    }

    // The meter face: a rounded, rimmed picture. Its interior is covered to the
    // last pixel and takes in all but a thin rim.
    const ArtworkFrames face (Artwork::Picture::vuFace, Artwork::darkTheme, 1);
    for (const auto& area : areas)
    {
        const auto interior = face.opaqueInterior (0, area);
        const auto image = drawn (face, 0, area);
        ASSERT_FALSE (interior.isEmpty()) << area.toString();
        EXPECT_TRUE (area.getSmallestIntegerContainer().contains (interior));
        EXPECT_GE (interior.getWidth(), area.getWidth() - 16) << area.toString();
        EXPECT_GE (interior.getHeight(), area.getHeight() - 16) << area.toString();
        int uncovered = 0;
        for (int y = interior.getY(); y < interior.getBottom(); ++y)
            for (int x = interior.getX(); x < interior.getRight(); ++x)
                uncovered += image.getPixelAt (x, y).getAlpha() != 255 ? 1 : 0;
        EXPECT_EQ (uncovered, 0) << area.toString();
    }

    // A picture with light only here and there has no interior at all.
    EXPECT_TRUE (ArtworkFrames (Artwork::Picture::vuNeedleIn, Artwork::darkTheme, 129).opaqueInterior (5, areas[0]).isEmpty());
}

TEST (GuiArtworkFrames, ADrawWithinAClipGivesTheWholeDrawsPixelsThereAndTouchesNothingElse)
{
    ScopedTestHome home;
    // A repaint clips to the changed rectangles: what a frame draws there must
    // be what a whole draw puts there, wherever the clip cuts the display copy.
    const juce::Rectangle<float> area (3.4f, 5.7f, 240.3f, 201.2f);
    const std::array<juce::RectangleList<int>, 5> clips {
        juce::RectangleList<int> ({ 0, 0, 7, 9 }),      // across the copy's top-left corner
        juce::RectangleList<int> ({ 200, 150, 80, 80 }), // past its bottom-right
        juce::RectangleList<int> ({ 120, 90, 1, 1 }),
        juce::RectangleList<int> ({ 20, 60, 120, 30 }),  // across the needle
        [] { juce::RectangleList<int> two ({ 60, 40, 33, 17 }); two.add ({ 100, 120, 20, 20 }); return two; }() };

    for (const auto& [picture, frameCount, index] : { std::tuple<Artwork::Picture, int, int> { Artwork::Picture::vuFace, 1, 0 },
                                                      { Artwork::Picture::vuNeedleIn, 129, 40 } })
        for (const auto& clip : clips)
        {
            const ArtworkFrames frames (picture, Artwork::darkTheme, frameCount);
            // Both drawn over red, so that translucent pixels compare too.
            juce::Image whole (juce::Image::ARGB, 260, 220, false), clipped (juce::Image::ARGB, 260, 220, false);
            whole.clear (whole.getBounds(), juce::Colours::red);
            clipped.clear (clipped.getBounds(), juce::Colours::red);
            {
                juce::Graphics g (whole);
                frames.draw (g, index, area);
            }
            {
                juce::Graphics g (clipped);
                g.reduceClipRegion (clip);
                frames.draw (g, index, area);
            }
            int wrong = 0;
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                {
                    const bool inside = clip.containsPoint (juce::Point<int> (x, y));
                    wrong += clipped.getPixelAt (x, y) == (inside ? whole.getPixelAt (x, y) : juce::Colours::red) ? 0 : 1;
                }
            EXPECT_EQ (wrong, 0) << Artwork::resourceName (picture, 0) << " within " << clip.getBounds().toString();
        }
}

TEST (GuiArtworkFrames, RepaintingOnlyTheChangedAreaOfAStepGivesTheNewFramesWholeDraw)
{
    ScopedTestHome home;
    // The gain-reduction ring repaints only where two frames differ: the old
    // frame's picture, with the new frame drawn within that area alone, must be
    // the new frame's whole draw at every pixel.
    const ArtworkFrames frames (Artwork::Picture::compressorGainReduction, Artwork::darkTheme, 141);
    ASSERT_EQ (frames.size(), 141);
    const auto paint = [&frames] (juce::Image& image, int index, juce::Rectangle<float> area, const juce::Rectangle<int>* clip)
    {
        juce::Graphics g (image);
        if (clip != nullptr)
            g.reduceClipRegion (*clip);
        // A banded ground, so that a frame's translucent pixels compare too.
        for (int y = 0; y < image.getHeight(); y += 8)
        {
            g.setColour (juce::Colour ((juce::uint8) (y * 2), 40, (juce::uint8) (255 - y), (juce::uint8) 255));
            g.fillRect (0, y, image.getWidth(), 8);
        }
        frames.draw (g, index, area);
    };

    struct Step
    {
        int from, to;
    };
    for (const auto area : { juce::Rectangle<float> (0.0f, 0.0f, 128.0f, 105.0f), juce::Rectangle<float> (3.4f, 5.7f, 129.3f, 104.2f) })
        for (const auto step : { Step { 0, 1 }, Step { 10, 11 }, Step { 70, 69 }, Step { 40, 80 }, Step { 140, 0 }, Step { 5, 5 },
                                 Step { 139, 141 } })
        {
            SCOPED_TRACE (juce::String (step.from) + " -> " + juce::String (step.to) + " over " + area.toString());
            const auto changed = frames.changedAreaWithin (step.from, step.to, area);
            juce::Image stepped (juce::Image::ARGB, 140, 120, true), whole (juce::Image::ARGB, 140, 120, true);
            paint (stepped, step.from, area, nullptr);
            if (! changed.isEmpty())
                paint (stepped, step.to, area, &changed);
            paint (whole, step.to, area, nullptr);

            int wrong = 0;
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    wrong += stepped.getPixelAt (x, y) == whole.getPixelAt (x, y) ? 0 : 1;
            EXPECT_EQ (wrong, 0) << "changed area " << changed.toString();
            if (step.from == step.to)
            {
                EXPECT_TRUE (changed.isEmpty());
            }
        }

    // What it saves: one step of the ring changes a small part of the meter.
    const juce::Rectangle<float> meter (0.0f, 0.0f, 128.0f, 105.0f);
    const auto oneStep = frames.changedAreaWithin (20, 21, meter);
    EXPECT_LT (oneStep.getWidth() * oneStep.getHeight(), 128 * 105 / 4) << oneStep.toString();
}
