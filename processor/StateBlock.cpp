#include "processor/StateBlock.h"

#include "processor/ProductConstants.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr size_t headerSize = 8; // magic and count
constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian number

/** A forward reader of the XML text's bytes; reads past the end give 0. */
struct Text
{
    const char* bytes;
    size_t length;

    char at (size_t k) const noexcept { return k < length ? bytes[k] : '\0'; }

    bool startsWith (size_t k, const char* literal, bool ignoreCase = false) const noexcept
    {
        for (; *literal != '\0'; ++literal, ++k)
        {
            const char c = at (k);
            const char lower = c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
            if (c != *literal && ! (ignoreCase && lower == *literal))
                return false;
        }
        return true;
    }

    /** Index of the first occurrence of literal from `from` on, or length. */
    size_t find (size_t from, const char* literal) const noexcept
    {
        for (size_t k = from; k < length; ++k)
            if (startsWith (k, literal))
                return k;
        return length;
    }
};

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
bool isHexDigit (char c) noexcept { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/** Length of the entity reference that starts with the '&' at k, or 0 for one
    the framework's parser would read differently from this screen: it skips
    to the next ';' for any other name and reads a malformed number over the
    characters that follow, so quotes and tags after it would be seen by it
    and not by the screen. */
size_t entityLength (const Text& text, size_t k) noexcept
{
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (text.startsWith (k + 1, name, true))
            return 1 + std::strlen (name);

    if (text.at (k + 1) != '#')
        return 0;

    const bool hex = text.at (k + 2) == 'x' || text.at (k + 2) == 'X';
    const size_t first = k + (hex ? 3 : 2);
    const size_t maxDigits = hex ? 8 : 12; // the most the framework reads
    size_t end = first;
    while (end - first < maxDigits && (hex ? isHexDigit (text.at (end)) : isDigit (text.at (end))))
        ++end;

    return end > first && text.at (end) == ';' ? end + 1 - k : 0;
}

juce::String atByte (const juce::String& what, size_t k)
{
    return what + " at byte " + juce::String ((juce::int64) k) + " of the XML text";
}

/** Why the framework's XML parser must not see this text, or an empty text.

    The framework's parser loops for ever on a processing instruction inside an
    element that text follows (it skips the instruction as white space, finds no
    element, rolls back and reads no text), and recurses once per nesting level.
    The screen follows the parser's reading of tags, quotes, comments and
    entities, so the depth it counts is never below the parser's. */
juce::String findForeignMarkup (const Text& text)
{
    size_t i = 0;
    while (juce::CharacterFunctions::isWhitespace (text.at (i)))
        ++i;

    if (text.startsWith (i, "<?xml"))
    {
        const auto close = text.find (i + 5, "?>");
        if (close == text.length)
            return "an unterminated XML declaration";
        i = close + 2;
    }

    int depth = 0;
    while (i < text.length)
    {
        const char c = text.at (i);
        if (c == '&')
        {
            const auto n = entityLength (text, i);
            if (n == 0)
                return atByte ("an unknown entity", i);
            i += n;
            continue;
        }

        if (c != '<')
        {
            ++i;
            continue;
        }

        if (text.at (i + 1) == '?')
            return atByte ("a processing instruction", i);

        if (text.at (i + 1) == '!')
        {
            if (text.startsWith (i + 2, "[CDATA["))
                return atByte ("a CDATA section", i);
            if (! text.startsWith (i + 2, "--"))
                return atByte (text.startsWith (i + 2, "DOCTYPE") ? "a DOCTYPE" : "a markup declaration", i);

            const auto close = text.find (i + 4, "-->");
            if (close == text.length)
                return atByte ("an unterminated comment", i);
            i = close + 3;
            continue;
        }

        if (text.at (i + 1) == '/')
        {
            depth = juce::jmax (0, depth - 1);
            i = text.find (i + 2, ">") + 1;
            continue;
        }

        // A start tag: its attributes up to '>' or "/>".
        if (++depth > StateBlock::maximumDepth)
            return atByte ("elements nested more than " + juce::String (StateBlock::maximumDepth) + " deep", i);

        for (++i; i < text.length; ++i)
        {
            const char t = text.at (i);
            if (t == '<')
                return atByte ("a '<' inside a tag", i);

            // Where a value lacks its quotes the parser leaves the tag and reads
            // on as text, so an entity here would make it skip ahead.
            if (t == '&')
                return atByte ("an '&' inside a tag", i);

            if (t == '>')
            {
                if (text.at (i - 1) == '/')
                    --depth;
                ++i;
                break;
            }

            if (t == '"' || t == '\'')
            {
                for (++i; i < text.length && text.at (i) != t;)
                {
                    if (text.at (i) == '<')
                        return atByte ("a '<' inside an attribute value", i);
                    if (text.at (i) != '&')
                    {
                        ++i;
                        continue;
                    }
                    const auto n = entityLength (text, i);
                    if (n == 0)
                        return atByte ("an unknown entity", i);
                    i += n;
                }
            }
        }
    }

    return {};
}
} // namespace

