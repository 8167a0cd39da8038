/*
 * Builds the list of host parameters, each with its range, default and text conversions. It runs
 * while the constructor is still initialising apvts, so the mirrors that supply the defaults and
 * the parameterIds list it fills must already be constructed by then. The constructor body
 * afterwards walks parameterIds to attach the listener that feeds the dispatch. The conversions
 * are small wrappers round paramtext, called whenever a host or the editor needs a text or a
 * value.
 */
#include "processor/PluginProcessor.h"

#include "processor/ParameterIds.h"
#include "processor/ParameterTexts.h"

namespace
{
using ToText = std::function<juce::String (float, int)>;
using FromText = std::function<float (const juce::String&)>;

ToText plainText() { return [] (float v, int) { return paramtext::plain (v); }; }
ToText fixed1Text() { return [] (float v, int) { return paramtext::fixed1 (v); }; }
// The lambda keeps the bare pointer, not a copy of the characters, so the suffix must outlive the
// parameter; string literals do.
ToText fixed1Text (const char* suffix) { return [suffix] (float v, int) { return paramtext::fixed1 (v) + suffix; }; }
ToText dbText() { return [] (float v, int) { return paramtext::truncatedDb (v); }; }
ToText switchText() { return [] (float v, int) { return paramtext::onOff (v); }; }

// Reads the leading number and ignores what follows, so a displayed "4.0 ms" can be typed back and
// gives 4.
FromText numberValue() { return [] (const juce::String& t) { return paramtext::number (t); }; }
} // namespace

