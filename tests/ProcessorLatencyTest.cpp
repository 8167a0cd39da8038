#include "DspTestSignals.h"
#include "ProcessorRig.h"

#include <complex>

namespace
{
using rig::ProcessorRig;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Switches
{
    bool oversampling;
    bool ownOversampler;   // OS Type 0: the channels' own 2x path
    bool soul;
    bool overDrive;
    bool lookAhead;
    int limiterMode;
    bool overDriveFlagCleared;   // the editor's enable flag of OverDrive

    juce::String describe() const
    {
        return juce::String ("OS ") + (oversampling ? (ownOversampler ? "own" : "on") : "off") + ", Soul "
             + juce::String ((int) soul) + ", OverDrive " + juce::String (overDrive ? 50 : 0)
             + (overDriveFlagCleared ? " (flag cleared)" : "") + ", LookAhead " + juce::String ((int) lookAhead)
             + ", mode " + juce::String (limiterMode);
    }
};

std::vector<Switches> everyCombination()
{
    std::vector<Switches> all;
    for (int os = 0; os < 3; ++os)
        for (int soul = 0; soul < 2; ++soul)
            for (int od = 0; od < 3; ++od)
                for (int la = 0; la < 2; ++la)
                    for (int mode = 0; mode < 3; ++mode)
                        all.push_back ({ os > 0, os == 2, soul == 1, od > 0, la == 1, mode, od == 2 });
    return all;
}

void apply (ProcessorRig& r, const Switches& s, float mix)
{
    r.set (ids::osSwitch, s.oversampling ? 1.0f : 0.0f);
    r.set (ids::osType, s.ownOversampler ? 0.0f : 1.0f);
    r.set (ids::soul, s.soul ? 1.0f : 0.0f);
    r.set (ids::overDrive, s.overDrive ? 50.0f : 0.0f);
    r.set (ids::lookAhead, s.lookAhead ? 1.0f : 0.0f);
    r.set (ids::limiterMode, (float) s.limiterMode);
    r.set (ids::mix, mix);
    r->setParameterEnabled (ids::overDrive, s.overDriveFlagCleared ? 0 : 1);
    r.prepare();   // a fresh start: every delay line and filter cleared
}

/** The latency the switches give: the channels' banks (own 2x 20, framework 2x 49
    samples) while Soul runs them, the main bank (49), the output bank (49) with a
    limiter mode, and the 2 ms look-ahead (96 samples at 48 kHz). */
int expectedLatency (const Switches& s)
{
    int total = 0;
    if (s.oversampling)
    {
        const int channelBank = s.ownOversampler ? 20 : 49;
        if (s.soul)
            total += s.overDrive ? 2 * channelBank : channelBank;
        total += 49;
        if (s.limiterMode != 0)
            total += 49;
    }
    return total + (s.lookAhead ? 96 : 0);
}

/** The own 2x path holds each sample for two oversampled samples before its FIR,
    which adds a quarter of a base-rate sample: its true delay is 19.75 samples,
    reported as the nearest whole number, 20. */
double trueDelay (const Switches& s)
{
    // With OverDrive's flag cleared the second channel's result is replaced by the
    // first one's, delayed by exactly 20 samples.
    const bool secondInSeries = s.overDrive && ! s.overDriveFlagCleared;
    const int ownStages = s.oversampling && s.ownOversampler && s.soul ? (secondInSeries ? 2 : 1) : 0;
    return expectedLatency (s) - 0.25 * ownStages;
}

// The chain's filters shift a 3 kHz probe by less than 0.05 samples; 0.1 still
// tells a quarter-sample offset apart.
constexpr double probeHz = 3000.0;

/** Delay in samples of a steady probe sine from in to out (channel 0, over the
    second half), taken as the whole-sample candidate plus the residual phase. */
double measuredDelay (const juce::AudioBuffer<double>& in, const juce::AudioBuffer<double>& out, int candidate)
{
    std::complex<double> a, b;
    const int n = in.getNumSamples();
    for (int i = n / 2; i < n; ++i)
    {
        const auto e = std::polar (1.0, -juce::MathConstants<double>::twoPi * probeHz * i / rate);
        a += in.getSample (0, i - candidate) * e;
        b += out.getSample (0, i) * e;
    }
    return candidate + std::arg (a / b) / (juce::MathConstants<double>::twoPi * probeHz / rate);
}

/** Output sample i equals input sample i - delay, bit for bit, from sample `from` on. */
::testing::AssertionResult isDelayedCopy (const juce::AudioBuffer<double>& out, const juce::AudioBuffer<double>& in,
                                          int delay, int from)
{
    for (int c = 0; c < out.getNumChannels(); ++c)
        for (int i = from; i < out.getNumSamples(); ++i)
            if (out.getSample (c, i) != in.getSample (c, i - delay))
                return ::testing::AssertionFailure() << "channel " << c << " sample " << i << ": " << out.getSample (c, i)
                                                     << " instead of " << in.getSample (c, i - delay);
    return ::testing::AssertionSuccess();
}
} // namespace

