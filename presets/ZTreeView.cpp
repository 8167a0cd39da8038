/*
 * Draws a tree of items as rows in a scrolling view and turns mouse, drag and accessibility input
 * into calls on those items. The tree points to a root item, the viewport lays the items out and
 * sizes the content, and the content keeps row components only near the visible part. Changes to
 * the tree usually post a layout that runs later on the message thread; code that needs current
 * positions asks for an immediate one. Row components refer to items directly, so an item has to
 * be reported through itemBeingDeleted before it goes.
 */
#include "presets/ZTreeView.h"

#include "presets/ZTreeViewItem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    constexpr int fallbackIndentPx = 8;
    constexpr int contentWidthMarginPx = 50;  // room right of the widest row
    constexpr int rowsKeptPastViewEdge = 2;   // rows just outside the view keep their components
    // A drag starts once the pointer is this far from the press: at 4 pixels the gesture is still
    // a click, at 5 it may become a drag.
    constexpr int dragStartDistancePx = 5;
    constexpr float dragImageScale = 2.0f;    // on top of the component's own scale, for sharpness
    constexpr float dragImageAlpha = 0.6f;
    // While a drag highlight is shown, drag events are repeated at this interval even when the
    // mouse rests, so holding the pointer near an edge goes on scrolling the tree.
    constexpr int dragAutoRepeatMs = 100;
    constexpr int autoScrollEdgePx = 20;
    constexpr int autoScrollMaxStepPx = 10;
    constexpr int insertLineWidthPx = 100;
    constexpr int insertLineHeightPx = 12;

    constexpr juce::uint8 backgroundTintAlpha = 0x80;
    constexpr juce::uint8 outlineAlpha = 0x80;
    constexpr float outlineThickness = 1.0f;
    constexpr float outlineWidthFactor = 1.1f; // pushes the right edge outside the component

    /** The next row below item in display order, or null. */
    ZTreeViewItem* rowBelow (ZTreeViewItem* item)
    {
        // An open item with children is followed by its first child. An open item without
        // children, or a closed one, is treated as a leaf.
        if (item->isOpen() && item->getNumSubItems() > 0)
            return item->getSubItem (0);

        // Climbs until some ancestor level has a next sibling. For a root with children A and B,
        // where A holds only A1, the row below A1 is found one level up: A1 has no next sibling, A
        // does, so B is returned. Reaching the root ends the search with null.
        for (auto* level = item; level->getParentItem() != nullptr; level = level->getParentItem())
        {
            auto* parent = level->getParentItem();
            const int nextIndex = level->getIndexInParent() + 1;

            if (nextIndex < parent->getNumSubItems())
                return parent->getSubItem (nextIndex);
        }

        return nullptr;
    }

    /** The next row above item in display order (possibly the root), or null. */
    ZTreeViewItem* rowAbove (ZTreeViewItem* item)
    {
        auto* parent = item->getParentItem();

        if (parent == nullptr)
            return nullptr;

        // The first child sits directly below its parent. For a later child the row above is the
        // last row shown by the previous sibling, which may lie several levels deeper when that
        // sibling and its last children are open.
        const int index = item->getIndexInParent();

        if (index == 0)
            return parent;

        auto* above = parent->getSubItem (index - 1);

        while (above->isOpen() && above->getNumSubItems() > 0)
            above = above->getSubItem (above->getNumSubItems() - 1);

        return above;
    }

    // True when the pointer of a dragging mouse source is over the component or one of its
    // children. The first dragging source that has a component under it decides the answer; later
    // sources are not asked.
    bool isMouseDraggingIn (const juce::Component& component)
    {
        for (auto& source : juce::Desktop::getInstance().getMouseSources())
            if (source.isDragging())
                if (auto* underMouse = source.getComponentUnderMouse())
                    return &component == underMouse || component.isParentOf (underMouse);

        return false;
    }

    // An empty file list stands for a drag of a component inside the program, so the item is asked
    // about the drag source; otherwise it is asked about the files. handleDrop makes the same
    // distinction when it delivers the drop.
    bool wantsDrop (ZTreeViewItem& target, const juce::StringArray& files,
                    const juce::DragAndDropTarget::SourceDetails& details)
    {
        return files.isEmpty() ? target.isInterestedInDragSource (details)
                               : target.isInterestedInFileDrag (files);
    }
}

//==============================================================================
/** The component of one visible row. It paints through its item and hosts the item's own
    component when the item makes one. */
class ZTreeView::ItemComponent : public juce::Component,
                                 public juce::TooltipClient
{
public:
    class ItemAccessibilityHandler;

    // The row owns the component that the item makes for it. As rows are dropped when they scroll
    // away and made again when they return, createItemComponent runs again each time and state
    // kept only in that component is lost.
    explicit ItemComponent (ZTreeViewItem& itemToShow)
        : item (itemToShow),
          customComponent (item.createItemComponent())
    {
        if (customComponent != nullptr)
            addAndMakeVisible (*customComponent);
    }

    ZTreeViewItem& getRepresentedItem() const noexcept { return item; }

    void setMouseOverButton (bool isOver)
    {
        mouseOverButton = isOver;
        repaint();
    }

    void paint (juce::Graphics& g) override
    {
        item.draw (g, getWidth(), mouseOverButton);
    }

    void resized() override
    {
        if (customComponent == nullptr)
            return;

        // The row spans the full content width from x = 0, so the item's x can be used in row
        // coordinates unchanged. The hosted component starts at the item's indentation and leaves
        // the open/close mark to its left uncovered.
        const auto area = item.getItemPosition (false);
        customComponent->setBounds (getLocalBounds().withX (area.getX()).withWidth (area.getWidth()));
    }

    juce::String getTooltip() override
    {
        return item.getTooltip();
    }

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Not owned. The row must be removed before the item is destroyed, which
    // ContentComponent::itemBeingDeleted does.
    ZTreeViewItem& item;
    std::unique_ptr<juce::Component> customComponent;
    bool mouseOverButton = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemComponent)
};

