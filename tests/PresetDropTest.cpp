// Drops on the folder rows of the preset tree: which drags a row accepts, moving and copying
// presets and folders, importing outside files, the messages, and the tree's refresh.

#include "PresetBrowserTestHelpers.h"
#include "presets/FavoritesTreeItem.h"
#include "presets/PresetPaths.h"
#include "presets/PresetStore.h"
#include "presets/SuperRootItem.h"
#include "presets/ZTreeView.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

using namespace presettest;

namespace
{
/** The preset tree as the browser builds it (a hidden root holding the favourites node and the
    preset root's row), in a parent, over a fresh preset root with a few folders and presets. */
struct DropTree : public ::testing::Test
{
    // The files are laid out before build() runs, because the rows list their folders when they
    // are built and opened.
    DropTree()
    {
        tolerateXErrors();

        makeFile (root.getChildFile ("Default.Y52Preset"));
        makeFile (root.getChildFile ("A.Y52Preset"), "A");
        makeFile (root.getChildFile ("B.Y52Preset"), "B");
        makeFile (root.getChildFile ("Notes.txt"));
        // makeFile creates missing parents, so this one line also makes Sub and Inner.
        makeFile (root.getChildFile ("Sub/Inner/Deep.Y52Preset"));
        makeFolder (root.getChildFile ("Other"));

        // Rows start open by default, which lets item() reach nested ones such as Sub/Inner
        // without opening each level by hand.
        tree.setDefaultOpenness (true);
        tree.setBounds (0, 0, 300, 400);
        parent.addAndMakeVisible (tree);
        build();
    }

    // GTEST_SKIP returns from the function it stands in and gtest then leaves out the test body,
    // so the check sits here rather than in the constructor. The constructor and destructor still
    // run for a skipped test.
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "the drops' warning boxes need a display";
    }

    // The order matters. The modifiers are static and would carry a held Shift into the next test.
    // takeWarnings() closes leftover boxes and runs the message loop, so posted refreshes arrive
    // while the tree still has its items. The tree view does not own its root item, so the items
    // are deleted last, by hand.
    ~DropTree() override
    {
        juce::ModifierKeys::currentModifiers = {};
        takeWarnings();
        tree.deleteRootItem();
    }

    // Replaces the whole tree, so references obtained from item() or favourites() before the call
    // dangle afterwards. On the first call, from the constructor, there is no root yet and
    // deleteRootItem() deletes nothing.
    void build()
    {
        tree.deleteRootItem();
        // Both nodes report through the same callback, which appends each reported folder;
        // selections.back() is therefore the latest one.
        const auto callback = [this] (const juce::File& f) { selections.push_back (f); };
        auto* superRoot = new SuperRootItem();
        // The order of these two calls fixes the indices: favourites() relies on 0, and the
        // reopening below relies on 1. Each parent owns the items added to it.
        superRoot->addSubItem (new FavoritesTreeItem (callback));
        superRoot->addSubItem (new ZTreeViewItem (root.getFullPathName(), callback));
        tree.setRootItem (superRoot);
        tree.setRootItemVisible (false);

        // Items added before the tree showed them have not listed their folders yet.
        superRoot->getSubItem (1)->setOpen (false);
        // An item is told of its openness only when that changes, so setOpen (true) alone would do
        // nothing to a row that is open by default. Closing it first makes this call a real
        // change.
        superRoot->getSubItem (1)->setOpen (true);
    }

    // Looks the row up afresh each time, because a drop may rebuild the rows. Call it again after
    // a drop or settle() instead of keeping the reference. The folder must have a row in the tree.
    ZTreeViewItem& item (const juce::File& folder)
    {
        auto* found = ZTreeViewItem::findItemForPath (tree.getRootItem(), folder.getFullPathName());
        jassert (found != nullptr);
        return *found;
    }

    ZTreeViewItem& favourites() { return *tree.getRootItem()->getSubItem (0); }

    // Describes a drag of preset rows with the helper the tree itself supplies, so the tests do
    // not depend on the format of the description.
    juce::DragAndDropTarget::SourceDetails presets (const std::vector<juce::File>& files)
    {
        juce::StringArray paths;
        for (const auto& f : files)
            paths.add (f.getFullPathName());
        return { ZTreeViewItem::makeFilesDescription (paths), &tree, {} };
    }

    // Takes the description from the folder's own row, as a real drag would, so the dragged folder
    // must be showing in the tree.
    juce::DragAndDropTarget::SourceDetails folderDrag (const juce::File& folder)
    {
        return { item (folder).getDragSourceDescription(), &tree, {} };
    }

