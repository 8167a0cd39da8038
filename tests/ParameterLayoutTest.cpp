/*
 * Pins down the parameters a host sees and the texts they are shown and typed as. The layout table
 * is compared row by row with a newly built processor, and a second processor built as AAX must
 * add one parameter after those rows. The text tests go through the parameters' normalised values,
 * as a host does, while a few call the paramtext functions directly. Link texts also depend on the
 * processor's parameterMirror, which one test writes by hand.
 */
#include "processor/ParameterIds.h"
#include "processor/ParameterTexts.h"
#include "processor/PluginProcessor.h"
#include "ScopedWrapperType.h"

#include <gtest/gtest.h>

namespace
{
// One row of the layout table. The default is a plain value in the parameter's own range, not a
// normalised one.
struct Expected
{
    const char* id;
    const char* name;
    float start, end, interval, skew, defaultValue;
};

// Creation order, names, ranges and defaults that hosts see. Reordering breaks
// hosts' automation, which refers to parameters by index.
const Expected layout[] = {
    { ids::infoDump, "InfoDump", 0, 1, 1, 1, 0 },
    { ids::bypass, "Bypass", 0, 1, 1, 1, 0 },
    { ids::phaseFlip, "Phase Flip", 0, 1, 1, 1, 0 },
    { ids::osSwitch, "OS SW", 0, 1, 1, 1, 0 },
    { ids::osType, "OS Type", 0, 1, 1, 1, 0 },
    { ids::scSwitch, "SC SW", 0, 1, 1, 1, 0 },
    { ids::lookAhead, "LookAhead SW", 0, 1, 1, 1, 0 },
    { ids::ratioFeel, "RatioFeel", 0, 1, 1, 1, 1 },
    { ids::scHpfFeel, "ScHpfFeel", 0, 1, 1, 1, 1 },
    { ids::overDrive, "OverDrive", 0, 100, 0.01f, 0.6f, 0 },
    { ids::threshold, "Threshold", -50, 0, 0.01f, 1, -10 },
    { ids::attack, "Attack", 1.5f, 135, 0.1f, 0.5f, 7 },
    { ids::release, "Release", 1.5f, 2500, 0.1f, 0.25f, 13 },
    { ids::knee, "Knee", 0, 4, 1, 1, 0 },
    { ids::ratio, "Ratio", 0, 6, 1, 1, 2 },
    { ids::dynamics, "Dynamics", 0, 100, 0.1f, 1, 0 },
    { ids::txIn, "TX IN", -9, 9, 0.01f, 1, 0 },
    { ids::out, "Out", -18, 18, 0.01f, 1, 0 },
    { ids::bias, "Bias", -18, 18, 0.01f, 1, 0 },
    { ids::mix, "Mix", 0, 100, 0.1f, 1, 0 },
    { ids::makeup, "Makeup", -18, 18, 0.01f, 1, 0 },
    { ids::scHpf, "Sc/HPF", 0, 9, 1, 1, 0 },
    { ids::psi, "PSI", 0, 10, 0.1f, 1, 0 },
    { ids::link, "link", 0, 100, 1, 1, 100 },
    { ids::linkStep, "link Step SW", 0, 1, 1, 1, 1 },
    { ids::soul, "Soul", 0, 1, 1, 1, 0 },
    { ids::limiterMode, "Lmt ModeSW.", 0, 2, 1, 1, 1 },
    { ids::limiterThreshold, "Limiter Threshold", -18, 0, 0.1f, 1, -1 },
    { ids::limiterRelease, "Limiter Rls", 3, 10, 0.1f, 1, 4 },
    { ids::hiss, "Hiss SW", 0, 1, 1, 1, 1 },
    { ids::hammer, "Hammer", 0, 2, 1, 1, 0 },
    { ids::stepMode, "Rl&Atk Step SW", 0, 1, 1, 1, 1 },
    { ids::sub, "Sub SW", 0, 1, 1, 1, 0 },
    { ids::clipKnee, "CLP Knee", 0, 5, 0.1f, 1, 0 },
};

// The id must exist in the layout, since the result is dereferenced. The expectation names the id
// that was not found; an ASSERT cannot be used here because it returns without a value.
juce::RangedAudioParameter& parameter (PluginProcessor& p, const char* id)
{
    auto* found = p.apvts.getParameter (id);
    EXPECT_NE (found, nullptr) << id;
    return *found;
}

// Turns a plain value into the normalised one that getText expects, so the value is subject to the
// parameter's range before it becomes text. The length argument of 0 leaves the text uncut, as the
// full strings expected below show.
juce::String textOf (PluginProcessor& p, const char* id, float plainValue)
{
    auto& param = parameter (p, id);
    return param.getText (param.convertTo0to1 (plainValue), 0);
}

// The reverse path: getValueForText yields a normalised value, which is converted back to a plain
// one so that tables can state dB, ms or an index.
float valueOf (PluginProcessor& p, const char* id, const juce::String& text)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValueForText (text));
}
} // namespace

