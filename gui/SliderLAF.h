#pragma once

#include "gui/ArtworkFrames.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
/** Draws a knob, fader or click selector from an embedded film strip chosen by a
    style number: one frame per value step, stacked top to bottom, the frame
    chosen from the slider's proportional position (or, for a selector, from its
    integer value). Once attached (on its first paint) it also runs the slider's
    value label: the label fades in while the mouse is over the slider and out a
    second after it leaves, and can be typed into; the three precision sliders
    draw their value as text instead and open the label's editor on a
    double-click. Selectors step on clicks instead of drags. The stepped attack,
    release and link faders flash an alternative strip for 150 ms after each
    change while flashOnChange is set.

    One instance per slider; never shown itself. Declare it before its slider, so
    that the slider goes first. Message thread only, the delayed flash reset too. */
class SliderLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Label::Listener,
                  public juce::KeyListener,
                  public juce::Slider::Listener
{
public:
    enum TimerIds { fadeInTimer = 0, fadeOutTimer = 1, leaveTimer = 2, flashTimer = 3 };
    static constexpr int fadeInMs = 25, fadeOutMs = 50, leaveDelayMs = 1000, flashMs = 150;

    SliderLAF (int style, bool selector, bool valueEditable);
    ~SliderLAF() override;

    /** Takes the strip (and rest picture) of a style for the current theme and,
        for the flashing faders, the current flash variant; the style becomes the
        instance's style (the main view loads the compact-view styles this way).
        Nothing is decoded until a paint shows a frame. */
    void loadImagesForStyle (int style);

    /** The slider's size and where its picture goes: imgW wide (0: the slider's
        width) centred at (w * cxRatio, h * cyRatio) (0: the middle); any positive
        extra centres the picture, otherwise it sits at the top-left corner.
        imgH is kept but unused: the height follows the frame's aspect. */
    void setMeterSizes (float w, float h, float imgW, float imgH, float cxRatio, float cyRatio);

    /** The slider shows no value label, ever. */
    void hideTextBox();

    //==========================================================================
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override;

    void timerCallback (int timerId) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;
    void sliderValueChanged (juce::Slider*) override;

    //==========================================================================
    /** The frame a paint shows for this slider at this proportional position
        (an index outside the frames draws nothing). */
    int frameIndexFor (const juce::Slider&, float sliderPos) const;
    /** Whether a paint draws the rest picture over the frame at this value. */
    bool showsRestPicture (const juce::Slider&) const;

    int getStyle() const { return style; }
    int getFrameCount() const { return (int) frameCount; }
    int getStepCount() const { return stepCount; }
    int getFlashVariant() const { return flashVariant; }
    const ArtworkFrames& getFrames() const { return frames; }
    juce::Image getRestPicture() const { return restPicture[0]; }
    juce::Rectangle<float> getImageArea() const { return imageArea; }
    juce::Rectangle<int> getTextArea() const { return textArea; }
    juce::Label* getValueLabel() const { return valueLabel.getComponent(); }
    bool isCentred() const { return centredPlacement; }

    // Set directly by the owner.
    bool centredPlacement = false; // picture around (centreX, centreY) instead of at the top-left
    bool reversed = false;         // precision sliders: frames run from the last one down
    bool flashOnChange = false;    // styles 16, 17, 24: flash the alternative strip on each change
    int theme = 1;                 // 1 bright, 0 dark; written before loadImagesForStyle

private:
    void attachTo (juce::Slider&);

    int style;
    bool textBoxVisible = true;
    int stepCount = 3;
    bool selector;
    float frameCount = 100.0f;
    ArtworkFrames frames;
    float frameAspect = 0.0f;   // a frame's height / width, 0 without frames
    juce::Rectangle<float> imageArea;
    ArtworkFrames restPicture;
    float width = 90.0f, height = 90.0f;
    float imageWidth = 0.0f;
    float imageHeightGiven = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    bool needsAttach = true;
    juce::Component::SafePointer<juce::Label> valueLabel;
    juce::Component::SafePointer<juce::Slider> attachedSlider;
    juce::Font font { 17.0f };
    bool valueEditable;
    juce::Rectangle<int> textArea;
    int flashVariant = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLAF)
};
} // namespace LAFs
