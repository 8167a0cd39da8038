#include "DspTestSignals.h"
#include "processor/SubBlockSize.h"
#include "ProcessorRig.h"

namespace
{
using rig::ProcessorRig;

constexpr double rate = 48000.0;

/** Every stage on: oversampling, Soul, OverDrive, look-ahead, the clipper, Hiss,
    Bias and a low threshold, so that every part of the chain does something. */
void everyStageOn (ProcessorRig& r)
{
    r.set (ids::osSwitch, 1.0f);
    r.set (ids::soul, 1.0f);
    r.set (ids::overDrive, 50.0f);
    r.set (ids::lookAhead, 1.0f);
    r.set (ids::limiterMode, 2.0f);
    r.set (ids::hiss, 1.0f);
    r.set (ids::bias, 9.0f);
    r.set (ids::threshold, -30.0f);
    r.set (ids::mix, 30.0f);
}

::testing::AssertionResult sameSamples (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (c, i) != b.getSample (c, i))
                return ::testing::AssertionFailure() << "channel " << c << " sample " << i << ": " << a.getSample (c, i)
                                                     << " against " << b.getSample (c, i);
    return ::testing::AssertionSuccess();
}
} // namespace

// A single-precision host gets the double-precision result, rounded once.
TEST (ProcessorBlocks, FloatAndDoubleHostsGetTheSameSound)
{
    ProcessorRig doubleHost, floatHost;
    for (auto* r : { &doubleHost, &floatHost })
    {
        r->makeDeterministic();
        everyStageOn (*r);
        r->prepare();
    }

    const auto in = rig::noise (2, 8 * 512, 0.7);
    const auto viaDouble = doubleHost.render<double> (in);
    auto viaFloat = floatHost.render<float> (in);

    auto rounded = viaDouble;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rounded.getNumSamples(); ++i)
            rounded.setSample (c, i, (double) (float) viaDouble.getSample (c, i));
    EXPECT_GT (rig::peak (viaDouble), 0.01);
    EXPECT_TRUE (sameSamples (viaFloat, rounded));
}

TEST (ProcessorBlocks, HammerPieceSizesFollowTheBlockLength)
{
    struct Case { float hammer; int n; int size; };
    for (const auto& c : { Case { 0, 4096, 4096 }, Case { 0, 7, 7 }, Case { 1, 1024, 512 }, Case { 2, 1024, 128 },
                           Case { 1, 1000, 128 }, Case { 2, 1000, 64 }, Case { 1, 256, 128 }, Case { 2, 255, 32 },
                           Case { 1, 128, 64 }, Case { 1, 127, 32 }, Case { 2, 16, 32 }, Case { 1, 1, 32 } })
        EXPECT_EQ (subBlockSize (c.hammer, c.n), c.size) << "Hammer " << c.hammer << ", " << c.n << " samples";
}

// Hammer 1 runs a 1000-sample block as 7 pieces of 128 and one of 104: exactly
// what a host handing over blocks of those lengths gets with Hammer 0. A block
// longer than the prepared maximum is run in prepared-size pieces the same way.
TEST (ProcessorBlocks, HammerAndOverlongBlocksRunAsShorterHostBlocks)
{
    const auto in = rig::noise (2, 4000, 0.8);

    const auto renderWith = [&] (float hammer, int maxBlock, const std::vector<int>& blocks)
    {
        ProcessorRig r (rate, maxBlock);
        r.makeDeterministic();
        everyStageOn (r);
        r.set (ids::hammer, hammer);
        r.prepare();
        return r.render (rig::Signal { in, {} }, blocks);
    };

    EXPECT_TRUE (sameSamples (renderWith (1.0f, 1000, { 1000 }),
                              renderWith (0.0f, 1000, { 128, 128, 128, 128, 128, 128, 128, 104 })));
    EXPECT_TRUE (sameSamples (renderWith (0.0f, 512, { 1300 }), renderWith (0.0f, 512, { 512, 512, 276 })));
}

