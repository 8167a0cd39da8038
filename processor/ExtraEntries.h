#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** EXTRA entries: direct children of the state tree's root with the properties
    "id" then "value", for settings that are not parameters. */
struct ExtraEntries
{
    static inline const juce::Identifier idProperty { "id" };
    static inline const juce::Identifier valueProperty { "value" };

    /** Appends a new entry as the root's last child, without looking for an
        existing one: "id" is set first, the rewrites of preset files rely on
        it being the first attribute. Every step goes through undoManager. */
    static void append (juce::ValueTree& root, const juce::String& type, const juce::String& id,
                        const juce::var& value, juce::UndoManager* undoManager);
};
