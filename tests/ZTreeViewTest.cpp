// Tree structure: rows and positions, indentation, openness and its saved state, selection,
// keys, and the lifetime rules between a tree and its items.

#include "presets/ZTreeView.h"
#include "RecordingTreeItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
    /** Lets posted position updates run. */
    void settle()
    {
        // Dispatches queued messages on the calling thread for about ten milliseconds, so the
        // caller must be on the JUCE message thread. Skipping this after a change leaves the old
        // positions in place, which several tests check on purpose.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    using Layout = std::vector<std::pair<const ZTreeViewItem*, int>>; // item and the top of its row

    // Expects the full list of rows from top to bottom and checks each item in both directions:
    // from row number to item and from item to row number. Items in the list must not be null,
    // because they are dereferenced.
    void expectLayout (const ZTreeView& tree, const Layout& expected)
    {
        // A wrong row count returns from this helper only, and the calling test carries on.
        // Stopping here keeps the loop from asking for rows that do not exist.
        ASSERT_EQ (tree.getNumRowsInTree(), (int) expected.size());

        for (int row = 0; row < (int) expected.size(); ++row)
        {
            const auto [item, top] = expected[(size_t) row];
            EXPECT_EQ (tree.getItemOnRow (row), item) << "row " << row;
            EXPECT_EQ (item->getRowNumberInTree(), row) << "row " << row;
            // With false the position is in content coordinates, so the expected tops do not
            // depend on how far the view is scrolled.
            EXPECT_EQ (item->getItemPosition (false).getY(), top) << "row " << row;
        }
    }

    // Holds one root and one tree. Items are added under the root, usually before show() attaches
    // it, and the tree refers to the root without owning it.
    class ZTreeViewStructure : public ::testing::Test
    {
    protected:
        ZTreeViewStructure() { tree.setSize (200, 300); }
        // Detaches the root while both objects still exist. It also works after a test has given
        // the root away.
        ~ZTreeViewStructure() override { tree.setRootItem (nullptr); }

        void show (bool rootVisible = true)
        {
            // Visibility is set before the root is attached, because attaching acts on it: a
            // hidden root is opened at that moment.
            tree.setRootItemVisible (rootVisible);
            tree.setRootItem (root.get());
            settle();
        }

        int contentWidth() const  { return tree.getViewport()->getViewedComponent()->getWidth(); }
        int contentHeight() const { return tree.getViewport()->getViewedComponent()->getHeight(); }

        // Declared before the tree and therefore destroyed after it, so the items outlive the tree
        // that points at them.
        std::unique_ptr<RecordingTreeItem> root = std::make_unique<RecordingTreeItem> ("root");
        ZTreeView tree;
    };
}

//==============================================================================
TEST_F (ZTreeViewStructure, RowsAndPositionsFollowOpeningClosingAddingAndRemoving)
{
    auto* a = root->add ("a");
    auto* a1 = a->add ("a1", false);
    auto* a2 = a->add ("a2", false);
    auto* b = root->add ("b");
    a->itemHeight = 30; // the owner's value is used as it is

    show();
    expectLayout (tree, { { root.get(), 0 } });

    root->setOpen (true);
    // Both parents have to be open before a1 and a2 get rows of their own.
    a->setOpen (true);
    settle();
    expectLayout (tree, { { root.get(), 0 }, { a, 20 }, { a1, 50 }, { a2, 70 }, { b, 90 } });
    // 30 for the row of a, plus 20 each for a1 and a2.
    EXPECT_EQ (a->getItemPosition (false).getHeight(), 70) << "a row plus its open children";
    // The last row, b, starts at 90 and is 20 high.
    EXPECT_EQ (contentHeight(), 110);

    a->setOpen (false);
    settle();
    expectLayout (tree, { { root.get(), 0 }, { a, 20 }, { b, 50 } });
    EXPECT_EQ (a1->getRowNumberInTree(), a->getRowNumberInTree()) << "inside a closed parent: the parent's row";

    // From here a, a1 and a2 are dangling pointers. Only root and b may still be used.
    root->removeSubItem (0); // deletes a with its children
    settle();
    expectLayout (tree, { { root.get(), 0 }, { b, 20 } });

    // The root takes ownership of the raw pointer, and index 0 puts the new item ahead of b.
    auto* c = new RecordingTreeItem ("c");
    root->addSubItem (c, 0);
    // The insertion only schedules an update, so b keeps its top of 20 until settle() runs and
    // then moves to 40.
    EXPECT_EQ (b->getItemPosition (false).getY(), 20) << "positions are recalculated later, not at once";
    settle();
    expectLayout (tree, { { root.get(), 0 }, { c, 20 }, { b, 40 } });
}

