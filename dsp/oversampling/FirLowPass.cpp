#include "dsp/oversampling/FirLowPass.h"

#include "dsp/core/VectorMath.h"

#include <cmath>
#include <cstring>

namespace
{
// The exact Blackman window.
constexpr double blackman0 = 0.4265907136715391;
constexpr double blackman1 = 0.4965606190885641;
constexpr double blackman2 = 0.07684866723989682;

// Four neighbouring outputs of the factor-2 decimator, one per lane. Every lane
// takes its products and sums one after another in the order of the taps, so a
// lane's result is that of the plain sum; the wide build adds no fused steps.
using Four = double __attribute__ ((vector_size (32)));
constexpr int lanes = 4;
constexpr int vectorsPerStep = 8;   // 32 outputs in flight: the sums' additions overlap

/** sum += factor * (the four doubles at p, unaligned). Vectors stay inside the
    functions: none is passed between functions of different builds. */
inline __attribute__ ((always_inline)) void addProduct (Four& sum, const double* p, double factor) noexcept
{
    Four v;
    std::memcpy (&v, p, sizeof (v));
    sum += factor * v;
}

/** lanes * Vectors outputs from the phases' windows (even[q], odd[q] meet taps 2q
    and 2q + 1 of the first output; the next output's window starts one later). */
template <int Vectors>
inline __attribute__ ((always_inline)) void twoTimesOutputs (const double* h, const double* even, const double* odd,
                                                              int half, double* out) noexcept
{
    Four s[(std::size_t) Vectors] {};
    for (int q = 0; q < half; ++q)
    {
        const double evenTap = h[2 * q], oddTap = h[2 * q + 1];
        for (int v = 0; v < Vectors; ++v)
            addProduct (s[v], even + q + lanes * v, evenTap);
        for (int v = 0; v < Vectors; ++v)
            addProduct (s[v], odd + q + lanes * v, oddTap);
    }
    std::memcpy (out, s, sizeof (s));
}

inline __attribute__ ((always_inline)) void twoTimesPassBody (const double* h, int half, const double* even,
                                                               const double* odd, double* output, int outputs) noexcept
{
    // Output j's window starts at phase sample j + 1: its two newest inputs are in.
    int j = 0;
    for (; j + lanes * vectorsPerStep <= outputs; j += lanes * vectorsPerStep)
        twoTimesOutputs<vectorsPerStep> (h, even + j + 1, odd + j + 1, half, output + j);
    for (; j + lanes <= outputs; j += lanes)
        twoTimesOutputs<1> (h, even + j + 1, odd + j + 1, half, output + j);
    for (; j < outputs; ++j)
    {
        double sum = 0.0;
        for (int q = 0; q < half; ++q)
        {
            sum += h[2 * q] * even[j + 1 + q];
            sum += h[2 * q + 1] * odd[j + 1 + q];
        }
        output[j] = sum;
    }
}

__attribute__ ((target ("avx2"))) void twoTimesPassWide (const double* h, int half, const double* even,
                                                          const double* odd, double* output, int outputs) noexcept
{
    twoTimesPassBody (h, half, even, odd, output, outputs);
}

void twoTimesPass (const double* h, int half, const double* even, const double* odd, double* output,
                   int outputs) noexcept
{
    twoTimesPassBody (h, half, even, odd, output, outputs);
}
} // namespace

void FirLowPass::Section::design (double fs, double passbandHz, int factorL, int filterOrder, int maxOutputs)
{
    rate = fs;
    factor = juce::jmax (1, factorL);
    oversampledRate = fs * factor;

    const int numTaps = filterOrder + (filterOrder % 2) + 1;
    const int m = numTaps - 1;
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
        const double h = t == 0.0 ? twoPi * fc : w * std::sin (twoPi * fc * t) / t;
        taps[(size_t) (pad + n)] = h;
        sum += h;
    }

    const double norm = (double) (float) (1.0 / sum);
    for (auto& tap : taps)
        tap *= norm;

    capacity = juce::jmax (1, maxOutputs);
    if (factor == 2)
    {
        history.clear();
        evenHistory.assign ((size_t) (length / 2 + capacity), 0.0);
        oddHistory.assign ((size_t) (length / 2 + capacity), 0.0);
    }
    else
    {
        history.assign ((size_t) (length + capacity * factor), 0.0);
        evenHistory.clear();
        oddHistory.clear();
    }
}

