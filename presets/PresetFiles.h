#pragma once

#include <juce_core/juce_core.h>

/** File-system operations of the preset browser that must neither replace an
    existing file nor leave the folder they are given. Blocking, on the calling
    thread (the message thread in the browser).

    The framework's own helpers build child paths with getChildFile, which
    reads a leading "~" as a home folder; everything here builds them with
    PresetPaths::childFile instead. */
struct PresetFiles
{
    /** folder's child prefix + suffix, or when that exists the first free one
        of prefix(2) + suffix, prefix(3) + suffix, ...; a prefix that already
        ends in a bracketed number counts on from it, as the framework does.
        juce::File() when prefix + suffix is no valid name. */
    static juce::File nonexistentChildFile (const juce::File& folder, const juce::String& prefix,
                                            const juce::String& suffix);

    /** Moves (renames) source to target unless something else is at target.
        A target that is the source itself under another letter case (a file
        system that ignores case) is a rename in place. False when nothing
        moved; the source is then untouched. */
    static bool moveWithoutReplacing (const juce::File& source, const juce::File& target);

    /** True when both name the same file or folder (one may be the other under
        another letter case on a file system that ignores case, or a link). */
    static bool isSameFile (const juce::File& a, const juce::File& b);

    /** Copies a file to a target where nothing is yet. */
    static bool copyWithoutReplacing (const juce::File& source, const juce::File& target);

    /** Copies a folder with its files and sub-folders to a target where nothing
        is yet. A sub-folder that leads back into a folder being copied (a
        link cycle) is skipped. False when anything failed; what was copied
        until then stays. */
    static bool copyFolder (const juce::File& source, const juce::File& target);

    /** Moves a file or folder into the user's trash (the freedesktop.org trash
        in the user's data folder, created when missing), with the record a
        file manager needs to put it back. False when it could not be moved;
        nothing is deleted then. */
    static bool moveToTrash (const juce::File& file);

    /** The user's trash folder: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash. */
    static juce::File getTrashFolder();

    /** The path with every link resolved; the path itself when that fails. */
    static juce::String resolvedPath (const juce::File& file);
};
