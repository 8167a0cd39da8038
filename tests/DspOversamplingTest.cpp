#include "DspTestSignals.h"

#include "dsp/core/DryWetStage.h"
#include "dsp/core/LatencyDelay.h"
#include "dsp/oversampling/FirLowPass.h"
#include "dsp/oversampling/HalfBandTwoTimes.h"
#include "dsp/oversampling/OversamplerBank.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Bank
{
    Bank (int type, bool enabled, double rate, int maxBlock = 512, int channels = 2)
    {
        bank.type = type;
        bank.enabled = enabled;
        bank.prepare ({ rate, (juce::uint32) maxBlock, (juce::uint32) channels });
    }

    /** Runs x through the bank in pieces of the given lengths (cycled), with an
        identity callback that records the oversampled block lengths. */
    void run (juce::AudioBuffer<double>& x, const std::vector<int>& lengths)
    {
        dsptest::inPieces (x, lengths, [this] (juce::AudioBuffer<double>& piece) {
            bank.process (piece, [this] (juce::dsp::AudioBlock<double>& block) { seen.push_back ((int) block.getNumSamples()); });
        });
    }

    OversamplerBank bank;
    std::vector<int> seen;
};

// First index whose magnitude is the largest (ties within 1e-9 go to the earlier one).
int peakIndex (const juce::AudioBuffer<double>& b, int channel)
{
    double largest = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (b.getSample (channel, i)));
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (channel, i)) >= largest - 1.0e-9)
            return i;
    return -1;
}
} // namespace

TEST (OversamplerBank, StageByTypeAndRate)
{
    struct Case { int type; bool enabled; double rate; int stage; };
    for (const auto& c : { Case { 2, true, 44100.0, 3 }, Case { 2, true, 48000.0, 3 }, Case { 2, true, 64000.0, 1 },
                           Case { 2, true, 88200.0, 2 }, Case { 2, true, 96000.0, 2 }, Case { 2, true, 192000.0, 1 },
                           Case { 1, true, 44100.0, 1 }, Case { 1, true, 192000.0, 1 }, Case { 0, true, 48000.0, 0 },
                           Case { 7, true, 48000.0, 0 }, Case { 1, false, 48000.0, 0 }, Case { 2, false, 44100.0, 0 } })
    {
        Bank b (c.type, c.enabled, c.rate);
        EXPECT_EQ (b.bank.stage.load(), c.stage) << "type " << c.type << " rate " << c.rate << " on " << c.enabled;
        EXPECT_EQ (b.bank.selectStage(), c.stage);
    }
}

TEST (OversamplerBank, MeasuredImpulseDelayEqualsTheReportedLatency)
{
    struct Case { int type; double rate; int factor; };
    for (const auto& c : { Case { 0, 48000.0, 2 }, Case { 1, 44100.0, 2 }, Case { 2, 44100.0, 8 },
                           Case { 2, 96000.0, 4 }, Case { 2, 192000.0, 2 } })
    {
        Bank b (c.type, true, c.rate);
        const int latency = b.bank.latencySamples.load();
        EXPECT_GT (latency, 0);
        if (c.type == 0)
        {
            EXPECT_EQ (latency, 20);
        }

        // The three delay lines follow the latency.
        for (int d = 0; d < OversamplerBank::numDelays; ++d)
            EXPECT_EQ (b.bank.getDelay (d).getDelay (0), (double) latency);

        auto x = dsptest::impulse (2, 2048, 100);
        b.run (x, { 512 });
        EXPECT_EQ (peakIndex (x, 0) - 100, latency) << "type " << c.type << " rate " << c.rate;
        EXPECT_EQ (peakIndex (x, 1) - 100, latency);
        EXPECT_EQ (b.seen.front(), 512 * c.factor);

        // A delay line of the bank delays by the same amount.
        auto d = dsptest::impulse (2, 2048, 100);
        b.bank.getDelay (1).process (d);
        EXPECT_EQ (peakIndex (d, 1) - 100, latency);
    }
}

