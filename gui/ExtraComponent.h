#pragma once

#include "gui/ArtworkFrames.h"
#include "gui/FramePacedTimers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <functional>

/** The animated sheen over the main view in the dark theme: a 60-frame strip
    that it steps through once about every 12 seconds (201 ticks of 60 ms), then
    starts again. It takes no clicks. The value supplier is kept for animations
    that follow a value; the cycling mode the view uses ignores it.

    Only the frame on screen is decoded, and the next one ahead of time off the
    message thread; once shown, a frame's copy at the displayed size is kept. A tick repaints only when the frame changes, and only where
    the old or the new frame has any light. Message thread only. */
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
    int getFrameCount() const { return frames.size(); }

    /** The area, in this component's pixels, where frame i draws anything
        (decodes the frame); empty for a blank frame. */
    juce::Rectangle<int> litAreaOf (int frameIndex);

private:
    static constexpr float stepPerTick = 0.005f;
    static constexpr int stripFrames = 60;

    juce::Rectangle<int> toLocal (juce::Rectangle<int> framePixels) const;

    std::function<float()> supplier;
    float frameCount = (float) stripFrames;
    ArtworkFrames frames;
    // Per frame, in the frame's own pixels: where it is not transparent; known once decoded.
    std::array<std::optional<juce::Rectangle<int>>, stripFrames> litAreas;
    // Per frame, the display copy last drawn: the cycle repeats every 12 s, and
    // keeping every frame's copy (cut to its light) spares decoding and
    // resampling a 1914 x 530 frame each time it comes round again.
    std::array<juce::Image, stripFrames> keptCopies;
    float value = 0.0f;
    int mode = cyclingMode;

    // The periodic timers, run from the window's frame clock while there is a window.
    FramePacedTimers pacedTimers { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraComponent)
};
