#pragma once

#include "presets/ZTreeViewItem.h"

/** The invisible root of the preset tree: it has no folder and no row of its
    own; the preset manager gives it the favourites node and the preset
    root's row as its children. Message thread only. */
class SuperRootItem : public ZTreeViewItem
{
public:
    SuperRootItem();

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "superRoot"; }

    /** Its children are the manager's; nothing is listed. */
    void itemOpennessChanged (bool) override {}

    void paintItem (juce::Graphics&, int, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperRootItem)
};
