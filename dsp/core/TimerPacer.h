#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

/** Runs periodic MultiTimer timers, of one owner or of several, either as the
    framework's own timers or, while something delivers frames (a window's frame
    clock), from those frames.

    Why: each framework timer that fires on its own costs a pass of the
    framework's timer thread, which wakes, hands the pass to the message thread
    and waits for it under a lock. A window's frame clock runs such a pass
    anyway; timers that fire from it cost no pass of their own.

    Periods are kept: a timer fires on the first frame at or after the time it is
    due, and its next due time counts on from when it was due, not from the
    frame, so that no period stretches on average. A stalled message thread gives
    one firing, not a burst of catch-ups. Each firing is the owner's
    timerCallback (id), as from the framework's timer.

    Threads: startTimer, stopTimer and setPaced may be called from any thread but
    the audio thread (a host may prepare off the message thread); they take a
    lock. frame() runs on the message thread, and calls back with the lock let
    go, so that a callback may start or stop timers. */
class TimerPacer
{
public:
    TimerPacer();

    /** Starts (or restarts) the owner's timer `id` with the period, in milliseconds. */
    void startTimer (juce::MultiTimer& owner, int id, int periodMs);
    void stopTimer (juce::MultiTimer& owner, int id);

    /** While paced, the timers wait for frames; otherwise the framework runs them.
        Switching to frames counts each period on from the switch. */
    void setPaced (bool shouldBePaced);
    bool isPaced() const;

    /** Message thread: one frame of the frame clock. */
    void frame();

    /** Tests only: the clock read for due times, in milliseconds (the framework's
        high-resolution counter unless replaced). */
    void setClock (std::function<double()> millisecondsNow);

    /** Frames closer than this to a due time count as on time: a frame clock that
        is itself a framework timer may come a millisecond early. */
    static constexpr double earlyToleranceMs = 1.0;

private:
    struct Entry
    {
        juce::MultiTimer* owner;
        int id;
        int periodMs;
        double dueMs;
    };

    juce::CriticalSection lock;
    std::vector<Entry> entries;   // a few; reserved up front
    std::function<double()> clock { [] { return juce::Time::getMillisecondCounterHiRes(); } };
    bool paced = false;
};
