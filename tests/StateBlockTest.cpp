// The state block: its bytes, round trips between instances, and blocks that
// must be ignored.

#include "processor/ParameterIds.h"
#include "ScopedTestHome.h"
#include "StateTestHelpers.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using H = StateTestHelpers;

constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!" read as little-endian

/** A block assembled by hand: magic, count, text, and the closing zero byte if asked. */
juce::MemoryBlock assembleBlock (juce::uint32 magic, juce::uint32 count, const juce::String& text, bool closingZero = true)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt ((int) count);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (closingZero)
        out.writeByte (0);
    return out.getMemoryBlock();
}

/** Unfinished XML whose last byte starts a three-byte UTF-8 sequence, with no
    closing zero: a decoder that trusts the lead byte reads past the block. */
juce::MemoryBlock cutAfterLeadByte()
{
    const char text[] = "<Y52 a=\"\xE2";
    juce::MemoryOutputStream out;
    out.writeInt ((int) stateMagic);
    out.writeInt ((int) sizeof (text) - 1);
    out.write (text, sizeof (text) - 1);
    return out.getMemoryBlock();
}

/** A well-formed block around any text. */
juce::MemoryBlock textBlock (const juce::String& text)
{
    return assembleBlock (stateMagic, (juce::uint32) text.getNumBytesAsUTF8(), text);
}

juce::uint32 readUint32 (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

class StateBlockTest : public ::testing::Test
{
protected:
    /** A processor whose state differs from the defaults in parameters and EXTRA entries. */
    static void makeDistinct (PluginProcessor& p)
    {
        H::setPlain (p, ids::threshold, -23.5f);
        H::setPlain (p, ids::bypass, 1.0f);
        H::setPlain (p, ids::ratio, 4.0f);
        H::setPlain (p, ids::release, 250.0f);
        H::setPlain (p, ids::limiterMode, 2.0f);
        p.setExtraValue (1234.0, ids::width, product::extraType);
        p.setExtraValue ("Sub\\My Preset", ids::presetName, product::extraType);
        p.setExtraValue (3, ids::globalTheme, product::extraType);
    }

    ScopedTestHome home;
};
} // namespace

TEST_F (StateBlockTest, BlockHasMagicCountSingleLineXmlAndClosingZero)
{
    PluginProcessor p;
    makeDistinct (p);
    const auto block = H::saveState (p);

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (block.getData(), "VC2!", 4), 0);
    EXPECT_EQ (readUint32 (block, 0), stateMagic);
    EXPECT_EQ (readUint32 (block, 4), block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <Y52>)")) << text;
    EXPECT_TRUE (text.endsWith ("</Y52>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.containsChar (0));
    EXPECT_TRUE (text.contains (R"(<PARAM id="gq_y52_threshold_sldr" value="-23.5")")) << text;
    EXPECT_TRUE (text.contains (R"(<EXTRA id="gq_y52_presetname" value="Sub\My Preset"/>)")) << text;

    // The previous content of the destination is replaced, not appended to.
    juce::MemoryBlock reused (100000, true);
    p.getStateInformation (reused);
    EXPECT_EQ (reused, block);
}

TEST_F (StateBlockTest, RoundTripBetweenInstancesKeepsParametersAndExtraEntriesInOrder)
{
    PluginProcessor source;
    makeDistinct (source);
    const auto block = H::saveState (source);

    PluginProcessor target;
    H::loadState (target, block);

    for (const auto& id : source.parameterIds)
        EXPECT_FLOAT_EQ (H::getPlain (target, id.toRawUTF8()), H::getPlain (source, id.toRawUTF8())) << id;

    EXPECT_EQ (H::extraEntriesOf (target), H::extraEntriesOf (source));
    EXPECT_EQ (target.getExtraValue (ids::presetName, product::extraType).toString(), "Sub\\My Preset");
    EXPECT_EQ ((double) target.getExtraValue (ids::width, product::extraType), 1234.0);
    EXPECT_EQ (H::saveState (target), block);
}

TEST_F (StateBlockTest, BlockKeptAsFixtureStillLoads)
{
    // Written by version 1.1.7 with Threshold -23.5 dB, Bypass on, Ratio step 4,
    // Release 250 ms, limiter mode 2 and three EXTRA entries.
    const auto fixture = juce::File (Y52_TEST_DATA_DIR).getChildFile ("state-1.1.7.bin");
    const auto block = H::readBytes (fixture);
    ASSERT_GT (block.getSize(), 0u) << fixture.getFullPathName();

    PluginProcessor p;
    H::loadState (p, block);

    EXPECT_FLOAT_EQ (H::getPlain (p, ids::threshold), -23.5f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::bypass), 1.0f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::ratio), 4.0f);
    EXPECT_NEAR (H::getPlain (p, ids::release), 250.0f, 0.05f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::limiterMode), 2.0f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::attack), 7.0f);
    EXPECT_EQ (p.getExtraValue (ids::presetName, product::extraType).toString(), "Sub\\My Preset");
    EXPECT_EQ ((int) p.getExtraValue (ids::globalTheme, product::extraType), 3);

    // Saving it again gives the very same bytes: the format has not moved.
    EXPECT_EQ (H::saveState (p), block);
}

