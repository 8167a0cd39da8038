// A short soak of the whole processor as a busy host drives it: blocks of random
// length (0 included) on the audio thread, parameter jumps every 1-5 ms on a
// parameter thread (the latency switches often among them), state get and set
// on a host thread, the message loop reading the latency as a host does. A few
// seconds in CI; Y52_SOAK_SECONDS asks for a longer run.

#include "ProcessorRig.h"
#include "Watchdog.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace
{
using rig::ProcessorRig;

constexpr double rate = 48000.0;
constexpr int maxBlock = 4096;
constexpr int hostChannels = 4;   // main stereo, then the side chain

// The output of a block may hold input and gains from this long ago (latency,
// look-ahead, filter tails), in samples.
constexpr int memorySamples = 4096;
// How far above the input peak and the gains in force the output may go, dB.
constexpr double headroomDb = 12.0;

double soakSeconds()
{
    if (const char* text = std::getenv ("Y52_SOAK_SECONDS"))
        return juce::jmax (0.1, juce::String (text).getDoubleValue());
    return 3.0;
}

const char* const latencySwitches[] { ids::osSwitch, ids::soul, ids::overDrive, ids::lookAhead, ids::limiterMode };

/** Test signals that never fall silent (sine, noise, square, clicks), switched
    every 0.1 to 0.5 s, at -12 to 0 dBFS. */
class SignalSource
{
public:
    void fill (juce::AudioBuffer<float>& buffer, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            if (remaining-- <= 0)
                next();
            phase += frequency / rate;
            phase -= std::floor (phase);
            for (int c = 0; c < hostChannels; ++c)
            {
                double x = 0.0;
                switch (kind)
                {
                    case 0: x = std::sin (juce::MathConstants<double>::twoPi * phase); break;
                    case 1: x = 2.0 * random.nextDouble() - 1.0; break;   // each channel its own
                    case 2: x = phase < 0.5 ? 1.0 : -1.0; break;
                    default: x = phase < frequency / rate ? 1.0 : 0.0; break;   // one click per period
                }
                buffer.setSample (c, i, (float) (level * x));
            }
        }
    }

private:
    void next()
    {
        kind = random.nextInt (4);
        frequency = 50.0 + random.nextDouble() * (kind == 0 ? 5000.0 : 450.0);
        level = std::pow (10.0, -12.0 * random.nextDouble() / 20.0);
        remaining = (int) (rate * (0.1 + 0.4 * random.nextDouble()));
    }

    juce::Random random { 11 };
    int kind = 0, remaining = 0;
    double phase = 0.0, frequency = 100.0, level = 1.0;
};

/** The largest gain the settings give a path right now, dB: Out after either the
    wet path (TX IN and Makeup) or the dry one; bypass passes at unity. Bias lifts
    the signal into the main saturator and lowers it after by as much, which
    undoes it only as far as the saturator stays linear, so it counts too. */
double gainInForceDb (PluginProcessor& p)
{
    const auto raw = [&p] (const char* id) { return (double) p.apvts.getRawParameterValue (id)->load(); };
    const double wet = raw (ids::txIn) + raw (ids::makeup) + std::abs (raw (ids::bias));
    return juce::jmax (0.0, raw (ids::out) + juce::jmax (0.0, wet));
}

/** Every parameter's plain value, to name the settings of a failure. */
std::string settingsOf (PluginProcessor& p)
{
    std::string text;
    for (const auto& id : p.parameterIds)
        text += " " + id.fromFirstOccurrenceOf ("gq_", false, false).toStdString() + "="
              + juce::String (p.apvts.getRawParameterValue (id)->load(), 2).toStdString();
    return text;
}

double peakOf (const juce::AudioBuffer<float>& b, int channels, int n)
{
    double m = 0.0;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            m = juce::jmax (m, (double) std::abs (b.getSample (c, i)));
    return m;
}
} // namespace

