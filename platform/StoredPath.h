#pragma once

#include <juce_core/juce_core.h>

/** Conversion between the preset paths stored in states and preset files and
    the files they name.

    A stored name is a path below the preset root without the preset
    extension, its folders joined by backslashes ("Sub\\My"), whatever the
    platform: host states and preset files stay byte-compatible between
    platforms. Everything shown to the user or handed to the file system uses
    the native separator. Pure functions, any thread. */

/** "Sub\\My" -> "Sub/My" (native separators); no check of the components. */
juce::String storedNameToNativePath (const juce::String& storedName);

/** "Sub/My" -> "Sub\\My"; the inverse of storedNameToNativePath. */
juce::String nativePathToStoredName (const juce::String& nativeRelativePath);

/** The file that a stored name denotes below root, with the extension
    appended; juce::File() when the name is empty or holds an empty, "." or
    ".." component (a leading, trailing or doubled separator counts as an
    empty one), so that a name read from outside input (a host state, a
    preset file) never leads out of root. A leading "~" is an ordinary
    character here, never the home folder. */
juce::File resolveStoredName (const juce::File& root, const juce::String& storedName,
                              const juce::String& extension = {});

/** The stored name of a file below root, its extension removed; an empty
    string when the file does not lie below root. */
juce::String storedNameForFile (const juce::File& root, const juce::File& file);