//==============================================================================
class ZTreeView::ItemComponent::ItemAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    class ItemCellInterface;

    explicit ItemAccessibilityHandler (ItemComponent& rowToDescribe);

    juce::String getTitle() const override
    {
        return row.getRepresentedItem().getAccessibilityName();
    }

    juce::String getHelp() const override
    {
        return row.getRepresentedItem().getTooltip();
    }

    juce::AccessibleState getCurrentState() const override
    {
        auto& item = row.getRepresentedItem();
        // Rows are also kept just outside the view, so they are declared reachable while off
        // screen.
        auto state = juce::AccessibilityHandler::getCurrentState().withAccessibleOffscreen();

        if (auto* tree = item.getOwnerView())
            state = tree->isMultiSelectEnabled() ? state.withMultiSelectable() : state.withSelectable();

        if (item.mightContainSubItems())
            state = item.isOpen() ? state.withExpandable().withExpanded()
                                  : state.withExpandable().withCollapsed();

        if (item.isSelected())
            state = state.withSelected();

        return state;
    }

private:
    // itemClicked takes a mouse event, and a press from an accessibility client has none. This
    // builds one at the item's top left corner with the given modifiers, a click count of 0 and no
    // movement.
    static juce::MouseEvent makeClickAt (ItemComponent& row, juce::ModifierKeys mods)
    {
        const auto topLeft = row.getRepresentedItem().getItemPosition (false).toFloat().getTopLeft();
        const auto now = juce::Time::getCurrentTime();

        return { juce::Desktop::getInstance().getMainMouseSource(), topLeft, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &row, &row, now, topLeft, now, 0, false };
    }

    // Static because the constructor calls it while initialising the base class, before the row
    // member is set. The actions therefore capture the row component itself, which owns the
    // handler that holds them.
    static juce::AccessibilityActions makeActions (ItemComponent& row)
    {
        auto reveal = [&row]
        {
            auto& item = row.getRepresentedItem();

            if (auto* tree = item.getOwnerView())
                tree->scrollToKeepItemVisible (&item);
        };

        auto press = [&row]
        {
            row.getRepresentedItem().itemClicked (makeClickAt (row, juce::ModifierKeys::leftButtonModifier));
        };

        auto showMenu = [&row]
        {
            row.getRepresentedItem().itemClicked (makeClickAt (row, juce::ModifierKeys::popupMenuClickModifier));
        };

        auto toggle = [&row, reveal]
        {
            // The handler is fetched from the row when the action runs, since it did not exist yet
            // when this lambda was made.
            if (auto* handler = row.getAccessibilityHandler())
            {
                const bool wasSelected = handler->getCurrentState().isSelected();

                // An item about to be selected is scrolled into view first; deselecting one leaves
                // the view where it is.
                if (! wasSelected)
                    reveal();

                row.getRepresentedItem().setSelected (! wasSelected, true);
            }
        };

        return juce::AccessibilityActions().addAction (juce::AccessibilityActionType::focus, std::move (reveal))
                                           .addAction (juce::AccessibilityActionType::press, std::move (press))
                                           .addAction (juce::AccessibilityActionType::showMenu, std::move (showMenu))
                                           .addAction (juce::AccessibilityActionType::toggle, std::move (toggle));
    }

    ItemComponent& row;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemAccessibilityHandler)
};

/** Where a row sits among the tree's rows, for accessibility clients. */
class ZTreeView::ItemComponent::ItemAccessibilityHandler::ItemCellInterface : public juce::AccessibilityCellInterface
{
public:
    explicit ItemCellInterface (ItemComponent& rowToDescribe) : row (rowToDescribe) {}

    int getDisclosureLevel() const override
    {
        return row.getRepresentedItem().getRowDepth();
    }

    std::vector<const juce::AccessibilityHandler*> getDisclosedRows() const override
    {
        const auto& item = row.getRepresentedItem();
        const auto* tree = item.getOwnerView();

        if (tree == nullptr || ! item.isOpen())
            return {};

        std::vector<const juce::AccessibilityHandler*> children;
        children.reserve ((size_t) item.getNumSubItems());

        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            // A child without a row component adds a null entry rather than being left out, so the
            // position in the result matches the child's index. With five children of which the
            // last two are far below the view, the result has five entries, the last two null.
            auto* childRow = tree->getItemComponent (item.getSubItem (i));
            children.push_back (childRow != nullptr ? childRow->getAccessibilityHandler() : nullptr);
        }

        return children;
    }

    const juce::AccessibilityHandler* getTableHandler() const override
    {
        if (auto* tree = row.getRepresentedItem().getOwnerView())
            return tree->getAccessibilityHandler();

        return nullptr;
    }

private:
    ItemComponent& row;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemCellInterface)
};

ZTreeView::ItemComponent::ItemAccessibilityHandler::ItemAccessibilityHandler (ItemComponent& rowToDescribe)
    : juce::AccessibilityHandler (rowToDescribe, juce::AccessibilityRole::treeItem, makeActions (rowToDescribe),
                                  { std::make_unique<ItemCellInterface> (rowToDescribe) }),
      row (rowToDescribe)
{
}

std::unique_ptr<juce::AccessibilityHandler> ZTreeView::ItemComponent::createAccessibilityHandler()
{
    // An item component that speaks for itself replaces the row for accessibility clients.
    if (customComponent != nullptr && customComponent->getAccessibilityHandler() != nullptr)
        return createIgnoredAccessibilityHandler (*this);

    return std::make_unique<ItemAccessibilityHandler> (*this);
}

//==============================================================================
/** The scrolled surface: keeps one component per row near the visible area and turns mouse
    gestures on rows into openness changes, selection, clicks and drags. */
