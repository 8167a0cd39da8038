// The preset folder's operations without any view: entries never replaced (links and letter
// case), protected and linked presets, unreadable presets and favourites files, new folders,
// long names, the list order and the folder listing. Runs without a display.

#include "PresetBrowserTestHelpers.h"
#include "presets/PresetFiles.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetPaths.h"
#include "presets/ZListBoxModel.h"
#include "ScopedTestHome.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

using namespace presettest;

namespace
{
// File access is checked against the effective user id, and id 0 passes permission checks that
// other users fail. Tests that expect such a refusal skip themselves when this returns true.
bool runsAsRoot() { return ::geteuid() == 0; }

// The target comes first, as in the system's symlink call, and it need not exist, so the same
// helper makes dangling links. An entry already at the second path makes create_symlink throw,
// which fails the test during its setup.
void link (const juce::File& target, const juce::File& at)
{
    std::filesystem::create_symlink (target.getFullPathName().toStdString(), at.getFullPathName().toStdString());
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
// leaves the zeroed struct and gives 0, which equals none of the modes expected below. A link is
// followed, so its target's mode is returned.
mode_t modeOf (const juce::File& file)
{
    struct stat info {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

// Reads the file as text, which suits the short plain contents written by preset(). State blocks
// are binary and are compared through readBytes instead. A missing file reads as an empty string,
// so it cannot pass for an untouched one.
juce::String bytesOf (const juce::File& file)
{
    return file.loadFileAsString();
}

/** A preset root in a fresh HOME and a library over it. */
struct LibraryFixture : public ::testing::Test
{
    // Runs after all members are set up: the library is built over a root that does not exist yet,
    // and the folder is made only here.
    LibraryFixture() { root.createDirectory(); }

    // The text is written as it stands and is not a state block. That is enough for tests about
    // names, links and modes; a test that needs readable preset data takes it from block().
    juce::File preset (const juce::String& name, const juce::String& text = "preset")
    {
        return makeFile (root.getChildFile (name), text);
    }

    // The marker goes inside the root element, so block ("<EXTRA/>") is still a state of the same
    // kind but has other bytes than block(). Saving it over a preset is therefore a real change.
    juce::MemoryBlock block (const juce::String& marker = {}) const
    {
        return StateTestHelpers::blockFromXml ("<Y52><PARAM id=\"gq_y52_threshold_sldr\" value=\"-10\"/>" + marker + "</Y52>");
    }

    // Declaration order matters here: home must be in place before root asks it for its folder,
    // and root before the library takes it.
    ScopedTestHome home;
    juce::File root { home.getFolder().getChildFile ("Presets") };
    PresetLibrary library { root };
};
} // namespace

//==============================================================================
TEST_F (LibraryFixture, ALinkIsAnEntryOfItsOwnAndNoMoveReplacesAnother)
{
    const auto target = preset ("B.Y52Preset", "contents of B");
    const auto linked = root.getChildFile ("A.Y52Preset");
    link (target, linked);

    // If the comparison followed links, the rename below would look like B being renamed to
    // itself, and the rule against replacing an entry would not apply to it.
    EXPECT_FALSE (PresetFiles::isSameFile (linked, target)) << "the link and its target are two entries";
    EXPECT_TRUE (PresetFiles::isSameFile (linked, linked));

    const auto result = library.renamePreset (linked, "B");
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.message, "A file with that name already exists.");
    EXPECT_EQ (bytesOf (target), "contents of B");
    // Moving the link over B would have left a link under B's name, so the type of both entries is
    // checked as well as the contents.
    EXPECT_FALSE (target.isSymbolicLink());
    EXPECT_TRUE (linked.isSymbolicLink());

    // A dangling link is an entry too: nothing moves or copies over it.
    const auto dangling = root.getChildFile ("Gone.Y52Preset");
    // The usual existence test follows links and reports nothing for this path, so code that
    // relied on it would take the name for free and replace the link.
    link (root.getChildFile ("Nowhere.Y52Preset"), dangling);
    const auto source = preset ("C.Y52Preset", "contents of C");

    // The two file operations are tried directly and then through the library's rename. Each must
    // refuse without consuming the source, because the next attempt uses the same file.
    EXPECT_FALSE (PresetFiles::moveWithoutReplacing (source, dangling));
    EXPECT_FALSE (PresetFiles::copyWithoutReplacing (source, dangling));
    EXPECT_FALSE (library.renamePreset (source, "Gone").ok);
    EXPECT_TRUE (dangling.isSymbolicLink());
    EXPECT_EQ (bytesOf (source), "contents of C");

    // A change of letter case alone still renames.
    const auto renamed = library.renamePreset (source, "c");
    // On a file system that ignores case, the new name "c" already finds an entry, namely the
    // preset being renamed. The refusal must let that one case through, while on other systems "c"
    // is simply free.
    ASSERT_TRUE (renamed.ok);
    EXPECT_EQ (renamed.file.getFileName(), "c.Y52Preset");
    EXPECT_EQ (bytesOf (renamed.file), "contents of C");
}

TEST_F (LibraryFixture, DroppedAndRenamedFoldersNeverReplaceAnEntry)
{
    // The folder to drop is called Mix, and the target already holds a dangling link of that name.
    // A check for an existing directory alone would miss it.
    const auto folder = makeFolder (root.getChildFile ("Mix"));
    makeFile (folder.getChildFile ("P.Y52Preset"), "p");
    const auto target = makeFolder (root.getChildFile ("Target"));
    link (root.getChildFile ("Nowhere"), target.getChildFile ("Mix"));

    // The move is tried first, then the copy. The refused move must leave the folder where it is,
    // or the copy would have nothing to work on.
    for (const bool copy : { false, true })
    {
        const auto result = library.dropFolder (folder, target, copy);
        EXPECT_FALSE (result.ok) << copy;
        EXPECT_EQ (result.message, "A folder with the same name already exists here.");
    }

    EXPECT_TRUE (target.getChildFile ("Mix").isSymbolicLink());
    EXPECT_EQ (bytesOf (folder.getChildFile ("P.Y52Preset")), "p");

    const auto other = makeFolder (root.getChildFile ("Other"));
    EXPECT_EQ (library.renameFolder (folder, "Other").message, "A folder with that name already exists.");
    EXPECT_TRUE (other.isDirectory());
    EXPECT_TRUE (folder.getChildFile ("P.Y52Preset").existsAsFile());
}

//==============================================================================
TEST_F (LibraryFixture, AProtectedPresetIsNotOverwrittenAndKeepsItsMode)
{
    // Decided from the mode, so the super-user (who passes every access check) is refused too.
    const auto protectedPreset = preset ("Locked.Y52Preset", "locked");
    ::chmod (protectedPreset.getFullPathName().toRawUTF8(), 0444);

    // The contents are checked along with the mode, so a refusal that first made the file
    // writable, or wrote part of it, would be noticed.
    const auto result = library.overwrite (protectedPreset, block());
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.title, "Error whilst saving");
    EXPECT_EQ (result.message, "Couldn't overwrite the selected preset!");
    EXPECT_EQ (bytesOf (protectedPreset), "locked");
    EXPECT_EQ (modeOf (protectedPreset), 0444u);

    // A writable preset is replaced and keeps its own permission bits.
    const auto shared = preset ("Shared.Y52Preset", "old");
    ::chmod (shared.getFullPathName().toRawUTF8(), 0640);
    // A new file commonly gets 0644 under a umask of 022. With 0640, a replacement that lost the
    // old file's mode would therefore show.
    ASSERT_TRUE (library.overwrite (shared, block()).ok);
    EXPECT_EQ (StateTestHelpers::readBytes (shared), block());
    EXPECT_EQ (modeOf (shared), 0640u);
}

TEST_F (LibraryFixture, APresetWritableByItsModeButNotByThisUserIsRefused)
{
    if (runsAsRoot())
        GTEST_SKIP() << "the super-user may write any file whose mode grants writing to anyone";

    // For the owner only the owner's bits count, here read alone, even if the user is also in the
    // group. A test for any write bit in the mode would let this file pass, so the user's own
    // access has to be asked as well. The 0444 preset above covers the opposite case, where the
    // mode alone must refuse.
    const auto notMine = preset ("Group.Y52Preset", "theirs");
    ::chmod (notMine.getFullPathName().toRawUTF8(), 0464); // group may write, the owner may not
    EXPECT_FALSE (library.overwrite (notMine, block()).ok);
    EXPECT_EQ (bytesOf (notMine), "theirs");
}

TEST_F (LibraryFixture, OverwritingALinkedPresetWritesItsTargetInsideTheRoot)
{
    const auto original = makeFile (root.getChildFile ("Library/Original.Y52Preset"), "old");
    const auto linked = root.getChildFile ("Linked.Y52Preset");
    link (original, linked);

    // The new data has to reach the file behind the link. Putting a new file at the link's own
    // path would turn the link into a separate preset and leave the original with its old
    // contents.
    ASSERT_TRUE (library.overwrite (linked, block()).ok);
    EXPECT_TRUE (linked.isSymbolicLink()) << "the link stays a link";
    EXPECT_EQ (StateTestHelpers::readBytes (original), block());

    // A link that leads out of the root is not written through, nor replaced.
    const auto outside = makeFile (home.getFolder().getChildFile ("Elsewhere/Outside.Y52Preset"), "outside");
    const auto escape = root.getChildFile ("Escape.Y52Preset");
    link (outside, escape);

    // Both ways of getting this wrong are covered: following the link would change the file
    // outside, and replacing the link would leave an ordinary file in the root.
    EXPECT_FALSE (library.overwrite (escape, block()).ok);
    EXPECT_TRUE (escape.isSymbolicLink());
    EXPECT_EQ (bytesOf (outside), "outside");
}

//==============================================================================
TEST_F (LibraryFixture, OnlyAStateBlockOfThisPlugInReadsAsAPreset)
{
    const auto good = root.getChildFile ("Good.Y52Preset");
    StateTestHelpers::writeBlock (good, block());
    // The valid bytes are read back from disk, so the damaged files below are made from exactly
    // what a saved preset holds.
    const auto valid = StateTestHelpers::readBytes (good);

    const auto truncated = root.getChildFile ("Truncated.Y52Preset");
    // The first half is untouched, so the file begins like a good preset and only its missing end
    // gives it away.
    truncated.replaceWithData (valid.getData(), valid.getSize() / 2);

    const auto foreign = root.getChildFile ("Foreign.Y52Preset");
    // This is a well-formed state block, but its root element is OTHER where the presets here have
    // Y52, so unpacking it without an error is not enough.
    StateTestHelpers::writeBlock (foreign, StateTestHelpers::blockFromXml ("<OTHER><PARAM id=\"x\" value=\"1\"/></OTHER>"));

    const auto huge = root.getChildFile ("Huge.Y52Preset");
    {
        // The braces close the stream, and so write out its buffer, before the file is stretched.
        // The result starts with a complete valid preset and goes on with zero bytes up to
        // 104,857,600, so a reader that looked only at the beginning would accept it.
        juce::FileOutputStream out (huge);
        out.write (valid.getData(), valid.getSize());
    }
    ::truncate (huge.getFullPathName().toRawUTF8(), 100 * 1024 * 1024); // sparse: costs no disk

    const auto empty = root.getChildFile ("Empty.Y52Preset");
    ASSERT_TRUE (empty.create());

    // The last two entries are not damaged files at all: one is a folder with a preset's
    // extension, the other a path where nothing was ever created. They must give the same warning
    // as the rest.
    const juce::File unreadable[] = { empty, truncated, preset ("Garbage.Y52Preset", "garbage"),
                                      foreign, huge, makeFolder (root.getChildFile ("Folder.Y52Preset")),
                                      root.getChildFile ("Deleted.Y52Preset") };

    for (const auto& file : unreadable)
    {
        // A new block for each file, so an empty one after the call shows that a refused read
        // hands over no partial data.
        juce::MemoryBlock data;
        const auto result = library.readPreset (file, data);
        EXPECT_FALSE (result.ok) << file.getFileName();
        EXPECT_TRUE (result.needsWarning());
        EXPECT_EQ (result.message, "Couldn't read the preset '" + PresetPaths::displayName (file) + "'.");
        EXPECT_TRUE (data.isEmpty());
    }

    juce::MemoryBlock data;
    // The counterpart to the refusals: an intact file is accepted, and the caller gets all of its
    // bytes unchanged.
    EXPECT_TRUE (library.readPreset (good, data).ok);
    EXPECT_EQ (data, valid);
}

//==============================================================================
TEST_F (LibraryFixture, ANewFolderThatCannotBeMadeMakesNothing)
{
    // A file where the base folder should be fails even for the super-user.
    const auto notAFolder = preset ("Plain.Y52Preset");
    const auto result = library.newFolder (notAFolder);
    EXPECT_FALSE (result.ok);
    // Unlike an unreadable preset, this failure asks for no warning. The caller can tell it only
    // from ok and from the empty file in the result.
    EXPECT_FALSE (result.needsWarning());
    EXPECT_EQ (result.file, juce::File());

    // The home folder is the root's parent and is writable, so it is the root's boundary that
    // refuses here and not the file system.
    EXPECT_FALSE (library.newFolder (home.getFolder()).ok) << "outside the root";

    // Twice in one folder: New Folder, then New Folder (2).
    EXPECT_EQ (library.newFolder (root).file.getFileName(), "New Folder");
    EXPECT_EQ (library.newFolder (root).file.getFileName(), "New Folder (2)");
}

TEST_F (LibraryFixture, ANewFolderInAReadOnlyFolderFails)
{
    if (runsAsRoot())
        GTEST_SKIP() << "the super-user may create folders in a read-only folder";

    const auto locked = makeFolder (root.getChildFile ("Locked"));
    ::chmod (locked.getFullPathName().toRawUTF8(), 0555);
    // This is an EXPECT on purpose: an ASSERT would leave the test on failure and skip the chmod
    // below that makes the folder writable again.
    EXPECT_FALSE (library.newFolder (locked).ok);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);
    EXPECT_TRUE (locked.findChildFiles (juce::File::findDirectories, false).isEmpty());
}