TEST_F (ZTreeViewStructure, SettingTheRootLaysOutAtOnce)
{
    root->add ("a", false);
    root->setOpen (true);
    // Attaches directly instead of through show(), whose settle() would hide a layout that came
    // late.
    tree.setRootItem (root.get());

    // Two open rows of 20 each, the root and its child.
    EXPECT_EQ (contentHeight(), 40);
    EXPECT_NE (tree.getItemComponent (root->getSubItem (0)), nullptr);
}

TEST_F (ZTreeViewStructure, HiddenRootIsOpenedAndItsChildrenStartAtTheTop)
{
    auto* a = root->add ("a", false);
    auto* b = root->add ("b");
    auto* b1 = b->add ("b1", false);

    show (false);
    EXPECT_TRUE (root->isOpen());
    // Exactly one notice: attaching opens the hidden root once, without closing it first.
    EXPECT_EQ (root->opennessCalls, std::vector<bool> { true });

    b->setOpen (true);
    settle();
    expectLayout (tree, { { a, 0 }, { b, 20 }, { b1, 40 } });
    // The hidden root keeps its own height but is placed one row above the origin, which is what
    // brings its first child to 0.
    EXPECT_EQ (root->getItemPosition (false).getY(), -20);
    EXPECT_EQ (contentHeight(), 60);
}

TEST_F (ZTreeViewStructure, IndentationCountsLevelsTimesIndentSize)
{
    auto* level1 = root->add ("l1");
    auto* level2 = level1->add ("l2"); // two ancestors

    struct Case { bool rootVisible; bool marksVisible; int indentSetting; int expectedIndentX; };

    for (const auto& c : { Case { true, true, -1, 24 },  // fallback indent 8, three levels
                           Case { false, true, -1, 16 }, // the hidden root takes no level
                           Case { true, false, -1, 16 }, // no level for the marks
                           Case { true, true, 10, 30 },
                           Case { false, false, 0, 0 } })
    {
        tree.setRootItemVisible (c.rootVisible);
        tree.setOpenCloseButtonsVisible (c.marksVisible);
        tree.setIndentSize (c.indentSetting);
        // The settings are in place before attaching, and the indent is read straight away without
        // settle().
        tree.setRootItem (root.get());

        EXPECT_EQ (tree.getIndentSize(), c.indentSetting < 0 ? 8 : c.indentSetting);
        // The levels are the two ancestors plus one for the marks, less one for a hidden root.
        // With everything visible that is 3 times 8, or 24; with the setting at 10 it is 30.
        EXPECT_EQ (level2->getIndentX(), c.expectedIndentX)
            << "root " << c.rootVisible << " marks " << c.marksVisible << " indent " << c.indentSetting;

        // Detaching lets the next case attach afresh with its own settings, and leaves the item
        // outside a tree for the check after the loop.
        tree.setRootItem (nullptr);
    }

    EXPECT_EQ (level2->getIndentX(), 0) << "outside a tree";
}

TEST_F (ZTreeViewStructure, ContentWidthIsTheWidestItemPlusMarginWithoutIndentation)
{
    auto* deep = root->add ("a")->add ("b")->add ("c");
    // Opens the whole chain without calling setOpen on each item, so the deepest one gets a row.
    tree.setDefaultOpenness (true);
    show();

    EXPECT_EQ (contentWidth(), tree.getViewport()->getMaximumVisibleWidth()) << "narrow items fill the view";

    deep->itemWidth = 300; // three levels deep: 24 px of indentation that must not count
    // itemWidth is a plain field of the item, so changing it tells the tree nothing; the tree has
    // to be asked to measure again.
    root->treeHasChanged();
    settle();
    // The item's 300 plus a margin of 50.
    EXPECT_EQ (contentWidth(), 350);

    deep->itemWidth = -1; // the rest of the view
    root->treeHasChanged();
    settle();
    EXPECT_EQ (deep->getItemPosition (false).getWidth(), tree.getViewport()->getViewWidth() - deep->getIndentX());
}

