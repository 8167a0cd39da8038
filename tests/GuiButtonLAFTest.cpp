/*
 * Checks how a look-and-feel that draws buttons from picture strips cuts, shares, places and swaps
 * its frames. A style number picks the strip, the strip yields off and on frames, and a paint of
 * the attached button puts one of them into the area set by setSizes. The drawing tests paint the
 * button into an image and compare pixels at a point where the two frames are known to differ, so
 * they need no reference pictures. The last two tests run in a window, because they depend on
 * mouse presses and elapsed time.
 */
#include "gui/Artwork.h"
#include "gui/ButtonLAF.h"
#include "gui/ZToggleButton.h"
#include "GuiTestWindow.h"

#include <gtest/gtest.h>

namespace
{
struct StyleCase
{
    // stripHeight covers all frames stacked vertically: style 8 has 152 / 4 = 38 pixels per frame.
    int style, stripWidth, stripHeight, frames;
    // True where theme 0 and theme 1 must give different pictures, false where both must give the
    // very same pixel object.
    bool themed;
};

// Every style that draws a picture, with the size of its strip.
const StyleCase styleTable[] {
    { 2, 60, 76, 2, false }, { 3, 58, 76, 2, false }, { 4, 60, 76, 2, false }, { 6, 58, 76, 2, false },
    { 7, 96, 76, 2, false }, { 8, 64, 152, 4, false }, { 9, 62, 76, 2, false }, { 14, 22, 76, 2, false },
    { 15, 22, 76, 2, false }, { 16, 50, 48, 2, true }, { 17, 65, 76, 2, false }, { 20, 75, 88, 2, false },
    { 21, 111, 132, 2, true }, { 22, 111, 132, 2, true }, { 23, 48, 88, 2, false }, { 25, 65, 76, 2, false },
    { 26, 65, 64, 2, true }, { 27, 50, 100, 2, false },
};

// Paints synchronously at scale 1, so one image pixel stands for one component pixel.
juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

/** The first point where two frames differ, so that a drawing test can tell them apart. */
juce::Point<int> firstDifference (const juce::Image& a, const juce::Image& b)
{
    // Only the area of a is scanned, row by row, so a difference in size has to be checked
    // separately. The result (-1, -1) means that no pixel differs; the tests look at x alone.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return { x, y };
    return { -1, -1 };
}

bool isTransparent (const juce::Image& image)
{
    // An image without pixels counts as transparent, since the loops then never run.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

/** A button of the frame's size that draws its picture 1:1, so snapshot pixels equal frame pixels. */
struct Fixture
{
    Fixture (int style, bool autoRelease = false) : laf (style, autoRelease)
    {
        // Styles without a picture have no first frame. The button then takes 60 x 38, so that it
        // can still be painted.
        const auto& frame = laf.getFrames().getFirst();
        const int w = frame.isValid() ? frame.getWidth() : 60, h = frame.isValid() ? frame.getHeight() : 38;
        button.setBounds (0, 0, w, h);
        button.setLookAndFeel (&laf);
        laf.setSizes ((float) w, (float) h, 0, 0, 0, 0);
    }
    // Detaches the look-and-feel while both objects are alive. The button is declared after laf
    // and is therefore destroyed before it.
    ~Fixture() { button.setLookAndFeel (nullptr); }

    LAFs::ButtonLAF laf;
    ZToggleButton button;
};

// Counts notifications, so that a test can show that a state change was made without any.
struct CountingListener : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    void buttonStateChanged (juce::Button*) override { ++stateChanges; }
    int clicks = 0, stateChanges = 0;
};
} // namespace

TEST (GuiButtonLAF, EachStyleCutsItsStripInBothThemes)
{
    for (const auto& c : styleTable)
    {
        LAFs::ButtonLAF laf (c.style, false);
        juce::Image first[2];
        for (int theme : { 0, 1 })
        {
            // The theme has to be set before the load, which fetches the pictures for it.
            laf.theme = theme;
            laf.loadImages (c.style);
            ASSERT_EQ (laf.getFrames().size(), c.frames) << "style " << c.style;
            for (const auto& f : laf.getFrames())
                EXPECT_EQ (f.getBounds(), juce::Rectangle<int> (0, 0, c.stripWidth, c.stripHeight / c.frames));
            EXPECT_FALSE (firstDifference (laf.getOffImage(), laf.getOnImage()).x < 0) << "off and on look alike, style " << c.style;
            first[theme] = laf.getOffImage();
        }
        // This compares the shared pixel objects, not their colours. Both images are held in
        // first, so neither object can be freed and its address reused between the two passes.
        EXPECT_EQ (first[0].getPixelData() != first[1].getPixelData(), c.themed) << "style " << c.style;
    }
}