TEST_F (StateBlockTest, MalformedOrForeignBlocksLeaveTheStateUnchanged)
{
    PluginProcessor source;
    H::setPlain (source, ids::threshold, -40.0f);
    const auto good = H::saveState (source);
    const auto goodText = juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int) good.getSize() - 9);

    auto withByte = [&good] (size_t offset, char byte)
    {
        auto copy = good;
        static_cast<char*> (copy.getData())[offset] = byte;
        return copy;
    };
    auto truncated = [&good] (size_t size) { return juce::MemoryBlock (good.getData(), size); };

    struct Case { const char* what; juce::MemoryBlock block; };
    const Case cases[] {
        { "empty", {} },
        { "3 bytes of magic", truncated (3) },
        { "exactly 8 bytes", truncated (8) },
        { "other magic", withByte (0, 'W') },
        { "zero count", assembleBlock (stateMagic, 0, goodText) },
        { "count above 2^31", assembleBlock (stateMagic, 0x80000010u, goodText) },
        { "not XML", textBlock ("this is not xml") },
        { "cut inside the XML", truncated (good.getSize() / 2) },
        { "other root", H::blockFromXml (R"(<Z52><PARAM id="gq_y52_threshold_sldr" value="-3"/></Z52>)") },
        { "root with a prefix", H::blockFromXml (R"(<xY52><PARAM id="gq_y52_threshold_sldr" value="-3"/></xY52>)") },
        { "XML declaration only", textBlock (R"(<?xml version="1.0" encoding="UTF-8"?>)") },
        { "text cut after a UTF-8 lead byte", cutAfterLeadByte() },
    };

    PluginProcessor target;
    H::setPlain (target, ids::threshold, -12.0f);
    target.setExtraValue (777, ids::height, product::extraType);
    const auto before = H::saveState (target);

    for (const auto& c : cases)
    {
        target.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (H::saveState (target), before) << c.what;
    }

    target.setStateInformation (nullptr, 100);
    target.setStateInformation (good.getData(), -5);
    EXPECT_EQ (H::saveState (target), before) << "null data or negative size";
}

