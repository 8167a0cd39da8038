#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZTreeView;

/** One row of a ZTreeView: a folder of the preset tree.

    An item owns its sub-items (deleting it deletes them) and knows the tree that shows it.
    Row height and width are plain members that the tree's owner sets; the tree never asks
    for them again, and an item's width never includes its indentation.

    The tree mechanics (structure, openness, selection, positions, drawing of the row frame)
    live in ZTreeViewItem.cpp; what a folder row shows, lists and does when picked lives in
    ZTreeViewItemFolder.cpp, and how it takes part in drag and drop in ZTreeViewItemDrops.cpp.

    Message thread only.
*/
class ZTreeViewItem
{
public:
    /** Called with the item's folder when the item is selected or clicked. */
    using SelectCallback = std::function<void (const juce::File&)>;

    enum class Openness : int
    {
        opennessDefault, // open exactly when the owner tree's default openness is on
        opennessClosed,
        opennessOpen
    };

    static constexpr int defaultItemHeight = 20; // px, until the owner sets itemHeight
    static constexpr int defaultItemWidth = 50;  // px, until the owner sets itemWidth

    /** folderPath: the full path of the folder shown (empty for an invisible root).
        The callback is taken over; pass a copy to keep your own. */
    ZTreeViewItem (const juce::String& folderPath, SelectCallback selectCallback);

    /** Removes the item's row from its tree, then deletes every sub-item. */
    virtual ~ZTreeViewItem();

    const juce::String& getPath() const noexcept { return path; }

    /** A number no other item of this process has (items are numbered as they are made). */
    int getUid() const noexcept { return uid; }

    //==========================================================================
    // What a row is: overridden by the folder rows and by special rows.

    virtual bool mightContainSubItems();
    virtual juce::String getUniqueName() const;
    virtual void itemOpennessChanged (bool isNowOpen);
    virtual int getItemWidth() const { return itemWidth; }
    virtual bool canBeSelected() const { return true; }

    /** A component to stand in for the row's drawing; none by default. */
    virtual std::unique_ptr<juce::Component> createItemComponent() { return nullptr; }

    /** Draws the row's content. The origin is at the item's indentation; width is itemWidth
        (or the rest of the row when itemWidth is negative). */
    virtual void paintItem (juce::Graphics&, int width, int height);

    virtual void paintOpenCloseButton (juce::Graphics&, const juce::Rectangle<float>& area,
                                       juce::Colour backgroundColour, bool isMouseOver);
    virtual void paintHorizontalConnectingLine (juce::Graphics&, const juce::Line<float>& line);
    virtual void paintVerticalConnectingLine (juce::Graphics&, const juce::Line<float>& line);
    virtual bool customComponentUsesTreeViewMouseHandler() const { return false; }

    virtual void itemClicked (const juce::MouseEvent&);

    /** Toggles the openness of an item that might hold sub-items. */
    virtual void itemDoubleClicked (const juce::MouseEvent&);

    virtual void itemSelectionChanged (bool isNowSelected);
    virtual void ownerViewChanged (ZTreeView* newOwner);
    virtual juce::String getTooltip();

    /** The tooltip, or "Level <depth> row <index in parent>". */
    virtual juce::String getAccessibilityName();

    //==========================================================================
    // Drag and drop. A void (or empty text) description means the row cannot be dragged.

