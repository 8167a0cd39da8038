/*
 * Checks which points of sliders and toggles accept the mouse. Most tests give a component a size
 * and a hit shape in fractions of that size, then call hitTest directly with pixel positions on
 * both sides of an edge. The last one sends clicks through a window to show the effect: a point
 * that the upper component declines goes to the sibling beneath it.
 */
#include "gui/ZSlider.h"
#include "gui/ZToggleButton.h"
#include "GuiTestWindow.h"

#include <gtest/gtest.h>

namespace
{
struct Point { int x, y; bool hit; };

// Asks hitTest itself, without the bounds check JUCE makes first when it looks for the component
// under the mouse, so points outside can be probed too, such as y = 81 at a height of 80.
void expectHits (juce::Component& c, std::initializer_list<Point> points)
{
    for (const auto& p : points)
        EXPECT_EQ (c.hitTest (p.x, p.y), p.hit) << "(" << p.x << ", " << p.y << ")";
}

struct PressRecorder : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};
} // namespace

TEST (GuiHitArea, SliderCircleWithExtraRectangle)
{
    ZSlider slider ("s");
    slider.setBounds (0, 0, 100, 80);
    slider.hitShape = ZSlider::circleAndRect;
    // A distance equal to the radius still counts: (50, 0) is exactly 40 from the centre, while
    // (95, 5) is 57 away.
    slider.circleCentreX = slider.circleCentreY = slider.circleRadius = 1.0f;

    // Circle of radius 40 around (50, 40); extra rectangle (10, 64, 80, 16).
    expectHits (slider, { { 50, 0, true }, { 50, 81, false }, { 12, 78, true }, { 90, 79, false },
                          { 89, 79, true }, { 10, 80, false }, { 50, 40, true }, { 95, 5, false } });

    slider.circleRadius = 0.5f; // radius 20
    expectHits (slider, { { 50, 20, true }, { 50, 19, false } });
}

TEST (GuiHitArea, SliderRectangleExcludesItsRightAndBottomEdges)
{
    ZSlider slider ("s");
    slider.setBounds (0, 0, 200, 100);
    slider.hitShape = ZSlider::rectangle;
    slider.hitRect = { 0.25f, 0.5f, 0.5f, 0.25f }; // (50, 50, 100, 25)
    // Left and top edges belong to the area, so it takes columns 50 to 149 and rows 50 to 74.
    expectHits (slider, { { 50, 50, true }, { 149, 74, true }, { 150, 60, false }, { 60, 75, false }, { 49, 60, false } });
}

TEST (GuiHitArea, SliderShapeZeroOrUnknownTakesEveryPoint)
{
    ZSlider slider ("s");
    slider.setBounds (0, 0, 50, 50);
    for (int shape : { 0, 3, 7 })
    {
        slider.hitShape = shape;
        expectHits (slider, { { 0, 0, true }, { 49, 49, true } });
    }
}

TEST (GuiHitArea, SliderCurveUsesItsDefaultsForNegativePoints)
{
    ZSlider slider ("s");
    slider.setBounds (0, 0, 100, 400);
    // Each -1 asks for the default; 0 is a real coordinate, which the straight line below uses for
    // its top end.
    slider.setCurveHitArea (false, 0.1f, -1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ (slider.hitShape, ZSlider::curveAndRect);
    // Emptied so that the curve alone decides until the last step brings a rectangle back.
    slider.extraHitRect = { 0, 0, 0, 0 };

    // The default curve bulges to x = 0.6 of the width halfway down (t = 0.5: y = 0.425 H).
    expectHits (slider, { { 60, 170, true }, { 5, 170, false }, { 95, 170, false }, { 2, 2, true } });

    slider.setCurveHitArea (true, 0.1f, -1, -1, -1, -1, -1, -1, -1, -1); // the mirror image
    expectHits (slider, { { 38, 170, true }, { 60, 170, false }, { 97, 2, true }, { 2, 2, false } });

    // Given points replace the defaults one by one: a straight vertical line at x = 0.5.
    slider.setCurveHitArea (false, 0.1f, 0.5f, 0, 0.5f, 0.3f, 0.5f, 0.6f, 0.5f, 1.0f);
    expectHits (slider, { { 50, 200, true }, { 60, 170, false } });

    // In pixels (0, 360, 100, 40): the point (5, 395) is 45 pixels from the line and hits through
    // the rectangle.
    slider.extraHitRect = { 0.0f, 0.9f, 1.0f, 0.1f };
    expectHits (slider, { { 5, 395, true } });
}

TEST (GuiHitArea, ToggleFractionsLimitThePressArea)
{
    ZToggleButton upper ("t");
    upper.setBounds (0, 0, 80, 100);
    // 0.6 of 100 rows makes row 59 the last one that takes a press.
    upper.hitFractions = { 0.0f, 0.0f, 1.0f, 0.6f };
    expectHits (upper, { { 10, 59, true }, { 10, 60, false }, { 79, 0, true }, { 80, 0, false } });

    upper.hitFractions = { 0.0f, 0.0f, 0.0f, 0.0f };
    expectHits (upper, { { 0, 0, false }, { 40, 50, false } });
}

TEST (GuiHitArea, PressOutsideTheHitAreaReachesTheComponentBelow)
{
    GuiTestWindow window (200, 200);
    PressRecorder below;
    ZToggleButton toggle ("upper");
    below.setBounds (0, 0, 100, 100);
    toggle.setBounds (0, 0, 100, 100);
    toggle.hitFractions = { 0.0f, 0.0f, 1.0f, 0.6f };
    window.root().addAndMakeVisible (below);
    // Both have the same bounds and the one added last lies on top, so the lower one gets only
    // what the toggle declines.
    window.root().addAndMakeVisible (toggle);
    toggle.setClickingTogglesState (true);

    EXPECT_EQ (window.root().getComponentAt (50, 59), &toggle);
    EXPECT_EQ (window.root().getComponentAt (50, 60), &below);

    window.click ({ 50.0f, 70.0f });
    EXPECT_EQ (below.presses, 1);
    EXPECT_FALSE (toggle.getToggleState());

    window.click ({ 50.0f, 30.0f });
    EXPECT_EQ (below.presses, 1);
    EXPECT_TRUE (toggle.getToggleState());
}
