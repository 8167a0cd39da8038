// The preset root, the Default preset every new instance starts from, and the
// listing of the root.

#include "presets/PresetStore.h"
#include "processor/ParameterIds.h"
#include "ScopedTestHome.h"
#include "ScopedWrapperType.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using H = StateTestHelpers;
const juce::String extra = product::extraType;

class PresetStoreTest : public ::testing::Test
{
protected:
    // Asked afresh on every call, so it follows whichever ScopedTestHome is in force, including
    // one made inside a test.
    juce::File root() const { return PresetStore::getPresetRoot(); }

    /** A preset file holding only a threshold value and, if given, one EXTRA entry. */
    void writePreset (const juce::String& name, float threshold, const juce::String& extraXml = {}) const
    {
        // The extra text is pasted unescaped after the PARAM element, so it has to be well-formed
        // XML.
        H::writeBlock (root().getChildFile (name),
                       H::blockFromXml ("<Y52><PARAM id=\"gq_y52_threshold_sldr\" value=\"" + juce::String (threshold)
                                        + "\"/>" + extraXml + "</Y52>"));
    }

    // Paths are relative to the root instead of bare names, so a file listed from a subfolder
    // would show its folder and fail the comparison.
    static juce::StringArray namesOf (const juce::Array<juce::File>& files)
    {
        juce::StringArray names;
        for (const auto& f : files)
            names.add (f.getRelativePathFrom (PresetStore::getPresetRoot()));
        return names;
    }

    // Being a fixture member, it is in place before the test body runs and outlives the processors
    // created there, so each test starts with a home of its own.
    ScopedTestHome home;
};
} // namespace

TEST_F (PresetStoreTest, RootIsBelowTheDocumentsFolder)
{
    EXPECT_EQ (root(), home.getFolder().getChildFile ("Documents/Korvex Tessavo/Y52 Drezo/Presets"));
    EXPECT_EQ (PresetStore().getRootFolder(), root());
}

TEST_F (PresetStoreTest, FirstConstructionWritesTheDefaultPresetAndStartsFromIt)
{
    PluginProcessor p;

    const auto file = root().getChildFile ("Default.Y52Preset");
    ASSERT_TRUE (file.existsAsFile());
    // The entries are compared as a whole list, so an additional entry written to the file would
    // fail as well.
    EXPECT_EQ (H::extraEntriesOfFile (file), (H::Entries { { ids::presetName, "Default" }, { ids::width, "962.0" } }));

    // The file holds the default parameter values, as a plain state block.
    const auto xml = StateBlock::readFile (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", ids::threshold)->getDoubleAttribute ("value"), -10.0);

    EXPECT_EQ (p.getExtraValue (ids::presetName, extra).toString(), "Default");
    EXPECT_EQ ((double) p.getExtraValue (ids::width, extra), 962.0);
    // The new instance's state must match the file byte for byte, which shows that it starts from
    // the preset as written and adds nothing of its own.
    EXPECT_EQ (H::saveState (p), H::readBytes (file));
    // Loading the start preset must not leave a step that the user could undo.
    EXPECT_FALSE (p.undoManager.canUndo());

    // No leftovers beside it.
    EXPECT_EQ (root().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetStoreTest, ExistingDefaultIsLoadedAndLeftUntouched)
{
    // -31 differs from the parameter's default of -10, so finding it in the processor proves that
    // the file was loaded.
    writePreset ("Default.Y52Preset", -31.0f, R"(<EXTRA id="gq_y52_theme_btn" value="2"/>)");
    const auto before = H::readBytes (root().getChildFile ("Default.Y52Preset"));

    PluginProcessor p;

    EXPECT_EQ (H::readBytes (root().getChildFile ("Default.Y52Preset")), before);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::threshold), -31.0f);
    // The file's entries replace the whole set: neither a preset name nor a width is filled in
    // when the file lacks them.
    EXPECT_EQ (H::extraEntriesOf (p), (H::Entries { { ids::theme, "2" } }));
}

