/*
 * Keeps the folder tree as linked nodes and works out from them which row an item has, where it
 * lies and how it is drawn. A change of structure or openness alters the links and flags at once,
 * then asks the owner tree for a recalculation, which is only posted. Pixel positions are cached
 * by updatePositions and lag behind until that layout has run, while row numbers and depths are
 * counted afresh from the links at each call. Selection is a flag in each item with no central
 * list, so finding or clearing it means walking the tree. The ownerView pointer is copied into
 * every item of a subtree, so joining or leaving a tree has to go through setOwnerView.
 */
#include "presets/ZTreeViewItem.h"

#include "presets/ZTreeView.h"

namespace
{
    // Process-wide item counter; items are created on the message thread only.
    int nextItemUid = 0;

    // These names are written by getOpennessState and read back by restoreOpennessState, which
    // ignores an element with any other tag. Changing one makes states saved earlier unreadable.
    const char* const openStateTag = "OPEN";
    const char* const closedStateTag = "CLOSED";
    const char* const stateIdAttribute = "id";

    // Runs the action on an item before its children and reads the children afterwards, so the
    // action must not delete the item it is given.
    void forEachInSubtree (ZTreeViewItem& item, const std::function<void (ZTreeViewItem&)>& action)
    {
        action (item);
        for (int i = 0; i < item.getNumSubItems(); ++i)
            forEachInSubtree (*item.getSubItem (i), action);
    }
}

ZTreeViewItem::ZTreeViewItem (const juce::String& folderPath, SelectCallback selectCallback)
    : path (folderPath),
      onSelect (std::move (selectCallback)),
      uid (nextItemUid++)
{
}

ZTreeViewItem::~ZTreeViewItem()
{
    // Deleting the root while its tree still shows it leaves the tree with a dangling root.
    jassert (ownerView == nullptr || ownerView->getRootItem() != this);

    // The sub-items still exist here, since members are destroyed only after this body. An item
    // deleted through detachSubItem has lost its parent by now but still has its ownerView, which
    // is how the tree hears of it.
    if (ownerView != nullptr)
        ownerView->itemBeingDeleted (*this);

    // subItems deletes the children next; each one takes its own row away.
}

//==============================================================================
void ZTreeViewItem::paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area,
                                          juce::Colour backgroundColour, bool isMouseOver)
{
    if (ownerView != nullptr)
        ownerView->getLookAndFeel().drawTreeviewPlusMinusBox (g, area, backgroundColour, isOpen(), isMouseOver);
}

void ZTreeViewItem::paintHorizontalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    strokeConnectingLine (g, line);
}

void ZTreeViewItem::paintVerticalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    strokeConnectingLine (g, line);
}

// Shared by the horizontal and vertical hooks, so both kinds of line look alike unless a subclass
// overrides one of them.
void ZTreeViewItem::strokeConnectingLine (juce::Graphics& g, const juce::Line<float>& line) const
{
    if (ownerView == nullptr)
        return;

    g.setColour (ownerView->findColour (juce::TreeView::linesColourId));
    g.drawLine (line);
}

void ZTreeViewItem::itemDoubleClicked (const juce::MouseEvent&)
{
    if (mightContainSubItems())
        setOpen (! isOpen());
}

void ZTreeViewItem::ownerViewChanged (ZTreeView*) {}

juce::String ZTreeViewItem::getTooltip()
{
    return {};
}

juce::String ZTreeViewItem::getAccessibilityName()
{
    const auto tooltip = getTooltip();

    // Without a tooltip, the second child of a visible root reads "Level 1 row 1": the depth
    // counts from the top shown level and the index from 0.
    if (tooltip.isNotEmpty())
        return tooltip;

    return "Level " + juce::String (getRowDepth()) + " row " + juce::String (getIndexInParent());
}

//==============================================================================
int ZTreeViewItem::getNumSubItems() const noexcept
{
    return subItems.size();
}

ZTreeViewItem* ZTreeViewItem::getSubItem (int index) const noexcept
{
    return subItems[index];
}

// The new item must not still sit in another parent's list: nothing here takes it out, and both
// parents would then delete it.
void ZTreeViewItem::addSubItem (ZTreeViewItem* newItem, int insertPosition)
{
    if (newItem == nullptr)
        return;

    newItem->parentItem = nullptr;
    // Has to come before the isOpen() test below, because an item in its default state takes its
    // openness from the tree.
    newItem->setOwnerView (ownerView);
    newItem->y = 0;
    newItem->totalHeight = 0;
    // Without an override getItemWidth() returns the member itself and this changes nothing; with
    // one, the computed width is ready before the first layout.
    newItem->itemWidth = newItem->getItemWidth();
    newItem->totalWidth = 0;
    newItem->parentItem = this;

    subItems.insert (insertPosition, newItem);
    treeHasChanged();

    // A child that counts as open at once (default openness on) fills itself now.
    if (newItem->isOpen())
        newItem->itemOpennessChanged (true);
}

