/*
 * Shapes the tone by running two copies of the signal through a hard and then a sine saturator
 * each, and adding the difference between the copies to the input. The A chain gets more drive
 * than the B chain in proportion to the tone amount, so only the effect of that extra drive is
 * added. All processing methods lead to run, which works in place and in chunks on either one
 * channel or a pair. prepare zeroes the drives, so setTone has to follow it.
 */
#include "dsp/saturation/SaturationQuad.h"

namespace
{
// Samples per pass of the chains; the scratch lives on the stack.
constexpr int chunkSize = 256;
constexpr float toneDriveSpread = 0.22f;
constexpr float toneGainDb = -2.5f;
} // namespace

SaturationQuad::SaturationQuad (stk::DSPHost* hostToUse)
    : host (hostToUse),
      hardB (makeY_418 (hostToUse)),
      hardA (makeY_418 (hostToUse)),
      sineB (makeY_418 (hostToUse)),
      sineA (makeY_418 (hostToUse))
{
}

void SaturationQuad::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (auto* s : { hardB.get(), hardA.get(), sineB.get(), sineA.get() })
        s->prepare (spec);

    hardB->setShape (0);
    hardA->setShape (0);
    sineB->setShape (1);
    sineA->setShape (1);

    for (auto* s : { hardB.get(), hardA.get(), sineB.get(), sineA.get() })
    {
        s->setCutoff (cutoff);
        s->setDrive (0.0f);
    }
    sharedOnePoleCutoff.store (cutoff);
}

// With x = 0 both chains get equal drives and the gain is 1, so once their states agree they
// cancel and the input passes unchanged. With x = 0.5 the A drives are 0.11 higher and the gain is
// -1.25 dB, about 0.866.
void SaturationQuad::setTone (float x, float driveB1, float driveB2) noexcept
{
    gain = juce::Decibels::decibelsToGain (toneGainDb * x);
    hardB->setDrive (driveB1);
    sineB->setDrive (driveB2);
    hardA->setDrive (driveB1 + toneDriveSpread * x);
    sineA->setDrive (driveB2 + toneDriveSpread * x);
}

void SaturationQuad::silence() noexcept
{
    for (auto* s : { hardB.get(), hardA.get(), sineB.get(), sineA.get() })
        s->silence();
}

namespace
{
/** One saturator over a chunk of one channel, or of both in one pass. */
void saturate (Y_418& saturator, double* first, double* second, int n, int firstChannel) noexcept
{
    // The two-channel call does not pass firstChannel on, which is why processChannels gives run a
    // 0 along with its pair.
    if (second != nullptr)
        saturator.processChannels (first, second, n);
    else
        saturator.processChannel (first, n, firstChannel);
}
} // namespace

void SaturationQuad::processChannel (double* samples, int numSamples, int channel) noexcept
{
    run (samples, nullptr, numSamples, channel);
}

void SaturationQuad::processChannels (double* left, double* right, int numSamples) noexcept
{
    run (left, right, numSamples, 0);
}

void SaturationQuad::run (double* first, double* second, int numSamples, int firstChannel) noexcept
{
    // Two chains of two saturators on copies of the signal; the output is the
    // signal plus their difference, scaled. Each saturator's state is per channel,
    // so whole runs per saturator equal the sample-by-sample order.
    double a0[chunkSize], a1[chunkSize], b0[chunkSize], b1[chunkSize];
    const double g = (double) gain;

    // A run of 600 samples is done as 256, 256 and 88; the saturators keep their state between
    // chunks, so the cuts do not restart them.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, numSamples - start);
        double* x0 = first + start;
        double* x1 = second != nullptr ? second + start : nullptr;
        // The saturators overwrite what they are given, and the untouched input is still needed
        // for the final sum, so each chain works on its own copy.
        std::copy (x0, x0 + n, a0);
        std::copy (x0, x0 + n, b0);
        if (x1 != nullptr)
        {
            std::copy (x1, x1 + n, a1);
            std::copy (x1, x1 + n, b1);
        }

        saturate (*hardA, a0, x1 != nullptr ? a1 : nullptr, n, firstChannel);
        saturate (*hardB, b0, x1 != nullptr ? b1 : nullptr, n, firstChannel);
        // Both hard stages must be finished by now, because the paired call takes the buffers of
        // both chains at once.
        if (x1 != nullptr)
        {
            // The chains' sine stages in one run: their offset filters overlap in time.
            Y_418::processTwoPairs (*sineA, a0, a1, *sineB, b0, b1, n);
        }
        else
        {
            saturate (*sineA, a0, nullptr, n, firstChannel);
            saturate (*sineB, b0, nullptr, n, firstChannel);
        }

        // The input is scaled along with the difference: a = 0.5, b = 0.4, x = 0.3 and g = 0.75
        // give (0.1 + 0.3) * 0.75 = 0.3.
        for (int i = 0; i < n; ++i)
            x0[i] = (a0[i] - b0[i] + x0[i]) * g;
        if (x1 != nullptr)
            for (int i = 0; i < n; ++i)
                x1[i] = (a1[i] - b1[i] + x1[i]) * g;
    }
}

void SaturationQuad::process (juce::AudioBuffer<double>& buffer) noexcept
{
    int c = 0;
    if (buffer.getNumChannels() >= 2)
    {
        processChannels (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
        c = 2;
    }
    // With four channels, 0 and 1 have run as a pair and 2 and 3 follow singly under their own
    // indices; a mono buffer starts here at 0.
    for (; c < buffer.getNumChannels(); ++c)
        processChannel (buffer.getWritePointer (c), buffer.getNumSamples(), c);
}

// Splits the channels as process does, so a given channel continues the same saturator state
// through either method.
void SaturationQuad::processBlock (juce::dsp::AudioBlock<double>& block) noexcept
{
    size_t c = 0;
    if (block.getNumChannels() >= 2)
    {
        processChannels (block.getChannelPointer (0), block.getChannelPointer (1), (int) block.getNumSamples());
        c = 2;
    }
    for (; c < block.getNumChannels(); ++c)
        processChannel (block.getChannelPointer (c), (int) block.getNumSamples(), (int) c);
}