    // Shift turns a move into a copy. Synthetic drops carry no key state, so the static modifiers
    // are set directly and stay set until the next call or the destructor.
    static void holdShift (bool held)
    {
        juce::ModifierKeys::currentModifiers = held ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
    }

    ZTreeViewItem* selectedItem() const { return tree.getSelectedItem (0); }

    // Members are constructed in this order: home must be in place before the preset root is asked
    // for, and sub and other are derived from root. The tree comes after parent, so it is
    // destroyed first and leaves its parent while that still exists.
    ScopedTestHome home;
    juce::File root { PresetStore::getPresetRoot() };
    juce::File sub { root.getChildFile ("Sub") };
    juce::File other { root.getChildFile ("Other") };
    juce::Component parent;
    ZTreeView tree;
    std::vector<juce::File> selections;
};
} // namespace

TEST_F (DropTree, PresetRowsAreAcceptedByFoldersUnlessTheDefaultOrAStrangerIsAmongThem)
{
    const auto a = root.getChildFile ("A.Y52Preset");
    struct Case { const char* what; std::vector<juce::File> files; bool accepted; };

    // One unsuitable file refuses the whole drag: { A, Default } is rejected although A alone
    // would be fine. The row checks the disk as well as the name, so Gone.Y52Preset fails despite
    // its extension.
    for (const auto& c : { Case { "two presets", { a, root.getChildFile ("B.Y52Preset") }, true },
                           Case { "with the Default preset", { a, root.getChildFile ("Default.Y52Preset") }, false },
                           Case { "another extension", { root.getChildFile ("Notes.txt") }, false },
                           Case { "a missing file", { root.getChildFile ("Gone.Y52Preset") }, false },
                           Case { "a folder", { sub }, false } })
        EXPECT_EQ (item (other).isInterestedInDragSource (presets (c.files)), c.accepted) << c.what;

    EXPECT_FALSE (favourites().isInterestedInDragSource (presets ({ a }))) << "no folder at the favourites' path";
    EXPECT_FALSE (tree.getRootItem()->isInterestedInDragSource (presets ({ a }))) << "the invisible root";
    // A description that is plain text, as another drag source might supply, is not taken for a
    // list of files.
    EXPECT_FALSE (item (other).isInterestedInDragSource ({ "text", &tree, {} }));
}

TEST_F (DropTree, AFolderIsAcceptedAnywhereButOnItselfOrInsideIt)
{
    const auto inner = sub.getChildFile ("Inner");
    struct Case { const char* what; juce::File dragged; juce::File target; bool accepted; };

    // Holding Shift must not loosen the rule, since copying a folder into its own sub-folder is as
    // impossible as moving it there.
    for (bool copy : { false, true })
    {
        holdShift (copy);

        // Inner onto Sub, where it already lives, is accepted while hovering; the name clash is
        // reported at the drop instead, as AFolderDroppedWhereItsNameIsTakenStays shows with Sub
        // on the root.
        for (const auto& c : { Case { "onto a sibling", sub, other, true },
                               Case { "onto its parent", inner, sub, true },
                               Case { "onto itself", sub, sub, false },
                               Case { "onto its own sub-folder", sub, inner, false },
                               Case { "the preset root onto a folder", root, other, false } })
            EXPECT_EQ (item (c.target).isInterestedInDragSource (folderDrag (c.dragged)), c.accepted) << c.what << " copy " << copy;
    }

    // A void description tells the tree view that a row cannot be dragged.
    EXPECT_TRUE (favourites().getDragSourceDescription().isVoid());
}

TEST_F (DropTree, PresetsMoveOrCopyAndTheTreeSelectsTheTarget)
{
    const auto a = root.getChildFile ("A.Y52Preset");
    const auto b = root.getChildFile ("B.Y52Preset");

    item (other).itemDropped (presets ({ a, b }), 0);
    EXPECT_FALSE (a.exists());
    EXPECT_EQ (other.getChildFile ("A.Y52Preset").loadFileAsString(), "A");
    EXPECT_TRUE (other.getChildFile ("B.Y52Preset").existsAsFile());
    // No messages have been dispatched since the drop, so this callback came from within
    // itemDropped itself.
    EXPECT_EQ (selections.back(), other);

    // Emptied so that the check after settle() can be met only by a callback from the posted
    // refresh, not by the one just seen.
    selections.clear();
    settle();
    ASSERT_NE (selectedItem(), nullptr) << "the posted refresh selects the target";
    EXPECT_EQ (selectedItem()->getPath(), other.getFullPathName());
    EXPECT_FALSE (selections.empty());

    // The source is now the copy of A that the first drop moved to Other. With Shift it must be in
    // both folders afterwards.
    holdShift (true);
    const auto moved = other.getChildFile ("A.Y52Preset");
    item (sub).itemDropped (presets ({ moved }), 0);
    EXPECT_TRUE (moved.existsAsFile());
    EXPECT_EQ (sub.getChildFile ("A.Y52Preset").loadFileAsString(), "A");
    EXPECT_TRUE (takeWarnings().empty());
}

