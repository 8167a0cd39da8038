/*
 * Checks two filter classes, StereoBiquad and API5500, against analytic responses, fixed limits
 * and their own plain processing. Response tests send tones through a prepared filter and compare
 * the measured gain with a formula or a known value. Equality tests build twin filters with the
 * same settings, feed both the same signal, often in uneven pieces, and demand equal samples from
 * the combined pass and from the stages run in turn. Filters keep states and gliding coefficients
 * between calls, so the order of setup, prepare, runs and redesigns matters, and both twins must
 * go through the same sequence.
 */
#include "DspTestSignals.h"

#include "dsp/filters/API5500.h"
#include "dsp/filters/StereoBiquad.h"

#include <gtest/gtest.h>

using dsptest::Prototype;

namespace
{
constexpr double rate = 48000.0;
const juce::dsp::ProcessSpec stereoSpec { rate, 512, 2 };

// The coefficient glide from pass-through takes about 14,000 samples to land.
constexpr int settle = 30000;

// Picks the analytic curve for a filter type. The default branch serves the high shelf and also
// catches unlisted values, so a new type needs its own case here or it will be compared with a
// high shelf.
Prototype prototypeOf (std::uint32_t type)
{
    switch (type)
    {
        case StereoBiquad::lowPass:  return Prototype::lowPass;
        case StereoBiquad::highPass: return Prototype::highPass;
        case StereoBiquad::bandPass: return Prototype::bandPass;
        case StereoBiquad::peak:     return Prototype::peak;
        case StereoBiquad::lowShelf: return Prototype::lowShelf;
        default:                     return Prototype::highShelf;
    }
}

// Works on the caller's filter by reference, so states and glides carry over from one probe to the
// next. The rate is read from the filter, hence prepare has to come first, and settle is passed so
// that the gain is taken once the glide has landed.
double gainOf (StereoBiquad& filter, int channel, double frequencyHz)
{
    return dsptest::measuredGain ([&] (juce::AudioBuffer<double>& b) { filter.process (b); },
                                  channel, frequencyHz, filter.sampleRate, settle);
}
} // namespace

TEST (StereoBiquad, MeasuredResponseMatchesTheDesignForEveryType)
{
    struct Case { std::uint32_t type; float f0; float q; float gain; };
    // Gains are linear factors, not decibels: the low shelf's 10^0.2315 is about 1.704, or 4.63
    // dB. The 0.25 peak covers a cut as well as the boosts.
    const Case cases[] {
        { StereoBiquad::lowPass, 1000.0f, 0.707f, 1.0f },
        { StereoBiquad::lowPass, 200.0f, 2.0f, 1.0f },
        { StereoBiquad::highPass, 19.0f, 0.707f, 1.0f },
        { StereoBiquad::highPass, 3000.0f, 0.5f, 1.0f },
        { StereoBiquad::bandPass, 666.0f, 0.707f, 1.0f },
        { StereoBiquad::peak, 800.0f, 1.3f, 1.35f },
        { StereoBiquad::peak, 2520.0f, 0.707f, 0.25f },
        { StereoBiquad::lowShelf, 9000.0f, 0.707f, std::pow (10.0f, 0.2315f) },
        { StereoBiquad::highShelf, 700.0f, 0.707f, 2.0f },
    };

    for (const auto& c : cases)
    {
        StereoBiquad filter (c.type);
        // Fields are written directly and prepare comes last, with no setFrequency or
        // updateCoefficients call, so the case also relies on prepare making the design from the
        // values the fields hold.
        filter.q[0] = filter.q[1] = c.q;
        filter.gain[0] = filter.gain[1] = c.gain;
        filter.frequency[0] = filter.frequency[1] = c.f0;
        filter.prepare (stereoSpec);

        // Probes sit below, at and above the design frequency. Those outside 10 Hz to 20 kHz are
        // skipped: a 19 Hz high-pass loses its 4.75 Hz probe, and a 9000 Hz shelf loses the one at
        // 27000 Hz, which lies beyond half the rate.
        for (double probe : { 0.25 * c.f0, (double) c.f0, 3.0 * c.f0 })
        {
            if (probe < 10.0 || probe > 20000.0)
                continue;
            const double expected = dsptest::analyticGain (prototypeOf (c.type), probe, c.f0, c.q, c.gain, rate);
            // The tolerance is absolute up to a gain of 1 and relative above it: an expected gain
            // of 2 allows 0.004, an expected 0.25 still allows 0.002.
            EXPECT_NEAR (gainOf (filter, 0, probe), expected, 2.0e-3 * std::max (1.0, expected))
                << "type " << c.type << " f0 " << c.f0 << " probe " << probe;
        }
    }
}

