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

    /** Moves (renames) source to target unless another directory entry is at
        target (a dangling link counts). A target that is the source's own
        entry under another letter case (a file system that ignores case) is a
        rename in place. False when nothing moved; the source is then
        untouched. */
    static bool moveWithoutReplacing (const juce::File& source, const juce::File& target);

    /** True when both paths name the same directory entry: one may be the
        other under another letter case on a file system that ignores case.
        Links are not followed: a link and the file it points to are two
        entries. */
    static bool isSameFile (const juce::File& a, const juce::File& b);

    /** True when a directory entry of any kind is at the path, a dangling
        link included (juce::File::exists follows links and misses those). */
    static bool entryExists (const juce::File& file);

    /** Copies a file to a target where no entry is yet. */
    static bool copyWithoutReplacing (const juce::File& source, const juce::File& target);

    /** Copies a folder with its files and sub-folders to a target where nothing
        is yet. Each real folder is copied once however many links lead to it
        (link cycles and several links to one folder), and a linked folder
        that lies outside withinRoot (when given) is not copied. False when
        anything failed; what was copied until then stays. */
    static bool copyFolder (const juce::File& source, const juce::File& target,
                            const juce::File& withinRoot = {});

    /** True when the user may replace this existing file's contents: its mode
        grants write permission to someone and access() grants it to this
        process. The mode is read too because the super-user passes every
        access() check, yet a preset whose write bits were all removed was
        protected on purpose. */
    static bool isWritableFile (const juce::File& file);

    /** The file a preset write at file should change: file itself, or, for a
        link, the file it finally points to when that lies inside root (links
        resolved on both sides). juce::File() for a link that leads outside
        root or nowhere. */
    static juce::File writeTargetWithin (const juce::File& root, const juce::File& file);

    /** Replaces the contents of an existing preset file (or writes a new one)
        with data by a temporary beside it and a rename, so the file is never
        half-written. A link is kept: the file it points to is written (only
        inside root). An existing file that isWritableFile refuses, a folder
        and an empty block are not written. The file's permission bits are
        kept. False when nothing was written. */
    static bool writePresetData (const juce::File& root, const juce::File& file, const juce::MemoryBlock& data);

    /** Moves a file or folder into the user's trash (the freedesktop.org trash
        in the user's data folder, created when missing), with the record a
        file manager needs to put it back. False when it could not be moved;
        nothing is deleted then. */
    static bool moveToTrash (const juce::File& file);

    /** The user's trash folder: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash. */
    static juce::File getTrashFolder();

    /** Names of the entries directly in folder, in the order the file system
        gives them: with wantFolders, the real folders (a link to a folder is
        left out); otherwise the regular files, links to regular files
        included. One directory read, and a status call only for entries
        whose kind the directory does not record. */
    static juce::StringArray childNames (const juce::File& folder, bool wantFolders);

    /** What an entry looks like on disk (links followed): device, inode, size
        and the modification and status-change times in ns, as text; empty when
        nothing is there. Two equal stamps mean nothing was written or renamed
        in between, unless it happened within the file system's timestamp tick
        of the moment the first was taken; changedNs receives the later of the
        two times (ns since 1970) to tell that case. */
    static juce::String stamp (const juce::File& file, long long* changedNs = nullptr);

    /** A change this recent (ns) when a stamp was taken may be followed by
        another within the same timestamp tick (a few ms) that leaves the stamp
        as it was, so such a stamp proves nothing. */
    static constexpr long long racyChangeNs = 100LL * 1000 * 1000;

    /** The real-time clock in ns since 1970, as file times count. */
    static long long nowNs();

    /** True for an existing regular file (links followed): not a folder, a
        device or a pipe, whose reading could block. */
    static bool isRegularFile (const juce::File& file);

    /** The path with every link resolved; the path itself when that fails. */
    static juce::String resolvedPath (const juce::File& file);
};
