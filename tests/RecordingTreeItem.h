/*
 * Overridden callbacks append their arguments to public vectors or raise counters, while other
 * public fields hold the answers given to the tree's queries. A test builds rows with add(), sets
 * those fields, drives the tree and then reads the records, which nothing here clears.
 */
#pragma once

// A tree row for tests: records what the tree tells it and answers as configured.

#include "presets/ZTreeViewItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class RecordingTreeItem : public ZTreeViewItem
{
public:
    explicit RecordingTreeItem (const juce::String& uniqueName, bool holdsSubItems = true)
        : ZTreeViewItem (uniqueName, {}), name (uniqueName), folder (holdsSubItems)
    {
    }

    ~RecordingTreeItem() override
    {
        // The record must live outside the item, since its own fields die with it; the bool
        // therefore has to outlive the item.
        if (deletedFlag != nullptr)
            *deletedFlag = true;
    }

    /** Creates a child, hands it to this item and returns it. */
    RecordingTreeItem* add (const juce::String& childName, bool holdsSubItems = true)
    {
        // This class never deletes the child itself; the returned pointer is for access only and
        // dangles once the child is destroyed.
        auto* child = new RecordingTreeItem (childName, holdsSubItems);
        addSubItem (child);
        return child;
    }

    bool mightContainSubItems() override { return folder; }
    juce::String getUniqueName() const override { return name; }
    bool canBeSelected() const override { return selectable; }

    void itemOpennessChanged (bool isNowOpen) override { opennessCalls.push_back (isNowOpen); }
    void itemSelectionChanged (bool isNowSelected) override { selectionCalls.push_back (isNowSelected); }
    void itemClicked (const juce::MouseEvent& e) override { clicks.push_back (e.position); }

    void itemDoubleClicked (const juce::MouseEvent& e) override
    {
        ++doubleClicks;
        // Unlike the other callbacks here, this one passes the event on, so the base class's
        // response to a double click still happens.
        ZTreeViewItem::itemDoubleClicked (e);
    }

    void paintItem (juce::Graphics& g, int width, int height) override
    {
        // Stored even when nothing is filled; only the latest paint is kept.
        paintedSize = { width, height };

        // Far larger than any row, so that only the tree's clipping limits what shows.
        if (! fill.isTransparent())
        {
            g.setColour (fill);
            g.fillRect (-1000, -1000, 4000, 4000);
        }
    }

    juce::var getDragSourceDescription() override
    {
        ++descriptionQueries;
        return dragDescription;
    }

    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override { return acceptsDrops; }
    bool isInterestedInFileDrag (const juce::StringArray&) override { return acceptsDrops; }

    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override
    {
        drops.push_back ({ details.description.toString(), insertIndex });
    }

    void filesDropped (const juce::StringArray& files, int insertIndex) override
    {
        // Shares one list with itemDropped, so the order across both kinds is kept. Files a and b
        // dropped at index 2 are recorded as "a|b" and 2.
        drops.push_back ({ files.joinIntoString ("|"), insertIndex });
    }

    struct Drop
    {
        juce::String what;
        int insertIndex;
    };

    juce::String name;
    bool folder;
    bool selectable = true;
    bool acceptsDrops = true;
    juce::var dragDescription;
    // A default Colour is transparent, so a row paints nothing until a test sets this.
    juce::Colour fill;

    std::vector<bool> opennessCalls;
    std::vector<bool> selectionCalls;
    std::vector<juce::Point<float>> clicks;
    std::vector<Drop> drops;
    int doubleClicks = 0;
    int descriptionQueries = 0;
    juce::Point<int> paintedSize;
    // Not owned; null means that deletion goes unreported.
    bool* deletedFlag = nullptr;
};
