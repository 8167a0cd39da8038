#include "gui/CrossMovement.h"

namespace
{
const juce::String noDrag { "empty" };
}

CrossMovement::CrossMovement (juce::Slider& a, juce::Slider& b) : sliderA (&a), sliderB (&b)
{
    sliderB->addListener (this);
    sliderA->addListener (this);
    sliderA->addMouseListener (this, true);
    sliderB->addMouseListener (this, true);
}

CrossMovement::~CrossMovement()
{
    stopTimer (followTimerId);
    // The sliders outlive this object; they must not keep a listener that is gone.
    sliderA->removeMouseListener (this);
    sliderB->removeMouseListener (this);
    sliderA->removeListener (this);
    sliderB->removeListener (this);
}

void CrossMovement::mouseDown (const juce::MouseEvent& e)
{
    beginLinkedDrag (e);
}

void CrossMovement::mouseUp (const juce::MouseEvent&)
{
    stopTimer (followTimerId);
    draggedName = noDrag;
    linkActive = false;
}

void CrossMovement::timerCallback (int timerId)
{
    if (timerId == followTimerId)
        moveLinkedSlider();
}

void CrossMovement::beginLinkedDrag (const juce::MouseEvent& e)
{
    // Only the keys held at the press count: letting go of Shift during the drag
    // keeps the link, pressing it later does not start one.
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (! mods.isShiftDown() || mods.isCtrlDown())
        return;

    draggedName = e.eventComponent != nullptr ? e.eventComponent->getName() : juce::String();
    linkActive = true;
    startTimer (followTimerId, followIntervalMs);
    previousA = sliderA->getValue();
    previousB = sliderB->getValue();
}

void CrossMovement::moveLinkedSlider()
{
    // A press on B, or on a child of either slider, keeps the timer running
    // until the mouse-up but moves nothing.
    if (! linkActive || ! draggedName.equalsIgnoreCase (sliderA->getName()))
        return;

    const double a = sliderA->getValue();
    if (a == previousA)
        return;

    sliderB->setValue (previousA - a + previousB, juce::sendNotificationAsync);
    previousA = a;
    previousB = sliderB->getValue();
}