TEST (OversamplerBank, DisabledBankRunsTheCallbackAtTheBaseRate)
{
    Bank b (1, false, 48000.0);
    EXPECT_EQ (b.bank.latencySamples.load(), 0);

    auto x = dsptest::sine (2, 1024, 1000.0, 48000.0);
    const auto original = x;
    b.run (x, { 512 });
    EXPECT_EQ (b.seen, (std::vector<int> { 512, 512 }));
    dsptest::expectSameSamples (x, original);

    // Switching on and off moves all three delay lines at once.
    b.bank.enabled = true;
    b.bank.updateStage();
    const int on = b.bank.latencySamples.load();
    EXPECT_GT (on, 0);
    for (int d = 0; d < OversamplerBank::numDelays; ++d)
        EXPECT_EQ (b.bank.getDelay (d).getDelay (1), (double) on);
    b.bank.enabled = false;
    b.bank.updateStage();
    for (int d = 0; d < OversamplerBank::numDelays; ++d)
        EXPECT_EQ (b.bank.getDelay (d).getDelay (0), 0.0);

    // A type outside the table leaves the buffer and skips the callback.
    b.bank.type = 9;
    b.seen.clear();
    b.run (x, { 512 });
    EXPECT_TRUE (b.seen.empty());
}

TEST (OversamplerBank, BlocksOfAnyLengthKeepTheFilterStates)
{
    // The short last sub-blocks of Hammer and hosts that vary their block size:
    // the result must equal one run in full blocks, so no block re-prepares the
    // bank or clears its states. 2000 is longer than the prepared 512.
    for (int type : { 0, 1, 2 })
    {
        Bank whole (type, true, 48000.0), varied (type, true, 48000.0);
        auto x = dsptest::sine (2, 12000, 997.0, 48000.0);
        auto y = x;
        whole.run (x, { 512 });
        varied.run (y, { 512, 104, 37, 1, 512, 2000, 64, 300 });

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 12000; ++i)
                ASSERT_NEAR (x.getSample (c, i), y.getSample (c, i), 1.0e-12) << "type " << type << " sample " << i;

        for (int len : varied.seen)
            EXPECT_LE (len, 512 * (type == 2 ? 8 : 2));
    }
}

TEST (OversamplerBank, MonoBankProcessesItsOneChannel)
{
    Bank b (0, true, 48000.0, 256, 1);
    auto x = dsptest::impulse (1, 512, 10);
    b.run (x, { 256 });
    EXPECT_EQ (peakIndex (x, 0) - 10, 20);
}

//==============================================================================
TEST (HalfBandTwoTimes, EqualsTheFrameworks2xBitForBitAndReportsItsLatency)
{
    // Mono and stereo, host blocks of odd and varying lengths, a processed 2x
    // signal in between: both the 2x block and the result must be identical.
    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        constexpr int maxBlock = 96;
        juce::dsp::Oversampling<double> framework ((size_t) channels, 1,
                                                    juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
        framework.initProcessing ((size_t) maxBlock);
        HalfBandTwoTimes own;
        own.prepare (maxBlock);
        ASSERT_EQ (own.getLatencyInSamples(), framework.getLatencyInSamples());

        juce::AudioBuffer<double> input (channels, 2000);
        juce::Random random (17);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (c, i, 0.9 * (2.0 * random.nextDouble() - 1.0));
        auto theirs = input, ours = input;
        const int lengths[] { 96, 1, 37, 64, 95, 2, 96 };
        int start = 0;
        for (int k = 0; start < input.getNumSamples(); ++k)
        {
            const int n = juce::jmin (lengths[k % 7], input.getNumSamples() - start);
            juce::dsp::AudioBlock<double> a (theirs), b (ours);
            auto pieceA = a.getSubBlock ((size_t) start, (size_t) n), pieceB = b.getSubBlock ((size_t) start, (size_t) n);
            auto upA = framework.processSamplesUp (pieceA);
            auto upB = own.processSamplesUp (pieceB);
            ASSERT_EQ (upA.getNumSamples(), upB.getNumSamples());
            for (size_t c = 0; c < (size_t) channels; ++c)
                for (size_t i = 0; i < upA.getNumSamples(); ++i)
                {
                    ASSERT_EQ (upA.getSample ((int) c, (int) i), upB.getSample ((int) c, (int) i)) << "up, sample " << start;
                    // A nonlinear step between, as the saturators are.
                    const double x = upA.getSample ((int) c, (int) i);
                    upA.setSample ((int) c, (int) i, std::tanh (2.0 * x));
                    upB.setSample ((int) c, (int) i, std::tanh (2.0 * x));
                }
            framework.processSamplesDown (pieceA);
            own.processSamplesDown (pieceB);
            start += n;
        }

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (theirs.getSample (c, i), ours.getSample (c, i)) << "down, channel " << c << " sample " << i;

        // A reset starts both from silence again.
        framework.reset();
        own.reset();
        juce::dsp::AudioBlock<double> a (theirs), b (ours);
        auto pieceA = a.getSubBlock (0, 50), pieceB = b.getSubBlock (0, 50);
        framework.processSamplesUp (pieceA);
        own.processSamplesUp (pieceB);
        framework.processSamplesDown (pieceA);
        own.processSamplesDown (pieceB);
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ (theirs.getSample (0, i), ours.getSample (0, i)) << "after reset, sample " << i;
    }
}