void ZTreeViewItem::removeSubItem (int index, bool deleteItem)
{
    // An index out of range removes nothing, and then no recalculation is requested either.
    if (detachSubItem (index, deleteItem))
        treeHasChanged();
}

void ZTreeViewItem::clearSubItems()
{
    if (subItems.isEmpty())
        return;

    // Going from the last child to the first keeps the remaining indices valid. The tree is told
    // once after the loop instead of once per child.
    for (int i = subItems.size(); --i >= 0;)
        detachSubItem (i, true);

    treeHasChanged();
}

// Unlinks one child without asking for a recalculation; the caller does that, so that several
// removals can share one request.
bool ZTreeViewItem::detachSubItem (int index, bool deleteItem)
{
    auto* child = subItems[index];

    if (child == nullptr)
        return false;

    // Cleared before the child is deleted or handed back, so that it does not refer to a parent
    // that no longer lists it.
    child->parentItem = nullptr;

    // A kept child is on its own from now on: it must neither keep rows in the tree nor
    // point at a tree that may be destroyed before it.
    if (! deleteItem)
        child->forgetTree();

    subItems.remove (index, deleteItem);
    return true;
}

void ZTreeViewItem::forgetTree() noexcept
{
    if (ownerView == nullptr)
        return;

    auto* tree = ownerView;
    // Nothing is deleted here, but the tree is told the same as for a deletion, item by item,
    // because its row components hold references to the items. This has to happen while the tree
    // is still known, before the owner is cleared.
    forEachInSubtree (*this, [tree] (ZTreeViewItem& item) { tree->itemBeingDeleted (item); });
    setOwnerView (nullptr);
}

//==============================================================================
bool ZTreeViewItem::isOpen() const noexcept
{
    // Outside a tree there is no default to follow, so an item in the default state counts as
    // closed.
    if (openness == Openness::opennessDefault)
        return ownerView != nullptr && ownerView->defaultOpenness;

    return openness == Openness::opennessOpen;
}

void ZTreeViewItem::setOpen (bool shouldBeOpen)
{
    // Only a real change is stored, so an item in its default state stays there.
    if (isOpen() != shouldBeOpen)
        setOpenness (shouldBeOpen ? Openness::opennessOpen : Openness::opennessClosed);
}

// The new value is stored even when the visible state stays the same. With default openness off,
// going from opennessDefault to opennessClosed calls nothing, but the item will no longer follow a
// later change of the default.
void ZTreeViewItem::setOpenness (Openness newOpenness)
{
    const bool wasOpen = isOpen();
    openness = newOpenness;
    const bool nowOpen = isOpen();

    if (nowOpen != wasOpen)
    {
        // The recalculation is only posted, so sub-items that itemOpennessChanged adds or removes
        // right after this are included in it.
        treeHasChanged();
        itemOpennessChanged (nowOpen);
    }
}

bool ZTreeViewItem::isFullyOpen() const noexcept
{
    if (! isOpen())
        return false;

    // Items without children count too: one leaf that is closed makes all its ancestors not fully
    // open.
    for (auto* child : subItems)
        if (! child->isFullyOpen())
            return false;

    return true;
}

void ZTreeViewItem::restoreToDefaultOpenness()
{
    setOpenness (Openness::opennessDefault);
}

std::unique_ptr<juce::XmlElement> ZTreeViewItem::getOpennessState() const
{
    const auto name = getUniqueName();

    // Without a name the element could not be matched again, so the states of everything below
    // this item are dropped as well.
    if (name.isEmpty())
        return nullptr;

    const bool treeOpensByDefault = ownerView != nullptr && ownerView->defaultOpenness;
    std::unique_ptr<juce::XmlElement> state;

    if (isOpen())
    {
        if (treeOpensByDefault && isFullyOpen())
            return nullptr;

        state = std::make_unique<juce::XmlElement> (openStateTag);

        // With default openness off, an open A holding an open B and a closed C gives an OPEN
        // element for A with one OPEN child for B. C adds nothing, and on restoring it goes back
        // to its default.
        for (auto* child : subItems)
            if (auto childState = child->getOpennessState())
                state->addChildElement (childState.release());
    }
    else
    {
        // Outside a tree there is no default to compare with, so a closed item is written out
        // there. What was open below a closed item is not recorded.
        if (ownerView != nullptr && ! treeOpensByDefault)
            return nullptr;

        state = std::make_unique<juce::XmlElement> (closedStateTag);
    }

    state->setAttribute (stateIdAttribute, name);
    return state;
}

