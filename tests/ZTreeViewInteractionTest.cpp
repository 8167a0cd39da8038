// Tree interaction and drawing: mouse presses and double clicks on rows, drag start through a
// real mouse on a desktop window, drop targets and their highlights, and what a row and the
// tree paint.

#include "presets/ZTreeView.h"
#include "RecordingTreeItem.h"
#include "TolerateXErrors.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
    // Runs the message loop for the given time, so that posted messages and timer callbacks are
    // delivered before a test looks at their effects. Must be called on the message thread.
    void settle (int milliseconds = 10)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    /** A visible root holding a leaf and a closed folder, each row 20 px high:
        root 0-20 (indent x 8), leaf 20-40 (16), folder 40-60 (16). Mouse events go straight
        to the tree's content component, as its rows would pass them on. */
    struct MouseTree
    {
        // Hiding the marks moves the rows' content one indent of 8 px to the left, so the x
        // positions given above hold only with marksVisible true.
        explicit MouseTree (bool marksVisible = true)
        {
            tree.setSize (200, 200);
            tree.setOpenCloseButtonsVisible (marksVisible);
            leaf = root.add ("leaf", false);
            folder = root.add ("folder");
            // Gives the folder something to show while it stays closed, so it still takes a single
            // row and a toggle is visible in isOpen().
            folder->add ("inside", false);
            root.setOpen (true);
            tree.setRootItem (&root);
        }

        // The root is a member here and not the tree's property, so the tree is detached before
        // either is destroyed.
        ~MouseTree() { tree.setRootItem (nullptr); }

        // Positions passed to press() and doubleClick() are relative to this component, which
        // equals the row positions because nothing is scrolled.
        juce::Component& content() { return *tree.getViewport()->getViewedComponent(); }

        // Builds a click without movement: the same point and time serve as the current position
        // and as the place of the press, and the last argument says that the mouse was not
        // dragged.
        juce::MouseEvent event (juce::Point<float> at, int clicks)
        {
            const auto now = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(), at, leftButton,
                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                     juce::MouseInputSource::defaultTiltY, &content(), &content(), now, at, now, clicks, false };
        }

        void press (juce::Point<float> at)                  { content().mouseDown (event (at, 1)); }
        // Sends the double click alone, without the presses that come before it in real input, so
        // any change to the item comes from the double-click handler.
        void doubleClick (juce::Point<float> at, int clicks) { content().mouseDoubleClick (event (at, clicks)); }

        RecordingTreeItem root { "root" };
        RecordingTreeItem* leaf = nullptr;
        RecordingTreeItem* folder = nullptr;
        ZTreeView tree;
    };
}

// All the points lie in the leaf's row (y 20 to 40). With marks shown its content starts at x 16
// and the mark area is the 8 px before it: 12 toggles, 5 does nothing, and 30 reaches the item as
// (30 - 16, 30 - 20) = (14, 10). With marks hidden the content starts at x 8, so 10 becomes 2,
// while 5 still selects but gives the item no click.
TEST (ZTreeViewMouse, PressesToggleInTheMarkAreaAndSelectOnTheBody)
{
    struct Case
    {
        bool marksVisible;
        juce::Point<float> at;
        bool toggles;
        bool selects;
        std::optional<juce::Point<float>> click; // relative to the row's content
    };

    for (const auto& c : { Case { true, { 12, 30 }, true, false, {} },   // mark area, even without sub-items
                           Case { true, { 5, 30 }, false, false, {} },   // further left: ignored
                           Case { true, { 30, 30 }, false, true, juce::Point<float> (14, 10) },
                           Case { false, { 5, 30 }, false, true, {} },   // margin selects when marks are hidden
                           Case { false, { 10, 30 }, false, true, juce::Point<float> (2, 10) } })
    {
        // A new tree for each case, since a press leaves the leaf open or selected.
        MouseTree t (c.marksVisible);
        t.press (c.at);

        const auto where = "marks " + std::to_string (c.marksVisible) + " at " + c.at.toString().toStdString();
        EXPECT_EQ (t.leaf->isOpen(), c.toggles) << where;
        EXPECT_EQ (t.leaf->isSelected(), c.selects) << where;
        // Counts the notifications as well as the final state, so a press that selected the row
        // twice would fail.
        EXPECT_EQ (t.leaf->selectionCalls.size(), c.selects ? 1u : 0u) << where;
        // An assertion rather than an expectation, because clicks[0] is read below.
        ASSERT_EQ (t.leaf->clicks.size(), c.click.has_value() ? 1u : 0u) << where;

        if (c.click)
        {
            EXPECT_EQ (t.leaf->clicks[0], *c.click) << where;
        }
    }
}

