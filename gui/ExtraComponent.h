#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The animated sheen over the main view in the dark theme: a 60-frame strip
    that it steps through once about every 12 seconds (201 ticks of 60 ms), then
    starts again. It takes no clicks. The value supplier is kept for animations
    that follow a value; the cycling mode the view uses ignores it.
    Message thread only. */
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

    /** The frame the next paint draws. */
    int frameIndex() const;
    float getValue() const { return value; }
    int getFrameCount() const { return frames.size(); }

private:
    static constexpr float stepPerTick = 0.005f;

    std::function<float()> supplier;
    float frameCount = 60.0f;
    juce::Array<juce::Image> frames;
    float value = 0.0f;
    int mode = cyclingMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraComponent)
};