void PluginProcessor::addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                         const juce::String& identifier, const juce::String& name, Mirror mirrorField,
                                         float start, float end, float interval, float skew,
                                         std::function<juce::String (float, int)> valueToText,
                                         std::function<float (const juce::String&)> textToValue)
{
    // The constructor registers a listener for each identifier in this list; one left out would
    // still show in the host, but its changes would never reach parameterChanged().
    parameterIds.add (identifier);

    juce::AudioParameterFloatAttributes attributes;
    if (identifier == ids::gainReduction)
    {
        // A host-side gain-reduction meter: written by the processor, never automated.
        attributes = attributes.withCategory (juce::AudioProcessorParameter::compressorLimiterGainReductionMeter)
                         .withAutomatable (false)
                         .withMeta (true);
    }
    else
    {
        // The gain-reduction branch leaves both functions unset, so JUCE's default text conversion
        // serves that parameter.
        attributes = attributes.withStringFromValueFunction (std::move (valueToText))
                         .withValueFromStringFunction (std::move (textToValue));
    }

    // The mirror's value at this moment becomes the default, so it has to lie within the range.
    // parameterChanged() also falls back on this default when a value is not finite. The 1 beside
    // the identifier is JUCE's version hint, which matters for the parameter order in Audio Units.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { identifier, 1 }, name,
                                                             juce::NormalisableRange<float> (start, end, interval, skew),
                                                             mirror (mirrorField), attributes));
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Both lambdas read the step switch on each call, not once here, so the same link value can
    // show a different text after the switch changes.
    const ToText linkToText = [this] (float v, int) { return paramtext::linkText (v, mirror (Mirror::linkStep) != 0.0f); };
    const FromText linkFromText = [this] (const juce::String& t) { return paramtext::linkFromText (t, mirror (Mirror::linkStep) != 0.0f); };

    addFloatParameter (layout, ids::infoDump, "InfoDump", Mirror::infoDump, 0, 1, 1, 1, plainText(), numberValue());

    // Bypass is a bool parameter and does not go through the helper, so its identifier has to be
    // recorded by hand.
    parameterIds.add (ids::bypass);
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ids::bypass, 1 }, "Bypass",
                                                            mirror (Mirror::bypass) != 0.0f));

    addFloatParameter (layout, ids::phaseFlip, "Phase Flip", Mirror::phaseFlip, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::osSwitch, "OS SW", Mirror::osSwitch, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::osType, "OS Type", Mirror::osType, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::scSwitch, "SC SW", Mirror::scSwitch, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::lookAhead, "LookAhead SW", Mirror::lookAhead, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::ratioFeel, "RatioFeel", Mirror::ratioFeel, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::scHpfFeel, "ScHpfFeel", Mirror::scHpfFeel, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::overDrive, "OverDrive", Mirror::overDrive, 0, 100, 0.01f, 0.6f, fixed1Text (" %"), numberValue());
    // The range has no positive part, so a typed "10" is taken as -10 and not clamped to 0.
    addFloatParameter (layout, ids::threshold, "Threshold", Mirror::threshold, -50, 0, 0.01f, 1, dbText(),
                       [] (const juce::String& t) { return paramtext::negative (t); });
    addFloatParameter (layout, ids::attack, "Attack", Mirror::attack, 1.5f, 135, 0.1f, 0.5f, fixed1Text (" ms"), numberValue());
    addFloatParameter (layout, ids::release, "Release", Mirror::release, 1.5f, 2500, 0.1f, 0.25f, fixed1Text (" ms"), numberValue());
    addFloatParameter (layout, ids::knee, "Knee", Mirror::knee, 0, 4, 1, 1,
                       [] (float v, int) { return paramtext::kneeText (v); }, numberValue());
    // The value is a step index from 0 to 6, not a ratio; the dispatch looks the ratio up in a
    // curve table. Knee and Sc/HPF hold table indices in their displayed texts too.
    addFloatParameter (layout, ids::ratio, "Ratio", Mirror::ratio, 0, 6, 1, 1,
                       [] (float v, int) { return paramtext::ratioText (v); }, numberValue());
    addFloatParameter (layout, ids::dynamics, "Dynamics", Mirror::dynamics, 0, 100, 0.1f, 1, fixed1Text (" %"), numberValue());
    addFloatParameter (layout, ids::txIn, "TX IN", Mirror::txIn, -9, 9, 0.01f, 1, dbText(), numberValue());
    addFloatParameter (layout, ids::out, "Out", Mirror::out, -18, 18, 0.01f, 1, dbText(), numberValue());
    addFloatParameter (layout, ids::bias, "Bias", Mirror::bias, -18, 18, 0.01f, 1, dbText(), numberValue());
    addFloatParameter (layout, ids::mix, "Mix", Mirror::mix, 0, 100, 0.1f, 1, fixed1Text (" %D"), numberValue());
    addFloatParameter (layout, ids::makeup, "Makeup", Mirror::makeup, -18, 18, 0.01f, 1, dbText(), numberValue());
    addFloatParameter (layout, ids::scHpf, "Sc/HPF", Mirror::scHpf, 0, 9, 1, 1,
                       [] (float v, int) { return paramtext::scHpfText (v); },
                       [] (const juce::String& t) { return paramtext::scHpfFromText (t); });
    addFloatParameter (layout, ids::psi, "PSI", Mirror::psi, 0, 10, 0.1f, 1, fixed1Text(), numberValue());
    addFloatParameter (layout, ids::link, "link", Mirror::link, 0, 100, 1, 1, linkToText, linkFromText);
    addFloatParameter (layout, ids::linkStep, "link Step SW", Mirror::linkStep, 0, 1, 1, 1, plainText(), numberValue());
    addFloatParameter (layout, ids::soul, "Soul", Mirror::soul, 0, 1, 1, 1, plainText(), numberValue());
    // Three positions, but the text tells only off from on: 1 and 2 both read "ON". The dispatch
    // likewise tests only for nonzero.
    addFloatParameter (layout, ids::limiterMode, "Lmt ModeSW.", Mirror::limiterMode, 0, 2, 1, 1, switchText(), numberValue());
    addFloatParameter (layout, ids::limiterThreshold, "Limiter Threshold", Mirror::limiterThreshold, -18, 0, 0.1f, 1, fixed1Text(),
                       [] (const juce::String& t) { return paramtext::negativeMagnitude (t); });
    addFloatParameter (layout, ids::limiterRelease, "Limiter Rls", Mirror::limiterRelease, 3, 10, 0.1f, 1, fixed1Text(), numberValue());
    addFloatParameter (layout, ids::hiss, "Hiss SW", Mirror::hiss, 0, 1, 1, 1, switchText(), numberValue());
    addFloatParameter (layout, ids::hammer, "Hammer", Mirror::hammer, 0, 2, 1, 1,
                       [] (float v, int) { return paramtext::hammerText (v); }, numberValue());
    addFloatParameter (layout, ids::stepMode, "Rl&Atk Step SW", Mirror::stepMode, 0, 1, 1, 1, switchText(), numberValue());
    addFloatParameter (layout, ids::sub, "Sub SW", Mirror::sub, 0, 1, 1, 1, switchText(), numberValue());
    addFloatParameter (layout, ids::clipKnee, "CLP Knee", Mirror::clipKnee, 0, 5, 0.1f, 1, fixed1Text(), numberValue());

    // This runs before the constructor body, where updateSystemInfo() sets the same string again.
    wrapperName = juce::AudioProcessor::getWrapperTypeDescription (wrapperType);

    // Added last, so the positions of the other parameters are the same whether or not it exists.
    // The empty functions are never called, because the helper ignores them for this identifier.
    if (isAAX())
        addFloatParameter (layout, ids::gainReduction, "GR", Mirror::gainReduction, 0, 1, 0.001f, 1, {}, {});

    return layout;
}