TEST (ProcessorSoak, RandomBlocksParametersAndStatesFromOtherThreadsStayFiniteBoundedAndLive)
{
    ProcessorRig r (rate, maxBlock);
    auto& p = *r;
    const auto seconds = soakSeconds();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    std::atomic<bool> stop { false };

    std::mutex failureLock;
    std::string failure;
    const auto fail = [&] (const std::string& what)
    {
        const std::lock_guard<std::mutex> lock (failureLock);
        if (failure.empty())
            failure = what;
        stop = true;
    };

    std::atomic<long> blocks { 0 }, stateCalls { 0 }, jumps { 0 };

    std::thread audio ([&]
    {
        Watchdog watchdog (20.0);   // one block; far above its cost, also under ThreadSanitizer
        juce::Random random (7);
        SignalSource source;
        juce::AudioBuffer<float> buffer (hostChannels, maxBlock);
        juce::MidiBuffer midi;

        struct Recent { int samples; double inputPeak; double gainDb; };
        std::deque<Recent> recent;
        int recentSamples = 0;

        while (! stop && juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            const int pick = random.nextInt (8);
            const int n = pick == 0 ? 0 : pick < 4 ? 1 + random.nextInt (64) : 1 + random.nextInt (maxBlock);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), hostChannels, n);
            source.fill (block, n);
            const double inputPeak = peakOf (block, 2, n);

            const double gainBefore = gainInForceDb (p);
            watchdog.run ("block " + std::to_string (blocks.load()) + " of " + std::to_string (n) + " samples",
                          [&] { p.processBlock (block, midi); });
            const double gainAfter = gainInForceDb (p);

            recent.push_back ({ n, inputPeak, juce::jmax (gainBefore, gainAfter) });
            recentSamples += n;
            while (recent.size() > 1 && recentSamples - recent.front().samples >= memorySamples)
            {
                recentSamples -= recent.front().samples;
                recent.pop_front();
            }

            double inputWindowPeak = 0.0, gainDb = 0.0;
            for (const auto& e : recent)
            {
                inputWindowPeak = juce::jmax (inputWindowPeak, e.inputPeak);
                gainDb = juce::jmax (gainDb, e.gainDb);
            }

            const double bound = inputWindowPeak * juce::Decibels::decibelsToGain (gainDb + headroomDb);
            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < n; ++i)
                {
                    const double y = block.getSample (c, i);
                    if (! std::isfinite (y) || std::abs (y) > bound)
                    {
                        fail ("block " + std::to_string (blocks.load()) + " (" + std::to_string (n) + " samples), channel "
                              + std::to_string (c) + ", sample " + std::to_string (i) + ": " + std::to_string (y)
                              + " against a bound of " + std::to_string (bound) + " (input peak "
                              + std::to_string (inputWindowPeak) + ", gains " + std::to_string (gainDb) + " dB), latency "
                              + std::to_string (p.getChainLatency()) + ", settings:" + settingsOf (p));
                        return;
                    }
                }
            }
            ++blocks;
        }
        stop = true;
    });

    std::thread parameters ([&]
    {
        juce::Random random (13);
        while (! stop)
        {
            if (random.nextInt (3) == 0)
            {
                const auto* id = latencySwitches[random.nextInt ((int) std::size (latencySwitches))];
                p.apvts.getParameter (id)->setValueNotifyingHost (random.nextBool() ? random.nextFloat() : 0.0f);
            }
            else
            {
                const auto& id = p.parameterIds[random.nextInt (p.parameterIds.size())];
                p.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());
            }
            ++jumps;
            std::this_thread::sleep_for (std::chrono::microseconds (1000 + random.nextInt (4000)));
        }
    });

    std::thread host ([&]
    {
        Watchdog watchdog (20.0);
        juce::Random random (17);
        std::vector<juce::MemoryBlock> saved;
        while (! stop)
        {
            juce::MemoryBlock block;
            watchdog.run ("getStateInformation", [&] { p.getStateInformation (block); });
            if (saved.size() < 8)
                saved.push_back (block);
            else
                saved[(size_t) random.nextInt (8)] = block;

            const auto& restore = saved[(size_t) random.nextInt ((int) saved.size())];
            watchdog.run ("setStateInformation", [&] { p.setStateInformation (restore.getData(), (int) restore.getSize()); });
            ++stateCalls;
            std::this_thread::sleep_for (std::chrono::milliseconds (20 + random.nextInt (40)));
        }
    });

    // The message thread: the latency report, read as a host reads it.
    while (! stop)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        EXPECT_GE (p.getLatencySamples(), 0);
    }

    audio.join();
    parameters.join();
    host.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    EXPECT_TRUE (failure.empty()) << failure;
    EXPECT_EQ (p.getLatencySamples(), p.getChainLatency());
    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (stateCalls.load(), (long) (seconds * 5));
    EXPECT_GT (jumps.load(), (long) (seconds * 100));
    std::cout << "soak: " << seconds << " s, " << blocks.load() << " blocks, " << jumps.load() << " parameter jumps, "
              << stateCalls.load() << " state get/set pairs\n";
}
