// Developer probe for the key step and the drift clock: drives the processor the
// way a host does and prints two measurements.
//
//   y52chainprobe keys [--link PERCENT]
//                          gain per output channel for every key layout and side
//                          of the key signal (Threshold -30 dB, SC SW on, the
//                          stereo link at its default unless given)
//   y52chainprobe ratio [--repeat N]
//                          audio time from a Ratio 0 -> 6 change to the first
//                          block that runs with the new ratio, rendered at full
//                          speed and block by block at real time (sleeping one
//                          block's duration after each block)
//
// It is a measuring tool, not a test: the real-time figures depend on the load of
// the machine.

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"
#include "processor/StepTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr double probeRate = 48000.0;
constexpr int probeBlock = 512;

/** The processor with every side-chain width a host could offer accepted, so the
    key step can be measured for layouts the plug-in itself refuses (none, 4 ch). */
class AnySideChainProcessor : public PluginProcessor
{
public:
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto main = layouts.getMainInputChannelSet();
        const bool mainOk = main == juce::AudioChannelSet::mono() || main == juce::AudioChannelSet::stereo();
        return mainOk && layouts.getMainOutputChannelSet() == main && layouts.inputBuses.size() == 2
               && layouts.getChannelSet (true, 1).size() <= 4;
    }
};

void set (PluginProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

juce::AudioChannelSet sideChainSet (int channels)
{
    if (channels == 0)
        return juce::AudioChannelSet::disabled();
    return juce::AudioChannelSet::canonicalChannelSet (channels);
}

double toDb (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1.0e-12)); }

//==============================================================================
// Key layouts: the main input is quiet noise below the threshold, the side chain
// loud noise in the chosen channels; gain = output RMS / input RMS per channel
// over the second of two seconds.
void keyTable (float linkPercent)
{
    constexpr int seconds = 2;
    const int total = (int) probeRate * seconds;
    constexpr double mainAmplitude = 0.01, keyAmplitude = 0.5;

    if (linkPercent >= 0.0f)
        std::printf ("link %.0f %%\n", linkPercent);
    else
        std::printf ("link at its default (%.0f %%)\n", PluginProcessor().apvts.getRawParameterValue (ids::link)->load());
    std::printf ("main    side chain  key signal in   gain L dB  gain R dB  total dB\n");
    for (const int mainChannels : { 1, 2 })
        for (const int scChannels : { 0, 1, 2, 4 })
        {
            struct Side { const char* name; unsigned mask; };
            std::vector<Side> sides;
            if (scChannels == 0)
                sides.push_back ({ "-", 0u });
            else if (scChannels == 1)
                sides.push_back ({ "its channel", 1u });
            else
                for (const Side side : { Side { "left (ch 0)", 1u }, Side { "right (ch 1)", 2u }, Side { "both", 3u } })
                    sides.push_back (side);
            if (scChannels == 4)
                sides.push_back ({ "ch 2+3 only", 12u });

            for (const auto& side : sides)
            {
                AnySideChainProcessor p;
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (mainChannels));
                layout.inputBuses.add (sideChainSet (scChannels));
                layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (mainChannels));
                if (! p.setBusesLayout (layout))
                {
                    std::printf ("layout refused\n");
                    continue;
                }
                set (p, ids::threshold, -30.0f);
                set (p, ids::scSwitch, 1.0f);
                if (linkPercent >= 0.0f)
                    set (p, ids::link, linkPercent);
                p.prepareToPlay (probeRate, probeBlock);

                juce::Random random (7);
                juce::AudioBuffer<double> block (mainChannels + scChannels, probeBlock);
                juce::MidiBuffer midi;
                double inEnergy[2] {}, outEnergy[2] {};
                for (int start = 0; start < total; start += probeBlock)
                {
                    for (int c = 0; c < block.getNumChannels(); ++c)
                    {
                        const bool isMain = c < mainChannels;
                        const bool keyed = ! isMain && ((side.mask >> (c - mainChannels)) & 1u) != 0;
                        const double a = isMain ? mainAmplitude : (keyed ? keyAmplitude : 0.0);
                        for (int i = 0; i < probeBlock; ++i)
                            block.setSample (c, i, a * (2.0 * random.nextDouble() - 1.0));
                    }
                    const bool measured = start >= total / 2;
                    for (int c = 0; c < mainChannels && measured; ++c)
                        for (int i = 0; i < probeBlock; ++i)
                            inEnergy[c] += block.getSample (c, i) * block.getSample (c, i);

                    p.processBlock (block, midi);

                    for (int c = 0; c < mainChannels && measured; ++c)
                        for (int i = 0; i < probeBlock; ++i)
                            outEnergy[c] += block.getSample (c, i) * block.getSample (c, i);
                }

                const double gainL = toDb (std::sqrt (outEnergy[0] / inEnergy[0]));
                const double gainR = mainChannels > 1 ? toDb (std::sqrt (outEnergy[1] / inEnergy[1])) : 0.0;
                const double totalGain = toDb (std::sqrt ((outEnergy[0] + outEnergy[1]) / (inEnergy[0] + inEnergy[1])));
                std::printf ("%-7s %-11s %-15s %9.2f  %9s  %8.2f\n", mainChannels == 1 ? "mono" : "stereo",
                             scChannels == 0 ? "none" : scChannels == 1 ? "mono" : scChannels == 2 ? "stereo" : "4 ch",
                             side.name, gainL,
                             mainChannels > 1 ? juce::String (gainR, 2).toRawUTF8() : "-", totalGain);
            }
        }
}