TEST (FirLowPass, DesignHasItsTapsNormalisationAndSymmetry)
{
    FirLowPass::Section s;
    s.design (48000.0, 0.43 * 48000.0, 2, 80, 64);

    ASSERT_EQ (s.length, 82);
    ASSERT_EQ ((int) s.taps.size(), 82);
    EXPECT_EQ (s.taps[0], 0.0);                     // the padding tap
    for (int k = 1; k <= 40; ++k)
        EXPECT_NEAR (s.taps[(size_t) (41 - k)], s.taps[(size_t) (41 + k)], 1.0e-15) << k;

    double sum = 0.0;
    for (double t : s.taps)
        sum += t;
    EXPECT_NEAR (sum, 1.0, 1.0e-7);                 // normalised by a single-precision factor

    // Cutoff 0.2325 cycles per oversampled sample: flat pass band, deep stop band.
    auto response = [&] (double cycles) {
        std::complex<double> h;
        for (int k = 0; k < s.length; ++k)
            h += s.taps[(size_t) k] * std::polar (1.0, -juce::MathConstants<double>::twoPi * cycles * k);
        return std::abs (h);
    };
    EXPECT_NEAR (response (0.1), 1.0, 1.0e-3);
    EXPECT_NEAR (response (0.2325), 0.5, 0.02);
    EXPECT_LT (response (0.3), 1.0e-3);
    EXPECT_LT (response (0.45), 1.0e-3);
}

TEST (FirLowPass, DecimationEqualsTheRingBufferFormBitForBit)
{
    // The plain form: a ring of `length` samples, L new samples per output, the
    // sum over the taps in order with the first tap on the oldest sample.
    // Passes of 16 and of 64 outputs: the wide form runs 4, 16 and 32 at a time.
    for (const int capacity : { 16, 64 })
    {
        SCOPED_TRACE (capacity);
        FirLowPass::Section s;
        s.design (44100.0, 0.43 * 44100.0, 2, 80, capacity);
        std::vector<double> ring ((size_t) s.length, 0.0);
        int position = 0;

        juce::Random random (7);
        std::vector<double> input (2 * 1000), expected (1000), actual (1000);
        for (auto& v : input)
            v = random.nextDouble() * 2.0 - 1.0;

        for (int i = 0; i < 1000; ++i)
        {
            ring[(size_t) position] = input[(size_t) (2 * i)];
            ring[(size_t) position + 1] = input[(size_t) (2 * i + 1)];
            position = (position + 2) % s.length;
            double sum = 0.0;
            for (int k = 0; k < s.length; ++k)
                sum += s.taps[(size_t) k] * ring[(size_t) ((position + k) % s.length)];
            expected[(size_t) i] = sum;
        }

        // Uneven pieces, some longer than the outputs designed for.
        const int lengths[] { 5, 16, 1, 40, 3, 64, 100, 37 };
        for (int done = 0, k = 0; done < 1000; ++k)
        {
            const int len = juce::jmin (lengths[k % 8], 1000 - done);
            FirLowPass::downsample (s, input.data() + 2 * done, actual.data() + done, len);
            done += len;
        }

        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (actual[(size_t) i], expected[(size_t) i]) << i;
    }
}

