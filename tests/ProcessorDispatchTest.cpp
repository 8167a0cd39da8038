#include "processor/StepTables.h"
#include "ProcessorRig.h"

#include <limits>

namespace
{
using rig::ProcessorRig;

float subParameter (PluginProcessor& p, int index, int which = 1)
{
    return (which == 1 ? p.processor1 : p.processor2).getParameter (index);
}
} // namespace

// A restored state may carry "nan" or "inf": the parameter's default is stored and
// used instead, and the settings derived from it (table reads included) stay finite.
TEST (ProcessorDispatch, NonFiniteValuesBecomeTheParametersDefaults)
{
    ProcessorRig r;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case { const char* id; float value; Mirror mirror; float expected; };
    for (const auto& c : { Case { ids::threshold, nan, Mirror::threshold, -10.0f }, Case { ids::ratio, inf, Mirror::ratio, 2.0f },
                           Case { ids::knee, -inf, Mirror::knee, 0.0f }, Case { ids::attack, nan, Mirror::attack, 7.0f },
                           Case { ids::scHpf, nan, Mirror::scHpf, 0.0f }, Case { ids::overDrive, inf, Mirror::overDrive, 0.0f } })
    {
        SCOPED_TRACE (c.id);
        r->parameterChanged (c.id, c.value);
        EXPECT_EQ (r->mirror (c.mirror), c.expected);
    }

    EXPECT_EQ (subParameter (*r, SubProcessor::threshold), -10.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratio, 2), 1.0f);   // OverDrive 0: 1:1
    EXPECT_EQ (r->inputStage1.getParameter (Y64::ratio), steps::ratioCurveA[2]);
    EXPECT_TRUE (rig::allFinite (r.render (rig::noise (2, 2048, 0.9))));
}

// The output bank follows OS SW only while a limiter mode is selected, and its
// latency counts from the moment the mode selects it; OS Type is the channels'.
TEST (ProcessorDispatch, LimiterModeBringsInTheOutputBankAndItsLatency)
{
    ProcessorRig r;
    r.set (ids::limiterMode, 0.0f);
    r.set (ids::osSwitch, 1.0f);
    EXPECT_FALSE (r->bankB.enabled.load());
    EXPECT_EQ (r->getLatencySamples(), 49);

    r.set (ids::limiterMode, 1.0f);
    EXPECT_TRUE (r->bankB.enabled.load());
    EXPECT_EQ (r->getLatencySamples(), 98);

    r.set (ids::limiterMode, 0.0f);
    EXPECT_EQ (r->getLatencySamples(), 49);

    r.set (ids::osType, 0.0f);
    EXPECT_EQ (r->processor1.getBank().type.load(), OversamplerBank::ownTwoTimes);
    EXPECT_EQ (r->bankA.type.load(), OversamplerBank::fixedTwoTimes);
    EXPECT_EQ (r->bankB.type.load(), OversamplerBank::fixedTwoTimes);

    r.set (ids::osSwitch, 0.0f);
    r.set (ids::lookAhead, 1.0f);
    EXPECT_EQ (r->getLatencySamples(), 96);   // 2 ms at 48 kHz, whatever else is set
}

// The second channel's ratio runs from 1:1 at OverDrive 0 to the full curve value
// at 100 %, on the curve RatioFeel selects, and follows either at once.
TEST (ProcessorDispatch, SecondChannelRatioFollowsOverDriveAndRatioFeel)
{
    ProcessorRig r;
    r.set (ids::ratio, 3.0f);
    r.set (ids::ratioFeel, 0.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratio, 1), 3.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratio, 2), 1.0f);
    EXPECT_EQ (r->inputStage1.getParameter (Y64::ratio), steps::ratioCurveA[3]);

    r.set (ids::overDrive, 100.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratio, 2), steps::ratioCurveA[3]);
    r.set (ids::overDrive, 50.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratio, 2), 1.0f + 50.0f * (steps::ratioCurveA[3] - 1.0f) / 100.0f);
    r.set (ids::ratioFeel, 1.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratio, 2), 1.0f + 50.0f * (steps::ratioCurveB[3] - 1.0f) / 100.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::ratioFeel, 2), 1.0f);
}