class ZTreeView::ContentComponent : public juce::Component,
                                    public juce::TooltipClient,
                                    public juce::AsyncUpdater
{
public:
    explicit ContentComponent (ZTreeView& ownerTree) : tree (ownerTree) {}

    void resized() override
    {
        // Posts the layout instead of running it, because the layout itself calls setSize on this
        // component and leads back here. The cycle ends on the next pass: setSize with an
        // unchanged size calls no resized().
        triggerAsyncUpdate();
    }

    juce::String getTooltip() override
    {
        if (auto* row = getRowAt (getMouseXYRelative()))
            return row->getRepresentedItem().getTooltip();

        return tree.getTooltip();
    }

    // Rows pass their mouse events here as listeners, so events come in row coordinates.
    void mouseDown (const juce::MouseEvent& e) override         { handlePress (e.getEventRelativeTo (this)); }
    void mouseUp (const juce::MouseEvent& e) override           { updateButtonUnderMouse (e.getEventRelativeTo (this)); }
    void mouseDoubleClick (const juce::MouseEvent& e) override  { handleDoubleClick (e.getEventRelativeTo (this)); }
    void mouseDrag (const juce::MouseEvent& e) override         { handleDrag (e.getEventRelativeTo (this)); }
    void mouseMove (const juce::MouseEvent& e) override         { updateButtonUnderMouse (e.getEventRelativeTo (this)); }
    void mouseExit (const juce::MouseEvent& e) override         { updateButtonUnderMouse (e.getEventRelativeTo (this)); }

    // Position is in content coordinates. Rows scrolled well out of view have no component and are
    // not found, so a null result does not mean that the tree has no row there.
    ItemComponent* getRowAt (juce::Point<int> position) const
    {
        for (auto& row : rows)
            if (row->getBounds().contains (position))
                return row.get();

        return nullptr;
    }

    ItemComponent* getRowFor (const ZTreeViewItem* item) const
    {
        for (auto& row : rows)
            if (&row->getRepresentedItem() == item)
                return row.get();

        return nullptr;
    }

    /** The item that a row component (or a component inside one) shows, or null. */
    const ZTreeViewItem* getItemShownBy (const juce::Component* component) const
    {
        for (auto& row : rows)
            if (row.get() == component)
                return &row->getRepresentedItem();

        return nullptr;
    }

    // Removes the row that refers to the item, which must still be alive here. An item with no row
    // needs nothing. The safe pointers to the hovered and dragged row become null by themselves
    // when the row is destroyed.
    void itemBeingDeleted (const ZTreeViewItem& item)
    {
        const auto found = std::find_if (rows.begin(), rows.end(),
                                         [&item] (const auto& row) { return &row->getRepresentedItem() == &item; });

        if (found == rows.end())
            return;

        // The drag started from this row can no longer be dropped meaningfully.
        if (isMouseDraggingIn (**found))
            tree.hideDragHighlight();

        rows.erase (found);
    }

    /** Creates components for the rows near the visible area, drops the others (except the
        one a drag runs in) and places each row across the full content width. */
    void updateRows()
    {
        const auto wanted = collectRowsToShow();
        std::vector<ItemComponent*> kept;
        kept.reserve (wanted.size());

        for (auto* item : wanted)
        {
            // A row that already shows the item is reused, so its hosted component and its
            // highlighted mark survive scrolling and new layouts.
            if (auto* existing = getRowFor (item))
            {
                kept.push_back (existing);
                continue;
            }

            auto row = std::make_unique<ItemComponent> (*item);
            addAndMakeVisible (*row);
            // This component hears the row's mouse events as a listener. The second argument tells
            // whether events from components inside the row are passed on too, so an item can
            // leave its own component to handle the mouse alone.
            row->addMouseListener (this, item->customComponentUsesTreeViewMouseHandler());
            kept.push_back (row.get());
            rows.push_back (std::move (row));
        }

        // A row under a running drag stays even when it has scrolled out, as destroying it would
        // take away the component whose mouse events drive the drag. It goes in a later pass, once
        // the drag has ended.
        rows.erase (std::remove_if (rows.begin(), rows.end(),
                                    [&kept] (const auto& row)
                                    {
                                        return std::find (kept.begin(), kept.end(), row.get()) == kept.end()
                                            && ! isMouseDraggingIn (*row);
                                    }),
                    rows.end());

        // Includes a row kept only for its drag. The y and height come from the last
        // updatePositions, so this places rows correctly only after the items were laid out.
        for (auto& row : rows)
        {
            const auto& item = row->getRepresentedItem();
            row->setBounds (0, item.y, getWidth(), item.itemHeight);
        }
    }

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return createIgnoredAccessibilityHandler (*this);
    }

    void handleAsyncUpdate() override
    {
        tree.updateVisibleItems();
    }

    std::vector<ZTreeViewItem*> collectRowsToShow() const
    {
        auto* root = tree.rootItem;

        if (root == nullptr)
            return {};

        // A hidden root takes no part in the rows: the walk starts at its first child, and going
        // up stops before it. A hidden root that is closed shows nothing at all.
        const bool rootShown = tree.rootItemVisible;
        auto above = [root, rootShown] (ZTreeViewItem* item) -> ZTreeViewItem*
        {
            auto* next = rowAbove (item);
            return next == root && ! rootShown ? nullptr : next;
        };

        // The viewport scrolls by moving this component up, so a y of -130 means that the view
        // starts at 130 in content coordinates.
        const int viewTop = -getY();
        const int viewBottom = viewTop + getParentHeight();

        ZTreeViewItem* item = rootShown ? root
                                        : (root->isOpen() ? root->getSubItem (0) : nullptr);

        // Skips rows that start above the view, including one cut by the top edge. With rows 20
        // high and the view covering 130 to 230, it stops at row 7 (y = 140), while row 6 still
        // shows its lower half.
        while (item != nullptr && item->y < viewTop)
            item = rowBelow (item);

        std::vector<ZTreeViewItem*> shown;

        if (item == nullptr)
            return shown;

        auto* extra = item;

        // Brings back the row cut by the top edge, so at least one extra row is needed here. In
        // the example above, rows 6 and 5 are added. Their order does not matter, as updateRows
        // only looks at which items are present.
        for (int i = 0; i < rowsKeptPastViewEdge && (extra = above (extra)) != nullptr; ++i)
            shown.push_back (extra);

        // Continues the example: rows 7 to 11 start above 230 and are taken here, then the next
        // loop adds three more, 12 to 14.
        for (; item != nullptr && item->y < viewBottom; item = rowBelow (item))
            shown.push_back (item);

        // The row cut by the bottom edge, then a few more.
        for (int i = 0; i <= rowsKeptPastViewEdge && item != nullptr; ++i, item = rowBelow (item))
            shown.push_back (item);

        return shown;
    }

    void handlePress (const juce::MouseEvent& e)
    {
        // The state of the previous gesture is cleared before the early returns below, so a press
        // that hits no row still ends the last drag's hold on its row.
        updateButtonUnderMouse (e);
        dragStarted = false;
        releaseViewportDragFlag();

        if (! isEnabled())
            return;

        auto* row = getRowAt (e.getPosition());

        if (row == nullptr)
            return;

        auto& item = row->getRepresentedItem();
        const auto area = item.getItemPosition (false);

        // Left of the indentation lies the open/close mark, one indent wide; further left
        // presses are ignored. With the marks hidden, that margin selects like the body.
        if (tree.openCloseButtonsVisible && e.x < area.getX())
        {
            // With an item starting at x = 40 and an indent of 20, a press at 20 to 39 opens or
            // closes it and one at 0 to 19 does nothing. Neither changes the selection.
            if (e.x >= area.getX() - tree.getIndentSize())
                item.setOpen (! item.isOpen());

            return;
        }

        // The selection is requested before the click is passed on, so itemClicked runs after the
        // change of selection and not before it.
        item.setSelected (true, true);

        // The item gets the position relative to its own area: a press at x = 55 on an item
        // starting at 40 arrives as 15. A press in the margin, possible here only with the marks
        // hidden, selects without a click.
        if (e.x >= area.getX())
            item.itemClicked (e.withNewPosition (e.position - area.getPosition().toFloat()));
    }

    void handleDoubleClick (const juce::MouseEvent& e)
    {
        // JUCE reports the third click of a triple click as another double click; without this
        // check the item would act on it twice.
        if (! isEnabled() || e.getNumberOfClicks() == 3)
            return;

        if (auto* row = getRowAt (e.getPosition()))
        {
            auto& item = row->getRepresentedItem();
            const auto area = item.getItemPosition (false);

            if (e.x >= area.getX() || ! tree.openCloseButtonsVisible)
                item.itemDoubleClicked (e.withNewPosition (e.position - area.getPosition().toFloat()));
        }
    }

    void handleDrag (const juce::MouseEvent& e)
    {
        if (! isEnabled() || dragStarted || e.mouseWasClicked()
            || e.getDistanceFromDragStart() < dragStartDistancePx || e.mods.isPopupMenu())
            return;

        dragStarted = true; // one attempt per press

        // Looked up where the button went down, not where the pointer is now: a quick movement may
        // already have reached another row by the time the distance is large enough.
        auto* row = getRowAt (e.getMouseDownPosition());

        if (row == nullptr)
            return;

        auto& item = row->getRepresentedItem();
        auto area = item.getItemPosition (false);

        if (e.getMouseDownX() < area.getX())
            return;

        const auto description = item.getDragSourceDescription();

        // An item declines to be dragged by giving a void description or an empty string. Since
        // dragStarted is already set, it is not asked again until the next press.
        if (description.isVoid() || (description.isString() && description.toString().isEmpty()))
            return;

        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

        if (container == nullptr)
        {
            jassertfalse; // rows can only be dragged inside a DragAndDropContainer
            return;
        }

        area.setHeight (item.itemHeight);

        // The snapshot is taken at twice the needed resolution and then labelled with that scale.
        // At a component scale of 1, a row area of 100 by 20 gives an image of 200 by 40 pixels,
        // which is drawn at 100 by 20 again.
        auto image = createComponentSnapshot (area, true, getApproximateScaleFactorForComponent (row) * dragImageScale);
        image.multiplyAllAlphas (dragImageAlpha);

        // Keeps the image where the row was relative to the pointer. With the area at (40, 60) and
        // the pointer at (55, 68) the offset is (-15, -8).
        const auto imageOffset = area.getPosition() - e.getPosition();
        container->startDragging (description, &tree, juce::ScaledImage (image, dragImageScale), true, &imageOffset, &e.source);

        // While the drag runs, the row must not scroll the viewport by dragging.
        row->setViewportIgnoreDragFlag (true);
        // Remembered so that the next press can lift the flag again. The flag is not lifted on
        // mouse-up, and the pointer turns null if the row is destroyed in between.
        rowIgnoringViewportDrag = row;
    }

    void releaseViewportDragFlag()
    {
        if (auto* row = rowIgnoringViewportDrag.getComponent())
            row->setViewportIgnoreDragFlag (false);

        rowIgnoringViewportDrag = nullptr;
    }

    /** Highlights the open/close mark under the mouse. */
    void updateButtonUnderMouse (const juce::MouseEvent& e)
    {
        if (! tree.openCloseButtonsVisible)
            return;

        ItemComponent* rowWithMark = nullptr;

        if (auto* row = getRowAt (e.getPosition()))
        {
            auto& item = row->getRepresentedItem();

            if (item.mightContainSubItems())
            {
                const int markRight = item.getItemPosition (false).getX();

                // The same strip that handlePress reacts to, one indent wide directly left of the
                // item, so the mark lights up exactly where a press would toggle it. The right end
                // is excluded because the item's own area begins there.
                if (markRight - tree.getIndentSize() <= e.x && e.x < markRight)
                    rowWithMark = row;
            }
        }

        // Mouse moves within the same mark, or away from all marks, end here without a repaint.
        if (rowUnderMouse.getComponent() == rowWithMark)
            return;

        if (auto* previous = rowUnderMouse.getComponent())
            previous->setMouseOverButton (false);

        if (rowWithMark != nullptr)
            rowWithMark->setMouseOverButton (true);

        rowUnderMouse = rowWithMark;
    }

    ZTreeView& tree;
    // Owns the row components. The order is that in which the rows were made, not the display
    // order, so searches go by item or by bounds and never by index.
    std::vector<std::unique_ptr<ItemComponent>> rows;
    juce::Component::SafePointer<ItemComponent> rowUnderMouse;           // row whose mark is lit
    juce::Component::SafePointer<ItemComponent> rowIgnoringViewportDrag;  // row a drag started from
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
};

