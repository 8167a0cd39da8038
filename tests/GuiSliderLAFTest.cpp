/*
 * Tests LAFs::SliderLAF, which draws sliders from strips of picture frames and manages their value
 * label, mouse handling and timers. Most tests build a SliderFixture, paint it once so that the
 * look-and-feel attaches to the slider and creates its label, and then call mouse handlers or
 * timer callbacks directly. Ticking timers by hand makes fades exact to the tick; tests that
 * depend on real delays pump the message loop through GuiTestWindow instead. The pure look-ups,
 * such as frame index, step count and rest picture, are checked from tables without painting.
 */
#include "gui/Artwork.h"
#include "gui/SliderLAF.h"
#include "gui/ZSlider.h"
#include "GuiTestWindow.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr int viewWidth = 962; // the main view at its design size: the value label's scale

/** A slider of a style inside a view-wide parent, placed the way the main view
    places its sliders (picture at the top-left, at the slider's width). */
struct SliderFixture
{
    // The zeros passed to setMeterSizes give no picture size or centre, which leaves the picture
    // at the top-left; a test that wants it centred calls setMeterSizes again with real values.
    SliderFixture (int style, int w, int h, double minimum, double maximum, double interval = 0.0,
                   bool selector = false, bool valueEditable = false)
        : laf (style, selector, valueEditable), slider ("test_sldr")
    {
        parent.setBounds (0, 0, viewWidth, 420);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (minimum, maximum, interval);
        slider.setLookAndFeel (&laf);
        parent.addAndMakeVisible (slider);
        slider.setBounds (10, 10, w, h);
        laf.setMeterSizes ((float) w, (float) h, 0, 0, 0, 0);
    }

    // JUCE asserts when a LookAndFeel is destroyed while a component still refers to it, so the
    // link is cut before the members go.
    ~SliderFixture() { slider.setLookAndFeel (nullptr); }

    // Rendering runs the look-and-feel's drawing code, and with it the attaching and label layout,
    // so many tests call this and drop the image. At scale 1.0 image pixels equal slider
    // coordinates.
    juce::Image paint() { return slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f); }

    // Builds an event to hand straight to the look-and-feel's handlers, with no window involved.
    // It describes a single click at (5, 5) without a drag.
    juce::MouseEvent event (juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &slider, &slider, now, { 5.0f, 5.0f }, now, 1, false);
    }

    // Members are destroyed in reverse order, so the slider goes before the look-and-feel and the
    // parent that it refers to.
    juce::Component parent;
    LAFs::SliderLAF laf;
    ZSlider slider;
};

// Scans row by row over the area both images share and returns (-1, -1) when nothing differs
// there, so callers test the sign of x. A difference in size alone goes unnoticed.
juce::Point<int> firstDifference (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return { x, y };
    return { -1, -1 };
}

/** A point where the picture is drawn and the two images differ. */
juce::Point<int> visibleDifference (const juce::Image& a, const juce::Image& b)
{
    // The opacity test looks at a alone: an opaque pixel of a keeps its exact colour when painted,
    // whereas a translucent one would blend with what lies beneath.
    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y) && a.getPixelAt (x, y).getAlpha() == 255)
                return { x, y };
    return { -1, -1 };
}

// Calls the callback directly, so the number of ticks is exact and does not depend on the
// machine's speed.
void tick (LAFs::SliderLAF& laf, int timer, int times)
{
    for (int i = 0; i < times; ++i)
        laf.timerCallback (timer);
}
} // namespace

