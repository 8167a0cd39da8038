#include "processor/PluginProcessor.h"

#include "gui/PluginEditor.h"
#include "processor/ParameterIds.h"
#include "processor/SignalChain.h"

namespace
{
// Parameters whose enable flag the editor can clear, in the order of PluginProcessor::EnableFlag.
const std::array<const char*, PluginProcessor::enableFlagCount> enableFlagIds {
    ids::scHpf, ids::overDrive, ids::link, ids::txIn, ids::dynamics, ids::bias, ids::mix
};

int findEnableFlag (const juce::String& id)
{
    for (size_t i = 0; i < enableFlagIds.size(); ++i)
        if (id.equalsIgnoreCase (enableFlagIds[i]))
            return (int) i;
    return -1;
}
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("sidechain", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      chain (std::make_unique<SignalChain>()),
      dspHost (chain->dspHost),
      processor1 (chain->processor1),
      processor2 (chain->processor2),
      bankA (chain->bankA),
      bankB (chain->bankB),
      inputStage1 (chain->inputStage1),
      inputStage2 (chain->inputStage2),
      mainSaturator (chain->mainSaturator),
      txInRamp (chain->txInRamp),
      outRamp (chain->outRamp),
      biasPreGain (chain->biasPreGain),
      biasPostGain (chain->biasPostGain),
      makeupRamp (chain->makeupRamp),
      mixStage (chain->mixStage),
      highRateLowPass (chain->highRateLowPass),
      outputLimiter (chain->outputLimiter),
      outputGainReduction (chain->outputGainReduction),
      clipper (chain->clipper),
      hissHighPass (chain->hissHighPass),
      hissSaturator (chain->hissSaturator),
      apvts (*this, &undoManager, product::stateType, createParameterLayout())
{
    bypassParameter = apvts.getParameter (ids::bypass);
    updateSystemInfo();

    processor1.setPosition (0, mainInputChannels());
    processor2.setPosition (1, mainInputChannels());
    processor1.useTimerPacer (&chain->timerPacer);
    processor2.useTimerPacer (&chain->timerPacer);

    resetMeterSmoothers();

    for (size_t i = 0; i < parameterMirror.size(); ++i)
        incomingValues[i].store (parameterMirror[i].load());

    for (const auto& id : parameterIds)
        apvts.addParameterListener (id, this);

    // A new instance starts from the Default preset (written from this default
    // state when missing). Under AAX the editor does this later, and only while
    // the state holds no EXTRA entry.
    if (! isAAX())
        startFromDefaultPreset();

    setProcessingPrecision (doublePrecision);
}

PluginProcessor::~PluginProcessor() = default;

TimerPacer& PluginProcessor::periodicTimers() noexcept { return chain->timerPacer; }

const juce::String PluginProcessor::getName() const { return product::name; }

void PluginProcessor::updateSystemInfo()
{
    wrapperName = juce::AudioProcessor::getWrapperTypeDescription (wrapperType);
    osName = juce::SystemStats::getOperatingSystemName();
}

void PluginProcessor::releaseResources() {}

juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return bypassParameter;
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    const auto mainOut = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (mainOut))
        return false;

    // The side chain is always present; a layout without it, or with it disabled, is refused.
    if (layouts.inputBuses.size() < 2 || ! isMonoOrStereo (layouts.getChannelSet (true, 1)))
        return false;

    return layouts.getMainInputChannelSet() == mainOut;
}

void PluginProcessor::setParameterEnabled (const juce::String& id, int enabled)
{
    const int flag = findEnableFlag (id);
    if (flag < 0)
        return;

    parameterEnabled[(size_t) flag].store (enabled);

    // The sub-processors read their own copies of these three flags per block.
    std::atomic<int> SubProcessor::* copy = nullptr;
    switch (flag)
    {
        case enableScHpf:    copy = &SubProcessor::scHpfEnabled; break;
        case enableLink:     copy = &SubProcessor::linkEnabled; break;
        case enableDynamics: copy = &SubProcessor::scLimiterEnabled; break;
        default: break;
    }

    if (copy != nullptr)
        for (auto* p : { &processor1, &processor2 })
            (p->*copy).store (enabled);

    // Bias and Mix read their flag in the dispatch: their value is applied again
    // at once (the newest one, should another thread's change still wait).
    if (flag == enableBias)
        reapply (Mirror::bias);
    else if (flag == enableMix)
        reapply (Mirror::mix);
}

bool PluginProcessor::isParameterEnabled (const juce::String& id) const
{
    const int flag = findEnableFlag (id);
    return flag < 0 || parameterEnabled[(size_t) flag].load() != 0;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
