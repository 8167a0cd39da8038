/*
 * Turns each channel's frequency, Q and gain into five normalised coefficients and runs audio
 * through one SmoothedIIR section per channel. Parameter changes meet in updateCoefficients, which
 * designs both channels and hands the results to the sections as targets. Plain processing goes
 * through processChannels, while the static functions collect section pointers from several
 * filters and pass them on for one joint pass. Those that return a bool process nothing themselves
 * when their conditions fail, so the caller has to act on false.
 */
#include "dsp/filters/StereoBiquad.h"

#include <cmath>

namespace
{
// Designs stay below the Nyquist rate with some margin.
constexpr double maximumFrequencyRatio = 0.476;

// Used for frequencies of 0 Hz or below.
constexpr float fallbackFrequencyHz = 5.0f;

// The framework's peak design divides by the square root of the gain: a gain of
// 0 (-100 dB or below) would give infinite coefficients. -300 dB is inaudible.
constexpr double minimumDesignGain = 1.0e-15;
} // namespace

// The framework's peak design in two steps, each term computed as it computes
// it: the shape (frequency and Q) and then the gain.
StereoBiquad::PeakShape StereoBiquad::peakShapeOf (double rate, double f, double qValue) noexcept
{
    const double omega = (2 * juce::MathConstants<double>::pi * juce::jmax (f, 2.0)) / rate;
    // Keeps f as it was passed, not the value raised to 2 Hz, because updateCoefficients compares
    // it with the next requested frequency. If the raised value were stored, a 1 Hz setting would
    // never match and the sine and cosine would be recomputed on each update.
    return { rate, f, qValue, std::sin (omega) / (qValue * 2), -2 * std::cos (omega) };
}

std::array<double, 6> StereoBiquad::peakDesign (const PeakShape& shape, double gainFactor) noexcept
{
    // Takes the root because it enters twice, multiplying alpha above and dividing it below. With
    // a gain of 4, a is 2; an alpha of 0.1 gives b0 = 1.2 and a0 = 1.05, and at the centre
    // frequency the ratio 0.2 / 0.05 is the full gain of 4. A gain of 1 makes both halves equal,
    // so the filter passes the signal unchanged.
    const double a = juce::jmax (0.0, std::sqrt (gainFactor));
    const double alphaTimesA = shape.alpha * a;
    const double alphaOverA = shape.alpha / a;
    return { 1 + alphaTimesA, shape.c2, 1 - alphaTimesA, 1 + alphaOverA, shape.c2, 1 - alphaOverA };
}

bool StereoBiquad::design (std::uint32_t filterType, double rate, double f, double qValue, double gainFactor,
                           std::array<double, 6>& c) noexcept
{
    using Designs = juce::dsp::IIR::ArrayCoefficients<double>;
    const double g = juce::jmax (minimumDesignGain, gainFactor);

    switch (filterType)
    {
        case lowPass:
        case highPass:
        {
            // The framework's low-pass and high-pass formulas, computed here
            // without building a coefficient object.
            const double w = juce::MathConstants<double>::pi * f / rate;
            // The two types use reciprocal values of n, which is why the a1 terms below have
            // opposite signs. At a quarter of the sample rate n is 1 for both; with a Q of 0.7071,
            // c1 is about 0.293, a1 is 0 and a2 about 0.172. The tangent needs f above 0 and below
            // half the rate; nothing here enforces that, so callers must.
            const double n = filterType == lowPass ? 1.0 / std::tan (w) : std::tan (w);
            const double nSquared = n * n;
            const double invQ = 1.0 / qValue;
            const double c1 = 1.0 / (1.0 + invQ * n + nSquared);

            if (filterType == lowPass)
                c = { c1, c1 * 2.0, c1, 1.0, c1 * 2.0 * (1.0 - nSquared), c1 * (1.0 - invQ * n + nSquared) };
            else
                c = { c1, c1 * -2.0, c1, 1.0, c1 * 2.0 * (nSquared - 1.0), c1 * (1.0 - invQ * n + nSquared) };
            return true;
        }
        case peak:      c = peakDesign (peakShapeOf (rate, f, qValue), g); return true;
        case bandPass:  c = Designs::makeBandPass (rate, f, qValue); return true;
        case lowShelf:  c = Designs::makeLowShelf (rate, f, qValue, g); return true;
        case highShelf: c = Designs::makeHighShelf (rate, f, qValue, g); return true;
        // c stays unwritten here, so a caller must not read it after false.
        default:        return false;
    }
}