TEST_F (DropTree, PresetsThatFindTheirNameTakenStayAndAreReportedOnce)
{
    const auto a = root.getChildFile ("A.Y52Preset");
    const auto b = root.getChildFile ("B.Y52Preset");
    // The differing text tells the two B files apart, so an overwrite in either direction would
    // show.
    makeFile (other.getChildFile ("B.Y52Preset"), "theirs");

    item (other).itemDropped (presets ({ a, b }), 0);
    // A succeeds and B fails within one drop: the failure neither stops nor undoes the rest, and a
    // single box covers the drop.
    EXPECT_TRUE (other.getChildFile ("A.Y52Preset").existsAsFile()) << "files before and after a failure go on";
    EXPECT_EQ (b.loadFileAsString(), "B");
    EXPECT_EQ (other.getChildFile ("B.Y52Preset").loadFileAsString(), "theirs");
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Move Preset", "Some files could not be moved." } }));

    // Onto the folder that holds them: nothing moves, yet the tree is refreshed and selects it.
    item (root).itemDropped (presets ({ b }), 0);
    EXPECT_EQ (b.loadFileAsString(), "B");
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Move Preset", "Some files could not be moved." } }));
    ASSERT_NE (selectedItem(), nullptr);
    EXPECT_EQ (selectedItem()->getPath(), root.getFullPathName());

    // B is still in the root after both failed moves, so it can serve as the source again; the
    // copy changes the wording of both title and message.
    holdShift (true);
    item (other).itemDropped (presets ({ b }), 0);
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Copy Preset", "Some files could not be copied." } }));
}

TEST_F (DropTree, FoldersMoveOrCopyWithEverythingInThem)
{
    item (other).itemDropped (folderDrag (sub), 0);
    EXPECT_FALSE (sub.exists());
    EXPECT_TRUE (other.getChildFile ("Sub/Inner/Deep.Y52Preset").existsAsFile());
    settle();
    ASSERT_NE (selectedItem(), nullptr);
    EXPECT_EQ (selectedItem()->getPath(), other.getFullPathName());
    // item() finds this row only if the tree has listed the new location. Inner holds a preset but
    // no folder, and presets are not rows, hence 0.
    EXPECT_EQ (item (other.getChildFile ("Sub/Inner")).getNumSubItems(), 0) << "the rebuilt tree shows the moved folder";

    // The move left the root without a Sub, so copying it back meets no clash and both places end
    // up with the full contents.
    holdShift (true);
    item (root).itemDropped (folderDrag (other.getChildFile ("Sub")), 0);
    EXPECT_TRUE (root.getChildFile ("Sub/Inner/Deep.Y52Preset").existsAsFile());
    EXPECT_TRUE (other.getChildFile ("Sub/Inner/Deep.Y52Preset").existsAsFile());
    EXPECT_TRUE (takeWarnings().empty());
}

TEST_F (DropTree, AFolderDroppedWhereItsNameIsTakenStays)
{
    // An empty folder of that name is enough to refuse the drop: the contents are not merged, even
    // where no file would collide.
    makeFolder (other.getChildFile ("Sub"));

    for (bool copy : { false, true })
    {
        holdShift (copy);
        item (other).itemDropped (folderDrag (sub), 0);
        EXPECT_TRUE (sub.getChildFile ("Inner/Deep.Y52Preset").existsAsFile());
        EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { copy ? "Copy Folder" : "Move Folder",
                                                             "A folder with the same name already exists here." } }));
    }

    // Dropped on its own parent, the destination is the folder itself.
    holdShift (false);
    item (root).itemDropped (folderDrag (sub), 0);
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Move Folder", "A folder with the same name already exists here." } }));
}

