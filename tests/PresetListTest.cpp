// The preset list: which files of a folder it lists and in what order, the favourites and
// their file, clicks on the star and the name, double clicks, drags and keys.

#include "PresetBrowserTestHelpers.h"
#include "presets/PresetStore.h"
#include "presets/ZListBox.h"
#include "presets/ZListBoxModel.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

using namespace presettest;

namespace
{
// Gives the file names with their extensions, in row order, and asks the model directly so that
// the list's components play no part.
juce::StringArray displayNames (ZListBoxModel& model)
{
    juce::StringArray names;
    for (int row = 0; row < model.getNumRows(); ++row)
        names.add (model.getFileForRow (row).getFileName());
    return names;
}

// Shared by the fixture and by the tests that open the same file a second time, so both sides use
// the same storage format.
juce::PropertiesFile::Options favouritesOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 200;
    return options;
}

/** A model and its list over a preset root in a fresh HOME, with a favourites file there. */
struct ListFixture : public ::testing::Test
{
    ListFixture()
    {
        root.createDirectory();
        model.setSettings (&settings);
        model.setListBox (&list);
        list.setModel (&model);
        list.setBounds (0, 0, 300, 400);
        list.setVisible (true);
        // The click positions in the tests are worked out from this height: row 0 covers y 0 to 39
        // and row 1 covers 40 to 79.
        list.setRowHeight (40);
    }

    ~ListFixture() override { list.setModel (nullptr); }

    // The model must have its new rows before the list asks for their number. Without the second
    // call the list would keep its old rows, and simulated clicks would miss the new ones.
    void show (const juce::File& folder)
    {
        model.rescanFolder (folder);
        list.updateContent();
    }

    // Reads the value held by the settings object and not the file on disk, so it shows what the
    // model passed on without waiting for a save.
    juce::StringArray storedFavourites()
    {
        juce::StringArray lines;
        lines.addLines (settings.getValue (ZListBoxModel::favoritesKey));
        lines.removeEmptyStrings();
        return lines;
    }

    // The order of these members matters: the new HOME must be in place before the preset root is
    // looked up, and the settings need their file path first.
    ScopedTestHome home;
    juce::File root { PresetStore::getPresetRoot() };
    juce::File settingsFile { home.getFolder().getChildFile ("favourites.settings") };
    juce::PropertiesFile settings { settingsFile, favouritesOptions() };
    ZListBoxModel model { root };
    ZListBox list { "File List" };
};
} // namespace

TEST_F (ListFixture, AFolderListsItsPresetsDefaultFirstThenByName)
{
    for (const auto* name : { "b.Y52Preset", "a_b.Y52Preset", "abc.Y52Preset", "default.Y52Preset", "Default.txt",
                              ".hidden.Y52Preset", "PRESET.Y52PRESET", "My.Preset.Y52Preset", "x.Y52Preset.bak" })
        makeFile (root.getChildFile (name));

    // A folder with a preset's extension is not a row, and a preset in a subfolder does not appear
    // in its parent's list.
    makeFolder (root.getChildFile ("folder.Y52Preset"));
    makeFile (root.getChildFile ("Sub/inside.Y52Preset"));

    show (root);

    // An underscore sorts after a letter ("a_b" after "abc"); the extension compares ignoring case.
    EXPECT_EQ (displayNames (model), juce::StringArray ({ "default.Y52Preset", "abc.Y52Preset", "a_b.Y52Preset",
                                                          "b.Y52Preset", "My.Preset.Y52Preset", "PRESET.Y52PRESET" }));
    EXPECT_EQ (model.getFolder(), root);
    EXPECT_FALSE (model.isShowingFavorites());

    // A folder that does not exist replaces the earlier rows with none, and asking for a row
    // beyond the end gives an empty file.
    show (root.getChildFile ("missing"));
    EXPECT_EQ (model.getNumRows(), 0);
    EXPECT_EQ (model.getFileForRow (0), juce::File());
}

TEST_F (ListFixture, TheFavouritesFileIsReadWithoutBlankLinesOrDuplicates)
{
    struct Case { const char* stored; juce::StringArray expected; };

    for (const auto& c : { Case { "/p/a\n\n/p/b", { "/p/a", "/p/b" } },
                           Case { "/p/a\r\n  \r\n/p/b\r/p/c", { "/p/a", "/p/b", "/p/c" } },
                           Case { "/p/Mix\n/p/mix\n/p/MIX", { "/p/Mix" } }, // first form wins
                           Case { "", {} } })
    {
        settings.setValue (ZListBoxModel::favoritesKey, c.stored);
        // Each load replaces the list from the load before. A line of spaces counts as blank, and
        // a lone carriage return ends a line just as a newline does.
        model.loadFavorites();
        EXPECT_EQ (model.getFavorites(), c.expected) << c.stored;
    }
}

