#include "ProcessorRig.h"

#include <atomic>
#include <thread>

namespace
{
using rig::ProcessorRig;

/** Every setting the dispatch derives, as plain numbers. */
std::vector<double> derivedSettings (PluginProcessor& p)
{
    std::vector<double> s;
    for (auto* sub : { &p.processor1, &p.processor2 })
    {
        for (int i = 0; i < SubProcessor::numParams; ++i)
            s.push_back (sub->getParameter (i));
        s.push_back (sub->latencySamples.load());
    }
    for (auto* stage : { &p.inputStage1, &p.inputStage2 })
        for (int i = 0; i < Y64::numParams; ++i)
            s.push_back (stage->getParameter (i));
    for (auto* bank : { &p.bankA, &p.bankB })
        s.push_back (bank->enabled.load() ? 1.0 : 0.0);
    for (auto* ramp : { p.txInRamp.get(), p.outRamp.get(), p.makeupRamp.get() })
        s.push_back (ramp->target.load());
    s.push_back (p.biasTarget.load());
    s.push_back (p.outputLimiter->threshold.load());
    s.push_back (p.outputLimiter->release.load());
    s.push_back (p.getChainLatency());
    for (int m = 0; m < (int) Mirror::count; ++m)
        s.push_back (p.mirror ((Mirror) m));
    return s;
}

/** A thread that sets its own parameters to random values from their ranges. */
struct Automation
{
    std::vector<const char*> ids;
    juce::Random random;

    void step (PluginProcessor& p)
    {
        auto* parameter = p.apvts.getParameter (ids[(size_t) random.nextInt ((int) ids.size())]);
        parameter->setValueNotifyingHost (random.nextFloat());
    }
};
} // namespace

// The host automates some parameters from the audio thread between blocks while
// the editor changes others (whose settings depend on the first ones) on its own
// thread. After every round the derived settings are what a calm re-apply of the
// final values gives, and no block ever came out non-finite.
TEST (ProcessorConcurrency, ParameterChangesFromTwoThreadsWhileBlocksRunLeaveConsistentSettings)
{
    ProcessorRig r (48000.0, 32);
    auto& p = *r;
    constexpr int rounds = 3000;
    constexpr int changesPerRound = 8;
    constexpr int changesPerBlock = 4;

    // Each thread's parameters steer settings that the other thread's also write.
    Automation host { { ids::overDrive, ids::soul, ids::osSwitch, ids::limiterMode, ids::stepMode, ids::ratioFeel,
                        ids::linkStep },
                      juce::Random (1) };
    Automation editorControls { { ids::ratio, ids::attack, ids::release, ids::link, ids::lookAhead, ids::osType,
                                  ids::mix },
                                juce::Random (3) };
    juce::AudioBuffer<double> buffer (4, 32);
    juce::MidiBuffer midi;
    juce::Random signal (2);
    bool finite = true;
    int inconsistentRounds = 0;

    for (int round = 0; round < rounds; ++round)
    {
        std::atomic<int> ready { 0 };
        const auto startTogether = [&ready]
        {
            ready.fetch_add (1);
            while (ready.load() < 2)
                std::this_thread::yield();
        };

        std::thread audio ([&]
        {
            startTogether();
            for (int k = 0; k < changesPerRound; ++k)
            {
                host.step (p);
                if (k % changesPerBlock != 0)
                    continue;
                for (int c = 0; c < 4; ++c)
                    for (int i = 0; i < 32; ++i)
                        buffer.setSample (c, i, 0.8 * (2.0 * signal.nextDouble() - 1.0));
                p.processBlock (buffer, midi);
                finite = finite && rig::allFinite (buffer);
            }
        });

        std::thread editor ([&]
        {
            startTogether();
            for (int k = 0; k < changesPerRound; ++k)
            {
                editorControls.step (p);
                if (k == changesPerRound / 2)
                    p.setParameterEnabled (ids::mix, round % 2);
            }
        });

        audio.join();
        editor.join();

        // Switching link Step SW off keeps the step the link mirror holds, so the
        // link is re-applied from its mirror.
        const auto settled = derivedSettings (p);
        for (const auto& id : p.parameterIds)
            p.parameterChanged (id, id == ids::link ? p.mirror (Mirror::link) : p.apvts.getRawParameterValue (id)->load());
        if (derivedSettings (p) != settled)
            ++inconsistentRounds;
    }

    EXPECT_TRUE (finite);
    EXPECT_EQ (inconsistentRounds, 0);
}

// The host reads the reported latency on the message thread while automation
// switches the latency on another thread: the report is written on the message
// thread too, so the two never race, and once the message loop has run it is
// the chain's latency.
TEST (ProcessorConcurrency, LatencySwitchedOnAnotherThreadIsReportedOnTheMessageThread)
{
    ProcessorRig r (48000.0, 64);
    auto& p = *r;
    std::atomic<bool> done { false };

    std::thread automation ([&]
    {
        juce::Random random (5);
        for (int k = 0; k < 2000; ++k)
            p.apvts.getParameter (k % 2 == 0 ? ids::lookAhead : ids::osSwitch)
                ->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);
        p.apvts.getParameter (ids::osSwitch)->setValueNotifyingHost (0.0f);
        p.apvts.getParameter (ids::lookAhead)->setValueNotifyingHost (1.0f);
        done = true;
    });

    int sum = 0;
    while (! done.load())
    {
        sum += p.getLatencySamples();   // as a host reads it
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    automation.join();
    EXPECT_GE (sum, 0);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (p.getChainLatency(), 96);   // 2 ms of look-ahead at 48 kHz
    EXPECT_EQ (p.getLatencySamples(), 96);
}
