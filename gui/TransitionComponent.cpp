/*
 * Runs the fade as a chain of three timers, each stopped before the next starts: one raises the
 * cover, one spends a single tick at full black, one lowers it. A handled tick ends in a repaint,
 * which turns the cover into a black fill.
 */
#include "gui/TransitionComponent.h"

#include <cmath>

namespace
{
// Ten float additions of 0.1f reach about 1.0000001, so the tenth tick completes the fade; ten
// double additions of 0.1 would end just below 1 and need an eleventh.
constexpr float coverStep = 0.1f;   // per tick, in single precision as the fade counts on it
constexpr int parentHeightsCovered = 3;
} // namespace

TransitionComponent::TransitionComponent()
{
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
}

TransitionComponent::~TransitionComponent() = default;

void TransitionComponent::start (juce::Component& parent)
{
    setVisible (true);
    parent.addAndMakeVisible (this);
    setBounds (parent.getX(), parent.getY(), parent.getWidth(), parent.getHeight() * parentHeightsCovered);
    startTimer (fadeInTimer, tickMs);
}

juce::uint8 TransitionComponent::fillAlphaFor (float cover)
{
    if (cover >= 1.0f)
        return 255;
    const float scaled = cover * 255.0f;
    // A cover of 0.5f scales to 127.5 and gives 128, while 0.3f scales to 76.5 and gives 76.
    return (juce::uint8) juce::jlimit (0.0f, 255.0f, std::nearbyint (scaled)); // ties to even
}

void TransitionComponent::paintOverChildren (juce::Graphics& g)
{
    if (alpha <= 0.0f)
        return;
    g.fillAll (juce::Colours::black.withAlpha (fillAlphaFor (alpha)));
}

void TransitionComponent::timerCallback (int timerId)
{
    // A callback may destroy the overlay's owner, and with it the overlay.
    const juce::Component::SafePointer<TransitionComponent> self (this);

    switch (timerId)
    {
        case fadeInTimer:
            alpha += coverStep;
            if (alpha >= 1.0f)
            {
                stopTimer (fadeInTimer);
                startTimer (fullCoverTimer, tickMs);
                alpha = 1.0f;
            }
            break;

        case fullCoverTimer:
            // Both timer calls come before the callback, which may delete the overlay; after it
            // only self is consulted.
            stopTimer (fullCoverTimer);
            startTimer (fadeOutTimer, tickMs);
            if (onFullCover)
                onFullCover();
            break;

        case fadeOutTimer:
            alpha -= coverStep;
            if (alpha <= 0.0f)
            {
                stopTimer (fadeOutTimer);
                alpha = 0.0f;
                if (onFadeEnd)
                    onFadeEnd();
            }
            break;

        default:
            return;
    }

    if (self != nullptr)
        repaint();
}
