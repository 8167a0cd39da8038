// The preset browser as a component: what it shows at construction, its layout, the modified
// dot, opening and closing, the folder selection and favourites view, and its keys.

#include "PresetBrowserFixture.h"
#include "presets/PresetPaths.h"
#include "processor/StateBlock.h"

using namespace presettest;

namespace
{
using Browser = PresetBrowserFixture;

// The null test sits in the loop condition, so a null item gives an empty array and the caller's
// comparison fails instead of crashing. Names are taken from each sub-item's path, in child order,
// so comparing arrays checks the order too.
juce::StringArray childNames (ZTreeViewItem* item)
{
    juce::StringArray names;
    for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
        names.add (PresetPaths::folderName (item->getSubItem (i)->getPath()));
    return names;
}
} // namespace

TEST_F (Browser, ItShowsTheStatesPresetAndTheRootWithItsFoldersAtOnce)
{
    // Default.Y52Preset is expected below though it is not written here: constructing the
    // processor writes it when the root has none. The nested preset stands in Sub/Deep and must
    // not turn up in the root's list, which holds a folder's own files.
    preset ("Lead.Y52Preset");
    preset ("Sub/Deep/A.Y52Preset");
    start();

    EXPECT_EQ (manager->presetNameButton.getButtonText(), "Default");
    EXPECT_EQ (manager->currentPresetFile, root.getChildFile ("Default.Y52Preset"));
    EXPECT_EQ (listedNames(), juce::StringArray ({ "Default.Y52Preset", "Lead.Y52Preset" }));
    EXPECT_FALSE (manager->isBrowserOpen());

    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE (manager->superRootItem, nullptr);
    EXPECT_EQ (manager->folderTree.getRootItem(), manager->superRootItem);
    // With the root row hidden, its two children, the favourites and the preset root, appear as
    // the top rows of the tree.
    EXPECT_FALSE (manager->folderTree.isRootItemVisible());
    EXPECT_EQ (manager->superRootItem->getSubItem (0), manager->favouritesItem);
    EXPECT_EQ (manager->superRootItem->getSubItem (1), manager->presetRootItem);
    EXPECT_EQ (childNames (manager->presetRootItem), juce::StringArray ("Sub"));
    EXPECT_EQ (childNames (manager->presetRootItem->getSubItem (0)), juce::StringArray ("Deep"));
}

