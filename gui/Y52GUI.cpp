// The main view: construction, parameter bindings and the meters' value
// suppliers. Layout, painting and themes are in Y52GUILayout.cpp, reactions to
// clicks, value changes, timers and the mouse in Y52GUIInteractions.cpp.

#include "gui/Y52GUI.h"

#include "gui/MainInputBus.h"
#include "gui/MeterSources.h"
#include "gui/NearestStep.h"
#include "gui/StoredSettings.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/StepTables.h"

namespace
{
// A skew above 1 gives the upper steps more of the travel: the middle of the range sits at
// 0.5^1.2, about 0.44 of the way, instead of at 0.5.
constexpr float attackStepSkew = 1.2f;
constexpr float compressorMeterFullScaleDb = 50.0f;

// Lets setupSlider describe a whole hit area in one brace list. Those lists fill the members by
// position, so reordering members here would silently swap values there.
struct HitCurve
{
    float altDefaults, thickness;
    std::array<float, 8> points;
    std::array<float, 4> extraRect;
};

// Filled by position as well: centre x, centre y, radius, then the extra rectangle.
struct HitCircle
{
    float centreX, centreY, radius;
    std::array<float, 4> extraRect;
};

constexpr std::array<float, 8> defaultCurve { -1, -1, -1, -1, -1, -1, -1, -1 };
constexpr std::array<float, 8> arcCurve { 0.0f, 0.0f, 0.3f, 0.7f, 0.6f, 0.7f, 1.0f, 0.0f };

// Sets the shape together with all the curve values, so a slider never keeps part of an earlier
// curve. The circle fields are left as they were.
void applyCurve (ZSlider& s, const HitCurve& c)
{
    s.hitShape = ZSlider::curveAndRect;
    s.curveAltDefaults = c.altDefaults;
    s.curveThickness = c.thickness;
    s.curvePoints = c.points;
    s.extraHitRect = c.extraRect;
}

void applyCircle (ZSlider& s, const HitCircle& c)
{
    s.hitShape = ZSlider::circleAndRect;
    s.circleCentreX = c.centreX;
    s.circleCentreY = c.centreY;
    s.circleRadius = c.radius;
    s.extraHitRect = c.extraRect;
}
} // namespace