TEST_F (ListFixture, FavouritesListSortedSkippingMissingAndForeignFiles)
{
    // Two equal names get a single exchanging pass and come out as b, a. With Zed behind them
    // there are two passes: a, b, c becomes b, a, c and then a, b, c again. The missing file has
    // to be dropped before the sort, or it would change the number of passes.
    const auto a = makeFile (root.getChildFile ("One/Same.Y52Preset"));
    const auto b = makeFile (root.getChildFile ("Two/Same.Y52Preset"));
    const auto c = makeFile (root.getChildFile ("Zed.Y52Preset"));
    const auto outside = makeFile (home.getFolder().getChildFile ("Elsewhere/Stray.Y52Preset"));
    const auto missing = root.getChildFile ("Gone.Y52Preset").getFullPathName();
    // This path begins with the root's own text but climbs out of it, so comparing the beginnings
    // of paths would let it in. The bare "Zed.Y52Preset" below is skipped too, because it is not a
    // full path, even though the root holds a file of that name.
    const auto sneaky = root.getFullPathName() + "/../../Elsewhere/Stray.Y52Preset";

    // Two equal names alone come out reversed; with a third after them they keep their order.
    for (const auto& [stored, expected] : { std::pair<juce::StringArray, juce::StringArray> {
                                                { a.getFullPathName(), b.getFullPathName(), missing },
                                                { b.getFullPathName(), a.getFullPathName() } },
                                            { { a.getFullPathName(), b.getFullPathName(), c.getFullPathName() },
                                              { a.getFullPathName(), b.getFullPathName(), c.getFullPathName() } },
                                            { { outside.getFullPathName(), sneaky, "Zed.Y52Preset", c.getFullPathName() },
                                              { c.getFullPathName() } } })
    {
        settings.setValue (ZListBoxModel::favoritesKey, stored.joinIntoString ("\n"));
        model.loadFavorites();
        model.setShowFavorites (true);

        juce::StringArray shown;
        for (int row = 0; row < model.getNumRows(); ++row)
            shown.add (model.getFileForRow (row).getFullPathName());

        EXPECT_EQ (shown, expected);
        EXPECT_EQ (list.getModel()->getNumRows(), expected.size());
        EXPECT_EQ (model.getFavorites(), stored) << "entries that are not shown stay stored";
    }

    model.setShowFavorites (false);
    EXPECT_FALSE (model.isShowingFavorites());
}

TEST_F (ListFixture, AClickOnTheStarTogglesTheFavouriteAndAClickBesideItLoads)
{
    const auto preset = makeFile (root.getChildFile ("Lead.Y52Preset"));
    show (root);

    std::vector<juce::File> clicked, toggled;
    model.onClick = [&] (const juce::File& f) { clicked.push_back (f); };
    model.onFavoriteToggled = [&] (const juce::File& f) { toggled.push_back (f); };

    // Row height 40: the star's square is (5, 5, 30, 30) and the name starts at 41.
    clickAt (list, { 34, 20 });
    // The square starts at 5 and is 30 wide, so x = 34 is its last column and 35 is the first one
    // outside.
    EXPECT_TRUE (model.isFavorite (preset.getFullPathName()));
    EXPECT_EQ (storedFavourites(), juce::StringArray (preset.getFullPathName()));
    EXPECT_EQ (toggled, std::vector<juce::File> { preset });

    clickAt (list, { 10, 6 });
    EXPECT_FALSE (model.isFavorite (preset.getFullPathName()));
    EXPECT_TRUE (storedFavourites().isEmpty());
    EXPECT_EQ (toggled.size(), 2u);

    EXPECT_TRUE (clicked.empty()) << "a star click loads nothing";

    // Column 35 lies in the gap between the star and the name at 41. It already counts as the
    // name's side: the click selects and loads the row and leaves the star alone.
    clickAt (list, { 35, 20 });
    EXPECT_EQ (clicked, std::vector<juce::File> { preset });
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_EQ (toggled.size(), 2u);

    // In a low row the square reaches the bottom edge, as 2 + 14 = 16, whereas at height 40 there
    // are 5 pixels left below it.
    EXPECT_EQ (ZListBoxModel::getStarArea (16), juce::Rectangle<int> (2, 2, 14, 14));
    EXPECT_EQ (ZListBoxModel::getNameStart (40), 41);
}