// Step modes: the channels get the nearest step and the link mirror keeps it;
// switching a step mode re-applies the values at once.
TEST (ProcessorDispatch, StepModesHandOnTheNearestStepAndReapplyWhenSwitched)
{
    ProcessorRig r;
    r.set (ids::linkStep, 1.0f);
    r.set (ids::link, 40.0f);
    EXPECT_EQ (r->mirror (Mirror::link), 37.05f);
    EXPECT_EQ (subParameter (*r, SubProcessor::link), 37.05f);
    r.set (ids::linkStep, 0.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::link), 37.05f);   // the mirror, unchanged

    r.set (ids::stepMode, 1.0f);
    r.set (ids::release, 100.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::release), 83.7753f);
    r.set (ids::stepMode, 0.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::release), 100.0f);

    // Attack: the channels' value, the first input stage's attack and release.
    struct Case { float step; float attack; float channels; float stageAttack; float stageRelease; };
    for (const auto& c : { Case { 0, 1.5f, 1.5f, 1.5f, 1.618033f }, Case { 0, 7.0f, 7.0f, 7.0f, 2 * 6.85408f },
                           Case { 1, 7.0f, 6.85408f, 6.85408f, 2 * 6.85408f },
                           Case { 1, 2.5f, 2.157377f, 2.157377f, 2.157377f } })
    {
        SCOPED_TRACE (juce::String ("step ") + juce::String (c.step) + ", attack " + juce::String (c.attack));
        r.set (ids::stepMode, c.step);
        r.set (ids::attack, c.attack);
        EXPECT_EQ (r->mirror (Mirror::attack), c.attack);
        EXPECT_EQ (subParameter (*r, SubProcessor::attack), c.channels);
        EXPECT_EQ (r->inputStage1.getParameter (Y64::attack), c.stageAttack);
        EXPECT_EQ (r->inputStage1.getParameter (Y64::release), c.stageRelease);
    }
}

TEST (ProcessorDispatch, GainsThresholdsAndDynamicsReachTheirStages)
{
    ProcessorRig r;
    r.set (ids::txIn, -9.0f);
    EXPECT_EQ (r->txInRamp->target.load(), (double) std::pow (10.0f, -9.0f * 0.05f));   // single precision
    r.set (ids::makeup, 0.0f);
    EXPECT_EQ (r->makeupRamp->target.load(), 1.0);

    r.set (ids::threshold, -20.0f);
    EXPECT_EQ (r->inputStage1.getParameter (Y64::thresholdDb), -20.0f);
    EXPECT_EQ (r->inputStage2.getParameter (Y64::thresholdDb), (float) (-20.0 * 1.6180339));

    r.set (ids::dynamics, 50.0f);
    EXPECT_EQ (subParameter (*r, SubProcessor::dynamics, 2), -10.0f);

    r.set (ids::limiterThreshold, -6.0f);
    EXPECT_EQ (r->outputLimiter->threshold.load(), -6.0);
}

// Mix 100 % is the dry signal alone (here the input itself: nothing adds latency);
// with the Mix flag cleared the mix counts as 0 %, until the flag is set again.
TEST (ProcessorDispatch, ClearedMixFlagMeansWetOnly)
{
    ProcessorRig r;
    r.set (ids::mix, 100.0f);
    r.prepare();   // no 50 ms glide of the mix
    const auto in = rig::noise (2, 4 * 512, 0.3);
    const auto sameAsInput = [&] (const juce::AudioBuffer<double>& out)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 512; i < in.getNumSamples(); ++i)
                if (out.getSample (c, i) != in.getSample (c, i))
                    return false;
        return true;
    };

    EXPECT_TRUE (sameAsInput (r.render (in)));
    r->setParameterEnabled (ids::mix, 0);
    r.prepare();
    EXPECT_FALSE (sameAsInput (r.render (in)));
    r->setParameterEnabled (ids::mix, 1);
    r.prepare();
    EXPECT_TRUE (sameAsInput (r.render (in)));
}