TEST (ParameterLayout, OrderNamesRangesAndDefaults)
{
    PluginProcessor processor;
    const auto& params = processor.getParameters();
    // Both sizes are asserted before the loop, because it indexes layout and parameterIds by the
    // position in the host's list.
    ASSERT_EQ (params.size(), (int) std::size (layout));
    ASSERT_EQ (processor.parameterIds.size(), (int) std::size (layout));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& e = layout[i];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (ranged->getParameterID(), e.id);
        // parameterIds must run parallel to the host's list, so that an index finds the same
        // parameter in both.
        EXPECT_EQ (processor.parameterIds[i], e.id);
        EXPECT_EQ (ranged->getName (100), e.name);
        EXPECT_EQ (ranged->getLabel(), "");
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.start);
        EXPECT_FLOAT_EQ (range.end, e.end);
        EXPECT_FLOAT_EQ (range.interval, e.interval);
        EXPECT_FLOAT_EQ (range.skew, e.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is stored normalised, and converting it back through a skewed range rounds,
        // hence a tolerance. Attack, for example, returns to 7 through a skew of 0.5.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), e.defaultValue, 1.0e-4f);
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (ranged->isAutomatable());
    }

    // Index 1 is the Bypass row of the table. The host must get this very object as its bypass
    // parameter, not a second one.
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (params[1]), nullptr);
    EXPECT_EQ (processor.getBypassParameter(), params[1]);
    // The gain reduction parameter is absent unless the processor is created as AAX.
    EXPECT_EQ (processor.apvts.getParameter (ids::gainReduction), nullptr);
}

