// Parameter dispatch: every parameter change becomes settings of the signal
// chain, and the latency that follows from the switches is reported to the host.

#include "processor/PluginProcessor.h"
#include "processor/SignalChain.h"

#include "processor/ParameterIds.h"
#include "processor/StepTables.h"

#include <cmath>

namespace
{
struct DispatchEntry
{
    const char* id;
    Mirror target;
};

// Identifiers with work to do, compared exactly. InfoDump and GR have none.
const std::array<DispatchEntry, 33> dispatchTable { {
    { ids::bypass, Mirror::bypass },
    { ids::phaseFlip, Mirror::phaseFlip },
    { ids::osSwitch, Mirror::osSwitch },
    { ids::osType, Mirror::osType },
    { ids::ratioFeel, Mirror::ratioFeel },
    { ids::scHpfFeel, Mirror::scHpfFeel },
    { ids::overDrive, Mirror::overDrive },
    { ids::attack, Mirror::attack },
    { ids::threshold, Mirror::threshold },
    { ids::ratio, Mirror::ratio },
    { ids::release, Mirror::release },
    { ids::knee, Mirror::knee },
    { ids::txIn, Mirror::txIn },
    { ids::out, Mirror::out },
    { ids::bias, Mirror::bias },
    { ids::mix, Mirror::mix },
    { ids::makeup, Mirror::makeup },
    { ids::scHpf, Mirror::scHpf },
    { ids::dynamics, Mirror::dynamics },
    { ids::psi, Mirror::psi },
    { ids::link, Mirror::link },
    { ids::soul, Mirror::soul },
    { ids::scSwitch, Mirror::scSwitch },
    { ids::lookAhead, Mirror::lookAhead },
    { ids::limiterMode, Mirror::limiterMode },
    { ids::limiterThreshold, Mirror::limiterThreshold },
    { ids::limiterRelease, Mirror::limiterRelease },
    { ids::clipKnee, Mirror::clipKnee },
    { ids::hiss, Mirror::hiss },
    { ids::hammer, Mirror::hammer },
    { ids::stepMode, Mirror::stepMode },
    { ids::sub, Mirror::sub },
    { ids::linkStep, Mirror::linkStep },
} };

static_assert ((int) Mirror::count <= 64, "one bit per mirror in the incoming mask");

// The second input stage's threshold follows the first one's by this factor.
constexpr double secondStageThresholdFactor = 1.6180339;
// Dynamics 0 ... 100 % becomes a key-limiter threshold of 0 ... -20 dB.
constexpr float dynamicsRangeDb = 20.0f;
// Attack times from this value (ms) on give the first input stage twice the step as release.
constexpr float doubledReleaseFromMs = 3.0f;

Mirror findTarget (const juce::String& id) noexcept
{
    for (const auto& entry : dispatchTable)
        if (id == entry.id)
            return entry.target;
    return Mirror::count;
}

/** Truncation toward zero; values beyond the int range (never inside a
    parameter's range) give 0 instead of undefined behaviour. */
int truncated (float value) noexcept
{
    return std::abs (value) < 2.0e9f ? (int) value : 0;
}

/** 10^(0.05 v) in single precision, exactly 0 at or below -100 dB. */
double dbToGain (float db) noexcept
{
    return (double) juce::Decibels::decibelsToGain (db);
}

template <std::size_t N>
float tableEntry (const std::array<float, N>& table, float index) noexcept
{
    return table[steps::clampIndex<N> (truncated (index))];
}

bool isOn (float value) noexcept
{
    return value != 0.0f;
}
} // namespace

//==============================================================================
void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const Mirror target = findTarget (parameterID);
    if (target == Mirror::count)
    {
        if (isTimerRunning (modifiedCheck))
            pendingModified = true;
        return;
    }

    // A restored state can carry "nan" or "inf", which the framework's clamps let
    // through; such a value is never stored or used: the parameter's default is.
    if (! std::isfinite (newValue))
    {
        newValue = 0.0f;
        if (auto* parameter = apvts.getParameter (parameterID))
            newValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    incomingValues[(size_t) target].store (newValue);
    reapply (target);
}