//==============================================================================
TEST_F (ZTreeViewStructure, DefaultOpennessOpensAddedChildrenAtOnce)
{
    tree.setDefaultOpenness (true);
    show();
    // Two notices, although the root ends up open simply by default. Compare the tree further down
    // that keeps items closed, where attaching sends none.
    EXPECT_EQ (root->opennessCalls, (std::vector<bool> { false, true })) << "setRootItem closes and reopens";

    auto* child = root->add ("child");
    EXPECT_TRUE (child->isOpen());
    // The item stores "default" rather than "open". isOpen() works out the answer from the tree's
    // setting, so the item was opened without an explicit state being recorded.
    EXPECT_EQ (child->getOpenness(), ZTreeViewItem::Openness::opennessDefault);
    EXPECT_EQ (child->opennessCalls, std::vector<bool> { true });

    // Outside a tree nothing is open by default, and nothing is told.
    RecordingTreeItem loose ("loose");
    auto* inner = loose.add ("inner");
    EXPECT_FALSE (inner->isOpen());
    EXPECT_TRUE (inner->opennessCalls.empty());

    // A visible root of a tree that keeps items closed is left alone.
    ZTreeView other;
    RecordingTreeItem otherRoot ("other");
    other.setRootItem (&otherRoot);
    EXPECT_TRUE (otherRoot.opennessCalls.empty());
    // otherRoot was declared after the tree and is destroyed first, so the tree has to let go of
    // it before the scope ends.
    other.setRootItem (nullptr);
}

TEST_F (ZTreeViewStructure, OpennessStateRecordsOnlyWhatDiffersFromTheDefault)
{
    // Turns a state into one line of text for comparison. A null state is a valid result, meaning
    // nothing to record, and becomes "null".
    const auto text = [] (const std::unique_ptr<juce::XmlElement>& xml)
    {
        return xml == nullptr ? juce::String ("null")
                              : xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };

    auto* a = root->add ("a");
    auto* a1 = a->add ("a1");
    root->add ("b");
    root->add ("")->setOpen (true); // no unique name: never recorded

    show();
    root->setOpen (true);
    a->setOpen (true);
    // a1 and b are closed, as is the default here, so they are left out. The unnamed item is left
    // out even though it was opened explicitly.
    EXPECT_EQ (text (root->getOpennessState()), R"(<OPEN id="root"><OPEN id="a"/></OPEN>)");

    // The same state applied to a fresh tree of the same shape.
    RecordingTreeItem copyRoot ("root");
    auto* copyA = copyRoot.add ("a");
    auto* copyA1 = copyA->add ("a1");
    auto* copyB = copyRoot.add ("b");
    ZTreeView copyTree;
    copyTree.setRootItem (&copyRoot);
    // The state is a temporary, but it lives until the end of this statement, so passing a
    // reference to it is fine.
    copyRoot.restoreOpennessState (*root->getOpennessState());
    EXPECT_TRUE (copyRoot.isOpen());
    EXPECT_TRUE (copyA->isOpen());
    EXPECT_FALSE (copyA1->isOpen());
    EXPECT_FALSE (copyB->isOpen());
    copyTree.setRootItem (nullptr);

    // With default openness on, only closed items are recorded.
    tree.setDefaultOpenness (true);
    // Drops the explicit open states set earlier, so that root and a follow the new default.
    root->restoreToDefaultOpenness();
    a->restoreToDefaultOpenness();
    EXPECT_EQ (text (root->getOpennessState()), "null") << "everything open by default";

    a1->setOpen (false);
    // root and a are open by default, yet they appear because the closed a1 can only be recorded
    // inside the elements of its ancestors.
    EXPECT_EQ (text (root->getOpennessState()), R"(<OPEN id="root"><OPEN id="a"><CLOSED id="a1"/></OPEN></OPEN>)");
}

TEST_F (ZTreeViewStructure, RestoringMatchesNamesExactlyAndResetsTheUnnamed)
{
    auto* a = root->add ("a");
    auto* firstX = root->add ("x");
    auto* secondX = root->add ("x");
    show();
    a->setOpen (true);

    const auto state = juce::parseXML (R"(<OPEN id="root"><OPEN id="A"/><CLOSED id="x"/><OPEN id="x"/></OPEN>)");
    root->restoreOpennessState (*state);

    EXPECT_TRUE (root->isOpen());
    // a was opened explicitly above. The state has no element for it, so restoring puts it back to
    // the default, which is closed in this tree.
    EXPECT_EQ (a->getOpenness(), ZTreeViewItem::Openness::opennessDefault) << "\"A\" does not name \"a\"";
    EXPECT_FALSE (a->isOpen());
    EXPECT_FALSE (firstX->isOpen()) << "the first element goes to the first item of that name";
    // The CLOSED element was used up by the first x, so the second x gets the next element with
    // that name, the OPEN one.
    EXPECT_TRUE (secondX->isOpen());
}

