#pragma once

// A prepared processor driven as a host drives it: parameters set through the
// parameter objects, audio in host-sized blocks with the side chain after the
// main channels.

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace rig
{
/** A drift clock that stands still: the first block after prepare applies the
    drift, and it never moves again. */
inline std::int64_t frozenClock (std::int64_t) { return 0; }

/** Main and side-chain signals of one render, each channels x samples. */
struct Signal
{
    juce::AudioBuffer<double> main;
    juce::AudioBuffer<double> sideChain;
};

class ProcessorRig
{
public:
    explicit ProcessorRig (double rate = 48000.0, int maxBlock = 512,
                           const juce::AudioChannelSet& mainSet = juce::AudioChannelSet::stereo(),
                           const juce::AudioChannelSet& sideChainSet = juce::AudioChannelSet::stereo())
        : ProcessorRig (std::make_unique<PluginProcessor>(), rate, maxBlock, mainSet, sideChainSet)
    {
    }

    /** The same around a given processor (a test's subclass, say). */
    ProcessorRig (std::unique_ptr<PluginProcessor> processorToDrive, double rate, int maxBlock,
                  const juce::AudioChannelSet& mainSet, const juce::AudioChannelSet& sideChainSet)
        : processor (std::move (processorToDrive)), sampleRate (rate), maximumBlock (maxBlock)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (mainSet);
        layout.inputBuses.add (sideChainSet);
        layout.outputBuses.add (mainSet);
        const bool accepted = processor->setBusesLayout (layout);
        EXPECT_TRUE (accepted);
        prepare();
    }

    PluginProcessor& operator*() noexcept { return *processor; }
    PluginProcessor* operator->() noexcept { return processor.get(); }

    void prepare() { processor->prepareToPlay (sampleRate, maximumBlock); }

    /** A plain value in the parameter's own units, as a host sets it. */
    void set (const char* id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const char* id) const { return processor->apvts.getRawParameterValue (id)->load(); }

    /** Seeded drift and no transformer wobble (Sub SW on): two such rigs given the
        same settings, input and host blocks give the same output. */
    void makeReproducible()
    {
        for (auto* p : { &processor->processor1, &processor->processor2 })
            p->seedDrift (1);
        set (ids::sub, 1.0f);
    }

    /** Reproducible, and the drift stands still after the first block, so that
        renders in different host blocks give the same output too. */
    void makeDeterministic()
    {
        makeReproducible();
        for (auto* p : { &processor->processor1, &processor->processor2 })
            p->clock = &frozenClock;
    }

    int mainChannels() const { return processor->getChannelCountOfBus (true, 0); }
    int sideChainChannels() const { return processor->getChannelCountOfBus (true, 1); }

    /** Processes the signal in host blocks of the given lengths (cycled) and returns
        the main output. */
    template <typename Sample = double>
    juce::AudioBuffer<double> render (const Signal& in, const std::vector<int>& blockLengths)
    {
        const int mainCh = mainChannels(), scCh = sideChainChannels();
        const int total = in.main.getNumSamples();
        juce::AudioBuffer<double> out (mainCh, total);
        juce::AudioBuffer<Sample> block (juce::jmax (mainCh + scCh, processor->getTotalNumOutputChannels()),
                                         juce::jmax (1, *std::max_element (blockLengths.begin(), blockLengths.end())));
        juce::MidiBuffer midi;

        size_t k = 0;
        for (int start = 0; start < total;)
        {
            const int n = juce::jmin (blockLengths[k++ % blockLengths.size()], total - start);
            juce::AudioBuffer<Sample> host (block.getArrayOfWritePointers(), block.getNumChannels(), 0, n);
            host.clear();
            for (int c = 0; c < mainCh; ++c)
                for (int i = 0; i < n; ++i)
                    host.setSample (c, i, (Sample) in.main.getSample (juce::jmin (c, in.main.getNumChannels() - 1), start + i));
            for (int c = 0; c < scCh && in.sideChain.getNumChannels() > 0; ++c)
                for (int i = 0; i < n; ++i)
                    host.setSample (mainCh + c, i,
                                    (Sample) in.sideChain.getSample (juce::jmin (c, in.sideChain.getNumChannels() - 1), start + i));

            processor->processBlock (host, midi);

            for (int c = 0; c < mainCh; ++c)
                for (int i = 0; i < n; ++i)
                    out.setSample (c, i + start, (double) host.getSample (c, i));
            start += n;
        }
        return out;
    }

    template <typename Sample = double>
    juce::AudioBuffer<double> render (const juce::AudioBuffer<double>& main, int blockLength = 512)
    {
        return render<Sample> (Signal { main, {} }, std::vector<int> { blockLength });
    }

    std::unique_ptr<PluginProcessor> processor;
    double sampleRate;
    int maximumBlock;
};

/** Uniform noise in [-amplitude, amplitude), rounded to single precision so that
    float and double hosts receive the same samples. */
inline juce::AudioBuffer<double> noise (int channels, int n, double amplitude, juce::int64 seed = 3)
{
    juce::Random random (seed);
    juce::AudioBuffer<double> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, (double) (float) (amplitude * (2.0 * random.nextDouble() - 1.0)));
    return b;
}

inline juce::AudioBuffer<double> silence (int channels, int n)
{
    juce::AudioBuffer<double> b (channels, n);
    b.clear();
    return b;
}

inline bool allFinite (const juce::AudioBuffer<double>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

inline double peak (const juce::AudioBuffer<double>& b, int from = 0)
{
    double m = 0.0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = from; i < b.getNumSamples(); ++i)
            m = std::max (m, std::abs (b.getSample (c, i)));
    return m;
}
} // namespace rig
