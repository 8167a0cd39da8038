// Cost of the whole plug-in: processBlock on stereo 48 kHz (and 96 kHz) audio with
// a stereo side chain. Each iteration processes one second of audio in host blocks of the
// given size, after two seconds of warm-up, so the reported time is the cost per
// second of audio; "realtime" is how many times faster than real time that is,
// on one core.

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr int hostChannels = 4;   // main stereo, then the side chain

enum Configuration
{
    defaultState,
    oversampledSoul,      // OS SW, Soul, OverDrive 50
    everyStageLimiter,    // every stage on, limiter mode 1
    everyStageClipper     // every stage on, limiter mode 2
};

void set (PluginProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void configure (PluginProcessor& p, int configuration)
{
    if (configuration == defaultState)
        return;

    set (p, ids::osSwitch, 1.0f);
    set (p, ids::soul, 1.0f);
    set (p, ids::overDrive, 50.0f);
    if (configuration == oversampledSoul)
        return;

    set (p, ids::lookAhead, 1.0f);
    set (p, ids::scSwitch, 1.0f);
    set (p, ids::limiterMode, configuration == everyStageLimiter ? 1.0f : 2.0f);
    set (p, ids::hiss, 1.0f);
    set (p, ids::hammer, 2.0f);
    set (p, ids::scHpf, 3.0f);
    set (p, ids::dynamics, 50.0f);
    set (p, ids::bias, 6.0f);
    set (p, ids::mix, 30.0f);
}

// A 0 dBFS 110 Hz tone with a slow tremolo and a little noise keeps the detectors,
// the limiter and the clipper moving.
template <typename Sample>
juce::AudioBuffer<Sample> testSignal (int secondOfAudio)
{
    juce::AudioBuffer<Sample> source (hostChannels, secondOfAudio);
    juce::Random random (5);
    for (int i = 0; i < secondOfAudio; ++i)
    {
        const double t = i / (double) secondOfAudio;
        const double v = std::sin (juce::MathConstants<double>::twoPi * 110.0 * t)
                             * (0.55 + 0.45 * std::sin (juce::MathConstants<double>::twoPi * 3.0 * t))
                         + 0.02 * (2.0 * random.nextDouble() - 1.0);
        for (int c = 0; c < hostChannels; ++c)
            source.setSample (c, i, (Sample) (c % 2 == 0 ? v : 0.8 * v));
    }
    return source;
}

/** One second of the source through the processor in host blocks. Not inlined,
    so that a profiler can collect this part alone. */
template <typename Sample>
__attribute__ ((noinline)) void processOneSecond (PluginProcessor& processor, const juce::AudioBuffer<Sample>& source,
                                                  juce::AudioBuffer<Sample>& block, juce::MidiBuffer& midi)
{
    const int blockSize = block.getNumSamples();
    for (int start = 0; start + blockSize <= source.getNumSamples(); start += blockSize)
    {
        for (int c = 0; c < hostChannels; ++c)
            block.copyFrom (c, 0, source, c, start, blockSize);
        processor.processBlock (block, midi);
    }
}

/** The first seconds after a prepare: the filters glide onto their designs. */
template <typename Sample>
__attribute__ ((noinline)) void warmUp (PluginProcessor& processor, const juce::AudioBuffer<Sample>& source,
                                        juce::AudioBuffer<Sample>& block, juce::MidiBuffer& midi)
{
    constexpr int warmUpSeconds = 2;
    const int blockSize = block.getNumSamples();
    for (int second = 0; second < warmUpSeconds; ++second)
        for (int start = 0; start + blockSize <= source.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<Sample> piece (block.getArrayOfWritePointers(), hostChannels, 0, blockSize);
            for (int c = 0; c < hostChannels; ++c)
                piece.copyFrom (c, 0, source, c, start, blockSize);
            processor.processBlock (piece, midi);
        }
}

template <typename Sample, int rate = 48000>
void processorStereo (benchmark::State& state)
{
    constexpr double benchRate = (double) rate;
    const int blockSize = (int) state.range (0);
    auto processor = std::make_unique<PluginProcessor>();
    processor->setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                      : juce::AudioProcessor::singlePrecision);
    configure (*processor, (int) state.range (1));
    processor->prepareToPlay (benchRate, blockSize);

    const auto source = testSignal<Sample> (rate);
    juce::AudioBuffer<Sample> block (hostChannels, blockSize);
    juce::MidiBuffer midi;

    // Steady state: a session runs long after its prepare.
    warmUp (*processor, source, block, midi);

    for (auto _ : state)
    {
        processOneSecond (*processor, source, block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        benchmark::ClobberMemory();
    }

    state.counters["realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void configurations (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "config" });
    for (const int configuration : { defaultState, oversampledSoul, everyStageLimiter, everyStageClipper })
        for (const int blockSize : { 64, 512 })
            b->Args ({ blockSize, configuration });
    b->Unit (benchmark::kMillisecond);
}
} // namespace

// config: 0 default state, 1 OS SW + Soul + OverDrive 50, 2 every stage with the
// limiter, 3 every stage with the clipper.
BENCHMARK_TEMPLATE (processorStereo, double)->Apply (configurations);
BENCHMARK_TEMPLATE (processorStereo, float)->Apply (configurations);
// The same at 96 kHz: still one second of audio per iteration.
BENCHMARK_TEMPLATE (processorStereo, float, 96000)->Apply (configurations);