//==============================================================================
/** Scrolls the content and owns the recalculation of row positions, which normally runs
    later on the message thread so that many changes cost one layout. */
class ZTreeView::ZTreeViewport : public juce::Viewport,
                                 public juce::AsyncUpdater
{
public:
    explicit ZTreeViewport (ZTreeView& ownerTree) : tree (ownerTree) {}

    // The cast holds because the ZTreeView constructor installs a ContentComponent and nothing
    // here replaces it.
    ContentComponent* getContent() const noexcept
    {
        return static_cast<ContentComponent*> (getViewedComponent());
    }

    // Requests pile up in one flag, so many posted calls cost one layout. After an immediate
    // layout the flag is clear, and an update still waiting in the queue finds no positions to
    // recalculate.
    void recalculatePositions (bool immediately)
    {
        needsRecalculating = true;

        if (immediately)
            handleAsyncUpdate();
        else
            triggerAsyncUpdate();
    }

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override
    {
        // Vertical scrolling updates the rows at once, so no gap shows at the edge. A sideways
        // move goes through the content's resized() instead and posts a full layout. The initial
        // lastViewX of -1 makes the first call count as sideways.
        const bool scrolledSideways = newVisibleArea.getX() != lastViewX;
        lastViewX = newVisibleArea.getX();
        refreshRows (scrolledSideways);

        // Scrolling changes which rows have components, and so what accessibility clients can
        // reach. The notice is posted, so a run of scroll steps is reported together.
        structureChanged = true;
        triggerAsyncUpdate();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // The tree hears every key first; it consumes them all.
        if (auto* parent = getParentComponent())
            if (parent->keyPressed (key))
                return true;

        return juce::Viewport::keyPressed (key);
    }

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return createIgnoredAccessibilityHandler (*this);
    }

    void handleAsyncUpdate() override
    {
        // Both flags are cleared before their work is done. A change raised during that work, such
        // as the visible area changing through setSize below, sets its flag again and posts
        // another run.
        if (std::exchange (structureChanged, false))
            if (auto* handler = tree.getAccessibilityHandler())
                handler->notifyAccessibilityEvent (juce::AccessibilityEvent::structureChanged);

        if (! std::exchange (needsRecalculating, false))
            return;

        auto* content = getViewedComponent();

        if (auto* root = tree.rootItem)
        {
            // A hidden root's row lies just above the content's top edge.
            const int rootY = tree.rootItemVisible ? 0 : -root->itemHeight;
            // With a hidden root 20 high, the layout starts at -20, which puts the root's row out
            // of reach above the content. If the total height is 120, the content becomes 100
            // high, enough for the remaining rows.
            root->updatePositions (rootY);
            content->setSize (juce::jmax (getMaximumVisibleWidth(), root->totalWidth + contentWidthMarginPx),
                              root->totalHeight + rootY);
        }
        else
        {
            content->setSize (0, 0);
        }

        refreshRows (false);
    }

    void refreshRows (bool contentNeedsResize)
    {
        if (auto* content = getContent())
        {
            if (contentNeedsResize)
                content->resized();
            else
                content->updateRows();
        }

        repaint();
    }

    ZTreeView& tree;
    int lastViewX = -1;
    bool structureChanged = false;
    bool needsRecalculating = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZTreeViewport)
};

