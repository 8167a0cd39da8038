#include "gui/GRMeter.h"

#include "gui/Artwork.h"

#include <cmath>

namespace meters
{
namespace
{
constexpr double rampSampleRate = 44100.0;
constexpr double rampSeconds = 0.005;   // 220 steps at rampSampleRate

Artwork::Picture pictureFor (int index, bool& known)
{
    known = index == 0 || index == 1;
    return index == 1 ? Artwork::Picture::compressorGainReduction : Artwork::Picture::outputGainReduction;
}
} // namespace

GRMeter::GRMeter (int indexToUse, std::function<float()> valueSupplier, int numFrames, bool withoutText, float skewToUse)
    : supplier (std::move (valueSupplier)),
      frameCount (juce::jmax (1, numFrames)),
      noText (withoutText),
      skew (skewToUse),
      index (indexToUse)
{
    displayValue.reset (rampSampleRate, rampSeconds);
    displayValue.setCurrentAndTargetValue (0.0f);
    renderImages();
    pacedTimers.startTimer (pollTimerId, pollIntervalMs);
}

GRMeter::~GRMeter() { pacedTimers.stopTimer (pollTimerId); }

void GRMeter::renderImages()
{
    bool known = false;
    const auto picture = pictureFor (index, known);
    if (known)
        frames = ArtworkFrames (picture, theme, frameCount);
    shownFrame = -1;
    repaint();
}

void GRMeter::resized()
{
    imageArea = getLocalBounds().toFloat();
    textArea = imageArea;
}

void GRMeter::timerCallback (int timerId)
{
    if (timerId != pollTimerId)
        return;

    float v = supplier != nullptr ? supplier() : 0.0f;
    // A reading that is no number (a poisoned DSP state) shows as no reduction
    // rather than freezing the ramp on NaN.
    if (! std::isfinite (v) || v < smallestValue)
        v = smallestValue;
    lastValue = v;

    if (v != previousValue)
        displayValue.setTargetValue (v);

    displayValue.getNextValue();
    displayValue.skip (catchUpSteps);
    previousValue = lastValue;

    // What the coming paint will show, against what the last repaint asked
    // for; the text is formatted only when the value it shows moved.
    const int frame = frameIndex();
    const float value = displayValue.getCurrentValue();
    if (frame == shownFrame && value == shownValue)
        return;
    shownValue = value;
    const auto text = textOf (value);
    if (frame != shownFrame || text != shownText)
    {
        // A step of the ring lights or darkens a segment or two: only where the
        // frames differ is repainted, while the text stays the same and the
        // frames are drawn from copies at one pixel per unit. A hidden meter
        // decodes nothing for it (showing it again repaints it whole).
        const bool onlyThePicture = text == shownText && shownFrame >= 0 && isShowing()
                                    && juce::Component::getApproximateScaleFactorForComponent (this) == 1.0f;
        const auto changed = onlyThePicture ? frames.changedAreaWithin (shownFrame, frame, imageArea) : getLocalBounds();
        shownFrame = frame;
        shownText = text;
        if (! changed.isEmpty())
            repaint (changed);
    }
}

FixedText GRMeter::textOf (float value) const
{
    return noText ? FixedText() : FixedText::of (value, 1);
}

juce::String GRMeter::displayText() const
{
    return textOf (displayValue.getCurrentValue()).toString();
}

int GRMeter::frameIndex() const
{
    const float scale = fullScale > 0.0f ? fullScale : 1.0f;
    float p = juce::jlimit (0.0f, 1.0f, juce::jmin (displayValue.getCurrentValue(), scale) / scale);
    if (skew != 1.0f)
        p = std::pow (p, skew);
    return (int) std::round ((float) (frameCount - 1) * p);
}

void GRMeter::paint (juce::Graphics& g)
{
    frames.draw (g, frameIndex(), imageArea);

    if (noText)
        return;

    font.setHeightWithoutChangingWidth (juce::jlimit (0.1f, 10000.0f, fontHeightRatio * imageArea.getHeight()));
    font.setHorizontalScale (fontHorizontalScale);
    g.setFont (font);
    g.setColour (juce::Colours::limegreen);
    g.drawText (displayText(), textArea, juce::Justification::centred, true);
}
} // namespace meters