void PluginProcessor::reapply (Mirror target)
{
    incomingMask.fetch_or (std::uint64_t { 1 } << (int) target);

    // Apply everything that waits, unless another thread already holds the
    // dispatch: it checks the mask again after letting go, so nothing is left.
    while (incomingMask.load() != 0)
    {
        if (dispatchHeld.exchange (true))
            return;

        for (auto mask = incomingMask.exchange (0); mask != 0; mask = incomingMask.exchange (0))
            for (int i = 0; i < (int) Mirror::count; ++i)
                if ((mask & (std::uint64_t { 1 } << i)) != 0)
                    applyParameter ((Mirror) i, incomingValues[(size_t) i].load());

        dispatchHeld.store (false);
    }
}

void PluginProcessor::rerun (Mirror target)
{
    applyParameter (target, mirror (target));
}

void PluginProcessor::applyParameter (Mirror target, float value)
{
    if (isTimerRunning (modifiedCheck))
        pendingModified = true;

    if (target != Mirror::link)
        parameterMirror[(size_t) target].exchange (value);

    const auto both = [this] (int index, float v)
    {
        processor1.setParameter (index, v);
        processor2.setParameter (index, v);
    };

    switch (target)
    {
        case Mirror::osSwitch:
        {
            const bool on = truncated (value) != 0;
            bankA.enabled = on;
            bankA.updateStage();
            if (isOn (mirror (Mirror::limiterMode)))
            {
                bankB.enabled = on;
                bankB.updateStage();
            }
            both (SubProcessor::oversampling, value);
            updateLatency();
            break;
        }
        case Mirror::osType:
            // The main and output banks keep their own type.
            both (SubProcessor::oversamplingType, value);
            updateLatency();
            break;
        case Mirror::ratioFeel:
            // Index 1 only stores; the second channel's ratio follows the new curve.
            processor1.params[SubProcessor::ratioFeel].store (value);
            processor2.params[SubProcessor::ratioFeel].store (value);
            rerun (Mirror::ratio);
            break;
        case Mirror::scHpfFeel:
            both (SubProcessor::scHpfFeel, value);
            break;
        case Mirror::overDrive:
            rerun (Mirror::ratio);
            rerun (Mirror::osSwitch);
            break;
        case Mirror::attack:
            applyAttack (value);
            break;
        case Mirror::threshold:
            both (SubProcessor::threshold, value);
            inputStage1.setParameter (Y64::thresholdDb, value);
            inputStage2.setParameter (Y64::thresholdDb, (float) ((double) value * secondStageThresholdFactor));
            break;
        case Mirror::ratio:
        {
            // The first channel takes the step index; the second one a ratio that
            // OverDrive moves from 1:1 (0 %) to the full curve value (100 %).
            processor1.setParameter (SubProcessor::ratio, value);
            const auto& curve = isOn (mirror (Mirror::ratioFeel)) ? steps::ratioCurveB : steps::ratioCurveA;
            const float full = tableEntry (curve, mirror (Mirror::ratio));
            processor2.setParameter (SubProcessor::ratio, 1.0f + mirror (Mirror::overDrive) * (full - 1.0f) / 100.0f);
            inputStage1.setParameter (Y64::ratio, tableEntry (steps::ratioCurveA, value));
            break;
        }
        case Mirror::release:
            both (SubProcessor::release, isOn (mirror (Mirror::stepMode))
                                             ? steps::findNearestStep (steps::releaseSteps, truncated (value), false)
                                             : value);
            break;
        case Mirror::knee:
            both (SubProcessor::knee, value);
            break;
        case Mirror::txIn:
            txInRamp->setTarget (dbToGain (value));
            break;
        case Mirror::out:
            outRamp->setTarget (dbToGain (value));
            break;
        case Mirror::bias:
            // The audio thread hands it to the smoother at the start of its next block.
            biasTarget.store ((double) value);
            break;
        case Mirror::mix:
        {
            const float m = parameterEnabled[enableMix].load() != 0 ? value : 0.0f;
            mixStage->setWetProportion (juce::jlimit (0.0, 1.0, (double) (1.0f - m / 100.0f)));
            break;
        }
        case Mirror::makeup:
            makeupRamp->setTarget (dbToGain (value));
            break;
        case Mirror::scHpf:
            both (SubProcessor::scHpfIndex, value);
            break;
        case Mirror::dynamics:
            both (SubProcessor::dynamics, -(value * dynamicsRangeDb / 100.0f));
            break;
        case Mirror::psi:
            both (SubProcessor::psi, value);
            break;
        case Mirror::link:
        {
            // In step mode the mirror keeps the step handed on, not the raw value.
            const float linkValue = isOn (mirror (Mirror::linkStep))
                                        ? steps::findNearestStep (steps::linkSteps, truncated (value), false)
                                        : value;
            parameterMirror[(size_t) Mirror::link].exchange (linkValue);
            both (SubProcessor::link, linkValue);
            break;
        }
        case Mirror::soul:
            both (SubProcessor::soul, value);
            rerun (Mirror::osSwitch);
            break;
        case Mirror::scSwitch:
            both (SubProcessor::sidechainOn, value);
            break;
        case Mirror::lookAhead:
            both (SubProcessor::lookAhead, value);
            rerun (Mirror::osSwitch);
            break;
        case Mirror::limiterMode:
            // Bank B's enabling and the latency depend on the mode.
            rerun (Mirror::osSwitch);
            break;
        case Mirror::limiterThreshold:
            outputLimiter->threshold = (double) value;
            outputLimiter->updateSettings();
            clipper->setThreshold ((double) value);
            break;
        case Mirror::limiterRelease:
            outputLimiter->release = (double) mirror (Mirror::limiterRelease);
            outputLimiter->updateSettings();
            break;
        case Mirror::clipKnee:
            clipper->kneeDb = (double) value;
            break;
        case Mirror::stepMode:
            rerun (Mirror::release);
            rerun (Mirror::attack);
            break;
        case Mirror::sub:
            both (SubProcessor::sub, value);
            break;
        case Mirror::linkStep:
            rerun (Mirror::link);
            break;
        case Mirror::bypass:
        case Mirror::phaseFlip:
        case Mirror::hiss:
        case Mirror::hammer:
            // Read by the block processing.
            break;
        case Mirror::infoDump:
        case Mirror::gainReduction:
        case Mirror::count:
            break;
    }
}