//==============================================================================
TEST_F (LibraryFixture, LongNamesFitTheNameLimitWithTheTemporaryBesideThem)
{
    // The three names come to 300, 280 and 300 bytes, all above the 255 bytes that common file
    // systems allow for a name. The limit has to be counted in bytes: the Japanese name has just
    // 100 characters and would pass a limit of 255 characters.
    juce::String japanese, emoji;
    for (int i = 0; i < 100; ++i)
        japanese += juce::String::charToString ((juce::juce_wchar) 0x3042); // three bytes each
    for (int i = 0; i < 70; ++i)
        emoji += juce::String::charToString ((juce::juce_wchar) 0x1F3B5); // four bytes each

    for (const auto& typed : { japanese, emoji, juce::String::repeatedString ("a", 300) })
    {
        const auto legal = PresetLibrary::legalName (typed);
        EXPECT_LE ((int) legal.getNumBytesAsUTF8(), PresetLibrary::maximumNameBytes);
        // A cut in the middle of a multi-byte character would leave a broken last character, and
        // the result would no longer be a beginning of the typed name.
        EXPECT_TRUE (typed.startsWith (legal)) << "cut at a character boundary";

        // Saved twice (the second gets a number), then each saved over: every write fits.
        const auto first = library.saveAs (root, typed, block());
        // The same name again, so this file's name also carries a number. The number has to fit
        // beside the already shortened name.
        const auto second = library.saveAs (root, typed, block());
        ASSERT_TRUE (first.ok && second.ok) << typed;
        EXPECT_EQ (first.file.getFileName(), legal + ".Y52Preset");
        EXPECT_TRUE (library.overwrite (first.file, block ("<EXTRA/>")).ok);
        EXPECT_TRUE (library.overwrite (second.file, block ("<EXTRA/>")).ok);

        // Rename cuts by the same limit: a longer name comes to the first preset's and is refused.
        EXPECT_EQ (library.renamePreset (second.file, typed + "x").message, "A file with that name already exists.");

        // The extra byte in front makes the name differ from the first preset's even after the
        // cut. It also shifts every following character by one byte, so the limit falls at another
        // point within the multi-byte characters.
        const auto renamed = library.renamePreset (second.file, "b" + typed);
        ASSERT_TRUE (renamed.ok);
        EXPECT_LE ((int) renamed.file.getFileNameWithoutExtension().getNumBytesAsUTF8(), PresetLibrary::maximumNameBytes);
        EXPECT_TRUE (library.overwrite (renamed.file, block()).ok) << "a renamed preset can be saved over";
    }
}

