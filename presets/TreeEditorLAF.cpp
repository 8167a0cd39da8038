/*
 * Fills a name field's background with black at alpha 0x4C, about 30 percent opaque.
 */
#include "presets/TreeEditorLAF.h"

namespace
{
    constexpr juce::uint8 backgroundAlpha = 0x4C;
}

void TreeEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colours::black.withAlpha (backgroundAlpha));
    g.fillRect (0, 0, width, height);
}
