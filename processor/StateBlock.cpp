#include "processor/StateBlock.h"

#include "processor/ProductConstants.h"

#include <limits>

namespace
{
constexpr size_t headerSize = 8; // magic and count
} // namespace

std::unique_ptr<juce::XmlElement> StateBlock::parse (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    // The text that the framework will parse: min(count, bytes after the
    // header), when the count is positive. It must be valid UTF-8: the
    // framework's decoder and XML parser step over a multi-byte sequence by its
    // lead byte alone, so a sequence cut short at the end of the text makes
    // them read past it. Every block the framework writes is valid UTF-8.
    const auto* bytes = static_cast<const char*> (data);
    const auto count = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const int available = (int) (sizeInBytes - headerSize);

    if (count > 0 && ! juce::CharPointer_UTF8::isValidString (bytes + headerSize, juce::jmin (count, available)))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, (int) sizeInBytes);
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
