// The folder rows of the preset tree: natural order, listing a folder (hidden folders, links,
// the favourites node), openness, selection callbacks and the posted re-layout.

#include "PresetBrowserTestHelpers.h"
#include "presets/FavoritesTreeItem.h"
#include "presets/PresetPaths.h"
#include "presets/PresetStore.h"
#include "presets/SuperRootItem.h"
#include "presets/ZTreeView.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace presettest;

namespace
{
// Takes the last part of each child's path, in the order the item holds them, so comparing the
// result checks the sort order as well as which folders are listed.
juce::StringArray childNames (ZTreeViewItem& item)
{
    juce::StringArray names;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        names.add (PresetPaths::folderName (item.getSubItem (i)->getPath()));
    return names;
}

struct LayoutCounter : public juce::Component
{
    void resized() override { ++layouts; }
    int layouts = 0;
};

/** A tree that opens items by default, in a parent, showing one folder item for a fresh folder. */
struct FolderTree : public ::testing::Test
{
    // The folder has to exist and the openness has to be set before show(), since the root item
    // lists its folder as soon as it is in an open tree.
    FolderTree()
    {
        folder.createDirectory();
        tree.setDefaultOpenness (true);
        tree.setBounds (0, 0, 300, 400);
        parent.addAndMakeVisible (tree);
    }

    // A TreeView doesn't own its root item. It is deleted here, while the members still live,
    // because its callback writes to selections, which is destroyed before tree.
    ~FolderTree() override { tree.deleteRootItem(); }

    // Make the test's folders first: what is added afterwards appears when the item is next
    // opened. Call it once per test, as setRootItem() doesn't delete the item it replaces.
    ZTreeViewItem& show()
    {
        tree.setRootItem (new ZTreeViewItem (folder.getFullPathName(), [this] (const juce::File& f) { selections.push_back (f); }));
        return *tree.getRootItem();
    }

    ScopedTestHome home;
    juce::File folder { home.getFolder().getChildFile ("Presets") };
    LayoutCounter parent;
    ZTreeView tree;
    std::vector<juce::File> selections;
};
} // namespace