TEST_F (PresetStoreTest, ExactlyOneDefaultIsUsedWhateverItsLetterCase)
{
    struct Case { juce::StringArray files; const char* loaded; };
    // The exact spelling wins even when another sorts before it, as "DEFAULT" does in the second
    // case. Without it the first name is taken: "dEFAULT" comes before "default" because 'E' sorts
    // before 'e'. The cases with several files need a file system that tells names apart by case.
    const Case cases[] {
        { { "default.y52preset" }, "default.y52preset" },
        { { "DEFAULT.Y52Preset", "Default.Y52Preset", "default.Y52PRESET" }, "Default.Y52Preset" },
        { { "default.Y52Preset", "dEFAULT.Y52Preset" }, "dEFAULT.Y52Preset" }, // first in name order
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh home, so the files of an earlier case cannot be picked up.
        ScopedTestHome caseHome;
        // Every file carries its own name as the stored preset name, so the value read from the
        // processor tells which one was loaded.
        for (int i = 0; i < c.files.size(); ++i)
            writePreset (c.files[i], -20.0f - (float) i, "<EXTRA id=\"gq_y52_presetname\" value=\"" + c.files[i] + "\"/>");

        PluginProcessor p;

        EXPECT_EQ (p.getExtraValue (ids::presetName, extra).toString(), c.loaded);
        EXPECT_EQ (namesOf (p.presetStore.listPresetFiles()).size(), c.files.size()) << "nothing was written";
        EXPECT_EQ (PresetStore::findDefaultPreset (p.presetStore.listPresetFiles()).getFileName(), c.loaded);
    }
}

TEST_F (PresetStoreTest, DeletedDefaultIsWrittenAgainFromTheNewDefaultState)
{
    {
        // The scope ends this instance before the file is deleted. Its -44 lives in memory alone,
        // and the second instance must start at the default -10, not at the last value used.
        PluginProcessor first;
        H::setPlain (first, ids::threshold, -44.0f);
    }
    const auto file = root().getChildFile ("Default.Y52Preset");
    ASSERT_TRUE (file.deleteFile());

    PluginProcessor second;
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FLOAT_EQ (H::getPlain (second, ids::threshold), -10.0f);
    EXPECT_EQ (H::extraEntriesOfFile (file).size(), 2u);
}

TEST_F (PresetStoreTest, UnreadableDefaultIsNeitherLoadedNorReplaced)
{
    const auto file = root().getChildFile ("Default.Y52Preset");
    // The folder is made by hand because no processor has run yet to create it.
    root().createDirectory();
    file.replaceWithText ("not a state block");

    PluginProcessor p;

    EXPECT_EQ (file.loadFileAsString(), "not a state block");
    // This is the text returned for an entry that does not exist, so nothing from a preset has
    // reached the state.
    EXPECT_TRUE (p.getExtraValue (ids::presetName, extra).toString() == PluginProcessor::invalidTreeText);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::threshold), -10.0f);
}

TEST_F (PresetStoreTest, UnderAaxTheConstructorLeavesTheFolderAlone)
{
    // Set before the processor is constructed, because the constructor acts on it. It stays in
    // force to the end of the test, so the later call to startFromDefaultPreset() also runs under
    // AAX and still writes the file.
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor p;

    EXPECT_FALSE (root().exists());
    EXPECT_TRUE (p.getExtraValue (ids::presetName, extra).toString() == PluginProcessor::invalidTreeText);

    // The editor does it later; it then behaves as outside AAX.
    p.startFromDefaultPreset();
    EXPECT_TRUE (root().getChildFile ("Default.Y52Preset").existsAsFile());
    EXPECT_EQ (p.getExtraValue (ids::presetName, extra).toString(), "Default");
}