TEST (StereoBiquad, ChannelsHaveTheirOwnDesign)
{
    StereoBiquad filter (StereoBiquad::lowPass);
    filter.prepare (stereoSpec);
    filter.setFrequency (500.0f, 4000.0f);

    // A second-order low-pass with a q of 0.707 has a gain of 0.707 at its cutoff. If the channels
    // shared a design the values would be far off: a 500 Hz low-pass passes only about 0.016 at
    // 4000 Hz.
    EXPECT_NEAR (gainOf (filter, 0, 500.0), 0.707, 2.0e-3);
    EXPECT_NEAR (gainOf (filter, 1, 4000.0), 0.707, 2.0e-3);
}

TEST (StereoBiquad, FrequencyCorrections)
{
    // setFrequency: 0 becomes 5 Hz; a right channel of 0 or below follows the left.
    struct Case { float left, right; double expectLeft, expectRight; };
    // The last case shows that a negative left value lands on 5 Hz just as 0 does, while a
    // positive right value keeps its own 250 Hz.
    for (const auto& c : { Case { 0.0f, 0.0f, 5.0, 5.0 }, Case { 1000.0f, -1.0f, 1000.0, 1000.0 },
                           Case { -3.0f, 250.0f, 5.0, 250.0 } })
    {
        StereoBiquad filter (StereoBiquad::highPass);
        filter.prepare (stereoSpec);
        filter.setFrequency (c.left, c.right);
        // The high-pass also has a gain of 0.707 at its cutoff, so probing at the expected
        // frequency tells whether the correction was applied. A cutoff left at 5 Hz would give
        // nearly 1 at 1000 Hz.
        EXPECT_NEAR (gainOf (filter, 0, c.expectLeft), 0.707, 3.0e-3) << c.left;
        EXPECT_NEAR (gainOf (filter, 1, c.expectRight), 0.707, 3.0e-3) << c.right;
    }

    // At or above 0.476 of the rate the design is made at 0.476 of the rate.
    StereoBiquad high (StereoBiquad::lowPass), limit (StereoBiquad::lowPass);
    high.prepare (stereoSpec);
    limit.prepare (stereoSpec);
    // 30000 Hz is above half the rate, while 0.476 of 48000 is 22848 Hz. Both filters must arrive
    // at the same five coefficients exactly, so the clamp has to happen before the design and not
    // on its results.
    high.setFrequency (30000.0f, 30000.0f);
    limit.setFrequency ((float) (0.476 * rate), (float) (0.476 * rate));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (high.left.coefficients[(size_t) i], limit.left.coefficients[(size_t) i]);
    EXPECT_NEAR (gainOf (high, 0, 0.476 * rate), 0.707, 1.0e-2);
}

TEST (StereoBiquad, GlidesFromPassThroughAfterPrepare)
{
    StereoBiquad filter (StereoBiquad::highPass);
    filter.setFrequency (1000.0f, 1000.0f);
    // The frequency is set before prepare, so the glide that starts here already heads for the
    // 1000 Hz design.
    filter.prepare ({ rate, 1024, 1 });

    // A high-pass fed DC: right after prepare the section still passes it.
    juce::AudioBuffer<double> dc (1, 1024);
    juce::FloatVectorOperations::fill (dc.getWritePointer (0), 1.0, 1024);
    filter.process (dc);
    EXPECT_NEAR (dc.getSample (0, 0), 1.0, 1.0e-3);
    EXPECT_GT (dc.getSample (0, 1023), 0.2);     // still far from the design

    // About 63 % of the way after 1,000 samples.
    const double target = filter.left.coefficients[0];
    const double covered = (1.0 - filter.left.smoothers[SmoothedIIR::b0].value) / (1.0 - target);
    // 1 - exp(-1.024) is about 0.641: the smoother closes roughly a thousandth of the remaining
    // distance per sample, over the 1024 samples of the one block run so far.
    EXPECT_NEAR (covered, 1.0 - std::exp (-1024.0 * 0.001), 1.0e-3);

    for (int block = 0; block < 30; ++block)
    {
        // process works in place, so the constant input has to be written again before each block.
        // Thirty more blocks bring the total to 31744 samples, well past the landing point of the
        // glide.
        juce::FloatVectorOperations::fill (dc.getWritePointer (0), 1.0, 1024);
        filter.process (dc);
    }
    EXPECT_NEAR (dc.getSample (0, 1023), 0.0, 1.0e-9);
    // The comparison is exact, so the smoother has to end on the target itself; an approach that
    // merely came very close would fail here.
    EXPECT_EQ (filter.left.smoothers[SmoothedIIR::b0].value, target);   // landed exactly
}