TEST_F (StateBlockTest, BlocksTheFrameworkAcceptsAreRestored)
{
    PluginProcessor source;
    H::setPlain (source, ids::threshold, -40.0f);
    const auto good = H::saveState (source);
    const auto goodText = juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int) good.getSize() - 9);
    const auto goodCount = (juce::uint32) goodText.getNumBytesAsUTF8();

    struct Case { const char* what; juce::MemoryBlock block; };
    const Case cases[] {
        { "as written", good },
        { "count larger than the bytes that follow", assembleBlock (stateMagic, goodCount + 500, goodText) },
        { "no closing zero byte", assembleBlock (stateMagic, goodCount, goodText, false) },
        { "root in other letter case", H::blockFromXml (R"(<y52><PARAM id="gq_y52_threshold_sldr" value="-40"/></y52>)") },
        { "no XML declaration", textBlock (R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="-40"/></Y52>)") },
        { "comments before the root and inside it, text after a comment",
          textBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- by hand --><Y52><!--a-->x"
                     R"(<PARAM id="gq_y52_threshold_sldr" value="-40"/></Y52>)") },
        { "predefined entities and character references",
          textBlock (R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="&#45;4&#x30;"/>)"
                     R"(<EXTRA id="gq_y52_presetname" value="A &amp; B &lt;&GT; &quot;&apos;"/></Y52>)") },
        { "nesting at the limit",
          textBlock (R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="-40"/>)"
                     + juce::String::repeatedString ("<a>", StateBlock::maximumDepth - 2) + "<a/>"
                     + juce::String::repeatedString ("</a>", StateBlock::maximumDepth - 2) + "</Y52>") },
    };

    for (const auto& c : cases)
    {
        PluginProcessor target;
        target.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_FLOAT_EQ (H::getPlain (target, ids::threshold), -40.0f) << c.what;
    }
}

// Markup that the plug-in never writes and that the framework's parser does not
// survive (a processing instruction before text loops it for ever; deep nesting
// overflows its stack) is refused at once, with a reason, and changes nothing.
TEST_F (StateBlockTest, ForeignMarkupIsRefusedWithAReasonAndChangesNothing)
{
    const juce::String param = R"(<PARAM id="gq_y52_threshold_sldr" value="-3"/>)";
    struct Case { const char* what; juce::String text; const char* reason; };
    const Case cases[] {
        { "instruction inside the root, text after it", "<Y52><?a?>x</Y52>", "processing instruction at byte 5" },
        { "empty instruction after the root's start", "<Y><??>d24", "processing instruction" },
        { "second XML declaration", "<?xml version=\"1.0\"?> <Y52><?xml version=\"1.0\"?>x" + param + "</Y52>",
          "processing instruction" },
        { "instruction after the root", "<Y52>" + param + "</Y52><?a?>", "processing instruction" },
        { "DOCTYPE with an entity that holds a tag",
          "<!DOCTYPE Y52 [<!ENTITY e \"" + param.replace ("\"", "'") + "\">]><Y52>&e;</Y52>", "DOCTYPE" },
        { "CDATA section", "<Y52><![CDATA[x]]>" + param + "</Y52>", "CDATA" },
        { "other declaration", "<Y52><!ELEMENT x ANY>" + param + "</Y52>", "markup declaration" },
        { "30000 unclosed elements", "<Y52>" + juce::String::repeatedString ("<a>", 30000), "nested more than 8" },
        { "one level too deep, closed",
          "<Y52>" + param + juce::String::repeatedString ("<a>", StateBlock::maximumDepth - 1) + "<a/>"
              + juce::String::repeatedString ("</a>", StateBlock::maximumDepth - 1) + "</Y52>",
          "nested more than 8" },
        // The parser would skip to the next ';' and take the tags before it as a
        // quoted value, so elements the screen counts would not be the ones it opens.
        { "unknown entity in a value", "<Y52><PARAM id=\"x\" value=\"&x\"></PARAM>;\"><a><a></Y52>",
          "unknown entity" },
        { "malformed character reference", "<Y52>&#1\"" + param + "</Y52>", "unknown entity" },
        { "'<' in a value", "<Y52><PARAM id=\"gq_y52_threshold_sldr\" value=\"<?a?>\"/></Y52>",
          "'<' inside an attribute value" },
        { "'<' between attributes", "<Y52 <?a?>>" + param + "</Y52>", "'<' inside a tag" },
        // Without quotes the parser leaves the tag at the '&' and skips to the ';'
        // as text, past the comment's start: the nesting hidden in it is parsed.
        { "entity for a value without quotes",
          "<Y52><a x=&z><!--;" + juce::String::repeatedString ("<a>", 30000) + "-->", "'&' inside a tag" },
        { "unterminated comment", "<Y52>" + param + "<!-- x", "unterminated comment" },
    };

    PluginProcessor target;
    H::setPlain (target, ids::threshold, -12.0f);
    const auto before = H::saveState (target);
    Watchdog watchdog (5.0);

    for (const auto& c : cases)
    {
        const auto block = textBlock (c.text);
        juce::String why;
        watchdog.run (c.what, [&] { EXPECT_EQ (StateBlock::parse (block.getData(), block.getSize(), &why), nullptr) << c.what; });
        EXPECT_TRUE (why.contains (c.reason)) << c.what << ": " << why;

        watchdog.run (c.what, [&] { H::loadState (target, block); });
        EXPECT_EQ (H::saveState (target), before) << c.what;
    }
}