TEST (GuiSliderLAF, EachStyleCutsItsStripInBothThemes)
{
    struct Case { int style, frames, frameWidth, frameHeight; bool rest; };
    const Case cases[] {
        { 10, 3, 77, 38, false }, { 14, 121, 120, 34, false }, { 15, 121, 120, 34, false }, { 16, 101, 152, 403, false },
        { 17, 101, 152, 403, false }, { 18, 141, 225, 225, false }, { 19, 7, 225, 225, false }, { 20, 121, 190, 164, true },
        { 21, 121, 138, 138, true }, { 22, 81, 40, 40, true }, { 23, 121, 138, 138, false }, { 24, 61, 304, 129, false },
        { 25, 121, 138, 138, true }, { 26, 121, 138, 138, true }, { 27, 101, 152, 403, false }, { 28, 5, 152, 403, false },
        { 29, 101, 483, 159, false }, { 30, 10, 304, 129, false }, { 31, 3, 58, 38, false }, { 32, 2, 75, 39, false },
        { 33, 3, 75, 38, false }, { 34, 121, 120, 34, false }, { 35, 121, 138, 138, true }, { 36, 121, 138, 138, true },
        { 38, 121, 138, 138, true }, { 39, 121, 138, 138, true },
    };
    for (const auto& c : cases)
    {
        LAFs::SliderLAF laf (c.style, false, false);
        // Going back to theme 0 also shows that a second change replaces the pictures loaded by
        // the first.
        for (int theme : { 0, 1, 0 })
        {
            laf.theme = theme;
            laf.loadImagesForStyle (c.style);
            // An assertion rather than an expectation, since the check of the last frame means
            // little when the count is wrong.
            ASSERT_EQ (laf.getFrames().size(), c.frames) << "style " << c.style;
            EXPECT_EQ (laf.getFrames().getLast().getBounds(), juce::Rectangle<int> (0, 0, c.frameWidth, c.frameHeight))
                << "style " << c.style;
            EXPECT_EQ (laf.getRestPicture().isValid(), c.rest) << "style " << c.style;
        }
    }

    // Style 0 has no strip, yet the frame count still reports 100, so it must not be used to index
    // getFrames().
    LAFs::SliderLAF empty (0, false, false);
    EXPECT_TRUE (empty.getFrames().isEmpty());
    EXPECT_EQ (empty.getFrameCount(), 100);

    // The compact view's Sc/HPF knob has a rest picture; the full view's arch clears it.
    LAFs::SliderLAF scHpf (30, false, false);
    scHpf.loadImagesForStyle (38);
    EXPECT_TRUE (scHpf.getRestPicture().isValid());
    scHpf.loadImagesForStyle (30);
    EXPECT_FALSE (scHpf.getRestPicture().isValid());
}

TEST (GuiSliderLAF, StepCountsOfTheSelectors)
{
    // The step count is separate from the frame count: the strip of style 10 holds three frames,
    // but as a selector it has two steps.
    EXPECT_EQ (LAFs::SliderLAF (10, true, false).getStepCount(), 2);
    EXPECT_EQ (LAFs::SliderLAF (32, true, false).getStepCount(), 2);
    EXPECT_EQ (LAFs::SliderLAF (31, true, false).getStepCount(), 3);
    EXPECT_EQ (LAFs::SliderLAF (33, true, false).getStepCount(), 3);
    EXPECT_EQ (LAFs::SliderLAF (10, false, false).getStepCount(), 3); // style 10 steps twice only as a selector
}

TEST (GuiSliderLAF, FrameFollowsPositionValueAndReversal)
{
    // Continuous styles scale the position by the last frame's index and round: 141 frames at 0.5
    // give 0.5 * 140 = 70. Reversed precision sliders count from the other end, so position 0
    // gives 120 of 121 frames. Selectors ignore the position and truncate the value, so 1.7 gives
    // frame 1 even at position 1.0.
    struct Case { int style; bool selector, editable, reversed; double value; float position; int frame; };
    const Case cases[] {
        { 18, false, false, false, 0, 0.0f, 0 },    { 18, false, false, false, 0, 1.0f, 140 },
        { 18, false, false, false, 0, 0.5f, 70 },   { 28, false, false, false, 0, 0.125f, 1 }, // 0.5 rounds up
        { 28, false, false, false, 0, 0.375f, 2 },  { 14, false, true, true, 0, 0.0f, 120 },
        { 14, false, true, true, 0, 1.0f, 0 },      { 14, false, true, false, 0, 1.0f, 120 },
        { 21, false, false, true, 0, 0.0f, 0 },     // only precision sliders run reversed
        { 31, true, false, false, 2.0, 0.0f, 2 },   { 31, true, false, false, 1.7, 1.0f, 1 },
    };
    for (const auto& c : cases)
    {
        LAFs::SliderLAF laf (c.style, c.selector, c.editable);
        laf.reversed = c.reversed;
        juce::Slider slider;
        slider.setRange (0.0, 10.0);
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (laf.frameIndexFor (slider, c.position), c.frame) << "style " << c.style << " at " << c.position;
    }
}

