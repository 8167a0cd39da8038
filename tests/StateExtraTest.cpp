// EXTRA entries in the live state: case rules, duplicates, undo, and access
// from the message thread while the host saves and restores on its own.

#include "processor/ParameterIds.h"
#include "ScopedTestHome.h"
#include "ScopedWrapperType.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using H = StateTestHelpers;
const juce::String extra = product::extraType;

class StateExtraTest : public ::testing::Test
{
protected:
    // Built with the fixture, so it is in place before a test body constructs its PluginProcessor
    // and outlives it.
    ScopedTestHome home;
};

// The type is tested before the text, so a number or a void value never passes. A missing entry is
// this marker string, while an entry without a value reads as void.
bool isInvalidTree (const juce::var& v) { return v.isString() && v.toString() == PluginProcessor::invalidTreeText; }
} // namespace

TEST_F (StateExtraTest, MissingEntriesReadAsInvalidTree)
{
    // Under AAX the constructor loads no Default preset, so the tree starts
    // without any EXTRA child.
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor p;

    const auto none = p.getExtraValue (ids::width, extra);
    EXPECT_TRUE (isInvalidTree (none));
    EXPECT_EQ ((int) none, 0); // callers that read a number get 0

    p.setExtraValue (2, ids::theme, extra);
    // A child of this type exists now, so the lookup fails on the key and no longer on the type.
    EXPECT_TRUE (isInvalidTree (p.getExtraValue (ids::width, extra)));
    EXPECT_EQ ((int) p.getExtraValue (ids::theme, extra), 2);

    // The first test is on the exact type: no child is typed "extra".
    EXPECT_TRUE (isInvalidTree (p.getExtraValue (ids::theme, "extra")));
}

TEST_F (StateExtraTest, KeysAndTypesMatchIgnoringCaseAndKeepTheirFirstSpelling)
{
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor p;

    p.setExtraValue (800.0, "gq_Y52_Width", extra);
    p.setExtraValue (900.0, ids::width, extra);
    // Writing ignores the letter case of the type as well, so "Extra" reaches the entry that the
    // first call added.
    p.setExtraValue (950.0, "GQ_Y52_WIDTH", "Extra");

    // The helper lists only children tagged exactly "EXTRA". Had the third write added its own
    // "Extra" child, it would be left out here and the value would still be 900.0.
    EXPECT_EQ (H::extraEntriesOf (p), (H::Entries { { "gq_Y52_Width", "950.0" } }));
    EXPECT_EQ ((double) p.getExtraValue ("GQ_y52_width", extra), 950.0);

    // Text and number values keep their kind.
    p.setExtraValue ("Sub\\My", ids::presetName, extra);
    EXPECT_TRUE (p.getExtraValue (ids::presetName, extra).isString());
    EXPECT_TRUE (p.getExtraValue (ids::width, extra).isDouble());
}

TEST_F (StateExtraTest, DuplicateKeysAreAllSetAndTheFirstIsRead)
{
    PluginProcessor p;
    // The theme key occurs twice, differing in the letter case of both tag and key, and with
    // values 1 and 2 so that the read shows which entry it took.
    H::loadState (p, H::blockFromXml (R"(<Y52>)"
                                      R"(<EXTRA id="gq_y52_theme_btn" value="1"/>)"
                                      R"(<EXTRA id="gq_y52_width" value="700"/>)"
                                      R"(<extra id="GQ_Y52_THEME_BTN" value="2"/>)"
                                      R"(<EXTRA id="gq_y52_height"/>)"
                                      R"(</Y52>)"));

    EXPECT_EQ ((int) p.getExtraValue (ids::theme, extra), 1);
    EXPECT_TRUE (p.getExtraValue (ids::height, extra).isVoid()); // an entry without a value

    p.setExtraValue (5, ids::theme, extra);

    const auto block = H::saveState (p);
    // getExtraValue shows only the first duplicate, so the second one has to be checked in the
    // saved XML.
    const auto xml = StateBlock::parse (block.getData(), block.getSize());
    int themeEntries = 0;
    for (const auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id").equalsIgnoreCase (ids::theme))
        {
            ++themeEntries;
            EXPECT_EQ (child->getIntAttribute ("value"), 5);
        }
    // Without this count the loop would also pass if it met no theme entry, or if the write had
    // merged the two.
    EXPECT_EQ (themeEntries, 2);
    EXPECT_EQ ((int) p.getExtraValue (ids::width, extra), 700);
}

TEST_F (StateExtraTest, WritesGoThroughTheUndoManagerAndARestoreClearsIt)
{
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor p;

    p.undoManager.beginNewTransaction();
    p.setExtraValue (3, ids::ioMeterMode, extra);
    // Gives the second write a transaction of its own. In a shared one, a single undo would take
    // back both writes and the value 3 would never be seen.
    p.undoManager.beginNewTransaction();
    p.setExtraValue (4, ids::ioMeterMode, extra);

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ ((int) p.getExtraValue (ids::ioMeterMode, extra), 3);
    ASSERT_TRUE (p.undoManager.undo());
    // The first write created the entry, so undoing it removes the entry instead of leaving an
    // empty value.
    EXPECT_TRUE (isInvalidTree (p.getExtraValue (ids::ioMeterMode, extra)));

    // Both undos used up the history, so this write is what the restore has to clear; without it
    // canUndo() would be false anyway.
    p.setExtraValue (3, ids::ioMeterMode, extra);
    H::loadState (p, H::saveState (p));
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST_F (StateExtraTest, RestoreReplacesEveryEntry)
{
    PluginProcessor p;
    p.setExtraValue (2, ids::easy, extra);
    H::loadState (p, H::blockFromXml (R"(<Y52><EXTRA id="gq_y52_version" value="1.1.7"/></Y52>)"));

    EXPECT_TRUE (isInvalidTree (p.getExtraValue (ids::easy, extra)));
    // This test does not run under AAX, so the Default preset's own entries have to go too, not
    // just the one set by hand.
    EXPECT_TRUE (isInvalidTree (p.getExtraValue (ids::presetName, extra)));
    EXPECT_EQ (p.getExtraValue (ids::version, extra).toString(), "1.1.7");
}

TEST_F (StateExtraTest, HostThreadStateCallsAndMessageThreadEntriesDoNotRace)
{
    PluginProcessor p;
    // Saved before any key of the loop below exists, so each restore drops the keys added so far.
    const auto block = H::saveState (p);
    std::atomic<bool> stop { false };
    std::atomic<int> hostCalls { 0 };

    // The host saves and restores on its own thread while the editor keeps
    // adding and changing entries.
    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock saved;
            p.getStateInformation (saved);
            // fetch_add returns the count before the addition, so calls 0, 8, 16 and so on
            // restore, beginning with the very first.
            if (hostCalls.fetch_add (1) % 8 == 0)
                p.setStateInformation (block.getData(), (int) block.getSize());
        }
    });

    for (int i = 0; i < 4000; ++i)
    {
        // Fifty keys are written 80 times each, which mixes adding entries with changing them. The
        // read runs through the same keys in another order (0, 7, 14, ...) and its result is not
        // checked, because a restore may have dropped the key.
        p.setExtraValue (i, "gq_y52_key" + juce::String (i % 50), extra);
        p.getExtraValue ("gq_y52_key" + juce::String ((i * 7) % 50), extra);
    }

    // Has to come before join(), as the host loop ends only on this flag.
    stop = true;
    host.join();

    EXPECT_GT (hostCalls.load(), 0);
    const auto saved = H::saveState (p);
    EXPECT_NE (StateBlock::parse (saved.getData(), saved.getSize()), nullptr);
}
