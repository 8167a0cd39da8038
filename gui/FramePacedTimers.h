#pragma once

#include "dsp/core/TimerPacer.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs a component's periodic MultiTimer timers from its window's frame clock
    (the framework's vertical-blank callback) while the component sits in a
    window, and as the framework's own timers while it does not.

    Why: each framework timer that fires on its own costs a pass of the
    framework's timer thread, which wakes, hands the pass to the message thread
    and waits for it under a lock; with a handful of meters polling every 30 to
    100 ms that was most of an idle editor's timer-thread cost. The frame
    clock's pass runs anyway (it dispatches the window's repaints, right after
    these callbacks, so a meter's repaint reaches the screen in the same pass).

    Periods are kept as TimerPacer keeps them. Each firing is the owner's
    timerCallback (id), as from the framework's timer.

    The frames may also drive another pacer (the processor's timers, which must
    run without an editor too): it is paced while this component is in a window.

    Taking the window away by removeFromDesktop alone (the framework tells the
    component nothing then) leaves the timers waiting for frames until the
    component is in a window again, when they go on; nothing they do can be
    seen without a window.

    Message thread only. */
class FramePacedTimers : private juce::ComponentListener
{
public:
    FramePacedTimers (juce::Component& owner, juce::MultiTimer& timers);
    ~FramePacedTimers() override;

    /** Starts (or restarts) timer `id` with the period, in milliseconds. */
    void startTimer (int id, int periodMs);
    void stopTimer (int id);

    /** Whether the timers run from the frame clock just now. */
    bool isPaced() const { return own.isPaced(); }

    /** Hands this component's frames to `other` too (nullptr: to none), and paces
        it while this component is in a window. `other` must outlive this object
        or be handed back with drive (nullptr) first. */
    void drive (TimerPacer* other);

    /** Tests only: the clock read for due times, in milliseconds (the framework's
        high-resolution counter unless replaced), and one frame of the frame
        clock as it arrives. */
    void setClock (std::function<double()> millisecondsNow) { own.setClock (std::move (millisecondsNow)); }
    void frameArrived() { onFrame(); }

    static constexpr double earlyToleranceMs = TimerPacer::earlyToleranceMs;

private:
    void onFrame();
    void choose();
    void componentParentHierarchyChanged (juce::Component&) override;

    juce::Component& owner;
    juce::MultiTimer& timers;
    TimerPacer own;
    TimerPacer* driven = nullptr;
    juce::VBlankAttachment frameClock;
};
