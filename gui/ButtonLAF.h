#pragma once

#include "gui/ArtworkFrames.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
/** Draws a toggle or push button from an embedded picture strip chosen by a
    style number: off picture on top, on picture below (style 8 holds two such
    pairs). It can also release its button automatically 300 ms after a click
    (push buttons drawn like toggles) and, when momentary, show the pressed
    picture only while the mouse is held on the button. Style 28 draws the text
    buttons of the preset browser instead. Style 0 draws nothing.

    The instance is only a look-and-feel, a mouse listener and a button listener
    of the button it draws; it is never shown. Declare it before its button, so
    that the button goes first. Message thread only. */
class ButtonLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    static constexpr int textButtonStyle = 28;
    static constexpr int abCopyStyle = 8;
    static constexpr int releaseTimerId = 3;

    ButtonLAF (int style, bool autoRelease);
    ~ButtonLAF() override;

    /** The button's size and where its picture goes, in the button's pixels:
        a picture of imgW x imgH centred at (cx, cy); imgW 0 means the whole
        button, cx or cy 0 its middle. Owners call it from their layout code. */
    void setSizes (float w, float h, float imgW, float imgH, float cx, float cy);

    /** Takes the strip of a style for the current theme, cut into its frames;
        a frame is decoded when a paint first shows it. */
    void loadImages (int style);

    /** Style 8 only: shows the second pair of frames (copy towards A) when true,
        the first (copy towards B) when false. */
    void selectFramePair (bool second);

    /** Makes the pressed picture follow the mouse button instead of the toggle state. */
    void setMomentary();

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button*) override {}

    int getStyle() const { return style; }
    int getFrameCount() const { return frameCount; }
    const ArtworkFrames& getFrames() const { return frames; }
    juce::Image getOnImage() const { return frames[onFrame]; }
    juce::Image getOffImage() const { return frames[offFrame]; }
    juce::Rectangle<float> getImageArea() const { return imageArea; }
    juce::Button* getAttachedButton() const { return attachedButton.getComponent(); }

    /** 1 bright, 0 dark; the main view writes it before it calls loadImages. */
    int theme = 1;

private:
    void attachTo (juce::Button&);

    int style;
    int momentary = 0;
    juce::Component::SafePointer<juce::Button> attachedButton;
    bool autoRelease;
    int frameCount = 2;
    ArtworkFrames frames;
    int offFrame = 0, onFrame = 1;
    juce::Rectangle<float> imageArea;
    float width = 90.0f, height = 90.0f;
    float imageWidth = 0.0f, imageHeight = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    bool needsAttach = true;
    int releaseDelayMs = 300;

    // Every button this instance has registered with (a shared style-0 instance
    // registers with several), so that it can sign off from those still alive.
    juce::Array<juce::Component::SafePointer<juce::Button>> registeredWith;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
};
} // namespace LAFs