TEST (GuiSliderLAF, PaintDrawsTheChosenFrameAtTheTopLeft)
{
    SliderFixture f (21, 138, 180, -9.0, 9.0); // picture drawn 1:1
    const auto& frames = f.laf.getFrames();
    // Finds a pixel that tells the first frame from the last; without one the colour comparisons
    // below would prove nothing.
    const auto at = visibleDifference (frames.getFirst(), frames.getLast());
    ASSERT_GE (at.x, 0);

    // The ends of the range map to positions 0 and 1, hence to the first and last frames.
    f.slider.setValue (-9.0, juce::dontSendNotification);
    EXPECT_EQ (f.paint().getPixelAt (at.x, at.y), frames.getFirst().getPixelAt (at.x, at.y));
    f.slider.setValue (9.0, juce::dontSendNotification);
    const auto high = f.paint();
    EXPECT_EQ (high.getPixelAt (at.x, at.y), frames.getLast().getPixelAt (at.x, at.y));
    EXPECT_EQ (f.laf.getImageArea(), juce::Rectangle<float> (0, 0, 138, 138));
    EXPECT_EQ (high.getPixelAt (130, 175).getAlpha(), 0); // below the picture, beside the (faded) label
}

TEST (GuiSliderLAF, MeterSizesCentreThePictureWhenGiven)
{
    SliderFixture f (22, 69, 45, -18.0, 18.0);
    // The last two arguments are fractions of the slider's size: 0.5 * 69 = 34.5 and 0.3 * 45 =
    // 13.5 give the centre. The picture is 20.7 wide, and its zero height is filled in from the 40
    // by 40 frame.
    f.laf.setMeterSizes (69, 45, 20.7f, 0, 0.5f, 0.3f);
    f.paint();
    EXPECT_TRUE (f.laf.isCentred());
    const auto area = f.laf.getImageArea();
    EXPECT_NEAR (area.getCentreX(), 34.5f, 1.0e-4f);
    EXPECT_NEAR (area.getCentreY(), 13.5f, 1.0e-4f);
    EXPECT_NEAR (area.getWidth(), 20.7f, 1.0e-4f);
    EXPECT_NEAR (area.getHeight(), 20.7f, 1.0e-4f); // the frame's aspect
    f.laf.setMeterSizes (69, 45, 0, 0, 0, 0); // never cleared once set
    EXPECT_TRUE (f.laf.isCentred());
}

TEST (GuiSliderLAF, RestPictureAtTheRestValueAndTheMixMaximum)
{
    // The rest value is matched with a small tolerance: 0.00004 still counts as 0, while 0.0001
    // does not. Style 26 rests at its maximum and style 39 at zero; style 23 has no rest picture
    // to show.
    struct Case { int style; double minimum, maximum, value; bool shown; };
    const Case cases[] {
        { 21, -9, 9, 0.0, true },    { 21, -9, 9, 0.00004, true }, { 21, -9, 9, 0.0001, false },
        { 21, -9, 9, -0.00004, true }, { 26, 0, 100, 100.0, true }, { 26, 0, 100, 0.0, false },
        { 39, 0, 100, 0.0, true },   { 39, 0, 100, 100.0, false }, { 23, -18, 18, 0.0, false },
    };
    for (const auto& c : cases)
    {
        LAFs::SliderLAF laf (c.style, false, false);
        juce::Slider slider;
        // Without an interval the slider does not snap, so the tiny offsets in the table survive
        // setValue.
        slider.setRange (c.minimum, c.maximum);
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (laf.showsRestPicture (slider), c.shown) << "style " << c.style << " at " << c.value;
    }

    // And the paint draws it over the frame.
    SliderFixture f (21, 138, 180, -9.0, 9.0);
    f.slider.setValue (0.0, juce::dontSendNotification);
    const auto withRest = f.paint();
    f.slider.setValue (0.5, juce::dontSendNotification);
    const auto without = f.paint();
    EXPECT_GE (firstDifference (withRest, without).x, 0);
}

