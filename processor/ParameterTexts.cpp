/*
 * Converts parameter values to display texts and typed texts back to values, without any state of
 * its own. Index parameters look their text up in the step tables after truncating and bounding
 * the index, and the reverse direction starts from the number at the head of the text.
 */
#include "processor/ParameterTexts.h"

#include "processor/StepTables.h"

#include <cmath>

namespace paramtext
{
namespace
{
    // N cannot be deduced from the argument, so callers pass the table's size. Fractions are
    // dropped: 2.9 selects entry 2.
    template <std::size_t N>
    std::size_t indexOf (float v) noexcept
    {
        // A restored state may carry any float; never read outside the table.
        if (! std::isfinite (v))
            return 0;
        return steps::clampIndex<N> (static_cast<long> (std::trunc (v)));
    }

    std::int32_t truncToInt (float v) noexcept
    {
        if (! std::isfinite (v))
            return 0;
        // The limits lie inside the 32-bit range, so the cast stays defined: 3.0e9 gives
        // 2000000000.
        return static_cast<std::int32_t> (juce::jlimit (-2.0e9f, 2.0e9f, std::trunc (v)));
    }
} // namespace

juce::String plain (double v) { return juce::String (v); }

juce::String fixed1 (float v) { return juce::String (v, 1); }

juce::String truncatedDb (float v)
{
    // Cuts to three decimals; the two-decimal output then still rounds: 5.6789 becomes 5.678 and
    // shows "5.68 dB".
    const float t = std::trunc (v * 1000.0f) / 1000.0f;
    return juce::String (t, 2) + " dB";
}

juce::String onOff (float v) { return v > 0.5f ? "ON" : "OFF"; }

juce::String kneeText (float v)
{
    return plain (steps::kneeValues[indexOf<steps::kneeValues.size()> (v)]) + " dB";
}

juce::String ratioText (float v)
{
    const auto text = juce::String (steps::ratioTexts[indexOf<steps::ratioTexts.size()> (v)]);
    return plain (text.getFloatValue()) + ":1";
}

juce::String scHpfText (float v)
{
    if (v == 0.0f)
        return "OFF";
    return juce::String (steps::scHpfFrequencies[indexOf<steps::scHpfFrequencies.size()> (v)]) + " Hz";
}

juce::String linkText (float v, bool stepMode)
{
    if (! stepMode)
        return plain (v);

    // With false the helper returns the step's value, not its index. Only the text is stepped
    // here; the dispatch steps the applied amount itself.
    const float step = steps::findNearestStep (steps::linkStepLabels, truncToInt (v), false);
    return step == 0.0f ? juce::String ("OFF") : plain (step);
}

juce::String hammerText (float v)
{
    return v == 0.0f ? juce::String (" Hammer OFF") : "Hammer :" + plain (v);
}

float number (const juce::String& text) { return text.getFloatValue(); }

float negative (const juce::String& text)
{
    const float n = number (text);
    return n <= 0.0f ? n : -n;
}

float negativeMagnitude (const juce::String& text) { return -std::abs (number (text)); }

float scHpfFromText (const juce::String& text)
{
    // "OFF" contains no number and counts as 0, so it selects the entry closest to 0.
    const float n = number (text);
    float bestDistance = 0.0f;
    std::size_t bestIndex = 0;

    for (std::size_t i = 0; i < steps::scHpfFrequencies.size(); ++i)
    {
        const float distance = std::abs (static_cast<float> (steps::scHpfFrequencies[i]) - n);
        // The first entry seeds the search; the strict comparison then keeps the earlier index on
        // a tie.
        if (i == 0 || distance < bestDistance)
        {
            bestDistance = distance;
            bestIndex = i;
        }
    }

    return static_cast<float> (bestIndex);
}

float linkFromText (const juce::String& text, bool stepMode)
{
    const float n = number (text);
    if (! stepMode)
        return n;
    // Drops decimals before the search, so 59.9 is matched as 59.
    return steps::findNearestStep (steps::linkStepLabels, truncToInt (n), false);
}
} // namespace paramtext