TEST (StereoBiquad, LeavesChannelsBeyondItsTwoAndFlushesTinyStates)
{
    StereoBiquad filter (StereoBiquad::lowPass);
    filter.setFrequency (100.0f, 100.0f);
    // Three channels are announced and supplied although the filter has two sections. The third
    // must come back bit for bit, so it may not even be multiplied by a near-unity gain.
    filter.prepare ({ rate, 256, 3 });

    auto three = dsptest::sine (3, 256, 1000.0, rate);
    const auto original = three;
    filter.process (three);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (three.getSample (2, i), original.getSample (2, i));

    // A mono buffer runs the left section only.
    StereoBiquad mono (StereoBiquad::lowPass);
    // Prepared for two channels but fed one, so the right section is ready to run and its zero
    // states show that it was left alone.
    mono.prepare (stereoSpec);
    auto one = dsptest::sine (1, 256, 1000.0, rate);
    mono.process (one);
    EXPECT_NE (mono.left.state[0], 0.0);
    EXPECT_EQ (mono.right.state[0], 0.0);
    EXPECT_EQ (mono.right.state[1], 0.0);

    // A decaying tail ends in exact zeros, never in denormals.
    juce::AudioBuffer<double> silence (2, 256);
    // 400 blocks of 256 are 102400 samples, over two seconds of silence. The buffer is cleared
    // each time because process writes the decaying tail into it.
    for (int block = 0; block < 400; ++block)
    {
        silence.clear();
        mono.process (silence);
    }
    EXPECT_EQ (mono.left.state[0], 0.0);
    EXPECT_EQ (mono.left.state[1], 0.0);
}

TEST (StereoBiquad, GainOfZeroNeverGivesNaN)
{
    // A linear gain of 0 is what a level of -100 dB or below turns into.
    for (auto type : { StereoBiquad::peak, StereoBiquad::lowShelf, StereoBiquad::highShelf })
    {
        StereoBiquad filter (type);
        // Peak and shelf designs commonly divide by a root of the gain, which at 0 would give
        // infinite or NaN coefficients. The gain is set before setFrequency and prepare, so no
        // design in this test that uses the gain sees another value.
        filter.gain[0] = filter.gain[1] = 0.0f;
        filter.setFrequency (1000.0f, 1000.0f);
        filter.prepare (stereoSpec);

        // One second of signal covers the glide away from pass-through, about 14,000 samples, and
        // a long stretch at the final design, so a NaN arising in either phase is caught.
        auto signal = dsptest::sine (2, 48000, 1000.0, rate);
        dsptest::inPieces (signal, { 512 }, [&] (juce::AudioBuffer<double>& b) { filter.process (b); });
        for (int i = 0; i < 48000; ++i)
            ASSERT_TRUE (std::isfinite (signal.getSample (0, i))) << "type " << type << " sample " << i;

        // Deep cut where the design cuts: the centre of the peak, the shelf's band.
        const double probe = type == StereoBiquad::highShelf ? 15000.0 : type == StereoBiquad::lowShelf ? 30.0 : 1000.0;
        // A hundredth is -40 dB. Whatever keeps the zero gain finite must therefore still leave a
        // cut at least this deep.
        EXPECT_LT (gainOf (filter, 0, probe), 1.0e-2) << "type " << type;
    }
}

