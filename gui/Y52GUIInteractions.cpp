// The main view's reactions: its own toggles and step buttons, the stepped
// sliders and the output-mode selector, its two timers, the Ctrl+Alt
// disabling of sections, and mouse events forwarded from the stepped sliders.

#include "gui/Y52GUI.h"

#include "gui/MainInputBus.h"
#include "gui/NearestStep.h"
#include "gui/StoredSettings.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/StepTables.h"

#include <array>
#include <cmath>

namespace
{
constexpr float shownAlpha = 1.0f, hiddenAlpha = 0.0f, dimmedAlpha = 0.5f;

template <std::size_t N>
double stepValue (const std::array<float, N>& table, double stepSliderValue)
{
    return (double) table[steps::clampIndex<N> ((long) stepSliderValue)];
}

/** Keeps a visible stepped twin on the step nearest to its knob after the knob
    changed from anywhere (a drag, the host, a restored state, A/B, a preset), so
    the next drag of the twin starts from what the knob shows. The knob keeps the
    value it was given: the twin moves silently, without setting the knob back.
    A twin whose step already shows the knob's value stays put; without this a
    step such as 2.5, truncated to 2 for the lookup, would jump to its neighbour. */
template <std::size_t N>
void followKnob (juce::Slider& stepSlider, const juce::Slider& knob, const std::array<float, N>& table)
{
    // Half the finest interval of the stepped parameters (0.1 ms): the knob's own rounding.
    constexpr double sameValue = 0.05;
    if (std::abs (stepValue (table, stepSlider.getValue()) - knob.getValue()) < sameValue)
        return;
    stepSlider.setValue (nearestStepIndex (table, knob.getValue()), juce::dontSendNotification);
}
} // namespace

//==============================================================================
void Y52GUI::buttonClicked (juce::Button* b)
{
    if (b == &compareToggle)
        switchCompareSide();
    else if (b == &copyToggle)
    {
        // Into the side that is not active.
        auto& target = compareToggle.getToggleState() ? processor.abStateA : processor.abStateB;
        target.reset();
        processor.getStateInformation (target);
    }
    else if (b == &storeSizeToggle)
    {
        storeSizeInState();
        processor.pendingModified = true;
    }
    else if (b == &compactToggle)
    {
        if (! compactSwitchRunByOwner)
            applyTheme();
    }
    else if (b == &themeToggle)
    {
        StoredSettings::writeWhole (processor, ids::theme, themeToggle.getToggleState() ? 2 : 1);
        applyTheme();
        processor.viewUpdatePending = true;
        repaint();
    }

    // A step button sets its step; its own toggle state means nothing.
    for (int i = 0; i < ratioStepButtons.size(); ++i)
        if (b == ratioStepButtons[i])
            ratioSlider.setValue (stepValue (steps::ratioIndexSteps, i), juce::sendNotificationAsync);
    for (int i = 0; i < kneeStepButtons.size(); ++i)
        if (b == kneeStepButtons[i])
            kneeSlider.setValue (stepValue (steps::kneeIndexSteps, i), juce::sendNotificationAsync);
}

void Y52GUI::switchCompareSide()
{
    const bool toB = compareToggle.getToggleState();
    copyToggleLAF.selectFramePair (toB);

    auto& leaving = toB ? processor.abStateA : processor.abStateB;
    const auto& entering = toB ? processor.abStateB : processor.abStateA;
    processor.abActiveSlot = toB ? 1 : 0;
    leaving.reset();
    processor.getStateInformation (leaving);
    // A side never saved is empty, and an empty block leaves the state as it is.
    processor.setStateInformation (entering.getData(), (int) entering.getSize());

    repaint (copyToggle.getBounds());
    copyToggle.repaint();
    presetManager.syncToStatePreset();
}

void Y52GUI::storeSizeInState()
{
    StoredSettings::writeWhole (processor, ids::width, getWidth());
    StoredSettings::writeWhole (processor, ids::height, getHeight());
    processor.viewUpdatePending = true;
}