//==============================================================================
TEST (PresetListOrder, MatchesTheExchangeSortIncludingEqualNames)
{
    // The exchange sort that the list has always used: k - 1 passes, swap on equal or greater.
    const auto exchangeSort = [] (juce::StringArray list) {
        // Swapping equal names makes their final order depend on the length of the list. Two equal
        // names 1, 2 get one pass and end as 2, 1. Three get two passes: 1, 2, 3 becomes 2, 3, 1
        // and then 3, 1, 2. Neither a stable sort nor a plain reversal gives this. An empty list
        // makes the bound -1, so no pass runs.
        for (int pass = 0; pass < list.size() - 1; ++pass)
            for (int j = 1; j < list.size(); ++j)
                if (PresetPaths::displayName (list[j - 1]).compareIgnoreCase (PresetPaths::displayName (list[j])) >= 0)
                    list.strings.swap (j - 1, j);
        return list;
    };

    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // trial comes back on every run.
    std::mt19937 random (7);
    // The names include pairs equal except for case, names that begin like others, and an
    // underscore against a letter, so ties and close comparisons come up often.
    const char* names[] = { "a", "A", "b", "B", "ab", "a_b", "abc", "Pad 9", "pad 9" };

    for (int trial = 0; trial < 400; ++trial)
    {
        juce::StringArray paths;
        // Gives 0 to 11 entries, so empty and single-entry lists are covered too. The folder digit
        // below tells equal names apart, which makes their order visible in the paths.
        const int count = (int) (random() % 12);
        for (int i = 0; i < count; ++i)
            paths.add ("/p/" + juce::String ((int) (random() % 5)) + "/" + names[random() % std::size (names)] + ".Y52Preset");

        // Both sorts must start from the same order, since the order of equal names depends on it.
        // The reference sort takes its list by value for the same reason.
        auto sorted = paths;
        PresetLibrary::sortByDisplayName (sorted);
        ASSERT_EQ (sorted, exchangeSort (paths)) << paths.joinIntoString (" ");
    }
}

