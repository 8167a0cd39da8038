// The preset tree's open/close chevrons and the darkened name-field background.

#include "presets/LookAndFeel_ZTree.h"
#include "presets/TreeEditorLAF.h"
#include "presets/ZTreeView.h"
#include "RecordingTreeItem.h"

#include <gtest/gtest.h>

namespace
{
    // Draws on a fully transparent image, so alpha alone shows where the mark went. The red
    // argument is a background colour that must not show up in the stroke.
    juce::Image drawMark (bool isOpen, bool isMouseOver)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        LookAndFeel_ZTree lookAndFeel;
        lookAndFeel.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 40.0f, 40.0f }, juce::Colours::red, isOpen, isMouseOver);
        return image;
    }

    /** The highest alpha within one pixel of (x, y). */
    int alphaNear (const juce::Image& image, int x, int y)
    {
        int highest = 0;

        // The 3 x 3 search absorbs anti-aliasing and fractional coordinates: the open chevron's
        // left arm has its middle at (13, 20.7), and the test asks at (13, 21).
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                highest = juce::jmax (highest, (int) image.getPixelAt (x + dx, y + dy).getAlpha());

        return highest;
    }

    // Edge pixels of a stroke are only partly covered, so the highest alpha is that of its solid
    // core. An empty image gives transparent black.
    juce::Colour mostOpaque (const juce::Image& image)
    {
        juce::Colour result = juce::Colours::transparentBlack;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > result.getAlpha())
                    result = image.getPixelAt (x, y);

        return result;
    }

    // Starts from the default colour, whose brightness is 0, so an entirely black area returns
    // that default. The right and bottom bounds are exclusive.
    juce::Colour brightest (const juce::Image& image, const juce::Rectangle<int>& area)
    {
        juce::Colour result;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > result.getBrightness())
                    result = image.getPixelAt (x, y);

        return result;
    }
}

// Each probe point is the middle of an arm of one chevron and lies clear of the other, so checking
// both points on both images tells the two directions apart.
TEST (LookAndFeelZTree, ChevronPointsDownWhenOpenAndRightWhenClosed)
{
    // Area 40 x 40: centre (20, 20), s = 14. Open: (6, 13) - (20, 28.4) - (34, 13).
    // Closed: (14.4, 6) - (28.4, 20) - (14.4, 34).
    const juce::Point<int> openLeftArm (13, 21), closedUpperArm (21, 13);

    const auto open = drawMark (true, false);
    const auto closed = drawMark (false, false);

    EXPECT_GT (alphaNear (open, openLeftArm.x, openLeftArm.y), 128);
    EXPECT_EQ (alphaNear (open, closedUpperArm.x, closedUpperArm.y), 0);
    EXPECT_GT (alphaNear (closed, closedUpperArm.x, closedUpperArm.y), 128);
    EXPECT_EQ (alphaNear (closed, openLeftArm.x, openLeftArm.y), 0);

    const auto stroke = mostOpaque (closed);
    EXPECT_GE (stroke.getRed(), 252) << "white (within premultiplied rounding), whatever the background colour";
    EXPECT_GE (stroke.getGreen(), 252);
    EXPECT_GE (stroke.getBlue(), 252);
    // 0xE6 is 230 of 255, about 90 % opaque; under the mouse the mark becomes fully opaque.
    EXPECT_EQ (stroke.getAlpha(), 0xE6);
    EXPECT_EQ (mostOpaque (drawMark (false, true)).getAlpha(), 0xFF) << "under the mouse";
}

// The root has children but is created with false, while the folder is empty and created with
// true. The mark therefore has to follow that flag, not the number of children.
TEST (LookAndFeelZTree, TheTreeDrawsItsMarksOnlyBesideRowsThatMayHoldSubItems)
{
    LookAndFeel_ZTree lookAndFeel;
    RecordingTreeItem root ("root", false);
    root.add ("folder", true);
    root.add ("leaf", false);
    root.setOpen (true);

    ZTreeView tree;
    tree.setSize (200, 100);
    tree.setLookAndFeel (&lookAndFeel);
    EXPECT_EQ (tree.getIndentSize(), 8) << "the tree does not ask its look-and-feel for the indent";

    // Set by hand because the tree stays at 8 otherwise; the probe areas below count on levels 18
    // px wide.
    tree.setIndentSize (LookAndFeel_ZTree::treeIndentPx);
    tree.setRootItem (&root);
    const auto image = tree.createComponentSnapshot (tree.getLocalBounds());

    // Rows of 20 px; marks sit in the level left of each row: x 18 to 36 for depth 1.
    EXPECT_GT (brightest (image, { 18, 20, 18, 20 }).getBrightness(), 0.8f) << "the folder's chevron";
    EXPECT_LT (brightest (image, { 18, 40, 18, 20 }).getBrightness(), 0.4f) << "no mark beside the leaf";
    // Starting at (1, 1) leaves out column 0 and row 0, where the tree's light outline runs.
    EXPECT_LT (brightest (image, { 1, 1, 17, 18 }).getBrightness(), 0.4f) << "no mark beside the root";

    ZTreeView::LookAndFeelMethods& treeMethods = lookAndFeel;
    EXPECT_FALSE (treeMethods.areLinesDrawnForTreeView (tree));
    EXPECT_EQ (treeMethods.getTreeViewIndentSize (tree), 18);

    // The root and the look-and-feel are locals that the tree only borrows, so it lets go of both
    // before they are destroyed.
    tree.setRootItem (nullptr);
    tree.setLookAndFeel (nullptr);
}

TEST (TreeEditorLAF, DarkensTheWholeFieldAndDrawsNothingElse)
{
    TreeEditorLAF lookAndFeel;
    juce::TextEditor editor;
    // The pixels start uninitialised, hence the clear to white on the next line.
    juce::Image image (juce::Image::RGB, 20, 10, false);
    image.clear (image.getBounds(), juce::Colours::white);

    {
        // The inner scope ends the graphics context before any pixel is read back.
        juce::Graphics g (image);
        lookAndFeel.fillTextEditorBackground (g, 20, 10, editor);
    }

    // 0x4C is 76, so white darkens to 255 - 76 = 179 in each channel.
    const auto expected = juce::Colours::white.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));

    // Two opposite corners and the middle: a border or an unfilled margin would show at the
    // corners.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (10, 5), juce::Point<int> (19, 9) })
    {
        const auto actual = image.getPixelAt (p.x, p.y);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << p.toString();
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << p.toString();
    }
}