TEST (GuiSliderLAF, SelectorsStepOnClicksAndWrap)
{
    GuiTestWindow window (300, 100);
    LAFs::SliderLAF laf (31, true, false);
    ZSlider slider ("gq_y609_hammer_sldr");
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The range reaches 6 although style 31 has three steps, so the wrap from 2 to 0 must come
    // from the step count and not from the slider's maximum.
    slider.setRange (0.0, 6.0, 1.0);
    slider.setLookAndFeel (&laf);
    window.root().addAndMakeVisible (slider);
    slider.setBounds (0, 0, 58, 38);
    laf.setMeterSizes (58, 38, 0, 0, 0, 0);
    slider.createComponentSnapshot (slider.getLocalBounds()); // attaches

    const juce::Point<float> at (20.0f, 20.0f);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
    {
        window.click (at);
        seen.push_back ((int) slider.getValue());
    }
    EXPECT_EQ (seen, (std::vector<int> { 1, 2, 0, 1 }));
    // Clicks go on stepping the value while the slider is disabled, as the four values above show.
    EXPECT_FALSE (slider.isEnabled()); // its own dragging is off after the first drag start

    seen.clear();
    // Stepping back from 0 wraps to the last step, 2, and then counts down.
    slider.setValue (0.0);
    for (int i = 0; i < 3; ++i)
    {
        window.click (at, {}, true);
        seen.push_back ((int) slider.getValue());
    }
    EXPECT_EQ (seen, (std::vector<int> { 2, 1, 0 }));

    slider.setValue (5.0); // beyond the steps: a right click goes to 0
    window.click (at, {}, true);
    EXPECT_EQ (slider.getValue(), 0.0);
    // There is no fixture here to detach the look-and-feel, so the test does it before laf is
    // destroyed.
    slider.setLookAndFeel (nullptr);
}