//==============================================================================
/** Where a drag at a given point would land: the target item and the index among its
    children, plus the pixel position of the insert line (tree coordinates). */
struct ZTreeView::InsertPoint
{
    // Only the y of the pointer picks the row; x matters later, for the level. On return, item is
    // the parent that would receive the drop, not the row under the pointer, and it may be null.
    InsertPoint (ZTreeView& view, const juce::StringArray& files, const SourceDetails& details)
        : position (details.localPosition),
          item (view.getItemAt (details.localPosition.y))
    {
        if (item == nullptr)
        {
            // Below the last row: append to the root.
            if (auto* root = view.rootItem)
            {
                item = root;
                insertIndex = root->getNumSubItems();
                position = root->getItemPosition (true).getBottomLeft();
                position.x += view.getIndentSize();
            }

            return;
        }

        // Starts from the assumption that the drop goes before this row: its own index, with the
        // line at its top edge. The steps below change that when the pointer is in the middle or
        // the lower half.
        auto area = item->getItemPosition (true);
        const int pointerY = position.y;
        insertIndex = item->getIndexInParent();
        position.y = area.getY();

        // The middle half of a row that shows no children drops into the row itself.
        const bool showsNoChildren = item->getNumSubItems() == 0 || ! item->isOpen();

        if (showsNoChildren && wantsDrop (*item, files, details))
        {
            // For a row from y = 100 to 120 the quarter is 5, so a pointer at 106 to 114 drops
            // into the row as its first child. Nearer to either edge the drop goes beside the row.
            // A row that refuses the drop has no such middle zone.
            const int quarter = area.getHeight() / 4;

            if (pointerY > area.getY() + quarter && pointerY < area.getBottom() - quarter)
            {
                insertIndex = 0;
                position = { area.getX() + view.getIndentSize(), area.getBottom() };
                return;
            }
        }

        // Otherwise it goes before or after the row, among the row's siblings; below the last
        // child of a group, moving the pointer left climbs out to the enclosing levels.
        if (pointerY > area.getCentreY())
        {
            position.y += item->itemHeight;

            // Take C as the last child of B, and B as child 2 of the root. With the pointer at or
            // left of C's indentation, the loop moves to B with index 2, and the increment below
            // makes it 3: the drop lands after B in the root. It stops at the root's children,
            // since the root has no siblings to drop among. The line keeps its height below C.
            while (item->isLastOfSiblings() && item->getParentItem() != nullptr
                   && item->getParentItem()->getParentItem() != nullptr
                   && position.x <= area.getX())
            {
                item = item->getParentItem();
                area = item->getItemPosition (true);
                insertIndex = item->getIndexInParent();
            }

            ++insertIndex;
        }

        // The line starts at the indentation of the level reached, and the target becomes the
        // parent of that level. When the row is a visible root there is no parent, so item becomes
        // null: a drag then shows no highlight and a drop falls back to the root.
        position.x = area.getX();
        item = item->getParentItem();
    }

    juce::Point<int> position;
    ZTreeViewItem* item = nullptr;
    int insertIndex = 0;
};

//==============================================================================
/** The line with a small ring that marks where a drop would be inserted. */
class ZTreeView::InsertPointHighlight : public juce::Component
{
public:
    InsertPointHighlight()
    {
        setSize (insertLineWidthPx, insertLineHeightPx);
        setAlwaysOnTop (true);
        // Lets the mouse through, so that the rows beneath the line remain the components under
        // the pointer during the drag.
        setInterceptsMouseClicks (false, false);
    }

    // Centres the ring on the target point and runs the line to the right edge of the view. At
    // height 12, a target x of 40 and a view width of 200 give a left edge of 34 and a width of
    // 166.
    void setTargetPosition (const InsertPoint& target, int viewWidth) noexcept
    {
        // Kept so that handleDrag can tell whether the target has changed; the item pointer is
        // compared there and not followed.
        lastItem = target.item;
        lastIndex = target.insertIndex;

        const int halfHeight = getHeight() / 2;
        const int left = target.position.x - halfHeight;
        setBounds (left, target.position.y - halfHeight, viewWidth - left, getHeight());
    }