TEST (FirLowPass, UpsampleRepeatsEverySampleAcrossBlocks)
{
    FirLowPass fir;
    fir.prepare ({ 48000.0, 64, 2 });

    juce::AudioBuffer<double> in (2, 3), out (2, 6);
    const double values[] { 0.1, -0.2, 1.0 / 3.0 };
    for (int block = 0; block < 2; ++block)
    {
        for (int i = 0; i < 3; ++i)
            in.setSample (1, i, values[i] * (block + 1));
        juce::dsp::AudioBlock<double> o (out);
        fir.upsample (juce::dsp::AudioBlock<const double> (in), o);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (out.getSample (1, i), (double) (float) (values[i / 2] * (block + 1))) << block << " " << i;
    }
}

//==============================================================================
TEST (LatencyDelay, DelaysEachChannelByExactlyItsSetting)
{
    for (int delay : { 0, 1, 20, 49, 64 })
    {
        LatencyDelay line (500);
        line.prepare ({ 48000.0, 512, 3 });
        line.setDelay ((double) delay, 0);
        line.setDelay ((double) delay + 3, 1);

        auto x = dsptest::impulse (3, 400, 5);
        dsptest::inPieces (x, { 7 }, [&] (juce::AudioBuffer<double>& piece) { line.process (piece); });
        EXPECT_EQ (peakIndex (x, 0), 5 + delay);
        EXPECT_EQ (x.getSample (0, 5 + delay), 1.0);
        EXPECT_EQ (peakIndex (x, 1), 5 + delay + 3);
        EXPECT_EQ (peakIndex (x, 2), 5);            // a third channel passes untouched
    }
}

TEST (LatencyDelay, ClampsToItsOneSecondRing)
{
    LatencyDelay line (500);
    EXPECT_EQ (line.getSize(), 501);
    line.setDelay (1.0e9);
    EXPECT_EQ (line.getDelay (0), 500.0);

    // After prepare the ring holds one second: a 200 Hz rate gives 200 samples.
    line.prepare ({ 200.0, 64, 2 });
    EXPECT_EQ (line.getSize(), 200);
    line.setDelay (1.0e9);
    EXPECT_EQ (line.getDelay (1), 199.0);
    line.setDelay (-5.0);
    EXPECT_EQ (line.getDelay (0), 0.0);
    line.setDelay (7.0, 4);                         // other channels are ignored
    EXPECT_EQ (line.getDelay (0), 0.0);

    line.setDelay (1.0e9);
    auto x = dsptest::impulse (2, 450, 0);
    line.process (x);
    EXPECT_EQ (peakIndex (x, 0), 199);
    EXPECT_EQ (x.getSample (0, 399), 0.0);          // nothing comes round a second time

    // A ring shortened by a later prepare clamps the delay it already holds.
    LatencyDelay shrunk (500);
    shrunk.setDelay (400.0);
    shrunk.prepare ({ 100.0, 64, 1 });
    auto y = dsptest::impulse (1, 300, 0);
    shrunk.process (y);
    EXPECT_EQ (peakIndex (y, 0), 99);
}

TEST (LatencyDelay, ARingSizedForItsLongestDelayDelaysAsTheOneSecondRing)
{
    // Blocks longer than the prepared one, delays changed (up to the longest and
    // back) and silencing between blocks: the short ring must replay exactly what
    // the one-second ring does.
    constexpr int longest = 37, prepared = 16;
    LatencyDelay small (500), full (500);
    small.prepare ({ 48000.0, (juce::uint32) prepared, 2 }, longest);
    full.prepare ({ 48000.0, (juce::uint32) prepared, 2 });
    EXPECT_EQ (small.getSize(), longest + prepared);

    juce::Random random (11);
    const int lengths[] { 16, 1, 53, 16, 200, 7, 16, 90 };
    const double delays[] { 0.0, 37.0, 5.0, 36.0, 37.0, 1.0, 20.0, 37.0 };
    for (int round = 0; round < 24; ++round)
    {
        const int k = round % 8;
        small.setDelay (delays[k], round % 3 == 0 ? -1 : round % 2);
        full.setDelay (delays[k], round % 3 == 0 ? -1 : round % 2);
        if (round == 13)
        {
            small.silencePending (longest);
            full.silencePending (longest);
        }

        juce::AudioBuffer<double> a (2, lengths[k]);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < lengths[k]; ++i)
                a.setSample (c, i, random.nextDouble() - 0.5);
        auto b = a;
        small.process (a);
        full.process (b);
        SCOPED_TRACE (round);
        dsptest::expectSameSamples (a, b);
    }
}

