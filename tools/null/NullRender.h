#pragma once

// Fixed renders of the whole chain for null comparisons between two builds: a
// corpus of short signals, a table of switch configurations, and a render that
// depends on nothing but the build: the drift's generator seeded and its clock
// driven by the rendered samples; Sub on, because the transformer stage draws
// its gain from a time-seeded generator when it is prepared.
// The reference generator (tools/null) and the null test (tests) share it.

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nullrender
{
constexpr double rates[] { 44100.0, 48000.0, 96000.0 };
constexpr int blockSize = 512;
constexpr int channels = 2;
constexpr juce::int64 driftSeed = 20261230;

// Seconds of each corpus piece, in this order.
constexpr double pinkSeconds = 0.05, sweepSeconds = 0.07, burstsSeconds = 0.04, silenceSeconds = 0.02,
                 lateBurstSeconds = 0.02;

struct Setting
{
    const char* id;
    float value;
};

struct Configuration
{
    const char* name;
    std::vector<Setting> settings;
    bool overDriveFlagCleared = false;
};

/** The benchmark's configurations, then the latency table's distinct paths. */
inline std::vector<Configuration> configurations()
{
    const std::vector<Setting> everyStage {
        { ids::osSwitch, 1 }, { ids::soul, 1 }, { ids::overDrive, 50 }, { ids::lookAhead, 1 }, { ids::scSwitch, 1 },
        { ids::hiss, 1 }, { ids::hammer, 2 }, { ids::scHpf, 3 }, { ids::dynamics, 50 }, { ids::bias, 6 },
        { ids::mix, 30 },
    };
    auto withMode = [&everyStage] (float mode)
    {
        auto s = everyStage;
        s.push_back ({ ids::limiterMode, mode });
        return s;
    };

    return {
        { "default", {} },
        { "os-soul-overdrive", { { ids::osSwitch, 1 }, { ids::soul, 1 }, { ids::overDrive, 50 } } },
        { "every-stage-limiter", withMode (1) },
        { "every-stage-clipper", withMode (2) },
        { "own-os-soul-overdrive-lookahead-limiter",
          { { ids::osSwitch, 1 }, { ids::osType, 0 }, { ids::soul, 1 }, { ids::overDrive, 50 }, { ids::lookAhead, 1 },
            { ids::limiterMode, 1 } } },
        { "os-soul-overdrive-flag-cleared-clipper",
          { { ids::osSwitch, 1 }, { ids::soul, 1 }, { ids::overDrive, 50 }, { ids::limiterMode, 2 } }, true },
        { "os-lookahead-limiter", { { ids::osSwitch, 1 }, { ids::lookAhead, 1 }, { ids::limiterMode, 1 } } },
        { "soul-overdrive-base-rate", { { ids::soul, 1 }, { ids::overDrive, 50 } } },
        { "lookahead-clipper", { { ids::lookAhead, 1 }, { ids::limiterMode, 2 } } },
    };
}

/** Samples of the corpus at the rate (each piece's length rounded down). */
inline int corpusLength (double rate)
{
    int n = 0;
    for (double s : { pinkSeconds, sweepSeconds, burstsSeconds, silenceSeconds, lateBurstSeconds })
        n += (int) (s * rate);
    return n;
}

/** Main (channels 0-1) and side chain (2-3): pink noise, an exponential sine
    sweep, drum-like bursts, silence, then one burst. Every sample is a float, so
    float and double hosts receive the same input. */
inline juce::AudioBuffer<double> corpus (double rate)
{
    const int total = corpusLength (rate);
    juce::AudioBuffer<double> b (2 * channels, total);
    b.clear();
    juce::Random random (11);
    const double twoPi = juce::MathConstants<double>::twoPi;

    int i = 0;
    // Pink noise (three-pole approximation), about -9 dBFS peak.
    double p0 = 0, p1 = 0, p2 = 0;
    for (const int end = i + (int) (pinkSeconds * rate); i < end; ++i)
    {
        const double w = 2.0 * random.nextDouble() - 1.0;
        p0 = 0.99765 * p0 + w * 0.0990460;
        p1 = 0.96300 * p1 + w * 0.2965164;
        p2 = 0.57000 * p2 + w * 1.0526913;
        const double v = 0.12 * (p0 + p1 + p2 + w * 0.1848);
        b.setSample (0, i, v);
        b.setSample (1, i, 0.7 * v + 0.05 * (2.0 * random.nextDouble() - 1.0));
    }

    // Sweep from 30 Hz to 0.45 of the rate at -6 dBFS.
    {
        const int start = i, length = (int) (sweepSeconds * rate);
        const double f0 = 30.0, f1 = 0.45 * rate, k = std::log (f1 / f0);
        for (; i < start + length; ++i)
        {
            const double t = (i - start) / rate;
            const double phase = twoPi * f0 * sweepSeconds / k * (std::exp (t / sweepSeconds * k) - 1.0);
            b.setSample (0, i, 0.5 * std::sin (phase));
            b.setSample (1, i, 0.5 * std::cos (phase));
        }
    }

    // A burst: a decaying 70 Hz thump with a noisy click, near full scale.
    const auto burst = [&] (int start, int length)
    {
        for (int j = 0; j < length; ++j)
        {
            const double t = j / rate;
            const double v = std::exp (-t / 0.006) * (0.8 * std::sin (twoPi * 70.0 * t)
                                                       + 0.3 * (2.0 * random.nextDouble() - 1.0) * std::exp (-t / 0.001));
            b.setSample (0, start + j, v);
            b.setSample (1, start + j, -0.9 * v);
        }
    };

    {
        const int start = i, length = (int) (burstsSeconds * rate), spacing = (int) (0.01 * rate);
        for (int s = start; s < start + length; s += spacing)
            burst (s, juce::jmin (spacing, start + length - s));
        i = start + length;
    }

    i += (int) (silenceSeconds * rate);
    burst (i, total - i);

    // The side chain: the main signal swapped and lowered, so the key differs from the input.
    for (int j = 0; j < total; ++j)
    {
        b.setSample (2, j, 0.8 * b.getSample (1, j));
        b.setSample (3, j, 0.6 * b.getSample (0, j));
    }

    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int j = 0; j < total; ++j)
            b.setSample (c, j, (double) (float) b.getSample (c, j));
    return b;
}