TEST (ZTreeViewMouse, PressSelectsOneItemAlone)
{
    MouseTree t;
    // The second argument, false, keeps the other items selected, so two items are selected before
    // the press and it has something to clear.
    t.leaf->setSelected (true, false);
    t.root.setSelected (true, false);

    t.press ({ 30, 50 });

    EXPECT_TRUE (t.folder->isSelected());
    EXPECT_EQ (t.tree.getNumSelectedItems(), 1);
    // The true comes from the setup above, the false from the press on the folder's row, which
    // deselects the leaf.
    EXPECT_EQ (t.leaf->selectionCalls, (std::vector<bool> { true, false }));
}

// The points lie in the folder's row (y 40 to 60). The margin at x 5 counts as body when the marks
// are hidden, although a single press there gives the item no click.
TEST (ZTreeViewMouse, DoubleClickOnTheBodyReachesTheItem)
{
    struct Case { bool marksVisible; juce::Point<float> at; int clicks; bool reaches; };

    for (const auto& c : { Case { true, { 30, 50 }, 2, true },
                           Case { true, { 12, 50 }, 2, false }, // in the mark area
                           Case { true, { 30, 50 }, 3, false }, // a triple click
                           Case { false, { 5, 50 }, 2, true } })
    {
        MouseTree t (c.marksVisible);
        t.doubleClick (c.at, c.clicks);

        const auto where = "marks " + std::to_string (c.marksVisible) + " at " + c.at.toString().toStdString()
                         + " clicks " + std::to_string (c.clicks);
        EXPECT_EQ (t.folder->doubleClicks, c.reaches ? 1 : 0) << where;
        // The folder starts closed, so it is open afterwards exactly when the double click reached
        // it.
        EXPECT_EQ (t.folder->isOpen(), c.reaches) << where << ": a folder's double click toggles it";
    }
}

//==============================================================================
namespace
{
    // Stands in for the window that hosts the tree: the framework looks for a drag container among
    // a component's parents, and this one counts the drags started in it.
    struct DragContainer : public juce::Component,
                           public juce::DragAndDropContainer
    {
        void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override
        {
            ++starts;
            // Kept only to compare addresses; nothing reads through it.
            source = details.sourceComponent.get();
        }

        int starts = 0;
        juce::Component* source = nullptr;
    };

    /** The same rows as MouseTree, in a drag container on a desktop window, driven by real
        mouse input through the window's peer. */
    struct DesktopTree
    {
        DesktopTree()
        {
            // Has to come before the container gets its window, since X errors caused by that
            // window could otherwise end the process.
            tolerateXErrors();

            leaf = root.add ("leaf", false);
            folder = root.add ("folder");
            folder->add ("inside", false);
            leaf->dragDescription = "leaf-drag";
            root.setOpen (true);
            tree.setRootItem (&root);

            container.setBounds (100, 100, 200, 200);
            tree.setBounds (container.getLocalBounds());
            container.addAndMakeVisible (tree);
            // Style flags of 0 ask for a plain window without title bar or frame, so positions
            // sent to the peer are the tree's own and the row numbers of MouseTree apply
            // unchanged.
            container.addToDesktop (0);
            container.setVisible (true);
        }