    void paint (juce::Graphics& g) override
    {
        const auto height = (float) getHeight();
        juce::Path marker;
        // At height 12 this is a ring 8 pixels across, from 2 to 10, with the line starting at its
        // right edge at half height.
        marker.addEllipse (2.0f, 2.0f, height - 4.0f, height - 4.0f);
        marker.startNewSubPath (height - 2.0f, height / 2.0f);
        marker.lineTo ((float) getWidth(), height / 2.0f);

        g.setColour (findColour (juce::TreeView::dragAndDropIndicatorColourId, true));
        g.strokePath (marker, juce::PathStrokeType (2.0f));
    }

    ZTreeViewItem* lastItem = nullptr;
    int lastIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (InsertPointHighlight)
};

/** The rounded outline around the row that would receive a drop. */
class ZTreeView::TargetGroupHighlight : public juce::Component
{
public:
    TargetGroupHighlight()
    {
        setAlwaysOnTop (true);
        setInterceptsMouseClicks (false, false);
    }

    // For a drop between two rows the target is their parent, so the outline frames the parent's
    // row while the line marks the gap among its children.
    void setTargetPosition (const ZTreeViewItem& target) noexcept
    {
        setBounds (target.getItemPosition (true).withHeight (target.itemHeight));
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (findColour (juce::TreeView::dragAndDropIndicatorColourId, true));
        g.drawRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f, 3.0f, 2.0f);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (TargetGroupHighlight)
};

//==============================================================================
ZTreeView::ZTreeView (const juce::String& name)
    : juce::Component (name)
{
    viewport = std::make_unique<ZTreeViewport> (*this);
    addAndMakeVisible (*viewport);
    // The viewport takes ownership of the content, which is why nothing here deletes it. The
    // content then stays in place for the life of the tree.
    viewport->setViewedComponent (new ContentComponent (*this));

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

// The tree does not own its root: it only detaches it, so the items survive and their owner has to
// delete them, or call deleteRootItem before the tree goes.
ZTreeView::~ZTreeView()
{
    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);
}

void ZTreeView::setRootItem (ZTreeViewItem* newRootItem)
{
    if (rootItem == newRootItem)
        return;

    if (newRootItem != nullptr)
    {
        // Only a free item or another tree's root can become a root.
        jassert (newRootItem->getParentItem() == nullptr);

        // An item can be the root of one tree at a time, so the other tree lets go first.
        // Otherwise both trees would lay out and draw the same items.
        if (auto* otherTree = newRootItem->getOwnerView())
            if (otherTree->getRootItem() == newRootItem)
                otherTree->setRootItem (nullptr);
    }

    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);

    rootItem = newRootItem;

    if (rootItem != nullptr)
        rootItem->setOwnerView (this);

    reopenRootWhenItMustBeOpen();
    // Runs at once rather than posted, so that rows for the old root's items are dropped before
    // the caller can delete those items.
    viewport->recalculatePositions (true);
}

void ZTreeView::deleteRootItem()
{
    // The old root is held here until the function ends, so it is destroyed only after setRootItem
    // has detached it and cleared its rows. Without a root nothing happens.
    const std::unique_ptr<ZTreeViewItem> oldRoot (rootItem);
    setRootItem (nullptr);
}

void ZTreeView::setRootItemVisible (bool shouldBeVisible)
{
    rootItemVisible = shouldBeVisible;
    reopenRootWhenItMustBeOpen();
    updateVisibleItems();
}

void ZTreeView::reopenRootWhenItMustBeOpen()
{
    // Closing and reopening makes a root that counts as open (or must be open, being hidden)
    // fill itself for this tree.
    if (rootItem != nullptr && (defaultOpenness || ! rootItemVisible))
    {
        rootItem->setOpen (false);
        rootItem->setOpen (true);
    }
}

void ZTreeView::setDefaultOpenness (bool isOpenByDefault)
{
    if (defaultOpenness == isOpenByDefault)
        return;

    defaultOpenness = isOpenByDefault;
    updateVisibleItems();
}

void ZTreeView::setOpenCloseButtonsVisible (bool shouldBeVisible)
{
    if (openCloseButtonsVisible == shouldBeVisible)
        return;

    openCloseButtonsVisible = shouldBeVisible;
    updateVisibleItems();
}

void ZTreeView::setIndentSize (int newIndentSize)
{
    if (indentSize == newIndentSize)
        return;

    indentSize = newIndentSize;
    resized();
}

// A negative size means that none was set and gives the fallback of 8 pixels; 0 is a valid size
// and removes the indentation, and with it the strip for the open/close marks.
int ZTreeView::getIndentSize() const noexcept
{
    return indentSize >= 0 ? indentSize : fallbackIndentPx;
}

//==============================================================================
void ZTreeView::clearSelectedItems()
{
    if (rootItem != nullptr)
        rootItem->deselectAllRecursively (nullptr);
}

int ZTreeView::getNumSelectedItems (int maximumDepthToSearchTo) const noexcept
{
    return rootItem != nullptr ? rootItem->countSelectedItemsRecursively (maximumDepthToSearchTo) : 0;
}

ZTreeViewItem* ZTreeView::getSelectedItem (int index) const noexcept
{
    return rootItem != nullptr ? rootItem->getSelectedItemWithIndex (index) : nullptr;
}

// Moves from the first selected item, or from row 0 when nothing is selected, and stays within the
// tree: with 10 rows, moving by 5 from row 8 lands on row 9.
void ZTreeView::moveSelectedRow (int deltaRows)
{
    const int numRows = getNumRowsInTree();

    if (numRows <= 0)
        return;

    int row = 0;

    if (auto* firstSelected = getSelectedItem (0))
        row = firstSelected->getRowNumberInTree();

    row = juce::jlimit (0, numRows - 1, row + deltaRows);
    // The search for a selectable row goes on one row at a time in the direction of the move,
    // whatever its length. A move of 0 searches downwards.
    const int step = deltaRows < 0 ? -1 : 1;

    // Step over rows that refuse the selection, until the end of the tree is reached.
    for (;;)
    {
        auto* item = getItemOnRow (row);

        if (item == nullptr)
            return;

        if (item->canBeSelected())
        {
            item->setSelected (true, true);
            scrollToKeepItemVisible (item);
            return;
        }

        const int nextRow = juce::jlimit (0, numRows - 1, row + step);

        // The clamp returned the same row, so the end of the tree is reached. The selection stays
        // as it was.
        if (nextRow == row)
            return;

        row = nextRow;
    }
}