TEST_F (ListFixture, TheStarTestIsCaseSensitiveWhileRemovalIgnoresCase)
{
    const auto preset = makeFile (root.getChildFile ("Lead.Y52Preset"));
    const auto otherCase = preset.getFullPathName().toUpperCase();
    settings.setValue (ZListBoxModel::favoritesKey, otherCase);
    model.loadFavorites();
    show (root);

    EXPECT_FALSE (model.isFavorite (preset.getFullPathName()));

    clickAt (list, { 20, 20 });
    // The star appears unset, so the click adds the exact path beside the upper-case one. Loading
    // would have merged the two, but adding keeps both.
    EXPECT_EQ (model.getFavorites(), (juce::StringArray { otherCase, preset.getFullPathName() }));

    clickAt (list, { 20, 20 });
    EXPECT_TRUE (model.getFavorites().isEmpty()) << "removing drops every entry equal ignoring case";
}

TEST_F (ListFixture, AnotherInstancesFavouritesSurviveAChangeHere)
{
    const auto mine = makeFile (root.getChildFile ("Mine.Y52Preset"));
    const auto theirs = makeFile (root.getChildFile ("Theirs.Y52Preset"));
    // Loaded while the file is still empty, so this model knows nothing of what the other instance
    // is about to store.
    model.loadFavorites();

    {
        // Another instance of the same user, started before this one changed anything.
        juce::PropertiesFile otherSettings (settingsFile, favouritesOptions());
        ZListBoxModel other (root);
        other.setSettings (&otherSettings);
        other.loadFavorites();
        other.addFavorite (theirs.getFullPathName());
        // Puts the other instance's list on disk at once, where this one can find it.
        otherSettings.saveIfNeeded();
    }

    // The file has to be read again before the new path is added. Writing the list in memory alone
    // would leave just this preset and lose the other one. The entries from the file come first,
    // then the new one.
    model.addFavorite (mine.getFullPathName());
    settings.saveIfNeeded();

    juce::PropertiesFile reread (settingsFile, favouritesOptions());
    juce::StringArray stored;
    stored.addLines (reread.getValue (ZListBoxModel::favoritesKey));
    EXPECT_EQ (stored, (juce::StringArray { theirs.getFullPathName(), mine.getFullPathName() }));
}

TEST_F (ListFixture, DoubleClicksAndDragsDescribeTheRowsFiles)
{
    const auto a = makeFile (root.getChildFile ("A.Y52Preset"));
    const auto b = makeFile (root.getChildFile ("B.Y52Preset"));
    show (root);

    std::vector<juce::File> doubleClicked;
    model.onDoubleClick = [&] (const juce::File& f) { doubleClicked.push_back (f); };
    // With rows 40 high, y = 60 falls in row 1, which is B, and x = 100 is well to the right of
    // the star.
    clickAt (list, { 100, 60 }, 2);
    EXPECT_EQ (doubleClicked, std::vector<juce::File> { b });

    juce::SparseSet<int> rows;
    // The range excludes its end, so { 0, 2 } means rows 0 and 1. Likewise { 5, 6 } below is row 5
    // alone, which does not exist here.
    rows.addRange ({ 0, 2 });
    const auto description = model.getDragSourceDescription (rows);
    ASSERT_NE (description.getDynamicObject(), nullptr);
    EXPECT_EQ (description["kind"].toString(), "files");
    ASSERT_NE (description["paths"].getArray(), nullptr);
    EXPECT_EQ (*description["paths"].getArray(), (juce::Array<juce::var> { a.getFullPathName(), b.getFullPathName() }));

    juce::SparseSet<int> none;
    none.addRange ({ 5, 6 });
    // JUCE's list box starts no drag when the description is void, so a selection without files
    // cannot be dragged.
    EXPECT_TRUE (model.getDragSourceDescription (none).isVoid());
}

TEST_F (ListFixture, EveryKeyIsConsumedWithOrWithoutAHandler)
{
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));

    std::vector<int> keys;
    // The handler returns false, yet the key still counts as used. Its answer does not decide
    // whether the key goes on to the parent component.
    list.onKeyPress = [&] (const juce::KeyPress& k) { keys.push_back (k.getKeyCode()); return false; };
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (keys, std::vector<int> { juce::KeyPress::leftKey });
}