        ~DesktopTree()
        {
            // The framework's mouse source outlives this object, so a button left down would carry
            // over into the next test. This also ends a drag that the test left running.
            release (lastPosition);

            // The framework fades the drag image out on a window of its own; it must be gone
            // before the display closes at the end of the run.
            auto& animator = juce::Desktop::getInstance().getAnimator();

            // The first pass of 20 ms is unconditional, which gives the fade time to begin; after
            // that it waits only while something is animating, for at most 50 passes or 1 second.
            for (int waited = 0; waited < 1000 && (waited < 20 || animator.isAnimating()); waited += 20)
                settle (20);

            tree.setRootItem (nullptr);
        }

        juce::ComponentPeer* peer() const { return container.getPeer(); }

        // The buttons are the state after the event, not a change: the framework compares them
        // with the previous state, so the same call serves as a press, a drag, a move or a
        // release.
        void send (juce::Point<float> at, juce::ModifierKeys buttons)
        {
            // Without a display there is no peer. Returning here lets the destructor of a skipped
            // test call release() all the same.
            if (peer() == nullptr)
                return;

            lastPosition = at;
            // Each event is stamped 40 ms after the one before, whatever the real time between the
            // calls.
            peer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                      juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation, time += 40);
        }

        // Moves to the start with no button down first, so the press happens at a known place. The
        // button is still down on return; the caller or the destructor releases it.
        void pressAndMove (juce::Point<float> from, std::initializer_list<juce::Point<float>> path,
                           juce::ModifierKeys buttons = leftButton)
        {
            send (from, {});
            send (from, buttons);

            for (auto point : path)
                send (point, buttons);
        }

        void release (juce::Point<float> at) { send (at, {}); }

        RecordingTreeItem root { "root" };
        RecordingTreeItem* leaf = nullptr;
        RecordingTreeItem* folder = nullptr;
        DragContainer container;
        // Declared after the root and the container, so it is destroyed before both of them.
        ZTreeView tree;
        juce::int64 time = juce::Time::currentTimeMillis();
        juce::Point<float> lastPosition;
    };
}

// The limit is tested from both sides: 34 - 30 = 4 px starts nothing, 35 - 30 = 5 px does. The
// last two cases move much further, so there it is the starting place or the button that prevents
// the drag.
TEST (ZTreeViewDrag, ADragStartsOnceAfterFivePixelsFromARowBody)
{
    struct Case { const char* what; juce::Point<float> from; juce::Point<float> to; juce::ModifierKeys buttons; int starts; };

    for (const auto& c : { Case { "4 px", { 30, 30 }, { 34, 30 }, leftButton, 0 },
                           Case { "5 px", { 30, 30 }, { 35, 30 }, leftButton, 1 },
                           Case { "from the mark area", { 12, 30 }, { 40, 30 }, leftButton, 0 },
                           Case { "pop-up menu button", { 30, 30 }, { 40, 30 },
                                  juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0 } })
    {
        DesktopTree t;

        if (t.peer() == nullptr)
            GTEST_SKIP() << "needs a display";

        t.pressAndMove (c.from, { c.to }, c.buttons);

        EXPECT_EQ (t.container.starts, c.starts) << c.what;
        // The leaf is asked for its description only when a drag really starts, and once for each
        // drag.
        EXPECT_EQ (t.leaf->descriptionQueries, c.starts) << c.what;

        if (c.starts > 0)
        {
            EXPECT_EQ (t.container.source, &t.tree) << "the tree is the drag's source";
            // Can be read because the button is still down and the drag still in progress.
            EXPECT_EQ (t.container.getCurrentDragDescription().toString(), "leaf-drag");

            // Moving on does not start it again.
            t.send (c.to + juce::Point<float> (20, 10), c.buttons);
            // The drag has to remember that it began: the pointer is still more than 5 px from the
            // press, so testing the distance alone would ask again.
            EXPECT_EQ (t.leaf->descriptionQueries, 1) << c.what;
        }
    }
}