TEST (ParameterLayout, AaxAddsTheHostGainReductionMeter)
{
    // Must come before the processor: JUCE fixes the wrapper type while the processor is
    // constructed, and the parameters already exist when the constructor returns.
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor processor;

    EXPECT_EQ (processor.wrapperName, "AAX");
    ASSERT_EQ (processor.getParameters().size(), 35);
    // The meter comes after the 34 rows of the common layout, so the indices 0 to 33 mean the same
    // in AAX as elsewhere.
    EXPECT_EQ (processor.parameterIds[34], ids::gainReduction);

    auto* gr = dynamic_cast<juce::AudioParameterFloat*> (processor.getParameters()[34]);
    ASSERT_NE (gr, nullptr);
    EXPECT_EQ (gr->getName (10), "GR");
    EXPECT_EQ (gr->getCategory(), juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    // The host reads this value as a meter, so it is not offered for automation.
    EXPECT_FALSE (gr->isAutomatable());
    EXPECT_TRUE (gr->isMetaParameter());
    EXPECT_FLOAT_EQ (gr->getNormalisableRange().interval, 0.001f);
}

TEST (ParameterTexts, ValueToText)
{
    PluginProcessor processor;
    struct Case { const char* id; float value; const char* text; };
    // For ratio, knee and scHpf the value is an index into a list of texts: ratio 0 reads "1.5:1"
    // and ratio 6 reads "40:1". The leading space in " Hammer OFF" is part of the expected text.
    const Case cases[] = {
        { ids::threshold, -10.0f, "-10.00 dB" },
        { ids::limiterThreshold, -1.0f, "-1.0" },
        { ids::ratio, 0.0f, "1.5:1" },
        { ids::ratio, 4.0f, "10:1" },
        { ids::ratio, 6.0f, "40:1" },
        { ids::knee, 0.0f, "0 dB" },
        { ids::knee, 1.0f, "1.1 dB" },
        { ids::scHpf, 0.0f, "OFF" },
        { ids::scHpf, 9.0f, "350 Hz" },
        { ids::hammer, 0.0f, " Hammer OFF" },
        { ids::hammer, 2.0f, "Hammer :2" },
        { ids::mix, 0.0f, "0.0 %D" },
        { ids::overDrive, 12.5f, "12.5 %" },
        { ids::attack, 7.0f, "7.0 ms" },
        { ids::limiterMode, 1.0f, "ON" },
        { ids::limiterMode, 2.0f, "ON" },
        { ids::limiterMode, 0.0f, "OFF" },
        { ids::hiss, 1.0f, "ON" },
        { ids::infoDump, 1.0f, "1" },
        { ids::psi, 4.0f, "4.0" },
        { ids::link, 50.0f, "40" },   // step mode on by default: nearest step, lower wins the tie
        { ids::link, 9.0f, "OFF" },
        { ids::link, 100.0f, "100" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textOf (processor, c.id, c.value), c.text) << c.id << " " << c.value;

    // Truncation, not rounding, in single precision.
    EXPECT_EQ (paramtext::truncatedDb (-0.0049f), "-0.00 dB");
    EXPECT_EQ (paramtext::plain (0.5), "0.5");
    // Trailing zeros are dropped and large values switch to an exponent, as C++ streams do by
    // default.
    EXPECT_EQ (paramtext::plain (1000000.0), "1e+06");
}

TEST (ParameterTexts, TextToValue)
{
    PluginProcessor processor;
    struct Case { const char* id; const char* text; float value; };
    // Thresholds accept the number with or without its minus sign: "10" and "-10" both give -10.
    // For scHpf the nearest listed frequency wins, so "1000" ends at the last index, 9, which
    // reads 350 Hz. Link snaps too: "55" is 5 from 60 but 15 from 40. Text that holds no number
    // gives 0.
    const Case cases[] = {
        { ids::threshold, "10", -10.0f },
        { ids::threshold, "-10", -10.0f },
        { ids::limiterThreshold, "3", -3.0f },
        { ids::limiterThreshold, "-3", -3.0f },
        { ids::ratio, "4:1", 4.0f },
        { ids::scHpf, "75", 5.0f },   // 70 and 80 equally near: the first wins
        { ids::scHpf, "OFF", 0.0f },
        { ids::scHpf, "1000", 9.0f },
        { ids::link, "55", 60.0f },
        { ids::hiss, "ON", 0.0f },    // not a number
        { ids::attack, "22.5 ms", 22.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (valueOf (processor, c.id, c.text), c.value, 1.0e-4f) << c.id << " '" << c.text << "'";
}

TEST (ParameterTexts, LinkFollowsItsStepSwitch)
{
    PluginProcessor processor;
    // The mirror alone is changed, while the parameter keeps its default of 1. That the text
    // changes shows that both conversions read the switch from the mirror, at the time of the
    // call.
    processor.parameterMirror[(size_t) Mirror::linkStep] = 0.0f;
    EXPECT_EQ (textOf (processor, ids::link, 50.0f), "50");
    EXPECT_NEAR (valueOf (processor, ids::link, "55"), 55.0f, 1.0e-4f);

    processor.parameterMirror[(size_t) Mirror::linkStep] = 1.0f;
    // 50 lies midway between the steps 40 and 60, and the lower one wins.
    EXPECT_EQ (textOf (processor, ids::link, 50.0f), "40");
    EXPECT_NEAR (valueOf (processor, ids::link, "55"), 60.0f, 1.0e-4f);
}

TEST (ParameterTexts, OutOfRangeIndicesNeverReadOutsideTheirTables)
{
    // These lie below and above every table, and two cannot be turned into an index at all. NaN is
    // the hardest: each ordered comparison with it is false, so a plain range check can let it
    // through. The expectations ask for some text, not for a particular entry.
    for (const float v : { -3.0f, 99.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        EXPECT_FALSE (paramtext::ratioText (v).isEmpty());
        EXPECT_FALSE (paramtext::kneeText (v).isEmpty());
        EXPECT_FALSE (paramtext::scHpfText (v).isEmpty());
        EXPECT_FALSE (paramtext::linkText (v, true).isEmpty());
    }
}