void StereoBiquad::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    // The rate has to be stored before updateCoefficients runs, which both caps the frequency with
    // it and designs for it.
    sampleRate = spec.sampleRate;
    blockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;

    left.prepare (spec);
    right.prepare (spec);
    updateCoefficients();
    left.clearState();
    right.clearState();
}

void StereoBiquad::updateCoefficients() noexcept
{
    SmoothedIIR* sections[2] { &left, &right };

    for (int k = 0; k < 2; ++k)
    {
        float f = frequency[k];
        // The cap applies to the local copy only, so the requested frequency survives a change of
        // rate. A setting of 22000 Hz runs at about 20992 Hz with a 44100 Hz rate, and in full
        // after a prepare at 96000 Hz.
        if ((double) f >= maximumFrequencyRatio * sampleRate)
            f = (float) (maximumFrequencyRatio * sampleRate);

        std::array<double, 6> c;
        if (type == peak)
        {
            // The gain moves block by block (dynamic bands); the shape's sine and
            // cosine only when frequency, Q or the rate do.
            auto& shape = peakShapes[k];
            // Exact comparison is enough, since an unchanged setting yields the same bits. A fresh
            // shape holds a rate of 0, so the first update at a real sample rate fills it.
            if (shape.rate != sampleRate || shape.frequency != (double) f || shape.q != (double) q[k])
                shape = peakShapeOf (sampleRate, (double) f, (double) q[k]);
            // This path does not go through design, so it has to apply the gain floor itself.
            c = peakDesign (shape, juce::jmax (minimumDesignGain, (double) gain[k]));
        }
        else if (! design (type, sampleRate, (double) f, (double) q[k], (double) gain[k], c))
        {
            // Both channels share the type, so an unknown one returns in the first round, before
            // either section gets a new target.
            return;
        }

        // Dividing by a0 lets the sections take it as 1, so only five values are passed. An a0 of
        // 0 yields all-zero coefficients instead of infinite ones.
        const double factor = c[3] != 0.0 ? 1.0 / c[3] : 0.0;
        const double normalised[5] { c[0] * factor, c[1] * factor, c[2] * factor, c[4] * factor, c[5] * factor };
        sections[k]->setTargets (normalised, 5);
    }
}

void StereoBiquad::setFrequency (float leftHz, float rightHz) noexcept
{
    // The left value is corrected first because the right one may fall back to it: (0, 0) gives 5
    // and 5, (200, 0) gives 200 and 200, and (0, 300) gives 5 and 300.
    if (leftHz <= 0.0f)
        leftHz = fallbackFrequencyHz;
    if (rightHz <= 0.0f)
        rightHz = leftHz;

    frequency[0] = leftHz;
    frequency[1] = rightHz;
    updateCoefficients();
}

void StereoBiquad::processChannels (double* channel0, double* channel1, int numSamples) noexcept
{
    if (bypass || numSamples <= 0)
        return;

    if (channel0 != nullptr && channel1 != nullptr)
    {
        // Both channels side by side where the sections allow it.
        SmoothedIIR* l = &left;
        SmoothedIIR* r = &right;
        // The fallback filters the same samples from the start, so it relies on a refused pass
        // having left audio and states alone.
        if (! SmoothedIIR::processCascade (&l, &r, 1, channel0, channel1, numSamples))
            SmoothedIIR::processPair (left, channel0, right, channel1, numSamples);
    }
    else if (channel0 != nullptr)
        left.process (channel0, numSamples);
    else if (channel1 != nullptr)
        right.process (channel1, numSamples);
}