TEST (GuiSliderLAF, DragModeSwapsToVelocityWithCtrlOrTheRightButton)
{
    SliderFixture f (18, 112, 130, -50.0, 0.0);
    f.paint();
    f.laf.mouseDown (f.event (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    // These three values differ from JUCE's defaults of 1.0, 1 and 0.0, which shows that mouseDown
    // has set them.
    EXPECT_DOUBLE_EQ (f.slider.getVelocitySensitivity(), 0.01);
    EXPECT_EQ (f.slider.getVelocityThreshold(), 0);
    EXPECT_DOUBLE_EQ (f.slider.getVelocityOffset(), 0.1);
    EXPECT_TRUE (f.slider.getVelocityModeIsSwappable());
}

TEST (GuiSliderLAF, ValueLabelLayoutFollowsTheViewOrTheReadOut)
{
    SliderFixture knob (21, 69, 90, -9.0, 9.0);
    knob.paint();
    // 0.07 and 0.02 of the 962-wide view, centred, its middle 0.01 of the view above the foot.
    EXPECT_EQ (knob.laf.getTextArea(), juce::Rectangle<int> (34 - 33, 81 - 9, 67, 19));
    ASSERT_NE (knob.laf.getValueLabel(), nullptr);
    EXPECT_EQ (knob.laf.getValueLabel()->getBounds(), knob.laf.getTextArea());

    // Value-editable sliders lay out their text from the slider itself: the width is the slider's
    // 60, not the 67 taken from the view, and the left offset depends on the style, 2 for style 14
    // and 12 for style 34.
    SliderFixture threshold (14, 60, 19, -18.0, 0.0, 0.1, false, true);
    threshold.paint();
    EXPECT_EQ (threshold.laf.getTextArea(), juce::Rectangle<int> (2, 0, 60, 17));
    SliderFixture clipKnee (34, 60, 19, 0.0, 5.0, 0.1, false, true);
    clipKnee.paint();
    EXPECT_EQ (clipKnee.laf.getTextArea().getX(), 12);
}

TEST (GuiSliderLAF, LabelFadesInOverFiveTicksAndOutOverTen)
{
    SliderFixture f (21, 69, 90, -9.0, 9.0);
    f.paint();
    auto* label = f.laf.getValueLabel();
    ASSERT_NE (label, nullptr);
    // Exact comparison works here because JUCE stores a component's alpha in 8 bits, so small
    // rounding errors from adding up fade steps vanish at 0 and 1.
    EXPECT_EQ (label->getAlpha(), 0.0f);

    tick (f.laf, LAFs::SliderLAF::fadeInTimer, 1);
    EXPECT_TRUE (label->isEditableOnSingleClick() == false); // editable only from the tick after it shows
    // Four ticks in total by now, one short of full opacity.
    tick (f.laf, LAFs::SliderLAF::fadeInTimer, 3);
    EXPECT_LT (label->getAlpha(), 1.0f);
    tick (f.laf, LAFs::SliderLAF::fadeInTimer, 1);
    EXPECT_EQ (label->getAlpha(), 1.0f);
    EXPECT_TRUE (label->isEditableOnSingleClick());
    EXPECT_FALSE (label->isEditableOnDoubleClick());

    tick (f.laf, LAFs::SliderLAF::fadeOutTimer, 9);
    EXPECT_GT (label->getAlpha(), 0.0f);
    tick (f.laf, LAFs::SliderLAF::fadeOutTimer, 1);
    EXPECT_EQ (label->getAlpha(), 0.0f);
    // Editing is withdrawn on the tick after the alpha has reached zero, mirroring the delay of
    // one tick when fading in.
    tick (f.laf, LAFs::SliderLAF::fadeOutTimer, 1);
    EXPECT_FALSE (label->isEditable());
}

TEST (GuiSliderLAF, LabelShowsWhileTheMouseIsOverAndLeavesASecondAfter)
{
    SliderFixture f (21, 69, 90, -9.0, 9.0);
    f.paint();
    auto* label = f.laf.getValueLabel();
    ASSERT_NE (label, nullptr);

    f.laf.mouseEnter (f.event());
    // The timers run for real in this test, so the pump must outlast the five ticks of the
    // fade-in.
    GuiTestWindow::pump (400);
    EXPECT_EQ (label->getAlpha(), 1.0f);

    f.laf.mouseExit (f.event());
    GuiTestWindow::pump (700);
    EXPECT_EQ (label->getAlpha(), 1.0f); // still there: the fade starts a second after leaving
    // Polls in steps of 50 ms for up to 3 more seconds instead of sleeping for a fixed time, so a
    // slow machine does not fail the test.
    for (int waited = 0; label->getAlpha() > 0.0f && waited < 3000; waited += 50)
        GuiTestWindow::pump (50);
    EXPECT_EQ (label->getAlpha(), 0.0f);
}

TEST (GuiSliderLAF, AnOpenEditorKeepsTheLabelUntilItCloses)
{
    SliderFixture f (21, 69, 90, -9.0, 9.0);
    f.paint();
    auto* label = f.laf.getValueLabel();
    tick (f.laf, LAFs::SliderLAF::fadeInTimer, 5);
    label->showEditor();
    ASSERT_TRUE (label->isBeingEdited());

    f.laf.mouseExit (f.event());
    // While the editor is open the leave timer keeps running and does not start the fade, so
    // repeated ticks change nothing.
    tick (f.laf, LAFs::SliderLAF::leaveTimer, 3);
    EXPECT_FALSE (f.laf.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));
    EXPECT_TRUE (f.laf.isTimerRunning (LAFs::SliderLAF::leaveTimer));

    // Passing true discards the editor's text, so closing it leaves the value alone. The next
    // leave tick then finds no editor and starts the fade-out.
    label->hideEditor (true);
    tick (f.laf, LAFs::SliderLAF::leaveTimer, 1);
    EXPECT_TRUE (f.laf.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));
    f.laf.stopTimer (LAFs::SliderLAF::fadeOutTimer);
}

TEST (GuiSliderLAF, HiddenTextBoxesNeverShowALabel)
{
    for (int style : { 19, 28, 0 })
    {
        SliderFixture f (style, 112, 130, 0.0, 6.0, 1.0);
        // Must come before the first paint, since that is when the label would be created.
        f.laf.hideTextBox();
        f.paint();
        EXPECT_EQ (f.slider.getTextBoxPosition(), juce::Slider::NoTextBox) << "style " << style;
        EXPECT_EQ (f.laf.getValueLabel(), nullptr) << "style " << style;
        // Hovering and fade ticks must cope with the missing label and must not create one.
        f.laf.mouseEnter (f.event());
        tick (f.laf, LAFs::SliderLAF::fadeInTimer, 5);
        EXPECT_EQ (f.laf.getValueLabel(), nullptr) << "style " << style;
    }
}

