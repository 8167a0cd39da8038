/*
 * Builds a setting as a child tree with both properties filled in before attaching it, so root
 * listeners see it complete.
 */
#include "processor/ExtraEntries.h"

void ExtraEntries::append (juce::ValueTree& root, const juce::String& type, const juce::String& id,
                           const juce::var& value, juce::UndoManager* undoManager)
{
    juce::ValueTree entry (type);
    entry.setProperty (idProperty, id, undoManager);
    entry.setProperty (valueProperty, value, undoManager);
    root.appendChild (entry, undoManager);
}