    virtual juce::var getDragSourceDescription();
    virtual bool isInterestedInFileDrag (const juce::StringArray& files);
    virtual void filesDropped (const juce::StringArray& files, int insertIndex);
    virtual bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&);
    virtual void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex);

    //==========================================================================
    ZTreeView* getOwnerView() const noexcept { return ownerView; }
    ZTreeViewItem* getParentItem() const noexcept { return parentItem; }

    int getNumSubItems() const noexcept;

    /** Null when the index is out of range. */
    ZTreeViewItem* getSubItem (int index) const noexcept;

    /** Takes ownership of newItem and inserts it at insertPosition (-1 or past the end
        appends). The child joins this item's tree; when it counts as open there, its
        itemOpennessChanged (true) runs at once. Its itemHeight is left as it is. */
    void addSubItem (ZTreeViewItem* newItem, int insertPosition = -1);

    /** Removes a sub-item. When it is kept (deleteItem false) it also leaves the tree, so the
        caller holds a free-standing item that may outlive the tree. */
    void removeSubItem (int index, bool deleteItem = true);

    void clearSubItems();

    /** Sorts the sub-items with a comparator offering
        int compareElements (ZTreeViewItem*, ZTreeViewItem*). */
    template <class ElementComparator>
    void sortSubItems (ElementComparator& comparator)
    {
        subItems.sort (comparator);
        treeHasChanged();
    }

    //==========================================================================
    bool isOpen() const noexcept;
    void setOpen (bool shouldBeOpen);
    Openness getOpenness() const noexcept { return openness; }
    void setOpenness (Openness newOpenness);
    bool isFullyOpen() const noexcept;
    void restoreToDefaultOpenness();

    /** "OPEN" (with one child element per sub-item that has one) or "CLOSED", with the
        attribute "id" set to getUniqueName(). Null for an item without a unique name and
        for an item that is in the tree's default state: open with everything below it open
        while default openness is on, or closed while it is off. */
    std::unique_ptr<juce::XmlElement> getOpennessState() const;

    /** Applies a state from getOpennessState. Sub-items are matched by exact unique name,
        each element to the first not yet matched item; items that no element names return
        to their default openness. */
    void restoreOpennessState (const juce::XmlElement& state);

    //==========================================================================
    bool isSelected() const noexcept { return selected; }

    /** Selects or deselects the item; with deselectOtherItemsFirst every other item under
        the top-level item is deselected first. Every item whose state changes has its
        itemSelectionChanged called. Selecting an item whose canBeSelected is false does
        nothing. */
    void setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst);

    void deselectAllRecursively (ZTreeViewItem* itemToIgnore);
    ZTreeViewItem* getSelectedItemWithIndex (int index) noexcept;

    /** Selected items in this subtree; depth limits the levels searched (negative: all). */
    int countSelectedItemsRecursively (int depth) const noexcept;

    //==========================================================================
    /** The item's row in its tree (rows as ZTreeView::getNumRowsInTree counts them); an item
        inside a closed parent reports its parent's row. */
    int getRowNumberInTree() const noexcept;

    /** Rows of this subtree as shown: 1 plus the rows of the children while open. */
    int getNumRows() const noexcept;

    /** The item on row index of this subtree (0 is this item), or null. */
    ZTreeViewItem* getItemOnRow (int index) noexcept;

    ZTreeViewItem* getTopLevelItem() noexcept;
    int getIndexInParent() const noexcept;
    bool isLastOfSiblings() const noexcept;
    bool areAllParentsOpen() const noexcept;

    /** The item itself, or its highest closed ancestor. */
    const ZTreeViewItem* getDeepestOpenParentItem() const noexcept;

    /** The level of the item's row: 0 for the top shown level (the root, or its children
        while the root is hidden, which is then at -1); 0 for an item outside any tree. */
    int getRowDepth() const noexcept;

    /** x: the indentation; y: the row's top; width: itemWidth (the rest of the view when
        negative); height: the row plus its open descendants. Relative to the tree's top-left
        (so scrolling moves it) or to the content's top. */
    juce::Rectangle<int> getItemPosition (bool relativeToTreeViewTopLeft) const noexcept;

    /** Indentation in pixels: levels times the tree's indent size; 0 outside a tree. */
    int getIndentX() const noexcept;

    //==========================================================================
    /** Asks the tree to recalculate positions and rows (posted, not immediate). */
    void treeHasChanged() const noexcept;
    void repaintItem() const;

    void setLinesDrawnForSubItems (bool shouldDrawLines) noexcept;

    /** Only what setLinesDrawnForSubItems asked for; the look-and-feel is not consulted. */
    bool areLinesDrawn() const noexcept;

    /** Moves this item and everything below it into another tree (or none). */
    void setOwnerView (ZTreeView* newOwner) noexcept;

    /** Lays out this subtree with this item's row at newY (content coordinates). */
    void updatePositions (int newY);

    /** Paints the whole row: background, content, connecting lines and open/close mark.
        rowWidth is the width of the row component, from the content's left edge. */
    void draw (juce::Graphics&, int rowWidth, bool isMouseOverButton);

    //==========================================================================
    // Folder rows (ZTreeViewItemFolder.cpp).

    /** True when the folder directly holds a real folder (not a link to one)
        whose name does not begin with a full stop. */
    static bool hasSubFolders (const juce::String& folderPath);

    /** Natural order of two names: -1, 0 or 1. Case is ignored and runs of
        digits compare by value ("Pad 9" before "Pad 10", "Take 007" equals
        "Take 7"); a digit against another character compares as a character. */
    static int compareNatural (const juce::String& a, const juce::String& b);

    /** The unique name of the favourites node, which a folder's listing keeps. */
    static inline const juce::String favouritesUniqueName { "virtual:FAVORITES" };

    //==========================================================================
    // Drag descriptions and drops (ZTreeViewItemDrops.cpp).

    /** A dragged folder row: an object with "kind" "dir" and "path". */
    static juce::var makeFolderDescription (const juce::String& folderPath);

    /** Dragged preset rows: an object with "kind" "files" and "paths", in row order. */
    static juce::var makeFilesDescription (const juce::StringArray& presetPaths);

    /** True for a folder description; folder is then its path. */
    static bool parseFolderDescription (const juce::var& description, juce::File& folder);

    /** True for a files description with at least one path; files are then its paths. */
    static bool parseFilesDescription (const juce::var& description, juce::Array<juce::File>& files);

    /** An existing file (not a folder) whose display name is "Default", ignoring case. */
    static bool isDefaultPresetFile (const juce::File& file);

    /** After a drop from inside the browser: posts a rebuild of the preset root's
        listing that keeps its openness, then selects and reveals targetPath. */
    static void refreshAfterDrop (ZTreeViewItem& item, const juce::String& targetPath);

    /** After an import: lists the item's folder again at once, keeping its
        openness, and selects and reveals the item; the selection callback
        runs also when the item was selected already, so that the list shows
        the imported presets. */
    static void refreshAfterImport (ZTreeViewItem& item, const juce::String& targetPath);

    /** Depth first from item, in child order: the item whose path is exactly
        wantedPath, or null. Every item passed on the way is opened (which lists
        its folder), whether or not the search finds anything below it. */
    static ZTreeViewItem* findItemForPath (ZTreeViewItem* item, const juce::String& wantedPath);

    /** Opens the item, selects it alone and scrolls its tree to show it. */
    static void revealInTree (ZTreeViewItem& item);

    //==========================================================================
    int itemHeight = defaultItemHeight; // px; set by the owner, never recomputed
    int itemWidth = defaultItemWidth;   // px; the row's drawing width, set by the owner

