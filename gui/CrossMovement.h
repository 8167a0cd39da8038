#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Links two sliders: while the user drags slider A with Shift held (and Ctrl
    not), slider B moves by the same amount the other way, so that a gain raised
    before a stage is taken back after it. It polls A every 50 ms during such a
    drag rather than following A's value changes, so B moves in steps that each
    cover all of A's movement since the last one. B clamps and snaps to its own
    range as usual; an overshoot is not remembered.

    Only a mouse listener of the two sliders, never shown. Build it after both
    sliders and destroy it before them. Message thread only. */
class CrossMovement : public juce::Component,
                      public juce::MultiTimer,
                      public juce::Slider::Listener
{
public:
    static constexpr int followTimerId = 3;
    static constexpr int followIntervalMs = 50;

    CrossMovement (juce::Slider& sliderA, juce::Slider& sliderB);
    ~CrossMovement() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider*) override {}

    /** Starts a linked drag when Shift is held and Ctrl is not. */
    void beginLinkedDrag (const juce::MouseEvent&);
    /** One step of the link: B follows what A moved since the last step. */
    void moveLinkedSlider();

    bool isLinkActive() const { return linkActive; }

private:
    bool linkActive = false;
    double previousA = 0.0, previousB = 0.0;
    juce::String draggedName { "empty" };
    juce::Slider* sliderA;
    juce::Slider* sliderB;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossMovement)
};
