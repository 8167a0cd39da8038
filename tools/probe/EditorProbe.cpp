// Measures what an open editor costs the process that hosts it:
//
//   y52probe [--theme dark|bright] [--view full|compact] [--instances N]
//            [--seconds S] [--warm W] [--silence] [--check] [--loosen F] [--cpu-limit P]
//            [--polling-loop]
//
// It builds N instances of the processor in this process, runs stereo 48 kHz
// audio through each on its own thread at real-time pace (a tone whose level
// sweeps, so that every meter moves; --silence keeps them at rest), opens the editors one after another in
// desktop windows at their opening size, and prints
//
//   first_open_s        construction of the first editor until its first paint is done
//   peak_rss_mb         the process's peak resident memory with every editor open
//   extra_rss_mb        the largest growth of peak memory for a further editor (N > 1)
//   idle_cpu_percent    CPU of the whole process over S seconds, % of one core
//   editor_cpu_percent  the same without the audio threads
//   rss_after_close_mb  resident memory once every editor has closed
//
// --check compares them with the targets (times the --loosen factor) and exits
// 1 when one is missed; --cpu-limit replaces the idle-CPU target (percent of one
// core, not loosened). --warm W lets the open editors run W seconds before CPU
// is counted, so that what they decode once (the sheen's 12 s cycle, the
// meter frames the needles reach) is behind them: the steady state.
//
// While editors are open, the message loop sleeps until its next event, as a
// host's does. --polling-loop runs it as the framework's runDispatchLoopUntil
// does instead, waking every millisecond to look for messages (as this probe
// did before): that costs the process about 1 % of a core of its own, which no
// host pays, and is there to compare with figures taken that way.
//
// Needs a display (Xvfb will do). HOME points at a fresh folder for the run, so
// no user settings or presets are read or written.

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"
#include "tools/ToleratedXErrors.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace juce
{
// The framework's own step of its message loop (declared in its message
// manager, not in a header): with false, it sleeps until an event arrives.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double settleSeconds = 0.5;   // lets the opening's posted work run before CPU is counted

// The targets; --check multiplies them by the loosening factor.
constexpr double peakTargetMb = 150.0, extraTargetMb = 30.0, openTargetSeconds = 0.4, cpuTargetPercent = 5.0;

double secondsNow()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

bool pollingLoop = false;

/** Runs the message loop for ms milliseconds: asleep between events unless
    --polling-loop asked for the framework's polling loop. */
void runMessageLoop (int ms)
{
    if (pollingLoop)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
        return;
    }

    // A timer due at the end wakes the loop even when nothing else would.
    struct Alarm : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } alarm;
    alarm.startTimer (juce::jmax (1, ms));
    const double end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

/** A line of /proc/self/status ("VmRSS", "VmHWM") in MB; 0 when unreadable. */
double statusMb (const char* key)
{
    const auto lines = juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith (juce::String (key) + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0; // kB
    return 0.0;
}

/** One processor with its audio thread: blocks of 512 samples at real-time
    pace, a 220 Hz tone whose level sweeps between -40 and -6 dBFS every 3 s. */
class Instance
{
public:
    Instance (int theme, bool compact, bool silent) : silence (silent)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setExtraValue (theme == 0 ? 1 : 2, ids::theme, product::extraType);
        processor.setExtraValue (compact ? 2 : 1, ids::easy, product::extraType);
        audio = std::thread ([this] { run(); });
    }

    ~Instance()
    {
        editor = nullptr;
        stop = true;
        audio.join();
        processor.releaseResources();
    }

    /** Creates the editor, puts it on the desktop and paints it; returns the seconds it took. */
    double open()
    {
        const double start = secondsNow();
        editor.reset (processor.createEditor());
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        if (auto* peer = editor->getPeer())
            peer->performAnyPendingRepaintsNow();
        return secondsNow() - start;
    }

    void close() { editor = nullptr; }
    juce::Point<int> editorSize() const { return editor != nullptr ? juce::Point<int> (editor->getWidth(), editor->getHeight()) : juce::Point<int>(); }

    std::atomic<double> audioCpuSeconds { 0.0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0, sweep = 0.0;
        const double blockSeconds = blockSize / sampleRate;
        const double toneStep = juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
        const double sweepStep = juce::MathConstants<double>::twoPi / (3.0 * sampleRate);
        const double stepCos = std::cos (toneStep), stepSin = std::sin (toneStep);
        const auto levelGain = [] (double sweepAt) { return juce::Decibels::decibelsToGain (-23.0 + 17.0 * std::sin (sweepAt)); };
        double due = secondsNow();
        const double cpuStart = threadCpuSeconds();

        while (! stop)
        {
            // A host hands the plug-in audio it already has: the tone costs this
            // thread next to nothing. The sine turns by a rotation per sample,
            // set again from the phase each block; the level moves by a constant
            // factor per sample between its values at the block's ends (the
            // sweep takes 3 s, a block 11 ms).
            if (silence)
            {
                buffer.clear();
            }
            else
            {
                auto* left = buffer.getWritePointer (0);
                double c = std::cos (phase), si = std::sin (phase);
                double gain = levelGain (sweep);
                const double ratio = std::pow (levelGain (sweep + sweepStep * blockSize) / gain, 1.0 / blockSize);
                for (int i = 0; i < blockSize; ++i)
                {
                    left[i] = (float) (gain * si);
                    const double nextSin = si * stepCos + c * stepSin;
                    c = c * stepCos - si * stepSin;
                    si = nextSin;
                    gain *= ratio;
                }
                buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);
            }
            phase = std::fmod (phase + toneStep * blockSize, juce::MathConstants<double>::twoPi);
            sweep = std::fmod (sweep + sweepStep * blockSize, juce::MathConstants<double>::twoPi);
            processor.processBlock (buffer, midi);
            audioCpuSeconds = threadCpuSeconds() - cpuStart;

            due += blockSeconds;
            const double wait = due - secondsNow();
            if (wait > 0.0)
                std::this_thread::sleep_for (std::chrono::duration<double> (wait));
            else
                due = secondsNow(); // fell behind: no burst to catch up
        }
    }

    PluginProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::atomic<bool> stop { false };
    bool silence;
    std::thread audio;
};