//==============================================================================
// Ratio timing: a steady loud tone, one second at Ratio 0, then Ratio 6 set between
// two blocks as a host's automation would; the delay is the audio from the change
// to the start of the first block whose compressor runs at the new ratio.
struct RatioTiming
{
    double delayMs;        // audio from the change to the new ratio; -1 if never seen
    double renderSpeed;    // seconds of audio per second of wall time
};

RatioTiming ratioDelayMs (bool realTime)
{
    PluginProcessor p;
    set (p, ids::threshold, -30.0f);
    set (p, ids::ratio, 0.0f);
    p.prepareToPlay (probeRate, probeBlock);

    juce::AudioBuffer<double> block (4, probeBlock);
    juce::MidiBuffer midi;
    const auto blockDuration = std::chrono::duration<double> (probeBlock / probeRate);
    const bool feel = p.apvts.getRawParameterValue (ids::ratioFeel)->load() != 0.0f;
    const double target = (double) (feel ? steps::ratioCurveB : steps::ratioCurveA).back();

    const int changeAt = ((int) probeRate / probeBlock) * probeBlock;   // samples: a block start near 1 s
    const int total = 4 * (int) probeRate;
    const auto renderStart = std::chrono::steady_clock::now();
    const auto speedAt = [&] (int samples)
    {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - renderStart;
        return samples / probeRate / wall.count();
    };
    for (int start = 0; start < total; start += probeBlock)
    {
        if (start == changeAt)
            set (p, ids::ratio, 6.0f);

        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < probeBlock; ++i)
                block.setSample (c, i, 0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (start + i) / probeRate));
        const auto began = std::chrono::steady_clock::now();
        p.processBlock (block, midi);

        // The ratio this block ran with: the drift sets it at the block's start.
        if (start >= changeAt && std::abs (p.processor1.getCompressor().ratio.load() / target - 1.0) < 0.0011)
            return { (start - changeAt) * 1000.0 / probeRate, speedAt (start + probeBlock) };

        if (realTime)
            std::this_thread::sleep_until (began + blockDuration);
    }
    return { -1.0, speedAt (total) };   // never within three seconds
}

void ratioTiming (int repeats)
{
    for (const bool realTime : { false, true })
    {
        std::vector<double> delays;
        double slowest = 1.0e9;
        for (int k = 0; k < repeats; ++k)
        {
            const auto timing = ratioDelayMs (realTime);
            delays.push_back (timing.delayMs);
            slowest = std::min (slowest, timing.renderSpeed);
        }
        std::printf ("%-22s", realTime ? "real time (sleeps):" : "offline (full speed):");
        for (const double d : delays)
            std::printf (" %7.1f", d);
        const auto [lo, hi] = std::minmax_element (delays.begin(), delays.end());
        std::printf ("   ms of audio; min %.1f max %.1f; render speed at least %.1fx real time\n", *lo, *hi, slowest);
    }
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String mode = argc > 1 ? argv[1] : "";
    int repeats = 5;
    float linkPercent = -1.0f;   // the parameter's default
    for (int i = 2; i + 1 < argc; ++i)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
        if (option == "--repeat")
            repeats = juce::jlimit (1, 100, value.getIntValue());
        else if (option == "--link")
            linkPercent = juce::jlimit (0.0f, 100.0f, value.getFloatValue());
    }

    if (mode == "keys")
        keyTable (linkPercent);
    else if (mode == "ratio")
        ratioTiming (repeats);
    else
    {
        std::printf ("usage: y52chainprobe keys [--link PERCENT] | ratio [--repeat N]\n");
        return 2;
    }
    return 0;
}