TEST (ZTreeViewDrag, ARowDraggedOntoAClosedFolderDropsIntoIt)
{
    DesktopTree t;

    if (t.peer() == nullptr)
        GTEST_SKIP() << "needs a display";

    // The first move, 6 px down, starts the drag while still on the leaf's row; the other two
    // enter the folder's row (y 40 to 60) and stop at its middle.
    t.pressAndMove ({ 30, 30 }, { { 30, 36 }, { 32, 44 }, { 32, 50 } });
    t.release ({ 32, 50 });
    // Lets messages left over from the drop run before the results are checked.
    settle (50);

    ASSERT_EQ (t.folder->drops.size(), 1u);
    EXPECT_EQ (t.folder->drops[0].what, "leaf-drag");
    // The folder already holds an item, yet a drop onto its closed row goes in at the front.
    EXPECT_EQ (t.folder->drops[0].insertIndex, 0);
    EXPECT_TRUE (t.leaf->drops.empty());
}

//==============================================================================
namespace
{
    /** A hidden root with rows of 20 px: first 0-20 (closed, no children), group 20-40 (open)
        with one 40-60 and two 60-80, last 80-100. Indent x 8 for the top level, 16 inside the
        group. */
    class ZTreeViewDrop : public ::testing::Test
    {
    protected:
        ZTreeViewDrop()
        {
            tree.setSize (200, 200);
            first = root.add ("first");
            group = root.add ("group");
            one = group->add ("one");
            two = group->add ("two");
            last = root.add ("last");
            // Opening the group gives its two children rows of their own, which the positions from
            // y 40 on depend on.
            group->setOpen (true);
            tree.setRootItemVisible (false);
            tree.setRootItem (&root);
        }

        ~ZTreeViewDrop() override { tree.setRootItem (nullptr); }

        // Describes a drag as the framework would pass it on, so tests can call the drop methods
        // directly, with neither a window nor a mouse. The point is relative to the tree.
        juce::DragAndDropTarget::SourceDetails at (int x, int y)
        {
            return { "payload", &tree, { x, y } };
        }

        /** The item that received drops, and the insert index of its last one. */
        std::pair<RecordingTreeItem*, int> receiver()
        {
            // Returns the first item in this order that has any drops, so earlier drops must be
            // cleared before each new one.
            for (auto* item : { &root, first, group, one, two, last })
                if (! item->drops.empty())
                    return { item, item->drops.back().insertIndex };

            return { nullptr, -1 };
        }

        void forgetDrops()
        {
            for (auto* item : { &root, first, group, one, two, last })
                item->drops.clear();
        }

        // Relies on the viewport being the tree's only permanent child. The insert line and the
        // target outline are the other two, so a test expects either 2 or 0.
        int highlightCount() const { return tree.getNumChildComponents() - 1; } // besides the viewport

        RecordingTreeItem root { "root" };
        RecordingTreeItem* first = nullptr;
        RecordingTreeItem* group = nullptr;
        RecordingTreeItem* one = nullptr;
        RecordingTreeItem* two = nullptr;
        RecordingTreeItem* last = nullptr;
        ZTreeView tree;
    };
}

// A closed 20 px row takes the drop itself strictly between its quarter lines, 5 and 15; on or
// beyond a line the drop goes before or after the row in its parent. At y 77, past the line at 75
// in the row of two, x decides the level: 50 is right of the child's indent of 16 and gives the
// group's index 2, while 10 is left of it and gives the root's index 2, just after the group.
TEST_F (ZTreeViewDrop, ThePointerPositionPicksTheTargetAndIndex)
{
    struct Case { const char* what; int x; int y; RecordingTreeItem* target; int index; };

    for (const auto& c : { Case { "middle half of a closed row", 50, 10, first, 0 },
                           Case { "just inside the middle half", 50, 6, first, 0 },
                           Case { "just inside the middle half, lower", 50, 14, first, 0 },
                           Case { "on the upper quarter line", 50, 5, &root, 0 },
                           Case { "on the lower quarter line", 50, 15, &root, 1 },
                           Case { "row of an open group", 50, 30, &root, 1 },
                           Case { "middle of a row inside the group", 50, 50, one, 0 },
                           Case { "below the group's last child", 50, 77, group, 2 },
                           Case { "same, pointer left of that child", 10, 77, &root, 2 },
                           Case { "below the last row", 50, 150, &root, 3 } })
    {
        // The fixture is built once for the whole loop, so the drops of the previous case have to
        // go first.
        forgetDrops();
        tree.itemDropped (at (c.x, c.y));

        const auto [target, index] = receiver();
        EXPECT_EQ (target, c.target) << c.what;
        EXPECT_EQ (index, c.index) << c.what;
    }

    forgetDrops();
    tree.filesDropped ({ "/a/one.Y52Preset", "/a/two.Y52Preset" }, 50, 10);
    ASSERT_EQ (first->drops.size(), 1u) << "outside files go the same way";
    // The recording item joins the paths with a bar, so a single string shows both files and their
    // order.
    EXPECT_EQ (first->drops[0].what, "/a/one.Y52Preset|/a/two.Y52Preset");
}