TEST_F (Browser, TheLayoutFollowsTheDesignSize)
{
    start();
    auto& m = *manager;

    EXPECT_EQ (m.presetNameButton.getBounds(), juce::Rectangle<int> (281, 0, 400, 45));
    EXPECT_EQ (m.previousButton.getBounds(), juce::Rectangle<int> (247, 0, 30, 45));
    EXPECT_EQ (m.nextButton.getBounds(), juce::Rectangle<int> (685, 0, 30, 45));

    // Six equal columns of a 962 px width, with each left edge truncated on its own: 962 * 2 / 6 =
    // 320.67 gives 320 and 962 * 5 / 6 = 801.67 gives 801. Every button is 160 wide, so a
    // one-pixel gap is left before some of them, as between 320 + 160 = 480 and 481.
    int expectedX[] = { 0, 160, 320, 481, 641, 801 };
    ZToggleButton* bottom[] = { &m.newFolderButton, &m.saveButton, &m.saveAsButton, &m.renameButton, &m.deleteButton, &m.closeButton };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (bottom[i]->getBounds(), juce::Rectangle<int> (expectedX[i], 444, 160, 45)) << i;

    // The tree and the list split the width into halves of 481 and fill the height between the two
    // button rows: 45 + 399 = 444, where the bottom row starts, and 444 + 45 = 489, the full
    // height.
    EXPECT_EQ (m.folderTree.getBounds(), juce::Rectangle<int> (0, 45, 481, 399));
    EXPECT_EQ (m.presetList.getBounds(), juce::Rectangle<int> (481, 45, 481, 399));
    // The panel is placed by fractions of 962 x 489, each truncated: 0.1 * 962 = 96.2, 0.3 * 489 =
    // 146.7, 0.8 * 962 = 769.6 and 0.4 * 489 = 195.6.
    EXPECT_EQ (m.saveAsPanel.getBounds(), juce::Rectangle<int> (96, 146, 769, 195));
    EXPECT_EQ (m.presetList.getRowHeight(), 39);
    EXPECT_EQ (m.folderTree.getIndentSize(), 28);
    EXPECT_EQ (m.presetRootItem->itemHeight, 39);
    EXPECT_EQ (m.presetRootItem->itemWidth, 288 + 28);

    // The children in their z-order.
    const juce::Component* order[] = { &m.folderTree, &m.presetList, &m.saveButton, &m.overwritePanel, &m.newFolderButton,
                                       &m.deleteButton, &m.deletePanel, &m.renameWarningPanel, &m.renameButton,
                                       &m.closeButton, &m.renamePanel, &m.saveAsButton, &m.saveAsPanel,
                                       &m.presetNameButton, &m.previousButton, &m.nextButton };
    // The count is asserted first, so a child added to the browser stops the test here and the
    // loop below stays within both the array and the children. Child 0 is the rearmost, so a
    // component later in the array is drawn over an earlier one.
    ASSERT_EQ (m.getNumChildComponents(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (m.getChildComponent (i), order[i]) << i;
}

TEST_F (Browser, TheRedDotFollowsTheStoredMarker)
{
    // The processor is made on its own first, so that the marker is already stored when start()
    // builds the manager that reads it.
    makeProcessor();

    struct Case { const char* stored; bool dot; };
    // The stored text is read as a number and a non-zero one lights the dot: " 2" counts despite
    // its leading blank, while "abc" has no digits and counts as zero, like "0".
    for (const auto& c : { Case { "1", true }, Case { " 2", true }, Case { "0", false }, Case { "abc", false }, Case { nullptr, false } })
    {
        if (c.stored != nullptr)
            processor->setExtraValue (c.stored, ids::redDotState, "EXTRA");

        start();
        EXPECT_EQ (processor->presetModified, c.dot) << (c.stored != nullptr ? c.stored : "missing");

        // The component is painted into an image, so this check needs no window on a display,
        // unlike the mouse tests.
        const auto image = manager->createComponentSnapshot (manager->getLocalBounds());
        // The sampled point lies 9 px right of and below the name button's corner, at (290, 9)
        // with the button at x 281. It has to fall well inside the dot, because the comparison is
        // with pure red and a blended edge pixel would not match.
        const auto centre = manager->presetNameButton.getPosition() + juce::Point<int> (9, 9);
        EXPECT_EQ (image.getPixelAt (centre.x, centre.y) == juce::Colours::red, c.dot) << (c.stored != nullptr ? c.stored : "missing");
    }
}

TEST_F (Browser, ClearingTheMarkerRestartsDetectionOneSecondLater)
{
    start();
    // Both flags, the stored marker and the processor's timer 0 are put into the modified state by
    // hand, so each expectation after clearModifiedFlag() shows a change which that call made.
    processor->presetModified = true;
    processor->pendingModified = true;
    processor->setExtraValue (1, ids::redDotState, "EXTRA");
    processor->startTimer (0, 1000);

    manager->clearModifiedFlag();
    EXPECT_EQ (extra (ids::redDotState), "0");
    EXPECT_FALSE (processor->presetModified);
    EXPECT_FALSE (processor->pendingModified);
    EXPECT_FALSE (processor->isTimerRunning (0));

    // The restart is due 1000 ms after the clearing. It must not have happened after 700 ms, and
    // must have after 700 + 500 = 1200 ms, which leaves a margin on both sides for a slow message
    // loop.
    settle (700);
    EXPECT_FALSE (processor->isTimerRunning (0));
    settle (500);
    EXPECT_TRUE (processor->isTimerRunning (0));
    // The manager and the processor have separate timers under the same numbers. The manager's
    // timer 2 does the waiting and must stop once it has fired, while its own timer 0 keeps
    // running throughout.
    EXPECT_FALSE (manager->isTimerRunning (2)) << "a one-shot";
    EXPECT_TRUE (manager->isTimerRunning (0));
}

TEST_F (Browser, TheNameButtonOpensAndClosesTheBrowserOnTheCurrentPresetsFolder)
{
    const auto a = preset ("Sub/A.Y52Preset");
    preset ("Sub/B.Y52Preset");
    // The stored name is a path relative to the root, with a backslash as separator and no
    // extension. It is set before start() so that the manager finds it when built; the button then
    // shows just the last part, "A".
    setStoredName ("Sub\\A");
    start();
    DesktopMouse mouse (*manager);

    // GTEST_SKIP() returns from the test body, so no click is sent when there is no window to
    // receive it.
    if (! mouse.hasWindow())
        GTEST_SKIP() << "needs a display";

    EXPECT_EQ (manager->presetNameButton.getButtonText(), "A");
    const auto thresholdBefore = threshold();

    mouse.click (manager->presetNameButton);
    EXPECT_TRUE (manager->isBrowserOpen());
    EXPECT_TRUE (manager->folderTree.isVisible());
    EXPECT_EQ (manager->overlayAlpha, 0.7f);
    EXPECT_EQ (model().getFolder(), a.getParentDirectory());
    // The expected row is looked up by path instead of being written as a number, so this does not
    // depend on how the list sorts.
    EXPECT_EQ (manager->presetList.getSelectedRow(), model().indexOfFile (a.getFullPathName()));
    ASSERT_NE (manager->folderTree.getSelectedItem (0), nullptr);
    EXPECT_EQ (manager->folderTree.getSelectedItem (0)->getPath(), a.getParentDirectory().getFullPathName());
    EXPECT_FLOAT_EQ (threshold(), thresholdBefore) << "opening loads nothing";

    // A panel is left open on purpose: closing the browser has to take it down as well, or it
    // would stay over the name bar's surroundings with nothing behind it.
    manager->promptOverwrite();
    EXPECT_TRUE (manager->overwritePanel.isVisible());

    mouse.click (manager->presetNameButton);
    EXPECT_FALSE (manager->isBrowserOpen());
    EXPECT_FALSE (manager->overwritePanel.isVisible());
    EXPECT_FALSE (manager->presetList.isVisible());
    EXPECT_TRUE (manager->presetNameButton.isVisible()) << "the name bar stays";

    mouse.click (manager->presetNameButton);
    mouse.click (manager->closeButton);
    EXPECT_FALSE (manager->isBrowserOpen());
}

TEST_F (Browser, TheFavouritesNodeShowsTheFavouritesAndDisablesNewFolderAndDelete)
{
    const auto a = preset ("Sub/A.Y52Preset");
    start();
    // The favourite is added before the node is selected, since it is the selection that fills the
    // list. A lies in Sub, so its row also shows that the view is not tied to one folder.
    model().addFavorite (a.getFullPathName());

    // The second argument deselects the other items first, which leaves exactly one tree item
    // selected.
    manager->favouritesItem->setSelected (true, true);
    EXPECT_TRUE (model().isShowingFavorites());
    EXPECT_EQ (listedNames(), juce::StringArray ("A.Y52Preset"));
    EXPECT_FALSE (manager->newFolderButton.isEnabled());
    EXPECT_FALSE (manager->deleteButton.isEnabled());

    manager->presetList.selectRow (0);
    // The click is delivered by calling the model's callback directly, so this test can run
    // without a display.
    model().onClick (a);
    EXPECT_TRUE (manager->deleteButton.isEnabled()) << "a row of the favourites may be deleted";
    // Left gives up the row selection. With no row chosen, the favourites view is back to having
    // nothing to delete, so the button must be disabled again.
    press (manager->presetList, juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_FALSE (manager->deleteButton.isEnabled());
    EXPECT_EQ (manager->presetList.getNumSelectedRows(), 0);

    // Nor is any folder renamed there: the view lists none.
    manager->promptRename();
    EXPECT_FALSE (manager->renamePanel.isVisible());

    manager->presetRootItem->setSelected (true, true);
    EXPECT_FALSE (model().isShowingFavorites());
    EXPECT_TRUE (manager->newFolderButton.isEnabled());
    EXPECT_TRUE (manager->deleteButton.isEnabled());
}

TEST_F (Browser, UnstarringInTheFavouritesViewListsThemAgain)
{
    const auto a = preset ("A.Y52Preset");
    const auto b = preset ("Sub/B.Y52Preset");
    start();
    model().addFavorite (a.getFullPathName());
    model().addFavorite (b.getFullPathName());
    manager->favouritesItem->setSelected (true, true);
    ASSERT_EQ (model().getNumRows(), 2);

    // The two steps are separate: the first changes the favourites, the second reports the toggle,
    // on which the view is listed again. In the reverse order the listing would come before the
    // removal.
    model().removeFavorite (a.getFullPathName());
    model().onFavoriteToggled (a);

    EXPECT_TRUE (model().isShowingFavorites());
    EXPECT_EQ (listedNames(), juce::StringArray ("B.Y52Preset"));
    EXPECT_TRUE (manager->favouritesItem->isSelected());
}

TEST (PresetManagerState, AnExtraChildIsRecognisedByItsExactType)
{
    // PARAM comes first, so the search has to look past the first child to find EXTRA.
    juce::ValueTree withExtra ("Y52");
    withExtra.appendChild (juce::ValueTree ("PARAM"), nullptr);
    withExtra.appendChild (juce::ValueTree ("EXTRA"), nullptr);
    juce::ValueTree lowerCase ("Y52");
    lowerCase.appendChild (juce::ValueTree ("extra"), nullptr);

    EXPECT_TRUE (ZPresetManager::hasExtraTree (withExtra));
    EXPECT_FALSE (ZPresetManager::hasExtraTree (lowerCase));
    EXPECT_FALSE (ZPresetManager::hasExtraTree (juce::ValueTree ("Y52")));
    // A default-constructed tree is invalid and has no children; it must give false like a valid
    // tree without EXTRA.
    EXPECT_FALSE (ZPresetManager::hasExtraTree ({}));
}

TEST_F (Browser, CtrlSSavesOverTheSelectedPresetWithoutAsking)
{
    const auto a = preset ("A.Y52Preset", -20.0f);
    start();
    showFolder (root);
    // The live value now differs from the -20 in the file, so the number read back from disk tells
    // whether a save took place.
    StateTestHelpers::setPlain (*processor, ids::threshold, -33.0f);

    // Reads the value from the file, not from the processor. An unreadable file or a missing
    // parameter gives 0, which matches neither -20 nor -33 and so fails the comparison.
    const auto savedThreshold = [&a] {
        const auto xml = StateBlock::readFile (a);
        const auto* param = xml != nullptr ? xml->getChildByAttribute ("id", ids::threshold) : nullptr;
        return param != nullptr ? (float) param->getDoubleAttribute ("value") : 0.0f;
    };

    struct Case { juce::KeyPress key; bool saves; };
    // A plain 's' must be passed on as unhandled. Ctrl+S saves, and holding Shift as well makes no
    // difference.
    for (const auto& c : { Case { juce::KeyPress ('s'), false },
                           Case { juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier, 's'), true },
                           Case { juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 'S'), true } })
    {
        // The file is reset and its row selected again for each key. Otherwise the -33 saved by
        // the second case would still be there in the third, which would then pass without saving.
        preset ("A.Y52Preset", -20.0f);
        selectRowOf (a);
        // Stored as 1, so that the "0" looked for in the saved file cannot be a leftover from an
        // earlier case.
        processor->setExtraValue (1, ids::redDotState, "EXTRA");

        EXPECT_EQ (manager->keyPressed (c.key), c.saves);
        EXPECT_FLOAT_EQ (savedThreshold(), c.saves ? -33.0f : -20.0f);
        EXPECT_FALSE (manager->overwritePanel.isVisible());

        if (c.saves)
        {
            const auto entries = StateTestHelpers::extraEntriesOfFile (a);
            EXPECT_NE (std::find (entries.begin(), entries.end(), std::pair<juce::String, juce::String> ("gq_y52_reddotstate", "0")),
                       entries.end())
                << "the marker is cleared before the state is written";
            EXPECT_EQ (manager->currentPresetFile, a);
        }
    }
}

TEST_F (Browser, TreeKeysMoveOnlyWithoutModifiers)
{
    preset ("Sub/A.Y52Preset");
    start();
    auto& tree = manager->folderTree;
    manager->presetRootItem->setSelected (true, true);

    // Up without Shift would move to the favourites, the row above, so the unchanged selection
    // shows that the key was refused.
    EXPECT_FALSE (manager->handleTreeKey (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (tree.getSelectedItem (0), manager->presetRootItem);

    EXPECT_TRUE (manager->handleTreeKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (tree.getSelectedItem (0)->getPath(), root.getChildFile ("Sub").getFullPathName());
    EXPECT_EQ (model().getFolder(), root.getChildFile ("Sub")) << "moving the selection lists the folder";

    // Home goes to the first visible row, which is the favourites node and not the hidden root
    // above it.
    EXPECT_TRUE (manager->handleTreeKey (juce::KeyPress (juce::KeyPress::homeKey)));
    EXPECT_EQ (tree.getSelectedItem (0), manager->favouritesItem);
    EXPECT_FALSE (manager->handleTreeKey (juce::KeyPress (juce::KeyPress::returnKey))) << "the favourites hold no folders";
    EXPECT_FALSE (manager->handleTreeKey (juce::KeyPress ('x')));

    // Right goes into the list and loads the selected (or first) row.
    manager->presetRootItem->setSelected (true, true);
    EXPECT_TRUE (manager->handleTreeKey (juce::KeyPress (juce::KeyPress::rightKey)));
    // The root's own list holds just Default, because A lies in Sub, so row 0 is the one row there
    // is.
    EXPECT_EQ (manager->presetList.getSelectedRow(), 0);
    EXPECT_EQ (manager->currentPresetFile, root.getChildFile ("Default.Y52Preset"));
}

TEST_F (Browser, ListKeysStepAndLoadWithinTheList)
{
    // The two thresholds differ, so the processor's value tells which of the files was loaded
    // last.
    preset ("A.Y52Preset", -11.0f);
    preset ("B.Y52Preset", -12.0f);
    start();
    showFolder (root);
    auto& list = manager->presetList;

    // Up with nothing selected selects and loads row 0 (the Default preset).
    press (list, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_EQ (manager->currentPresetFile.getFileName(), "Default.Y52Preset");

    // The rows run Default, A, B: Default stands first even though "A" sorts before it. Two steps
    // down from row 0 therefore reach B, whose threshold is -12.
    press (list, juce::KeyPress (juce::KeyPress::downKey));
    press (list, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_FLOAT_EQ (threshold(), -12.0f);

    // Down at the last row loads the last row again.
    manager->loadPresetFile (root.getChildFile ("A.Y52Preset"));
    // Loading A has put the threshold at -11 while B's row is selected here. The -12 expected
    // after the key press can then come only from B's file being loaded again, even though the
    // selection does not move.
    list.selectRow (2);
    press (list, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_FLOAT_EQ (threshold(), -12.0f);

    // Opened explicitly, so that the effect of Return, which closes the browser, can be seen.
    manager->setBrowserVisible (true);
    press (list, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (manager->isBrowserOpen());

    // An empty folder: nothing changes.
    const auto empty = root.getChildFile ("Empty");
    // The folder is created after start(), so the tree has to be rebuilt before it can be shown;
    // the argument names the folder to end up on.
    empty.createDirectory();
    manager->rebuildTree (empty);
    EXPECT_EQ (model().getFolder(), empty);
    // Taken after the rebuild, so the comparison covers the two key presses alone.
    const auto current = manager->currentPresetFile;
    press (list, juce::KeyPress (juce::KeyPress::downKey));
    press (list, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (manager->currentPresetFile, current);
}

TEST_F (Browser, ASearchOpensEveryFolderItPasses)
{
    preset ("Aside/Inner/X.Y52Preset");
    preset ("Target/Deep/Y.Y52Preset");
    start();

    auto* aside = treeItem (root.getChildFile ("Aside"));
    ASSERT_NE (aside, nullptr);
    // Closed first, so that finding it open afterwards proves that the search did it. Aside is
    // visited before Target, and the search opens a folder to look through its children, even on a
    // branch that does not lead to the goal.
    aside->setOpen (false);

    auto* deep = manager->findItemForPath (manager->superRootItem, root.getChildFile ("Target/Deep").getFullPathName());
    ASSERT_NE (deep, nullptr);
    EXPECT_TRUE (aside->isOpen()) << "not an ancestor of the target, yet passed";
    EXPECT_EQ (manager->findItemForPath (manager->superRootItem, root.getChildFile ("target/deep").getFullPathName()), nullptr)
        << "paths compare exactly";
}

TEST_F (Browser, APresetDraggedFromTheListOntoAFolderRowMovesThere)
{
    const auto a = preset ("A.Y52Preset");
    preset ("Sub/Keep.Y52Preset");
    start();
    DesktopMouse mouse (*manager);

    if (! mouse.hasWindow())
        GTEST_SKIP() << "needs a display";

    mouse.click (manager->presetNameButton);
    settle (50); // the tree's rows take their sizes from a posted layout

    // List rows of 39 px from y 45: Default, then A. Tree rows: Favorites, Presets, then Sub.
    const juce::Point<float> from (700.0f, 45.0f + 39.0f * 1.5f);
    // The factors pick the middle of a row: 45 + 39 * 1.5 = 103.5 lies in the list's row 1 and 45
    // + 39 * 2.5 = 142.5 in the tree's row 2. The list starts at x 481, so x 700 is inside it and
    // x 100 is inside the tree.
    const juce::Point<float> onto (100.0f, 45.0f + 39.0f * 2.5f);
    // getItemAt() counts from the tree's own top, which is at 45: 142 - 45 = 97, within row 2 (78
    // to 116). Asserting this first keeps the drag from dropping the file on some other folder.
    ASSERT_EQ (manager->folderTree.getItemAt ((int) onto.y - 45)->getPath(), root.getChildFile ("Sub").getFullPathName());

    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The pointer first arrives with no button held and is then pressed at the same spot, so the
    // press is seen as a fresh click on A's row.
    mouse.send (from, {});
    mouse.send (from, held);
    // A drag begins once the pointer has moved some way with the button down, and the tree must
    // see it pass over before the drop. Each step moves by (-60, 3.9), and the tenth lands exactly
    // on the target.
    for (int step = 1; step <= 10; ++step)
        mouse.send (from + (onto - from) * ((float) step / 10.0f), held);
    mouse.send (onto, {});
    settle (300); // the drop, the posted refresh and the drag image's fade

    // The file must be gone from the root as well as present in Sub, since a copy would leave
    // both.
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (root.getChildFile ("Sub/A.Y52Preset").existsAsFile());
    EXPECT_EQ (model().getFolder(), root.getChildFile ("Sub"));
    EXPECT_EQ (listedNames(), juce::StringArray ({ "A.Y52Preset", "Keep.Y52Preset" }));
}