TEST_F (LibraryFixture, AFolderIsListedAfreshOnlyWhenItChanged)
{
    preset ("B.Y52Preset");
    preset ("default.Y52Preset");
    preset (".hidden.Y52Preset");
    preset ("Notes.txt");
    // The default preset comes first although "B" sorts before it by name. The hidden file and the
    // text file are left out.
    EXPECT_EQ (library.listPresets (root), (juce::StringArray { root.getChildFile ("default.Y52Preset").getFullPathName(),
                                                               root.getChildFile ("B.Y52Preset").getFullPathName() }));

    // Older than the file system's timestamp tick: the next listing comes from memory.
    juce::Thread::sleep (150);
    EXPECT_EQ (library.listPresets (root).size(), 2);

    const auto added = preset ("A.Y52Preset");
    // The list is now default, A, B, so the new preset is at index 1. A remembered listing would
    // still have B there.
    EXPECT_EQ (library.listPresets (root)[1], added.getFullPathName()) << "an added preset is listed at once";

    added.deleteFile();
    EXPECT_EQ (library.listPresets (root).size(), 2) << "and a removed one is gone at once";
    EXPECT_TRUE (library.listPresets (root.getChildFile ("Missing")).isEmpty());
}

//==============================================================================
TEST_F (LibraryFixture, CopyingAFolderCopiesEachRealFolderOnceAndNothingOutside)
{
    // A diamond of links (each level linking twice to the next), a loop, and a link out of the root.
    const auto source = makeFolder (root.getChildFile ("Source"));
    auto level = source;
    // Each level doubles the ways to reach the next: 2 paths lead to Level0, 4 to Level1 and 4096
    // to Level11. A copy that followed every link without remembering the folders it had visited
    // would make 2 + 4 + ... + 4096 = 8190 level folders, even before the loop.
    for (int depth = 0; depth < 12; ++depth)
    {
        const auto next = makeFolder (root.getChildFile ("Level" + juce::String (depth)));
        makeFile (next.getChildFile ("P" + juce::String (depth) + ".Y52Preset"));
        link (next, level.getChildFile ("left"));
        link (next, level.getChildFile ("right"));
        level = next;
    }
    // The last level leads back to the start, so a copy that does not recognise visited folders
    // would never finish.
    link (source, level.getChildFile ("loop"));
    link (makeFolder (home.getFolder().getChildFile ("System")), source.getChildFile ("system"));
    makeFile (home.getFolder().getChildFile ("System/Foreign.Y52Preset"));

    const auto copy = root.getChildFile ("Copy");
    // The root is passed as the boundary for links. Leaving out a repeated folder, the loop or the
    // link to the outside is not a failure, so the result is still true.
    EXPECT_TRUE (PresetFiles::copyFolder (source, copy, root));

    const auto copied = copy.findChildFiles (juce::File::findFiles, true, "*.Y52Preset");
    EXPECT_EQ (copied.size(), 12) << "each level's preset once";
    EXPECT_FALSE (copy.getChildFile ("system").exists());
}

