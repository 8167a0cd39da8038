#pragma once

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value functions of the host parameters. Texts are
// what hosts and the editor show and parse; they are stable across versions.
namespace paramtext
{
// Value to text. The host's maximum length is ignored: the whole text is returned.
juce::String plain (double v);                       // stream default: 6 significant digits
juce::String fixed1 (float v);                       // one decimal: 4 -> "4.0"
juce::String truncatedDb (float v);                  // trunc(v*1000)/1000, two decimals, " dB"
juce::String onOff (float v);                        // "ON" above 0.5, else "OFF"
juce::String kneeText (float v);                     // knee index -> "1.1 dB"
juce::String ratioText (float v);                    // ratio index -> "4:1"
juce::String scHpfText (float v);                    // Sc/HPF index -> "OFF" or "350 Hz"
juce::String linkText (float v, bool stepMode);      // link amount, stepped to 20s while step mode is on
juce::String hammerText (float v);                   // " Hammer OFF" or "Hammer :2"

// Text to value.
float number (const juce::String& text);             // the leading decimal number, 0 if none
float negative (const juce::String& text);           // 10 and -10 both give -10
float negativeMagnitude (const juce::String& text);  // -|n|
float scHpfFromText (const juce::String& text);      // index of the nearest frequency, first wins a tie
float linkFromText (const juce::String& text, bool stepMode);
} // namespace paramtext
