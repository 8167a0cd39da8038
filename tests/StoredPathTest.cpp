// The platform layer: the documents folder and stored preset names.

#include "platform/SharedDocuments.h"
#include "platform/StoredPath.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

TEST (SharedDocuments, FollowsHomeAndTheUsersDocumentsSetting)
{
    ScopedTestHome home;
    EXPECT_EQ (getSharedDocumentsFolder(), home.getFolder().getChildFile ("Documents"));

    home.getFolder().getChildFile ("Papers").createDirectory();
    // create() also makes the missing .config folder, so the text can be written next.
    home.getFolder().getChildFile (".config/user-dirs.dirs").create();
    home.getFolder().getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    // The same call gives a new answer within one process, so the setting must not be remembered
    // from the first call.
    EXPECT_EQ (getSharedDocumentsFolder(), home.getFolder().getChildFile ("Papers"));
}

TEST (StoredPath, SeparatorsConvertBothWays)
{
    EXPECT_EQ (storedNameToNativePath ("Sub\\Deeper\\My"), "Sub/Deeper/My");
    EXPECT_EQ (nativePathToStoredName ("Sub/Deeper/My"), "Sub\\Deeper\\My");
    EXPECT_EQ (storedNameToNativePath ("Default"), "Default");
}

TEST (StoredPath, StoredNamesResolveOnlyInsideTheRoot)
{
    // Nothing is created here, so names have to resolve without the files existing.
    const juce::File root ("/tmp/y52-root/Presets");

    struct Case { const char* stored; const char* expected; };
    // An empty expected path stands for an invalid File, the answer to a refused name. Refused are
    // the names with "." or ".." parts listed here and those with an empty part, from a leading,
    // doubled or trailing separator. "~" is an ordinary folder name, and the suffix is appended,
    // so "My.v2" keeps its ".v2".
    const Case cases[] {
        { "My", "/tmp/y52-root/Presets/My.Y52Preset" },
        { "Sub\\My", "/tmp/y52-root/Presets/Sub/My.Y52Preset" },
        { "Sub/My", "/tmp/y52-root/Presets/Sub/My.Y52Preset" },
        { "~\\My", "/tmp/y52-root/Presets/~/My.Y52Preset" },
        { "My.v2", "/tmp/y52-root/Presets/My.v2.Y52Preset" },
        { "..\\My", "" },
        { "Sub\\..\\..\\My", "" },
        { "..", "" },
        { ".", "" },
        { "", "" },
        { "\\My", "" },
        { "/etc/passwd", "" },
        { "Sub\\\\My", "" },
        { "Sub\\", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (resolveStoredName (root, c.stored, ".Y52Preset").getFullPathName(), c.expected) << c.stored;

    EXPECT_EQ (resolveStoredName (juce::File(), "My"), juce::File());
}

TEST (StoredPath, FilesBelowTheRootGiveTheirStoredName)
{
    const juce::File root ("/tmp/y52-root/Presets");

    EXPECT_EQ (storedNameForFile (root, root.getChildFile ("Sub/My.Y52Preset")), "Sub\\My");
    // Only the preset suffix is cut off, so other dots in a name stay.
    EXPECT_EQ (storedNameForFile (root, root.getChildFile ("My.v2.Y52Preset")), "My.v2");
    EXPECT_EQ (storedNameForFile (root, root.getChildFile (".x.Y52Preset")), ".x");
    EXPECT_EQ (storedNameForFile (root, root.getChildFile ("Sub.d/My")), "Sub.d\\My");
    // A file outside the root has no stored name and gives an empty string.
    EXPECT_EQ (storedNameForFile (root, juce::File ("/tmp/y52-root/Other/My.Y52Preset")), "");

    const auto file = root.getChildFile ("A/B/C.Y52Preset");
    // The two functions must undo each other, or a stored name would lead to another file.
    EXPECT_EQ (resolveStoredName (root, storedNameForFile (root, file), ".Y52Preset"), file);
}
