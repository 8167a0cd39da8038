#include "gui/FramePacedTimers.h"
#include "GuiTestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A component with two periodic timers, run through the frame clock, on a
    clock the test moves. */
struct Ticking : public juce::Component,
                 public juce::MultiTimer
{
    Ticking() { timers.setClock ([this] { return nowMs; }); }

    void timerCallback (int id) override
    {
        fired.push_back ({ id, nowMs });
        if (id == stopsItself)
            timers.stopTimer (id);
    }

    /** Frames every frameMs from now until untilMs (inclusive). */
    void framesUntil (double untilMs, double frameMs)
    {
        while (nowMs + frameMs <= untilMs + 1.0e-9)
        {
            nowMs += frameMs;
            timers.frameArrived();
        }
    }

    int count (int id) const
    {
        int n = 0;
        for (const auto& f : fired)
            n += f.first == id ? 1 : 0;
        return n;
    }

    static constexpr int poll = 1, slow = 2, stopsItself = 3;
    double nowMs = 1000.0;
    std::vector<std::pair<int, double>> fired;
    FramePacedTimers timers { *this, *this };
};
} // namespace

TEST (GuiFramePacedTimers, OutsideAWindowTheFrameworksTimersRunThemAndInsideOneTheFramesDo)
{
    Ticking t;
    t.setBounds (0, 0, 40, 30);
    t.timers.startTimer (Ticking::poll, 30);
    EXPECT_FALSE (t.timers.isPaced());
    EXPECT_TRUE (t.isTimerRunning (Ticking::poll));
    EXPECT_EQ (t.getTimerInterval (Ticking::poll), 30);
    t.framesUntil (1100.0, 10.0);
    EXPECT_TRUE (t.fired.empty()) << "no window, no frames: the framework's timer is the clock";

    {
        GuiTestWindow window (40, 30);
        window.root().addAndMakeVisible (t);
        EXPECT_TRUE (t.timers.isPaced());
        EXPECT_FALSE (t.isTimerRunning (Ticking::poll)) << "no second clock beside the frames";
        t.framesUntil (1400.0, 10.0);
        EXPECT_EQ (t.count (Ticking::poll), 10);   // 300 ms of frames, once every 30 ms
        window.root().removeChildComponent (&t);
    }

    EXPECT_FALSE (t.timers.isPaced());
    EXPECT_TRUE (t.isTimerRunning (Ticking::poll));
    EXPECT_EQ (t.getTimerInterval (Ticking::poll), 30);
}

TEST (GuiFramePacedTimers, PeriodsHoldOnAverageAtEveryFrameRateAndAStallFiresOnceNotInABurst)
{
    struct Case
    {
        double frameMs;
        int periodMs;
    };
    for (const auto c : { Case { 10.0, 30 }, Case { 1000.0 / 60.0, 30 }, Case { 1000.0 / 60.0, 40 },
                          Case { 1000.0 / 144.0, 100 }, Case { 1000.0 / 60.0, 60 } })
    {
        SCOPED_TRACE (juce::String (c.frameMs) + " ms frames, " + juce::String (c.periodMs) + " ms period");
        GuiTestWindow window (40, 30);
        Ticking t;
        t.setBounds (0, 0, 40, 30);
        window.root().addAndMakeVisible (t);
        t.timers.startTimer (Ticking::slow, c.periodMs);
        const double start = t.nowMs;
        t.framesUntil (start + 6000.0, c.frameMs);

        // A firing at the first frame at or after each due time: as many as
        // whole periods passed, each less than a frame after its due time.
        ASSERT_EQ (t.count (Ticking::slow), 6000 / c.periodMs);
        for (size_t i = 0; i < t.fired.size(); ++i)
        {
            const double due = start + (double) (i + 1) * c.periodMs;
            EXPECT_GE (t.fired[i].second, due - FramePacedTimers::earlyToleranceMs);
            EXPECT_LT (t.fired[i].second, due + c.frameMs);
        }

        // A message thread stalled for a second: one firing, then the period again.
        t.fired.clear();
        t.nowMs += 1000.0;
        t.timers.frameArrived();
        EXPECT_EQ (t.count (Ticking::slow), 1);
        t.framesUntil (t.nowMs + c.periodMs - 2.0, c.frameMs / 4.0);
        EXPECT_EQ (t.count (Ticking::slow), 1);
        window.root().removeChildComponent (&t);
    }
}

TEST (GuiFramePacedTimers, ACallbackThatStopsItsTimerIsNotCalledAgainAndTheOthersGoOn)
{
    GuiTestWindow window (40, 30);
    Ticking t;
    t.setBounds (0, 0, 40, 30);
    window.root().addAndMakeVisible (t);
    const double start = t.nowMs;
    t.timers.startTimer (Ticking::stopsItself, 30);   // due on the same frame as the poll, and first
    t.timers.startTimer (Ticking::poll, 30);
    t.framesUntil (start + 300.0, 10.0);
    EXPECT_EQ (t.count (Ticking::stopsItself), 1);
    EXPECT_EQ (t.count (Ticking::poll), 10);
    ASSERT_EQ (t.fired.size(), 11u);
    EXPECT_EQ (t.fired[1], std::make_pair ((int) Ticking::poll, start + 30.0)) << "on its frame, not one late";

    // Restarting counts the period from the restart.
    t.fired.clear();
    t.timers.startTimer (Ticking::poll, 30);
    t.framesUntil (t.nowMs + 20.0, 10.0);
    EXPECT_EQ (t.count (Ticking::poll), 0);
    t.framesUntil (t.nowMs + 10.0, 10.0);
    EXPECT_EQ (t.count (Ticking::poll), 1);
    window.root().removeChildComponent (&t);
}