TEST (GuiButtonLAF, ControlsOfOneStyleShareOneDecodedFrame)
{
    LAFs::ButtonLAF a (20, false), b (20, false);
    const auto fromA = a.getOnImage(), fromB = b.getOnImage();
    // Without this check two invalid images would compare equal and the test would pass on
    // nothing.
    ASSERT_TRUE (fromA.isValid());
    EXPECT_EQ (fromA.getPixelData(), fromB.getPixelData());
}

TEST (GuiButtonLAF, ThemeSwitchedTwiceReturnsToTheFirstPictures)
{
    LAFs::ButtonLAF laf (21, false);
    // A new instance starts with the pictures of theme 1. Holding this image keeps its pixel
    // object alive while theme 0 is loaded.
    const auto bright = laf.getOffImage();
    laf.theme = 0;
    laf.loadImages (21);
    EXPECT_NE (laf.getOffImage().getPixelData(), bright.getPixelData());
    laf.theme = 1;
    laf.loadImages (21);
    EXPECT_EQ (laf.getOffImage().getPixelData(), bright.getPixelData());
    // A reload replaces the frames; if it appended them there would be six by now.
    EXPECT_EQ (laf.getFrames().size(), 2);
}

TEST (GuiButtonLAF, ToggleStateChoosesTheOffOrOnFrame)
{
    Fixture f (2);
    // The frames share many pixels, so the state can only be told apart at a point where they
    // differ.
    const auto at = firstDifference (f.laf.getOffImage(), f.laf.getOnImage());
    ASSERT_GE (at.x, 0);

    EXPECT_EQ (snapshot (f.button).getPixelAt (at.x, at.y), f.laf.getOffImage().getPixelAt (at.x, at.y));
    f.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (snapshot (f.button).getPixelAt (at.x, at.y), f.laf.getOnImage().getPixelAt (at.x, at.y));
}

TEST (GuiButtonLAF, SetSizesPlacesThePicture)
{
    Fixture f (2);
    f.button.setBounds (0, 0, 120, 76);

    f.laf.setSizes (120, 76, 0, 0, 0, 0); // whole button
    snapshot (f.button);
    EXPECT_EQ (f.laf.getImageArea(), juce::Rectangle<float> (0, 0, 120, 76));

    // The last two arguments are the centre: x = 90 - 30 / 2 = 75 and y = 20 - 20 / 2 = 10.
    f.laf.setSizes (120, 76, 30, 20, 90, 20); // 30 x 20 around (90, 20)
    const auto placed = snapshot (f.button);
    EXPECT_EQ (f.laf.getImageArea(), juce::Rectangle<float> (75, 10, 30, 20));
    EXPECT_EQ (placed.getPixelAt (20, 40).getAlpha(), 0); // outside the picture

    f.laf.setSizes (120, 76, 30, 0, 0, 0); // zero height: nothing visible
    EXPECT_TRUE (isTransparent (snapshot (f.button)));
}

TEST (GuiButtonLAF, StylesWithoutPictureDrawNone)
{
    for (int style : { 0, 28, 1, 99 })
    {
        LAFs::ButtonLAF laf (style, false);
        EXPECT_TRUE (laf.getFrames().isEmpty());
        EXPECT_FALSE (laf.getOnImage().isValid());
        EXPECT_FALSE (laf.getOffImage().isValid());
    }

    Fixture f (0);
    // Switched on, so that a missing on picture is covered as well as a missing off picture.
    f.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (isTransparent (snapshot (f.button)));
}

TEST (GuiButtonLAF, TextStyleDrawsFieldTextAndOutline)
{
    Fixture f (28);
    f.button.setBounds (0, 0, 120, 30);
    f.laf.setSizes (120, 30, 0, 0, 0, 0);
    f.button.setButtonText ("Save");

    // Counts pixels darker than threshold out of 255. The three-pixel margin leaves out the black
    // outline, which would otherwise be counted as text.
    const auto countDark = [] (const juce::Image& img, int threshold)
    {
        int n = 0;
        for (int y = 3; y < img.getHeight() - 3; ++y)
            for (int x = 3; x < img.getWidth() - 3; ++x)
                n += img.getPixelAt (x, y).getBrightness() < (float) threshold / 255.0f ? 1 : 0;
        return n;
    };

    const auto enabled = snapshot (f.button);
    const auto field = enabled.getPixelAt (4, 3);
    EXPECT_EQ (field.getAlpha(), 230);
    EXPECT_NEAR (field.getRed(), 211, 1); // light grey, read back from premultiplied pixels
    EXPECT_EQ (enabled.getPixelAt (0, 15), juce::Colours::black); // outline
    EXPECT_GT (countDark (enabled, 60), 20);                      // black text

    f.button.setEnabled (false);
    const auto disabled = snapshot (f.button);
    EXPECT_EQ (disabled.getPixelAt (4, 3), field);
    EXPECT_EQ (disabled.getPixelAt (0, 15), juce::Colours::black);
    // Black at alpha 102 over the 211 grey comes out near 121 of 255: too bright for the limit of
    // 60, dark enough for 160.
    EXPECT_EQ (countDark (disabled, 60), 0);   // text only at alpha 102: grey, not black
    EXPECT_GT (countDark (disabled, 160), 20);
}

