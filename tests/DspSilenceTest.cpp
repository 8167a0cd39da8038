#include "DspTestSignals.h"

#include "dsp/core/DSPHost.h"
#include "dsp/filters/StereoBiquad.h"
#include "dsp/saturation/SaturationPair.h"
#include "dsp/saturation/SaturationQuad.h"
#include "dsp/saturation/Y_418.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };

/** One unit configured as its owner in the chain would, behind a common face. */
struct Unit
{
    std::function<void (juce::AudioBuffer<double>&)> process;
    std::function<void()> silence;
};

using Maker = std::function<Unit (stk::DSPHost&)>;

Unit sineSaturator (stk::DSPHost& host)
{
    auto s = std::shared_ptr<Y_418> (makeY_418 (&host));
    s->prepare (spec);
    s->setShape (1);
    s->setCutoff (11.0f);
    s->setDrive (0.5f);
    return { [s] (juce::AudioBuffer<double>& b) { s->process (b); }, [s] { s->silence(); } };
}

Unit pair (stk::DSPHost& host)
{
    auto s = std::make_shared<SaturationPair> (&host);
    s->prepare (spec, 0.0f);
    s->setDrive (0.4f, 0.6f);
    return { [s] (juce::AudioBuffer<double>& b) { s->process (b); }, [s] { s->silence(); } };
}

Unit quad (stk::DSPHost& host)
{
    auto s = std::make_shared<SaturationQuad> (&host);
    s->prepare (spec);
    s->setTone (0.5f, 0.4f, 0.6f);
    return { [s] (juce::AudioBuffer<double>& b) { s->process (b); }, [s] { s->silence(); } };
}

Unit peak (stk::DSPHost&)
{
    // Low and narrow, so that it rings long after the loud audio.
    auto f = std::make_shared<StereoBiquad> (StereoBiquad::peak);
    f->prepare (spec);
    f->gain[0] = f->gain[1] = 4.0f;
    f->q[0] = f->q[1] = 8.0f;
    f->setFrequency (60.0f, 80.0f);
    return { [f] (juce::AudioBuffer<double>& b) { f->process (b); }, [f] { f->silence(); } };
}

juce::AudioBuffer<double> loudSquare (int n)
{
    juce::AudioBuffer<double> b (2, n);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, (i / (40 + 13 * c)) % 2 == 0 ? 4.0 : -3.0);
    return b;
}

juce::AudioBuffer<double> silent (int n)
{
    juce::AudioBuffer<double> b (2, n);
    b.clear();
    return b;
}

double largestDifference (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    double d = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            d = std::max (d, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return d;
}
} // namespace

// A unit that heard loud audio and was then silenced continues exactly as one that
// heard silence instead: its state is gone, its settings (drives and their ramps,
// shapes, designs and their glide) are kept, so the two agree bit for bit.
TEST (DspSilence, SilencedUnitsForgetTheAudioBeforeAndKeepTheirSettings)
{
    struct Case { const char* name; Maker make; };
    const Case cases[] { { "Y_418 sine", sineSaturator }, { "SaturationPair", pair }, { "SaturationQuad", quad },
                         { "StereoBiquad peak", peak } };

    const int heardLength = blockSize * 8;
    const auto probe = dsptest::sine (2, blockSize * 4, 440.0, rate, 0.3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<double> outputs[3];   // loud then silenced, silent, loud
        for (int run = 0; run < 3; ++run)
        {
            stk::DSPHost host;
            host.setSampleRate (rate);
            const auto unit = c.make (host);

            auto heard = run == 1 ? silent (heardLength) : loudSquare (heardLength);
            dsptest::inPieces (heard, { blockSize }, unit.process);
            if (run == 0)
                unit.silence();

            outputs[run] = probe;
            dsptest::inPieces (outputs[run], { blockSize }, unit.process);
        }

        EXPECT_EQ (largestDifference (outputs[0], outputs[1]), 0.0);
        // The loud audio did leave state (the quad adds only its chains' difference).
        EXPECT_GT (largestDifference (outputs[2], outputs[1]), 1.0e-5);
    }
}
