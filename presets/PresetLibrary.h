#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The preset folder's operations, apart from any view: listing a folder in
    the browser's order, reading a preset, saving, overwriting, renaming,
    trashing, new folders, moving, copying and importing, and the favourites
    file's safe opening. Each operation returns a Result that the browser
    shows; nothing here opens a window.

    Every path it builds from a typed, dropped or stored name stays inside the
    folder it was given, and every write stays inside the preset root.

    Blocking file input and output on the calling thread (the message thread
    in the browser). Each instance keeps its own listing cache. */
class PresetLibrary
{
public:
    /** What an operation did: ok with the file it made or changed, or a
        failure with the warning's title and message. A failure without a
        message is one the browser passes over silently (an unchanged name). */
    struct Result
    {
        bool ok = false;
        juce::String title, message;
        juce::File file;

        static Result success (const juce::File& file) { return { true, {}, {}, file }; }
        static Result failure (const juce::String& title, const juce::String& message) { return { false, title, message, {} }; }
        static Result nothing() { return {}; }

        bool needsWarning() const { return ! ok && message.isNotEmpty(); }
    };

    explicit PresetLibrary (const juce::File& presetRoot);

    const juce::File& getRoot() const noexcept { return root; }

    //==========================================================================
    // Names.

    /** A typed name made fit to be a file or folder name: trimmed, without the
        characters file names cannot hold, control characters, or full stops
        and spaces at either end, and cut (at a character boundary) to
        maximumNameBytes of UTF-8. Empty when nothing is left. */
    static juce::String legalName (const juce::String& typed);

    /** text cut to at most maxBytes of UTF-8, never inside a character. */
    static juce::String limitedToBytes (const juce::String& text, int maxBytes);

    /** Longest typed name in UTF-8 bytes. Room is left within the file
        system's 255-byte name limit for the preset extension (10), a "(NNNN)"
        that Save as may append (6) and what the framework's safe replacement
        adds for its hidden temporary beside the file ("." + "_temp" + 8 hex
        digits + a collision number: 16). */
    static constexpr int maximumNameBytes = 255 - 10 - 6 - 16;

    //==========================================================================
    // Listing.

    /** The presets directly in folder as the list shows them: the Default
        preset(s) first, the rest by display name; hidden files and other
        extensions left out. The folder is read again only when it changed on
        disk since the last call for it (its entries, not the presets'
        contents), so stepping through a large folder reads it once. */
    juce::StringArray listPresets (const juce::File& folder);

    /** Forgets the cached listing: the next listPresets reads the folder. */
    void forgetListing() { cachedFolder = juce::File(); }

    /** Sorts paths ascending by display name compared ignoring case. Paths
        whose names compare equal end in exactly the order that an exchange
        sort gives which makes k - 1 passes over k paths and swaps neighbours
        comparing equal or greater; this one takes O(k log k). */
    static void sortByDisplayName (juce::StringArray& paths);

    //==========================================================================
    // Presets.

    /** Largest preset file read, in bytes. A state block is a few kilobytes;
        anything far larger is no preset and is not read into memory. */
    static constexpr juce::int64 maximumPresetBytes = 4 * 1024 * 1024;

    /** Reads a preset file into block when it holds a state block of this
        plug-in; otherwise a failure to show, and block is left empty. */
    Result readPreset (const juce::File& file, juce::MemoryBlock& block) const;

    /** Writes block over an existing preset (a link: the file it points to,
        inside the root). Refused for a preset the user may not write. */
    Result overwrite (const juce::File& file, const juce::MemoryBlock& block) const;

    /** Writes block as a new preset named typedName in folder; an existing
        preset of that name gets a free "Name(2)" beside it instead. */
    Result saveAs (const juce::File& folder, const juce::String& typedName, const juce::MemoryBlock& block) const;

    /** Renames a preset (file name typedName + extension) or a folder (typedName)
        in its folder. An unchanged or empty name does nothing silently; another
        entry at the new name is never replaced. */
    Result renamePreset (const juce::File& file, const juce::String& typedName) const;
    Result renameFolder (const juce::File& folder, const juce::String& typedName) const;

    /** Moves a preset or folder into the user's trash; false, silently, when
        it could not (nothing is deleted then). */
    Result moveToTrash (const juce::File& fileOrFolder) const;

    /** Makes "New Folder", or the first free "New Folder (n)", in base (made
        first when missing). A failure makes nothing and is silent. */
    Result newFolder (const juce::File& base) const;

    /** A folder dropped on targetFolder, moved or copied into it. */
    Result dropFolder (const juce::File& folder, const juce::File& targetFolder, bool copy) const;

    /** Preset files dropped on targetFolder, moved or copied each on its own;
        those done before a failure stay done. */
    Result dropPresets (const juce::Array<juce::File>& files, const juce::File& targetFolder, bool copy) const;

    /** Files from outside the browser, always copied into targetFolder. */
    Result importPresets (const juce::StringArray& paths, const juce::File& targetFolder) const;

    //==========================================================================
    // Favourites file.

    /** Opens the favourites settings file. A file that exists but cannot be
        read as a settings file is first kept aside (renamed to a free
        "<name>.unreadable" beside it) so that the next write cannot replace
        it; when even that fails, the file is opened without saving, and
        keptAside names nothing. keptAside is the aside copy when one was made. */
    static std::unique_ptr<juce::PropertiesFile> openFavourites (const juce::File& file,
                                                                 const juce::PropertiesFile::Options& options,
                                                                 juce::File& keptAside);

    /** False when the favourites file holds XML that the framework's parser
        must not see (see StateBlock::findForeignXml: such text can make it loop
        for ever or overflow the stack); true when it may be parsed or does
        not exist. Reads the whole file. */
    static bool favouritesMayBeParsed (const juce::File& file);

    /** Renames an unreadable favourites file aside; the aside copy, or
        juce::File() when the rename failed. */
    static juce::File keepFavouritesAside (const juce::File& file);

private:
    juce::File root;

    // The last listing and what the folder looked like when it was read.
    juce::File cachedFolder;
    juce::StringArray cachedPaths;
    juce::String cachedStamp;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