TEST (StereoBiquad, UnknownTypeAndBypassLeaveTheSignal)
{
    // The value 2 has no design behind it and is expected to behave as a pass-through. The gain
    // here is measured, hence the small tolerance, whereas the bypass check below is exact.
    StereoBiquad unknown (2);
    unknown.setFrequency (1000.0f, 1000.0f);
    unknown.prepare (stereoSpec);
    EXPECT_NEAR (gainOf (unknown, 0, 5000.0), 1.0, 1.0e-6);

    StereoBiquad bypassed (StereoBiquad::lowPass);
    bypassed.setFrequency (100.0f, 100.0f);
    bypassed.prepare (stereoSpec);
    // Even one step of the glide towards a 100 Hz low-pass would change some samples, so the exact
    // comparison requires bypass to take effect from the very next block.
    bypassed.setBypass (true);
    auto signal = dsptest::sine (2, 512, 5000.0, rate);
    const auto original = signal;
    bypassed.process (signal);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (signal.getSample (1, i), original.getSample (1, i));
}

TEST (StereoBiquad, BlockAndBufferPathsAgree)
{
    StereoBiquad a (StereoBiquad::peak), b (StereoBiquad::peak);
    for (auto* f : { &a, &b })
    {
        f->gain[0] = f->gain[1] = 2.0f;
        f->setFrequency (800.0f, 1200.0f);
        f->prepare (stereoSpec);
    }

    auto x = dsptest::sine (2, 2048, 900.0, rate);
    auto y = x;
    // One call takes all 2048 samples, four times the prepared 512, while the twin goes through in
    // pieces of 300. Equal results need the glide and the states to carry on across block borders
    // and not restart per call.
    a.process (x);
    dsptest::inPieces (y, { 300 }, [&] (juce::AudioBuffer<double>& piece) {
        juce::dsp::AudioBlock<double> block (piece);
        b.processBlock (block);
    });
    dsptest::expectSameSamples (x, y);
}

//==============================================================================
TEST (StereoBiquad, OnePassFormsEqualTheStagesOneByOneBitForBit)
{
    // Three stages per set; one set runs in the one-pass form, the other stage by
    // stage: in a cascade, or in parallel on copies that are added in turn.
    struct Stage { std::uint32_t type; float gain, q, leftHz, rightHz; };
    // Left and right frequencies differ in every stage, so a pass that mixed up its two lanes
    // would not match.
    const Stage stages[] { { StereoBiquad::highShelf, 2.0f, 0.8f, 3000.0f, 3500.0f },
                           { StereoBiquad::peak, 0.5f, 1.7f, 900.0f, 1100.0f },
                           { StereoBiquad::lowShelf, 1.5f, 0.6f, 200.0f, 250.0f } };

    // Both arrangements run with the prepared block length and with lengths that cycle through 1,
    // 7, 300 and 64, so odd counts and single samples are covered too.
    for (const bool parallel : { false, true })
        for (const auto& lengths : std::vector<std::vector<int>> { { 512 }, { 1, 7, 300, 64 } })
        {
            SCOPED_TRACE (parallel ? "parallel" : "cascade");
            std::vector<std::unique_ptr<StereoBiquad>> onePass, single;
            for (auto* set : { &onePass, &single })
                for (const auto& st : stages)
                {
                    auto f = std::make_unique<StereoBiquad> (st.type);
                    f->gain[0] = f->gain[1] = st.gain;
                    f->q[0] = f->q[1] = st.q;
                    f->setFrequency (st.leftHz, st.rightHz);
                    f->prepare (stereoSpec);
                    set->push_back (std::move (f));
                }
            // Plain pointers for the static calls; the onePass vector keeps ownership and must
            // outlive them.
            StereoBiquad* const fused[] { onePass[0].get(), onePass[1].get(), onePass[2].get() };

            // The reference path. In parallel form each stage hears the same dry input and the
            // sums are made in stage order, ((dry + first) + second) + third. Floating-point
            // addition depends on order, so another order could break the bit-for-bit match.
            const auto oneByOne = [parallel] (std::vector<std::unique_ptr<StereoBiquad>>& set,
                                              juce::AudioBuffer<double>& piece) {
                if (! parallel)
                {
                    for (auto& f : set)
                        f->process (piece);
                    return;
                }
                // Owned copies: a copy of a buffer that refers to other memory refers to it too.
                juce::AudioBuffer<double> input, band;
                input.makeCopyOf (piece);
                for (auto& f : set)
                {
                    // The copy is renewed for each stage because process overwrites it; without
                    // that the second stage would hear the first one's output.
                    band.makeCopyOf (input);
                    f->process (band);
                    for (int c = 0; c < 2; ++c)
                        piece.addFrom (c, 0, band, c, 0, piece.getNumSamples());
                }
            };

            juce::Random random (3);
            // Each call draws fresh noise from the shared generator, while the filters keep their
            // states and glides from the previous call. The runs below therefore form one
            // continuous sequence.
            const auto run = [&] (int n) {
                juce::AudioBuffer<double> x (2, n);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        x.setSample (c, i, random.nextDouble() - 0.5);
                auto y = x;
                dsptest::inPieces (x, lengths, [&] (juce::AudioBuffer<double>& piece) {
                    // When addParallel returns false, the same filters are run one by one on the
                    // same piece. The results match only if a refusal has changed neither the
                    // piece nor the filters' states.
                    if (! parallel)
                        StereoBiquad::processCascade (fused, 3, piece);
                    else if (! StereoBiquad::addParallel (fused, 3, piece))
                        oneByOne (onePass, piece);   // stands in for its owner's own path
                });
                dsptest::inPieces (y, lengths, [&] (juce::AudioBuffer<double>& piece) { oneByOne (single, piece); });
                dsptest::expectSameSamples (x, y);
            };

            // Gliding after prepare, then settled; a bypassed middle stage; a
            // redesign that glides again.
            run (settle);
            run (4096);
            // Both sets are bypassed and restored at the same points, since a difference in
            // sequence would leave their states apart for the rest of the test.
            onePass[1]->setBypass (true);
            single[1]->setBypass (true);
            run (2000);
            onePass[1]->setBypass (false);
            single[1]->setBypass (false);
            // Only the right gain of the low shelf changes, so a pass must cope with one channel
            // heading for a new design while the other keeps its own. The gain is a plain field;
            // updateCoefficients brings it into the design.
            for (auto* set : { &onePass, &single })
            {
                (*set)[2]->gain[1] = 0.25f;
                (*set)[2]->updateCoefficients();
            }
            run (settle);

            // Equal samples do not prove equal states, since a difference could surface only in a
            // later block, so the states of both channels are compared exactly as well.
            for (size_t k = 0; k < onePass.size(); ++k)
                for (auto section : { &StereoBiquad::left, &StereoBiquad::right })
                    EXPECT_EQ (((*onePass[k]).*section).state, ((*single[k]).*section).state) << "stage " << k;
        }
}