void ZTreeView::moveByPages (int numPages)
{
    auto* current = getSelectedItem (0);

    if (current == nullptr)
        return;

    const auto start = current->getItemPosition (false);
    // A page is the tree's height less one row, so one row of the old page stays in sight. With a
    // height of 300, rows 20 high and the selection at y = 100, one page down aims for 380.
    const int targetY = start.getY() + numPages * (getHeight() - start.getHeight());
    int currentRow = current->getRowNumberInTree();

    for (;;)
    {
        // Steps through moveSelectedRow rather than jumping to the target, so rows of differing
        // height and rows that refuse selection are dealt with on the way. In the example, steps
        // of one row end at y = 380, 14 rows further down.
        moveSelectedRow (numPages);
        current = getSelectedItem (0);

        if (current == nullptr)
            return;

        const int y = current->getItemPosition (false).getY();

        if ((numPages < 0 && y <= targetY) || (numPages > 0 && y >= targetY))
            return;

        const int newRow = current->getRowNumberInTree();

        // The selection no longer moves, because the end of the tree or a run of unselectable rows
        // up to it was reached. Without this check the loop would not end when the target lies
        // beyond the last row.
        if (newRow == currentRow)
            return;

        currentRow = newRow;
    }
}

bool ZTreeView::toggleOpenSelectedItem()
{
    auto* first = getSelectedItem (0);

    if (first == nullptr || ! first->mightContainSubItems())
        return false;

    first->setOpen (! first->isOpen());
    return true;
}

//==============================================================================
int ZTreeView::getNumRowsInTree() const
{
    if (rootItem == nullptr)
        return 0;

    // The root counts itself among its rows, so a hidden one is taken off. Row numbers from 0 up
    // to this count are those that getItemOnRow accepts.
    return rootItem->getNumRows() - (rootItemVisible ? 0 : 1);
}

ZTreeViewItem* ZTreeView::getItemOnRow (int index) const
{
    // Rows are numbered as the user sees them, while the root counts itself as 0. With the root
    // hidden, visible row 0 is therefore the root's row 1.
    if (! rootItemVisible)
        ++index;

    if (rootItem == nullptr || index < 0)
        return nullptr;

    return rootItem->getItemOnRow (index);
}

// Takes a y in tree coordinates. Rows span the full content width, so x = 0 hits whichever row is
// at that height. Null is returned below the last row.
ZTreeViewItem* ZTreeView::getItemAt (int yPosition) const noexcept
{
    auto& content = getContent();

    if (auto* row = content.getRowAt (content.getLocalPoint (this, juce::Point<int> (0, yPosition))))
        return &row->getRepresentedItem();

    return nullptr;
}

void ZTreeView::scrollToKeepItemVisible (const ZTreeViewItem* item)
{
    // Null is accepted because showCell passes on whatever its search found, which may be nothing.
    // An item of another tree has positions that mean nothing here.
    if (item == nullptr || item->getOwnerView() != this)
        return;

    // Callers reveal an item right after adding or opening rows, before a posted layout
    // could run: lay out now so that the positions read below are current.
    viewport->recalculatePositions (true);

    // An item inside a closed folder is revealed by showing that folder's row.
    const auto* shown = item->getDeepestOpenParentItem();
    const int top = shown->y;
    const int viewTop = viewport->getViewPositionY();
    const int viewHeight = viewport->getViewHeight();

    // Scrolls by the least amount, and not at all when the row is fully in view. With a view from
    // 0 to 100, a row at 130 that is 20 high moves the view top to 50, so the row ends at the
    // bottom edge. The sideways position is kept.
    if (top < viewTop)
        viewport->setViewPosition (viewport->getViewPositionX(), top);
    else if (top + shown->itemHeight > viewTop + viewHeight)
        viewport->setViewPosition (viewport->getViewPositionX(), top + shown->itemHeight - viewHeight);
}

juce::Viewport* ZTreeView::getViewport() const noexcept
{
    return viewport.get();
}

// Null when the item has no row component at the moment, which is normal for items far outside the
// view or inside a closed folder. Callers have to check.
juce::Component* ZTreeView::getItemComponent (const ZTreeViewItem* item) const
{
    return getContent().getRowFor (item);
}

//==============================================================================
void ZTreeView::enablementChanged()
{
    repaint();
}

void ZTreeView::paint (juce::Graphics& g)
{
    // The solid black comes first so that the half-transparent grey above it gives an opaque,
    // darker grey, whatever lies behind the tree.
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha (backgroundTintAlpha));
}

void ZTreeView::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::lightgrey.withAlpha (outlineAlpha));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * outlineWidthFactor, (float) getHeight()),
                outlineThickness);
}

bool ZTreeView::keyPressed (const juce::KeyPress& key)
{
    // The callback is told about the key, but its outcome is not consulted: the key counts as
    // handled even when nobody has set a callback, so it goes no further than the tree.
    if (onKeyPress != nullptr)
        onKeyPress (key);

    return true;
}

void ZTreeView::resized()
{
    viewport->setBounds (getLocalBounds());
    updateVisibleItems();
}

void ZTreeView::colourChanged()
{
    setOpaque (findColour (juce::TreeView::backgroundColourId).isOpaque());
    repaint();
}

//==============================================================================
void ZTreeView::updateVisibleItems()
{
    // Posts the layout, so that opening, adding or removing many items in a row costs one pass.
    // Code that reads positions right afterwards needs an immediate recalculation, as in
    // scrollToKeepItemVisible.
    viewport->recalculatePositions (false);
}

void ZTreeView::itemBeingDeleted (const ZTreeViewItem& item)
{
    getContent().itemBeingDeleted (item);
}

int ZTreeView::getViewWidth() const noexcept
{
    return viewport->getViewWidth();
}

juce::Point<int> ZTreeView::getViewPosition() const noexcept
{
    return viewport->getViewPosition();
}

ZTreeView::ContentComponent& ZTreeView::getContent() const noexcept
{
    return *viewport->getContent();
}

