#include "gui/ExtraComponent.h"

#include <cmath>

ExtraComponent::ExtraComponent (std::function<float()> valueSupplier)
    : supplier (std::move (valueSupplier)),
      frames (Artwork::Picture::panelAmbience, Artwork::darkTheme, stripFrames)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    pacedTimers.startTimer (animationTimerId, tickMs);
}

ExtraComponent::~ExtraComponent() { pacedTimers.stopTimer (animationTimerId); }

void ExtraComponent::timerCallback (int timerId)
{
    if (timerId != animationTimerId || mode != cyclingMode)
        return;

    const int shown = frameIndex();
    value += stepPerTick;
    if (value > 1.0f)
        value = 0.0f;

    const int next = frameIndex();
    if (next == shown || ! isShowing())
        return;

    // Light leaves where the old frame had it and arrives where the new one has it.
    repaint (litAreaOf (shown).getUnion (litAreaOf (next)));

    // The frame after this one, decoded while this one is on screen, unless its
    // copy at this size is kept from an earlier round.
    const int after = (next + 1) % frames.size();
    if (! keptCopies[(size_t) after].isValid())
        frames.prefetch (after);
}

juce::Rectangle<int> ExtraComponent::litAreaOf (int i)
{
    if (! juce::isPositiveAndBelow (i, stripFrames))
        return {};
    auto& known = litAreas[(size_t) i];
    if (! known)
        known = frames.litAreaOf (i);
    return toLocal (*known);
}

juce::Rectangle<int> ExtraComponent::toLocal (juce::Rectangle<int> framePixels) const
{
    // The frame is stretched over the whole component; one pixel of margin
    // covers the resampling's reach past the frame's lit edge.
    const auto& strip = Artwork::entry (Artwork::Picture::panelAmbience);
    if (framePixels.isEmpty() || frames.isEmpty())
        return {};
    const float sx = (float) getWidth() / (float) strip.width;
    const float sy = (float) getHeight() / (float) (strip.height / stripFrames);
    return framePixels.toFloat()
        .transformedBy (juce::AffineTransform::scale (sx, sy))
        .getSmallestIntegerContainer()
        .expanded (1)
        .getIntersection (getLocalBounds());
}

void ExtraComponent::resized()
{
    // Copies made for another size are of no further use.
    keptCopies = {};
}

void ExtraComponent::visibilityChanged()
{
    // Hidden (the bright theme), the copies would only take memory.
    if (! isVisible())
        keptCopies = {};
}

int ExtraComponent::frameIndex() const
{
    return (int) std::round ((frameCount - 1.0f) * value);
}

namespace
{
/** Takes out of g's clip every opaque component within c (c included), in the
    coordinates of `origin`: they paint over all they cover. */
void excludeOpaque (juce::Graphics& g, const juce::Component& c, const juce::Component& origin)
{
    // Seen through a component drawn translucent, nothing within hides the sheen wholly.
    if (! c.isVisible() || c.isTransformed() || c.getAlpha() < 1.0f)
        return;
    if (c.isOpaque())
    {
        g.excludeClipRegion (origin.getLocalArea (&c, c.getLocalBounds()));
        return;
    }
    for (auto* child : c.getChildren())
        excludeOpaque (g, *child, origin);
}
} // namespace

void ExtraComponent::paint (juce::Graphics& g)
{
    // The sheen lies beneath the view's controls; what of them is opaque hides it.
    if (auto* parent = getParentComponent())
        for (int i = parent->getIndexOfChildComponent (this) + 1; i < parent->getNumChildComponents(); ++i)
            excludeOpaque (g, *parent->getChildComponent (i), *this);
    if (g.isClipEmpty())
        return;

    const int index = frameIndex();
    frames.draw (g, index, getLocalBounds().toFloat());
    keptCopies[(size_t) index] = frames.lastDrawnCopy();
}