// The meters pull their values through these callbacks. Those that capture this read the controls
// at each call, so a toggled bypass or an overdrive moved above 0 counts from the next reading on.
// Of the suppliers here, only the two channel reductions drop to 0 on bypass.
Y52GUI::Y52GUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      presetManager (&p),
      ioMeter (p,
               [&p] { return MeterSources::heldLevel (p, MeterSources::inputMeter); },
               [&p] { return MeterSources::rampLevel (p, MeterSources::inputMeter); },
               [&p] { return MeterSources::heldLevel (p, MeterSources::outputMeter); },
               [&p] { return MeterSources::rampLevel (p, MeterSources::outputMeter); },
               [this] { return bypassToggle.getToggleState() ? 0.0f
                                                             : MeterSources::channelGainReduction (processor, 0, overdriveSlider.getValue() > 0.0); },
               [this] { return bypassToggle.getToggleState() ? 0.0f
                                                             : MeterSources::channelGainReduction (processor, 1, overdriveSlider.getValue() > 0.0); }),
      outputGainReductionMeter (0, [&p] { return MeterSources::outputGainReduction (p); }, 99, false, 0.9f),
      compressorGainReductionMeter (1, [this] { return MeterSources::compressorGainReduction (processor, overdriveSlider.getValue() > 0.0); },
                                    141, true, 0.5f)
{
    sideChainLimiterReduction = [this]
    { return MeterSources::sideChainLimiterReduction (processor, overdriveSlider.getValue() > 0.0); };

    // Creating an attachment moves its control to the parameter's current value. Doing so before
    // the view listens to any control keeps these first changes from reaching its handlers, and
    // lets the code below read toggles and knobs that already hold the stored state.
    createAttachments();
    addAndMakeVisible (extra);

    // A missing or zero entry means never set: the bright theme.
    const int storedTheme = StoredSettings::readChoice (processor, ids::theme);
    // A stored 2 reads as 1 and switches the toggle on, a stored 1 reads as 0 and switches it off,
    // and the -1 of a missing entry is turned into 1.
    themeToggle.setToggleState ((storedTheme == -1 ? 1 : storedTheme) != 0, juce::dontSendNotification);
    setupToggle (themeToggle, themeToggleLAF, 0);

    const int storedCompact = StoredSettings::readChoice (processor, ids::easy);
    // Here never set means off, the opposite of the theme's default.
    compactToggle.setToggleState ((storedCompact == -1 ? 0 : storedCompact) != 0, juce::dontSendNotification);
    // The last argument makes setupToggle run buttonClicked, since the state was restored silently
    // and would otherwise have no effect yet. The theme toggle needs no such call because
    // applyTheme ends the constructor.
    setupToggle (compactToggle, compactToggleLAF, 1);

    addAndMakeVisible (compressorGainReductionMeter);
    compressorGainReductionMeter.fullScale = compressorMeterFullScaleDb;

    setupToggle (bypassToggle, bypassToggleLAF, 0);
    setupToggle (phaseFlipToggle, phaseFlipToggleLAF, 0);
    setupToggle (oversamplingToggle, oversamplingToggleLAF, 0);
    setupSlider (oversamplingTypeSlider, oversamplingTypeSliderLAF, 0);
    setupToggle (compareToggle, compareToggleLAF, 0);
    setupToggle (copyToggle, copyToggleLAF, 0);

    // Set silently: the view already listens to this button, and a notification would reach
    // buttonClicked as if the user had clicked. The state comes from the processor's active slot,
    // and the copy button's picture follows the same slot.
    compareToggle.setToggleState (processor.abActiveSlot != 0, juce::dontSendNotification);
    copyToggleLAF.selectFramePair (processor.abActiveSlot != 0);

    setupToggle (stepControlToggle, stepControlToggleLAF, 0);
    setupToggle (sideChainToggle, sideChainToggleLAF, 0);
    setupSlider (psiSlider, psiSliderLAF, 0);
    setupToggle (lookAheadToggle, lookAheadToggleLAF, 0);
    setupSlider (limiterSlider, limiterSliderLAF, 0);

    // Flashing belongs to step mode. The toggle can be read here because its attachment has
    // already given it the parameter's value.
    attackSliderLAF.flashOnChange = stepControlToggle.getToggleState();
    setupSlider (attackSlider, attackSliderLAF, 0);
    // A step slider has no attachment to give it a range. Its value is an index into the label
    // table, so ten labels would give 0 to 9 in whole steps.
    attackStepSlider.setRange (0.0, (double) steps::attackStepLabels.size() - 1.0, 1.0);
    attackStepSlider.setSkewFactor (attackStepSkew, false);
    attackStepSliderLAF.hideTextBox();
    setupSlider (attackStepSlider, attackStepSliderLAF, 0);
    // Finds the table entry nearest to the knob's value, so that the step slider starts where the
    // parameter stands.
    syncStepSlider (attackStepSlider, attackSlider, nearestStepIndex (steps::attackStepLabels, attackSlider.getValue()));

    kneeSliderLAF.hideTextBox();
    setupSlider (kneeSlider, kneeSliderLAF, 0);
    // Made after the knob, so the buttons lie above it and receive the clicks where the two
    // overlap.
    createStepButtons (kneeStepButtons, "knee", steps::kneeIndexSteps.data(), (int) steps::kneeIndexSteps.size());

    releaseSliderLAF.flashOnChange = stepControlToggle.getToggleState();
    setupSlider (releaseSlider, releaseSliderLAF, 0);
    releaseStepSlider.setRange (0.0, (double) steps::releaseStepLabels.size() - 1.0, 1.0);
    // A factor of 1 spaces the steps evenly, unlike the attack steps.
    releaseStepSlider.setSkewFactor (1.0, false);
    releaseStepSliderLAF.hideTextBox();
    setupSlider (releaseStepSlider, releaseStepSliderLAF, 0);
    syncStepSlider (releaseStepSlider, releaseSlider, nearestStepIndex (steps::releaseStepLabels, releaseSlider.getValue()));

    setupSlider (thresholdSlider, thresholdSliderLAF, 0);
    ratioSliderLAF.hideTextBox();
    setupSlider (ratioSlider, ratioSliderLAF, 0);
    setupToggle (ratioFeelToggle, ratioFeelToggleLAF, 0);
    createStepButtons (ratioStepButtons, "ratio", steps::ratioIndexSteps.data(), (int) steps::ratioIndexSteps.size());

    setupSlider (mixSlider, mixSliderLAF, 0);
    setupSlider (scHpfFreqSlider, scHpfFreqSliderLAF, 0);
    setupToggle (scHpfFeelToggle, scHpfFeelToggleLAF, 0);
    setupSlider (inputSlider, inputSliderLAF, 0);
    setupSlider (trimOutSlider, trimOutSliderLAF, 0);
    trimOutSliderLAF.centredPlacement = true;
    setupSlider (txGainSlider, txGainSliderLAF, 0);
    setupSlider (cleanOutSlider, cleanOutSliderLAF, 0);
    setupSlider (overdriveSlider, overdriveSliderLAF, 0);

    // Link has a step switch of its own, separate from the one shared by attack and release. It is
    // set up further down, but its attachment has already set its state.
    linkSliderLAF.flashOnChange = linkStepControlToggle.getToggleState();
    setupSlider (linkSlider, linkSliderLAF, 0);
    // Must follow setupSlider, which has just written the rectangle shared with linkStepSlider; in
    // the other order this one would be lost.
    linkSlider.extraHitRect = { 0.25f, 0.75f, 0.5f, 0.25f };

    linkStepSlider.setRange (0.0, (double) steps::linkStepLabels.size() - 1.0, 1.0);
    linkStepSlider.setSkewFactor (1.0, false);
    linkStepSliderLAF.hideTextBox();
    setupSlider (linkStepSlider, linkStepSliderLAF, 0);
    syncStepSlider (linkStepSlider, linkSlider, nearestStepIndex (steps::linkStepLabels, linkSlider.getValue()));
    setupToggle (linkStepControlToggle, linkStepControlToggleLAF, 0);
    setupToggle (soulToggle, soulToggleLAF, 0);

    // With true the view also hears the mouse over its nested children, not just over its own bare
    // surface.
    addMouseListener (this, true);
    setupToggle (storeSizeToggle, storeSizeToggleLAF, 0);
    addMouseListener (this, true);

    pacedTimers.startTimer (refreshTimer, refreshIntervalMs);
    pacedTimers.startTimer (fastTimer, fastIntervalMs);
    // Both handlers run once by hand, so the first update does not wait for an interval. At this
    // point the meters and output controls below are not yet set up and no theme is applied, so
    // timer code must not rely on them.
    timerCallback (fastTimer);
    timerCallback (refreshTimer);

    addAndMakeVisible (ioMeter);
    addAndMakeVisible (outputGainReductionMeter);

    setupSlider (outputThresholdSlider, outputThresholdSliderLAF, 0);
    outputThresholdSliderLAF.reversed = true;
    setupSlider (outputReleaseSlider, outputReleaseSliderLAF, 0);
    setupSlider (clipKneeSlider, clipKneeSliderLAF, 0);
    // The parameter's value arrived through the attachment before the view was listening, so the 1
    // hands it to sliderValueChanged now. The other limiter controls are already set up by then.
    setupSlider (outputModeSlider, outputModeSliderLAF, 1);

    setupToggle (hissToggle, hissToggleLAF, 0);
    setupSlider (hammerSlider, hammerSliderLAF, 0);
    setupToggle (subToggle, subToggleLAF, 0);
    addAndMakeVisible (presetManager);
    // Comes last, when the controls above have their look-and-feels and the theme toggle holds its
    // restored state.
    applyTheme();
}