//==============================================================================
void ZTreeView::showDragHighlight (const InsertPoint& target)
{
    // Called from within drag events only, as JUCE ties the repetition to the drag that is
    // running. The target must have an item, which handleDrag checks before it comes here.
    beginDragAutoRepeat (dragAutoRepeatMs);

    // The two highlights are made and removed as a pair, so testing one of them is enough.
    if (dragInsertPointHighlight == nullptr)
    {
        dragInsertPointHighlight = std::make_unique<InsertPointHighlight>();
        dragTargetGroupHighlight = std::make_unique<TargetGroupHighlight>();
        addAndMakeVisible (*dragInsertPointHighlight);
        addAndMakeVisible (*dragTargetGroupHighlight);
    }

    dragInsertPointHighlight->setTargetPosition (target, viewport->getViewWidth());
    dragTargetGroupHighlight->setTargetPosition (*target.item);
}

void ZTreeView::hideDragHighlight() noexcept
{
    dragInsertPointHighlight = nullptr;
    dragTargetGroupHighlight = nullptr;
}

void ZTreeView::handleDrag (const juce::StringArray& files, const SourceDetails& details)
{
    // Scrolls before the target is worked out, because scrolling changes which row lies under the
    // pointer.
    const bool scrolled = viewport->autoScroll (details.localPosition.x, details.localPosition.y,
                                                autoScrollEdgePx, autoScrollMaxStepPx);

    const InsertPoint target (*this, files, details);

    if (target.item == nullptr)
    {
        hideDragHighlight();
        return;
    }

    // Avoids asking the item and moving the highlights on each repeated drag event. After
    // scrolling they have to move even for the same item and index, since both are placed in tree
    // coordinates and not in the scrolled content.
    const bool targetMoved = scrolled || dragInsertPointHighlight == nullptr
                             || dragInsertPointHighlight->lastItem != target.item
                             || dragInsertPointHighlight->lastIndex != target.insertIndex;

    if (! targetMoved)
        return;

    if (wantsDrop (*target.item, files, details))
        showDragHighlight (target);
    else
        hideDragHighlight();
}

void ZTreeView::handleDrop (const juce::StringArray& files, const SourceDetails& details)
{
    hideDragHighlight();

    // Worked out afresh from the drop position instead of being taken from the highlight, which
    // may be absent or may belong to an earlier position.
    const InsertPoint target (*this, files, details);
    // Falls back to the root when the point has no target parent, for example at the edge of a
    // visible root's row. The receiver is asked again whether it wants the drop, as the highlight
    // is no proof of it.
    auto* receiver = target.item != nullptr ? target.item : rootItem;

    if (receiver == nullptr || ! wantsDrop (*receiver, files, details))
        return;

    if (files.isEmpty())
        receiver->itemDropped (details, target.insertIndex);
    else
        receiver->filesDropped (files, target.insertIndex);
}

bool ZTreeView::isInterestedInFileDrag (const juce::StringArray&)
{
    // The tree accepts the drag as a whole, and the decision is made per item in wantsDrop while
    // the pointer moves. Refusing here would stop the move events and with them the highlighting.
    return true;
}

void ZTreeView::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    fileDragMove (files, x, y);
}

void ZTreeView::fileDragMove (const juce::StringArray& files, int x, int y)
{
    // Wraps the position in drag details with a void description, so that files and dragged
    // components share one path. The non-empty file list is what marks this as a file drag further
    // on.
    handleDrag (files, SourceDetails (juce::var(), this, { x, y }));
}

void ZTreeView::fileDragExit (const juce::StringArray&)
{
    hideDragHighlight();
}

void ZTreeView::filesDropped (const juce::StringArray& files, int x, int y)
{
    handleDrop (files, SourceDetails (juce::var(), this, { x, y }));
}

bool ZTreeView::isInterestedInDragSource (const SourceDetails&)
{
    return true;
}

void ZTreeView::itemDragEnter (const SourceDetails& details)
{
    itemDragMove (details);
}

void ZTreeView::itemDragMove (const SourceDetails& details)
{
    handleDrag ({}, details);
}

void ZTreeView::itemDragExit (const SourceDetails&)
{
    hideDragHighlight();
}

void ZTreeView::itemDropped (const SourceDetails& details)
{
    handleDrop ({}, details);
}

//==============================================================================
std::unique_ptr<juce::AccessibilityHandler> ZTreeView::createAccessibilityHandler()
{
    /** The tree as a one-column table of its rows. */
    class TableInterface : public juce::AccessibilityTableInterface
    {
    public:
        explicit TableInterface (ZTreeView& treeToDescribe) : tree (treeToDescribe) {}

        int getNumRows() const override    { return tree.getNumRowsInTree(); }
        int getNumColumns() const override { return 1; }

        const juce::AccessibilityHandler* getHeaderHandler() const override { return nullptr; }
        const juce::AccessibilityHandler* getCellHandler (int, int) const override { return nullptr; }

        const juce::AccessibilityHandler* getRowHandler (int row) const override
        {
            // Null for a row that has no component because it is far outside the view. A client
            // can call showCell only with a handler, so such rows are reached by scrolling.
            if (auto* rowComponent = tree.getItemComponent (tree.getItemOnRow (row)))
                return rowComponent->getAccessibilityHandler();

            return nullptr;
        }

        juce::Optional<Span> getRowSpan (const juce::AccessibilityHandler& handler) const override
        {
            if (auto* item = findItem (handler))
                return Span { item->getRowNumberInTree(), 1 };

            return juce::nullopt;
        }

        juce::Optional<Span> getColumnSpan (const juce::AccessibilityHandler&) const override
        {
            return Span { 0, 1 };
        }

        void showCell (const juce::AccessibilityHandler& handler) const override
        {
            tree.scrollToKeepItemVisible (findItem (handler));
        }

    private:
        // Climbs from the handler's component to the row that contains it, so a control inside a
        // row also leads to that row's item. The search ends at the tree itself, and a component
        // outside any row gives null.
        const ZTreeViewItem* findItem (const juce::AccessibilityHandler& handler) const
        {
            for (auto* component = &handler.getComponent(); component != nullptr && component != &tree;
                 component = component->getParentComponent())
                if (auto* item = tree.getContent().getItemShownBy (component))
                    return item;

            return nullptr;
        }

        ZTreeView& tree;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableInterface)
    };

    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::tree,
                                                         juce::AccessibilityActions {},
                                                         juce::AccessibilityHandler::Interfaces { std::make_unique<TableInterface> (*this) });
}
