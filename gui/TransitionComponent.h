#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A black overlay that fades in over its parent in ten 5 ms ticks, calls
    onFullCover once while it covers the parent fully, and fades out again in ten
    ticks, calling onFadeEnd at the end. It takes no clicks itself, so presses go
    to whatever lies beneath, also during the fade. It does not guard against a
    second start during a run; its owner does. Message thread only. */
class TransitionComponent : public juce::Component,
                            public juce::MultiTimer
{
public:
    enum TimerIds { fadeInTimer = 0, fullCoverTimer = 1, fadeOutTimer = 2 };
    static constexpr int tickMs = 5;

    TransitionComponent();
    ~TransitionComponent() override;

    /** Shows the overlay on top of the parent's children, three times the
        parent's height (so that it still covers the parent after the parent
        grows), and starts the fade-in. */
    void start (juce::Component& parent);

    void paintOverChildren (juce::Graphics&) override;
    void timerCallback (int timerId) override;

    /** The cover from 0 (clear) to 1 (black). */
    float getCover() const { return alpha; }

    /** The alpha byte of the black fill for a cover: 255 at full cover, else the
        cover times 255 in single precision, rounded half to even. */
    static juce::uint8 fillAlphaFor (float cover);

    std::function<void()> onFullCover;
    std::function<void()> onFadeEnd;

private:
    float alpha = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransitionComponent)
};
