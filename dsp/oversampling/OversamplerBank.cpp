/*
 * Raises blocks to a higher sample rate and brings them back along one of three paths: the FIR
 * pair with its own buffer, the half-band 2x stage, or a framework oversampler. Construction
 * creates every path and prepare sizes them all, so a later switch builds nothing. updateStage
 * turns the enabled flag, the type and the prepared rate into a stage index and a latency, and
 * passes a changed latency to the delay lines. process reads that index once per call, so the up
 * and down steps of a piece use the same path.
 */
#include "dsp/oversampling/OversamplerBank.h"

namespace
{
constexpr int delayCapacity = 500;          // samples, before the first prepare

// Highest rates (Hz, inclusive) at which the automatic type picks 8x and 4x.
constexpr double automaticEightTimesUpTo = 48000.0;
constexpr double automaticFourTimesFrom = 88200.0;
constexpr double automaticFourTimesUpTo = 96000.0;

// Each value is both an index into oversamplers and the exponent of the factor: entry 3 runs at 2
// * 2 * 2 = 8x.
constexpr int stageTwoTimes = 1, stageFourTimes = 2, stageEightTimes = 3;
} // namespace

OversamplerBank::OversamplerBank()
{
    createStages();
    reset();
}

void OversamplerBank::createStages()
{
    for (auto& d : delays)
        d = std::make_unique<LatencyDelay> (delayCapacity);

    fir = std::make_unique<FirLowPass>();
    halfBand = std::make_unique<HalfBandTwoTimes>();

    using OS = juce::dsp::Oversampling<double>;
    for (int k = 0; k < numStages; ++k)
    {
        // The last two arguments ask for maximum quality and for no rounding of the latency to
        // whole samples, so stageLatency can hold fractions.
        oversamplers[(size_t) k] = std::make_unique<OS> ((size_t) builtChannels, (size_t) k,
                                                          OS::filterHalfBandFIREquiripple, true, false);
        // Fixed by the design, so the parameter thread never has to ask the objects.
        stageLatency[(size_t) k] = oversamplers[(size_t) k]->getLatencyInSamples();
    }
}

// Leaves the own path's fir as it is; silenceFilters clears that one too.
void OversamplerBank::reset() noexcept
{
    for (auto& os : oversamplers)
        os->reset();
    halfBand->reset();
}

void OversamplerBank::silenceFilters() noexcept
{
    reset();
    fir->reset();
}

// Drops fractions just as updateStage does, so the result covers every delay updateStage can set.
int OversamplerBank::longestLatency() const noexcept
{
    int largest = ownPathLatency;
    for (const auto latency : stageLatency)
        largest = juce::jmax (largest, (int) latency);
    return largest;
}

void OversamplerBank::silenceLines() noexcept
{
    // The current latency would not do, since updateStage may be setting another one from a
    // different thread.
    const int largest = longestLatency();
    for (auto& d : delays)
        d->silencePending (largest);
}

void OversamplerBank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    preparedBlockSize = juce::jmax (1, (int) spec.maximumBlockSize);
    preparedChannels = juce::jmin (builtChannels, (int) spec.numChannels);
    // selectStage reads this rate for the automatic type, so it has to be stored before
    // updateStage runs below.
    preparedRate.store (spec.sampleRate);

    fir->factor = 2.0f;
    fir->invFactor = 0.5f;
    fir->prepare ({ spec.sampleRate, (juce::uint32) preparedBlockSize, spec.numChannels });
    work.setSize (juce::jmax (1, (int) spec.numChannels), preparedBlockSize * 2);
    work.clear();

    // The lines only ever delay by one of the latencies: their rings need no more.
    for (auto& d : delays)
        d->prepare (spec, longestLatency());

    for (auto& os : oversamplers)
    {
        // With zero channels in the spec this still asks for one, while preparedChannels stays 0
        // and makes process return early.
        os->numChannels = (size_t) juce::jmax (1, preparedChannels);
        os->initProcessing ((size_t) preparedBlockSize);
    }
    halfBand->prepare (preparedBlockSize);

    prepared = true;
    updateStage();
}

int OversamplerBank::selectStage() const noexcept
{
    if (! enabled.load())
        return 0;

    switch (type.load())
    {
        case fixedTwoTimes:
            return stageTwoTimes;
        case automatic:
        {
            // Up to and including 48000 Hz gives 8x, 88200 to 96000 Hz gives 4x, and other rates,
            // such as 64000 or 192000 Hz, give 2x.
            const double rate = preparedRate.load();
            if (rate <= automaticEightTimesUpTo)
                return stageEightTimes;
            if (rate >= automaticFourTimesFrom && rate <= automaticFourTimesUpTo)
                return stageFourTimes;
            return stageTwoTimes;
        }
        default:
            return 0;
    }
}

void OversamplerBank::updateStage() noexcept
{
    const int newStage = selectStage();
    const int activeType = type.load();
    const bool on = enabled.load();

    int newLatency = 0;
    if (on && (activeType == fixedTwoTimes || activeType == automatic))
        newLatency = (int) stageLatency[(size_t) newStage];
    else if (on && activeType == ownTwoTimes)
        newLatency = ownPathLatency;

    stage.store (newStage);

    if (newLatency != latencySamples.load())
    {
        for (auto& d : delays)
            d->setDelay ((double) newLatency, -1);
        latencySamples.store (newLatency);
    }
}

juce::dsp::AudioBlock<double> OversamplerBank::upOwn (juce::dsp::AudioBlock<double>& piece) noexcept
{
    // This is a view into work, not a copy: the callback has to edit it in place, because downOwn
    // reads work again.
    auto out = juce::dsp::AudioBlock<double> (work)
                   .getSubsetChannelBlock (0, juce::jmin (piece.getNumChannels(), (size_t) work.getNumChannels()))
                   .getSubBlock (0, piece.getNumSamples() * 2);
    fir->upsample (piece, out);
    return out;
}

void OversamplerBank::downOwn (juce::dsp::AudioBlock<double>& piece) noexcept
{
    const int n = (int) piece.getNumSamples();
    FirLowPass::downsample (fir->sectionLeft, work.getReadPointer (0), piece.getChannelPointer (0), n);
    if (piece.getNumChannels() > 1 && work.getNumChannels() > 1)
        FirLowPass::downsample (fir->sectionRight, work.getReadPointer (1), piece.getChannelPointer (1), n);
}

juce::dsp::AudioBlock<double> OversamplerBank::upFramework (int stageIndex, juce::dsp::AudioBlock<double>& piece) noexcept
{
    if (stageIndex == stageTwoTimes)
        return halfBand->processSamplesUp (piece);
    return oversamplers[(size_t) stageIndex]->processSamplesUp (piece);
}

// Needs the index that upFramework got for the same piece, since each object down-samples its own
// buffer from the last up call.
void OversamplerBank::downFramework (int stageIndex, juce::dsp::AudioBlock<double>& piece) noexcept
{
    if (stageIndex == stageTwoTimes)
        halfBand->processSamplesDown (piece);
    else
        oversamplers[(size_t) stageIndex]->processSamplesDown (piece);
}