namespace detail
{
// The drift's millisecond clock, stepped by the rendered samples.
inline std::uint32_t& renderedMs()
{
    static std::uint32_t ms = 0;
    return ms;
}

inline std::uint32_t renderClock() { return renderedMs(); }

template <typename T, typename = void>
struct hasReplaceableClock : std::false_type {};

template <typename T>
struct hasReplaceableClock<T, std::void_t<decltype (std::declval<T&>().clock = &renderClock)>> : std::true_type {};

template <typename Channel>
void makeDriftReproducible (Channel& channel)
{
    // A build whose drift counts audio samples needs only the seed.
    if constexpr (hasReplaceableClock<Channel>::value)
        channel.clock = &renderClock;
    channel.seedDrift (driftSeed);
}
} // namespace detail

inline void apply (PluginProcessor& p, const Configuration& configuration)
{
    std::vector<Setting> settings { { ids::sub, 1 } };
    settings.insert (settings.end(), configuration.settings.begin(), configuration.settings.end());
    for (const auto& s : settings)
    {
        auto* parameter = p.apvts.getParameter (s.id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (s.value));
    }
    if (configuration.overDriveFlagCleared)
        p.setParameterEnabled (ids::overDrive, 0);
}

/** A processor with a stereo input and a stereo side chain, configured and prepared
    at the rate. */
inline std::unique_ptr<PluginProcessor> makeProcessor (const Configuration& configuration, double rate, bool doublePrecision)
{
    auto p = std::make_unique<PluginProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    p->setBusesLayout (layout);
    p->setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                               : juce::AudioProcessor::singlePrecision);
    apply (*p, configuration);
    p->prepareToPlay (rate, blockSize);
    detail::makeDriftReproducible (p->processor1);
    detail::makeDriftReproducible (p->processor2);
    return p;
}

