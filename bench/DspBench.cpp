// Cost of the DSP building blocks on stereo 48 kHz audio. "cpu%" is the share of
// one core that the unit takes in real time (100 = all of it).

#include "dsp/core/DryWetStage.h"
#include "dsp/core/GainRamp.h"
#include "dsp/core/LatencyDelay.h"
#include "dsp/filters/API5500.h"
#include "dsp/filters/StereoBiquad.h"
#include "dsp/oversampling/OversamplerBank.h"
#include "dsp/saturation/SaturationPair.h"
#include "dsp/saturation/SaturationQuad.h"
#include "dsp/saturation/Y_418.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double rate = 48000.0;
constexpr int channels = 2;

// Fills both channels with a sine of amplitude 0.5 that steps 0.0456 rad per sample, about 348 Hz
// at 48 kHz. Channel 1 runs one radian ahead, so left and right never carry identical data. A
// block of 64 spans about 2.9 rad, under half a cycle.
juce::AudioBuffer<double> testSignal (int n)
{
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, 0.5 * std::sin (0.0456 * i + c));
    return b;
}

// Takes the block size from argument 0, the same one runBlocks reads, so a unit is prepared for
// exactly the block length it is then timed with.
juce::dsp::ProcessSpec specFor (const benchmark::State& state)
{
    return { rate, (juce::uint32) state.range (0), (juce::uint32) channels };
}

// Times body on one block per iteration. Callers build, prepare and warm up their unit first, so
// that work stays out of both the benchmark time and cpu%.
template <typename Body>
void runBlocks (benchmark::State& state, Body&& body)
{
    const int n = (int) state.range (0);
    auto source = testSignal (n);
    juce::AudioBuffer<double> block (channels, n);
    juce::ScopedNoDenormals noDenormals;
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        // The units work in place, so the input is restored every time; otherwise each pass would
        // process its own earlier output and the level would drift. The copy is inside the timed
        // loop and counts towards the result.
        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, source, c, 0, n);
        body (block);
        // Reading the last sample makes the result observable, so the compiler can't drop the
        // processing.
        benchmark::DoNotOptimize (block.getReadPointer (0)[n - 1]);
    }

    // Seconds of processing per second of audio, as a percentage.
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    // For example, 1,000,000 iterations of 64 frames are 1333 s of audio; if they took 2 s, cpu%
    // is 0.15.
    const double audioSeconds = (double) state.iterations() * n / rate;
    state.counters["cpu%"] = audioSeconds > 0.0 ? 100.0 * elapsed / audioSeconds : 0.0;
}
} // namespace

//==============================================================================
static void StereoBiquadSettled (benchmark::State& state)
{
    StereoBiquad filter (StereoBiquad::peak);
    filter.gain[0] = filter.gain[1] = 1.4f;
    filter.setFrequency (800.0f, 800.0f);
    filter.prepare (specFor (state));
    // 20000 frames are about 0.42 s at 48 kHz, run before runBlocks starts its clock.
    juce::AudioBuffer<double> warm (channels, 20000);
    warm.clear();
    filter.process (warm);   // past the glide
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { filter.process (b); });
}

static void StereoBiquadGliding (benchmark::State& state)
{
    StereoBiquad filter (StereoBiquad::peak);
    filter.setFrequency (800.0f, 800.0f);
    filter.prepare (specFor (state));
    bool up = false;
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) {
        // Drift-like: a new design every block keeps the coefficients gliding.
        up = ! up;
        // The first block gets 1.3, the next 1.1, and so on. The redesign in updateCoefficients is
        // part of the timed body, so its cost is included.
        filter.gain[0] = filter.gain[1] = up ? 1.3f : 1.1f;
        filter.updateCoefficients();
        filter.process (b);
    });
}

static void TransformerFilter (benchmark::State& state)
{
    API5500<double> filter ("BENCH");
    filter.cutoff = 18.0;
    filter.Q = 1.41;
    filter.prepare (specFor (state));
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { filter.processBuffer (b); });
}

//==============================================================================
template <int Shape>
static void Saturator (benchmark::State& state)
{
    // The saturator is given the host's address, so the host is declared first and is destroyed
    // last.
    stk::DSPHost host;
    host.setSampleRate (rate);
    auto sat = makeY_418 (&host);
    sat->prepare (specFor (state));
    sat->setShape (Shape);
    sat->setCutoff (20.0f);
    sat->setDrive (0.6f);
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { sat->process (b); });
}

