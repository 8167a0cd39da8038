#include "gui/CrossMovement.h"
#include "gui/ZSlider.h"
#include "GuiTestWindow.h"

#include <gtest/gtest.h>

namespace
{
/** Two linear sliders side by side in a window, linked A -> B, like the input
    and make-up knobs: 1 dB per pixel of horizontal drag on A. */
struct LinkFixture
{
    LinkFixture()
    {
        for (auto* s : { &a, &b })
        {
            s->setSliderStyle (juce::Slider::LinearHorizontal);
            s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            s->setRange (-18.0, 18.0, 0.01);
            s->setValue (0.0, juce::dontSendNotification);
            s->setSliderSnapsToMousePosition (false);
            window.root().addAndMakeVisible (*s);
        }
        a.setBounds (0, 0, 200, 40);
        b.setBounds (0, 100, 200, 40);
        link = std::make_unique<CrossMovement> (a, b);
    }

    ~LinkFixture()
    {
        link.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    /** A press on the given component as the framework delivers it to the link. */
    juce::MouseEvent pressOn (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::currentModifiers,
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), {},
                                 juce::Time::getCurrentTime(), 1, false);
    }

    GuiTestWindow window { 300, 200 };
    ZSlider a { "gq_y52_input_sldr" }, b { "gq_y52_cleanout_sldr" };
    std::unique_ptr<CrossMovement> link;
};
} // namespace

TEST (GuiCrossMovement, ShiftDragMovesTheSecondSliderTheOtherWay)
{
    LinkFixture f;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    juce::ModifierKeys::currentModifiers = shift;

    f.window.press ({ 100.0f, 20.0f }, shift);
    for (float x = 101.0f; x <= 136.0f; x += 5.0f)
        f.window.drag ({ x, 20.0f });
    const double raisedBy = f.a.getValue();
    ASSERT_GT (raisedBy, 2.0);

    GuiTestWindow::pump (120); // two or more 50 ms ticks
    EXPECT_NEAR (f.b.getValue(), -raisedBy, 0.011);
    f.window.release ({ 136.0f, 20.0f });
    EXPECT_FALSE (f.link->isLinkActive());
}

TEST (GuiCrossMovement, OnlyShiftWithoutCtrlOnTheFirstSliderLinks)
{
    struct Case { int modifiers; bool pressOnA; };
    for (const auto& c : { Case { 0, true }, Case { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier, true },
                           Case { juce::ModifierKeys::shiftModifier, false } })
    {
        LinkFixture f;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.modifiers);
        f.link->mouseDown (f.pressOn (c.pressOnA ? (juce::Component&) f.a : (juce::Component&) f.b));
        f.a.setValue (3.0);
        f.link->timerCallback (CrossMovement::followTimerId);
        EXPECT_EQ (f.b.getValue(), 0.0) << "modifiers " << c.modifiers << (c.pressOnA ? " on A" : " on B");
    }
}

TEST (GuiCrossMovement, FollowsStepByStepAndForgetsTheOvershootAtAnEnd)
{
    LinkFixture f;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    f.b.setValue (15.0);
    f.link->mouseDown (f.pressOn (f.a));

    const auto stepTo = [&] (double value)
    {
        f.a.setValue (value);
        f.link->timerCallback (CrossMovement::followTimerId);
        return f.b.getValue();
    };

    EXPECT_DOUBLE_EQ (stepTo (-3.0), 18.0); // clamped at the top of its range
    EXPECT_DOUBLE_EQ (stepTo (-6.0), 18.0); // stays there while A goes on
    EXPECT_DOUBLE_EQ (stepTo (-5.0), 17.0); // and leaves it as soon as A turns back
    EXPECT_DOUBLE_EQ (stepTo (-5.0), 17.0); // no change of A, no move

    f.link->mouseUp (f.pressOn (f.a));
    EXPECT_DOUBLE_EQ (stepTo (0.0), 17.0); // the mouse-up ended the link
}

TEST (GuiCrossMovement, AShiftPressThatDoesNotMoveTheFirstSliderMovesNothing)
{
    LinkFixture f;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    f.b.setValue (4.0);
    f.link->mouseDown (f.pressOn (f.a));
    f.link->timerCallback (CrossMovement::followTimerId);
    EXPECT_DOUBLE_EQ (f.b.getValue(), 4.0);
    EXPECT_TRUE (f.link->isLinkActive());
}
