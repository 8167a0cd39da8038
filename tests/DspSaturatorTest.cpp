/*
 * Tests a saturator that moves from its dry input to one of two curves as its drive ramps up, then
 * the pair and quad that combine such stages. The fixture ties one saturator to its own host at 48
 * kHz, and successive feed calls continue the same ramps and filters. Numeric tests compare with
 * tabulated or exponential values. Equivalence tests send copies of one signal through twin
 * objects by two routes and demand identical samples, so both twins must get the same settings and
 * the same sample order within each channel.
 */
#include "DspTestSignals.h"

#include "dsp/saturation/SaturationPair.h"
#include "dsp/saturation/SaturationQuad.h"
#include "dsp/saturation/Y_418.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
const juce::dsp::ProcessSpec spec { rate, 512, 2 };
// 48000 * 0.05 gives 2400 samples, the length of a full drive ramp. Tests that need a settled
// drive must feed at least this many to the channel they read.
const int rampSamples = (int) std::floor (rate * 0.05);

struct Saturator
{
    explicit Saturator (int shape, float cutoff = 20.0f)
    {
        // The offset filter's coefficient follows the host's rate rather than the one in spec, so
        // the host must know its rate before prepare and setCutoff run.
        host.setSampleRate (rate);
        sat->prepare (spec);
        sat->setShape (shape);
        sat->setCutoff (cutoff);
    }

    /** Constant input through `run`, one sample at a time; returns the last output. */
    double feed (double value, int samples, int channel = 0)
    {
        // This is also the result when samples is 0, in which case the saturator does not advance.
        double y = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            // run overwrites its argument with the output, so the input has to be loaded again for
            // each sample.
            y = value;
            sat->run (y, channel);
        }
        return y;
    }

    // Must stay declared above sat: members are built in order, and sat's initialiser passes this
    // host's address. It also means the host is destroyed after the saturator.
    stk::DSPHost host;
    std::unique_ptr<Y_418> sat = makeY_418 (&host);
};
} // namespace

TEST (Y_418, UntouchedSaturatorIsAnExactPassThrough)
{
    Saturator s (1);
    auto x = dsptest::sine (3, 4096, 440.0, rate, 0.9);
    const auto original = x;
    // No drive has been set, so both routes must return the input bit for bit: x takes the block
    // route here, and the loop sends the same samples through run.
    s.sat->process (x);
    for (int i = 0; i < 4096; ++i)
    {
        double v = original.getSample (0, i);
        s.sat->run (v, 0);
        ASSERT_EQ (v, original.getSample (0, i));
        ASSERT_EQ (x.getSample (0, i), original.getSample (0, i));
        ASSERT_EQ (x.getSample (1, i), original.getSample (1, i));
    }
}

TEST (Y_418, HardCurveAtTabulatedPoints)
{
    Saturator s (0);
    struct Point { double in; float out; };
    // The curve is odd and flat from 1.0 upwards: 1.0, 2.0 and a million all give 0.63095737,
    // which is curveGainDown. Below that it lifts the level, as 0.5 becomes 0.61537248.
    for (const auto& p : { Point { 1.0, 0.63095737f }, Point { 2.0, 0.63095737f }, Point { 1.0e6, 0.63095737f },
                           Point { -1.0, -0.63095737f }, Point { -7.5, -0.63095737f },
                           Point { 0.5, 0.61537248f }, Point { 0.0, 0.0f } })
        EXPECT_FLOAT_EQ ((float) s.sat->shapeHard (p.in, 0), p.out) << "input " << p.in;

    EXPECT_FLOAT_EQ (Y_418::curveGainDown, 0.63095737f);
    EXPECT_FLOAT_EQ (Y_418::curveGainUp, 1.5848932f);
}

TEST (Y_418, DriveFadesInOverFiftyMillisecondsToTheCurveAlone)
{
    Saturator s (0);
    s.sat->setDrive (1.0f);

    // The first sample is still almost dry; after the ramp the output is the curve.
    double first = 0.5;
    s.sat->run (first, 0);
    // Dry and fully shaped outputs lie about 0.115 apart here, so this tolerance allows less than
    // one percent of the way to the curve.
    EXPECT_NEAR (first, 0.5, 1.0e-3);

    const double settled = s.feed (0.5, rampSamples);
    EXPECT_FLOAT_EQ ((float) settled, 0.61537248f);

    // The right channel has its own drive ramp: it starts again from the dry sample.
    double right = 0.5;
    s.sat->run (right, 1);
    EXPECT_NEAR (right, 0.5, 1.0e-3);

    // A third channel passes untouched.
    double third = 0.5;
    s.sat->run (third, 2);
    EXPECT_EQ (third, 0.5);
}