void StereoBiquad::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const int channels = buffer.getNumChannels();
    if (bypass || channels < 1)
        return;

    processChannels (buffer.getWritePointer (0), channels > 1 ? buffer.getWritePointer (1) : nullptr,
                     buffer.getNumSamples());
}

void StereoBiquad::processBlock (juce::dsp::AudioBlock<double>& block) noexcept
{
    // Bypass is not tested here because processChannels does it.
    const auto channels = block.getNumChannels();
    if (channels < 1)
        return;

    processChannels (block.getChannelPointer (0),
                     channels > 1 ? block.getChannelPointer (1) : nullptr,
                     (int) block.getNumSamples());
}

void StereoBiquad::processCascade (StereoBiquad* const* stages, int count, juce::AudioBuffer<double>& buffer) noexcept
{
    if (count <= 0)
        return;

    // A bypassed stage does nothing, so the cascade is the others in their order.
    if (buffer.getNumChannels() >= 2 && count <= SmoothedIIR::maxCascade)
    {
        SmoothedIIR* lefts[SmoothedIIR::maxCascade];
        SmoothedIIR* rights[SmoothedIIR::maxCascade];
        int active = 0;
        for (int k = 0; k < count; ++k)
        {
            if (! stages[k]->bypass)
            {
                // Active sections are packed without gaps: with three stages and the middle one
                // bypassed, entries 0 and 1 hold the first and third stage.
                lefts[active] = &stages[k]->left;
                rights[active] = &stages[k]->right;
                ++active;
            }
        }

        if (active == 0)
            return;
        if (SmoothedIIR::processCascade (lefts, rights, active, buffer.getWritePointer (0), buffer.getWritePointer (1),
                                         buffer.getNumSamples()))
            return;
    }

    // Reached with fewer than two channels, with more stages than maxCascade, or when the joint
    // pass refuses. The limit counts bypassed stages too. Here process skips those by itself.
    for (int k = 0; k < count; ++k)
        stages[k]->process (buffer);
}

void StereoBiquad::processCascade (StereoBiquad* const* stages, int count, juce::dsp::AudioBlock<double>& block) noexcept
{
    if (block.getNumChannels() < 2)
    {
        for (int k = 0; k < count; ++k)
            stages[k]->processBlock (block);
        return;
    }

    // The first two channels, which are all that the stages process.
    double* channels[2] { block.getChannelPointer (0), block.getChannelPointer (1) };
    // This buffer refers to the block's own memory, so the results land in the block without
    // copying back.
    juce::AudioBuffer<double> firstTwo (channels, 2, (int) block.getNumSamples());
    processCascade (stages, count, firstTwo);
}

bool StereoBiquad::addParallel (StereoBiquad* const* bands, int count, juce::AudioBuffer<double>& buffer) noexcept
{
    if (buffer.getNumChannels() != 2 || count <= 0 || count > SmoothedIIR::maxCascade)
        return false;

    SmoothedIIR* lefts[SmoothedIIR::maxCascade];
    SmoothedIIR* rights[SmoothedIIR::maxCascade];
    for (int k = 0; k < count; ++k)
    {
        // A bypassed band cannot simply be left out as in processCascade: its copy would stay
        // unfiltered and still be added, giving a different sum.
        if (bands[k]->bypass)
            return false;
        lefts[k] = &bands[k]->left;
        rights[k] = &bands[k]->right;
    }

    return SmoothedIIR::addParallel (lefts, rights, count, buffer.getWritePointer (0), buffer.getWritePointer (1),
                                     buffer.getNumSamples());
}

namespace
{
/** The left and right sections of count unbypassed stages; false if one is bypassed. */
bool sectionsOf (StereoBiquad* const* stages, int count, SmoothedIIR** lefts, SmoothedIIR** rights) noexcept
{
    if (count <= 0 || count > SmoothedIIR::maxCascade)
        return false;
    for (int k = 0; k < count; ++k)
    {
        // The arrays may already be partly filled at this point, so callers must discard them on
        // false.
        if (stages[k]->bypass)
            return false;
        lefts[k] = &stages[k]->left;
        rights[k] = &stages[k]->right;
    }
    return true;
}
} // namespace

