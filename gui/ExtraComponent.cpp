#include "gui/ExtraComponent.h"

#include "gui/SheenArt.h"

#include <cmath>

ExtraComponent::ExtraComponent (std::function<float()> valueSupplier) : supplier (std::move (valueSupplier))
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
}

juce::Rectangle<int> ExtraComponent::litAreaOf (int i) const
{
    if (! juce::isPositiveAndBelow (i, stripFrames))
        return {};
    const auto band = SheenArt::bandAt ((float) i / (float) (stripFrames - 1), SheenArt::frameWidth);
    const auto lit = SheenArt::outlineOf (band, SheenArt::frameHeight)
                         .getBounds()
                         .getIntersection ({ 0.0f, 0.0f, SheenArt::frameWidth, SheenArt::frameHeight });
    return toLocal (lit);
}

juce::AffineTransform ExtraComponent::frameToLocal() const
{
    // The frame is stretched over the whole component.
    return juce::AffineTransform::scale ((float) getWidth() / SheenArt::frameWidth,
                                         (float) getHeight() / SheenArt::frameHeight);
}

juce::Rectangle<int> ExtraComponent::toLocal (juce::Rectangle<float> framePixels) const
{
    // One pixel of margin covers the anti-aliased edge.
    if (framePixels.isEmpty())
        return {};
    return framePixels.transformedBy (frameToLocal())
        .getSmallestIntegerContainer()
        .expanded (1)
        .getIntersection (getLocalBounds());
}

void ExtraComponent::resized()
{
    // Copies drawn for another size are of no further use.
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
    if (! juce::isPositiveAndBelow (index, stripFrames))
        return;
    const float proportion = (float) index / (float) (stripFrames - 1);

    if (! juce::approximatelyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f))
    {
        g.addTransform (frameToLocal());
        SheenArt::draw (g, proportion, SheenArt::frameWidth, SheenArt::frameHeight);
        return;
    }

    const auto area = litAreaOf (index);
    if (area.isEmpty())
        return;
    auto& copy = keptCopies[(size_t) index];
    if (! copy.isValid())
    {
        copy = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics cg (copy);
        cg.addTransform (frameToLocal().translated ((float) -area.getX(), (float) -area.getY()));
        SheenArt::draw (cg, proportion, SheenArt::frameWidth, SheenArt::frameHeight);
    }
    g.drawImageAt (copy, area.getX(), area.getY());
}