std::unique_ptr<juce::XmlElement> StateBlock::parse (const void* data, size_t sizeInBytes, juce::String* whyRefused)
{
    const auto refuse = [whyRefused] (const juce::String& why)
    {
        if (whyRefused != nullptr)
            *whyRefused = why;
        return std::unique_ptr<juce::XmlElement>();
    };

    if (data == nullptr || sizeInBytes <= headerSize)
        return refuse ("it is shorter than the 9 bytes of an empty block");
    if (sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return refuse ("it is larger than 2 GiB");

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return refuse ("it does not start with the state block's magic \"VC2!\"");

    // The text that the framework will parse: min(count, bytes after the
    // header), when the count is positive, up to its first zero byte.
    const auto count = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (count <= 0)
        return refuse ("its byte count is zero");

    const auto* xmlText = bytes + headerSize;
    const auto textBytes = (size_t) juce::jmin (count, (int) (sizeInBytes - headerSize));

    // It must be valid UTF-8: the framework's decoder and XML parser step over a
    // multi-byte sequence by its lead byte alone, so a sequence cut short at the
    // end of the text makes them read past it. Every block the framework writes
    // is valid UTF-8.
    if (! juce::CharPointer_UTF8::isValidString (xmlText, (int) textBytes))
        return refuse ("its text is not valid UTF-8");

    const Text text { xmlText, (size_t) (std::find (xmlText, xmlText + textBytes, '\0') - xmlText) };
    if (const auto foreign = findForeignMarkup (text); foreign.isNotEmpty())
        return refuse ("it holds " + foreign);

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int) sizeInBytes))
        return xml;

    return refuse ("its text does not parse as XML");
}

juce::String StateBlock::findForeignXml (const char* text, size_t sizeInBytes)
{
    if (text == nullptr || sizeInBytes == 0)
        return {};
    if (sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return "more than 2 GiB of text";
    if (! juce::CharPointer_UTF8::isValidString (text, (int) sizeInBytes))
        return "text that is not valid UTF-8";
    return findForeignMarkup ({ text, (size_t) (std::find (text, text + sizeInBytes, '\0') - text) });
}

juce::MemoryBlock StateBlock::render (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

bool StateBlock::hasStateRoot (const juce::XmlElement& xml)
{
    // Not XmlElement::hasTagName: it asserts on a match in other letter case.
    return xml.getTagName().equalsIgnoreCase (product::stateType);
}

std::unique_ptr<juce::XmlElement> StateBlock::readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return {};

    return parse (data.getData(), data.getSize());
}

bool StateBlock::writeFile (const juce::File& file, const juce::XmlElement& xml)
{
    const auto block = render (xml);
    return file.replaceWithData (block.getData(), block.getSize());
}