//==============================================================================
TEST (DryWetStage, ProportionsZeroAndOne)
{
    auto dry = dsptest::sine (2, 700, 440.0, 48000.0);
    auto processed = dsptest::sine (2, 700, 3000.0, 48000.0, 0.25);

    for (double proportion : { 0.0, 1.0 })
    {
        DryWetStage stage (4);
        stage.setWetProportion (proportion);
        stage.prepare ({ 48000.0, 256, 2 });

        auto io = dry;
        stage.process (io, processed);     // 700 samples: pieces of the prepared 256
        SCOPED_TRACE (proportion);
        dsptest::expectSameSamples (io, proportion == 0.0 ? dry : processed);
    }
}

TEST (DryWetStage, NewProportionGlidesFromTheNextBlock)
{
    DryWetStage stage (4);
    stage.setWetProportion (0.0);
    stage.prepare ({ 48000.0, 512, 2 });

    juce::AudioBuffer<double> io (2, 512);
    auto fill = [&] {
        for (int c = 0; c < 2; ++c)
        {
            juce::FloatVectorOperations::fill (io.getWritePointer (c), 1.0, 512);
            juce::FloatVectorOperations::fill (stage.wet.getWritePointer (c), 0.0, 512);
        }
    };

    fill();
    stage.process (io);
    EXPECT_EQ (io.getSample (0, 511), 1.0);

    stage.setWetProportion (1.0);
    fill();
    stage.process (io);
    EXPECT_LT (io.getSample (0, 511), 1.0);        // the dry gain starts to fall ...
    EXPECT_GT (io.getSample (0, 511), 0.5);        // ... over the mixer's 50 ms

    for (int block = 0; block < 6; ++block)
    {
        fill();
        stage.process (io);
    }
    EXPECT_EQ (io.getSample (1, 511), 0.0);
}

TEST (DryWetStage, MatchesTheFrameworkMixerThroughGlidesToAndFromWetOnly)
{
    // Wet only after prepare, a glide to 0.3 and back: the output must be the
    // framework mixer's sample for sample, also in the blocks where the glide ends
    // (2400 samples at 48 kHz, in blocks of 333) and once wet only again.
    constexpr double rate = 48000.0;
    constexpr int block = 333;
    DryWetStage stage (4);
    stage.setWetProportion (1.0);
    stage.prepare ({ rate, 512, 2 });

    juce::dsp::DryWetMixer<double> reference;
    reference.setMixingRule (juce::dsp::DryWetMixingRule::sin6dB);
    reference.setWetMixProportion (1.0);
    reference.prepare ({ rate, 512, 2 });

    const auto dry = dsptest::sine (2, block, 440.0, rate);
    const auto wet = dsptest::sine (2, block, 3000.0, rate, 0.25);
    for (int b = 0; b < 40; ++b)
    {
        const double proportion = b >= 5 && b < 15 ? 0.3 : 1.0;
        stage.setWetProportion (proportion);
        reference.setWetMixProportion (proportion);

        auto io = dry;
        stage.process (io, wet);

        auto expected = wet;
        juce::dsp::AudioBlock<double> dryBlock (const_cast<juce::AudioBuffer<double>&> (dry));
        reference.pushDrySamples (dryBlock);
        juce::dsp::AudioBlock<double> expectedBlock (expected);
        reference.mixWetSamples (expectedBlock);

        SCOPED_TRACE (b);
        dsptest::expectSameSamples (io, expected);
    }
}
