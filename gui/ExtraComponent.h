#pragma once

#include "gui/FramePacedTimers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The animated sheen over the main view in the dark theme: 60 frames that it
    steps through once about every 12 seconds (201 ticks of 60 ms), then starts
    again. It takes no clicks. The value supplier is kept for animations that
    follow a value; the cycling mode the view uses ignores it.

    A frame is drawn at the displayed size by the same drawing that made the
    generator's strip (gui/SheenArt.h), so nothing is decoded or resampled for
    it: once per frame into a copy cut to its light, kept for the next rounds of
    the cycle and blitted by every paint of the frame (the meters beneath
    repaint it many times a second), or straight into a scaled context. A tick
    repaints only when the frame changes, and only where the old or the new
    frame has any light. Message thread only. */
class ExtraComponent : public juce::Component,
                       public juce::MultiTimer
{
public:
    static constexpr int animationTimerId = 0;
    static constexpr int tickMs = 60;
    static constexpr int cyclingMode = 3;

    explicit ExtraComponent (std::function<float()> supplier);
    ~ExtraComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback (int timerId) override;
    void resized() override;
    void visibilityChanged() override;

    /** The frame the next paint draws. */
    int frameIndex() const;
    float getValue() const { return value; }
    int getFrameCount() const { return stripFrames; }

    /** The area, in this component's pixels, where frame i draws anything;
        empty for a frame whose band lies off the panel. */
    juce::Rectangle<int> litAreaOf (int frameIndex) const;

private:
    static constexpr float stepPerTick = 0.005f;
    static constexpr int stripFrames = 60;

    juce::Rectangle<int> toLocal (juce::Rectangle<float> framePixels) const;
    juce::AffineTransform frameToLocal() const;

    std::function<float()> supplier;
    float frameCount = (float) stripFrames;
    // Per frame, its light drawn over its lit area at the component's size, once
    // shown: drawing one takes about three blits' time, and the cycle comes round
    // every 12 s.
    std::array<juce::Image, stripFrames> keptCopies;
    float value = 0.0f;
    int mode = cyclingMode;

    // The periodic timers, run from the window's frame clock while there is a window.
    FramePacedTimers pacedTimers { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraComponent)
};
