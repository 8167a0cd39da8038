/*
 * Drives the main view with mouse events in a real window, direct parameter changes and hand-fired
 * timer callbacks, then checks the processor's values, the child components and painted pixels.
 * The view tests share one fixture, which seeds the processor first and builds the view
 * afterwards, so that stored settings are already there when the view reads them. Checks run in
 * both directions: from a control to its parameter and from the processor back to the control.
 * Work that a timer does is triggered with tick, and the message loop is pumped where a result may
 * arrive later. The last test exercises the animation component alone, with no window or
 * processor.
 */
#include "gui/Artwork.h"
#include "gui/Y52GUI.h"
#include "GuiTestWindow.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/StepTables.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** A main view of the design size in a real window, on a fresh processor. */
struct ViewFixture
{
    // The height has to suit the layout under test, since the fixture sets the view's bounds
    // itself: 411 for the full view, 281 when prepare stores the compact flag.
    explicit ViewFixture (std::function<void (PluginProcessor&)> prepare = {}, int height = 411)
        : window (962, height)
    {
        // An empty std::function tests as false; calling one would throw, so tests that need no
        // preparation skip this step.
        if (prepare)
            prepare (processor);
        // Has to come after prepare: a theme or compact flag stored later would miss the view's
        // constructor.
        view = std::make_unique<Y52GUI> (processor);
        window.root().addAndMakeVisible (*view);
        view->setBounds (0, 0, 962, height);
        GuiTestWindow::pump (10);
    }

    ~ViewFixture()
    {
        // The view goes first, so that messages still queued at its destruction are handled while
        // the processor and the window exist.
        view = nullptr;
        GuiTestWindow::pump (10);
    }

    // Takes the value in the parameter's own units, such as -20 for a threshold, and converts it,
    // because setValueNotifyingHost expects 0 to 1. The id must exist, as the pointer is not
    // checked.
    void setParameter (const char* id, float plainValue)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // Reads back in the parameter's own units, so the result can be compared directly with what
    // setParameter was given. The id must exist here too.
    float parameter (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // Runs the callback directly, so a test neither waits for real time nor depends on how often
    // the timer fires.
    void tick (int timer, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            view->timerCallback (timer);
    }

    // Input and output change in one layout request, starting from a copy of the current layout. A
    // failed ASSERT_TRUE returns from this helper but does not end the calling test.
    void setMono()
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }

    // Bounds are relative to the parent, so the conversion starts from the parent and not from the
    // component itself. The result is in the coordinates of the window's root, which the mouse
    // helpers take. The component needs a parent.
    juce::Point<float> centreOf (juce::Component& c)
    {
        return window.root().getLocalArea (c.getParentComponent(), c.getBounds()).getCentre().toFloat();
    }

    // Scale 1 makes one image pixel equal one unit of the view, so component bounds can be used as
    // pixel areas.
    juce::Image paint() { return view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f); }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse, so
    // the view can refer to the processor and the home outlasts everything else here.
    ScopedTestHome home;
    PluginProcessor processor;
    GuiTestWindow window;
    std::unique_ptr<Y52GUI> view;
};

// Puts the key before the value, unlike setExtraValue, and fixes the type to the one the tests
// read back with.
void store (PluginProcessor& p, const char* key, juce::var value) { p.setExtraValue (value, key, product::extraType); }

/** A state block's XML text without the modified marker's entry. */
juce::String withoutModifiedMarker (const juce::MemoryBlock& block)
{
    // Returns null for a block that does not hold a state in JUCE's binary XML form; the caller
    // then gets an empty string.
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return {};
    for (auto* child = xml->getFirstChildElement(); child != nullptr;)
    {
        // Fetched before the removal, because removing with true deletes the child and its link to
        // the next one.
        auto* next = child->getNextElement();
        if (child->getStringAttribute ("id") == ids::redDotState)
            xml->removeChildElement (child, true);
        child = next;
    }
    return xml->toString();
}

// Counts positions whose colours are not exactly equal, with no tolerance. Right and bottom are
// exclusive: { 240, 26, 190, 114 } covers x 240 to 429 and y 26 to 139, 21660 pixels. Both images
// should cover the area, as getPixelAt gives transparent black outside an image.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}
} // namespace

