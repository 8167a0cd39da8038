// Cost of one compressor stage on stereo 48 kHz audio: each iteration processes one
// second of audio in blocks of the given size, so the reported time is the cost per
// second of audio.

#include "dsp/dynamics/CompressorStage.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int secondOfAudio = 48000;

void compressorStageStereo (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const bool lookAhead = state.range (1) != 0;

    CompressorStage stage ("processor1");
    stage.prepare ({ benchRate, static_cast<juce::uint32> (blockSize), 2 });
    stage.thresholdDb = -20.0;
    stage.ratio = 4.23606;
    stage.attack = 10.0;
    stage.release = 100.0;
    stage.kneeDb = 2.912;
    stage.updateCoefficients();

    // A 0 dBFS 110 Hz tone with a slow tremolo keeps the detector moving through the knee.
    juce::AudioBuffer<double> source (2, secondOfAudio);
    for (int i = 0; i < secondOfAudio; ++i)
    {
        const double t = i / benchRate;
        const double v = std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t)
                         * (0.55 + 0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * 3.0 * t));
        source.setSample (0, i, v);
        source.setSample (1, i, 0.8 * v);
    }

    juce::AudioBuffer<double> audio (2, blockSize), key (2, blockSize);

    for (auto _ : state)
    {
        for (int start = 0; start + blockSize <= secondOfAudio; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
            {
                audio.copyFrom (c, 0, source, c, start, blockSize);
                key.copyFrom (c, 0, source, c, start, blockSize);
            }
            const auto gr = lookAhead ? stage.processBlockLookAhead (audio, key) : stage.processBlock (audio, key);
            benchmark::DoNotOptimize (gr);
        }
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (compressorStageStereo)
    ->ArgNames ({ "block", "lookAhead" })
    ->Args ({ 64, 0 })
    ->Args ({ 512, 0 })
    ->Args ({ 64, 1 })
    ->Args ({ 512, 1 })
    ->Unit (benchmark::kMicrosecond);
