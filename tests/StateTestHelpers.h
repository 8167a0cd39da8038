#pragma once

#include "processor/PluginProcessor.h"
#include "processor/StateBlock.h"

#include <utility>
#include <vector>

/** Small tools shared by the state and preset tests. */
struct StateTestHelpers
{
    static juce::MemoryBlock saveState (PluginProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    static void loadState (PluginProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Sets a parameter to a plain value (in its own units) as a host would. */
    static void setPlain (PluginProcessor& processor, const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    static float getPlain (PluginProcessor& processor, const char* id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    /** The state block of an XML text written by hand. */
    static juce::MemoryBlock blockFromXml (const juce::String& xmlText)
    {
        const auto xml = juce::parseXML (xmlText);
        jassert (xml != nullptr);
        return StateBlock::render (*xml);
    }

    static void writeBlock (const juce::File& file, const juce::MemoryBlock& block)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (block.getData(), block.getSize());
    }

    static juce::MemoryBlock readBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    /** (id, value text) of every EXTRA child of a state tree's XML, in order. */
    static Entries extraEntriesOf (const juce::XmlElement& root)
    {
        Entries entries;
        for (const auto* child : root.getChildIterator())
            if (child->getTagName() == "EXTRA")
                entries.emplace_back (child->getStringAttribute ("id"), child->getStringAttribute ("value"));
        return entries;
    }

    static Entries extraEntriesOf (PluginProcessor& processor)
    {
        const auto block = saveState (processor);
        return extraEntriesOf (*StateBlock::parse (block.getData(), block.getSize()));
    }

    static Entries extraEntriesOfFile (const juce::File& presetFile)
    {
        const auto xml = StateBlock::readFile (presetFile);
        return xml != nullptr ? extraEntriesOf (*xml) : Entries {};
    }
};
