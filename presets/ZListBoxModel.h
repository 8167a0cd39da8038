#pragma once

#include "presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <unordered_set>

class ZListBox;

/** Rows of the preset list: the presets of one folder, or every favourite
    preset, one row per file, each with a star that marks a favourite.

    Also keeps the favourites: full paths of presets below the preset root,
    stored one per line in a settings file that every instance of the
    plug-in of one user shares. Before it changes them the model takes up
    what other instances have stored in the meantime, so that no instance
    overwrites another's favourites.

    Message thread only. */
class ZListBoxModel : public juce::ListBoxModel
{
public:
    /** presetRoot: favourites outside it are ignored. */
    explicit ZListBoxModel (const juce::File& presetRoot);

    std::function<void (const juce::File&)> onDoubleClick;
    std::function<void (const juce::File&)> onClick;
    std::function<void (const juce::File&)> onFavoriteToggled;

    /** Called when the favourites could not be written, once until a write
        succeeds again (the change stays in this instance's memory). */
    std::function<void()> onFavoritesWriteFailed;

    /** Called with the aside copy when the stored favourites could not be
        read and were kept aside; the list then starts from this instance's. */
    std::function<void (const juce::File&)> onFavoritesKeptAside;

    /** Lists the preset files directly in folder (the Default preset first,
        the rest sorted by display name) and leaves the favourites view. The
        folder is read from disk only when it changed since it was last read.
        Does not refresh the list box: callers follow with updateContent. */
    void rescanFolder (const juce::File& folder);

    /** Switches to the favourites (listed at once, list box refreshed) or back
        to the last folder (rescanned; the list box is not refreshed). */
    void setShowFavorites (bool show);
    bool isShowingFavorites() const noexcept { return favoritesMode; }

    /** The folder last listed by rescanFolder. */
    const juce::File& getFolder() const noexcept { return folder; }

    /** Exactly this path, letter case included. */
    bool isFavorite (const juce::String& path) const;

    /** Appends path unless it is held exactly; saves in any case. */
    void addFavorite (const juce::String& path);

    /** Removes every entry equal to path ignoring case; saves. */
    void removeFavorite (const juce::String& path);

    /** Replaces the favourites with the stored list: non-blank lines, later
        duplicates (ignoring case) dropped, in stored order. */
    void loadFavorites();

    /** Stores the favourites, one per line, and writes the settings file at
        once; false (reported through onFavoritesWriteFailed) when the write
        failed. */
    bool saveFavorites();

    const juce::StringArray& getFavorites() const noexcept { return favorites; }

    /** The row whose path is exactly path, or -1. */
    int indexOfFile (const juce::String& path) const;

    /** The row's file; juce::File() for a row that does not exist. */
    juce::File getFileForRow (int row) const;

    void setListBox (ZListBox* list) noexcept { listBox = list; }

    /** The favourites file (not owned); null keeps the favourites in memory only. */
    void setSettings (juce::PropertiesFile* file) noexcept { settings = file; }

    /** The display names' order of both listings: the order of an exchange
        sort that swaps neighbours whose names compare equal or greater
        ignoring case (computed in O(n log n), PresetLibrary). */
    static void sortByDisplayName (juce::StringArray& paths) { PresetLibrary::sortByDisplayName (paths); }

    /** The file operations and the folder listing this model uses. */
    PresetLibrary& getLibrary() noexcept { return library; }

    static inline const juce::String favoritesKey { "favoritePresets" };

    //==========================================================================
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

    /** The star's square in a row of the given height: (inset, inset, side, side). */
    static juce::Rectangle<int> getStarArea (int rowHeight) noexcept;

    /** Where a row's name starts, for a row of the given height. */
    static int getNameStart (int rowHeight) noexcept;

private:
    void listFavorites();

    /** Takes the favourites from the stored text: non-blank lines, later
        duplicates (ignoring case) dropped. */
    void setFavoritesFromText (const juce::String& stored);

    /** Takes up what other instances stored since this one last read the file
        (this instance's own pending change is written first). A file that has
        not changed since this instance read or wrote it is not read again. */
    void takeUpStoredFavorites();

    /** Notes the favourites file as this instance last read or wrote it. */
    void rememberStoredFile();

    juce::File presetRoot;
    juce::StringArray paths;
    juce::File folder;
    ZListBox* listBox = nullptr;
    juce::StringArray favorites;
    bool favoritesMode = false;
    juce::PropertiesFile* settings = nullptr;

    // favorites as a set, for the star of every painted row.
    std::unordered_set<juce::String> favoriteSet;
    PresetLibrary library;
    bool writeFailureReported = false;
    juce::String storedFileStamp; // PresetFiles::stamp of the file as last read or written here; empty: unknown

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZListBoxModel)
};
