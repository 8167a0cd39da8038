#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZTreeViewItem;

/** The scrolling folder tree of the preset browser.

    Shows a hierarchy of ZTreeViewItem rows inside a viewport, one row component per visible
    row, with mouse selection, open/close by the mark left of a row, dragging rows out through
    the nearest juce::DragAndDropContainer, and drops of outside files or inner drag sources
    onto rows.

    It has no keyboard navigation of its own: every key goes to onKeyPress and is reported as
    used. Rows keep their own height and width (ZTreeViewItem::itemHeight / itemWidth), and the
    tree paints a fixed dark background and outline instead of asking its look-and-feel.

    Colours are looked up under the framework's juce::TreeView colour ids.

    Message thread only. The root item is never owned: whoever sets it deletes it, after
    detaching it with setRootItem (nullptr) or through deleteRootItem().
*/
class ZTreeView : public juce::Component,
                  public juce::SettableTooltipClient,
                  public juce::FileDragAndDropTarget,
                  public juce::DragAndDropTarget
{
public:
    /** Drawing hooks a look-and-feel may offer for this kind of tree. The tree does not call
        them: open/close marks are drawn through the framework's tree-view look-and-feel
        method, lines only where an item asked for them, and the indent is the tree's own. */
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;

        virtual void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                               juce::Colour backgroundColour, bool isItemOpen, bool isMouseOver) = 0;
        virtual bool areLinesDrawnForTreeView (ZTreeView&) = 0;
        virtual int getTreeViewIndentSize (ZTreeView&) = 0;
    };

    explicit ZTreeView (const juce::String& name = {});

    /** Detaches the root (its items lose their owner view) but does not delete it. */
    ~ZTreeView() override;

    /** Receives every key press that reaches the tree or its viewport. Its result is ignored:
        the tree consumes every key. */
    std::function<bool (const juce::KeyPress&)> onKeyPress;

    //==========================================================================
    /** Shows a new root (or none). The tree does not take ownership. An item that is the root
        of another tree is taken away from that tree first. */
    void setRootItem (ZTreeViewItem* newRootItem);
    ZTreeViewItem* getRootItem() const noexcept { return rootItem; }

    /** Detaches the root, then deletes it together with every item below it. */
    void deleteRootItem();

    /** A hidden root shows its children as the top level; hiding it also opens it. */
    void setRootItemVisible (bool shouldBeVisible);
    bool isRootItemVisible() const noexcept { return rootItemVisible; }

    /** Whether items that were never opened or closed explicitly count as open. */
    void setDefaultOpenness (bool isOpenByDefault);
    bool areItemsOpenByDefault() const noexcept { return defaultOpenness; }

    bool isMultiSelectEnabled() const noexcept { return multiSelectEnabled; }

    void setOpenCloseButtonsVisible (bool shouldBeVisible);
    bool areOpenCloseButtonsVisible() const noexcept { return openCloseButtonsVisible; }

    /** Indentation per level in pixels; a negative setting means the fallback of 8. */
    void setIndentSize (int newIndentSize);
    int getIndentSize() const noexcept;

    //==========================================================================
    void clearSelectedItems();
    int getNumSelectedItems (int maximumDepthToSearchTo = -1) const noexcept;
    ZTreeViewItem* getSelectedItem (int index) const noexcept;

    /** Selects the row deltaRows below (negative: above) the first selected row, clamped to
        the tree, stepping over rows that cannot be selected, and scrolls it into view. */
    void moveSelectedRow (int deltaRows);

    /** Moves the selection by whole visible pages (negative: up). */
    void moveByPages (int numPages);

    /** Opens or closes the first selected item; false when there is none or it cannot hold
        sub-items. */
    bool toggleOpenSelectedItem();

    //==========================================================================
    /** Rows of the open tree; the root's row counts only while it is visible. */
    int getNumRowsInTree() const;

    /** The item on a row (rows as getNumRowsInTree counts them), or null. */
    ZTreeViewItem* getItemOnRow (int index) const;

    /** The item whose row contains y, in this component's coordinates, or null. */
    ZTreeViewItem* getItemAt (int yPosition) const noexcept;

    /** Scrolls so that the item's row (or that of its highest closed ancestor) shows. Lays the
        tree out first, so it may follow changes at once. */
    void scrollToKeepItemVisible (const ZTreeViewItem* item);

    juce::Viewport* getViewport() const noexcept;

    /** The component that currently shows the item's row, or null when it has none. */
    juce::Component* getItemComponent (const ZTreeViewItem* item) const;

    //==========================================================================
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void colourChanged() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    friend class ZTreeViewItem;

    class ItemComponent;
    class ContentComponent;
    class ZTreeViewport;
    class InsertPointHighlight;
    class TargetGroupHighlight;
    struct InsertPoint;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void reopenRootWhenItMustBeOpen();

    /** Posts a recalculation of row positions and row components. */
    void updateVisibleItems();

    // Row components hold references to items: the tree must hear of an item that leaves it.
    void itemBeingDeleted (const ZTreeViewItem& item);

    int getViewWidth() const noexcept;
    juce::Point<int> getViewPosition() const noexcept;
    ContentComponent& getContent() const noexcept;

    void showDragHighlight (const InsertPoint&);
    void hideDragHighlight() noexcept;
    void handleDrag (const juce::StringArray& files, const SourceDetails&);
    void handleDrop (const juce::StringArray& files, const SourceDetails&);

    std::unique_ptr<ZTreeViewport> viewport;
    ZTreeViewItem* rootItem = nullptr;
    std::unique_ptr<InsertPointHighlight> dragInsertPointHighlight;
    std::unique_ptr<TargetGroupHighlight> dragTargetGroupHighlight;
    int indentSize = -1;
    bool defaultOpenness = false;
    bool rootItemVisible = true;
    bool multiSelectEnabled = false;
    bool openCloseButtonsVisible = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZTreeView)
};
