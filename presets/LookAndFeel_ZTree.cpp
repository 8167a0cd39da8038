/*
 * Draws the tree's open/close mark as one open line of two strokes, fitted to the area it is
 * given. The state picks the three points, and the mouse position changes only the opacity.
 */
#include "presets/LookAndFeel_ZTree.h"

namespace
{
    constexpr float chevronSizeFactor = 0.35f; // half-extent of the mark, of the area's smaller side
    constexpr float chevronThickness = 2.0f;
    constexpr juce::uint8 restingAlpha = 0xE6;
    constexpr juce::uint8 hoverAlpha = 0xFF;
}

void LookAndFeel_ZTree::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                  juce::Colour, bool isOpen, bool isMouseOver)
{
    const auto centre = area.getCentre();
    const float cx = centre.x;
    const float cy = centre.y;
    // Using the smaller side keeps the mark's proportions in an oblong area: 20 by 16 gives 0.35 *
    // 16 = 5.6.
    const float s = chevronSizeFactor * juce::jmin (area.getWidth(), area.getHeight());

    juce::Path chevron;

    if (isOpen)
    {
        // The tip lies 0.6 s below the centre and the ends 0.5 s above, which keeps the mark
        // roughly centred.
        chevron.startNewSubPath (cx - s, cy - 0.5f * s);
        chevron.lineTo (cx, cy + 0.6f * s);
        chevron.lineTo (cx + s, cy - 0.5f * s);
    }
    else
    {
        chevron.startNewSubPath (cx - 0.4f * s, cy - s);
        chevron.lineTo (cx + 0.6f * s, cy);
        chevron.lineTo (cx - 0.4f * s, cy + s);
    }

    // At rest the white is about 90 percent opaque (230 of 255), under the mouse fully opaque.
    g.setColour (juce::Colours::white.withAlpha (isMouseOver ? hoverAlpha : restingAlpha));
    g.strokePath (chevron, juce::PathStrokeType (chevronThickness, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
}