// The framework binds a parameter to any child whose "id" names it, whatever its
// element name; a non-finite value there must not reach the parameter either.
TEST_F (StateBlockTest, NonFiniteValueOnAnyElementThatNamesAParameterFallsBackToTheDefault)
{
    PluginProcessor p;
    H::setPlain (p, ids::osSwitch, 1.0f);
    H::setPlain (p, ids::threshold, -30.0f);

    H::loadState (p, H::blockFromXml (R"(<Y52><EXTRA id="gq_y52_os_btn" value="nan"/>)"
                                      R"(<X id="gq_y52_threshold_sldr" value="-nan"/>)"
                                      R"(<EXTRA id="gq_y52_presetname" value="nan"/></Y52>)"));

    EXPECT_FLOAT_EQ (H::getPlain (p, ids::osSwitch), 0.0f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::threshold), -10.0f);
    for (auto* parameter : p.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (64);

    // An EXTRA entry whose text reads as "nan" is no parameter and keeps its value.
    EXPECT_EQ (p.getExtraValue (ids::presetName, product::extraType).toString(), "nan");
    // Nor is such a value saved back into the next state.
    const auto saved = H::saveState (p);
    const auto xml = StateBlock::parse (saved.getData(), saved.getSize());
    ASSERT_NE (xml, nullptr);
    for (const auto* child : xml->getChildIterator())
        if (p.parameterIds.contains (child->getStringAttribute ("id")) && child->hasAttribute ("value"))
            EXPECT_TRUE (std::isfinite (child->getDoubleAttribute ("value"))) << child->getStringAttribute ("id");
}

TEST_F (StateBlockTest, NotANumberInAParameterValueFallsBackToTheDefault)
{
    PluginProcessor p;
    H::setPlain (p, ids::threshold, -30.0f);

    H::loadState (p, H::blockFromXml (R"(<Y52><PARAM id="gq_y52_threshold_sldr" value="nan"/>)"
                                      R"(<PARAM id="gq_y52_attack_sldr" value="12"/>)"
                                      R"(<PARAM id="gq_y52_mix_sldr" value="-NaN"/></Y52>)"));

    EXPECT_FLOAT_EQ (H::getPlain (p, ids::threshold), -10.0f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::attack), 12.0f);
    EXPECT_FLOAT_EQ (H::getPlain (p, ids::mix), 0.0f);
    for (auto* parameter : p.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (64);
}