// The id of the given element is not compared with this item; matching is up to the caller, as the
// loop below does for the children.
void ZTreeViewItem::restoreOpennessState (const juce::XmlElement& state)
{
    if (state.hasTagName (closedStateTag))
    {
        setOpen (false);
        return;
    }

    if (! state.hasTagName (openStateTag))
        return;

    // Opening may rebuild the children, so they are collected only afterwards.
    setOpen (true);

    // A list of pointers only; the items stay owned by subItems. Matched items are taken out of
    // it, so what remains at the end are those that no element named.
    juce::Array<ZTreeViewItem*> unmatched;
    unmatched.addArray (subItems);

    for (auto* childState : state.getChildIterator())
    {
        const auto id = childState->getStringAttribute (stateIdAttribute);

        for (int i = 0; i < unmatched.size(); ++i)
        {
            if (unmatched.getUnchecked (i)->getUniqueName() == id)
            {
                unmatched.getUnchecked (i)->restoreOpennessState (*childState);
                // Taking the match out lets a second element with the same id go to the next item
                // of that name.
                unmatched.remove (i);
                break;
            }
        }
    }

    for (auto* item : unmatched)
        item->restoreToDefaultOpenness();
}

//==============================================================================
void ZTreeViewItem::setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst)
{
    // Returns before the others are deselected, so a refused selection leaves the current one as
    // it was.
    if (shouldBeSelected && ! canBeSelected())
        return;

    // Done before the early return below, so selecting an item that is already selected still
    // clears the others. Their itemSelectionChanged calls come before this item's own.
    if (deselectOtherItemsFirst)
        getTopLevelItem()->deselectAllRecursively (this);

    if (shouldBeSelected == selected)
        return;

    selected = shouldBeSelected;

    if (ownerView != nullptr)
    {
        ownerView->repaint();

        if (selected)
            if (auto* row = ownerView->getItemComponent (this))
                if (auto* rowHandler = row->getAccessibilityHandler())
                    rowHandler->grabFocus();

        if (auto* treeHandler = ownerView->getAccessibilityHandler())
            treeHandler->notifyAccessibilityEvent (juce::AccessibilityEvent::rowSelectionChanged);
    }

    // Last: the callback may act on the tree.
    itemSelectionChanged (shouldBeSelected);
}

void ZTreeViewItem::deselectAllRecursively (ZTreeViewItem* itemToIgnore)
{
    // The second false matters: asking to deselect the others here would start this walk again
    // from the top. Items that are not selected return early and get no callback.
    if (this != itemToIgnore)
        setSelected (false, false);

    for (auto* child : subItems)
        child->deselectAllRecursively (itemToIgnore);
}

// Counts selected items parent first, then children in order, including those inside closed items.
// If this item is selected, its first child's subtree holds two selected items and the second
// child is selected, index 3 becomes 2 here and 0 after the first child, so it gives the second
// child.
ZTreeViewItem* ZTreeViewItem::getSelectedItemWithIndex (int index) noexcept
{
    if (selected)
    {
        if (index == 0)
            return this;

        --index;
    }

    if (index < 0)
        return nullptr;

    for (auto* child : subItems)
    {
        if (auto* found = child->getSelectedItemWithIndex (index))
            return found;

        index -= child->countSelectedItemsRecursively (-1);
    }

    return nullptr;
}

int ZTreeViewItem::countSelectedItemsRecursively (int depth) const noexcept
{
    int count = selected ? 1 : 0;

    // Depth 0 counts this item alone. A negative depth moves further from 0 at each level, so it
    // does not limit the search.
    if (depth != 0)
        for (auto* child : subItems)
            count += child->countSelectedItemsRecursively (depth - 1);

    return count;
}

//==============================================================================
int ZTreeViewItem::getRowNumberInTree() const noexcept
{
    if (parentItem == nullptr || ownerView == nullptr)
        return 0;

    if (! parentItem->isOpen())
        return parentItem->getRowNumberInTree();

    // Starts on the row after the parent, then skips the open rows of earlier siblings. If the
    // root is visible and its first child shows 3 rows, the second child is on row 0 + 1 + 3 = 4,
    // or 3 when the root is hidden. Deeper items need no correction of their own, as they build on
    // their parent's corrected row.
    int row = parentItem->getRowNumberInTree() + 1;

    for (auto* sibling : parentItem->subItems)
    {
        if (sibling == this)
            break;

        row += sibling->getNumRows();
    }

    // The hidden root has no row: its children start at row 0.
    if (parentItem->parentItem == nullptr && ! ownerView->rootItemVisible)
        --row;

    return row;
}