// A stored 1 means off and a stored 2 means on, which leaves 0 free to behave like a missing
// entry: theme on, compact off. The design height follows the compact flag, 281 when on and 411
// when off.
TEST (GuiMainView, StoredThemeAndCompactFlagAreReadAsValuePlusOne)
{
    struct Case { juce::var theme, compact; bool themeOn, compactOn; };
    const Case cases[] {
        { juce::var(), juce::var(), true, false }, // never set: bright theme toggle, full view
        { 1, 1, false, false },
        { 2, 2, true, true },
        { 0, 0, true, false },
        { "2", "2", true, true },                    // as a preset file's text
        { 1.0e300, -1.0e300, true, true },           // out of range: no overflow
    };
    for (const auto& c : cases)
    {
        ViewFixture f ([&c] (PluginProcessor& p)
                       {
                           // A void case writes nothing at all, which tests a missing key and not
                           // an empty value.
                           if (! c.theme.isVoid())
                               store (p, ids::theme, c.theme);
                           if (! c.compact.isVoid())
                               store (p, ids::easy, c.compact);
                       });
        EXPECT_EQ (f.view->themeToggle.getToggleState(), c.themeOn) << c.theme.toString();
        EXPECT_EQ (f.view->isCompact(), c.compactOn) << c.compact.toString();
        EXPECT_DOUBLE_EQ (f.processor.designHeight, c.compactOn ? 281.0 : 411.0);
    }
}

