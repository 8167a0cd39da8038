/*
 * Draws sliders as frames out of picture strips and adds the behaviour the pictures need. A style
 * number picks the artwork; the first paint then attaches the object to its slider as value, mouse
 * and key listener, and changed sizes make a later paint attach again. From there the slider's
 * position or value selects the frame, while mouse events start timers that fade the value label
 * in and out. Selectors step on clicks instead of dragging, editable sliders show their value as
 * text and open an editor on a double click, and some faders switch to a second strip briefly
 * after a change.
 */
#include "gui/SliderLAF.h"

#include "gui/Artwork.h"

#include <cmath>
#include <optional>

namespace
{
using Picture = Artwork::Picture;

// The strip holds the frames one above the other. The flash strip replaces it while a flash lasts,
// and the rest picture is drawn over the current frame at one particular value.
struct StyleArt
{
    std::optional<Picture> strip, flashStrip, restPicture;
    float frames = 0.0f;
};

/** The pictures of each slider style; styles without a strip (0 and unknown
    numbers) draw nothing. */
StyleArt artForStyle (int style)
{
    switch (style)
    {
        case 10: return { Picture::osTypeSelector, {}, {}, 3 };
        case 14: return { Picture::limiterThresholdLcd, {}, {}, 121 };
        case 15: return { Picture::limiterReleaseLcd, {}, {}, 121 };
        case 16: return { Picture::attackFader, Picture::attackFaderFlash, {}, 101 };
        case 17: return { Picture::releaseFader, Picture::releaseFaderFlash, {}, 101 };
        case 18: return { Picture::thresholdKnob, {}, {}, 141 };
        case 19: return { Picture::ratioKnob, {}, {}, 7 };
        case 20: return { Picture::overdriveKnob, {}, Picture::overdriveRest, 121 };
        case 21: return { Picture::inputKnob, {}, Picture::inputRest, 121 };
        case 22: return { Picture::trimKnob, {}, Picture::trimRest, 81 };
        case 23: return { Picture::biasKnob, {}, {}, 121 };
        case 24: return { Picture::linkFader, Picture::linkFaderFlash, {}, 61 };
        case 25: return { Picture::makeupKnob, {}, Picture::makeupRest, 121 };
        case 26: return { Picture::mixKnob, {}, Picture::mixFull, 121 };
        case 27: return { Picture::psiFader, {}, {}, 101 };
        case 28: return { Picture::kneeFader, {}, {}, 5 };
        case 29: return { Picture::dynamicsFader, {}, {}, 101 };
        case 30: return { Picture::scHpfFader, {}, {}, 10 };
        case 31: return { Picture::hammerSelector, {}, {}, 3 };
        case 32: return { Picture::meterModeSelector, {}, {}, 2 };
        case 33: return { Picture::outputModeSelector, {}, {}, 3 };
        case 34: return { Picture::clipKneeLcd, {}, {}, 121 };
        case 35: return { Picture::inputKnobCompact, {}, Picture::inputRestCompact, 121 };
        case 36: return { Picture::makeupKnobCompact, {}, Picture::makeupRestCompact, 121 };
        case 38: return { Picture::scHpfKnobCompact, {}, Picture::scHpfRestCompact, 121 };
        case 39: return { Picture::mixKnobCompact, {}, Picture::mixRestCompact, 121 };
        default: return {};
    }
}

// Styles whose rest picture marks the maximum rather than the rest value.
constexpr int mixFullViewStyle = 26;
// Clicks on these two toggle between 0 and 1, whatever number of frames their strips hold.
constexpr int osTypeStyle = 10, meterModeStyle = 32;
constexpr int twoStepCount = 2;

// Governs layout and label colours only. Behaviour hangs on valueEditable, a separate constructor
// argument, so a slider of these styles built without it gets the large read-out but fades its
// label like a knob.
bool isPrecisionStyle (int style) { return style == 14 || style == 15 || style == 34; }
// Must name the same styles that have a flash strip in artForStyle; a style listed only there
// would not flash.
bool flashes (int style) { return style == 16 || style == 17 || style == 24; }

// Value label: white on opaque black, or on nothing for the precision sliders.
// The label sits at the slider's foot, where the panels print the caption; an
// opaque box hides the caption while the value shows instead of mixing the two.
constexpr juce::uint8 labelBackgroundAlpha = 255;
// Change of opacity per timer tick: about five ticks to appear and about ten to vanish.
constexpr float fadeInStep = 0.2f, fadeOutStep = 0.1f;
constexpr float editableFromAlpha = 0.01f;
constexpr float precisionTextOpacity = 0.8f;

// Drag: a Ctrl-drag (or any right-button drag) swaps to the velocity mode.
constexpr double velocitySensitivity = 0.01, velocityOffset = 0.1;
constexpr int velocityThreshold = 0;

long nearestIndex (double v) { return std::lround (v); } // halves away from zero
} // namespace