//==============================================================================
void Y52GUI::sliderValueChanged (juce::Slider* s)
{
    if (s == &attackStepSlider && stepControlToggle.getToggleState())
    {
        attackSlider.setValue (stepValue (steps::attackStepLabels, s->getValue()), juce::sendNotificationAsync);
        attackSliderLAF.flashOnChange = true;
    }
    else if (s == &releaseStepSlider && stepControlToggle.getToggleState())
    {
        releaseSlider.setValue (stepValue (steps::releaseStepLabels, s->getValue()), juce::sendNotificationAsync);
        releaseSliderLAF.flashOnChange = true;
    }
    else if (s == &linkStepSlider && linkStepControlToggle.getToggleState())
    {
        linkSlider.setValue (stepValue (steps::linkStepLabels, s->getValue()), juce::sendNotificationAsync);
        linkSliderLAF.flashOnChange = true;
    }
    else if (s == &attackSlider && stepControlToggle.getToggleState())
        followKnob (attackStepSlider, attackSlider, steps::attackStepLabels);
    else if (s == &releaseSlider && stepControlToggle.getToggleState())
        followKnob (releaseStepSlider, releaseSlider, steps::releaseStepLabels);
    else if (s == &linkSlider && linkStepControlToggle.getToggleState())
        followKnob (linkStepSlider, linkSlider, steps::linkStepLabels);
    else if (s == &outputModeSlider)
    {
        const double mode = outputModeSlider.getValue();
        const bool limiter = mode == 1.0, clipper = mode == 2.0;
        outputThresholdSlider.setVisible (limiter || clipper);
        outputGainReductionMeter.setVisible (limiter || clipper);
        outputReleaseSlider.setVisible (limiter);
        clipKneeSlider.setVisible (clipper);
        repaint();
        outputGainReductionMeter.repaint();
    }
}

//==============================================================================
void Y52GUI::timerCallback (int timerId)
{
    if (timerId == fastTimer)
    {
        if (oversamplingToggle.getToggleState() && oversamplingTypeSlider.getAlpha() < 0.5f)
            oversamplingTypeSlider.setAlpha (shownAlpha);
        else if (! oversamplingToggle.getToggleState() && oversamplingTypeSlider.getAlpha() > 0.5f)
            oversamplingTypeSlider.setAlpha (hiddenAlpha);

        const bool stereo = isStereoInput();
        if (stereo != laidOutForStereo)
            resized();
        const bool showLink = stereo && linkSlider.getAlpha() < 0.5f;
        const bool hideLink = ! stereo && linkSlider.getAlpha() > 0.5f;
        if (showLink || hideLink)
        {
            for (auto* c : std::initializer_list<juce::Component*> { &linkSlider, &linkStepSlider, &linkStepControlToggle })
                c->setAlpha (showLink ? shownAlpha : hiddenAlpha);
            repaint();
        }

        // The LEDs repaint when what they show changes: the view, the limiter's
        // activity (while the limiter is on) and the output mode.
        const float activity = std::abs (limiterActivity());
        const std::array<float, 3> leds { isCompact() ? 1.0f : 0.0f,
                                          limiterSlider.getValue() > 0.0 ? activity : 0.0f,
                                          (float) outputModeSlider.getValue() };
        if (leds != shownLedState)
        {
            shownLedState = leds;
            for (const auto& area : ledAreas)
                repaint (area.toNearestInt());
        }
        return;
    }

    if (timerId != refreshTimer)
        return;

    // Tells the host that the plug-in's state changed: the hidden toggle flips its parameter.
    if (processor.viewUpdatePending)
    {
        processor.viewUpdatePending = false;
        infoDumpToggle.triggerClick();
    }

    struct Triple
    {
        ZSlider& stepSlider;
        ZSlider& knob;
        LAFs::SliderLAF& knobLAF;
        juce::Button& stepSwitch;
        int (*nearest) (double);
    };
    const Triple triples[] {
        { releaseStepSlider, releaseSlider, releaseSliderLAF, stepControlToggle,
          [] (double v) { return nearestStepIndex (steps::releaseStepLabels, v); } },
        { attackStepSlider, attackSlider, attackSliderLAF, stepControlToggle,
          [] (double v) { return nearestStepIndex (steps::attackStepLabels, v); } },
        { linkStepSlider, linkSlider, linkSliderLAF, linkStepControlToggle,
          [] (double v) { return nearestStepIndex (steps::linkStepLabels, v); } },
    };
    for (const auto& t : triples)
    {
        const bool on = t.stepSwitch.getToggleState();
        if (on && ! t.stepSlider.isVisible())
        {
            t.knobLAF.flashOnChange = true;
            syncStepSlider (t.stepSlider, t.knob, t.nearest (t.knob.getValue()));
            t.stepSlider.setVisible (true);
            sliderValueChanged (&t.stepSlider);
            repaint();
        }
        else if (! on && t.stepSlider.isVisible())
        {
            t.knobLAF.flashOnChange = false;
            t.stepSlider.setVisible (false);
            repaint();
        }
    }

    const std::pair<juce::Component*, juce::Component*> pairs[] {
        { &scHpfFreqSlider, &scHpfFeelToggle }, { &overdriveSlider, &overdriveSlider }, { &linkSlider, &linkStepSlider },
        { &inputSlider, &trimOutSlider },       { &limiterSlider, &limiterSlider },     { &txGainSlider, &txGainSlider },
        { &mixSlider, &mixSlider },
    };
    // One look at the keyboard per tick, for all fourteen checks.
    tickModifiers = currentModifiers != nullptr ? currentModifiers() : juce::ModifierKeys();
    for (const auto& p : pairs)
        lockSliderPair (*p.first, *p.second);
    for (const auto& p : pairs)
        unlockSliderPair (*p.first, *p.second);
}