bool StereoBiquad::processCascadeTapped (StereoBiquad* const* stages, int count, juce::AudioBuffer<double>& buffer,
                                         juce::AudioBuffer<double>& tap, juce::AudioBuffer<double>& inputCopy) noexcept
{
    SmoothedIIR* lefts[SmoothedIIR::maxCascade];
    SmoothedIIR* rights[SmoothedIIR::maxCascade];
    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() != 2 || tap.getNumChannels() != 2 || tap.getNumSamples() < n
        || inputCopy.getNumChannels() != 2 || inputCopy.getNumSamples() < n || ! sectionsOf (stages, count, lefts, rights))
        return false;

    // Write pointers are taken after all checks, because getWritePointer also drops a JUCE
    // buffer's cleared flag.
    double* const data[2] { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    double* const inputs[2] { inputCopy.getWritePointer (0), inputCopy.getWritePointer (1) };
    double* const taps[2] { tap.getWritePointer (0), tap.getWritePointer (1) };
    return SmoothedIIR::processCascade (lefts, rights, count, { data, nullptr, inputs, taps }, n);
}

bool StereoBiquad::processCascadesTogether (StereoBiquad* const* first, StereoBiquad* const* second, int count,
                                            juce::AudioBuffer<double>& a, juce::AudioBuffer<double>& b) noexcept
{
    SmoothedIIR* sections[4][SmoothedIIR::maxCascade];
    if (a.getNumChannels() != 2 || b.getNumChannels() != 2 || a.getNumSamples() != b.getNumSamples()
        || ! sectionsOf (first, count, sections[0], sections[1]) || ! sectionsOf (second, count, sections[2], sections[3]))
        return false;

    // Lane i filters data[i], so both lists must keep the same order: left and right of a, then
    // left and right of b.
    SmoothedIIR* const* const lanes[4] { sections[0], sections[1], sections[2], sections[3] };
    double* const data[4] { a.getWritePointer (0), a.getWritePointer (1), b.getWritePointer (0), b.getWritePointer (1) };
    return SmoothedIIR::processCascades (lanes, count, data, a.getNumSamples());
}

bool StereoBiquad::addParallelThenCascade (StereoBiquad* const* bands, int bandCount, StereoBiquad* const* stages,
                                           int count, juce::AudioBuffer<double>& buffer,
                                           const juce::AudioBuffer<double>* source, int sourceStart) noexcept
{
    constexpr int maxBands = 2, maxStages = 3;
    const int n = buffer.getNumSamples();
    // The exact counts also keep the five-entry arrays below in bounds, since sectionsOf only
    // checks against maxCascade.
    if (buffer.getNumChannels() != 2 || bandCount != maxBands || count != maxStages)
        return false;
    // Subtracting a non-negative start cannot overflow. With 512 source samples and n = 64, a
    // start of 448 is accepted and 449 is refused.
    if (source != nullptr && (source->getNumChannels() < 2 || sourceStart < 0 || source->getNumSamples() - sourceStart < n))
        return false;

    SmoothedIIR* lefts[maxBands + maxStages];
    SmoothedIIR* rights[maxBands + maxStages];
    // Bands take entries 0 and 1 and stages entries 2 to 4; the pass gets the boundary and the
    // total to tell them apart.
    if (! sectionsOf (bands, bandCount, lefts, rights) || ! sectionsOf (stages, count, lefts + bandCount, rights + bandCount))
        return false;

    double* const data[2] { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    const double* sources[2] {};
    if (source != nullptr)
    {
        sources[0] = source->getReadPointer (0, sourceStart);
        sources[1] = source->getReadPointer (1, sourceStart);
    }
    return SmoothedIIR::addParallelThenCascade (lefts, rights, bandCount, bandCount + count,
                                                { data, source != nullptr ? sources : nullptr, nullptr, nullptr }, n);
}