//==============================================================================
TEST_F (ZTreeViewStructure, EverySelectionChangeIsNotifiedOnce)
{
    auto* a = root->add ("a");
    auto* b = root->add ("b");
    auto* locked = root->add ("locked");
    locked->selectable = false;
    // The root stays closed, so its children have no visible rows. Selecting them works all the
    // same.
    show();

    a->setSelected (true, true);
    b->setSelected (true, true);
    // a is told twice: when it is selected, and when selecting b with the second argument true
    // deselects it.
    EXPECT_EQ (a->selectionCalls, (std::vector<bool> { true, false }));
    EXPECT_EQ (b->selectionCalls, std::vector<bool> { true });

    b->setSelected (true, true); // already selected: others deselected, no second notice
    EXPECT_EQ (b->selectionCalls, std::vector<bool> { true });

    // With false as the second argument b stays selected too, so the next call has something to
    // deselect although b itself does not change.
    a->setSelected (true, false);
    b->setSelected (true, true);
    EXPECT_EQ (a->selectionCalls, (std::vector<bool> { true, false, true, false }));
    EXPECT_EQ (b->selectionCalls, std::vector<bool> { true });

    // The second argument asks for the others to be deselected, but the refusal comes first, so b
    // remains the one selected item.
    locked->setSelected (true, true); // refused before anything else happens
    EXPECT_TRUE (locked->selectionCalls.empty());
    EXPECT_EQ (tree.getNumSelectedItems(), 1);
    EXPECT_EQ (tree.getSelectedItem (0), b);

    tree.clearSelectedItems();
    EXPECT_EQ (b->selectionCalls, (std::vector<bool> { true, false }));
}

TEST_F (ZTreeViewStructure, MovingTheSelectionStepsOverRowsThatRefuseIt)
{
    auto* a = root->add ("a", false);
    root->add ("b", false)->selectable = false;
    auto* c = root->add ("c", false);
    root->add ("d", false)->selectable = false;
    show (false);

    // The starting point is a on row 0. One step down lands on b, which refuses, so the move
    // carries on in the same direction to c.
    tree.moveSelectedRow (1); // from row 0 when nothing is selected
    EXPECT_EQ (tree.getSelectedItem (0), c);

    tree.moveSelectedRow (1); // the last row refuses and there is nothing further
    EXPECT_EQ (tree.getSelectedItem (0), c);

    tree.moveSelectedRow (-1);
    EXPECT_EQ (tree.getSelectedItem (0), a);
    // The failed move past d left c untouched: it was not deselected and reselected, which would
    // have shown up here as extra notices.
    EXPECT_EQ (c->selectionCalls, (std::vector<bool> { true, false }));
}

TEST_F (ZTreeViewStructure, ToggleOpenNeedsASelectedFolder)
{
    auto* leaf = root->add ("leaf", false);
    auto* folder = root->add ("folder");
    show (false);

    EXPECT_FALSE (tree.toggleOpenSelectedItem());

    leaf->setSelected (true, true);
    EXPECT_FALSE (tree.toggleOpenSelectedItem());

    // Also deselects the leaf, so the folder is the only item selected when the toggle runs.
    folder->setSelected (true, true);
    EXPECT_TRUE (tree.toggleOpenSelectedItem());
    EXPECT_TRUE (folder->isOpen());
}

TEST_F (ZTreeViewStructure, ScrollingToAnItemUsesTheTreeAsItIsNow)
{
    tree.setSize (200, 100); // room for five rows
    show (false);

    // Build, open and reveal in one go, as a rebuild does: no message runs in between.
    RecordingTreeItem* target = nullptr;

    for (int i = 0; i < 20; ++i)
        target = root->add ("row " + juce::String (i), false);

    // The twenty additions have only scheduled an update. This call has to bring the layout up to
    // date itself, or the target would have no valid position to scroll to.
    tree.scrollToKeepItemVisible (target);

    const int viewTop = tree.getViewport()->getViewPositionY();
    const auto row = target->getItemPosition (false);
    EXPECT_EQ (row.getY(), 19 * 20);
    EXPECT_GE (row.getY(), viewTop);
    // The target spans 380 to 400, and the whole row has to lie inside the view, not just its top
    // edge.
    EXPECT_LE (row.getBottom(), viewTop + tree.getViewport()->getViewHeight());
}

