// The two rewrites that put one EXTRA value into preset files on disk.

#include "presets/PresetStore.h"
#include "processor/ParameterIds.h"
#include "ScopedTestHome.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using H = StateTestHelpers;
const juce::String extra = product::extraType;

class StatePresetRewriteTest : public ::testing::Test
{
protected:
    // Asks for the folder on each call, so it also follows a ScopedTestHome that a test body
    // creates later.
    juce::File root() const { return PresetStore::getPresetRoot(); }

    /** Writes a preset from XML (or raw text when it is no XML) and dates it an
        hour back, so that a rewrite shows in its modification time. */
    juce::File put (const juce::String& name, const juce::String& content) const
    {
        const auto file = root().getChildFile (name);
        // Any well-formed XML becomes a state block, even with a foreign root such as <Other>.
        // Text that does not parse is stored as it is and gives a file without a state block.
        if (const auto xml = juce::parseXML (content))
            H::writeBlock (file, StateBlock::render (*xml));
        else
        {
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
        }
        // Comes last because writing the file would set the time to now again.
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
        return file;
    }

    // The bytes reveal changed content; the time also reveals a rewrite that put back the same
    // bytes.
    struct Snapshot
    {
        juce::MemoryBlock bytes;
        juce::Time modified;
    };
    static Snapshot snapshot (const juce::File& f) { return { H::readBytes (f), f.getLastModificationTime() }; }
    static void expectUntouched (const juce::File& f, const Snapshot& s)
    {
        EXPECT_EQ (H::readBytes (f), s.bytes) << f.getFileName();
        EXPECT_EQ (f.getLastModificationTime(), s.modified) << f.getFileName();
    }

    ScopedTestHome home;
};
} // namespace

TEST_F (StatePresetRewriteTest, AllPresetsOfTheRootThatHoldEntriesReceiveTheValue)
{
    // Constructed before the files are put in place, so its own Default preset is among those the
    // rewrite finds.
    PluginProcessor p; // writes Default.Y52Preset with two entries
    const auto defaultFile = root().getChildFile ("Default.Y52Preset");

    const auto withEntry = put ("A.Y52Preset", R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="-7"/>)"
                                               R"(<EXTRA id="gq_y52_presetname" value="A"/></Y52>)");
    // The second tag is in lower case on purpose: the rewrite must set both entries, not just the
    // one with the usual spelling.
    const auto twoEntries = put ("F.Y52Preset", R"(<Y52><EXTRA id="gq_y52_globaltheme_opt" value="1"/>)"
                                                R"(<extra id="gq_y52_globaltheme_opt" value="1"/></Y52>)");
    const auto otherCaseKey = put ("G.Y52Preset", R"(<Y52><EXTRA id="GQ_Y52_GLOBALTHEME_OPT" value="1"/></Y52>)");

    // The next four must stay as they are, each for its own reason: no EXTRA entry, another root
    // tag, no state block, and a place below a subfolder.
    const auto noEntries = put ("B.Y52Preset", R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="-5"/></Y52>)");
    const auto foreign = put ("C.Y52Preset", R"(<Other><EXTRA id="x" value="1"/></Other>)");
    const auto garbage = put ("D.Y52Preset", "no state block in here");
    const auto inSubFolder = put ("Sub/E.Y52Preset", R"(<Y52><EXTRA id="gq_y52_presetname" value="Sub\E"/></Y52>)");
    // The order here fixes the indices used in the expectUntouched calls below.
    const Snapshot before[] { snapshot (noEntries), snapshot (foreign), snapshot (garbage), snapshot (inSubFolder) };

    p.writeExtraToAllPresets (2, ids::globalTheme, extra);

    // A key the file lacks is appended after the existing entries, whose values stay the same.
    EXPECT_EQ (H::extraEntriesOfFile (defaultFile),
               (H::Entries { { ids::presetName, "Default" }, { ids::width, "962.0" }, { ids::globalTheme, "2" } }));
    EXPECT_EQ (H::extraEntriesOfFile (withEntry), (H::Entries { { ids::presetName, "A" }, { ids::globalTheme, "2" } }));
    // The rewrite must carry the parameters over too, here the threshold of -7.
    EXPECT_EQ (StateBlock::readFile (withEntry)->getChildByAttribute ("id", ids::threshold)->getDoubleAttribute ("value"), -7.0);

    // Every entry whose tag matches ignoring case and whose key matches exactly is set ...
    const auto f = StateBlock::readFile (twoEntries);
    // Goes through the children by index because extraEntriesOfFile would skip the lower-case tag.
    // Two children also mean that nothing was appended besides the two updates.
    ASSERT_EQ (f->getNumChildElements(), 2);
    EXPECT_EQ (f->getChildElement (0)->getStringAttribute ("value"), "2");
    EXPECT_EQ (f->getChildElement (1)->getStringAttribute ("value"), "2");
    // ... and a key in other letter case is another key.
    EXPECT_EQ (H::extraEntriesOfFile (otherCaseKey),
               (H::Entries { { "GQ_Y52_GLOBALTHEME_OPT", "1" }, { ids::globalTheme, "2" } }));

    expectUntouched (noEntries, before[0]);
    expectUntouched (foreign, before[1]);
    expectUntouched (garbage, before[2]);
    expectUntouched (inSubFolder, before[3]);

    // The live state is not part of it.
    EXPECT_TRUE (p.getExtraValue (ids::globalTheme, extra).toString() == PluginProcessor::invalidTreeText);
}