namespace LAFs
{
SliderLAF::SliderLAF (int s, bool isSelector, bool isValueEditable)
    : style (s), selector (isSelector), valueEditable (isValueEditable)
{
    loadImagesForStyle (style);
}

SliderLAF::~SliderLAF()
{
    // Owners destroy the slider first; should it outlive this instance, it must
    // not keep calling a listener that is gone.
    if (auto* slider = attachedSlider.getComponent())
    {
        slider->removeListener (this);
        slider->removeMouseListener (this);
        slider->removeKeyListener (this);
    }
    if (auto* label = valueLabel.getComponent())
        label->removeListener (this);
}

// Also the way to refresh the pictures after flashVariant has changed. Frames and aspect are
// cleared first, so changing to a style without a strip leaves nothing of the old one on screen.
void SliderLAF::loadImagesForStyle (int newStyle)
{
    style = newStyle;
    const auto art = artForStyle (style);

    frames = {};
    frameAspect = 0.0f;
    if (art.strip)
    {
        const auto picture = (flashVariant != 0 && art.flashStrip) ? *art.flashStrip : *art.strip;
        frameCount = art.frames;
        frames = ArtworkFrames (picture, theme, (int) frameCount);
        // Every strip's height is a whole number of frames, so whole-pixel frames
        // are exactly the float division's.
        const auto& e = Artwork::entry (picture);
        // Height over width of a single frame: a strip 100 wide and 12100 high with 121 frames
        // gives 100 / 100 = 1. drawRotarySlider multiplies it by the image width to get the drawn
        // height.
        if (! frames.isEmpty() && e.width > 0)
            frameAspect = (float) (e.height / (int) frameCount) / (float) e.width;
    }
    restPicture = art.restPicture ? ArtworkFrames (*art.restPicture, theme, 1) : ArtworkFrames();

    if ((style == osTypeStyle && selector) || style == meterModeStyle)
        stepCount = twoStepCount;
}

// Zero or less means "not given": the image then takes the full width and the centre falls in the
// middle. With w = 200, a cxRatio of 0.25 puts centreX at 50 and a ratio of 0 puts it at 100. One
// given optional value is enough to turn centred placement on, and a later call without any does
// not turn it off.
void SliderLAF::setMeterSizes (float w, float h, float imgW, float imgH, float cxRatio, float cyRatio)
{
    width = w;
    height = h;
    imageWidth = imgW > 0.0f ? imgW : w;
    imageHeightGiven = imgH;
    centreX = cxRatio > 0.0f ? w * cxRatio : w * 0.5f;
    centreY = cyRatio > 0.0f ? h * cyRatio : h * 0.5f;
    if (imgW > 0.0f || imgH > 0.0f || cxRatio > 0.0f || cyRatio > 0.0f)
        centredPlacement = true;
    needsAttach = true;
}

void SliderLAF::hideTextBox()
{
    textBoxVisible = false;
    needsAttach = true;
    if (auto* slider = attachedSlider.getComponent(); slider != nullptr && style != 0)
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, slider->getTextBoxWidth(), slider->getTextBoxHeight());
}