// The item's own row counts even for a hidden root, so a caller counting shown rows has to allow
// for that.
int ZTreeViewItem::getNumRows() const noexcept
{
    int rows = 1;

    if (isOpen())
        for (auto* child : subItems)
            rows += child->getNumRows();

    return rows;
}

ZTreeViewItem* ZTreeViewItem::getItemOnRow (int index) noexcept
{
    if (index == 0)
        return this;

    if (index < 0 || ! isOpen())
        return nullptr;

    --index; // rows below this one

    // With a first child of 3 rows and a second child, index 4 becomes 3 above; 3 is not below 3,
    // so it drops to 0 and the second child is the answer.
    for (auto* child : subItems)
    {
        const int childRows = child->getNumRows();

        if (index < childRows)
            return child->getItemOnRow (index);

        index -= childRows;
    }

    return nullptr;
}

ZTreeViewItem* ZTreeViewItem::getTopLevelItem() noexcept
{
    auto* item = this;

    while (item->parentItem != nullptr)
        item = item->parentItem;

    return item;
}

int ZTreeViewItem::getIndexInParent() const noexcept
{
    return parentItem == nullptr ? 0 : parentItem->subItems.indexOf (this);
}

bool ZTreeViewItem::isLastOfSiblings() const noexcept
{
    return parentItem == nullptr || parentItem->subItems.getLast() == this;
}

bool ZTreeViewItem::areAllParentsOpen() const noexcept
{
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        if (! p->isOpen())
            return false;

    return true;
}

const ZTreeViewItem* ZTreeViewItem::getDeepestOpenParentItem() const noexcept
{
    const ZTreeViewItem* result = this;

    // The walk goes on to the top instead of stopping at the first closed parent, since that one
    // may itself lie hidden inside another closed item. The last one found is the highest.
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        if (! p->isOpen())
            result = p;

    return result;
}

int ZTreeViewItem::getRowDepth() const noexcept
{
    if (ownerView == nullptr)
        return 0;

    int depth = ownerView->rootItemVisible ? 0 : -1;

    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++depth;

    return depth;
}

juce::Rectangle<int> ZTreeViewItem::getItemPosition (bool relativeToTreeViewTopLeft) const noexcept
{
    const int indentX = getIndentX();
    int width = itemWidth;

    // A negative itemWidth means the rest of the view: a view 300 wide and an indentation of 16
    // give 284. The clamp below covers a view narrower than the indentation.
    if (ownerView != nullptr && width < 0)
        width = ownerView->getViewWidth() - indentX;

    juce::Rectangle<int> area (indentX, y, juce::jmax (0, width), totalHeight);

    if (relativeToTreeViewTopLeft && ownerView != nullptr)
        area -= ownerView->getViewPosition();

    return area;
}

int ZTreeViewItem::getIndentX() const noexcept
{
    if (ownerView == nullptr)
        return 0;

    // One level for the root's row, none when it is hidden; the open/close marks sit in the
    // level left of each row, so hiding them pulls every row one level to the left.
    int levels = ownerView->rootItemVisible ? 1 : 0;

    if (! ownerView->openCloseButtonsVisible)
        --levels;

    // With an indent size of 8 and marks shown, a visible root starts at 8 and its children at 16.
    // Under a hidden root the children start at 8, and with the marks hidden as well at 0.
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++levels;

    return levels * ownerView->getIndentSize();
}

//==============================================================================
void ZTreeViewItem::treeHasChanged() const noexcept
{
    if (ownerView != nullptr)
        ownerView->updateVisibleItems();
}

void ZTreeViewItem::repaintItem() const
{
    if (ownerView != nullptr && areAllParentsOpen())
        if (auto* row = ownerView->getItemComponent (this))
            row->repaint();
}

void ZTreeViewItem::setLinesDrawnForSubItems (bool shouldDrawLines) noexcept
{
    drawLinesInside = shouldDrawLines;
    drawLinesSet = true;
}

bool ZTreeViewItem::areLinesDrawn() const noexcept
{
    return drawLinesSet && drawLinesInside;
}

