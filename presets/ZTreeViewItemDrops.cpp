// How a row takes part in drag and drop.
//
// These are the bodies of a bare row: it cannot be dragged and accepts nothing.

#include "ZTreeViewItem.h"

juce::var ZTreeViewItem::getDragSourceDescription()
{
    return {};
}

bool ZTreeViewItem::isInterestedInFileDrag (const juce::StringArray&)
{
    return false;
}

void ZTreeViewItem::filesDropped (const juce::StringArray&, int) {}

bool ZTreeViewItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&)
{
    return false;
}

void ZTreeViewItem::itemDropped (const juce::DragAndDropTarget::SourceDetails&, int) {}
