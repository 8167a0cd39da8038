// What a folder row shows, lists and does when it is picked.
//
// These are the bodies of a bare row: it holds no sub-items of its own, has no unique name
// (so it keeps no openness state), draws nothing over the row background and ignores
// clicks and selection changes.

#include "ZTreeViewItem.h"

bool ZTreeViewItem::mightContainSubItems()
{
    return false;
}

juce::String ZTreeViewItem::getUniqueName() const
{
    return {};
}

void ZTreeViewItem::itemOpennessChanged (bool) {}

void ZTreeViewItem::paintItem (juce::Graphics&, int, int) {}

void ZTreeViewItem::itemClicked (const juce::MouseEvent&) {}

void ZTreeViewItem::itemSelectionChanged (bool) {}