// Descendants get ownerViewChanged, deepest first, but the item this is called on does not. In
// addSubItem it runs before the new item is linked to its parent.
void ZTreeViewItem::setOwnerView (ZTreeView* newOwner) noexcept
{
    ownerView = newOwner;

    for (auto* child : subItems)
    {
        child->setOwnerView (newOwner);
        child->ownerViewChanged (newOwner);
    }
}

void ZTreeViewItem::updatePositions (int newY)
{
    y = newY;
    totalHeight = itemHeight;
    itemWidth = getItemWidth();
    totalWidth = juce::jmax (itemWidth, 0); // the indentation is not part of an item's width

    // The children of a closed item keep the positions of an earlier layout, so their y values
    // mean nothing until it is opened and laid out again.
    if (! isOpen())
        return;

    int childY = y + itemHeight;

    for (auto* child : subItems)
    {
        // The child has to be laid out before its totals are read. At newY 40 with rows of 20, two
        // closed children land at 60 and 80, and this item's totalHeight becomes 60.
        child->updatePositions (childY);
        childY += child->totalHeight;
        totalHeight += child->totalHeight;
        totalWidth = juce::jmax (totalWidth, child->totalWidth);
    }
}

void ZTreeViewItem::draw (juce::Graphics& g, int rowWidth, bool isMouseOverButton)
{
    if (ownerView == nullptr)
        return;

    const int indentX = getIndentX();

    {
        // The content may use the whole row right of the indentation, however wide the item.
        juce::Graphics::ScopedSaveState savedState (g);
        // Moves x = 0 to the indentation, so the background fill leaves the columns of lines and
        // marks alone. The saved state puts the origin back, and the lines below use row
        // coordinates again.
        g.setOrigin (indentX, 0);

        if (g.reduceClipRegion (0, 0, rowWidth - indentX, itemHeight))
        {
            if (selected)
                g.fillAll (ownerView->findColour (juce::TreeView::selectedItemBackgroundColourId));
            else
                g.fillAll (ownerView->findColour (getRowNumberInTree() % 2 == 0 ? juce::TreeView::oddItemsColourId
                                                                                : juce::TreeView::evenItemsColourId));

            paintItem (g, itemWidth < 0 ? rowWidth - indentX : itemWidth, itemHeight);
        }
    }

    const int depth = getRowDepth();

    // A hidden root has depth -1 and no column for a mark. Hiding the marks also hides all
    // connecting lines, since both share that column.
    if (depth < 0 || ! ownerView->openCloseButtonsVisible)
        return;

    const int indent = ownerView->getIndentSize();
    const float rowHeight = (float) itemHeight;
    const float middleY = rowHeight * 0.5f;
    // The middle of the item's own column: depth 2 with an indent of 8 gives 20. The horizontal
    // line runs from there to 24, where the content begins.
    float lineX = ((float) depth + 0.5f) * (float) indent;
    const bool parentDrawsLines = parentItem != nullptr && parentItem->areLinesDrawn();

    // For the last sibling the line stops at the middle of the row, forming a corner; otherwise it
    // runs on to the next row.
    if (parentDrawsLines)
        paintVerticalConnectingLine (g, { lineX, 0.0f, lineX, isLastOfSiblings() ? middleY : rowHeight });

    if (parentDrawsLines || (parentItem == nullptr && areLinesDrawn()))
        paintHorizontalConnectingLine (g, { lineX, middleY, lineX + (float) indent * 0.5f, middleY });

    // Ancestors with siblings still to come carry their vertical line through this row.
    int level = depth;

    // Each step moves one column left: from depth 2 with an indent of 8, the parent's line is at
    // 12 and the next ancestor's at 4. The level test stops the walk before a hidden root, which
    // has no column. A root counts as last of its siblings and so draws no line here.
    for (auto* ancestor = parentItem; ancestor != nullptr && --level >= 0; ancestor = ancestor->parentItem)
    {
        lineX -= (float) indent;

        const bool ancestorHasLines = ancestor->parentItem == nullptr || ancestor->parentItem->areLinesDrawn();

        if (ancestorHasLines && ! ancestor->isLastOfSiblings())
            ancestor->paintVerticalConnectingLine (g, { lineX, 0.0f, lineX, rowHeight });
    }

    // Comes after the lines so that the mark is painted over them. At depth 2 with an indent of 8
    // it fills 16 to 24, right up to the content. A fully transparent background is passed on as
    // white.
    if (mightContainSubItems())
    {
        const auto background = ownerView->findColour (juce::TreeView::backgroundColourId);

        paintOpenCloseButton (g, { (float) (depth * indent), 0.0f, (float) indent, rowHeight },
                              background.isTransparent() ? juce::Colours::white : background,
                              isMouseOverButton);
    }
}
