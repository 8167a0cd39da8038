#include "dsp/core/TimerPacer.h"
#include "dsp/filters/API5500.h"
#include "gui/PluginEditor.h"
#include "GuiTestWindow.h"
#include "processor/PluginProcessor.h"
#include "ProcessorRig.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A MultiTimer that records its firings on a clock the test moves. */
struct Recorder : public juce::MultiTimer
{
    explicit Recorder (const double& clockMs) : now (clockMs) {}
    void timerCallback (int id) override { fired.push_back ({ id, now }); }

    int count (int id) const
    {
        int n = 0;
        for (const auto& f : fired)
            n += f.first == id ? 1 : 0;
        return n;
    }

    const double& now;
    std::vector<std::pair<int, double>> fired;
};
} // namespace

TEST (TimerPacer, TimersOfSeveralOwnersFireFromFramesWhilePacedAndAsTheFrameworksOtherwise)
{
    double nowMs = 1000.0;
    TimerPacer pacer;
    pacer.setClock ([&] { return nowMs; });
    Recorder a (nowMs), b (nowMs);
    pacer.startTimer (a, 1, 30);
    pacer.startTimer (b, 5, 50);
    pacer.startTimer (b, 9, 60);

    // Not paced: the framework runs them, and frames do nothing.
    EXPECT_TRUE (a.isTimerRunning (1));
    EXPECT_EQ (b.getTimerInterval (5), 50);
    pacer.frame();
    EXPECT_TRUE (a.fired.empty() && b.fired.empty());

    pacer.setPaced (true);
    EXPECT_FALSE (a.isTimerRunning (1) || b.isTimerRunning (5) || b.isTimerRunning (9))
        << "no second clock beside the frames";
    const double start = nowMs;
    for (int frame = 0; frame < 30; ++frame)   // 300 ms of 10 ms frames
    {
        nowMs += 10.0;
        pacer.frame();
    }
    EXPECT_EQ (a.count (1), 10);
    EXPECT_EQ (b.count (5), 6);
    EXPECT_EQ (b.count (9), 5);
    ASSERT_FALSE (b.fired.empty());
    EXPECT_EQ (b.fired.front(), std::make_pair (5, start + 50.0)) << "on the frame it is due, not later";

    // A stopped timer stays stopped; the others go on.
    pacer.stopTimer (b, 9);
    b.fired.clear();
    nowMs += 60.0;
    pacer.frame();
    EXPECT_EQ (b.count (9), 0);
    EXPECT_EQ (b.count (5), 1);

    // Back to the framework: the same periods, the stopped one not restarted.
    pacer.setPaced (false);
    EXPECT_EQ (a.getTimerInterval (1), 30);
    EXPECT_EQ (b.getTimerInterval (5), 50);
    EXPECT_FALSE (b.isTimerRunning (9));
    a.fired.clear();
    nowMs += 100.0;
    pacer.frame();
    EXPECT_TRUE (a.fired.empty());
    a.stopTimer (1);
    b.stopTimer (5);
}

TEST (TimerPacer, AWobbleFilterHandedToAPacerRerollsItsGainOnFrames)
{
    double nowMs = 0.0;
    TimerPacer pacer;
    pacer.setClock ([&] { return nowMs; });
    API5500<double> filter ("wobble");
    filter.period = 30.0;
    filter.tolerance.store (50.0);
    filter.restartTimer();
    ASSERT_TRUE (filter.isTimerRunning (filter.timerId));

    filter.useTimerPacer (&pacer);
    EXPECT_TRUE (filter.isTimerRunning (filter.timerId)) << "an unpaced pacer leaves it to the framework";
    pacer.setPaced (true);
    EXPECT_FALSE (filter.isTimerRunning (filter.timerId));

    // A new gain within the tolerance on each period's frame; none between.
    int changes = 0;
    double last = filter.gain.load();
    for (int frame = 1; frame <= 30; ++frame)
    {
        nowMs += 10.0;
        pacer.frame();
        const double g = filter.gain.load();
        EXPECT_GE (g, 1.0 - 1.0e-12);
        EXPECT_LE (g, 1.5 + 1.0e-12);
        if (frame % 3 != 0)
        {
            EXPECT_EQ (g, last) << "frame " << frame;
        }
        changes += g != last ? 1 : 0;
        last = g;
    }
    EXPECT_GE (changes, 8);   // ten draws; two equal draws in a row are possible but rare

    filter.useTimerPacer (nullptr);
    EXPECT_TRUE (filter.isTimerRunning (filter.timerId));
}

// The editor hands its window's frames to the processor's periodic timers while
// it shows; once it is gone the framework runs them again.
TEST (TimerPacer, AnOpenEditorPacesTheProcessorsMeterTickAndClosingItHandsItBack)
{
    ScopedTestHome home;
    rig::ProcessorRig r;
    ASSERT_TRUE (r->isTimerRunning (PluginProcessor::meterDecayA));
    EXPECT_FALSE (r->periodicTimers().isPaced());
    {
        GuiTestWindow window (1200, 900);
        auto editor = std::make_unique<PluginEditor> (*r);
        window.root().addAndMakeVisible (*editor);
        GuiTestWindow::pump (20);
        EXPECT_TRUE (r->periodicTimers().isPaced());
        EXPECT_FALSE (r->isTimerRunning (PluginProcessor::meterDecayA));

        // A prepare while the editor shows keeps the tick on the frames.
        r.prepare();
        EXPECT_FALSE (r->isTimerRunning (PluginProcessor::meterDecayA));

        editor = nullptr;
        GuiTestWindow::pump (20);
    }
    EXPECT_FALSE (r->periodicTimers().isPaced());
    EXPECT_TRUE (r->isTimerRunning (PluginProcessor::meterDecayA));
    EXPECT_EQ (r->getTimerInterval (PluginProcessor::meterDecayA), 50);
}
