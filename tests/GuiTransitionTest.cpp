/*
 * Feeds a TransitionComponent its timer ticks by hand, then lets the message loop run it for real,
 * checking what it paints and when its two callbacks fire. The order throughout is start on a
 * parent, ten fade-in ticks, one full-cover tick, ten fade-out ticks. Counters captured by
 * reference record the callbacks.
 */
#include "gui/TransitionComponent.h"
#include "GuiTestWindow.h"

#include <gtest/gtest.h>

namespace
{
struct PressRecorder : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};
} // namespace

TEST (GuiTransition, FadesInCoversOnceAndFadesOutInTicksOfATenth)
{
    juce::Component parent;
    parent.setBounds (0, 0, 40, 30);
    TransitionComponent overlay;
    int covers = 0, ends = 0;
    overlay.onFullCover = [&] { ++covers; };
    overlay.onFadeEnd = [&] { ++ends; };
    overlay.start (parent);
    // The overlay takes the parent's width but three times its height: 30 gives 90.
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 40, 90));
    EXPECT_EQ (overlay.getParentComponent(), &parent);

    // The alpha byte a paint draws after each tick; 0 means nothing is drawn.
    const int expected[] { 26, 51, 76, 102, 128, 153, 179, 204, 230, 255,
                           255,
                           230, 204, 178, 153, 127, 102, 76, 51, 25, 0 };
    int tick = 0;
    // Tick 10, the single tick of timer 1, must fire onFullCover, and tick 20, the tenth of timer
    // 2, onFadeEnd.
    for (int timer : { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 })
    {
        overlay.timerCallback (timer);
        // The parent paints nothing itself, so the alpha read from the snapshot is the overlay's
        // own.
        const auto snap = parent.createComponentSnapshot (parent.getLocalBounds());
        EXPECT_EQ ((int) snap.getPixelAt (5, 5).getAlpha(), expected[tick]) << "tick " << tick;
        EXPECT_EQ (covers, tick >= 10 ? 1 : 0) << "tick " << tick;
        EXPECT_EQ (ends, tick >= 20 ? 1 : 0) << "tick " << tick;
        ++tick;
    }
    EXPECT_EQ (overlay.getCover(), 0.0f);
    EXPECT_TRUE (overlay.isVisible());
}

TEST (GuiTransition, ARealRunCallsEachCallbackOnceAndLetsClicksThrough)
{
    GuiTestWindow window (100, 100);
    PressRecorder control;
    control.setBounds (10, 10, 50, 50);
    window.root().addAndMakeVisible (control);

    TransitionComponent overlay;
    int covers = 0, ends = 0;
    // Timers fire through the message loop, so callbacks assigned after start are still in place
    // before the first pump.
    overlay.start (window.root());
    overlay.onFullCover = [&] { ++covers; };
    overlay.onFadeEnd = [&] { ++ends; };

    GuiTestWindow::pump (20);
    EXPECT_EQ (window.root().getComponentAt (20, 20), &control);
    window.click ({ 20.0f, 20.0f });
    EXPECT_EQ (control.presses, 1);

    // The 3000 ms cap turns a fade that never ends into failed expectations instead of a hang.
    for (int waited = 0; ends == 0 && waited < 3000; waited += 20)
        GuiTestWindow::pump (20);
    EXPECT_EQ (covers, 1);
    EXPECT_EQ (ends, 1);
    // A timer still running after the end would raise the count here.
    GuiTestWindow::pump (50);
    EXPECT_EQ (ends, 1);
}

TEST (GuiTransition, EmptyCallbacksAreSkippedAndADestroyedOverlayCallsNothing)
{
    juce::Component parent;
    parent.setBounds (0, 0, 20, 20);
    {
        TransitionComponent quiet;
        quiet.start (parent);
        for (int i = 0; i < 10; ++i)
            quiet.timerCallback (TransitionComponent::fadeInTimer);
        quiet.timerCallback (TransitionComponent::fullCoverTimer);
        for (int i = 0; i < 10; ++i)
            quiet.timerCallback (TransitionComponent::fadeOutTimer);
        EXPECT_EQ (quiet.getCover(), 0.0f);
    }

    int calls = 0;
    auto overlay = std::make_unique<TransitionComponent>();
    overlay->start (parent);
    overlay->onFullCover = [&] { ++calls; };
    overlay->onFadeEnd = [&] { ++calls; };
    overlay.reset();
    // Gives a timer that outlived the overlay time to fire and be counted.
    GuiTestWindow::pump (200);
    EXPECT_EQ (calls, 0);
}
