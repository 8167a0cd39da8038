// The preset browser's file operations: names, loading and stepping, saving over a preset and
// under a new name, renaming and deleting presets and folders, and new folders.

#include "PresetBrowserFixture.h"
#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"

#include <functional>

using namespace presettest;

namespace
{
using FileOps = PresetBrowserFixture;

// The trash keeps the deleted items themselves under files and a record of where each came from
// under info, so a test can check the two separately.
juce::File trashed (const juce::String& name)
{
    return PresetFiles::getTrashFolder().getChildFile ("files").getChildFile (name);
}
} // namespace

TEST (PresetNames, DisplayNamesEndBeforeTheLastFullStopOfTheName)
{
    struct Case { const char* path; const char* display; const char* folder; };

    // Only the last suffix goes, so My.Preset.Y52Preset shows as My.Preset. A name that starts
    // with its sole full stop is kept whole, as cutting it would leave nothing. The full stop in
    // the folder Pre.sets must not cut the path of Plain.
    for (const auto& c : { Case { "/x/Presets/My.Preset.Y52Preset", "My.Preset", "My.Preset.Y52Preset" },
                           Case { "/x/Presets/.Y52Preset", ".Y52Preset", ".Y52Preset" },
                           Case { "/x/Presets/Mix.Bus", "Mix", "Mix.Bus" },
                           Case { "/x/Pre.sets/Plain", "Plain", "Plain" },
                           Case { "Loose.Y52Preset", "Loose", "Loose.Y52Preset" } })
    {
        EXPECT_EQ (PresetPaths::displayName (juce::String (c.path)), c.display) << c.path;
        // folderName keeps the last part of the path complete, because a full stop in a folder's
        // name is no extension: Mix.Bus stays Mix.Bus.
        EXPECT_EQ (PresetPaths::folderName (c.path), c.folder) << c.path;
    }
}

TEST (PresetNames, TypedNamesAreCleanedIntoOneNameInTheFolder)
{
    struct Case { const char* typed; const char* clean; };

    // Path separators and leading full stops are both removed, so ../../etc/passwd becomes
    // etcpasswd and cannot name another folder. An empty result is possible and is left to the
    // caller to handle. A leading tilde survives here, which is why paths are built with
    // PresetPaths::childFile.
    for (const auto& c : { Case { "  My Preset. ", "My Preset" }, Case { "? ", "" }, Case { "a/b\\c:d", "abcd" },
                           Case { "../../etc/passwd", "etcpasswd" }, Case { "..", "" }, Case { ".hidden", "hidden" },
                           Case { "two\nlines", "twolines" }, Case { "~root", "~root" } })
        EXPECT_EQ (ZPresetManager::makeLegalPresetName (c.typed), c.clean) << c.typed;
}

TEST_F (FileOps, LoadingReplacesTheStateAndStoresThePathBelowTheRoot)
{
    const auto deep = preset ("Sub/Deep/A.Y52Preset", -21.0f);
    start();
    // Sets the modified marker and then clears the change counter, so the checks below can tell
    // what the load itself did.
    processor->setExtraValue (1, ids::redDotState, "EXTRA");
    manager->presetChanged = 0;

    manager->loadPresetFile (deep);
    EXPECT_FLOAT_EQ (threshold(), -21.0f);
    // The stored name is relative to the preset root, has no extension and uses backslashes
    // whatever the platform's own separator is.
    EXPECT_EQ (extra (ids::presetName), "Sub\\Deep\\A");
    EXPECT_EQ (extra (ids::redDotState), "0");
    EXPECT_EQ (manager->presetChanged, 1);
    EXPECT_EQ (manager->presetNameButton.getButtonText(), "A");

    manager->loadPresetFile (root.getChildFile ("Default.Y52Preset"));
    // A preset directly in the root has no folder part, and so no backslash.
    EXPECT_EQ (extra (ids::presetName), "Default");

    // A file that has gone leaves the state, its version entry and the current preset.
    processor->setExtraValue ("1.1.7", ids::version, "EXTRA");
    // Remembered after Default was loaded, so the failed load can be compared with a known state:
    // threshold -10, version 1.1.7 and this file.
    const auto current = manager->currentPresetFile;
    manager->loadPresetFile (root.getChildFile ("Gone.Y52Preset"));
    EXPECT_FLOAT_EQ (threshold(), -10.0f);
    EXPECT_EQ (extra (ids::version), "1.1.7");
    EXPECT_EQ (manager->currentPresetFile, current);
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Load Preset", "Couldn't read the preset 'Gone'." } }));
}

