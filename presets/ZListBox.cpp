#include "presets/ZListBox.h"

namespace
{
constexpr juce::uint8 backgroundTintAlpha = 76;
constexpr juce::uint8 outlineAlpha = 128;

// The outline is drawn wider than the list, so that its right edge falls
// outside and only the left, top and bottom edges show.
constexpr float outlineWidthFactor = 1.1f;
} // namespace

ZListBox::ZListBox (const juce::String& name)
    : juce::ListBox (name, nullptr)
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

void ZListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha (backgroundTintAlpha));
}

void ZListBox::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::lightgrey.withAlpha (outlineAlpha));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * outlineWidthFactor, (float) getHeight()), 1.0f);
}

bool ZListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);

    return true;
}