protected:
    juce::String path;
    SelectCallback onSelect;

private:
    friend class ZTreeView;

    /** Replaces the children (except the favourites node) by the folder's sub-folders. */
    void listSubFolders();

    /** Removes and deletes every child except the favourites node. */
    void removeFolderChildren();

    /** Opens the item, deletes all its children and lists its folder again. */
    void listAfresh();

    /** Posts a re-layout of the tree's parent, which sizes the rows. */
    void requestParentLayout() const;

    bool detachSubItem (int index, bool deleteItem);
    void strokeConnectingLine (juce::Graphics&, const juce::Line<float>&) const;
    void forgetTree() noexcept;

    ZTreeView* ownerView = nullptr;
    ZTreeViewItem* parentItem = nullptr;
    juce::OwnedArray<ZTreeViewItem> subItems;
    Openness openness = Openness::opennessDefault;
    int y = 0;           // top of the row, content coordinates
    int totalHeight = 0; // the row plus all open descendants
    int totalWidth = 0;  // widest row of the open subtree
    int uid = 0; // unique per process, in creation order
    bool selected = false;
    bool drawLinesInside = false; // whether connecting lines are drawn for the children...
    bool drawLinesSet = false;    // ...once setLinesDrawnForSubItems has been called

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZTreeViewItem)
};