TEST (GuiButtonLAF, FramePairFollowsTheActiveSlotOnlyForTheCopyStyle)
{
    LAFs::ButtonLAF copy (8, true);
    copy.selectFramePair (true);
    // The sizes are compared first because firstDifference looks only at the area of its first
    // image.
    EXPECT_EQ (copy.getOffImage().getBounds(), copy.getFrames()[2].getBounds());
    EXPECT_EQ (firstDifference (copy.getOffImage(), copy.getFrames()[2]).x, -1);
    EXPECT_EQ (firstDifference (copy.getOnImage(), copy.getFrames()[3]).x, -1);
    copy.selectFramePair (false);
    EXPECT_EQ (firstDifference (copy.getOffImage(), copy.getFrames()[0]).x, -1);
    EXPECT_EQ (firstDifference (copy.getOnImage(), copy.getFrames()[1]).x, -1);

    // A style with a single pair must ignore the call: its two frames and its off picture stay as
    // they were.
    LAFs::ButtonLAF other (2, false);
    const auto before = other.getOffImage();
    other.selectFramePair (true);
    EXPECT_EQ (other.getFrames().size(), 2);
    EXPECT_EQ (firstDifference (other.getOffImage(), before).x, -1);
}

TEST (GuiButtonLAF, SharedInstanceRecordsTheFirstButtonPaintedAfterSetSizes)
{
    LAFs::ButtonLAF shared (0, false);
    juce::ToggleButton a, b;
    for (auto* button : { &a, &b })
    {
        button->setBounds (0, 0, 20, 20);
        button->setLookAndFeel (&shared);
    }

    // The button painted first is recorded, and painting a second one does not replace it.
    // setSizes clears the record, so the next paint sets it anew.
    snapshot (b);
    snapshot (a);
    EXPECT_EQ (shared.getAttachedButton(), &b);
    shared.setSizes (20, 20, 0, 0, 0, 0);
    EXPECT_TRUE (isTransparent (snapshot (a)));
    EXPECT_EQ (shared.getAttachedButton(), &a);

    a.setLookAndFeel (nullptr);
    b.setLookAndFeel (nullptr);
}

TEST (GuiButtonLAF, AutoReleaseSwitchesOffQuietlyAfterTheLastMouseUp)
{
    GuiTestWindow window (200, 100);
    Fixture f (9, true);
    f.button.setClickingTogglesState (true);
    window.root().addAndMakeVisible (f.button);
    snapshot (f.button); // the first paint attaches the look-and-feel

    CountingListener listener;
    f.button.addListener (&listener);
    // Lies inside the 62 x 38 frame of style 9, and the button sits at the window's origin.
    const juce::Point<float> centre (10.0f, 10.0f);

    window.click (centre);
    EXPECT_TRUE (f.button.getToggleState());
    EXPECT_EQ (listener.clicks, 1);
    GuiTestWindow::pump (150);
    window.click (centre); // toggles off and on again, and restarts the delay
    f.button.setToggleState (true, juce::dontSendNotification);
    // Read after the second click, so that only notifications from the delayed switch-off could
    // change the counts.
    const int clicksBefore = listener.clicks, changesBefore = listener.stateChanges;

    GuiTestWindow::pump (220); // 370 ms after the first mouse-up, 220 after the second
    EXPECT_TRUE (f.button.getToggleState());
    // By now 620 ms have passed since the second mouse-up, so the delay must end between 220 and
    // 620 ms.
    GuiTestWindow::pump (400);
    EXPECT_FALSE (f.button.getToggleState());
    EXPECT_EQ (listener.clicks, clicksBefore);
    EXPECT_EQ (listener.stateChanges, changesBefore);

    // The listener is destroyed before the button, so it must be removed first.
    f.button.removeListener (&listener);
}

TEST (GuiButtonLAF, MomentaryShowsThePressedFrameOnlyWhileHeld)
{
    GuiTestWindow window (100, 100);
    Fixture f (15);
    f.laf.setMomentary();
    window.root().addAndMakeVisible (f.button);
    f.button.setToggleState (true, juce::dontSendNotification); // ignored by a momentary button

    const auto at = firstDifference (f.laf.getOffImage(), f.laf.getOnImage());
    ASSERT_GE (at.x, 0);
    // Takes a new snapshot on every call, so each check sees the button as it is at that moment.
    const auto pixel = [&] { return snapshot (f.button).getPixelAt (at.x, at.y); };

    EXPECT_EQ (pixel(), f.laf.getOffImage().getPixelAt (at.x, at.y));
    window.press ({ 8.0f, 10.0f });
    EXPECT_EQ (pixel(), f.laf.getOnImage().getPixelAt (at.x, at.y));
    window.release ({ 8.0f, 10.0f });
    EXPECT_EQ (pixel(), f.laf.getOffImage().getPixelAt (at.x, at.y));
}