TEST_F (ZTreeViewDrop, AnUninterestedRowPassesTheDropToItsParent)
{
    last->acceptsDrops = false;
    // When last refuses, its parent gets the drop at last's own position: first is 0, group is 1
    // and last is 2.
    tree.itemDropped (at (50, 90)); // the middle of last: it goes before it, into the root
    EXPECT_EQ (receiver(), std::make_pair (&root, 2));

    forgetDrops();
    // The root is the end of the chain, so once it refuses as well the drop is discarded.
    root.acceptsDrops = false;
    tree.itemDropped (at (50, 90));
    EXPECT_EQ (receiver().first, nullptr) << "nobody wants it";
}

TEST_F (ZTreeViewDrop, HighlightsFollowAnInterestedTargetOnly)
{
    tree.itemDragEnter (at (50, 10));
    ASSERT_EQ (highlightCount(), 2);

    // Child 0 is the viewport; the line and the outline follow in the order in which they were
    // added.
    const auto* insertLine = tree.getChildComponent (1);
    const auto* groupOutline = tree.getChildComponent (2);
    const int viewWidth = tree.getViewport()->getViewWidth();
    // The line component is 12 px high, so it starts 6 px left of and above its anchor: 16 - 6 =
    // 10 and 20 - 6 = 14. From there it runs to the right end of the view.
    EXPECT_EQ (insertLine->getBounds(), juce::Rectangle<int> (10, 14, viewWidth - 10, 12))
        << "centred on (indent x + indent, row bottom) = (16, 20)";
    EXPECT_EQ (groupOutline->getBounds(), juce::Rectangle<int> (8, 0, 50, 20)) << "the target row";
    // Both start as true, so the false checked below must come from the call. The line lies over
    // the rows and has to let the mouse through to them.
    bool clicksOnLine = true, clicksOnChildren = true;
    insertLine->getInterceptsMouseClicks (clicksOnLine, clicksOnChildren);
    EXPECT_FALSE (clicksOnLine);
    EXPECT_TRUE (insertLine->isAlwaysOnTop());

    root.acceptsDrops = false;
    // y 3 is above the quarter line at 5, so the target is the root and not first, which would
    // still accept. The highlights disappear, and the two pointers above are not used from here
    // on.
    tree.itemDragMove (at (50, 3)); // would go into the root, which refuses
    EXPECT_EQ (highlightCount(), 0);

    // The middle of one's row targets one itself, so the root's refusal does not matter and the
    // highlights return.
    tree.itemDragMove (at (50, 50));
    EXPECT_EQ (highlightCount(), 2);
    tree.itemDragExit (at (50, 50));
    EXPECT_EQ (highlightCount(), 0);

    // Files from outside show and hide the same highlights through their own set of callbacks.
    tree.fileDragEnter ({ "/x.Y52Preset" }, 50, 50);
    EXPECT_EQ (highlightCount(), 2);
    tree.filesDropped ({ "/x.Y52Preset" }, 50, 50);
    EXPECT_EQ (highlightCount(), 0) << "a drop hides them";
}

//==============================================================================
namespace
{
    juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    // Compares red, green and blue and ignores alpha. The tolerance covers rounding when
    // translucent colours are blended; the subtraction is done in int, so its order does not
    // matter.
    bool near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        return std::abs (actual.getRed() - expected.getRed()) <= tolerance
            && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
            && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
    }

    std::string describe (juce::Colour c)
    {
        return c.toDisplayString (true).toStdString();
    }
}

