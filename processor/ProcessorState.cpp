// State save and restore, EXTRA entries and the rewrites of preset files.

#include "processor/PluginProcessor.h"

#include "presets/PresetFiles.h"
#include "processor/ExtraEntries.h"
#include "processor/StateBlock.h"

#include <cmath>

namespace
{
/** A value that reads as NaN would reach the DSP as NaN (the framework clamps
    infinities but passes NaN on); such a value is dropped, so that the
    parameter takes its default. The framework binds a parameter to a child of
    any type whose "id" is the parameter's identifier, so every such child is
    checked, not only the PARAM ones. */
void dropNonFiniteParameterValues (juce::ValueTree& tree, const juce::StringArray& parameterIds)
{
    for (auto child : tree)
        if (child.hasProperty (ExtraEntries::valueProperty)
            && parameterIds.contains (child.getProperty (ExtraEntries::idProperty).toString())
            && ! std::isfinite ((double) child.getProperty (ExtraEntries::valueProperty)))
            child.removeProperty (ExtraEntries::valueProperty, nullptr);
}

// In the live state an entry's type and key compare ignoring case.
bool isLiveEntry (const juce::ValueTree& child, const juce::String& type, const juce::String& id)
{
    return child.getType().toString().equalsIgnoreCase (type)
        && child.getProperty (ExtraEntries::idProperty).toString().equalsIgnoreCase (id);
}

template <typename Predicate>
bool anyChild (const juce::XmlElement& root, Predicate&& predicate)
{
    for (const auto* child : root.getChildIterator())
        if (predicate (*child))
            return true;
    return false;
}

// In preset files an entry's key is its first attribute and compares exactly;
// every entry that the program writes has "id" first.
bool hasFirstAttribute (const juce::XmlElement& element, const juce::String& id)
{
    return element.getNumAttributes() > 0 && element.getAttributeValue (0) == id;
}

bool isEntry (const juce::XmlElement& element, const juce::String& type, const juce::String& id)
{
    return element.getTagName().equalsIgnoreCase (type) && hasFirstAttribute (element, id);
}

/** Sets "value" on every matching entry; returns how many there were. */
int setFileEntries (juce::XmlElement& root, const juce::String& type, const juce::String& id, const juce::String& text)
{
    int count = 0;
    for (auto* child : root.getChildIterator())
    {
        if (isEntry (*child, type, id))
        {
            child->setAttribute (ExtraEntries::valueProperty, text);
            ++count;
        }
    }
    return count;
}

void appendFileEntry (juce::XmlElement& root, const juce::String& type, const juce::String& id, const juce::String& text)
{
    auto* entry = root.createNewChildElement (type);
    entry->setAttribute (ExtraEntries::idProperty, id);
    entry->setAttribute (ExtraEntries::valueProperty, text);
}
} // namespace

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);

    // copyState writes the current parameter values into the tree under the
    // framework's tree lock and returns a deep copy.
    if (auto xml = apvts.copyState().createXml())
        destData = StateBlock::render (*xml);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes < 0)
        return;

    // A block that does not parse, or whose root is not the state tree's,
    // leaves the state as it was.
    const auto xml = StateBlock::parse (data, (size_t) sizeInBytes);
    if (xml == nullptr || ! StateBlock::hasStateRoot (*xml))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    dropNonFiniteParameterValues (tree, parameterIds);

    // The framework swaps the tree under its lock, clears the undo history and
    // pushes the restored values to the parameters on this thread.
    const juce::ScopedLock lock (stateLock);
    apvts.replaceState (tree);
}

void PluginProcessor::startFromDefaultPreset()
{
    presetStore.setValueTreeState (&apvts);
    presetStore.setUndoManager (&undoManager);
    presetStore.setStateLock (&stateLock);
    presetStore.ensureDefaultPreset (*this);
}

//==============================================================================
void PluginProcessor::setExtraValue (juce::var value, juce::String id, juce::String type)
{
    const juce::ScopedLock lock (stateLock);

    // Every matching entry is set: a state from elsewhere may hold duplicates.
    bool found = false;
    for (auto child : apvts.state)
    {
        if (isLiveEntry (child, type, id))
        {
            child.setProperty (ExtraEntries::valueProperty, value, &undoManager);
            found = true;
        }
    }

    if (! found)
        ExtraEntries::append (apvts.state, type, id, value, &undoManager);
}

juce::var PluginProcessor::getExtraValue (juce::String id, juce::String type)
{
    const juce::ScopedLock lock (stateLock);

    // The first test is on the exact type; only the walk ignores case.
    if (! apvts.state.getChildWithName (type).isValid())
        return invalidTreeText;

    for (const auto& child : apvts.state)
        if (isLiveEntry (child, type, id))
            return child.getProperty (ExtraEntries::valueProperty);

    return invalidTreeText;
}

//==============================================================================
void PluginProcessor::writeExtraToDefaultPreset (juce::var value, juce::String id, juce::String type)
{
    // One file only, even where several names match "Default" in other case.
    const auto file = PresetStore::findDefaultPreset (presetStore.listPresetFiles());

    const auto xml = StateBlock::readFile (file);
    if (xml == nullptr || ! StateBlock::hasStateRoot (*xml))
        return; // a foreign or unreadable file is left exactly as it is

    const auto text = value.toString();
    if (setFileEntries (*xml, type, id, text) == 0)
        appendFileEntry (*xml, type, id, text);

    // A protected preset stays as it is; a linked one is written where it points.
    PresetFiles::writePresetData (presetStore.getRootFolder(), file, StateBlock::render (*xml));
}

void PluginProcessor::writeExtraToAllPresets (juce::var value, juce::String id, juce::String type)
{
    const auto text = value.toString();

    for (const auto& file : presetStore.listPresetFiles())
    {
        const auto xml = StateBlock::readFile (file);
        if (xml == nullptr || ! StateBlock::hasStateRoot (*xml))
            continue;

        // A preset that holds no entry of this type at all does not receive one
        // (and is not rewritten).
        if (! anyChild (*xml, [&type] (const juce::XmlElement& e) { return e.getTagName().equalsIgnoreCase (type); }))
            continue;

        if (! anyChild (*xml, [&id] (const juce::XmlElement& e) { return hasFirstAttribute (e, id); }))
            appendFileEntry (*xml, type, id, text);

        setFileEntries (*xml, type, id, text);
        PresetFiles::writePresetData (presetStore.getRootFolder(), file, StateBlock::render (*xml));
    }
}
