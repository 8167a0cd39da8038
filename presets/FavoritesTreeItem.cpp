/*
 * Draws the favourites row of the preset tree. The constructor hands the base item its path and
 * callback; paintItem then scales font and indent from the row size it is given.
 */
#include "presets/FavoritesTreeItem.h"

#include "presets/PresetPaths.h"

namespace
{
constexpr float nameFontFactor = 0.9f;  // of the row height
constexpr float nameStartFactor = 0.12f; // of the row width
constexpr juce::uint8 selectionAlpha = 0x80;
} // namespace

FavoritesTreeItem::FavoritesTreeItem (SelectCallback selectCallback)
    : ZTreeViewItem (PresetPaths::favouritesFolder().getFullPathName(), std::move (selectCallback))
{
}

void FavoritesTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (getOwnerView() != nullptr && isSelected())
    {
        // Painted before the text, which would otherwise lie under the half-transparent fill.
        g.setColour (juce::Colours::lightgrey.withAlpha (selectionAlpha));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::yellow);
    // A row 20 pixels high gets an 18 pixel font.
    g.setFont (juce::Font ((float) height * nameFontFactor));
    g.drawText ("Favorites", (int) ((float) width * nameStartFactor), 0, juce::jmax (width, 0), height,
                juce::Justification::centredLeft, true);
}
