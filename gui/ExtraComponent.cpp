#include "gui/ExtraComponent.h"

#include "gui/Artwork.h"

#include <cmath>

ExtraComponent::ExtraComponent (std::function<float()> valueSupplier) : supplier (std::move (valueSupplier))
{
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    startTimer (animationTimerId, tickMs);
    frames = Artwork::cutFrames (Artwork::load (Artwork::Picture::panelAmbience, Artwork::darkTheme), (int) frameCount);
}

ExtraComponent::~ExtraComponent() { stopTimer (animationTimerId); }

void ExtraComponent::timerCallback (int timerId)
{
    if (timerId != animationTimerId || mode != cyclingMode)
        return;

    value += stepPerTick;
    if (value > 1.0f)
        value = 0.0f;
    repaint();
}

int ExtraComponent::frameIndex() const
{
    return (int) std::round ((frameCount - 1.0f) * value);
}

void ExtraComponent::paint (juce::Graphics& g)
{
    const int i = frameIndex();
    if (juce::isPositiveAndBelow (i, frames.size()) && frames.getReference (i).isValid())
        g.drawImage (frames.getReference (i), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