// Runs from the paint call, where the slider is first known, and again whenever needsAttach was
// raised. The order counts: setTextBoxStyle can make the slider create a new label through
// createSliderTextBox, so the label is set up only after it.
void SliderLAF::attachTo (juce::Slider& slider)
{
    getSliderLayout (slider); // sets the text area and the font
    attachedSlider = &slider;
    slider.addListener (this);              // the framework keeps each listener once
    // The second argument includes the slider's children, so hovering over or clicking the value
    // label reaches these handlers as well.
    slider.addMouseListener (this, true);
    slider.addKeyListener (this);

    if (! selector)
    {
        slider.setTextBoxStyle (textBoxVisible ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox, false,
                                (int) width, (int) (height * 0.01f));
    }
    else
    {
        // A selector steps on clicks only: its first drag start disables the
        // slider's own dragging for good.
        slider.onDragStart = [self = juce::Component::SafePointer<SliderLAF> (this)]
        {
            // The callback is stored in the slider and may run after this object is gone, hence
            // the weak pointer. Stepping does not depend on dragging, since mouseDown sets the
            // value itself.
            if (self != nullptr && self->attachedSlider != nullptr && self->style != 0)
                self->attachedSlider->setEnabled (false);
        };
        if (valueLabel != nullptr && textBoxVisible)
            valueLabel->setVisible (false);
    }

    if (valueLabel != nullptr && textBoxVisible)
    {
        if (valueEditable)
        {
            // The label serves only as the editor here and stays hidden otherwise, because
            // drawRotarySlider paints the value. The slider's double-click reset is switched off
            // so that a double click is free to open the editor.
            valueLabel->setVisible (false);
            valueLabel->addListener (this);
            slider.setDoubleClickReturnValue (false, 0.0);
        }
        else
        {
            valueLabel->setAlpha (0.0f);
        }
    }
    needsAttach = false;
}

// A selector's value is the frame number itself. Other sliders spread their position over the
// frames: with 121 frames, position 0.5 gives 120 * 0.5 = 60, and a reversed editable slider at
// 0.25 gives 120 * 0.75 = 90.
int SliderLAF::frameIndexFor (const juce::Slider& slider, float sliderPos) const
{
    if (selector)
        return (int) slider.getValue();

    const float p = (valueEditable && reversed) ? 1.0f - sliderPos : sliderPos;
    return (int) nearestIndex ((double) ((frameCount - 1.0f) * p));
}

// The rounding absorbs tiny leftovers around zero: 0.00004 still counts as rest, 0.00006 becomes
// 0.0001 and does not. The full-view mix knob compares with the slider's maximum exactly.
bool SliderLAF::showsRestPicture (const juce::Slider& slider) const
{
    if (restPicture.isEmpty())
        return false;
    const double value = slider.getValue();
    if (style == mixFullViewStyle)
        return value == slider.getMaximum();
    return (double) nearestIndex (value * 10000.0) / 10000.0 == 0.0; // 0 within four decimals
}

// Ignores the bounds the framework passes and places the picture by the sizes from setMeterSizes.
// Attaching comes first, because it can replace the label and updates the text area used below.
void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float, juce::Slider& slider)
{
    g.setFont (font);
    if (needsAttach)
        attachTo (slider);

    imageArea = { imageWidth, frameAspect * imageWidth };
    imageArea = centredPlacement ? imageArea.withCentre ({ centreX, centreY }) : imageArea.withPosition (0.0f, 0.0f);

    const bool labelShown = valueLabel != nullptr && textBoxVisible;
    const int index = frameIndexFor (slider, sliderPos);
    g.setOpacity (1.0f);
    // An editable slider shows its strip only while its text box is in use; a knob shows it
    // regardless.
    if (! valueEditable || labelShown)
        frames.draw (g, index, imageArea);

    // Skipped during editing, or the old value would show together with the text being typed.
    if (valueEditable && labelShown && ! valueLabel->isBeingEdited())
    {
        g.setColour (juce::Colours::yellow.withAlpha (precisionTextOpacity));
        g.drawText (juce::String (slider.getValue(), 1), textArea.toFloat(), juce::Justification::centred, true);
    }

    if (showsRestPicture (slider))
    {
        // The value text may have left a colour of opacity 0.8 behind, which would make the rest
        // picture translucent.
        g.setOpacity (1.0f);
        restPicture.draw (g, 0, imageArea);
    }
}

