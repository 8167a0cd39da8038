/*
 * Checks that the processor leaves the heap alone while it processes. Each rig is set up and
 * prepared, then takes a list of block lengths twice, and the allocations of the second pass are
 * counted, in double and then in single precision. An allocations::Scope marks the stretch that
 * counts, so the buffers the helper needs are made before it opens.
 */
#include "AllocationCounter.h"
#include "ProcessorRig.h"

namespace
{
using rig::ProcessorRig;

struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> parameters;
};

template <typename Sample>
long allocationsWhileProcessing (ProcessorRig& r, const std::vector<int>& blockLengths)
{
    const int channels = r->getTotalNumInputChannels();
    // No block length may exceed these 4096 samples, as each block is a view of their start.
    juce::AudioBuffer<Sample> storage (channels, 4096);
    juce::Random random (9);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < storage.getNumSamples(); ++i)
            storage.setSample (c, i, (Sample) (0.9 * (2.0 * random.nextDouble() - 1.0)));
    juce::MidiBuffer midi;

    const auto run = [&]
    {
        for (const int n : blockLengths)
        {
            // The block refers to storage instead of owning samples, so it needs no heap of its
            // own, and the second pass gets what the first one left there.
            juce::AudioBuffer<Sample> block (storage.getArrayOfWritePointers(), channels, 0, n);
            r->processBlock (block, midi);
        }
    };

    run();   // the first blocks after prepare: nothing is left to happen for the first time
    allocations::Scope scope;
    run();
    return scope.count();
}
} // namespace

// After prepare, processBlock never touches the heap: in either precision, for
// blocks of any length (longer than prepared ones too), with every stage.
TEST (ProcessorAllocation, ProcessBlockAllocatesNothingAfterPrepare)
{
    if (! allocations::isAvailable())
        GTEST_SKIP() << "the sanitizers provide their own allocator";

    {
        // The counter itself sees what this thread allocates.
        allocations::Scope scope;
        // Without this check a counter that saw nothing would let the zeros expected below pass.
        juce::AudioBuffer<double> allocates (2, 100);
        EXPECT_GT (scope.count(), 0);
    }

    const Setting settings[] {
        { "default", {} },
        { "every stage", { { ids::osSwitch, 1 }, { ids::soul, 1 }, { ids::overDrive, 50 }, { ids::lookAhead, 1 },
                           { ids::scSwitch, 1 }, { ids::limiterMode, 1 }, { ids::hiss, 1 }, { ids::hammer, 2 },
                           { ids::bias, 6 }, { ids::mix, 40 }, { ids::phaseFlip, 1 }, { ids::scHpf, 5 },
                           { ids::dynamics, 50 } } },
        { "clipper, own oversampler, bypass", { { ids::osSwitch, 1 }, { ids::osType, 0 }, { ids::soul, 1 },
                                                { ids::limiterMode, 2 }, { ids::hammer, 1 }, { ids::bypass, 1 } } },
    };

    for (const double rate : { 48000.0, 96000.0 })
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (juce::String (setting.name) + " at " + juce::String (rate) + " Hz");
            ProcessorRig r (rate, 512);
            for (const auto& [id, value] : setting.parameters)
                r.set (id, value);
            r.prepare();

            // 1000 goes beyond the prepared 512, so without Hammer it runs as pieces of 512 and
            // 488.
            const std::vector<int> lengths { 512, 1, 64, 333, 512, 1000, 7 };
            EXPECT_EQ (allocationsWhileProcessing<double> (r, lengths), 0);
            EXPECT_EQ (allocationsWhileProcessing<float> (r, lengths), 0);
        }
}