namespace
{
/** A block's bytes as hex, to name a case that hangs. */
std::string hexOf (const std::vector<char>& bytes)
{
    return juce::String::toHexString (bytes.data(), (int) bytes.size(), 0).toStdString();
}

/** Restores bytes into target under the watchdog; a block that is refused must
    leave the state as it was, and whatever was restored must leave every
    parameter finite and inside its range. Returns whether it was restored. */
bool restoreChecked (PluginProcessor& target, const std::vector<char>& bytes, Watchdog& watchdog, int iteration)
{
    const bool valid = [&]
    {
        bool accepted = false;
        watchdog.run ("parse of " + hexOf (bytes), [&]
        {
            const auto xml = StateBlock::parse (bytes.data(), bytes.size());
            accepted = xml != nullptr && StateBlock::hasStateRoot (*xml);
        });
        return accepted;
    }();

    const auto before = H::saveState (target);
    watchdog.run ("restore of " + hexOf (bytes), [&] { target.setStateInformation (bytes.data(), (int) bytes.size()); });

    if (! valid)
        EXPECT_EQ (H::saveState (target), before) << "iteration " << iteration;

    for (auto* parameter : target.getParameters())
    {
        const auto value = parameter->getValue();
        EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
            << "iteration " << iteration << ", " << parameter->getName (64) << " = " << value;
    }
    return valid;
}
} // namespace

// Every case has a time limit far above its normal cost, so a block that hangs
// the restore fails the run at once and names the block.
TEST_F (StateBlockTest, MutatedAndTruncatedBlocksNeverCrashAndInvalidOnesChangeNothing)
{
    PluginProcessor source;
    H::setPlain (source, ids::threshold, -33.3f);
    source.setExtraValue ("Fuzz", ids::presetName, product::extraType);
    const auto good = H::saveState (source);

    PluginProcessor target;
    juce::Random random (0x52f00d);
    Watchdog watchdog (5.0);
    int rejected = 0, restored = 0;

    for (int iteration = 0; iteration < 5000 && ! HasFailure(); ++iteration)
    {
        std::vector<char> bytes (static_cast<const char*> (good.getData()),
                                 static_cast<const char*> (good.getData()) + good.getSize());

        const int edits = 1 + random.nextInt (4);
        for (int e = 0; e < edits && ! bytes.empty(); ++e)
        {
            const auto at = (size_t) random.nextInt ((int) bytes.size());
            switch (random.nextInt (6))
            {
                case 0: bytes[at] = (char) (bytes[at] ^ (1 << random.nextInt (8))); break;
                case 1: bytes[at] = (char) random.nextInt (256); break;
                case 2: bytes.resize (at); break;
                case 3: bytes.insert (bytes.begin() + (long) at, (char) random.nextInt (256)); break;
                case 4: if (bytes.size() >= 8) std::memcpy (bytes.data() + 4, &at, 4); break; // a wrong count
                default: bytes.erase (bytes.begin() + (long) at); break;
            }
        }

        (restoreChecked (target, bytes, watchdog, iteration) ? restored : rejected)++;
    }

    // Both kinds occurred, so both branches were exercised.
    EXPECT_GT (rejected, 100);
    EXPECT_GT (restored, 100);
}