TEST_F (FileOps, APresetThatDoesNotReadIsNeitherLoadedNorMadeCurrent)
{
    const auto good = preset ("Sub/Good.Y52Preset", -21.0f);
    // The file exists and has the right extension, so it is listed like a preset and fails only
    // when its contents are read.
    const auto bad = makeFile (root.getChildFile ("Sub/Bad.Y52Preset"), "no state block in here");
    start();

    manager->loadPresetFile (good);
    processor->setExtraValue (1, ids::redDotState, "EXTRA");
    manager->presetChanged = 0;
    // Closes boxes left from the setup, so that the count of exactly one belongs to the load under
    // test.
    takeWarnings();

    // Two routes to the same failure: loading directly, and stepping back from Good to the row
    // above it. Neither may leave the browser half changed, with the name of one preset and the
    // state of another.
    for (const auto& load : std::initializer_list<std::function<void()>> {
             [&] { manager->loadPresetFile (bad); },
             [&] { showFolder (good.getParentDirectory()); selectRowOf (good); manager->stepPreset (-1); } }) // Bad sorts before Good
    {
        load();
        EXPECT_EQ (manager->currentPresetFile, good);
        EXPECT_EQ (manager->presetNameButton.getButtonText(), "Good");
        EXPECT_EQ (extra (ids::presetName), "Sub\\Good");
        EXPECT_EQ (extra (ids::redDotState), "1") << "the modified marker stays";
        EXPECT_EQ (manager->presetChanged, 0);

        const auto warnings = takeWarnings();
        // An assertion that ends the test, since the next line reads the first element.
        ASSERT_EQ (warnings.size(), 1u);
        EXPECT_EQ (warnings[0].message, "Couldn't read the preset 'Bad'.");
    }
}

TEST_F (FileOps, TheArrowsStepThroughTheCurrentPresetsFolderWithoutWrapping)
{
    const auto a = preset ("Sub/A.Y52Preset", -11.0f);
    const auto b = preset ("Sub/B.Y52Preset", -12.0f);
    const auto elsewhere = preset ("Other/X.Y52Preset", -13.0f);
    start();

    struct Case { const char* what; juce::File current; bool next; juce::File expected; };
    // An unlisted current preset acts as if it stood before the first row: next lands on A, while
    // previous has nowhere to go. Here elsewhere is a marker meaning that nothing is loaded.
    for (const auto& c : { Case { "next", a, true, b },
                           Case { "previous", b, false, a },
                           Case { "next on the last row", b, true, b },
                           Case { "previous on the first row", a, false, a },
                           Case { "next when the current preset is not listed", root.getChildFile ("Sub/Gone.Y52Preset"), true, a },
                           Case { "previous when it is not listed", root.getChildFile ("Sub/Gone.Y52Preset"), false, elsewhere } })
    {
        // Starts each case from a preset in another folder, so the list showing Sub afterwards
        // must be the work of the arrow.
        manager->loadPresetFile (elsewhere);
        // Assigned directly, without loading, which allows a current preset that does not exist on
        // disk.
        manager->currentPresetFile = c.current;
        manager->buttonClicked (c.next ? &manager->nextButton : &manager->previousButton);

        // When nothing is loaded, the current preset stays what was planted above, even the
        // missing Gone. Otherwise it is the expected neighbour, or the same file at either end of
        // the list.
        EXPECT_EQ (manager->currentPresetFile, c.expected == elsewhere ? c.current : c.expected) << c.what;
        EXPECT_EQ (model().getFolder(), a.getParentDirectory()) << c.what;
    }

    manager->buttonClicked (&manager->closeButton); // any other button does nothing
}

