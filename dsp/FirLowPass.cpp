/*
 * Designs a linear-phase windowed-sinc low-pass for two sections and converts blocks between the
 * base rate and factor times that rate. upsample repeats held input samples without filtering,
 * while downsample moves factor samples through its input for each output it takes from a section.
 * prepare has to come first, as it sizes the per-channel hold states and designs both sections;
 * reset clears the signal state but keeps the taps.
 */
#include "FirLowPass.h"

#include <cmath>

namespace
{
// The exact Blackman window.
constexpr double blackman0 = 0.4265907136715391;
constexpr double blackman1 = 0.4965606190885641;
constexpr double blackman2 = 0.07684866723989682;
} // namespace

void FirLowPass::Section::design (double fs, double passbandHz, int factorL, int filterOrder)
{
    rate = fs;
    factor = juce::jmax (1, factorL);
    oversampledRate = fs * factor;

    const int numTaps = filterOrder + (filterOrder % 2) + 1;
    const int m = numTaps - 1;
    // Leading zeros make the length a multiple of factor. Order 64 with factor 4 gives 65 taps,
    // pad 3 and length 68; when the taps already divide evenly, a whole extra factor of zeros is
    // added.
    const int pad = factor - (numTaps % factor);
    length = numTaps + pad;

    taps.assign ((size_t) length, 0.0);

    // Cutoff in cycles per oversampled sample: halfway between the pass band
    // edge and the base rate's Nyquist frequency.
    const double fc = (fs * 0.5 + passbandHz) * 0.5 / (factor * fs);
    const double twoPi = juce::MathConstants<double>::twoPi;

    double sum = 0.0;
    for (int n = 0; n <= m; ++n)
    {
        const double w = blackman0 - blackman1 * std::cos (twoPi * n / m) + blackman2 * std::cos (2.0 * twoPi * n / m);
        const double t = n - m / 2.0;
        // m is even, so t is exactly 0 at the centre tap. The quotient would be 0/0 there, so its
        // limit is used, with the window at its peak of 1.
        const double h = t == 0.0 ? twoPi * fc : w * std::sin (twoPi * fc * t) / t;
        taps[(size_t) (pad + n)] = h;
        sum += h;
    }

    // Makes the taps sum to 1 within single precision, so a constant signal keeps its level.
    const double norm = (double) (float) (1.0 / sum);
    for (auto& tap : taps)
        tap *= norm;

    history.assign ((size_t) (2 * length), 0.0);
    writePos = 0;
}

void FirLowPass::Section::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0);
    writePos = 0;
}

void FirLowPass::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    holds.assign (spec.numChannels, HoldState {});

    const double passbandHz = (double) passband * spec.sampleRate;
    sectionLeft.design (spec.sampleRate, passbandHz, (int) factor, order);
    sectionRight.design (spec.sampleRate, passbandHz, (int) factor, order);
}

void FirLowPass::reset() noexcept
{
    for (auto& h : holds)
        h = HoldState {};
    sectionLeft.reset();
    sectionRight.reset();
}

void FirLowPass::upsample (const juce::dsp::AudioBlock<const double>& input, juce::dsp::AudioBlock<double>& output) noexcept
{
    const int n = (int) input.getNumSamples();
    const int outSamples = juce::jmin ((int) ((float) n * factor), (int) output.getNumSamples());
    const size_t channels = juce::jmin (input.getNumChannels(), output.getNumChannels(), holds.size());

    for (size_t c = 0; c < channels; ++c)
    {
        const double* in = input.getChannelPointer (c);
        double* out = output.getChannelPointer (c);
        auto& hold = holds[c];
        hold.index = 0;

        for (int j = 0; j < outSamples; ++j)
        {
            // position and last carry over between blocks, and once the input runs out the last
            // value repeats. A step of 0.25 gives each input four outputs.
            while (hold.position >= 1.0)
            {
                // The held value is single precision, like the rest of this path's input.
                if (hold.index < n)
                    hold.last = (float) in[hold.index++];
                hold.position -= 1.0;
            }
            out[j] = (double) hold.last;
            hold.position += (double) invFactor;
        }
    }
}

void FirLowPass::downsample (Section& section, const double* input, double* output, int n) noexcept
{
    if (section.length == 0)
        return;

    for (int i = 0; i < n; ++i)
        output[i] = section.push (input + (size_t) i * (size_t) section.factor);
}
