/*
 * Turns a style number into a strip of frames and paints its off or on frame as a button's look.
 * The constructor and loadImages() pick the strip, setSizes() stores the geometry, and
 * drawToggleButton() combines both with the button's state. The button becomes known only through
 * painting: the first paint after setSizes() registers this object as its listener, and from then
 * on, with autoRelease set, a mouse-up starts the timer that switches the button back off.
 */
#include "gui/ButtonLAF.h"

#include "gui/Artwork.h"

#include <optional>

namespace
{
using Picture = Artwork::Picture;

/** The picture strip of a button style; none for the styles that draw no picture. */
std::optional<Picture> pictureForStyle (int style)
{
    switch (style)
    {
        case 2:  return Picture::bypassButton;
        case 3:  return Picture::phaseButton;
        case 4:  return Picture::oversamplingButton;
        case 6:  return Picture::sideChainButton;
        case 7:  return Picture::abSwitchButton;
        case 8:  return Picture::abCopyButton;
        case 9:  return Picture::settingsButton;
        case 14: return Picture::presetPrevButton;
        case 15: return Picture::presetNextButton;
        case 16: return Picture::logoButton;
        case 17: return Picture::hissButton;
        case 20: return Picture::feelButton;
        case 21: return Picture::soulSwitch;
        case 22: return Picture::lookAheadSwitch;
        case 23: return Picture::stepButton;
        case 25: return Picture::subButton;
        case 26: return Picture::compactButton;
        case 27: return Picture::themeButton;
        default: return std::nullopt; // 0, 28 and unknown styles draw no picture
    }
}

constexpr int framesOfCopyStrip = 4;  // two off/on pairs
constexpr int framesOfTwoStateStrip = 2;

// Text buttons (style 28): light grey field, black text and outline.
constexpr juce::uint8 textFieldAlpha = 230;
constexpr juce::uint8 enabledTextAlpha = 255;
constexpr juce::uint8 disabledTextAlpha = 102;
constexpr float textHeightOfButton = 0.8f;
} // namespace

namespace LAFs
{
ButtonLAF::ButtonLAF (int s, bool release) : style (s), autoRelease (release)
{
    loadImages (style);
}

ButtonLAF::~ButtonLAF()
{
    stopTimer (releaseTimerId);
    // Owners destroy the buttons first; should one outlive this instance, it
    // must not keep calling a listener that is gone.
    for (auto& b : registeredWith)
        if (auto* button = b.getComponent())
        {
            button->removeMouseListener (this);
            button->removeListener (this);
        }
}

void ButtonLAF::setSizes (float w, float h, float imgW, float imgH, float cx, float cy)
{
    width = w;
    height = h;
    centreX = cx > 0.0f ? cx : w * 0.5f;
    centreY = cy > 0.0f ? cy : h * 0.5f;
    // imgW alone decides both dimensions: at 0 the picture takes w and h and imgH is ignored,
    // while a positive imgW takes imgH as given, even 0.
    imageWidth = imgW > 0.0f ? imgW : w;
    imageHeight = imgW > 0.0f ? imgH : h;
    needsAttach = true;
}

void ButtonLAF::loadImages (int newStyle)
{
    style = newStyle;
    if (const auto picture = pictureForStyle (style))
    {
        frameCount = style == abCopyStyle ? framesOfCopyStrip : framesOfTwoStateStrip;
        frames = ArtworkFrames (*picture, theme, frameCount);
    }
    else
    {
        frames = {};
    }
    // An earlier choice of the second pair is lost here, so selectFramePair() has to be called
    // again after a reload.
    offFrame = 0;
    onFrame = 1;
}

void ButtonLAF::selectFramePair (bool second)
{
    if (style != abCopyStyle)
        return;

    frameCount = framesOfCopyStrip;
    // theme is a public field that can change without loadImages(), so the strip held is compared
    // with one for the current theme and kept if they match.
    if (! frames.sameAs (ArtworkFrames (Picture::abCopyButton, theme, frameCount)))
        frames = ArtworkFrames (Picture::abCopyButton, theme, frameCount);
    offFrame = second ? 2 : 0;
    onFrame = second ? 3 : 1;
}

void ButtonLAF::setMomentary()
{
    momentary = 1;
}

void ButtonLAF::attachTo (juce::Button& button)
{
    // The release timer acts on this button alone, the last one attached, even when registeredWith
    // lists several.
    attachedButton = &button;
    button.addMouseListener (this, true); // the framework keeps a listener once
    button.addListener (this);            // likewise
    bool known = false;
    for (auto& b : registeredWith)
        known = known || b.getComponent() == &button;
    if (! known)
        registeredWith.add (&button);
    needsAttach = false;
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    if (needsAttach)
        attachTo (button);

    // A 30 x 20 picture centred at (45, 20) covers (30, 10) to (60, 30). Until setSizes() has run,
    // the image size is 0 and the area is empty.
    imageArea = { centreX - imageWidth / 2.0f, centreY - imageHeight / 2.0f, imageWidth, imageHeight };

    if (style == textButtonStyle)
    {
        // The font follows the button's height: 20 pixels give a 16-pixel font.
        g.setFont (juce::Font (height * textHeightOfButton));
        g.fillAll (juce::Colours::lightgrey.withAlpha (textFieldAlpha));
        g.setColour (juce::Colours::black.withAlpha (button.isEnabled() ? enabledTextAlpha : disabledTextAlpha));
        g.drawText (button.getButtonText(), juce::Rectangle<int> (0, 0, (int) width, (int) height),
                    juce::Justification::centred, true);
        g.setColour (juce::Colours::black);
        g.drawRect (button.getLocalBounds(), 1);
    }

    const bool showOn = momentary != 0 ? button.isMouseButtonDown() : button.getToggleState();
    frames.draw (g, showOn ? onFrame : offFrame, imageArea);
}

void ButtonLAF::mouseUp (const juce::MouseEvent&)
{
    // Starting a running timer restarts its countdown, so a second mouse-up 200 ms after the first
    // moves the reset to 500 ms.
    if (autoRelease)
        startTimer (releaseTimerId, releaseDelayMs);
}

void ButtonLAF::timerCallback (int timerId)
{
    if (timerId != releaseTimerId)
        return;

    // Only the picture goes back to off: listeners heard the click already.
    if (auto* button = attachedButton.getComponent())
        button->setToggleState (false, juce::dontSendNotification);
    // Framework timers repeat until stopped; without this the button would be forced off every 300
    // ms.
    stopTimer (releaseTimerId);
}
} // namespace LAFs