// Mutations of the XML itself, at the boundaries of its tags: instructions,
// comments, CDATA, DOCTYPE, deep nesting, stray entities and text, and foreign
// elements that carry a parameter's identifier with any value. Markup that the
// plug-in never writes is refused; the rest may restore, but never leaves a
// parameter non-finite or out of range.
TEST_F (StateBlockTest, XmlLevelMutationsNeverHangOrCrashAndForeignMarkupIsRefused)
{
    PluginProcessor source;
    H::setPlain (source, ids::threshold, -33.3f);
    source.setExtraValue ("Fuzz", ids::presetName, product::extraType);
    const auto good = H::saveState (source);
    const auto goodText = juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int) good.getSize() - 9);

    std::vector<int> boundaries;   // offsets where a tag starts or has just ended
    for (int i = 0; i < goodText.length(); ++i)
        if (goodText[i] == '<' || (i > 0 && goodText[i - 1] == '>'))
            boundaries.push_back (i);

    const char* const values[] { "nan", "-nan", "inf", "-inf", "1e400", "-1e30", "0.5", "x", "" };
    const char* const tags[] { "EXTRA", "PARAM", "X" };

    PluginProcessor target;
    juce::Random random (0x3c4d);
    Watchdog watchdog (5.0);
    int rejected = 0, restored = 0;

    for (int iteration = 0; iteration < 3000 && ! HasFailure(); ++iteration)
    {
        auto text = goodText;
        bool mustRefuse = false;

        const int edits = 1 + random.nextInt (2);
        for (int e = 0; e < edits; ++e)
        {
            const int at = boundaries[(size_t) random.nextInt ((int) boundaries.size())];
            juce::String insert;
            switch (random.nextInt (8))
            {
                case 0: insert = random.nextBool() ? "<?p x?>t" : "<??>"; mustRefuse = true; break;
                case 1: insert = random.nextBool() ? "<!-- c -->t" : "<!---->"; break;
                case 2: insert = "<![CDATA[d]]>"; mustRefuse = true; break;
                case 3: insert = "<!DOCTYPE Y52>"; mustRefuse = true; break;
                case 4:
                {
                    const int depth = StateBlock::maximumDepth + 1 + random.nextInt (20000);
                    insert = juce::String::repeatedString ("<a>", depth);
                    if (random.nextBool())
                        insert += juce::String::repeatedString ("</a>", depth);
                    mustRefuse = true;
                    break;
                }
                case 5:
                {
                    const auto& id = source.parameterIds[random.nextInt (source.parameterIds.size())];
                    insert = juce::String ("<") + tags[random.nextInt (3)] + " id=\"" + id + "\" value=\""
                           + values[random.nextInt ((int) std::size (values))] + "\"/>";
                    break;
                }
                case 6: insert = random.nextBool() ? "&bogus;" : "&#x;"; mustRefuse = true; break;
                default: insert = "t"; break;
            }
            text = text.substring (0, at) + insert + text.substring (at);
        }

        const auto block = textBlock (text);
        std::vector<char> bytes (static_cast<const char*> (block.getData()),
                                 static_cast<const char*> (block.getData()) + block.getSize());
        if (random.nextInt (4) == 0)
        {
            bytes.resize ((size_t) random.nextInt ((int) bytes.size()));   // cut anywhere
            mustRefuse = false;
        }

        const bool wasRestored = restoreChecked (target, bytes, watchdog, iteration);
        if (mustRefuse)
            EXPECT_FALSE (wasRestored) << "iteration " << iteration << ": " << text;
        (wasRestored ? restored : rejected)++;
    }

    EXPECT_GT (rejected, 100);
    EXPECT_GT (restored, 100);
}

// Every new instance restores the Default preset in its constructor, and the
// settings rewrite preset files: a damaged Default must neither stall nor crash
// either, and stays as it is on disk.
TEST_F (StateBlockTest, DamagedDefaultPresetNeitherStallsNewInstancesNorIsRewritten)
{
    const auto defaultFile = PresetStore::getPresetRoot().getChildFile ("Default.Y52Preset");
    Watchdog watchdog (5.0);

    for (const auto* fixture : { "state-instruction-before-text.bin", "state-deep-nesting.bin" })
    {
        SCOPED_TRACE (fixture);
        const auto damaged = H::readBytes (juce::File (Y52_TEST_DATA_DIR).getChildFile (fixture));
        ASSERT_GT (damaged.getSize(), 0u);
        H::writeBlock (defaultFile, damaged);

        watchdog.run (fixture, [&]
        {
            PluginProcessor p;
            EXPECT_FLOAT_EQ (H::getPlain (p, ids::threshold), -10.0f);   // the defaults
            p.writeExtraToDefaultPreset (2, ids::globalTheme, product::extraType);
            p.writeExtraToAllPresets (2, ids::globalTheme, product::extraType);
        });

        EXPECT_EQ (H::readBytes (defaultFile), damaged);
    }
}