Y52GUI::~Y52GUI()
{
    // Timers go first, before anything their handlers use is taken down.
    pacedTimers.stopTimer (refreshTimer);
    pacedTimers.stopTimer (fastTimer);

    // Bindings first, the newest first, so no parameter change reaches a control being destroyed.
    while (! sliderAttachments.empty())
        sliderAttachments.pop_back();
    while (! buttonAttachments.empty())
        buttonAttachments.pop_back();

    // Children must let go of their look-and-feels while those still exist. The loop also covers
    // the step buttons, which are children until they are deleted below.
    removeMouseListener (this);
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
    // Deleting a button removes it from the child list, so this has to wait until the loop over
    // that list has ended.
    ratioStepButtons.clear();
    kneeStepButtons.clear();
}

// Each attachment gives its control the parameter's value, then carries changes both ways. It
// refers to the control and the state, so both must outlive it; the destructor empties the two
// lists for that reason. The theme, compact and compare toggles and the step sliders have no line
// here because the constructor sets them from other sources.
void Y52GUI::createAttachments()
{
    auto& state = processor.apvts;
    const auto button = [this, &state] (const char* id, juce::Button& b)
    {
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, b));
    };
    const auto slider = [this, &state] (const char* id, juce::Slider& s)
    {
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, s));
    };

    button (ids::infoDump, infoDumpToggle);
    button (ids::bypass, bypassToggle);
    button (ids::phaseFlip, phaseFlipToggle);
    button (ids::osSwitch, oversamplingToggle);
    slider (ids::osType, oversamplingTypeSlider);
    button (ids::scSwitch, sideChainToggle);
    button (ids::ratioFeel, ratioFeelToggle);
    button (ids::scHpfFeel, scHpfFeelToggle);
    slider (ids::overDrive, overdriveSlider);
    slider (ids::attack, attackSlider);
    slider (ids::ratio, ratioSlider);
    slider (ids::threshold, thresholdSlider);
    slider (ids::release, releaseSlider);
    slider (ids::knee, kneeSlider);
    slider (ids::dynamics, limiterSlider);
    slider (ids::txIn, inputSlider);
    slider (ids::out, trimOutSlider);
    slider (ids::bias, txGainSlider);
    slider (ids::mix, mixSlider);
    slider (ids::makeup, cleanOutSlider);
    slider (ids::scHpf, scHpfFreqSlider);
    slider (ids::psi, psiSlider);
    slider (ids::link, linkSlider);
    button (ids::soul, soulToggle);
    button (ids::lookAhead, lookAheadToggle);
    slider (ids::limiterMode, outputModeSlider);
    slider (ids::limiterThreshold, outputThresholdSlider);
    slider (ids::limiterRelease, outputReleaseSlider);
    button (ids::hiss, hissToggle);
    slider (ids::hammer, hammerSlider);
    button (ids::stepMode, stepControlToggle);
    button (ids::sub, subToggle);
    slider (ids::clipKnee, clipKneeSlider);
    button (ids::linkStep, linkStepControlToggle);
}

