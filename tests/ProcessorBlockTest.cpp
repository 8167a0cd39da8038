#include "DspTestSignals.h"
#include "processor/StepTables.h"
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

namespace
{
/** The processor with side chains it refuses from hosts (none, four channels), so
    that the key step can be driven with them. */
class AnySideChainProcessor : public PluginProcessor
{
public:
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto main = layouts.getMainInputChannelSet();
        return (main == juce::AudioChannelSet::mono() || main == juce::AudioChannelSet::stereo())
               && layouts.getMainOutputChannelSet() == main && layouts.inputBuses.size() == 2
               && layouts.getChannelSet (true, 1).size() <= 4;
    }
};
} // namespace

// The key per layout: the main input is quiet, the side chain loud in some of its
// channels; with the link at 0 each output channel is reduced only if its own key
// channel is loud. A side chain at least as wide as the input keys channel c from
// its channel c, a mono one keys every channel, none (or SC SW off) leaves the
// quiet input as the key.
TEST (ProcessorBlocks, SideChainKeyFollowsTheLayout)
{
    const int n = 8 * 512;
    const auto quiet = rig::noise (2, n, 0.01, 5);
    const auto loud = rig::noise (1, n, 0.9, 6);

    struct Case { int main, sideChain; unsigned loudChannels; bool switchOn; bool reducedL, reducedR; };
    const Case cases[] = {
        { 1, 0, 0u, true, false, false },
        { 1, 1, 1u, true, true, false },
        { 1, 2, 1u, true, true, false },
        { 1, 2, 2u, true, false, false },
        { 1, 2, 3u, true, true, false },
        { 1, 4, 1u, true, true, false },
        { 1, 4, 2u, true, false, false },
        { 2, 0, 0u, true, false, false },
        { 2, 1, 1u, true, true, true },
        { 2, 2, 1u, true, true, false },
        { 2, 2, 2u, true, false, true },
        { 2, 2, 3u, true, true, true },
        { 2, 2, 3u, false, false, false },
        { 2, 4, 1u, true, true, false },
        { 2, 4, 2u, true, false, true },
        { 2, 4, 3u, true, true, true },
        { 2, 4, 12u, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.main) + " in, side chain " + juce::String (c.sideChain) + " ch, loud mask "
                      + juce::String ((int) c.loudChannels) + (c.switchOn ? "" : ", SC SW off"));
        const auto sideChainSet = c.sideChain == 0 ? juce::AudioChannelSet::disabled()
                                                   : juce::AudioChannelSet::canonicalChannelSet (c.sideChain);
        ProcessorRig r (std::make_unique<AnySideChainProcessor>(), rate, 512,
                        juce::AudioChannelSet::canonicalChannelSet (c.main), sideChainSet);
        ASSERT_EQ (r.sideChainChannels(), c.sideChain);
        r.set (ids::threshold, -30.0f);
        r.set (ids::link, 0.0f);
        r.set (ids::scSwitch, c.switchOn ? 1.0f : 0.0f);

        juce::AudioBuffer<double> sideChain (juce::jmax (1, c.sideChain), n);
        for (int ch = 0; ch < sideChain.getNumChannels(); ++ch)
        {
            if ((c.loudChannels >> ch) & 1u)
                sideChain.copyFrom (ch, 0, loud, 0, 0, n);
            else
                sideChain.clear (ch, 0, n);
        }
        r.render (rig::Signal { quiet, sideChain }, { 512 });

        const double gr[] { r->processor1.getGrLeft(), r->processor1.getGrRight() };
        const bool reduced[] { c.reducedL, c.reducedR };
        for (int ch = 0; ch < c.main; ++ch)
        {
            if (reduced[ch])
                EXPECT_GT (gr[ch], 10.0) << "channel " << ch;
            else
                EXPECT_LT (gr[ch], 0.5) << "channel " << ch;
        }
    }
}

// The drift runs on audio time: a host rendering at full speed and one that
// waits between blocks (here longer than each block lasts) get the same output,
// and a ratio step reaches the compressor at the next ratio drift, within 39.06 ms
// of audio plus one block.
TEST (ProcessorBlocks, RatioChangeTimingIsTheSameAtAnyRenderSpeed)
{
    constexpr int block = 64;
    const auto in = dsptest::sine (2, (int) rate, 1000.0, rate, 0.5);
    const auto ratioCurve = [] (ProcessorRig& r)
    {
        return r.get (ids::ratioFeel) != 0.0f ? steps::ratioCurveB : steps::ratioCurveA;
    };

    struct Render { juce::AudioBuffer<double> out; int delaySamples = -1; };
    const auto renderWith = [&] (bool waitBetweenBlocks)
    {
        ProcessorRig r (rate, block);
        r.makeReproducible();
        r.set (ids::threshold, -30.0f);
        r.set (ids::ratio, 0.0f);
        r.prepare();

        const int changeAt = 100 * block;
        const int total = changeAt + (int) (0.06 * rate);
        Render result;
        result.out.setSize (2, total);
        for (int start = 0; start < total; start += block)
        {
            if (start == changeAt)
                r.set (ids::ratio, 6.0f);
            juce::AudioBuffer<double> piece (2, block);
            for (int c = 0; c < 2; ++c)
                piece.copyFrom (c, 0, in, c, start, block);
            const auto out = r.render (rig::Signal { piece, {} }, { block });
            for (int c = 0; c < 2; ++c)
                result.out.copyFrom (c, start, out, c, 0, block);

            const double target = (double) ratioCurve (r).back();
            if (start >= changeAt && result.delaySamples < 0
                && std::abs (r->processor1.getCompressor().ratio.load() / target - 1.0) < 0.0011)
                result.delaySamples = start - changeAt;

            if (waitBetweenBlocks && start >= changeAt - 40 * block)
                juce::Thread::sleep (2);   // 1.33 ms of audio per block
        }
        return result;
    };

    const auto fullSpeed = renderWith (false);
    const auto waiting = renderWith (true);
    EXPECT_TRUE (sameSamples (fullSpeed.out, waiting.out));
    EXPECT_EQ (fullSpeed.delaySamples, waiting.delaySamples);
    EXPECT_GE (fullSpeed.delaySamples, 0);
    EXPECT_LE (fullSpeed.delaySamples, (int) std::ceil (39.0 * 1.0015 * rate / 1000.0) + block);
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