// While SC SW is on, the side chain's first channel keys both channels (a mono
// side chain is widened, and of a stereo one only the first channel counts);
// with SC SW off the key is the main input.
TEST (ProcessorBlocks, SideChainKeysBothChannelsOnlyWhileItsSwitchIsOn)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    const auto quiet = rig::noise (2, 8 * 512, 0.01, 5);
    auto loudLeftOnly = rig::noise (2, 8 * 512, 0.9, 6);
    loudLeftOnly.clear (1, 0, loudLeftOnly.getNumSamples());

    struct Case { juce::AudioChannelSet sideChain; bool on; bool compressed; };
    for (const auto& c : { Case { mono, true, true }, Case { stereo, true, true }, Case { stereo, false, false } })
    {
        SCOPED_TRACE (c.sideChain.getDescription() + (c.on ? " side chain on" : " side chain off"));
        ProcessorRig r (rate, 512, stereo, c.sideChain);
        r.set (ids::threshold, -30.0f);
        r.set (ids::link, 0.0f);
        r.set (ids::scSwitch, c.on ? 1.0f : 0.0f);
        r.render (rig::Signal { quiet, loudLeftOnly }, { 512 });

        for (const double gr : { r->processor1.getGrLeft(), r->processor1.getGrRight() })
        {
            if (c.compressed)
                EXPECT_GT (gr, 10.0);
            else
                EXPECT_LT (gr, 0.5);
        }
    }
}

namespace
{
/** Every parameter at the start (or end) of its range; Bypass stays off so that
    the chain runs. */
void everyParameterAt (ProcessorRig& r, bool maximum)
{
    for (auto* parameter : r->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ranged->getParameterID() == ids::bypass)
            continue;
        ranged->setValueNotifyingHost (maximum ? 1.0f : 0.0f);
    }
}

juce::AudioBuffer<double> fullScale (int n)
{
    auto b = rig::noise (2, n, 1.0, 11);
    for (int i = 0; i < n; i += 7)
        b.setSample (0, i, i % 2 == 0 ? 1.0 : -1.0);
    return b;
}
} // namespace

// Silence and full-scale input at every supported rate, at the shortest and the
// longest blocks, with every parameter at its minimum, at its maximum, and with
// every stage on: the output is always finite.
TEST (ProcessorBlocks, OutputStaysFiniteAtEveryRateBlockSizeAndSetting)
{
    for (const double sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const int block : { 1, 4096 })
            for (int setting = 0; setting < 3; ++setting)
            {
                SCOPED_TRACE (juce::String (sampleRate) + " Hz, blocks of " + juce::String (block) + ", setting "
                              + juce::String (setting));
                ProcessorRig r (sampleRate, block);
                if (setting == 2)
                    everyStageOn (r);
                else
                    everyParameterAt (r, setting == 1);
                r.prepare();

                const int n = block == 1 ? 2048 : 3 * block;
                EXPECT_TRUE (rig::allFinite (r.render (rig::silence (2, n), block)));
                EXPECT_TRUE (rig::allFinite (r.render (fullScale (n), block)));
            }
}

// Each parameter alone at either end of its range, full-scale input, in stereo
// and in mono.
TEST (ProcessorBlocks, EachParameterAtEitherEndGivesFiniteOutput)
{
    const auto in = fullScale (4 * 512);
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        ProcessorRig r (rate, 512, layout, juce::AudioChannelSet::stereo());
        for (auto* parameter : r->getParameters())
        {
            for (const float end : { 0.0f, 1.0f })
            {
                SCOPED_TRACE (layout.getDescription() + ", " + parameter->getName (64)
                              + (end == 0.0f ? " at its minimum" : " at its maximum"));
                r.prepare();
                parameter->setValueNotifyingHost (end);
                EXPECT_TRUE (rig::allFinite (r.render (in)));
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
            }
        }
    }
}

// One NaN and one infinite input sample disturb the output for a moment only,
// whatever stages run: no filter, saturator or oversampler keeps them.
TEST (ProcessorBlocks, ANonFiniteInputSampleDoesNotStayInTheChain)
{
    for (int setting = 0; setting < 2; ++setting)
    {
        SCOPED_TRACE (setting == 0 ? "default state" : "every stage on");
        ProcessorRig r;
        if (setting == 1)
            everyStageOn (r);
        r.prepare();

        auto in = rig::noise (2, (int) rate, 0.5);
        in.setSample (0, 1000, std::numeric_limits<double>::quiet_NaN());
        in.setSample (1, 1200, std::numeric_limits<double>::infinity());
        auto out = r.render (in);
        juce::AudioBuffer<double> tail (out.getArrayOfWritePointers(), 2, (int) rate / 2, (int) rate / 2);
        EXPECT_TRUE (rig::allFinite (tail));
    }
}
