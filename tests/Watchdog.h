#pragma once

// Ends the test run when one step takes far longer than it ever should: a hang
// then fails the run at once, naming the step, instead of stalling CI until its
// global time-out.

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    /** limitSeconds: the longest a step may take; set it far above the step's
        normal time, so that only a hang trips it on a loaded machine. */
    explicit Watchdog (double limitSeconds)
        : limit (std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (limitSeconds))),
          thread ([this] { watch(); })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }

    /** A step starts; what describes it should it hang (kept until the next begin). */
    void begin (std::string what)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        description = std::move (what);
        startedAt = Clock::now();
        running = true;
    }

    void end()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        running = false;
    }

    /** Runs step() as one watched step. */
    template <typename Step>
    void run (std::string what, Step&& step)
    {
        begin (std::move (what));
        step();
        end();
    }

private:
    using Clock = std::chrono::steady_clock;

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! quit)
        {
            wake.wait_for (lock, std::chrono::milliseconds (20));
            if (running && Clock::now() - startedAt > limit)
            {
                std::fprintf (stderr, "watchdog: a step ran longer than %.1f s: %s\n",
                              std::chrono::duration<double> (limit).count(), description.c_str());
                std::fflush (stderr);
                std::abort();
            }
        }
    }

    const Clock::duration limit;
    std::mutex mutex;
    std::condition_variable wake;
    std::string description;
    Clock::time_point startedAt;
    bool running = false;
    bool quit = false;
    std::thread thread;   // last: starts once everything above exists
};