/** The main output (channels x samples) of the input (main, then side chain)
    through a prepared processor in blocks of blockSize; bypassed runs the host's
    bypass. The drift's clock starts at startSample (a render that continues an
    earlier one passes the samples rendered before). */
template <typename Sample>
juce::AudioBuffer<double> render (PluginProcessor& p, const juce::AudioBuffer<double>& input, double rate,
                                  bool bypassed = false, int startSample = 0)
{
    const int total = input.getNumSamples();
    juce::AudioBuffer<double> out (channels, total);
    juce::AudioBuffer<Sample> block (input.getNumChannels(), blockSize);
    juce::MidiBuffer midi;
    detail::renderedMs() = (std::uint32_t) (startSample * 1000.0 / rate);

    for (int start = 0; start < total; start += blockSize)
    {
        const int n = juce::jmin (blockSize, total - start);
        juce::AudioBuffer<Sample> host (block.getArrayOfWritePointers(), block.getNumChannels(), 0, n);
        for (int c = 0; c < input.getNumChannels(); ++c)
            for (int j = 0; j < n; ++j)
                host.setSample (c, j, (Sample) input.getSample (c, start + j));

        if (bypassed)
            p.processBlockBypassed (host, midi);
        else
            p.processBlock (host, midi);

        for (int c = 0; c < channels; ++c)
            for (int j = 0; j < n; ++j)
                out.setSample (c, start + j, (double) host.getSample (c, j));
        detail::renderedMs() = (std::uint32_t) ((startSample + start + n) * 1000.0 / rate);
    }
    return out;
}

/** The corpus through a fresh processor in one configuration. */
inline juce::AudioBuffer<double> renderCorpus (const Configuration& configuration, double rate, bool doublePrecision)
{
    auto p = makeProcessor (configuration, rate, doublePrecision);
    const auto input = corpus (rate);
    return doublePrecision ? render<double> (*p, input, rate) : render<float> (*p, input, rate);
}

/** The reference file of one configuration at one rate: little-endian float32,
    channel 0's samples then channel 1's. */
inline std::string referenceName (const Configuration& configuration, double rate)
{
    return std::string (configuration.name) + "-" + std::to_string ((int) rate) + ".f32";
}

inline juce::MemoryBlock encode (const juce::AudioBuffer<double>& render)
{
    juce::MemoryOutputStream out;
    for (int c = 0; c < render.getNumChannels(); ++c)
        for (int j = 0; j < render.getNumSamples(); ++j)
            out.writeFloat ((float) render.getSample (c, j));
    return out.getMemoryBlock();
}

/** The stored render, or an empty buffer when the data has the wrong size. */
inline juce::AudioBuffer<double> decode (const juce::MemoryBlock& data, int samples)
{
    if (samples <= 0 || data.getSize() != (size_t) (channels * samples) * sizeof (float))
        return {};
    juce::AudioBuffer<double> b (channels, samples);
    juce::MemoryInputStream in (data, false);
    for (int c = 0; c < channels; ++c)
        for (int j = 0; j < samples; ++j)
            b.setSample (c, j, (double) in.readFloat());
    return b;
}

struct Difference
{
    double peakDb = -400.0, rmsDb = -400.0;
};

/** Sample-wise difference in dBFS (-400 for none). */
inline Difference difference (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    double peak = 0.0, sum = 0.0;
    const int n = juce::jmin (a.getNumSamples(), b.getNumSamples());
    const int ch = juce::jmin (a.getNumChannels(), b.getNumChannels());
    for (int c = 0; c < ch; ++c)
        for (int j = 0; j < n; ++j)
        {
            const double d = a.getSample (c, j) - b.getSample (c, j);
            peak = std::max (peak, std::abs (d));
            sum += d * d;
        }
    const auto db = [] (double x) { return x > 0.0 ? 20.0 * std::log10 (x) : -400.0; };
    return { db (peak), db (ch * n > 0 ? std::sqrt (sum / (ch * n)) : 0.0) };
}
} // namespace nullrender