TEST_F (DropTree, NamesBeginningWithATildeStayInsideThePresetRoot)
{
    // The framework's getChildFile reads "~name" as the home folder of a user of that name.
    const auto child = [] (const juce::File& folder, const juce::String& name) { return PresetPaths::childFile (folder, name); };
    // The logon name belongs to a real user, so a plain getChildFile would resolve it to that
    // user's home folder. An invented name might not show the difference.
    const auto tildeName = "~" + juce::SystemStats::getLogonName();
    const auto tildeFolder = makeFolder (child (root, tildeName));
    makeFile (child (tildeFolder, "~x.Y52Preset"));
    makeFolder (child (tildeFolder, "~y"));
    // The constructor built the tree before this folder existed, so it needs rebuilding for item()
    // to find the new row.
    build();

    // Copied first, because the move further down still needs the original ~x preset in its old
    // place.
    holdShift (true);
    item (other).itemDropped (folderDrag (tildeFolder), 0);
    EXPECT_TRUE (child (child (other, tildeName), "~x.Y52Preset").existsAsFile());
    EXPECT_TRUE (child (child (other, tildeName), "~y").isDirectory());

    holdShift (false);
    item (sub).itemDropped (presets ({ child (tildeFolder, "~x.Y52Preset") }), 0);
    EXPECT_TRUE (child (sub, "~x.Y52Preset").existsAsFile());
    EXPECT_TRUE (takeWarnings().empty());
}

TEST_F (DropTree, OutsidePresetFilesAreImportedAsCopies)
{
    const auto outside = home.getFolder().getChildFile ("Downloads");
    const auto good = makeFile (outside.getChildFile ("Good.Y52Preset"), "good");
    const auto taken = makeFile (outside.getChildFile ("A.Y52Preset"), "outside A");
    // The upper-case name shows that the Default check ignores letter case.
    const auto defaultPreset = makeFile (outside.getChildFile ("DEFAULT.Y52Preset"));
    const auto text = makeFile (outside.getChildFile ("readme.txt"));

    struct Case { const char* what; juce::StringArray files; bool accepted; };
    // An empty list is accepted because it contains nothing to refuse, while one bad path refuses
    // the rest, as with the drags inside the tree.
    for (const auto& c : { Case { "presets", { good.getFullPathName(), taken.getFullPathName() }, true },
                           Case { "nothing", {}, true },
                           Case { "a Default preset", { good.getFullPathName(), defaultPreset.getFullPathName() }, false },
                           Case { "another extension", { text.getFullPathName() }, false },
                           Case { "a folder", { outside.getFullPathName() }, false },
                           Case { "a missing file", { outside.getChildFile ("none.Y52Preset").getFullPathName() }, false } })
        EXPECT_EQ (item (root).isInterestedInFileDrag (c.files), c.accepted) << c.what;

    EXPECT_FALSE (favourites().isInterestedInFileDrag ({ good.getFullPathName() }));

    // The target row is selected already: the list must hear of the new files all the same.
    item (root).setSelected (true, true);
    // Drops the callback caused by selecting the row, so the exact comparison below counts the one
    // made by the import.
    selections.clear();
    holdShift (false);
    // Good has a free name in the root and A does not: one file arrives, and the other is reported
    // without touching the A already there.
    item (root).filesDropped ({ good.getFullPathName(), taken.getFullPathName() }, 0);

    EXPECT_EQ (root.getChildFile ("Good.Y52Preset").loadFileAsString(), "good");
    EXPECT_TRUE (good.existsAsFile()) << "import copies, never moves";
    EXPECT_EQ (root.getChildFile ("A.Y52Preset").loadFileAsString(), "A");
    EXPECT_EQ (selections, std::vector<juce::File> { root });
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Import Preset", "Some files could not be copied." } }));
}

TEST_F (DropTree, APostedRefreshOutlivedByItsTreeDoesNothing)
{
    {
        // A tree of its own, so that it can lose its items while the refresh is still waiting in
        // the message queue.
        ZTreeView shortLived;
        shortLived.setDefaultOpenness (true);
        auto* superRoot = new SuperRootItem();
        superRoot->addSubItem (new ZTreeViewItem (root.getFullPathName(), {}));
        shortLived.setRootItem (superRoot);
        // Posts the refresh instead of running it, so the item it was given is already deleted
        // when the message comes up.
        ZTreeViewItem::refreshAfterDrop (*superRoot->getSubItem (0), other.getFullPathName());
        shortLived.deleteRootItem();
    }

    // Delivers the waiting message. There is nothing to compare; the test passes if the refresh
    // notices that its target is gone and no deleted item is touched.
    settle();
}