//==============================================================================
TEST_F (ZTreeViewStructure, EveryKeyGoesToTheHandlerAndIsConsumed)
{
    auto* a = root->add ("a", false);
    root->add ("b", false);
    show (false);
    a->setSelected (true, true);

    std::vector<juce::KeyPress> seen;
    tree.onKeyPress = [&seen] (const juce::KeyPress& key)
    {
        seen.push_back (key);
        // The handler reports the key as unused, but keyPressed still has to return true: the
        // handler's answer does not decide whether the key is consumed.
        return false;
    };

    const juce::KeyPress keys[] = { juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::upKey),
                                    juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::endKey),
                                    juce::KeyPress ('a'), juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0) };

    for (const auto& key : keys)
    {
        EXPECT_TRUE (tree.keyPressed (key)) << key.getTextDescription();
        // A JUCE viewport scrolls on arrow and paging keys by itself, so keys that reach it first
        // must also end up in the handler.
        EXPECT_TRUE (tree.getViewport()->keyPressed (key)) << "through the viewport: " << key.getTextDescription();
    }

    // Six keys, each sent once to the tree and once to the viewport, make twelve calls.
    ASSERT_EQ (seen.size(), 2 * std::size (keys));
    EXPECT_EQ (seen[0], keys[0]);
    EXPECT_EQ (tree.getSelectedItem (0), a) << "the tree has no key navigation of its own";

    // Keys are consumed even without a handler. Clearing it also drops the reference to the local
    // vector, which is destroyed before the tree.
    tree.onKeyPress = nullptr;
    EXPECT_TRUE (tree.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

//==============================================================================
TEST_F (ZTreeViewStructure, AnItemRemovedButKeptLeavesTheTree)
{
    auto* a = root->add ("a");
    auto* a1 = a->add ("a1", false);
    show();
    root->setOpen (true);
    a->setOpen (true);
    settle();
    // Without a row component to begin with, the null checks after the removal would prove
    // nothing.
    ASSERT_NE (tree.getItemComponent (a1), nullptr);

    root->removeSubItem (0, false);
    // With false as the second argument the item is not deleted, so the caller owns it and takes
    // charge of it here.
    std::unique_ptr<ZTreeViewItem> kept (a);

    EXPECT_EQ (a->getParentItem(), nullptr);
    EXPECT_EQ (a->getOwnerView(), nullptr);
    EXPECT_EQ (a1->getOwnerView(), nullptr);
    // There is no settle() before this check: the row must be gone by the time removeSubItem
    // returns.
    EXPECT_EQ (tree.getItemComponent (a), nullptr) << "no row may point at an item the tree no longer holds";
    EXPECT_EQ (tree.getItemComponent (a1), nullptr);

    // release() hands ownership back to the root, which avoids a double deletion. a kept its open
    // state while detached, so a1 gets a row again after settle().
    root->addSubItem (kept.release()); // and it can come back
    settle();
    EXPECT_EQ (a1->getOwnerView(), &tree);
    EXPECT_NE (tree.getItemComponent (a1), nullptr);

    // A kept item may outlive the tree it left.
    std::unique_ptr<ZTreeViewItem> survivor;
    {
        ZTreeView shortLived;
        shortLived.setSize (100, 100);
        RecordingTreeItem shortRoot ("r");
        auto* k = shortRoot.add ("k");
        shortRoot.setOpen (true);
        shortLived.setRootItem (&shortRoot);
        shortRoot.removeSubItem (0, false);
        survivor.reset (k);
        shortLived.setRootItem (nullptr);
    }
    // The tree no longer exists here, so deleting the item would touch freed memory if it still
    // held a pointer to that tree.
    survivor.reset();
}

TEST_F (ZTreeViewStructure, DeletedItemsLoseTheirRowsAtOnce)
{
    auto* a = root->add ("a");
    show();
    root->setOpen (true);
    settle();
    ASSERT_NE (tree.getItemComponent (a), nullptr);

    root->clearSubItems();
    EXPECT_EQ (tree.getItemComponent (a), nullptr);

    bool deleted = false;
    // Ownership passes to the tree for deletion. If the fixture's pointer still held the root, it
    // would be deleted twice.
    auto* owned = root.release();
    owned->deletedFlag = &deleted;
    tree.deleteRootItem();
    EXPECT_TRUE (deleted);
    EXPECT_EQ (tree.getRootItem(), nullptr);
}

TEST_F (ZTreeViewStructure, ARootMovesBetweenTreesAndOutlivesThem)
{
    show();
    {
        ZTreeView other;
        // Attaching to the second tree is enough; the first does not have to be told to let go.
        other.setRootItem (root.get());
        EXPECT_EQ (tree.getRootItem(), nullptr) << "taken from the first tree";
        EXPECT_EQ (root->getOwnerView(), &other);
    }
    EXPECT_EQ (root->getOwnerView(), nullptr) << "the tree detaches its root and does not delete it";
}