TEST (PresetTreeOrder, NamesCompareNaturally)
{
    struct Case { const char* a; const char* b; int expected; };

    // Runs of digits compare as numbers, so Pad 9 comes before Pad 10 although '9' is the greater
    // character, and 007 equals 7. Case makes no difference, and a name that is the start of
    // another comes first.
    for (const auto& c : { Case { "Pad 2", "pad 10", -1 }, Case { "Pad 1", "Pad 2", -1 }, Case { "Pad 9", "Pad 10", -1 },
                           Case { "A01", "a1", 0 }, Case { "Take 007", "Take 7", 0 }, Case { "Bass", "bass", 0 },
                           Case { "Take", "Take 2", -1 }, Case { "Take 2", "Take2", -1 }, // a space before a digit
                           Case { "1", "a", -1 }, Case { "a0", "a", 1 }, Case { "", "", 0 } })
    {
        EXPECT_EQ (ZTreeViewItem::compareNatural (c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the names has to flip the sign, or a sort could not rely on the result.
        EXPECT_EQ (ZTreeViewItem::compareNatural (c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST_F (FolderTree, OpeningListsVisibleSubFoldersInNaturalOrderAndTheirSubtrees)
{
    for (const auto* name : { "Pad 2", "pad 10", "Pad 1", ".hidden", "Pad 1/Inner", "Pad 1/Inner/Deep", "Files only/.dot" })
        makeFolder (folder.getChildFile (name));
    makeFile (folder.getChildFile ("Files only/a.Y52Preset"));
    makeFile (folder.getChildFile ("stray.Y52Preset"));

    auto& item = show();

    EXPECT_EQ (childNames (item), juce::StringArray ({ "Files only", "Pad 1", "Pad 2", "pad 10" }));
    auto* pad1 = item.getSubItem (1);
    EXPECT_EQ (childNames (*pad1), juce::StringArray ("Inner")) << "a new child lists its own folder at once";
    EXPECT_EQ (childNames (*pad1->getSubItem (0)), juce::StringArray ("Deep"));

    EXPECT_TRUE (item.mightContainSubItems());
    EXPECT_FALSE (item.getSubItem (0)->mightContainSubItems()) << "files and hidden folders give no mark";
    EXPECT_EQ (item.getUniqueName(), folder.getFullPathName());
}

TEST_F (FolderTree, ClosingKeepsTheChildrenAndOpeningListsAfresh)
{
    makeFolder (folder.getChildFile ("A"));
    auto& item = show();
    // Starts at index 0, ahead of A; the listing below moves it to index 2, so it is sorted along
    // with the folders rather than left in place.
    item.addSubItem (new FavoritesTreeItem ({}), 0);
    ASSERT_EQ (item.getNumSubItems(), 2);

    makeFolder (folder.getChildFile ("B"));
    // B is on disk by now, but closing doesn't list: A and the favourites node still make 2.
    // Opening then finds B and gives 3.
    item.setOpen (false);
    EXPECT_EQ (item.getNumSubItems(), 2);

    item.setOpen (true);
    ASSERT_EQ (item.getNumSubItems(), 3);
    EXPECT_EQ (item.getSubItem (2)->getUniqueName(), ZTreeViewItem::favouritesUniqueName)
        << "a listing keeps the favourites node; no folder exists at its path, so it sorts last";
}

TEST_F (FolderTree, LinkedFoldersAreListedOnlyWhereTheyReallyAre)
{
    const auto inner = makeFolder (folder.getChildFile ("Inner"));
    const auto other = makeFolder (home.getFolder().getChildFile ("Other"));
    makeFolder (other.getChildFile ("Deep"));
    // The link "up" leads back to the top folder and so forms a loop; "elsewhere" leads out of the
    // tree to a folder whose Deep must not show up.
    std::filesystem::create_directory_symlink (folder.getFullPathName().toStdString(),
                                               inner.getChildFile ("up").getFullPathName().toStdString());
    std::filesystem::create_directory_symlink (other.getFullPathName().toStdString(),
                                               inner.getChildFile ("elsewhere").getFullPathName().toStdString());

    // A diamond: each level links twice to the next, which the listing would visit 2^n times.
    auto level = inner;
    // The chain runs from Inner to L0 and on to L15. The L folders really sit in the top folder,
    // so each has one true place, while links alone would reach L15 in 2^16 = 65536 ways.
    for (int depth = 0; depth < 16; ++depth)
    {
        const auto next = makeFolder (folder.getChildFile ("L" + juce::String (depth)));
        for (const auto* name : { "left", "right" })
            std::filesystem::create_directory_symlink (next.getFullPathName().toStdString(),
                                                       level.getChildFile (name).getFullPathName().toStdString());
        level = next;
    }

    auto& item = show(); // would never return if the loop were followed

    int items = 0;
    std::function<void (ZTreeViewItem&)> count = [&] (ZTreeViewItem& i) {
        ++items;
        for (int c = 0; c < i.getNumSubItems(); ++c)
            count (*i.getSubItem (c));
    };
    count (item);

    EXPECT_EQ (items, 1 + 1 + 16) << "the top folder, Inner and each level, once";
    EXPECT_EQ (childNames (*item.getSubItem (0)), juce::StringArray()) << "Inner holds nothing but links";
    EXPECT_FALSE (item.getSubItem (0)->mightContainSubItems());
}

TEST_F (FolderTree, APressOnAnUnselectedRowCallsBackTwiceAndOnASelectedOneOnce)
{
    const auto a = makeFolder (folder.getChildFile ("A"));
    auto& item = show();
    // With the root hidden, A is the first row and spans y 0 to 20, so a press at y 10 lands on it
    // once the layout has settled.
    tree.setRootItemVisible (false);
    item.getSubItem (0)->itemHeight = 20;
    settle();

    auto& content = *tree.getViewport()->getViewedComponent();
    content.mouseDown (mouseEvent (content, { 60, 10 }, 1));
    EXPECT_EQ (selections, (std::vector<juce::File> { a, a }));

    content.mouseDown (mouseEvent (content, { 60, 10 }, 1));
    EXPECT_EQ (selections.size(), 3u);
}

TEST_F (FolderTree, AListingAsksTheTreesParentForALayoutLater)
{
    makeFolder (folder.getChildFile ("A"));
    show();
    // The listing in show() has already asked for the layout; clearing the count here means that
    // what is counted comes later, from the posted call.
    parent.layouts = 0;
    settle();
    EXPECT_GE (parent.layouts, 1);

    // A parent that is gone before the posted call runs is left alone.
    {
        LayoutCounter shortLived;
        // Adding the tree here takes it out of parent, so reopening posts a call meant for
        // shortLived, which is destroyed at the end of this block, before settle() runs the call.
        shortLived.addChildComponent (tree);
        tree.getRootItem()->setOpen (false);
        tree.getRootItem()->setOpen (true);
        shortLived.removeChildComponent (&tree);
    }
    settle();
}

TEST (PresetTreeFavourites, TheFavouritesNodeBearsTheReservedPathAndListsNothing)
{
    ScopedTestHome home;
    std::vector<juce::File> selections;
    ZTreeView tree;
    tree.setDefaultOpenness (true);

    auto* root = new SuperRootItem();
    auto* favourites = new FavoritesTreeItem ([&] (const juce::File& f) { selections.push_back (f); });
    // The root takes ownership of favourites, so deleteRootItem() at the end frees both; the tree
    // itself would not.
    root->addSubItem (favourites);
    tree.setRootItem (root);
    tree.setRootItemVisible (false);

    EXPECT_EQ (favourites->getPath(), PresetStore::getPresetRoot().getChildFile ("FAV").getFullPathName());
    EXPECT_FALSE (favourites->mightContainSubItems());
    EXPECT_EQ (favourites->getNumSubItems(), 0);
    EXPECT_TRUE (favourites->getDragSourceDescription().isVoid());

    // Selecting from code calls back once, where a mouse press on an unselected row does so twice.
    favourites->setSelected (true, true);
    EXPECT_EQ (selections, std::vector<juce::File> { PresetPaths::favouritesFolder() });

    tree.deleteRootItem();
}
