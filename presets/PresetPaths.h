#pragma once

#include <juce_core/juce_core.h>

/** Names and paths of preset files and folders, as the preset browser shows
    and builds them. Pure text operations on paths (no file-system access);
    any thread.

    Paths use the native separator: only the state's stored preset name uses
    backslashes, and StoredPath converts that one. */
struct PresetPaths
{
    /** The name a preset (or folder) is shown and compared by: the text after
        the last separator, up to the last full stop when that full stop is
        not the first character of the name. "/x/My.Preset.Y52Preset" gives
        "My.Preset", "/x/.Y52Preset" gives ".Y52Preset", "/x/Mix.Bus" gives
        "Mix"; a path without a separator is taken as a name. */
    static juce::String displayName (const juce::String& fullPath);
    static juce::String displayName (const juce::File& file) { return displayName (file.getFullPathName()); }

    /** The text after the last separator (a folder's whole name, "Mix.Bus"). */
    static juce::String folderName (const juce::String& fullPath);

    /** True when the display name is "Default", ignoring case. */
    static bool hasDefaultName (const juce::String& fullPath);

    /** True when the file name ends in the preset extension, ignoring case. */
    static bool hasPresetExtension (const juce::File& file);

    /** name + the preset extension, unless name already ends in it (ignoring
        case): a typed "v1.2" becomes "v1.2.Y52Preset", never "v1.Y52Preset". */
    static juce::String withPresetExtension (const juce::String& name);

    /** The child called name directly inside folder, or juce::File() when
        name is empty, ".", "..", or holds a slash or a backslash (the stored
        preset names' separator). Joined as text:
        juce::File::getChildFile would take a leading "~" or separator as an
        absolute path and leave the folder. */
    static juce::File childFile (const juce::File& folder, const juce::String& name);

    /** The file named by an absolute path; juce::File() for any other text,
        which the framework would read relative to the working folder or, after
        a "~", as a home folder. */
    static juce::File absoluteFile (const juce::String& fullPath);

    /** True when file is root itself or lies below it. */
    static bool isWithin (const juce::File& root, const juce::File& file);

    /** Text that names an absolute path below root (or root itself) as a
        file; juce::File() for anything else (a relative path, a path that
        leads elsewhere). For paths from outside input such as the
        favourites file. */
    static juce::File fileWithin (const juce::File& root, const juce::String& fullPath);

    /** The path of the favourites node: the preset root's child "FAV". Nothing
        creates a folder there. */
    static juce::File favouritesFolder();

    static inline const juce::String favouritesFolderName { "FAV" };
};