// The slider owns the label; valueLabel merely follows the latest one, so the fade and edit code
// works on the label now in use.
juce::Label* SliderLAF::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    valueLabel = label;
    label->setJustificationType (juce::Justification::centred);
    label->setFont (font);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    label->setColour (juce::Label::backgroundColourId,
                      isPrecisionStyle (style) ? juce::Colours::transparentBlack : juce::Colours::black.withAlpha (labelBackgroundAlpha));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // The slider makes a new label whenever its style changes (the compact view
    // restyles the Sc/HPF knob); it starts faded out like the first one, and
    // only the hover fade shows it.
    if (! valueEditable)
        label->setAlpha (0.0f);
    return label;
}

// Besides returning the box it sets textArea and the font, which drawing, new labels and the text
// editor rely on.
juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& slider)
{
    const int w = slider.getWidth(), h = slider.getHeight();
    const int parentWidth = slider.getParentComponent() != nullptr ? slider.getParentComponent()->getWidth() : 0;

    juce::Slider::SliderLayout layout;
    if (isPrecisionStyle (style))
    {
        // The value fills the read-out: a box nearly the slider's height, its
        // text condensed.
        const int x = (int) ((style == 34 ? 0.2f : 0.04f) * (float) w);
        const int y = (int) (0.02f * (float) h);
        const int textHeight = (int) (0.9f * (float) h);
        layout.textBoxBounds = { x, y, w, (int) (0.9f * (float) textHeight) };
        textArea = { x, y, w, textHeight };
        font.setHeight (0.85f * (0.9f * (float) h));
        font.setHorizontalScale (0.7f);
    }
    else
    {
        // One label size for every knob, in proportion to the whole view (the
        // slider's parent), centred under the picture near the slider's foot.
        const int boxWidth = (int) (0.07f * (float) parentWidth);
        // With a parent 962 wide and a slider of 100 x 120, the box is 67 x 19 at x = 50 - 33 = 17
        // and y = 111 - 9 = 102, with a font height of 15.2. Without a parent the box is empty.
        const int boxHeight = (int) (0.02f * (float) parentWidth);
        const int x = (int) (0.5f * (float) w) - boxWidth / 2;
        const int y = (int) ((float) h - (float) (int) (0.01f * (float) parentWidth)) - boxHeight / 2;
        layout.textBoxBounds = { x, y, boxWidth, boxHeight };
        textArea = layout.textBoxBounds;
        font.setHeight (0.8f * (float) boxHeight);
    }
    return layout;
}

// Paints no background; the call is used to give the open editor the label's centring, height and
// condensed width.
void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
{
    editor.setJustification (juce::Justification::centred);
    editor.setFont (juce::Font (font.getHeight()).withHorizontalScale (font.getHorizontalScale()));
}

void SliderLAF::mouseEnter (const juce::MouseEvent&)
{
    if (valueEditable)
        return;
    // Both fades change the same opacity, so the fade-out has to stop before the fade-in starts.
    stopTimer (fadeOutTimer);
    startTimer (fadeInTimer, fadeInMs);
}

void SliderLAF::mouseMove (const juce::MouseEvent& e)
{
    // A move counts as an enter and so turns a running fade-out round. During a fade-in it is
    // ignored, since restarting the timer at each move would keep delaying its next tick.
    if (valueEditable || isTimerRunning (fadeInTimer))
        return;
    mouseEnter (e);
}

void SliderLAF::mouseExit (const juce::MouseEvent&)
{
    if (valueEditable)
        return;
    // Leaving does not fade at once: passing from the slider to its own label also sends an exit,
    // so the timer checks later whether the mouse is really gone.
    startTimer (leaveTimer, leaveDelayMs);
}