TEST (GuiMainView, EveryNamedControlFollowsItsParameterBothWays)
{
    ViewFixture f;
    // The total is made up of the 31 named children counted below, the two unnamed switches and
    // the InfoDump toggle.
    EXPECT_EQ (f.view->buttonAttachments.size() + f.view->sliderAttachments.size(), 34u);

    int named = 0;
    for (auto* child : f.view->getChildren())
    {
        // The component name doubles as the parameter id. Children whose name is no id, such as
        // the step buttons, give null and are skipped.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (f.processor.apvts.getParameter (child->getName()));
        if (parameter == nullptr)
            continue;
        ++named;
        const auto& range = parameter->getNormalisableRange();
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
        {
            // The two ends of the range are used in turn: the parameter drives the slider to the
            // top, then the slider drives the parameter to the bottom. A link that works in one
            // direction fails one of the two checks.
            f.setParameter (child->getName().toRawUTF8(), range.end);
            EXPECT_DOUBLE_EQ (slider->getValue(), range.end) << child->getName();
            // The synchronous notification is what reaches the attachment before the next check;
            // without a notification the parameter would stay at the top of its range.
            slider->setValue (range.start, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (f.parameter (child->getName().toRawUTF8()), range.start) << child->getName();
        }
        else if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            f.setParameter (child->getName().toRawUTF8(), 1.0f);
            EXPECT_TRUE (button->getToggleState()) << child->getName();
            button->setToggleState (false, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (f.parameter (child->getName().toRawUTF8()), 0.0f) << child->getName();
        }
    }
    EXPECT_EQ (named, 31); // Hiss SW and Sub SW are unnamed; InfoDump is never shown

    // The hidden toggle is bound but never part of the view.
    EXPECT_EQ (f.view->infoDumpToggle.getParentComponent(), nullptr);
    // The attachment works on the button object itself, so the toggle follows its parameter
    // without having a parent.
    f.setParameter (ids::infoDump, 1.0f);
    EXPECT_TRUE (f.view->infoDumpToggle.getToggleState());
    f.setParameter (ids::hiss, 0.0f);
    EXPECT_FALSE (f.view->hissToggle.getToggleState());
}

// A button's index is the value it sets: ratio button 5 gives 5.0 and knee button 3 gives 3.0.
TEST (GuiMainView, StepButtonRowsSetTheirStepOnARealClick)
{
    ViewFixture f;
    ASSERT_EQ (f.view->ratioStepButtons.size(), 7);
    ASSERT_EQ (f.view->kneeStepButtons.size(), 5);
    EXPECT_EQ (f.view->ratioStepButtons[0]->getName(), "ratio0btn");
    EXPECT_EQ (f.view->ratioStepButtons[6]->getName(), "ratio6btn");
    EXPECT_EQ (f.view->kneeStepButtons[4]->getName(), "knee4btn");
    // Hidden by transparency and not by visibility, because an invisible component would get no
    // mouse clicks.
    EXPECT_EQ (f.view->kneeStepButtons[4]->getAlpha(), 0.0f);

    f.window.click (f.centreOf (*f.view->ratioStepButtons[5]));
    GuiTestWindow::pump (30);
    EXPECT_FLOAT_EQ (f.parameter (ids::ratio), 5.0f);
    f.window.click (f.centreOf (*f.view->kneeStepButtons[3]));
    GuiTestWindow::pump (30);
    EXPECT_FLOAT_EQ (f.parameter (ids::knee), 3.0f);
    // Clicking the same button again keeps the step (its own toggle state is not used).
    f.window.click (f.centreOf (*f.view->kneeStepButtons[3]));
    GuiTestWindow::pump (30);
    EXPECT_FLOAT_EQ (f.parameter (ids::knee), 3.0f);
}

TEST (GuiMainView, SteppedSlidersStartOnTheNearestStepAndSetTheKnobToTheirDisplayValue)
{
    ViewFixture f ([] (PluginProcessor& p)
                   {
                       auto* attack = p.apvts.getParameter (ids::attack);
                       attack->setValueNotifyingHost (attack->convertTo0to1 (2.5f));
                       auto* stepMode = p.apvts.getParameter (ids::stepMode);
                       // Step mode is on by default, so it is switched off before the view is
                       // built to show that construction alone leaves the knob at 2.5.
                       stepMode->setValueNotifyingHost (0.0f);
                   });
    GuiTestWindow::pump (20);
    // 2.5 is truncated to 2 before the lookup: the step that shows 2.
    EXPECT_DOUBLE_EQ (f.view->attackStepSlider.getValue(), 1.0);
    EXPECT_FALSE (f.view->attackStepSlider.isVisible());
    EXPECT_FLOAT_EQ (f.parameter (ids::attack), 2.5f); // the switch is off: the knob keeps its value

    // Turning the step switch on shows the stepped slider within a tick and moves the knob onto the step.
    f.setParameter (ids::stepMode, 1.0f);
    // Visibility is updated by the refresh timer, so the parameter change needs a tick before the
    // check.
    f.tick (Y52GUI::refreshTimer);
    GuiTestWindow::pump (20);
    EXPECT_TRUE (f.view->attackStepSlider.isVisible());
    EXPECT_TRUE (f.view->attackSliderLAF.flashOnChange);
    // Switching step mode on rounds the knob to what the step shows: 2.5 becomes 2.0 through step
    // 1.
    EXPECT_FLOAT_EQ (f.parameter (ids::attack), 2.0f);

    f.view->attackStepSlider.setValue (2.0, juce::sendNotificationSync);
    GuiTestWindow::pump (20);
    // The slider holds an index, the parameter holds the table's entry for it. Writing the index
    // itself would give wrong times, as release step 21 shows with 2430.
    EXPECT_FLOAT_EQ (f.parameter (ids::attack), steps::attackStepLabels[2]);

    f.view->releaseStepSlider.setValue (21.0, juce::sendNotificationSync);
    GuiTestWindow::pump (20);
    EXPECT_FLOAT_EQ (f.parameter (ids::release), 2430.0f);

    f.setParameter (ids::stepMode, 0.0f);
    f.tick (Y52GUI::refreshTimer);
    EXPECT_FALSE (f.view->attackStepSlider.isVisible());
    EXPECT_FALSE (f.view->attackSliderLAF.flashOnChange);
    // The hidden slider can still change value, so its handler has to look at the switch before
    // writing to the knob.
    f.view->attackStepSlider.setValue (5.0, juce::sendNotificationSync);
    GuiTestWindow::pump (20);
    EXPECT_FLOAT_EQ (f.parameter (ids::attack), steps::attackStepLabels[2]); // switch off: no effect
}

TEST (GuiMainView, ASteppedTwinFollowsItsKnobWhenTheHostMovesItSoTheNextDragStartsThere)
{
    struct Case
    {
        const char* id;
        float hostValue;
        int expectedStep;          // the step nearest to the host's value
        juce::Point<float> drag;   // pixels; down or left lowers the value
        // A pointer to member lets one loop address a different slider of a new view in each case.
        ZSlider Y52GUI::*stepSlider;
        const float* labels;
    };
    const Case cases[] {
        { ids::attack, 135.0f, 15, { 0.0f, 8.0f }, &Y52GUI::attackStepSlider, steps::attackStepLabels.data() },
        { ids::attack, 30.0f, 11, { 0.0f, 8.0f }, &Y52GUI::attackStepSlider, steps::attackStepLabels.data() },
        { ids::release, 2430.0f, 21, { 0.0f, 8.0f }, &Y52GUI::releaseStepSlider, steps::releaseStepLabels.data() },
        { ids::link, 100.0f, 5, { -30.0f, 0.0f }, &Y52GUI::linkStepSlider, steps::linkStepLabels.data() },
    };
    for (const auto& c : cases)
    {
        ViewFixture f;
        auto& twin = (*f.view).*(c.stepSlider);
        ASSERT_TRUE (twin.isVisible()) << c.id; // both step switches are on by default

        // The host's change has to travel from knob to twin without coming back: for attack at 135
        // the twin goes to step 15 while the parameter stays at 135.
        f.setParameter (c.id, c.hostValue);
        GuiTestWindow::pump (20);
        EXPECT_DOUBLE_EQ (twin.getValue(), (double) c.expectedStep) << c.id << " " << c.hostValue;
        // The host's value stands: following it does not pull the knob onto the step.
        EXPECT_FLOAT_EQ (f.parameter (c.id), c.hostValue) << c.id;

        const auto start = f.centreOf (twin);
        f.window.press (start);
        // Moves in two parts, for attack 4 and then 8 pixels down. The distance is kept short so
        // that the result stays close to the starting step.
        f.window.drag (start + c.drag * 0.5f);
        f.window.drag (start + c.drag);
        f.window.release (start + c.drag);
        GuiTestWindow::pump (20);
        const int stepAfter = (int) twin.getValue();
        // For a start at step 15 the drag may end on 13, 14 or 15. The range allows for rounding
        // of pixels to steps, while a twin left at a distant old step would end outside it.
        EXPECT_GE (stepAfter, c.expectedStep - 2) << c.id << " " << c.hostValue;
        EXPECT_LE (stepAfter, c.expectedStep) << c.id << " " << c.hostValue;
        // Checked against the step the drag really reached, so the knob and its twin must agree
        // wherever that was.
        EXPECT_FLOAT_EQ (f.parameter (c.id), c.labels[stepAfter]) << c.id << " " << c.hostValue;
    }

    // A restored state moves the twins too.
    ViewFixture f;
    // 1.5 is cut to 1 and belongs to step 0. Attack then moves to 135, step 15, so the return to 0
    // can come from nothing but the restored state.
    f.setParameter (ids::attack, 1.5f);
    GuiTestWindow::pump (20);
    juce::MemoryBlock state;
    f.processor.getStateInformation (state);
    f.setParameter (ids::attack, 135.0f);
    GuiTestWindow::pump (20);
    EXPECT_DOUBLE_EQ (f.view->attackStepSlider.getValue(), 15.0);
    f.processor.setStateInformation (state.getData(), (int) state.getSize());
    GuiTestWindow::pump (20);
    EXPECT_DOUBLE_EQ (f.view->attackStepSlider.getValue(), 0.0);
}

TEST (GuiMainView, CompareSwitchesBetweenTwoStatesAndCopyFillsTheOtherSide)
{
    ViewFixture f;
    f.setParameter (ids::threshold, -20.0f);
    store (f.processor, ids::presetName, "Sub\\A");

    // Slot 0 is A and slot 1 is B. Leaving a slot saves the current settings into it; entering one
    // loads what was saved there, if anything.
    f.window.click (f.centreOf (f.view->compareToggle)); // to B: B was never saved, so A's settings stay
    EXPECT_EQ (f.processor.abActiveSlot, 1);
    EXPECT_FLOAT_EQ (f.parameter (ids::threshold), -20.0f);
    // A copy of what the first switch saved, kept for comparison with the full state after the
    // return to A.
    juce::MemoryBlock savedA = f.processor.abStateA;
    EXPECT_GT (savedA.getSize(), 0u);

    f.setParameter (ids::threshold, -35.0f);
    store (f.processor, ids::presetName, "Sub\\B");
    f.window.click (f.centreOf (f.view->compareToggle)); // back to A
    EXPECT_EQ (f.processor.abActiveSlot, 0);
    EXPECT_FLOAT_EQ (f.parameter (ids::threshold), -20.0f);
    EXPECT_EQ (f.processor.getExtraValue (ids::presetName, product::extraType).toString(), "Sub\\A");
    // The stored name includes its folder, and the button shows the part after the backslash:
    // "Sub\A" appears as "A".
    EXPECT_EQ (f.view->presetManager.presetNameButton.getButtonText(), "A"); // the browser shows it
    juce::MemoryBlock now;
    f.processor.getStateInformation (now);
    // The browser then treats the restored preset as unmodified: apart from that marker, A is back exactly.
    EXPECT_EQ (withoutModifiedMarker (now), withoutModifiedMarker (savedA));

    // Copy while B is active overwrites A with the current settings; nothing else changes.
    f.window.click (f.centreOf (f.view->compareToggle)); // to B (-35)
    EXPECT_FLOAT_EQ (f.parameter (ids::threshold), -35.0f);
    // Taken before the copy to serve two checks: the active side must stay byte for byte the same,
    // and A's slot must now hold exactly this block.
    juce::MemoryBlock beforeCopy;
    f.processor.getStateInformation (beforeCopy);
    f.window.click (f.centreOf (f.view->copyToggle));
    juce::MemoryBlock afterCopy;
    f.processor.getStateInformation (afterCopy);
    EXPECT_EQ (afterCopy, beforeCopy);
    EXPECT_EQ (f.processor.abStateA, beforeCopy);
    f.window.click (f.centreOf (f.view->compareToggle)); // to A: now the copied settings
    EXPECT_FLOAT_EQ (f.parameter (ids::threshold), -35.0f);
}

TEST (GuiMainView, OutputModeShowsTheControlsOfItsStage)
{
    ViewFixture f;
    // Mode 0 shows none of the four. Modes 1 and 2 share the threshold and the meter; mode 1 adds
    // the release, mode 2 the clip knee. One view runs through all modes, so controls must also
    // disappear again, as the release does from 1 to 2.
    struct Case { float mode; bool threshold, release, knee, meter; };
    for (const auto& c : { Case { 0, false, false, false, false }, Case { 1, true, true, false, true },
                           Case { 2, true, false, true, true } })
    {
        f.setParameter (ids::limiterMode, c.mode);
        GuiTestWindow::pump (20);
        EXPECT_EQ (f.view->outputThresholdSlider.isVisible(), c.threshold) << c.mode;
        EXPECT_EQ (f.view->outputReleaseSlider.isVisible(), c.release) << c.mode;
        EXPECT_EQ (f.view->clipKneeSlider.isVisible(), c.knee) << c.mode;
        EXPECT_EQ (f.view->outputGainReductionMeter.isVisible(), c.meter) << c.mode;
    }
}

TEST (GuiMainView, TheGlobalThemeOptionOverridesTheToggleAndHidesIt)
{
    // Unset, 0 and 3 leave the choice to the toggle and show it. Option 1 forces theme 0 and
    // option 2 forces theme 1, each tested against a toggle that says the opposite. Option 4
    // follows the stored toggle but hides it.
    struct Case { juce::var option; bool toggleOn; int theme; bool toggleShown; };
    const Case cases[] {
        { juce::var(), false, 0, true }, { 0, true, 1, true }, { 3, false, 0, true },
        { 1, true, 0, false },           { 2, false, 1, false }, { 4, true, 1, false }, { 4, false, 0, false },
    };
    for (const auto& c : cases)
    {
        ViewFixture f ([&c] (PluginProcessor& p)
                       {
                           // The toggle is stored as its value plus one, so off is 1 and on is 2.
                           store (p, ids::theme, c.toggleOn ? 2 : 1);
                           if (! c.option.isVoid())
                               store (p, ids::globalTheme, c.option);
                       });
        const auto what = c.option.toString() + (c.toggleOn ? " on" : " off");
        EXPECT_EQ (f.processor.activeTheme, c.theme) << what;
        EXPECT_EQ (f.view->themeToggle.isVisible(), c.toggleShown) << what;
        EXPECT_EQ (f.view->extra.isVisible(), c.theme == 0) << what;
        // The theme number is kept separately in each look-and-feel and meter, so a switch has to
        // reach them all; these four stand as samples.
        EXPECT_EQ (f.view->thresholdSliderLAF.theme, c.theme) << what;
        EXPECT_EQ (f.view->compactToggleLAF.theme, c.theme) << what;
        EXPECT_EQ (f.view->ioMeter.theme, c.theme) << what;
        EXPECT_EQ (f.view->compressorGainReductionMeter.theme, c.theme) << what;
    }
}

TEST (GuiMainView, ClickingTheThemeToggleStoresItAndSwitchesThePictures)
{
    ViewFixture f ([] (PluginProcessor& p) { store (p, ids::theme, 2); });
    ASSERT_EQ (f.processor.activeTheme, 1);
    // Kept as a colour value, since the click replaces the background picture.
    const auto brightBackground = f.view->backgroundImage[0].getPixelAt (10, 300);
    // Cleared so that finding it set afterwards proves the click did it.
    f.processor.viewUpdatePending = false;

    f.window.click (f.centreOf (f.view->themeToggle));
    EXPECT_FALSE (f.view->themeToggle.getToggleState());
    EXPECT_EQ ((int) f.processor.getExtraValue (ids::theme, product::extraType), 1);
    EXPECT_EQ (f.processor.activeTheme, 0);
    EXPECT_TRUE (f.processor.viewUpdatePending);
    EXPECT_NE (f.view->backgroundImage[0].getPixelAt (10, 300), brightBackground);

    // The host hears of it: the next refresh tick flips the hidden InfoDump toggle.
    const float before = f.parameter (ids::infoDump);
    // This tick also clears the pending flag, so one theme change leads to one flip. The flip is
    // checked as a difference, because either value of the toggle is a valid start.
    f.tick (Y52GUI::refreshTimer);
    GuiTestWindow::pump (30);
    EXPECT_FALSE (f.processor.viewUpdatePending);
    EXPECT_NE (f.parameter (ids::infoDump), before);
}

TEST (GuiMainView, AtTheDesignSizeEveryControlTakesHalfItsGridNumbers)
{
    ViewFixture f;
    auto& v = *f.view;
    // Holds references, because components cannot be copied; the cases are valid as long as the
    // view is.
    struct Case { juce::Component& c; juce::Rectangle<int> bounds; };
    const Case cases[] {
        { v.bypassToggle, { 3, 2, 30, 19 } },     { v.thresholdSlider, { 89, 95, 112, 130 } },
        { v.ioMeter, { 681, 55, 241, 202 } },     { v.stepControlToggle, { 128, 224, 31, 28 } },
        { v.storeSizeToggle, { 907, 395, 32, 16 } }, { v.extra, { 2, 26, 957, 265 } },
        { v.compressorGainReductionMeter, { 81, 88, 128, 105 } }, { v.linkSlider, { 260, 59, 152, 72 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c.getBounds(), c.bounds) << c.c.getName();

    // Step buttons around their knobs: knee 0 at (kx + 0.37 kw, ky + 0.85 kh), ratio 3 above the knob.
    const auto knee = v.kneeSlider.getBounds().toFloat();
    // Positions are computed in float and cut to whole pixels by the cast, so the expected values
    // repeat that order. Rounding the products separately could move a button by a pixel.
    EXPECT_EQ (v.kneeStepButtons[0]->getBounds(),
               juce::Rectangle<int> ((int) (knee.getX() + 0.37f * knee.getWidth()),
                                     (int) (knee.getY() + 0.85f * knee.getHeight()), 20, 20));
    const auto ratio = v.ratioSlider.getBounds().toFloat();
    EXPECT_EQ (v.ratioStepButtons[3]->getBounds().getPosition(),
               juce::Point<int> ((int) (ratio.getX() + 0.4f * ratio.getWidth()),
                                 (int) (ratio.getY() - 0.15f * ratio.getHeight())));
    EXPECT_EQ (v.ratioStepButtons[3]->getWidth(), 25);
}

TEST (GuiMainView, TheCompactViewMovesAndHidesItsControls)
{
    // A stored 2 turns the compact view on, and 281 is the height that goes with it.
    ViewFixture f ([] (PluginProcessor& p) { store (p, ids::easy, 2); }, 281);
    auto& v = *f.view;
    // Same size as in the full view, but moved from (681, 55) to (361, 60).
    EXPECT_EQ (v.ioMeter.getBounds(), juce::Rectangle<int> (361, 60, 241, 202));
    EXPECT_EQ (v.inputSlider.getBounds(), juce::Rectangle<int> (273, 84, 69, 90));
    EXPECT_EQ (v.scHpfFreqSlider.hitShape, (int) ZSlider::rectangle);
    EXPECT_EQ (v.inputSliderLAF.getStyle(), 35);
    EXPECT_EQ (v.mixSliderLAF.getStyle(), 39);
    EXPECT_EQ (v.scHpfFreqSliderLAF.getStyle(), 38);
    // The casts give the braces one common element type; pointers to different component classes
    // would not deduce one.
    for (juce::Component* c : { (juce::Component*) &v.linkSlider, (juce::Component*) &v.overdriveSlider,
                                (juce::Component*) &v.limiterSlider, (juce::Component*) &v.trimOutSlider,
                                (juce::Component*) &v.stepControlToggle, (juce::Component*) &v.ratioFeelToggle })
        EXPECT_FALSE (c->isVisible()) << c->getName();

    // Back to the full view: the full styles and the curved Sc/HPF hit area.
    v.compactToggle.setToggleState (false, juce::dontSendNotification);
    v.applyTheme();
    EXPECT_EQ (v.inputSliderLAF.getStyle(), 21);
    EXPECT_EQ (v.mixSliderLAF.getStyle(), 26);
    EXPECT_EQ (v.scHpfFreqSlider.hitShape, (int) ZSlider::curveAndRect);
    EXPECT_TRUE (v.overdriveSlider.isVisible());
    EXPECT_DOUBLE_EQ (f.processor.designHeight, 411.0);
}

TEST (GuiMainView, AMonoInputShowsTheOverlayInTheFullViewAndHidesTheLinkGroup)
{
    ViewFixture f;
    // Both stereo pictures are taken before the layout changes, as references for the two mono
    // comparisons below.
    const auto stereo = f.paint();
    f.view->compactToggle.setToggleState (true, juce::dontSendNotification);
    f.view->applyTheme();
    const auto compactStereo = f.paint();
    f.view->compactToggle.setToggleState (false, juce::dontSendNotification);
    // Read while the input is still stereo; the mono row is compared with these positions.
    const int hissX = f.view->hissToggle.getX(), osTypeX = f.view->oversamplingTypeSlider.getX();
    f.setMono();
    f.view->applyTheme();
    f.tick (Y52GUI::fastTimer);
    // The switches after the (then hidden) Hiss switch close up: no hole in the row.
    EXPECT_EQ (f.view->subToggle.getX(), hissX);
    EXPECT_LT (f.view->oversamplingTypeSlider.getX(), osTypeX);
    EXPECT_FALSE (f.view->linkSlider.isVisible());
    EXPECT_EQ (f.view->linkSlider.getAlpha(), 0.0f);
    EXPECT_EQ (f.view->linkStepControlToggle.getAlpha(), 0.0f);
    const auto mono = f.paint();

    // Where the overlay's picture is opaque, the view shows it (nothing else is left there).
    const auto overlay = Artwork::load (Artwork::Picture::panelMonoOverlay, f.processor.activeTheme);
    int checked = 0;
    // Samples every fourth pixel of the overlay's area, 29 rows of 48 points, 1392 in all.
    for (int y = 26; y < 140; y += 4)
        for (int x = 240; x < 430; x += 4)
        {
            // Only where the picture is flat around the point, so that scaling cannot blend in text.
            const auto expected = overlay.getPixelAt (2 * x, 2 * y);
            // A point counts if the 5 by 5 picture pixels around it are opaque and their red
            // differs by less than 6 from the centre. Near an edge or a letter, scaling would mix
            // colours and the comparison would mean nothing.
            bool flat = true;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                {
                    const auto n = overlay.getPixelAt (2 * x + dx, 2 * y + dy);
                    flat = flat && n.getAlpha() == 255 && std::abs (n.getRed() - expected.getRed()) < 6;
                }
            if (! flat)
                continue;
            const auto shown = mono.getPixelAt (x, y);
            // The tolerance leaves room for small differences from scaling.
            EXPECT_NEAR (shown.getRed(), expected.getRed(), 8) << x << "," << y;
            EXPECT_EQ (shown.getAlpha(), 255);
            ++checked;
        }
    // Without this the loop could pass with no point checked, for example if the picture were
    // transparent throughout.
    EXPECT_GT (checked, 50);
    EXPECT_GT (differingPixels (stereo, mono, { 240, 26, 190, 114 }), 1000);

    f.view->compactToggle.setToggleState (true, juce::dontSendNotification);
    f.view->applyTheme();
    // In the compact view no overlay is drawn (the meter's mono scale aside, right of x 350).
    EXPECT_EQ (differingPixels (compactStereo, f.paint(), { 0, 30, 350, 240 }), 0);
}

// The selector is made transparent and not invisible, so the check reads its alpha. The fast timer
// applies it in both directions.
TEST (GuiMainView, OversamplingOffMakesItsTypeSelectorTransparent)
{
    ViewFixture f;
    f.setParameter (ids::osSwitch, 0.0f);
    f.tick (Y52GUI::fastTimer);
    EXPECT_EQ (f.view->oversamplingTypeSlider.getAlpha(), 0.0f);
    f.setParameter (ids::osSwitch, 1.0f);
    f.tick (Y52GUI::fastTimer);
    EXPECT_EQ (f.view->oversamplingTypeSlider.getAlpha(), 1.0f);
}

TEST (GuiMainView, CtrlAltOverASectionDisablesItUntilBothKeysAreReleased)
{
    ViewFixture f;
    juce::ModifierKeys keys;
    // Replaces the real keyboard. The lambda refers to the local variable, so each assignment to
    // keys counts from the next tick.
    f.view->currentModifiers = [&keys] { return keys; };
    // The framework asks the X server where the pointer is: move it there as well.
    const auto over = f.centreOf (f.view->mixSlider) + juce::Point<float> (0.0f, 20.0f);
    f.window.move (over);
    juce::Desktop::setMousePosition (f.window.root().localPointToGlobal (over.toInt()));
    // An assertion, because the checks below mean nothing unless the pointer is over the slider.
    ASSERT_TRUE (f.view->mixSlider.isMouseOver());

    for (const auto one : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        keys = juce::ModifierKeys (one);
        f.tick (Y52GUI::refreshTimer);
        EXPECT_TRUE (f.processor.isParameterEnabled (ids::mix));
        EXPECT_TRUE (f.view->mixSlider.isEnabled());
    }

    // Both keys disable the section, and it comes back when neither is down. Alt alone therefore
    // has two outcomes: before this point the section stays enabled, after it the section stays
    // disabled.
    keys = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    f.tick (Y52GUI::refreshTimer);
    EXPECT_FALSE (f.processor.isParameterEnabled (ids::mix));
    EXPECT_FALSE (f.view->mixSlider.isEnabled());
    EXPECT_NEAR (f.view->mixSlider.getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (f.processor.isParameterEnabled (ids::bias)); // other sections stay

    keys = juce::ModifierKeys (juce::ModifierKeys::altModifier); // one key still down: stays disabled
    f.tick (Y52GUI::refreshTimer);
    EXPECT_FALSE (f.processor.isParameterEnabled (ids::mix));

    keys = {};
    f.tick (Y52GUI::refreshTimer);
    EXPECT_TRUE (f.processor.isParameterEnabled (ids::mix));
    EXPECT_TRUE (f.view->mixSlider.isEnabled());
    EXPECT_EQ (f.view->mixSlider.getAlpha(), 1.0f);
}

TEST (GuiMainView, TheLedsShowTheOutputModeAndTheLimiterActivity)
{
    ViewFixture f;
    float reduction = 0.0f;
    // Replaces the measured reduction with a local value, so the LED can be tested without
    // processing audio.
    f.view->sideChainLimiterReduction = [&reduction] { return reduction; };

    f.setParameter (ids::limiterMode, 0.0f);
    // The reference for both LEDs: output mode 0 and no reduction.
    const auto off = f.paint();
    ASSERT_EQ (f.view->ledAreas.size(), 2);
    // Index 1 is the output mode LED and index 0 the limiter LED. Comparing each area separately
    // keeps a change in one from hiding a fault in the other.
    const auto outputLed = f.view->ledAreas[1].toNearestInt();
    const auto limiterLed = f.view->ledAreas[0].toNearestInt();
    f.setParameter (ids::limiterMode, 2.0f);
    const auto clipper = f.paint();
    EXPECT_GT (differingPixels (off, clipper, outputLed), 50);

    // With Dynamics at 0 the limiter LED stays dark whatever the reduction.
    f.setParameter (ids::dynamics, 0.0f);
    reduction = 6.0f;
    // The output mode has changed since the reference picture, which does not matter here because
    // the comparison stays inside the limiter LED's area.
    EXPECT_EQ (differingPixels (off, f.paint(), limiterLed), 0);

    f.setParameter (ids::dynamics, 50.0f);
    // Painted at 6 dB, so the next comparison, at 5 dB, shows that more reduction does not make
    // the LED brighter.
    const auto lit = f.paint();
    EXPECT_GT (differingPixels (off, lit, limiterLed), 50);
    reduction = 5.0f; // fully opaque from 5 dB on
    EXPECT_EQ (differingPixels (lit, f.paint(), limiterLed), 0);
    reduction = 0.01f; // dimmer below
    EXPECT_GT (differingPixels (lit, f.paint(), limiterLed), 0);
}

TEST (GuiMainView, StoreSizeWritesTheViewSizeAndMarksThePresetModified)
{
    ViewFixture f;
    // Cleared first, so the check below shows that the click set it.
    f.processor.pendingModified = false;
    f.window.click (f.centreOf (f.view->storeSizeToggle));
    EXPECT_EQ ((int) f.processor.getExtraValue (ids::width, product::extraType), 962);
    EXPECT_EQ ((int) f.processor.getExtraValue (ids::height, product::extraType), 411);
    EXPECT_TRUE (f.processor.pendingModified);
    EXPECT_TRUE (f.processor.viewUpdatePending);
}

TEST (GuiMainView, MovingOverASteppedSliderWakesItsKnobsValueLabel)
{
    ViewFixture f;
    ASSERT_TRUE (f.view->attackStepSlider.isVisible()); // step mode is on by default
    f.paint(); // attaches the look-and-feels
    EXPECT_FALSE (f.view->attackSliderLAF.isTimerRunning (LAFs::SliderLAF::fadeInTimer));
    f.window.move (f.centreOf (f.view->attackStepSlider));
    // A second position, 3 pixels lower, gives a movement inside the slider after the pointer has
    // entered it.
    f.window.move (f.centreOf (f.view->attackStepSlider) + juce::Point<float> (0.0f, 3.0f));
    // The pointer is over the stepped slider, but the label belongs to the knob's look-and-feel,
    // so the fade-in has to be passed on. The release knob shows that it reaches the matching knob
    // alone.
    EXPECT_TRUE (f.view->attackSliderLAF.isTimerRunning (LAFs::SliderLAF::fadeInTimer));
    EXPECT_FALSE (f.view->releaseSliderLAF.isTimerRunning (LAFs::SliderLAF::fadeInTimer));
}

TEST (GuiExtraComponent, CyclesThroughItsSixtyFramesInTwoHundredAndOneTicks)
{
    ExtraComponent extra ([] { return 0.0f; });
    EXPECT_EQ (extra.getFrameCount(), 60);
    EXPECT_EQ (extra.frameIndex(), 0);
    // 201 ticks for 60 frames is 3.35 ticks a frame on average. After 200 ticks the last frame,
    // 59, is still showing, and the next tick wraps to 0.
    for (int i = 0; i < 200; ++i)
        extra.timerCallback (ExtraComponent::animationTimerId);
    EXPECT_EQ (extra.frameIndex(), 59);
    extra.timerCallback (ExtraComponent::animationTimerId);
    EXPECT_EQ (extra.frameIndex(), 0);

    // Starts as true, so the check fails unless the component really reports false. The animation
    // covers 957 by 265 pixels of the full view, and taking clicks there could block the controls
    // it overlaps.
    bool self = true, children = false;
    extra.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}