TEST (StereoBiquad, TappedFourLaneAndSourcedPassesEqualTheStagesOneByOneBitForBit)
{
    // Each form against the same stages run one by one on copies: a cascade that
    // leaves its input and its first stage's output on the way, two cascades side by
    // side on four lanes, and two bands then three stages in series read from a
    // source. Gliding after prepare, settled, then gliding again after a redesign.
    struct Stage { std::uint32_t type; float gain, q, leftHz, rightHz; };
    const Stage designs[] { { StereoBiquad::peak, 0.5f, 1.7f, 900.0f, 1100.0f },
                            { StereoBiquad::lowPass, 1.0f, 0.707f, 6000.0f, 5000.0f },
                            { StereoBiquad::highShelf, 2.0f, 0.8f, 3000.0f, 3500.0f },
                            { StereoBiquad::bandPass, 1.0f, 0.707f, 700.0f, 2500.0f },
                            { StereoBiquad::lowShelf, 1.5f, 0.6f, 200.0f, 250.0f } };
    using Set = std::vector<std::unique_ptr<StereoBiquad>>;
    // Builds prepared filters from the first designs in the table, so two calls with the same
    // count give twins. An index past the table wraps round to its start.
    const auto makeSet = [&] (int count) {
        Set set;
        for (int k = 0; k < count; ++k)
        {
            const auto& d = designs[k % 5];
            auto f = std::make_unique<StereoBiquad> (d.type);
            f->gain[0] = f->gain[1] = d.gain;
            f->q[0] = f->q[1] = d.q;
            f->setFrequency (d.leftHz, d.rightHz);
            f->prepare (stereoSpec);
            set.push_back (std::move (f));
        }
        return set;
    };
    // The returned pointers do not own anything and stay valid only while the set holds its
    // filters.
    const auto pointers = [] (Set& set, int from, int count) {
        std::vector<StereoBiquad*> p;
        for (int k = from; k < from + count; ++k)
            p.push_back (set[(size_t) k].get());
        return p;
    };
    // Alters the right gain of the last stage, then calls updateCoefficients. It has to be applied
    // to both twins between the same two runs.
    const auto redesign = [] (Set& set) {
        set.back()->gain[1] = 0.25f;
        set.back()->updateCoefficients();
    };

    juce::Random random (7);
    // The generator is captured by reference, so every call continues its sequence and gives
    // different noise; with a captured copy the signals would repeat.
    const auto noise = [&random] (int n) {
        juce::AudioBuffer<double> x (2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                x.setSample (c, i, random.nextDouble() - 0.5);
        return x;
    };
    const std::vector<int> lengths { 1, 7, 300, 64 };

    {
        SCOPED_TRACE ("tapped");
        auto fused = makeSet (2), single = makeSet (2);
        // The -1 is a marker, not a length: it triggers the redesign between runs. The filters are
        // built once outside the loop, so their states pass from one length to the next.
        for (const int n : { settle, 4096, -1, settle })
        {
            if (n < 0)
            {
                redesign (fused);
                redesign (single);
                continue;
            }
            auto x = noise (n), y = x, tap = x, input = x, expectedTap = x, expectedInput = x;
            auto f = pointers (fused, 0, 2);
            dsptest::inPieces (x, lengths, [&] (juce::AudioBuffer<double>& piece) {
                // The piece refers to memory inside x, so the distance between the two read
                // pointers is its start sample. The side buffers are then views of the same range
                // in tap and input.
                const int start = (int) (piece.getReadPointer (0) - x.getReadPointer (0));
                juce::AudioBuffer<double> t (tap.getArrayOfWritePointers(), 2, start, piece.getNumSamples());
                juce::AudioBuffer<double> in (input.getArrayOfWritePointers(), 2, start, piece.getNumSamples());
                ASSERT_TRUE (StereoBiquad::processCascadeTapped (f.data(), 2, piece, t, in));
            });
            dsptest::inPieces (y, lengths, [&] (juce::AudioBuffer<double>& piece) {
                const int start = (int) (piece.getReadPointer (0) - y.getReadPointer (0));
                // The input is saved before the first stage, and the tap after it but before the
                // second, because each process call overwrites the piece.
                for (int c = 0; c < 2; ++c)
                    expectedInput.copyFrom (c, start, piece, c, 0, piece.getNumSamples());
                single[0]->process (piece);
                for (int c = 0; c < 2; ++c)
                    expectedTap.copyFrom (c, start, piece, c, 0, piece.getNumSamples());
                single[1]->process (piece);
            });
            dsptest::expectSameSamples (x, y);
            dsptest::expectSameSamples (tap, expectedTap);
            dsptest::expectSameSamples (input, expectedInput);
        }
    }

    {
        SCOPED_TRACE ("four lanes");
        // The second sets start with three filters so that dropping the first leaves a low-pass
        // and a high shelf, against a peak and a low-pass in the first cascade.
        auto fusedA = makeSet (2), fusedB = makeSet (3), singleA = makeSet (2), singleB = makeSet (3);
        fusedB.erase (fusedB.begin());   // another pair of designs for the second cascade
        singleB.erase (singleB.begin());
        for (const int n : { settle, 4096, -1, settle })
        {
            if (n < 0)
            {
                // Only the first cascade and its reference are redesigned; the second pair keeps
                // its settings, so the two cascades are not changed in step.
                for (auto* set : { &fusedA, &singleA })
                    redesign (*set);
                continue;
            }
            auto a = noise (n), b = noise (n), expectedA = a, expectedB = b;
            auto fa = pointers (fusedA, 0, 2), fb = pointers (fusedB, 0, 2);
            dsptest::inPieces (a, lengths, [&] (juce::AudioBuffer<double>& piece) {
                // The offset found in a also locates the matching range in b, since both signals
                // have the same length and are cut at the same places.
                const int start = (int) (piece.getReadPointer (0) - a.getReadPointer (0));
                juce::AudioBuffer<double> other (b.getArrayOfWritePointers(), 2, start, piece.getNumSamples());
                ASSERT_TRUE (StereoBiquad::processCascadesTogether (fa.data(), fb.data(), 2, piece, other));
            });
            for (auto [set, signal] : { std::pair { &singleA, &expectedA }, std::pair { &singleB, &expectedB } })
                dsptest::inPieces (*signal, lengths, [&] (juce::AudioBuffer<double>& piece) {
                    for (auto& f : *set)
                        f->process (piece);
                });
            dsptest::expectSameSamples (a, expectedA);
            dsptest::expectSameSamples (b, expectedB);
        }
    }

    {
        SCOPED_TRACE ("bands then stages, from a source");
        auto fused = makeSet (5), single = makeSet (5);
        for (const int n : { settle, 4096, -1, settle })
        {
            if (n < 0)
            {
                redesign (fused);
                redesign (single);
                continue;
            }
            const auto source = noise (n);
            juce::AudioBuffer<double> x (2, n);
            // The output starts silent and the input is found only in source. A pass that read the
            // buffer it writes to would start from zeros and fail the comparison.
            x.clear();
            auto y = source;
            auto bands = pointers (fused, 0, 2), stages = pointers (fused, 2, 3);
            dsptest::inPieces (x, lengths, [&] (juce::AudioBuffer<double>& piece) {
                const int start = (int) (piece.getReadPointer (0) - x.getReadPointer (0));
                // The source is passed whole, so start has to say where this piece begins; leaving
                // it at the beginning would feed the first samples again for each piece.
                ASSERT_TRUE (StereoBiquad::addParallelThenCascade (bands.data(), 2, stages.data(), 3, piece, &source, start));
            });
            dsptest::inPieces (y, lengths, [&] (juce::AudioBuffer<double>& piece) {
                juce::AudioBuffer<double> input, band;
                input.makeCopyOf (piece);
                // The bands are both fed from the saved input and added to the piece; the three
                // later stages then run in series on that sum, so the two loops cannot be merged.
                for (int k = 0; k < 2; ++k)
                {
                    band.makeCopyOf (input);
                    single[(size_t) k]->process (band);
                    for (int c = 0; c < 2; ++c)
                        piece.addFrom (c, 0, band, c, 0, piece.getNumSamples());
                }
                for (int k = 2; k < 5; ++k)
                    single[(size_t) k]->process (piece);
            });
            dsptest::expectSameSamples (x, y);
        }

        // A bypassed stage refuses the pass and leaves the buffer as it was.
        fused[3]->setBypass (true);
        auto bands = pointers (fused, 0, 2), stages = pointers (fused, 2, 3);
        auto x = noise (64);
        const auto before = x;
        EXPECT_FALSE (StereoBiquad::addParallelThenCascade (bands.data(), 2, stages.data(), 3, x));
        dsptest::expectSameSamples (x, before);
    }
}

namespace
{
struct TransformerFilter
{
    explicit TransformerFilter (int mode, double cutoff = 1000.0, double q = 0.707)
    {
        // The settings go in before prepare, so the filter is ready with this design when the
        // constructor ends. Tests that write gain afterwards do so without another update call.
        filter.mode = mode;
        filter.cutoff = cutoff;
        filter.Q = q;
        filter.prepare (stereoSpec);
    }

    API5500<double> filter { "TEST" };
};
} // namespace

TEST (API5500, LowAndHighPassMatchTheirPrototype)
{
    for (double q : { 0.575, 1.41 })
    {
        TransformerFilter lp (0, 1000.0, q), hp (1, 1000.0, q);
        for (double probe : { 250.0, 1000.0, 4000.0 })
        {
            // The inner lambda refers to the filter passed in, not to a local copy, so it stays
            // valid after run returns and the states persist between probes.
            auto run = [] (API5500<double>& f) { return [&f] (juce::AudioBuffer<double>& b) { f.processBuffer (b); }; };
            // 4800 samples, a tenth of a second, are given for settling here, against 30000 for
            // the biquad with its slow glide. The low-pass is read on channel 0 and the high-pass
            // on channel 1, which covers both channels.
            EXPECT_NEAR (dsptest::measuredGain (run (lp.filter), 0, probe, rate, 4800),
                         dsptest::analyticGain (Prototype::lowPass, probe, 1000.0, q, 1.0, rate), 2.0e-3) << probe;
            EXPECT_NEAR (dsptest::measuredGain (run (hp.filter), 1, probe, rate, 4800),
                         dsptest::analyticGain (Prototype::highPass, probe, 1000.0, q, 1.0, rate), 2.0e-3) << probe;
        }
    }
}

TEST (API5500, ModeFiveDividesTheBandByThreeQWhenTheGainIsNegative)
{
    // Mode 5 = dry + G bp / Q (or / 3Q for G < 0); mode 4 = G bp on the same states.
    for (double g : { 1.25, -0.8 })
    {
        TransformerFilter band (4, 500.0, 0.5), mixed (5, 500.0, 0.5);
        band.filter.gain = g;
        mixed.filter.gain = g;

        auto x = dsptest::sine (1, 2000, 700.0, rate);
        auto bp = x, out = x;
        band.filter.processBuffer (bp);
        mixed.filter.processBuffer (out);

        // The band output already contains the gain, so only the divisor remains. At 0.5, a gain
        // of 1.25 adds 2.5 times the band signal, while -0.8 adds -0.8 / 1.5, about -0.533 times.
        const double divisor = g >= 0 ? 0.5 : 1.5;
        for (int i = 0; i < 2000; ++i)
            ASSERT_NEAR (out.getSample (0, i) - x.getSample (0, i), bp.getSample (0, i) / divisor, 1.0e-12) << g;
    }
}

TEST (API5500, TimerRerollsTheGainWithinTheTolerance)
{
    TransformerFilter t (5);
    t.filter.baseGain = 1.377;
    t.filter.tolerance = 1.6;

    // The gain is still 1.0 afterwards, not the baseGain of 1.377 set above: assigning the base
    // alone has no effect until the filter's own timer ticks.
    t.filter.timerCallback (t.filter.timerId + 1);
    EXPECT_EQ (t.filter.gain.load(), 1.0);     // another timer's tick changes nothing

    bool varied = false;
    for (int i = 0; i < 200; ++i)
    {
        t.filter.timerCallback (t.filter.timerId);
        const double g = t.filter.gain.load();
        // The tolerance is in percent and works upwards only: with 1.6 the gain lies from 1.377 up
        // to, but not including, about 1.399.
        ASSERT_GE (g, 1.377);
        ASSERT_LT (g, 1.377 * 1.016);
        varied = varied || g != 1.377;
    }
    // The range check alone would pass if each tick simply stored the base gain, so at least one
    // of the 200 values has to differ from it.
    EXPECT_TRUE (varied);

    // States are flushed after each block: silence after a sound ends in exact zeros.
    auto x = dsptest::sine (2, 512, 100.0, rate);
    t.filter.processBuffer (x);
    for (int block = 0; block < 200; ++block)
    {
        x.clear();
        t.filter.processBuffer (x);
    }
    EXPECT_EQ (t.filter.s1[0], 0.0);
    EXPECT_EQ (t.filter.s2[1], 0.0);
}

TEST (API5500, CascadeEqualsTheTwoFiltersInTurnBitForBit)
{
    // Every pair of modes, with a negative second gain for mode 5's other branch.
    for (int firstMode = 0; firstMode < 6; ++firstMode)
        for (int secondMode = 0; secondMode < 6; ++secondMode)
        {
            SCOPED_TRACE (juce::String (firstMode) + " then " + juce::String (secondMode));
            TransformerFilter a1 (firstMode, 18.0, 1.41), a2 (secondMode, 23.0, 0.575);
            TransformerFilter b1 (firstMode, 18.0, 1.41), b2 (secondMode, 23.0, 0.575);
            // Gains are set on both twins after prepare. Mode 5 in second place gets -0.8 to reach
            // its negative branch; the first filter has a positive gain throughout.
            for (auto* f : { &a1, &b1 })
                f->filter.gain = 1.377;
            for (auto* f : { &a2, &b2 })
                f->filter.gain = secondMode == 5 ? -0.8 : 0.9;

            // The generator is created anew for each pair of modes, so all 36 pairs hear the same
            // noise and a failing pair can be repeated alone.
            juce::Random random (11);
            juce::AudioBuffer<double> x (2, 3000);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < x.getNumSamples(); ++i)
                    x.setSample (c, i, random.nextDouble() - 0.5);
            auto y = x;

            dsptest::inPieces (x, { 512, 7 }, [&] (juce::AudioBuffer<double>& piece) {
                API5500<double>::processCascade (a1.filter, a2.filter, piece);
            });
            dsptest::inPieces (y, { 512, 7 }, [&] (juce::AudioBuffer<double>& piece) {
                b1.filter.processBuffer (piece);
                b2.filter.processBuffer (piece);
            });
            dsptest::expectSameSamples (x, y);
            EXPECT_EQ (a1.filter.s1, b1.filter.s1);
            EXPECT_EQ (a2.filter.s2, b2.filter.s2);
        }
}