TEST (Y_418, DriveZeroStillRunsAndFadesOut)
{
    Saturator s (0);
    s.sat->setDrive (1.0f);
    s.feed (0.5, rampSamples);

    s.sat->setDrive (0.0f);
    // A drive of zero must not switch the per-sample body off at once, or the fade would be cut
    // short with a jump.
    EXPECT_EQ (s.sat->perSample, &Y_418::processSample);
    const double midway = s.feed (0.5, rampSamples / 2);
    EXPECT_GT (midway, 0.5 + 1.0e-3);
    EXPECT_EQ (s.feed (0.5, rampSamples), 0.5);  // hard curve of 0 is 0: exactly dry
}

TEST (Y_418, DriveAndShapeSetters)
{
    Saturator s (0);
    struct Case { float in, stored; };
    // The stored drive is limited to 0 to 1, and values up to and including 0.0001 become exactly
    // 0.
    for (const auto& c : { Case { 2.0f, 1.0f }, Case { 0.00005f, 0.0f }, Case { 0.0001f, 0.0f },
                           Case { -3.0f, 0.0f }, Case { 0.6f, 0.6f } })
    {
        s.sat->setDrive (c.in);
        EXPECT_EQ (s.sat->drive, c.stored) << c.in;
    }

    s.sat->setShape (1);
    EXPECT_EQ (s.sat->shaper, &Y_418::shapeSine);
    // Sent while the sine curve is active, so that keeping the current curve can be told apart
    // from falling back to the hard one.
    s.sat->setShape (5);
    EXPECT_EQ (s.sat->shape, 5);
    EXPECT_EQ (s.sat->shaper, &Y_418::shapeSine);   // another value keeps the curve
    s.sat->setShape (0);
    EXPECT_EQ (s.sat->shaper, &Y_418::shapeHard);
}

TEST (Y_418, SineCurveRemovesItsOffsetWithTheOnePoleTimeConstant)
{
    for (float cutoff : { 20.0f, 11.0f })
    {
        Saturator s (1, cutoff);
        s.sat->setDrive (1.0f);

        // Silence stays (almost) silent: the offset filters start on the curve's offset.
        EXPECT_NEAR (s.feed (0.0, 4 * rampSamples), 0.0, 1.0e-6);

        // A step of the input: the shaped part decays like a one-pole at the cutoff.
        const double start = s.feed (0.3, 1);
        // One time constant in samples: 382 at 20 Hz and 694 at 11 Hz. The step's first sample is
        // already spent on start, so tau - 1 more are fed before the ratio is compared with 1/e.
        const int tau = (int) std::lround (rate / (juce::MathConstants<double>::twoPi * cutoff));
        const double later = s.feed (0.3, tau - 1);
        EXPECT_NEAR (later / start, std::exp (-1.0), 0.01) << cutoff;
        EXPECT_NEAR (s.feed (0.3, (int) rate), 0.0, 1.0e-3) << cutoff;
    }
}

TEST (Y_418, OffsetFilterFollowsTheHostBaseRateAndTheSharedCutoff)
{
    stk::DSPHost host;
    host.setSampleRate (96000.0);
    // No setCutoff call follows, so the new saturator has to pick up this shared value. It
    // outlives the test; pair.prepare below moves it to 20.
    sharedOnePoleCutoff = 11.0f;
    auto sat = makeY_418 (&host);
    sat->prepare ({ 2.0 * 96000.0, 512, 2 });   // inside a 2x oversampled callback
    EXPECT_FLOAT_EQ (sat->dcLeft.coefficient, (float) std::exp (-6.283185307179586 * 11.0 / 96000.0));

    SaturationPair pair (&host);
    pair.prepare (spec, 0.0f);
    EXPECT_EQ (sharedOnePoleCutoff.load(), 20.0f);
    // The pair is prepared with a 48 kHz spec but its host runs at 96 kHz; the expected
    // coefficient uses the host's rate.
    EXPECT_FLOAT_EQ (pair.sine->dcRight.coefficient, (float) std::exp (-6.283185307179586 * 20.0 / 96000.0));
}

TEST (Y_418, BlockPathEqualsThePerSampleBody)
{
    // Both curves, mono and stereo, whole runs and short odd pieces; the drive
    // glides over the first 2400 samples, then holds.
    struct Case
    {
        int shape, channels, piece;
    };
    // Pieces of 37 put the end of the ramp, sample 2400, inside a piece (64 * 37 = 2368) and leave
    // a last piece of 3 samples.
    const Case cases[] { { 0, 2, 3000 }, { 1, 2, 3000 }, { 0, 1, 3000 }, { 1, 1, 3000 }, { 1, 2, 37 }, { 1, 1, 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << ", " << c.channels << " channels, pieces of " << c.piece);
        Saturator a (c.shape), b (c.shape);
        a.sat->setDrive (0.7f);
        b.sat->setDrive (0.7f);

        auto x = dsptest::sine (c.channels, 3000, 220.0, rate, 1.3);
        auto y = x;
        dsptest::inPieces (x, { c.piece }, [&] (juce::AudioBuffer<double>& piece) { a.sat->process (piece); });
        // The reference runs the whole of channel 0 before channel 1, which can match the block
        // route only while each channel keeps its own ramp and filter state.
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < 3000; ++i)
                b.sat->run (*y.getWritePointer (ch, i), ch);

        dsptest::expectSameSamples (x, y);
    }
}

