/*
 * Switches timers between frame-driven and ordinary running according to whether the owner has a
 * peer. Changes in the parent hierarchy reach choose(), which sets its own pacer and the driven
 * one together. While paced, each frame goes to its own pacer first, then to the driven one.
 */
#include "gui/FramePacedTimers.h"

FramePacedTimers::FramePacedTimers (juce::Component& c, juce::MultiTimer& t)
    : owner (c), timers (t), frameClock (&c, [this] { onFrame(); })
{
    owner.addComponentListener (this);
    own.setPaced (owner.getPeer() != nullptr);
}

FramePacedTimers::~FramePacedTimers()
{
    owner.removeComponentListener (this);
    drive (nullptr);
    // The owner's framework timers stop with it; nothing else is left to fire.
}

void FramePacedTimers::startTimer (int id, int periodMs) { own.startTimer (timers, id, periodMs); }

void FramePacedTimers::stopTimer (int id) { own.stopTimer (timers, id); }

void FramePacedTimers::drive (TimerPacer* other)
{
    if (other == driven)
        return;
    if (driven != nullptr)
        driven->setPaced (false);
    driven = other;
    // The new pacer takes the current state at once, because choose() acts only when the peer
    // comes or goes.
    if (driven != nullptr)
        driven->setPaced (own.isPaced());
}

void FramePacedTimers::onFrame()
{
    if (! own.isPaced())
        return;

    own.frame();
    if (driven != nullptr)
        driven->frame();
}

void FramePacedTimers::choose()
{
    const bool shouldPace = owner.getPeer() != nullptr;
    if (shouldPace == own.isPaced())
        return;

    own.setPaced (shouldPace);
    if (driven != nullptr)
        driven->setPaced (shouldPace);
}

void FramePacedTimers::componentParentHierarchyChanged (juce::Component&) { choose(); }
