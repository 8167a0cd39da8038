#pragma once

#include "gui/ArtworkFrames.h"
#include "gui/FixedText.h"
#include "gui/FramePacedTimers.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace meters
{
/** A gain-reduction display drawn from a film strip: the frame follows the
    reduction in dB (positive = more reduction), optionally with the value as
    green text over it. It polls its supplier every 40 ms and glides to a new
    value within three ticks (about 120 ms); it repaints only when the frame or
    the text it shows changes.

    Picture index 0 is the output limiter/clipper strip (one picture for both
    themes), index 1 the compressor ring (a picture per theme). Message thread
    only; the supplier reads the processor's atomics. */
class GRMeter : public juce::Component,
                public juce::MultiTimer
{
public:
    static constexpr int pollTimerId = 0;
    static constexpr int pollIntervalMs = 40;

    GRMeter (int index, std::function<float()> supplier, int frameCount, bool noText, float skew);
    ~GRMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** Takes the picture of index for the current theme, cut into the frames
        (each decoded when first shown); an unknown index keeps the current picture. */
    void renderImages();

    /** The frame the next paint draws (may lie beyond the frames: then nothing is drawn). */
    int frameIndex() const;
    float getDisplayValue() const { return displayValue.getCurrentValue(); }
    const ArtworkFrames& getFrames() const { return frames; }

    // Set directly by the owner. theme: 0 dark, 1 bright, written before renderImages.
    int theme = 0;
    float fullScale = 12.0f;    // dB of reduction at which the last frame shows

private:
    /** The read-out for value: one decimal, or nothing without text. */
    FixedText textOf (float value) const;
    juce::String displayText() const;

    // Lower values (no reduction, or a bad reading) show as this, the first frame.
    static constexpr float smallestValue = 0.001f;
    static constexpr int catchUpSteps = 100;    // per tick, after the first one
    static constexpr float fontHeight = 17.0f, fontHeightRatio = 0.86f, fontHorizontalScale = 0.65f;

    std::function<float()> supplier;
    int frameCount;
    ArtworkFrames frames;
    juce::SmoothedValue<float> displayValue;
    float lastValue = -100.0f;
    float previousValue = -99.0f;
    juce::Font font { fontHeight };
    juce::Rectangle<float> textArea, imageArea;
    bool noText;
    // What the last repaint showed: the frame, and the text (empty without text).
    int shownFrame = -1;
    float shownValue = -1.0f;
    FixedText shownText;
    float skew;
    int index;

    // The periodic timers, run from the window's frame clock while there is a window.
    FramePacedTimers pacedTimers { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeter)
};
} // namespace meters