TEST (Y_418, TwoPairsInOneRunEqualEachPairAlone)
{
    // Different drives and cutoffs, so that a lane mixed up with another shows.
    Saturator a (1), b (1, 35.0f), c (1), d (1, 35.0f);
    // a and c are twins, as are b and d: the first of each goes through the joint call, the second
    // is processed alone.
    a.sat->setDrive (0.3f);
    c.sat->setDrive (0.3f);
    b.sat->setDrive (0.8f);
    d.sat->setDrive (0.8f);

    auto first = dsptest::sine (2, 3000, 220.0, rate, 0.9);
    auto second = dsptest::sine (2, 3000, 530.0, rate, 1.1);
    auto firstAlone = first, secondAlone = second;
    for (int start = 0; start < 3000; start += 700)
    {
        // Gives four runs of 700 and a last one of 200. The ramps end 300 samples into the fourth
        // run, so the change to a steady drive happens mid-run.
        const int n = juce::jmin (700, 3000 - start);
        Y_418::processTwoPairs (*a.sat, first.getWritePointer (0, start), first.getWritePointer (1, start), *b.sat,
                                second.getWritePointer (0, start), second.getWritePointer (1, start), n);
        c.sat->processChannels (firstAlone.getWritePointer (0, start), firstAlone.getWritePointer (1, start), n);
        d.sat->processChannels (secondAlone.getWritePointer (0, start), secondAlone.getWritePointer (1, start), n);
    }
    dsptest::expectSameSamples (first, firstAlone);
    dsptest::expectSameSamples (second, secondAlone);
}

//==============================================================================
TEST (SaturationPair, ZeroDrivesGiveTheTrimAlone)
{
    stk::DSPHost host;
    host.setSampleRate (rate);
    SaturationPair pair (&host);
    pair.prepare (spec, 0.0f);

    auto x = dsptest::sine (2, 512, 1000.0, rate);
    const auto original = x;
    pair.process (x);
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (x.getSample (1, i), original.getSample (1, i) * 0.98855309, 1.0e-7);

    // Hard then sine: driven, the pair differs from the trimmed input.
    pair.setDrive (0.5f, 0.5f);
    for (int block = 0; block < 10; ++block)
        pair.process (x);
    EXPECT_GT (std::abs (x.getSample (0, 100) - original.getSample (0, 100) * 0.98855309), 1.0e-3);
}

TEST (SaturationQuad, ToneSetsChainsAndGain)
{
    stk::DSPHost host;
    host.setSampleRate (rate);

    // Equal drives in both chains: a - b = 0 and the gain is 1.
    SaturationQuad equal (&host);
    equal.prepare (spec);
    equal.setTone (0.0f, 0.4f, 0.6f);
    auto x = dsptest::sine (2, 4096, 300.0, rate, 0.8);
    const auto original = x;
    // Exact equality is expected, not just closeness: equal chains produce the same bits, so their
    // difference is exactly zero.
    equal.process (x);
    dsptest::expectSameSamples (x, original);

    // The channel settings give gain 10^-0.002375 and chain A 0.00418 hotter.
    SaturationQuad quad (&host);
    quad.prepare (spec);
    quad.setTone (0.019f, 0.023f, 0.023f);
    EXPECT_FLOAT_EQ (quad.gain, 0.99454629f);
    EXPECT_FLOAT_EQ (quad.hardA->drive, 0.02718f);
    EXPECT_FLOAT_EQ (quad.sineB->drive, 0.023f);

    // Block path in pieces equals the whole-buffer path.
    SaturationQuad other (&host);
    other.prepare (spec);
    other.setTone (0.019f, 0.023f, 0.023f);
    auto y = dsptest::sine (2, 1000, 300.0, rate, 0.8);
    auto z = y;
    quad.process (y);
    // 1000 samples make three pieces of 333 and one of a single sample. The block is a view of the
    // piece, so the results land in z.
    dsptest::inPieces (z, { 333 }, [&] (juce::AudioBuffer<double>& piece) {
        juce::dsp::AudioBlock<double> block (piece);
        other.processBlock (block);
    });
    dsptest::expectSameSamples (y, z);
}
