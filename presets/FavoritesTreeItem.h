#pragma once

#include "presets/ZTreeViewItem.h"

/** The favourites node of the preset tree. It bears the path of the preset
    root's child "FAV" (which nothing creates), so that selecting it hands the
    manager that path, which the manager answers with the favourites view.
    It shows no open/close mark. Message thread only. */
class FavoritesTreeItem : public ZTreeViewItem
{
public:
    explicit FavoritesTreeItem (SelectCallback selectCallback);

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return favouritesUniqueName; }

    /** "Favorites" in yellow, over the selection fill. */
    void paintItem (juce::Graphics&, int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoritesTreeItem)
};
