// The chain against renders kept from an earlier build (tests/data/null, written
// by y52nullref; scripts/null-references.sh regenerates them at any commit): a
// faster form of the arithmetic may change the output only far below the 24-bit
// floor, and the paths that only delay (bypass, the dry signal) and silence stay
// exact.

#include "tools/null/NullRender.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
constexpr double peakLimitDb = -120.0;
constexpr double rmsLimitDb = -140.0;

juce::File referenceDir() { return juce::File (Y52_TEST_DATA_DIR).getChildFile ("null"); }

juce::String describe (const nullrender::Configuration& c, double rate, bool doublePrecision)
{
    return juce::String (c.name) + " at " + juce::String ((int) rate) + (doublePrecision ? " double" : " float");
}

/** The input's main channels delayed by samples. */
juce::AudioBuffer<double> delayed (const juce::AudioBuffer<double>& input, int samples)
{
    juce::AudioBuffer<double> out (nullrender::channels, input.getNumSamples());
    out.clear();
    for (int c = 0; c < nullrender::channels; ++c)
        for (int j = samples; j < input.getNumSamples(); ++j)
            out.setSample (c, j, input.getSample (c, j - samples));
    return out;
}

/** The first sample (of either channel) that is not zero. */
int firstSound (const juce::AudioBuffer<double>& b)
{
    for (int j = 0; j < b.getNumSamples(); ++j)
        for (int c = 0; c < nullrender::channels; ++c)
            if (b.getSample (c, j) != 0.0)
                return j;
    return b.getNumSamples();
}

void expectIdentical (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b, const juce::String& what,
                      int from = 0)
{
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples()) << what;
    for (int c = 0; c < nullrender::channels; ++c)
        for (int j = from; j < a.getNumSamples(); ++j)
            if (a.getSample (c, j) != b.getSample (c, j))
            {
                ADD_FAILURE() << what << ": channel " << c << " sample " << j << " is " << a.getSample (c, j)
                              << ", expected " << b.getSample (c, j);
                return;
            }
}
} // namespace

TEST (ChainNull, EveryConfigurationMatchesItsReferenceWithinTheTolerance)
{
    // The worst differences are printed, so that a change of the arithmetic shows
    // how much of the tolerance it takes.
    double worstPeakDb = -1000.0, worstRmsDb = -1000.0;
    juce::String worstPeakWhere, worstRmsWhere;

    for (const auto& configuration : nullrender::configurations())
        for (double rate : nullrender::rates)
        {
            juce::MemoryBlock data;
            const auto file = referenceDir().getChildFile (nullrender::referenceName (configuration, rate));
            ASSERT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();
            const auto reference = nullrender::decode (data, nullrender::corpusLength (rate));
            ASSERT_GT (reference.getNumSamples(), 0) << file.getFullPathName() << " has the wrong size";

            for (bool doublePrecision : { true, false })
            {
                const auto d = nullrender::difference (nullrender::renderCorpus (configuration, rate, doublePrecision),
                                                       reference);
                EXPECT_LE (d.peakDb, peakLimitDb) << describe (configuration, rate, doublePrecision);
                EXPECT_LE (d.rmsDb, rmsLimitDb) << describe (configuration, rate, doublePrecision);
                if (d.peakDb > worstPeakDb)
                {
                    worstPeakDb = d.peakDb;
                    worstPeakWhere = describe (configuration, rate, doublePrecision);
                }
                if (d.rmsDb > worstRmsDb)
                {
                    worstRmsDb = d.rmsDb;
                    worstRmsWhere = describe (configuration, rate, doublePrecision);
                }
            }
        }

    std::cout << "worst peak difference " << worstPeakDb << " dBFS (" << worstPeakWhere << "), worst RMS difference "
              << worstRmsDb << " dBFS (" << worstRmsWhere << ")" << std::endl;
}

TEST (ChainNull, BypassDryPathAndSilenceStayExact)
{
    for (const auto& configuration : nullrender::configurations())
        for (double rate : nullrender::rates)
            for (bool doublePrecision : { true, false })
            {
                const auto what = describe (configuration, rate, doublePrecision);
                const auto input = nullrender::corpus (rate);
                const auto run = [&] (PluginProcessor& p, const juce::AudioBuffer<double>& in, bool hostBypass)
                {
                    return doublePrecision ? nullrender::render<double> (p, in, rate, hostBypass)
                                           : nullrender::render<float> (p, in, rate, hostBypass);
                };

                {
                    // The host's bypass takes the channels' delay lines whatever Soul says, so
                    // its delay is not always the reported latency: it is a delayed copy.
                    auto p = nullrender::makeProcessor (configuration, rate, doublePrecision);
                    const auto out = run (*p, input, true);
                    expectIdentical (out, delayed (input, firstSound (out)), what + ", host bypass");
                }
                {
                    auto withBypass = configuration;
                    withBypass.settings.push_back ({ ids::bypass, 1 });
                    auto p = nullrender::makeProcessor (withBypass, rate, doublePrecision);
                    expectIdentical (run (*p, input, false), delayed (input, p->getLatencySamples()),
                                     what + ", Bypass on");
                }
                {
                    // Mix 100 % is the dry signal alone, once the mix has glided there.
                    auto dryOnly = configuration;
                    dryOnly.settings.push_back ({ ids::mix, 100 });
                    auto p = nullrender::makeProcessor (dryOnly, rate, doublePrecision);
                    expectIdentical (run (*p, input, false), delayed (input, p->getLatencySamples()),
                                     what + ", Mix 100", 2 * nullrender::blockSize);
                }
                {
                    juce::AudioBuffer<double> silent (input.getNumChannels(), input.getNumSamples());
                    silent.clear();
                    auto p = nullrender::makeProcessor (configuration, rate, doublePrecision);
                    expectIdentical (run (*p, silent, false), delayed (silent, 0), what + ", silence");
                }
            }
}