int usage()
{
    std::cerr << "usage: y52probe [--theme dark|bright] [--view full|compact] [--instances N] [--seconds S]"
                 " [--warm W] [--silence] [--check] [--loosen F] [--cpu-limit P] [--polling-loop]" << std::endl;
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    int theme = 0, instances = 1;
    bool compact = false, check = false, silence = false;
    double seconds = 3.0, warm = 0.0, loosen = 1.0, cpuLimit = -1.0;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto next = [&] { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--theme") { const auto t = next(); if (t != "dark" && t != "bright") return usage(); theme = t == "dark" ? 0 : 1; }
        else if (arg == "--view") { const auto v = next(); if (v != "full" && v != "compact") return usage(); compact = v == "compact"; }
        else if (arg == "--instances") instances = juce::jlimit (1, 64, next().getIntValue());
        else if (arg == "--seconds") seconds = juce::jlimit (0.5, 600.0, next().getDoubleValue());
        else if (arg == "--warm") warm = juce::jlimit (0.0, 600.0, next().getDoubleValue());
        else if (arg == "--check") check = true;
        else if (arg == "--silence") silence = true;
        else if (arg == "--loosen") loosen = juce::jmax (1.0, next().getDoubleValue());
        else if (arg == "--cpu-limit") cpuLimit = juce::jmax (0.0, next().getDoubleValue());
        else if (arg == "--polling-loop") pollingLoop = true;
        else return usage();
    }

    // A fresh HOME before anything asks for the documents folder.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("y52probe-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int failures = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        tolerateXErrors();

        std::vector<std::unique_ptr<Instance>> all;
        for (int i = 0; i < instances; ++i)
            all.push_back (std::make_unique<Instance> (theme, compact, silence));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        const double rssBefore = statusMb ("VmRSS");
        double firstOpen = 0.0, extraPeak = 0.0, previousPeak = 0.0;
        for (int i = 0; i < instances; ++i)
        {
            const double opened = all[(size_t) i]->open();
            runMessageLoop ((int) (settleSeconds * 1000.0));
            const double peak = statusMb ("VmHWM");
            if (i == 0)
                firstOpen = opened;
            else
                extraPeak = juce::jmax (extraPeak, peak - previousPeak);
            previousPeak = peak;
        }

        const auto audioCpu = [&all]
        {
            double s = 0.0;
            for (auto& instance : all)
                s += instance->audioCpuSeconds.load();
            return s;
        };
        if (warm > 0.0)
            runMessageLoop ((int) (warm * 1000.0));
        const double wallStart = secondsNow(), cpuStart = processCpuSeconds(), audioStart = audioCpu();
        runMessageLoop ((int) (seconds * 1000.0));
        const double wall = secondsNow() - wallStart;
        const double cpu = processCpuSeconds() - cpuStart, audio = audioCpu() - audioStart;
        const double peak = statusMb ("VmHWM");
        const auto size = all.front()->editorSize();

        for (auto& instance : all)
            instance->close();
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (settleSeconds * 1000.0));
        const double rssAfterClose = statusMb ("VmRSS");

        const double idlePercent = 100.0 * cpu / wall, editorPercent = 100.0 * (cpu - audio) / wall;
        std::cout << "theme=" << (theme == 0 ? "dark" : "bright") << " view=" << (compact ? "compact" : "full")
                  << " instances=" << instances << " editor=" << size.x << "x" << size.y << "\n"
                  << "rss_before_open_mb=" << juce::String (rssBefore, 1) << "\n"
                  << "first_open_s=" << juce::String (firstOpen, 3) << "\n"
                  << "peak_rss_mb=" << juce::String (peak, 1) << "\n";
        if (instances > 1)
            std::cout << "extra_rss_mb=" << juce::String (extraPeak, 1) << "\n";
        std::cout << "idle_cpu_percent=" << juce::String (idlePercent, 1) << "\n"
                  << "editor_cpu_percent=" << juce::String (editorPercent, 1) << "\n"
                  << "rss_after_close_mb=" << juce::String (rssAfterClose, 1) << std::endl;

        if (check)
        {
            const auto expect = [&failures] (bool ok, const char* what, double value, double limit)
            {
                if (! ok)
                {
                    std::cerr << "y52probe: " << what << " " << value << " above " << limit << std::endl;
                    ++failures;
                }
            };
            expect (peak <= peakTargetMb * loosen, "peak_rss_mb", peak, peakTargetMb * loosen);
            if (instances > 1)
                expect (extraPeak <= extraTargetMb * loosen, "extra_rss_mb", extraPeak, extraTargetMb * loosen);
            expect (firstOpen <= openTargetSeconds * loosen, "first_open_s", firstOpen, openTargetSeconds * loosen);
            const double cpuBound = cpuLimit >= 0.0 ? cpuLimit : cpuTargetPercent * loosen;
            expect (idlePercent <= cpuBound, "idle_cpu_percent", idlePercent, cpuBound);
        }

        all.clear();
    }
    home.deleteRecursively();
    return failures == 0 ? 0 : 1;
}