//==============================================================================
/** A model over a favourites file in a fresh HOME; no list box. */
struct FavouritesFixture : public LibraryFixture
{
    FavouritesFixture()
    {
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // A positive delay lets a PropertiesFile put off its write to a timer, so a value set on
        // it is not necessarily on disk yet.
        options.millisecondsBeforeSaving = 200;
        model.onFavoritesWriteFailed = [this] { ++writeFailures; };
        model.onFavoritesKeptAside = [this] (const juce::File& aside) { asides.add (aside); };
    }

    // The file has a folder of its own beside the preset root, so a test can remove that folder
    // and put something else in its place without touching the presets.
    juce::File settingsFile { home.getFolder().getChildFile ("settings/Favourites.settings") };
    juce::PropertiesFile::Options options;
    ZListBoxModel model { root };
    int writeFailures = 0;
    juce::Array<juce::File> asides;
};

TEST_F (FavouritesFixture, AnUnreadableFavouritesFileIsKeptAsideNotOverwritten)
{
    const auto favourite = preset ("Star.Y52Preset").getFullPathName();

    // Cut off, not a settings file at all, a settings file of something else,
    // and two that the framework's parser never returns from or crashes on (an
    // instruction before text, nesting far deeper than any settings file).
    juce::String deep;
    // Gives 30,000 opened elements, one inside the other and none closed.
    for (int i = 0; i < 30000; ++i)
        deep << "<a>";
    for (const juce::String text : { juce::String ("<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"favoritePresets\" val"),
                                     juce::String ("garbage"), juce::String ("<OTHER/>"),
                                     juce::String ("<PROPERTIES><?a?>x</PROPERTIES>"), deep })
    {
        makeFile (settingsFile, text);
        const auto stored = bytesOf (settingsFile);

        // An output of openFavourites: it receives the path where the unreadable file was put. It
        // is declared anew for each text, so a path from an earlier pass cannot satisfy the check.
        juce::File aside;
        auto settings = PresetLibrary::openFavourites (settingsFile, options, aside);
        ASSERT_NE (aside, juce::File()) << text;
        EXPECT_EQ (bytesOf (aside), stored) << "the unreadable file is kept as it was";

        // The model gets a plain pointer while this loop owns the settings. The pointer is taken
        // back at the end of each pass, before the settings are destroyed.
        model.setSettings (settings.get());
        model.loadFavorites();
        model.addFavorite (favourite);
        // Adding a favourite changes the new settings, and that must not reach the copy kept
        // aside.
        EXPECT_EQ (bytesOf (aside), stored);
        EXPECT_TRUE (settings->isValidFile());
        model.setSettings (nullptr);
    }

    EXPECT_EQ (settingsFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.unreadable*").size(), 5)
        << "no aside copy replaces another";
}

TEST_F (FavouritesFixture, AFavouritesFileSpoiltWhileOpenIsKeptAsideAndTheListGoesOn)
{
    const auto first = preset ("First.Y52Preset").getFullPathName();
    const auto second = preset ("Second.Y52Preset").getFullPathName();

    juce::File aside;
    auto settings = PresetLibrary::openFavourites (settingsFile, options, aside);
    model.setSettings (settings.get());
    model.addFavorite (first);

    makeFile (settingsFile, "<PROPERTIES><VALUE name=\"favoritePresets\" val"); // another hand cut it off
    // The model looks at the file again when it changes the list. Taking the cut-off text for an
    // empty list would lose the first favourite, and writing straight over it would lose the text.
    model.addFavorite (second);

    ASSERT_EQ (asides.size(), 1);
    EXPECT_EQ (bytesOf (asides[0]), "<PROPERTIES><VALUE name=\"favoritePresets\" val");
    EXPECT_EQ (model.getFavorites(), (juce::StringArray { first, second }));

    // Text the framework's parser would never return from is not read back either.
    makeFile (settingsFile, "<PROPERTIES><?a?>x</PROPERTIES>");
    // Two changes, but just one more copy set aside: once the spoilt file has been moved away, the
    // next change no longer meets it.
    model.removeFavorite (second);
    model.addFavorite (second);
    ASSERT_EQ (asides.size(), 2);
    EXPECT_EQ (model.getFavorites(), (juce::StringArray { first, second }));

    // A second settings object reads the file from disk, so this checks what was really written:
    // one path per line in the order of the list.
    juce::PropertiesFile reread (settingsFile, options);
    EXPECT_EQ (reread.getValue (ZListBoxModel::favoritesKey), first + "\n" + second);
}

TEST_F (FavouritesFixture, AFailedFavouritesWriteIsReportedOnceAndTheStarsStay)
{
    const auto stored = preset ("Stored.Y52Preset").getFullPathName();
    const auto a = preset ("A.Y52Preset").getFullPathName();
    const auto b = preset ("B.Y52Preset").getFullPathName();

    {
        // A readable file that refuses writes: reading it back must not drop the new stars.
        juce::PropertiesFile writable (settingsFile, options);
        writable.setValue (ZListBoxModel::favoritesKey, stored);
        // The value must be on disk now, because the next settings object reads the file when it
        // is constructed.
        ASSERT_TRUE (writable.saveIfNeeded());

        auto readOnly = options;
        // With doNotSave the settings load normally but every save fails, whoever runs the test.
        // The file keeps only the stored entry, so reading it back after a failed write must not
        // replace the longer list in memory.
        readOnly.doNotSave = true;
        juce::PropertiesFile settings (settingsFile, readOnly);
        model.setSettings (&settings);
        model.loadFavorites();

        model.addFavorite (a);
        model.addFavorite (b);
        EXPECT_EQ (writeFailures, 1);
        EXPECT_EQ (model.getFavorites(), (juce::StringArray { stored, a, b }));
        model.setSettings (nullptr);
    }

    // A file where the settings folder should be: no write can succeed, even for the super-user.
    settingsFile.getParentDirectory().deleteRecursively();
    // With a plain file under the folder's name, the folder cannot be created and the settings
    // file has nowhere to go.
    makeFile (settingsFile.getParentDirectory(), "in the way");
    juce::PropertiesFile settings (settingsFile, options);
    model.setSettings (&settings);
    model.addFavorite (a);
    // The settings object is a new one, yet the count stays at 1: the model itself remembers that
    // the failure has been reported.
    EXPECT_EQ (writeFailures, 1) << "reported once until a write succeeds";
    EXPECT_TRUE (model.isFavorite (a));

    // Once writing works again, the file is written.
    settingsFile.getParentDirectory().deleteFile();
    // The file in the way is gone, so this change can create the folder again and save.
    model.removeFavorite (b);
    EXPECT_EQ (writeFailures, 1);
    EXPECT_TRUE (settingsFile.existsAsFile());
}