void Y52GUI::lockSliderPair (juce::Component& first, juce::Component& second)
{
    const auto mods = tickModifiers;
    if (! (mods.isCtrlDown() && mods.isAltDown()))
        return;
    if (! first.isMouseOverOrDragging() && ! second.isMouseOverOrDragging())
        return;
    if (! processor.isParameterEnabled (first.getName()) && ! processor.isParameterEnabled (second.getName()))
        return;

    setPairEnabled (first, second, false);
}

void Y52GUI::unlockSliderPair (juce::Component& first, juce::Component& second)
{
    const auto mods = tickModifiers;
    if (mods.isCtrlDown() || mods.isAltDown())
        return;
    if (processor.isParameterEnabled (first.getName()) && processor.isParameterEnabled (second.getName()))
        return;

    setPairEnabled (first, second, true);
}

void Y52GUI::setPairEnabled (juce::Component& first, juce::Component& second, bool enabled)
{
    // Only the parameters with an enable flag take note; other names are ignored.
    processor.setParameterEnabled (first.getName(), enabled ? 1 : 0);
    processor.setParameterEnabled (second.getName(), enabled ? 1 : 0);
    for (auto* c : { &first, &second })
    {
        c->setAlpha (enabled ? shownAlpha : dimmedAlpha);
        c->setEnabled (enabled);
        c->repaint();
    }
}

//==============================================================================
void Y52GUI::mouseMove (const juce::MouseEvent& e) { forwardStepSliderEvent (e, mouseKindMove); }
void Y52GUI::mouseExit (const juce::MouseEvent& e) { forwardStepSliderEvent (e, mouseKindExit); }
void Y52GUI::mouseEnter (const juce::MouseEvent& e) { forwardStepSliderEvent (e, mouseKindEnter); }
void Y52GUI::mouseDown (const juce::MouseEvent& e) { forwardStepSliderEvent (e, mouseKindDown); }
void Y52GUI::mouseUp (const juce::MouseEvent& e) { forwardStepSliderEvent (e, mouseKindUp); }

void Y52GUI::forwardStepSliderEvent (const juce::MouseEvent& e, int kind)
{
    // The stepped sliders draw nothing over their knobs: the knobs' look-and-feels
    // show the hover and press states (the value label) for them.
    if (e.eventComponent == &releaseStepSlider)
        forwardMouseEvent (releaseSliderLAF, kind);
    else if (e.eventComponent == &attackStepSlider)
        forwardMouseEvent (attackSliderLAF, kind);
    else if (e.eventComponent == &linkStepSlider)
        forwardMouseEvent (linkSliderLAF, kind);
}

void Y52GUI::forwardMouseEvent (juce::Component& target, int kind)
{
    const juce::Point<float> centre ((float) (target.getWidth() / 2), (float) (target.getHeight() / 2));
    const juce::Time now (juce::Time::currentTimeMillis());
    constexpr float one = 1.0f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                  juce::ModifierKeys::currentModifiers, one, one, one, one, one, &target, &target, now,
                                  centre, now, 0, false);
    switch (kind)
    {
        case mouseKindMove:  target.mouseMove (event); break;
        case mouseKindExit:  target.mouseExit (event); break;
        case mouseKindEnter: target.mouseEnter (event); break;
        case mouseKindDown:  target.mouseDown (event); break;
        case mouseKindUp:    target.mouseUp (event); break;
        default: break;
    }
}