// For every combination of the switches that add latency: the reported latency
// is the delay of the processed signal (Mix 0 %, wet only); the dry signal (Mix
// 100 %) and the bypassed signal come out delayed by exactly that many samples.
TEST (ProcessorLatency, ReportedLatencyIsTheDelayOfTheProcessedDryAndBypassedSignals)
{
    ProcessorRig r (rate, blockSize);
    r.set (ids::threshold, 0.0f);   // a probe that the compressor leaves alone
    constexpr int total = 12 * blockSize;
    const auto noise = rig::noise (2, total, 0.5);
    const auto probe = dsptest::sine (2, total, probeHz, rate, 0.1);

    for (const auto& s : everyCombination())
    {
        SCOPED_TRACE (s.describe());

        apply (r, s, 0.0f);
        const int latency = r->getLatencySamples();
        EXPECT_EQ (latency, expectedLatency (s));
        EXPECT_NEAR (measuredDelay (probe, r.render (probe), latency), trueDelay (s), 0.1);

        apply (r, s, 100.0f);
        EXPECT_TRUE (isDelayedCopy (r.render (noise), noise, latency, 2 * blockSize));

        r.set (ids::bypass, 1.0f);
        EXPECT_TRUE (isDelayedCopy (r.render (noise), noise, latency, latency));
        r.set (ids::bypass, 0.0f);
    }
}

// A latency switch brings in delay lines, look-ahead rings and oversampling
// filters that hold the audio of the last time they ran, and soul its saturators
// and colour filters. Loud audio with the switch on, silence with it off, then
// the switch on again over silence: what comes out must be silence, for the wet
// (at high gains, limiter off), the dry and the bypassed signal.
TEST (ProcessorLatency, SwitchedOnLatencyPathStartsFromSilence)
{
    struct Setting { const char* id; float value; };
    // The detectors' state after loud audio leaves differences far below -60 dB. Soul
    // left alone measures 4.5e-5 (as LookAhead does); with any one of its stages
    // left uncleared it measures 4e-4 or more, so its bound is tighter.
    constexpr double bound = 1.0e-3, soulBound = 2.0e-4;
    struct Case { const char* what; std::vector<Setting> already; Setting turnedOn; float offValue; double bound; };
    const Case cases[] {
        { "LookAhead SW", {}, { ids::lookAhead, 1.0f }, 0.0f, bound },
        { "OS SW", {}, { ids::osSwitch, 1.0f }, 0.0f, bound },
        { "OS SW with Soul, OverDrive and the limiter", { { ids::soul, 1.0f }, { ids::overDrive, 100.0f }, { ids::limiterMode, 2.0f } },
          { ids::osSwitch, 1.0f }, 0.0f, bound },
        { "Soul with OS on", { { ids::osSwitch, 1.0f } }, { ids::soul, 1.0f }, 0.0f, soulBound },
        // No latency, yet its saturators and colour filters hold the audio of the last time it ran.
        { "Soul at the base rate", {}, { ids::soul, 1.0f }, 0.0f, soulBound },
        { "Lmt ModeSW. with OS on", { { ids::osSwitch, 1.0f } }, { ids::limiterMode, 1.0f }, 0.0f, bound },
        { "OverDrive with OS and Soul on", { { ids::osSwitch, 1.0f }, { ids::soul, 1.0f } }, { ids::overDrive, 100.0f }, 0.0f, bound },
    };
    struct Output { const char* what; float mix; float bypass; };
    const Output outputs[] { { "wet", 0.0f, 0.0f }, { "dry", 100.0f, 0.0f }, { "bypassed", 0.0f, 1.0f } };

    constexpr int length = 4 * blockSize;
    auto square = rig::silence (2, length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            square.setSample (c, i, (i / 24) % 2 == 0 ? 1.0 : -1.0);
    // Long enough for every filter's tail to die away at these gains.
    const auto quiet = rig::silence (2, (int) rate);

    for (const auto& c : cases)
    {
        for (const auto& o : outputs)
        {
            SCOPED_TRACE (juce::String (c.what) + ", " + o.what);

            // The same run after silence instead of the loud audio is the reference
            // (turning a switch on over silence may have a response of its own).
            juce::AudioBuffer<double> results[2];
            for (int heard = 0; heard < 2; ++heard)
            {
                ProcessorRig r (rate, blockSize);
                r.makeDeterministic();
                r.set (ids::limiterMode, 0.0f);
                r.set (ids::txIn, 9.0f);
                r.set (ids::makeup, 18.0f);
                r.set (ids::mix, o.mix);
                r.set (ids::bypass, o.bypass);
                for (const auto& s : c.already)
                    r.set (s.id, s.value);

                r.set (c.turnedOn.id, c.turnedOn.value);
                r.render (heard == 1 ? square : rig::silence (2, length));
                r.set (c.turnedOn.id, c.offValue);
                r.render (quiet);
                r.set (c.turnedOn.id, c.turnedOn.value);
                results[heard] = r.render (rig::silence (2, length));
            }

            results[1].addFrom (0, 0, results[0], 0, 0, length, -1.0);
            results[1].addFrom (1, 0, results[0], 1, 0, length, -1.0);
            EXPECT_LT (rig::peak (results[1]), c.bound);
        }
    }
}