// Recognises the slider by its address to choose the drag direction and hit area, then connects
// it. A callChange of 1 also runs the value handler once, at the end, when the slider is visible
// and has its look-and-feel.
void Y52GUI::setupSlider (ZSlider& s, LAFs::SliderLAF& laf, int callChange)
{
    // A knob and its step slider share a branch in this chain and in the hit areas below. Change
    // them together, or the control will respond differently once step mode swaps one for the
    // other.
    if (&s == &attackSlider || &s == &attackStepSlider || &s == &releaseSlider || &s == &releaseStepSlider
        || &s == &psiSlider || &s == &kneeSlider)
        s.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    else if (&s == &linkSlider || &s == &linkStepSlider || &s == &limiterSlider)
        s.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
    else
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

    // Hit areas follow the drawn pictures: fractions of the slider's width and height.
    const std::array<float, 4> textStrip { 0.0f, 0.9f, 1.0f, 0.1f };
    const std::array<float, 4> knobText { 0.0f, 0.8f, 1.0f, 0.2f };
    // Attack and knee differ only in the first value. Sliders in no branch, such as
    // scHpfFreqSlider and hammerSlider, keep the hit shape they already have.
    if (&s == &attackSlider || &s == &attackStepSlider || &s == &psiSlider)
        applyCurve (s, { 1.0f, 0.6f, defaultCurve, textStrip });
    else if (&s == &kneeSlider)
        applyCurve (s, { 0.0f, 0.6f, defaultCurve, textStrip });
    else if (&s == &releaseSlider || &s == &releaseStepSlider)
        applyCurve (s, { 0.0f, 0.6f, { 0.1f, 0.0f, 0.9f, 0.2f, 0.9f, 0.6f, 0.1f, 1.0f }, textStrip });
    else if (&s == &limiterSlider)
        applyCurve (s, { 0.0f, 0.2f, arcCurve, { 0.3f, 0.8f, 0.4f, 0.4f } });
    else if (&s == &linkSlider || &s == &linkStepSlider)
        applyCurve (s, { 0.0f, 0.3f, arcCurve, { 1.0f, 1.0f, 0.4f, 0.4f } });
    else if (&s == &trimOutSlider)
        applyCircle (s, { 0.97f, 0.61f, 0.65f, { 0.2f, 0.6f, 0.6f, 0.4f } });
    else if (&s == &inputSlider || &s == &txGainSlider || &s == &cleanOutSlider || &s == &mixSlider)
        applyCircle (s, { 1.0f, 0.76f, 1.0f, knobText });
    else if (&s == &overdriveSlider)
        applyCircle (s, { 1.0f, 0.9f, 0.8f, knobText });
    else if (&s == &thresholdSlider || &s == &ratioSlider)
        applyCircle (s, { 1.0f, 0.89f, 1.0f, { 0.2f, 0.85f, 0.6f, 0.15f } });

    s.setLookAndFeel (&laf);
    // Taking the view off first keeps it registered once if a slider is set up again; on the first
    // setup there is nothing to remove.
    s.removeListener (this);
    s.addListener (this);
    addAndMakeVisible (s);

    if (callChange == 1)
        sliderValueChanged (&s);
}