// An item may paint past its stated width but not left of its indent: painted is 30 px wide from x
// 16, yet its red must also appear at x 150 and must not at x 10.
TEST (ZTreeViewDrawing, RowsAreClippedAtTheIndentationOnlyAndFilledByState)
{
    RecordingTreeItem root ("root", false); // no open/close mark left of its row
    auto* painted = root.add ("painted", false);
    auto* selected = root.add ("selected", false);
    root.setOpen (true);
    painted->fill = juce::Colours::red;
    painted->itemWidth = 30;
    // Gives this row the selection colour in place of the green that row 2's neighbour would get
    // by number; the false leaves any other selection alone.
    selected->setSelected (true, false);

    ZTreeView tree;
    tree.setSize (200, 100);
    tree.setColour (juce::TreeView::oddItemsColourId, juce::Colours::blue);  // rows 0, 2, ...
    tree.setColour (juce::TreeView::evenItemsColourId, juce::Colours::green); // rows 1, 3, ...
    tree.setColour (juce::TreeView::selectedItemBackgroundColourId, juce::Colours::yellow);
    tree.setRootItem (&root);

    const auto image = tree.createComponentSnapshot (tree.getLocalBounds());
    // Taken below the three rows, which end at y 60, so it is the bare tree that should also show
    // left of each indent.
    const auto background = pixel (image, 100, 90);

    struct Probe { const char* what; int x; int y; juce::Colour expected; };

    for (const auto& p : { Probe { "root row, left of its indent x 8", 4, 10, background },
                           Probe { "root row body: the colour of even row numbers", 50, 10, juce::Colours::blue },
                           Probe { "painted row, left of its indent x 16", 10, 30, background },
                           Probe { "painted row, inside its width", 20, 30, juce::Colours::red },
                           Probe { "painted row, far right of its 30 px width", 150, 30, juce::Colours::red },
                           Probe { "selected row", 50, 50, juce::Colours::yellow } })
        EXPECT_TRUE (near (pixel (image, p.x, p.y), p.expected))
            << p.what << ": " << describe (pixel (image, p.x, p.y)) << " instead of " << describe (p.expected);

    EXPECT_EQ (painted->paintedSize, juce::Point<int> (30, 20)) << "paintItem gets itemWidth and itemHeight";

    // The width is read again when the next snapshot paints the row; the 16 subtracted below is
    // this row's indent.
    painted->itemWidth = -1;
    (void) tree.createComponentSnapshot (tree.getLocalBounds());
    EXPECT_EQ (painted->paintedSize.x, tree.getViewport()->getViewedComponent()->getWidth() - 16)
        << "a negative width means the rest of the row";

    tree.setRootItem (nullptr);
}

TEST (ZTreeViewDrawing, FixedBackgroundAndAnOutlineWithoutRightEdge)
{
    ZTreeView tree;
    tree.setSize (100, 50);
    const auto image = tree.createComponentSnapshot (tree.getLocalBounds());

    // Half-transparent dark grey over black gives about 43 in each channel, and light grey over
    // that about 127, so the two colours are far apart compared with the tolerance of 2.
    const auto inside = juce::Colours::black.overlaidWith (juce::Colours::darkgrey.withAlpha ((juce::uint8) 0x80));
    const auto edge = inside.overlaidWith (juce::Colours::lightgrey.withAlpha ((juce::uint8) 0x80));

    struct Probe { const char* what; int x; int y; juce::Colour expected; };

    // The image is 100 x 50, so its last column is 99 and its last row 49. The outline must show
    // in that row but not in that column.
    for (const auto& p : { Probe { "inside", 50, 25, inside },
                           Probe { "left edge", 0, 25, edge },
                           Probe { "top edge", 50, 0, edge },
                           Probe { "bottom edge", 50, 49, edge },
                           Probe { "right edge falls outside", 99, 25, inside } })
        EXPECT_TRUE (near (pixel (image, p.x, p.y), p.expected))
            << p.what << ": " << describe (pixel (image, p.x, p.y)) << " instead of " << describe (p.expected);
}