void PluginProcessor::applyAttack (float value)
{
    const auto both = [this] (float v)
    {
        processor1.setParameter (SubProcessor::attack, v);
        processor2.setParameter (SubProcessor::attack, v);
    };

    // The first input stage's attack follows the value (or its step); its release
    // is the nearest step, doubled from 3 ms on.
    float stageAttack = value;
    float step = 0.0f;
    if (isOn (mirror (Mirror::stepMode)))
    {
        step = steps::findNearestStep (steps::attackSteps, truncated (value), false);
        both (step);
        stageAttack = step;
    }
    else
    {
        both (value);
        const auto index = steps::findNearestStep (steps::attackSteps, truncated (value), true);
        step = tableEntry (steps::attackSteps, index);
    }

    inputStage1.setParameter (Y64::release, step < doubledReleaseFromMs ? step : step + step);
    inputStage1.setParameter (Y64::attack, stageAttack);
}

//==============================================================================
void PluginProcessor::updateLatency()
{
    int total = 0;

    if (isOn (mirror (Mirror::osSwitch)))
    {
        // The channels' own banks count only while Soul runs them, the second
        // channel only while OverDrive puts it in series.
        if (isOn (mirror (Mirror::soul)))
        {
            total = (int) ((double) processor1.latencySamples.load() + 0.0);
            if (isOn (mirror (Mirror::overDrive)))
                total = (int) ((float) total + processor2.latencySamples.load());
        }

        total += bankA.latencySamples.load();
        if (isOn (mirror (Mirror::limiterMode)))
            total += bankB.latencySamples.load();
    }

    if (isOn (mirror (Mirror::lookAhead)))
        total += processor1.getCompressor().getLookAheadSamples();

    chainLatency.store (total);
    if (juce::MessageManager::existsAndIsCurrentThread())
        reportLatency();
}

void PluginProcessor::reportLatency()
{
    const int total = chainLatency.load();
    if (total != getLatencySamples())
        setLatencySamples (total);
}