static void SaturatorPerSampleCall (benchmark::State& state)
{
    // The owners' per-sample form: one call through the function pointer per sample.
    stk::DSPHost host;
    host.setSampleRate (rate);
    auto sat = makeY_418 (&host);
    sat->prepare (specFor (state));
    // Shape 1 and drive 0.6 match SaturatorSine, which also sets a cutoff.
    sat->setShape (1);
    sat->setDrive (0.6f);
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) {
        for (int c = 0; c < b.getNumChannels(); ++c)
        {
            auto* d = b.getWritePointer (c);
            // A stereo block of 64 makes 128 calls to run.
            for (int i = 0; i < b.getNumSamples(); ++i)
                sat->run (d[i], c);
        }
    });
}

static void SaturationPairBench (benchmark::State& state)
{
    stk::DSPHost host;
    host.setSampleRate (rate);
    SaturationPair pair (&host);
    pair.prepare (specFor (state), 0.0f);
    pair.setDrive (0.023f, 0.023f);
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { pair.process (b); });
}

static void SaturationQuadBench (benchmark::State& state)
{
    stk::DSPHost host;
    host.setSampleRate (rate);
    SaturationQuad quad (&host);
    quad.prepare (specFor (state));
    quad.setTone (0.019f, 0.023f, 0.023f);
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { quad.process (b); });
}

//==============================================================================
template <int Type>
static void OversamplingBank (benchmark::State& state)
{
    OversamplerBank bank;
    bank.type = Type;
    bank.enabled = true;
    bank.prepare (specFor (state));
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) {
        // The callback is a single multiply per sample, which keeps the figure close to the cost
        // of the bank itself.
        bank.process (b, [] (juce::dsp::AudioBlock<double>& block) { block.multiplyBy (0.999); });
    });
}

static void LatencyDelayBench (benchmark::State& state)
{
    LatencyDelay delay (500);
    delay.prepare (specFor (state));
    delay.setDelay (49.0);
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { delay.process (b); });
}

static void DryWetMix (benchmark::State& state)
{
    DryWetStage stage (4);
    stage.setWetProportion (0.7);
    stage.prepare (specFor (state));
    // runBlocks restores only its own block; this second input is made once, at the same length,
    // and passed to every call.
    auto wet = testSignal ((int) state.range (0));
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) { stage.process (b, wet); });
}

static void GainRampMoving (benchmark::State& state)
{
    auto ramp = makeGainRamp();
    bool up = false;
    runBlocks (state, [&] (juce::AudioBuffer<double>& b) {
        up = ! up;
        // The target alternates between 1.0 and 0.5, so no two blocks in a row ask for the same
        // gain.
        ramp->setTarget (up ? 1.0 : 0.5);
        ramp->process (b);
    });
}

// The expansion ends without a semicolon so that Name can be chained on. It takes one macro
// argument, so a template with two arguments would be split at its comma. Each function reads
// argument 0 as its block size and can't be registered without it.
#define Y52_DSP_BENCH(fn) BENCHMARK (fn)->Arg (64)->Arg (512)
Y52_DSP_BENCH (StereoBiquadSettled);
Y52_DSP_BENCH (StereoBiquadGliding);
Y52_DSP_BENCH (TransformerFilter);
// Name replaces the function's name in the report, with the block size still appended, as in
// SaturatorHard/64.
Y52_DSP_BENCH (Saturator<0>)->Name ("SaturatorHard");
Y52_DSP_BENCH (Saturator<1>)->Name ("SaturatorSine");
Y52_DSP_BENCH (SaturatorPerSampleCall);
Y52_DSP_BENCH (SaturationPairBench)->Name ("SaturationPair");
Y52_DSP_BENCH (SaturationQuadBench)->Name ("SaturationQuad");
Y52_DSP_BENCH (OversamplingBank<0>)->Name ("OversamplerOwn2x");
Y52_DSP_BENCH (OversamplingBank<1>)->Name ("OversamplerFixed2x");
Y52_DSP_BENCH (OversamplingBank<2>)->Name ("OversamplerAuto8x");
Y52_DSP_BENCH (LatencyDelayBench)->Name ("LatencyDelay");
Y52_DSP_BENCH (DryWetMix);
Y52_DSP_BENCH (GainRampMoving);