void FirLowPass::Section::reset() noexcept
{
    for (auto* h : { &history, &evenHistory, &oddHistory })
        std::fill (h->begin(), h->end(), 0.0);
}

void FirLowPass::Section::process (const double* input, double* output, int n) noexcept
{
    if (length == 0)
        return;

    if (factor == 2 && ! evenHistory.empty())
    {
        processTwoTimes (input, output, n);
        return;
    }

    const double* h = taps.data();

    for (int start = 0; start < n; start += capacity)
    {
        const int outputs = juce::jmin (capacity, n - start);
        const int inputs = outputs * factor;
        double* line = history.data();
        std::copy (input + (size_t) start * (size_t) factor, input + (size_t) (start * factor + inputs), line + length);

        // Output j reads line[(j + 1) * factor ...]: the newest `length` samples
        // once its `factor` inputs are in. Four outputs at a time, each summed
        // over the taps in order, so the result is that of one sum after another.
        int j = 0;
        for (; j + 4 <= outputs; j += 4)
        {
            const double* w0 = line + (j + 1) * factor;
            const double* w1 = w0 + factor;
            const double* w2 = w1 + factor;
            const double* w3 = w2 + factor;
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            for (int k = 0; k < length; ++k)
            {
                s0 += h[k] * w0[k];
                s1 += h[k] * w1[k];
                s2 += h[k] * w2[k];
                s3 += h[k] * w3[k];
            }
            output[start + j] = s0;
            output[start + j + 1] = s1;
            output[start + j + 2] = s2;
            output[start + j + 3] = s3;
        }
        for (; j < outputs; ++j)
        {
            const double* w = line + (j + 1) * factor;
            double sum = 0.0;
            for (int k = 0; k < length; ++k)
                sum += h[k] * w[k];
            output[start + j] = sum;
        }

        // Keep the newest `length` inputs, oldest first, for the next pass.
        std::copy (line + inputs, line + inputs + length, line);
    }
}

void FirLowPass::Section::processTwoTimes (const double* input, double* output, int n) noexcept
{
    const double* h = taps.data();
    const int half = length / 2;   // the length is even for factor 2
    double* even = evenHistory.data();
    double* odd = oddHistory.data();
    const bool wide = vmath::hasWideUnits();

    for (int start = 0; start < n; start += capacity)
    {
        const int outputs = juce::jmin (capacity, n - start);
        const double* in = input + (size_t) start * 2;
        for (int i = 0; i < outputs; ++i)
        {
            even[half + i] = in[2 * i];
            odd[half + i] = in[2 * i + 1];
        }

        if (wide)
            twoTimesPassWide (h, half, even, odd, output + start, outputs);
        else
            twoTimesPass (h, half, even, odd, output + start, outputs);

        // Keep the newest half of each phase, oldest first, for the next pass.
        std::copy (even + outputs, even + outputs + half, even);
        std::copy (odd + outputs, odd + outputs + half, odd);
    }
}

void FirLowPass::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    holds.assign (spec.numChannels, HoldState {});

    const double passbandHz = (double) passband * spec.sampleRate;
    const int maxOutputs = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    sectionLeft.design (spec.sampleRate, passbandHz, (int) factor, order, maxOutputs);
    sectionRight.design (spec.sampleRate, passbandHz, (int) factor, order, maxOutputs);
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

        // A hold that is due for its next input at the start of the block, with the
        // factor 2 and room for every output: each input repeats twice, and the
        // hold ends the block due again, exactly as the stepping below leaves it.
        if (invFactor == 0.5f && hold.position == 1.0 && n > 0 && outSamples == 2 * n)
        {
            for (int i = 0; i < n; ++i)
            {
                const double held = (double) (float) in[i];
                out[2 * i] = held;
                out[2 * i + 1] = held;
            }
            hold.last = (float) in[n - 1];
            hold.index = n;
            continue;
        }

        for (int j = 0; j < outSamples; ++j)
        {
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
    section.process (input, output, n);
}
