#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The state block that host projects and preset files hold: "VC2!", a 32-bit
    little-endian count n, n bytes of single-line UTF-8 XML, one zero byte.
    Written and read with the framework's copyXmlToBinary / getXmlFromBinary.
    Pure functions on their arguments; any thread. */
struct StateBlock
{
    /** The XML in a block, or nullptr when the block is too short, has another
        magic, a zero count or text that does not parse. A count larger than the
        bytes that follow parses what is there. Safe on any bytes: text that is
        not valid UTF-8 is refused before the framework's parser sees it. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t sizeInBytes);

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