// Takes any juce::Button, but the two slide switches are cast to ZToggleButton without a check, so
// they must stay of that type.
void Y52GUI::setupToggle (juce::Button& b, LAFs::ButtonLAF& laf, int callClick)
{
    b.setClickingTogglesState (true);
    b.setLookAndFeel (&laf);
    addAndMakeVisible (b);
    b.removeListener (this);
    b.addListener (this);

    // Only the upper part of the two slide switches is the switch itself.
    if (&b == &soulToggle || &b == &lookAheadToggle)
        static_cast<ZToggleButton&> (b).hitFractions = { 0.0f, 0.0f, 1.0f, 0.6f };

    // Runs the handler without a click, so the toggle keeps its state.
    if (callClick == 1)
        buttonClicked (&b);
}

// Appends one button per table entry, so button i stands for table[i] in a row that starts empty.
// The row is not cleared first: a second call would add a second set. The table must hold
// tableSize entries and is read only during the call.
void Y52GUI::createStepButtons (juce::OwnedArray<juce::ToggleButton>& row, const juce::String& name,
                                const float* table, int tableSize)
{
    for (int i = 0; i < tableSize; ++i)
    {
        const auto text = name + juce::String (table[i]) + "btn";
        auto* b = row.add (std::make_unique<juce::ToggleButton> (text));
        b->setName (text);
        b->setClickingTogglesState (true);
        b->setAlpha (0.0f);   // invisible, yet it takes clicks
        // The row owns the button, while the listener and look-and-feel are plain pointers, which
        // is why the destructor resets the look-and-feel before clearing the row.
        b->addListener (this);
        b->setLookAndFeel (&stepButtonLAF);
        addAndMakeVisible (b);
    }
}

void Y52GUI::syncStepSlider (ZSlider& stepSlider, ZSlider& knob, int stepIndex)
{
    // The asynchronous notification reaches the listeners later, from the message loop, not inside
    // this call or the constructor. An index equal to the present value sends none. The knob's
    // value is left alone; just its text and picture are refreshed.
    stepSlider.setValue (stepIndex, juce::sendNotificationAsync);
    knob.updateText();
    knob.repaint();
}

// One channel or none gives false; more than two also count as stereo.
bool Y52GUI::isStereoInput() const { return mainInputChannelCount (processor) >= 2; }
