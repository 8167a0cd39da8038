#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The state block that host projects and preset files hold: "VC2!", a 32-bit
    little-endian count n, n bytes of single-line UTF-8 XML, one zero byte.
    Written and read with the framework's copyXmlToBinary / getXmlFromBinary.
    Pure functions on their arguments; any thread. */
struct StateBlock
{
    /** Elements nested deeper than this (the root is level 1) are refused. The
        blocks the plug-in writes are two levels deep; the framework's parser
        recurses once per level, so an unbounded depth overflows the stack. */
    static constexpr int maximumDepth = 8;

    /** The XML in a block, or nullptr when the block is too short, has another
        magic, a zero count or text that does not parse. A count larger than the
        bytes that follow parses what is there. Safe on any bytes, in time
        linear in the size: before the framework's parser sees the text, it is
        refused when it is not valid UTF-8 or holds markup the plug-in never
        writes and the parser does not survive: a processing instruction or
        declaration other than one leading <?xml ...?>, a DOCTYPE, a CDATA
        section, an entity other than the five predefined ones and numeric
        character references, a '<' inside a tag or an '&' outside its quotes,
        or nesting deeper than maximumDepth. Comments are allowed. When
        whyRefused is given, a refusal says there why. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t sizeInBytes,
                                                    juce::String* whyRefused = nullptr);

    /** Why parse would refuse this XML text before the framework's parser sees
        it (not valid UTF-8, or the markup listed above), or empty when the text
        may be handed to that parser. For the other XML files the plug-in reads
        with the framework, such as the favourites file. */
    static juce::String findForeignXml (const char* text, size_t sizeInBytes);

    /** The block for xml. */
    static juce::MemoryBlock render (const juce::XmlElement& xml);

    /** True when the root is the state tree's, "Y52" in any letter case. */
    static bool hasStateRoot (const juce::XmlElement& xml);

    /** The parsed block of a preset file; nullptr when it cannot be read or
        holds no valid block. */
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file);

    /** Puts the block of xml in place of file with the framework's safe
        replacement (a temporary beside the target, then a rename), so a
        preset file is never left half-written. */
    static bool writeFile (const juce::File& file, const juce::XmlElement& xml);
};