TEST (GuiSliderLAF, TypingIntoTheLabelGoesThroughTheParameterText)
{
    PluginProcessor processor;
    SliderFixture f (18, 112, 130, -50.0, 0.0);
    // Declared after the fixture, so it is destroyed first and lets go of the slider and the
    // parameter while both still exist. The label is fetched after the paint that follows, because
    // a pointer taken earlier could refer to a replaced label.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.apvts, ids::threshold, f.slider);
    f.paint(); // attaches and recreates the label
    auto* label = f.laf.getValueLabel();
    ASSERT_NE (label, nullptr);
    tick (f.laf, LAFs::SliderLAF::fadeInTimer, 5);

    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("12", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    GuiTestWindow::pump (50); // the editor posts its return key

    // The threshold's text function reads a typed magnitude as a level below 0 dB.
    EXPECT_DOUBLE_EQ (f.slider.getValue(), -12.0);
    // The raw value is in plain units, so this shows that the edit travelled from the label
    // through the slider and its attachment to the parameter.
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ids::threshold)->load(), -12.0f);
}

TEST (GuiSliderLAF, PrecisionSlidersDrawTheirValueAndEditOnDoubleClick)
{
    SliderFixture f (14, 60, 19, -18.0, 0.0, 0.1, false, true);
    f.slider.setValue (-6.0, juce::dontSendNotification);
    const auto snap = f.paint();
    auto* label = f.laf.getValueLabel();
    ASSERT_NE (label, nullptr);
    // With the label hidden, the yellow text counted below can only come from the slider's own
    // drawing.
    EXPECT_FALSE (label->isVisible());

    int yellow = 0;
    for (int y = 0; y < snap.getHeight(); ++y)
        for (int x = 0; x < snap.getWidth(); ++x)
        {
            const auto c = snap.getPixelAt (x, y);
            yellow += (c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() < 100) ? 1 : 0;
        }
    // A low bound instead of an exact count, because the number of text pixels depends on the font
    // and its smoothing.
    EXPECT_GT (yellow, 10);

    f.laf.mouseEnter (f.event()); // no fading for precision sliders
    EXPECT_FALSE (f.laf.isTimerRunning (LAFs::SliderLAF::fadeInTimer));

    // The label serves purely as an editor here: the double-click shows it and opens the editor,
    // and closing the editor hides it again.
    f.laf.mouseDoubleClick (f.event());
    EXPECT_TRUE (label->isVisible());
    ASSERT_TRUE (label->isBeingEdited());
    label->hideEditor (true);
    EXPECT_FALSE (label->isVisible());
}

TEST (GuiSliderLAF, SteppedFadersFlashTheirAlternativeStripFor150ms)
{
    SliderFixture f (16, 76, 201, 1.5, 135.0);
    const auto normal = Artwork::cutFrames (Artwork::load (Artwork::Picture::attackFader, 1), 101).getFirst();
    const auto flash = Artwork::cutFrames (Artwork::load (Artwork::Picture::attackFaderFlash, 1), 101).getFirst();
    // The two strips must differ in their first frame, or showing() could not tell them apart.
    ASSERT_GE (firstDifference (normal, flash).x, 0);
    const auto showing = [&] (const juce::Image& frame) { return firstDifference (f.laf.getFrames().getFirst(), frame).x < 0; };
    f.paint();

    // Synchronous notification runs the change listeners before setValue returns, so the flash
    // state can be read on the next line without pumping.
    f.slider.setValue (20.0, juce::sendNotificationSync); // step mode off: no flash
    EXPECT_EQ (f.laf.getFlashVariant(), 0);

    f.laf.flashOnChange = true;
    f.slider.setValue (30.0, juce::sendNotificationSync);
    EXPECT_EQ (f.laf.getFlashVariant(), 1);
    EXPECT_TRUE (showing (flash));
    // The flash strip has as many frames as the normal one, so a frame index stays valid across
    // the swap.
    EXPECT_EQ (f.laf.getFrames().size(), 101);

    // Well beyond the 150 ms of the flash, to leave room for late timers.
    GuiTestWindow::pump (350);
    EXPECT_EQ (f.laf.getFlashVariant(), 0);
    EXPECT_TRUE (showing (normal));
    EXPECT_EQ (f.laf.getFrames().size(), 101);

    // Threshold does not flash, whatever its owner sets.
    SliderFixture threshold (18, 112, 130, -50.0, 0.0);
    threshold.laf.flashOnChange = true;
    threshold.paint();
    threshold.slider.setValue (-20.0, juce::sendNotificationSync);
    EXPECT_EQ (threshold.laf.getFlashVariant(), 0);
}