TEST_F (PresetStoreTest, ListingHoldsTheRootsPresetsAndRemovesOnlyAbandonedTemporaries)
{
    PluginProcessor p; // writes Default.Y52Preset

    // Age separates an abandoned temporary from one still being written: ten minutes old is
    // removed, a current one is kept.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (10);
    // The time is set after the text is written, since writing would bring it back to the present.
    // Parent folders are created on demand for the file in Sub.
    const auto make = [this] (const juce::String& name, juce::Time modified)
    {
        const auto f = root().getChildFile (name);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("x");
        f.setLastModificationTime (modified);
        return f;
    };

    const auto now = juce::Time::getCurrentTime();
    // Both have the form of a temporary: a leading dot, then "_temp" and hexadecimal digits, with
    // an optional counter such as the "_2" in the next name.
    const auto abandoned = make (".Default_temp1f2e3d4c.Y52Preset", old);
    const auto abandonedAgain = make (".My_temp9_2.Y52Preset", old);
    const auto inFlight = make (".My_tempa0b1c2d3.Y52Preset", now);
    const auto hiddenUserPreset = make (".x.Y52Preset", old);
    // Contains "_temp" as well, but "late" follows, and 'l' is no hexadecimal digit, so it counts
    // as a user's file despite its age.
    const auto userTempLookalike = make (".my_template.Y52Preset", old);
    make ("My.Y52Preset", old);
    make ("other.y52preset", old);
    make ("My.Y52Preset.bak", old);
    make ("Sub/Deep.Y52Preset", old);

    // The file in flight is left out of the list though it stays on disk. The .bak file and the
    // one in Sub are left out too, while "other.y52preset" is listed, so the extension matches in
    // either letter case.
    EXPECT_EQ (namesOf (p.presetStore.listPresetFiles()),
               (juce::StringArray { ".my_template.Y52Preset", ".x.Y52Preset", "Default.Y52Preset", "My.Y52Preset",
                                    "other.y52preset" }));

    EXPECT_FALSE (abandoned.exists());
    EXPECT_FALSE (abandonedAgain.exists());
    EXPECT_TRUE (inFlight.exists());
    EXPECT_TRUE (hiddenUserPreset.exists());
    EXPECT_TRUE (userTempLookalike.exists());
    EXPECT_TRUE (root().getChildFile ("My.Y52Preset.bak").exists());
}

TEST_F (PresetStoreTest, TemporaryNamesAreRecognisedAsTheFrameworkMakesThem)
{
    // Names taken from the framework itself, for targets of several shapes.
    root().createDirectory();
    for (const juce::String target : { "Default.Y52Preset", "My 2.Y52Preset", "a.b.Y52Preset", "x1.y52preset" })
    {
        const auto file = root().getChildFile (target);
        // The framework puts a random number into each name, so repeating covers digit strings of
        // different content.
        for (int i = 0; i < 50; ++i)
        {
            juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
            EXPECT_TRUE (PresetStore::isSafeReplacementTemporaryName (temporary.getFile().getFileName()))
                << temporary.getFile().getFileName();
        }
    }

    // Each name breaks the pattern in some way: no "_temp" at all, no digits after it, no leading
    // dot, letters that are not hexadecimal, or an upper-case digit as in "1F".
    for (const char* name : { "Default.Y52Preset", ".x.Y52Preset", ".my_template.Y52Preset", ".a_temp.Y52Preset",
                              "a_temp1f.Y52Preset", ".a_tempXYZ.Y52Preset", ".a_temp1F.Y52Preset" })
        EXPECT_FALSE (PresetStore::isSafeReplacementTemporaryName (name)) << name;
}

TEST_F (PresetStoreTest, MissingRootListsNothing)
{
    // The store is used without a processor, whose constructor would create the root. Listing must
    // cope with a missing folder and must not create it.
    PresetStore store;
    EXPECT_TRUE (store.listPresetFiles().isEmpty());
    EXPECT_FALSE (root().exists());
}