TEST_F (FileOps, SaveAsksFirstAndWritesTheStateOverTheSelectedPreset)
{
    const auto a = preset ("A.Y52Preset", -20.0f);
    start();
    showFolder (root);

    // The folder is listed but no row is selected, so there is nothing to overwrite and the panel
    // turns into a notice.
    manager->promptOverwrite();
    EXPECT_TRUE (manager->overwritePanel.isVisible());
    EXPECT_TRUE (manager->overwritePanel.isInfoOnly());
    EXPECT_EQ (manager->overwritePanel.getMessage(), "Pick a preset to save!");
    // Runs the same callback as a real confirmation, so it must do no saving while the panel is in
    // its notice form.
    manager->overwritePanel.onConfirm();
    EXPECT_FALSE (manager->overwritePanel.isVisible()) << "the notice's check mark only closes it";

    // The Default preset may be saved over.
    for (const auto& file : { a, root.getChildFile ("Default.Y52Preset") })
    {
        // A successful save closes the browser, so it has to be opened again for the second file.
        manager->setBrowserVisible (true);
        // Differs from the -20 stored in A, so finding -30 in the file proves that the current
        // state was written.
        StateTestHelpers::setPlain (*processor, ids::threshold, -30.0f);
        selectRowOf (file);
        manager->promptOverwrite();
        EXPECT_FALSE (manager->overwritePanel.isInfoOnly());
        EXPECT_EQ (manager->overwritePanel.getMessage(), "Overwrite the preset '" + PresetPaths::displayName (file) + "'?");

        manager->overwritePanel.onConfirm();
        // Read back from disk rather than from the processor, which holds -30 whether or not the
        // save worked.
        const auto xml = StateBlock::readFile (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", ids::threshold)->getDoubleAttribute ("value"), -30.0f);
        EXPECT_EQ (manager->currentPresetFile, file);
        EXPECT_FALSE (manager->isBrowserOpen());
    }
}

TEST_F (FileOps, SaveAsWritesANewPresetUnderTheCleanedName)
{
    // Taken and Default are in the folder beforehand, which makes two of the names below collide
    // and receive a number.
    preset ("Sub/Taken.Y52Preset");
    makeFile (root.getChildFile ("Sub/Default.Y52Preset"));
    const auto sub = root.getChildFile ("Sub");
    const auto tilde = "~" + juce::SystemStats::getLogonName();
    start();

    struct Case { juce::String typed; juce::String file; };
    // A collision is numbered rather than overwritten: Taken becomes Taken(2). The full stop in
    // v1.2 is part of the name and not an extension, whereas a typed .Y52Preset is not added a
    // second time. ../../Escape loses its path and lands in Sub.
    for (const auto& c : { Case { "My Preset.", "My Preset.Y52Preset" },
                           Case { "Default", "Default(2).Y52Preset" },
                           Case { "Taken", "Taken(2).Y52Preset" },
                           Case { "v1.2", "v1.2.Y52Preset" },
                           Case { "Named.Y52Preset", "Named.Y52Preset" },
                           Case { "../../Escape", "Escape.Y52Preset" },
                           Case { tilde, tilde + ".Y52Preset" } })
    {
        manager->onPresetNameClicked(); // opens the browser, all panels hidden
        showFolder (sub);
        manager->toggleSaveAsPanel();
        EXPECT_EQ (manager->saveAsPanel.textField.getText(), "New Preset");

        // Calls the panel's callback with the raw text, so the cleaning is tested as part of
        // saving and not only in makeLegalPresetName.
        manager->saveAsPanel.onSave (c.typed);
        // Built with childFile, because getChildFile would turn the tilde name into the user's
        // home folder.
        const auto expected = PresetPaths::childFile (sub, c.file);
        EXPECT_TRUE (expected.existsAsFile()) << c.typed;
        EXPECT_EQ (manager->currentPresetFile, expected) << c.typed;
        EXPECT_FALSE (manager->isBrowserOpen());
        EXPECT_TRUE (takeWarnings().empty()) << c.typed;
    }

    // Two files from the setup plus seven saves make nine, and the root still holds just its
    // Default preset. A save that escaped the folder or replaced a file would lower the first
    // count.
    EXPECT_EQ (sub.findChildFiles (juce::File::findFiles, false).size(), 9) << "nothing was written anywhere else";
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (FileOps, SaveAsReportsWhatStopsIt)
{
    const auto sub = root.getChildFile ("Sub");
    // A folder that bears a preset's file name: saving as Folder aims at this path, where no file
    // can be written. The call also creates Sub.
    sub.getChildFile ("Folder.Y52Preset").createDirectory();
    start();
    showFolder (sub);
    manager->toggleSaveAsPanel();

    // The typed text cleans down to nothing, so it is refused before any file is touched.
    manager->savePresetAs ("? ");
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Save Preset", "Please enter a name." } }));

    manager->savePresetAs ("Folder");
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Save Preset", "Couldn't write the preset file." } }));
    EXPECT_TRUE (manager->saveAsPanel.isVisible()) << "the panel stays open";

    // The list still refers to Sub after it has gone from the disk, so saving has to check the
    // folder again at that moment.
    sub.deleteRecursively();
    manager->savePresetAs ("Lost");
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Save Preset", "Destination folder is invalid." } }));
}

TEST_F (FileOps, RenamingAPresetKeepsEveryOtherFile)
{
    const auto a = preset ("A.Y52Preset", -1.0f);
    const auto b = preset ("B.Y52Preset", -2.0f);
    const auto dotted = preset ("My.Preset.Y52Preset", -3.0f);
    const auto upperC = preset ("C.Y52Preset", -4.0f);
    const auto lowerC = preset ("c.Y52Preset", -5.0f); // another file on a file system that tells case apart
    start();
    showFolder (root);

    struct Case { juce::File file; juce::String typed; juce::File expected; std::vector<Warning> warnings; };
    const auto lowerB = root.getChildFile ("b.Y52Preset");
    // The cases run in order on the same files. Once B has become b, renaming A to b must clash
    // with the new spelling. Changing only the letter case is allowed for B, since nothing else
    // has that name, but C to c is refused because c is a separate file. Blank text changes
    // nothing and gives no warning.
    for (const auto& c : { Case { a, "B", a, { { "Rename Preset", "A file with that name already exists." } } },
                           Case { dotted, "My.Preset", dotted, {} }, // unchanged: nothing moves
                           Case { a, "  ", a, {} },
                           Case { b, "b", lowerB, {} },              // letter case only
                           Case { a, "b", a, { { "Rename Preset", "A file with that name already exists." } } },
                           Case { upperC, "c", upperC, { { "Rename Preset", "A file with that name already exists." } } } })
    {
        selectRowOf (c.file);
        manager->promptRename();
        EXPECT_TRUE (manager->renamePanel.isVisible());
        // The field offers the display name, so the extension is neither shown nor typed.
        EXPECT_EQ (manager->renamePanel.textField.getText(), PresetPaths::displayName (c.file));

        manager->renamePanel.onSave (c.typed);
        // The panel closes after a refused rename too, unlike the Save As panel, which stays open
        // when a save fails.
        EXPECT_FALSE (manager->renamePanel.isVisible());
        EXPECT_TRUE (c.expected.existsAsFile()) << c.typed;
        EXPECT_EQ (takeWarnings(), c.warnings) << c.typed;
    }

    // The five presets made above plus Default: no rename lost or duplicated a file.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false, "*.Y52Preset").size(), 6);
    // Each file was given its own threshold, so these values show that every name still holds its
    // own contents and that nothing was written over.
    EXPECT_EQ (StateBlock::readFile (lowerC)->getChildByAttribute ("id", ids::threshold)->getStringAttribute ("value"), "-5");
    EXPECT_FALSE (b.existsAsFile());
    EXPECT_EQ (StateBlock::readFile (a)->getChildByAttribute ("id", ids::threshold)->getStringAttribute ("value"), "-1");
    EXPECT_EQ (StateBlock::readFile (lowerB)->getChildByAttribute ("id", ids::threshold)->getStringAttribute ("value"), "-2");
}

TEST_F (FileOps, RenamingTheCurrentFavouritePresetCarriesItsNameAlong)
{
    const auto a = preset ("Sub/A.Y52Preset");
    start();
    // Favourites are kept as full paths, so a rename would leave a dead entry unless the list is
    // updated along with the file.
    model().addFavorite (a.getFullPathName());
    manager->loadPresetFile (a);
    showFolder (a.getParentDirectory());
    selectRowOf (a);

    // Four things refer to the preset by name or path and must follow the file: the stored name,
    // the name bar, the favourites and the selected row.
    manager->renameSelected ("Lead");
    const auto lead = root.getChildFile ("Sub/Lead.Y52Preset");
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_EQ (extra (ids::presetName), "Sub\\Lead");
    EXPECT_EQ (manager->presetNameButton.getButtonText(), "Lead");
    // The list holds exactly one entry, so the old path was replaced and not joined by the new
    // one.
    EXPECT_EQ (model().getFavorites(), juce::StringArray (lead.getFullPathName()));
    EXPECT_EQ (manager->presetList.getSelectedRow(), model().indexOfFile (lead.getFullPathName()));
}

TEST_F (FileOps, TheDefaultPresetIsNeitherRenamedNorDeleted)
{
    start();
    // Row 0 is the Default preset, the one preset in the root here.
    showFolder (root, 0);

    manager->promptRename();
    // The refusal appears in a panel of its own, so the one with the text field stays hidden.
    // Deleting instead reuses its normal panel as a notice.
    EXPECT_TRUE (manager->renameWarningPanel.isVisible());
    EXPECT_TRUE (manager->renameWarningPanel.isInfoOnly());
    EXPECT_EQ (manager->renameWarningPanel.getMessage(), "Cannot rename the Default Preset!");
    EXPECT_FALSE (manager->renamePanel.isVisible());

    manager->promptDelete();
    EXPECT_TRUE (manager->deletePanel.isInfoOnly());
    EXPECT_EQ (manager->deletePanel.getMessage(), "Cannot delete the Default Preset!");

    // These calls go past the panels, so the operations themselves have to refuse the Default
    // preset and not just the prompts.
    manager->renameSelected ("Other");
    manager->deleteSelected();
    EXPECT_TRUE (root.getChildFile ("Default.Y52Preset").existsAsFile());
}

TEST_F (FileOps, FoldersAreRenamedWhenListedAloneAndTheRootNever)
{
    preset ("Sub/A.Y52Preset");
    makeFolder (root.getChildFile ("Taken"));
    start();

    // With no row selected, the rename applies to the listed folder, which here is the root.
    showFolder (root);
    manager->promptRename();
    EXPECT_FALSE (manager->renamePanel.isVisible()) << "the preset root is never offered";

    const auto sub = root.getChildFile ("Sub");
    showFolder (sub);
    manager->promptRename();
    EXPECT_EQ (manager->renamePanel.textField.getText(), "Sub");

    manager->renameSelected ("Taken");
    EXPECT_EQ (takeWarnings(), (std::vector<Warning> { { "Rename Folder", "A folder with that name already exists." } }));
    EXPECT_TRUE (sub.isDirectory());

    // The same call renames a folder because no preset is selected. The list and the tree have to
    // move to the new path, since the old one no longer exists.
    manager->renameSelected ("Sub 2");
    const auto renamed = root.getChildFile ("Sub 2");
    EXPECT_TRUE (renamed.getChildFile ("A.Y52Preset").existsAsFile());
    EXPECT_FALSE (sub.exists());
    EXPECT_EQ (model().getFolder(), renamed);
    ASSERT_NE (manager->folderTree.getSelectedItem (0), nullptr);
    EXPECT_EQ (manager->folderTree.getSelectedItem (0)->getPath(), renamed.getFullPathName());
}

TEST_F (FileOps, DeletedPresetsAndFoldersGoToTheTrash)
{
    const auto a = preset ("Sub/A.Y52Preset");
    // Lies one level down, so it is not a row of Sub, but it must travel with the folder when that
    // is deleted.
    preset ("Sub/Inner/B.Y52Preset");
    start();
    manager->loadPresetFile (a);
    const auto sub = root.getChildFile ("Sub");

    showFolder (sub);
    selectRowOf (a);
    manager->promptDelete();
    EXPECT_EQ (manager->deletePanel.getMessage(), "Delete preset 'A'?");
    EXPECT_FALSE (manager->deletePanel.isInfoOnly());

    manager->deletePanel.onConfirm();
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (trashed ("A.Y52Preset").existsAsFile()) << "never deleted for good";
    // The record holds the original full path with spaces written as %20, which is what a file
    // manager needs to restore the item.
    EXPECT_TRUE (PresetFiles::getTrashFolder().getChildFile ("info/A.Y52Preset.trashinfo")
                     .loadFileAsString().contains ("Path=" + a.getFullPathName().replace (" ", "%20")));
    // Inner still contains a preset, yet the list is empty: it shows only the presets directly in
    // the folder.
    EXPECT_EQ (model().getNumRows(), 0);
    EXPECT_FALSE (manager->deletePanel.isVisible());
    EXPECT_EQ (manager->presetNameButton.getButtonText(), "A") << "the name bar keeps a deleted preset's name";

    // No row: the listed folder, after asking.
    manager->promptDelete();
    EXPECT_EQ (manager->deletePanel.getMessage(), "Delete folder 'Sub'?");
    // Called directly instead of through the panel's check mark, so the panel is hidden by hand
    // before the next prompts are tested.
    manager->deleteSelected();
    EXPECT_FALSE (sub.exists());
    EXPECT_TRUE (trashed ("Sub").getChildFile ("Inner/B.Y52Preset").existsAsFile());
    // The listed folder is gone, so the list falls back to its parent.
    EXPECT_EQ (model().getFolder(), root);

    // Neither the root nor the favourites view offer a folder to delete.
    manager->deletePanel.setVisible (false);
    showFolder (root);
    manager->promptDelete();
    EXPECT_FALSE (manager->deletePanel.isVisible());

    // The favourites view has no folder behind it, so neither the prompt nor a direct call may
    // find something to delete; the root must survive both.
    manager->favouritesItem->setSelected (true, true);
    manager->promptDelete();
    manager->deleteSelected();
    EXPECT_FALSE (manager->deletePanel.isVisible());
    EXPECT_TRUE (root.isDirectory());
}

TEST_F (FileOps, NewFoldersAreNumberedAndOfferedForANewName)
{
    start();
    showFolder (root);

    manager->createNewFolder();
    EXPECT_TRUE (root.getChildFile ("New Folder").isDirectory());
    // The new folder becomes the listed one, and the rename panel acts on the listed folder, so
    // the name typed there goes to the new folder.
    EXPECT_EQ (model().getFolder(), root.getChildFile ("New Folder"));
    EXPECT_EQ (manager->renamePanel.textField.getText(), "New Folder");

    // Hidden by hand so that finding it visible later shows that the second call opened it again.
    // Listing the root again makes the second folder a sibling of the first and not its child.
    manager->renamePanel.setVisible (false);
    showFolder (root);
    manager->createNewFolder();
    // Folders are numbered with a space before the bracket, unlike presets saved under a taken
    // name, such as Taken(2).
    EXPECT_TRUE (root.getChildFile ("New Folder (2)").isDirectory());
    EXPECT_TRUE (manager->renamePanel.isVisible());
    EXPECT_EQ (manager->renamePanel.textField.getText(), "New Folder (2)");
    ASSERT_NE (manager->folderTree.getSelectedItem (0), nullptr);
    EXPECT_EQ (manager->folderTree.getSelectedItem (0)->getPath(), root.getChildFile ("New Folder (2)").getFullPathName());
}

TEST_F (FileOps, ANewFolderThatFailsOpensNoRenamePanel)
{
    const auto sub = makeFolder (root.getChildFile ("Sub"));
    start();
    showFolder (sub);

    // A file took the listed folder's place: nothing can be made in it, even by the super-user.
    sub.deleteRecursively();
    makeFile (sub, "in the way");
    manager->createNewFolder();

    EXPECT_FALSE (manager->renamePanel.isVisible()) << "the rename panel would rename the listed folder";
    // The list stays where it was: moving it to a folder that could not be made would leave it on
    // a path that does not exist.
    EXPECT_EQ (model().getFolder(), sub);
    EXPECT_TRUE (sub.existsAsFile());
}

TEST_F (FileOps, AStatesPresetNameNeverLeadsOutOfTheRoot)
{
    preset ("Sub/A.Y52Preset");
    // A real file outside the root, so a stored name that climbed out to it would find something
    // to load.
    const auto outside = makeFile (home.getFolder().getChildFile ("Outside.Y52Preset"));

    struct Case { const char* stored; const char* shown; };
    // Names that climb out or are absolute show nothing. In ~\Outside the tilde counts as an
    // ordinary folder name below the root, so the name may be shown even though no such preset
    // exists.
    for (const auto& c : { Case { "Sub\\A", "A" }, Case { "..\\..\\..\\..\\Outside", "" }, Case { "/etc/passwd", "" },
                           Case { "~\\Outside", "Outside" } })
    {
        // Stored before start(), so each case covers a browser that opens on a state already
        // holding the name.
        setStoredName (c.stored);
        start();
        EXPECT_EQ (manager->presetNameButton.getButtonText(), c.shown) << c.stored;
        // Two outcomes are acceptable: no current preset, or a path below the root, whether or not
        // a file exists there.
        EXPECT_TRUE (manager->currentPresetFile == juce::File() || manager->currentPresetFile.isAChildOf (root)) << c.stored;

        // Synchronising is a second route from the stored name to a file, so it has to keep the
        // same limit, also for the folder it lists.
        manager->syncToStatePreset();
        EXPECT_TRUE (manager->currentPresetFile == juce::File() || manager->currentPresetFile.isAChildOf (root)) << c.stored;
        EXPECT_TRUE (PresetPaths::isWithin (root, model().getFolder())) << c.stored;
    }

    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (FileOps, SynchronisingToAnABStateShowsItsPreset)
{
    const auto a = preset ("Sub/A.Y52Preset");
    start();
    // The marker is set and the name is written straight into the state, as if another state had
    // been switched in, while the browser still shows the old preset.
    processor->setExtraValue (1, ids::redDotState, "EXTRA");
    setStoredName ("Sub\\A");

    // Only the browser should follow here: the current file, name bar, folder and row all come
    // from the stored name.
    manager->syncToStatePreset();
    EXPECT_EQ (manager->currentPresetFile, a);
    EXPECT_EQ (manager->presetNameButton.getButtonText(), "A");
    EXPECT_EQ (model().getFolder(), a.getParentDirectory());
    EXPECT_EQ (manager->presetList.getSelectedRow(), 0);
    // Bringing the browser into line also clears the modified marker.
    EXPECT_EQ (extra (ids::redDotState), "0");
}
