// Cost of one compressor channel and of one input stage on stereo 48 kHz audio:
// each iteration processes one second of audio in blocks of the given size, so
// the reported time is the cost per second of audio (10 ms = 1 % of one core).

#include "dsp/channel/SubProcessor.h"
#include "dsp/channel/Y64.h"
#include "dsp/core/DSPHost.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int secondOfAudio = 48000;

// A 0 dBFS 110 Hz tone with a slow tremolo keeps the detectors moving.
juce::AudioBuffer<double> tremoloTone()
{
    juce::AudioBuffer<double> source (2, secondOfAudio);
    for (int i = 0; i < secondOfAudio; ++i)
    {
        const double t = i / benchRate;
        const double v = std::sin (juce::MathConstants<double>::twoPi * 110.0 * t)
                         * (0.55 + 0.45 * std::sin (juce::MathConstants<double>::twoPi * 3.0 * t));
        source.setSample (0, i, v);
        source.setSample (1, i, 0.8 * v);
    }
    return source;
}

template <typename Body>
void runSecond (benchmark::State& state, int blockSize, Body&& body)
{
    const auto source = tremoloTone();
    juce::AudioBuffer<double> audio (2, blockSize), key (2, blockSize);
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        for (int start = 0; start + blockSize <= secondOfAudio; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
            {
                audio.copyFrom (c, 0, source, c, start, blockSize);
                key.copyFrom (c, 0, source, c, start, blockSize);
            }
            body (audio, key);
        }
        benchmark::DoNotOptimize (audio.getReadPointer (0)[0]);
        benchmark::ClobberMemory();
    }
}

// Arguments: block size, soul (0/1), oversampling type (-1 off, else the type).
void subProcessorStereo (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const float soul = (float) state.range (1);
    const int osType = (int) state.range (2);

    stk::DSPHost host;
    host.setSampleRate (benchRate);
    SubProcessor channel (host, "processor1");
    channel.prepare ({ benchRate, (juce::uint32) blockSize, 2 });

    using P = SubProcessor::Param;
    // The plug-in's default settings, transformers on.
    const std::pair<int, float> settings[] = {
        { P::threshold, -10.0f }, { P::ratio, 2.0f }, { P::attack, 7.0f }, { P::release, 13.0f }, { P::knee, 1.0f },
        { P::psi, 0.0f }, { P::link, 100.0f }, { P::scHpfIndex, 3.0f }, { P::dynamics, -10.0f }, { P::sub, 0.0f },
        { P::soul, soul }, { P::oversamplingType, (float) juce::jmax (0, osType) }, { P::oversampling, osType >= 0 ? 1.0f : 0.0f },
    };
    for (const auto& s : settings)
        channel.setParameter (s.first, s.second);

    runSecond (state, blockSize, [&] (juce::AudioBuffer<double>& audio, juce::AudioBuffer<double>& key) {
        channel.process (audio, key);
    });
}

void y64Stereo (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    Y64 stage;
    stage.prepare ({ benchRate, (juce::uint32) blockSize, 2 });

    // The first input stage's settings at prepare and from the default parameters.
    const std::pair<int, float> settings[] = {
        { Y64::peakOn, 1.0f }, { Y64::peakFrequency, 130.155f }, { Y64::peakQ, 1.0f }, { Y64::peakGainDb, 0.0f },
        { Y64::dynamicCut, 0.0f }, { Y64::kneeDb, 0.0f }, { Y64::highPassFrequency, 60.0f },
        { Y64::lowPassFrequency, 320.31f }, { Y64::listen, 0.0f }, { Y64::thresholdDb, -10.0f },
        { Y64::ratio, 4.23606f }, { Y64::attack, 7.0f }, { Y64::release, 13.0f },
    };
    for (const auto& s : settings)
        stage.setParameter (s.first, s.second);

    runSecond (state, blockSize, [&] (juce::AudioBuffer<double>& audio, juce::AudioBuffer<double>& key) {
        stage.process (audio, key);
    });
}
} // namespace

BENCHMARK (subProcessorStereo)
    ->ArgNames ({ "block", "soul", "osType" })
    ->Args ({ 64, 0, -1 })
    ->Args ({ 512, 0, -1 })
    ->Args ({ 64, 1, -1 })
    ->Args ({ 512, 1, -1 })
    ->Args ({ 64, 1, 0 })
    ->Args ({ 512, 1, 0 })
    ->Args ({ 64, 1, 2 })
    ->Args ({ 512, 1, 2 })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (y64Stereo)->ArgNames ({ "block" })->Arg (64)->Arg (512)->Unit (benchmark::kMillisecond);