void SliderLAF::mouseDown (const juce::MouseEvent& e)
{
    auto* slider = attachedSlider.getComponent();
    if (slider == nullptr || style == 0)
        return;

    const bool left = e.mods.isLeftButtonDown(), right = e.mods.isRightButtonDown();

    if (selector && (left || right))
    {
        auto v = (int) slider->getValue();
        // With three steps, left clicks go 0, 1, 2, 0 and right clicks 0, 2, 1, 0. A value outside
        // the steps returns to 0, except that a right click on stepCount itself gives stepCount -
        // 1.
        if (left)
            v = v + 1 < stepCount ? v + 1 : 0;
        else
            v = (v > 0 && v <= stepCount) ? v - 1 : (v == 0 ? stepCount - 1 : 0);
        slider->setValue (v, juce::sendNotification);
    }

    // Set at each press, because the modifier that swaps the drag mode depends on the button:
    // naming the right button itself makes a right-button drag swap without a key.
    if (left || right)
        slider->setVelocityModeParameters (velocitySensitivity, velocityThreshold, velocityOffset, true,
                                           left ? juce::ModifierKeys::ctrlModifier : juce::ModifierKeys::rightButtonModifier);
}

void SliderLAF::mouseDoubleClick (const juce::MouseEvent&)
{
    if (valueEditable && valueLabel != nullptr && textBoxVisible)
    {
        // The label is normally hidden and must be visible before its editor can open;
        // editorHidden hides it again.
        valueLabel->setVisible (true);
        valueLabel->showEditor();
    }
}

void SliderLAF::editorHidden (juce::Label*, juce::TextEditor&)
{
    if (valueEditable && valueLabel != nullptr)
        valueLabel->setVisible (false);
}

bool SliderLAF::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // Keeps the modifier state fresh for the drag-mode swap; the key itself
    // still goes to the slider.
    juce::ModifierKeys::getCurrentModifiersRealtime();
    return false;
}

void SliderLAF::timerCallback (int timerId)
{
    // Handled ahead of the label checks, so a flash also ends on a slider without a value label.
    // Timers repeat, so this one stops itself after its first tick.
    if (timerId == flashTimer)
    {
        stopTimer (flashTimer);
        flashVariant = 0;
        loadImagesForStyle (style);
        if (auto* slider = attachedSlider.getComponent())
            slider->repaint();
        return;
    }

    auto* label = valueLabel.getComponent();
    auto* slider = attachedSlider.getComponent();
    if (slider == nullptr || style == 0 || label == nullptr || ! textBoxVisible)
        return;

    // Uses the opacity from before this tick's step: the first fade-in tick starts at 0 and leaves
    // the label read-only, the next, at about 0.2, lets a single click edit it.
    label->setEditable (label->getAlpha() >= editableFromAlpha, false, false);

    switch (timerId)
    {
        case fadeInTimer:
        {
            const float alpha = label->getAlpha() + fadeInStep;
            label->setAlpha (juce::jmin (1.0f, alpha));
            if (alpha >= 1.0f)
                stopTimer (fadeInTimer);
            break;
        }

        case leaveTimer:
            // Keeps polling while the mouse is over the slider, a drag goes on outside it or a
            // value is being typed, so the label does not fade in the middle of an action.
            if (! slider->isMouseOverOrDragging (true) && ! label->isBeingEdited())
            {
                stopTimer (leaveTimer);
                startTimer (fadeOutTimer, fadeOutMs);
            }
            break;

        case fadeOutTimer:
        {
            const float alpha = label->getAlpha() - fadeOutStep;
            label->setAlpha (juce::jmax (0.0f, alpha));
            if (alpha <= 0.0f)
            {
                stopTimer (fadeOutTimer);
                // Closes an editor opened during the fade; true discards the unfinished text.
                label->hideEditor (true);
            }
            break;
        }

        default:
            break;
    }
}

void SliderLAF::sliderValueChanged (juce::Slider*)
{
    if (! flashOnChange || ! flashes (style))
        return;

    // No repaint is asked for here, since the slider repaints itself when its value changes; the
    // end of the flash brings no such change, so timerCallback requests one.
    flashVariant = 1;
    loadImagesForStyle (style);

    // One timer of this instance, restarted by every change: the flash ends
    // flashMs after the last one, and nothing outlives the look-and-feel.
    startTimer (flashTimer, flashMs);
}
} // namespace LAFs