TEST_F (StatePresetRewriteTest, ProtectedPresetsAreLeftAndLinkedOnesWrittenWhereTheyPoint)
{
    PluginProcessor p;
    const juce::String withTheme = R"(<Y52><EXTRA id="gq_y52_globaltheme_opt" value="1"/></Y52>)";

    // Decided from the mode, so the rewrite also leaves it when run by the super-user.
    const auto locked = put ("Locked.Y52Preset", withTheme);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0444);
    // Taken after chmod, so it describes the file exactly as the rewrite meets it.
    const auto lockedBefore = snapshot (locked);

    // Lies in a subfolder, which the rewrite does not search, so a new value in this file can only
    // have come through the link in the root.
    const auto original = put ("Sub/Original.Y52Preset", withTheme);
    const auto linked = root().getChildFile ("Linked.Y52Preset");
    ASSERT_TRUE (original.createSymbolicLink (linked, false));

    p.writeExtraToAllPresets (2, ids::globalTheme, extra);

    expectUntouched (locked, lockedBefore);
    EXPECT_TRUE (linked.isSymbolicLink()) << "the link stays a link";
    EXPECT_EQ (H::extraEntriesOfFile (original), (H::Entries { { ids::globalTheme, "2" } }));
}

TEST_F (StatePresetRewriteTest, DefaultPresetReceivesTheValueInPlaceOrAppended)
{
    PluginProcessor p;
    // Replaces the Default preset that the constructor wrote, so the processor has to exist first.
    const auto defaultFile = put ("Default.Y52Preset", R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="-8"/>)"
                                                       R"(<EXTRA id="gq_y52_width" value="962.0"/>)"
                                                       R"(<EXTRA id="GQ_Y609_EASY_BTN" value="1"/></Y52>)");
    const auto other = put ("A.Y52Preset", R"(<Y52><EXTRA id="gq_y52_width" value="500"/></Y52>)");
    const auto otherBefore = snapshot (other);

    p.writeExtraToDefaultPreset (1100.0, ids::width, extra);
    // Works on the file the first call left, so the result must hold both changes. The easy entry
    // already there has another key, so it keeps its 1 and a new entry is appended.
    p.writeExtraToDefaultPreset (2, ids::easy, extra);

    // The width keeps its place at the front, which shows it was changed where it stood and not
    // removed and added again.
    EXPECT_EQ (H::extraEntriesOfFile (defaultFile),
               (H::Entries { { ids::width, "1100.0" }, { "GQ_Y609_EASY_BTN", "1" }, { ids::easy, "2" } }));
    EXPECT_EQ (StateBlock::readFile (defaultFile)->getChildByAttribute ("id", ids::threshold)->getDoubleAttribute ("value"), -8.0);
    expectUntouched (other, otherBefore);
}

TEST_F (StatePresetRewriteTest, OnlyOneOfSeveralDefaultNamesIsWritten)
{
    struct Case { juce::StringArray files; const char* written; };
    // In the first case the exact spelling wins although "DEFAULT" sorts before it. In the second
    // there is no exact match, and upper case sorts before lower case. The lower-case file is
    // written first there, so the order of creation cannot explain the result. The names differ in
    // letter case alone, so the test needs a case-sensitive file system.
    const Case cases[] {
        { { "DEFAULT.Y52Preset", "Default.Y52Preset", "default.y52preset" }, "Default.Y52Preset" },
        { { "default.y52preset", "DEFAULT.Y52Preset" }, "DEFAULT.Y52Preset" }, // first in name order
    };

    for (const auto& c : cases)
    {
        // A fresh home for each case keeps the files of the previous one out. Declared before the
        // processor, it is also destroyed after it.
        ScopedTestHome caseHome;
        PluginProcessor q;
        // The constructor wrote this file. Left in place, it would be the exact match in the
        // second case, which is meant to have none.
        ASSERT_TRUE (root().getChildFile ("Default.Y52Preset").deleteFile());
        for (const auto& name : c.files)
            put (name, R"(<Y52><EXTRA id="gq_y52_width" value="962.0"/></Y52>)");

        // Filled in the order of c.files, so before[i] belongs to c.files[i] in the check below.
        std::vector<Snapshot> before;
        for (const auto& name : c.files)
            before.push_back (snapshot (root().getChildFile (name)));

        q.writeExtraToDefaultPreset (1300.0, ids::width, extra);

        for (int i = 0; i < c.files.size(); ++i)
        {
            const auto file = root().getChildFile (c.files[i]);
            if (c.files[i] == c.written)
                EXPECT_EQ (H::extraEntriesOfFile (file), (H::Entries { { ids::width, "1300.0" } }));
            else
                expectUntouched (file, before[(size_t) i]);
        }
    }
}

TEST_F (StatePresetRewriteTest, MissingOrUnreadableDefaultWritesNothing)
{
    PluginProcessor p;
    const auto defaultFile = root().getChildFile ("Default.Y52Preset");
    ASSERT_TRUE (defaultFile.deleteFile());
    // A preset of the right name in a subfolder must not stand in for the missing one.
    put ("Sub/Default.Y52Preset", R"(<Y52><EXTRA id="gq_y52_width" value="962.0"/></Y52>)");

    p.writeExtraToDefaultPreset (1100.0, ids::width, extra);
    // The call must not create the file just to hold the value.
    EXPECT_FALSE (defaultFile.exists());
    EXPECT_EQ (H::extraEntriesOfFile (root().getChildFile ("Sub/Default.Y52Preset")), (H::Entries { { ids::width, "962.0" } }));

    // One content that is no state block at all, and one that parses but has the wrong root. The
    // second does hold the width key, so only its root tag can keep it from being written.
    for (const char* content : { "garbage", R"(<Other><EXTRA id="gq_y52_width" value="1"/></Other>)" })
    {
        const auto file = put ("Default.Y52Preset", content);
        const auto before = snapshot (file);
        p.writeExtraToDefaultPreset (1100.0, ids::width, extra);
        expectUntouched (file, before);
    }
}
