/*
 * Keeps the rows of the preset list as one array of full paths, filled from a folder or from the
 * favourites, and answers the list box's paint, click and drag calls from it. The favourites are
 * held twice, in order for storing and as a set for lookups, and both are changed together. A star
 * click runs in a fixed order: take up the stored list, change it in memory, write it back,
 * refresh the row, then tell the owner. The stamp of the file last read or written decides whether
 * it must be read again.
 */
#include "presets/ZListBoxModel.h"

#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"
#include "presets/ZListBox.h"
#include "presets/ZTreeViewItem.h"

namespace
{
constexpr juce::juce_wchar favouriteStar = 0x2605; // black star
constexpr juce::juce_wchar plainStar = 0x2606;     // white star

constexpr float starFontFactor = 0.9f; // of the star square's side
constexpr float nameFontFactor = 0.8f; // of the row height
constexpr int rightMargin = 4;         // px between the name and the row's right edge
} // namespace

ZListBoxModel::ZListBoxModel (const juce::File& root)
    : presetRoot (root),
      library (root)
{
}

//==============================================================================
void ZListBoxModel::rescanFolder (const juce::File& folderToList)
{
    favoritesMode = false;
    folder = folderToList;
    paths = library.listPresets (folder);
}

void ZListBoxModel::listFavorites()
{
    paths.clear();

    // An entry that fails these checks only gets no row. It stays in favorites and is written back
    // with the next save.
    for (const auto& entry : favorites)
    {
        // The favourites file is outside input: only presets below the root are shown.
        const auto file = PresetPaths::fileWithin (presetRoot, entry);

        if (file.existsAsFile() && PresetPaths::hasPresetExtension (file))
            paths.add (file.getFullPathName());
    }

    sortByDisplayName (paths);
}

void ZListBoxModel::setShowFavorites (bool show)
{
    favoritesMode = show;
    paths.clear();

    if (! show)
    {
        // folder still names the last listed folder, because listing the favourites does not touch
        // it.
        rescanFolder (folder);
        return;
    }

    listFavorites();

    if (listBox != nullptr)
        listBox->updateContent();
}

//==============================================================================
bool ZListBoxModel::isFavorite (const juce::String& path) const
{
    return favoriteSet.count (path) != 0;
}

// Runs before each change, so that the change is applied to the newest list. Every early return
// leaves the list in memory as it is, and the caller's change then goes on top of that.
void ZListBoxModel::takeUpStoredFavorites()
{
    if (settings == nullptr)
        return;

    if (settings->needsToBeSaved())
    {
        // The file did not take this instance's last change: reading it back
        // would drop that change from the list as well.
        if (! settings->saveIfNeeded())
            return;

        rememberStoredFile();
    }

    // Reading the file back costs more than the rest of a star click together.
    if (storedFileStamp.isNotEmpty() && PresetFiles::stamp (settings->getFile()) == storedFileStamp)
        return;

    // A file another hand left unreadable is kept aside, and this instance's
    // list carries on in place of it.
    if (! PresetLibrary::favouritesMayBeParsed (settings->getFile()) || ! settings->reload())
    {
        // A file that does not exist is not kept aside or reported, and an empty result means that
        // no copy was made.
        if (settings->getFile().exists())
            if (const auto aside = PresetLibrary::keepFavouritesAside (settings->getFile()); aside != juce::File() && onFavoritesKeptAside)
                onFavoritesKeptAside (aside);

        return;
    }

    // reload only refreshes the settings object; this step carries its text over into the array
    // and the set.
    loadFavorites();
    rememberStoredFile();
}

void ZListBoxModel::rememberStoredFile()
{
    // Every instance writes the file by a new temporary renamed over it, so
    // another's write always brings a new inode into the stamp, however soon
    // after this one's it comes.
    storedFileStamp = settings != nullptr ? PresetFiles::stamp (settings->getFile()) : juce::String();
}

void ZListBoxModel::addFavorite (const juce::String& path)
{
    takeUpStoredFavorites();

    // Tested after the take-up, since another instance may have stored the same path already. Two
    // spellings that differ only in case can both be held here until the next load, which keeps
    // the first.
    if (! isFavorite (path))
    {
        favorites.add (path);
        favoriteSet.insert (path);
    }

    saveFavorites();
}

void ZListBoxModel::removeFavorite (const juce::String& path)
{
    takeUpStoredFavorites();
    favorites.removeString (path, true);
    // Rebuilt as a whole because the removal ignores case and may have taken out several
    // spellings, while the set compares exactly.
    favoriteSet = { favorites.begin(), favorites.end() };
    saveFavorites();
}

void ZListBoxModel::loadFavorites()
{
    setFavoritesFromText (settings != nullptr ? settings->getValue (favoritesKey, {}) : juce::String());
}

void ZListBoxModel::setFavoritesFromText (const juce::String& stored)
{
    favorites.clear();
    favoriteSet.clear();

    juce::StringArray lines;
    lines.addLines (stored);

    // Duplicates are found by the upper-case form, as compareIgnoreCase compares.
    std::unordered_set<juce::String> seen;

    // Trimming serves only the blank test; the line is kept as stored. For example, the lines "A",
    // "", "a", "B" give A and B: the second is blank and the third has the upper-case form of the
    // first.
    for (const auto& line : lines)
        if (line.trim().isNotEmpty() && seen.insert (line.toUpperCase()).second)
        {
            favorites.add (line);
            favoriteSet.insert (line);
        }
}

bool ZListBoxModel::saveFavorites()
{
    if (settings == nullptr)
        return true;

    // An equal value does not mark the settings as changed, and saveIfNeeded then returns true
    // without writing.
    settings->setValue (favoritesKey, favorites.joinIntoString ("\n"));

    if (settings->saveIfNeeded())
    {
        rememberStoredFile();
        writeFailureReported = false;
        return true;
    }

    if (! writeFailureReported && onFavoritesWriteFailed)
        onFavoritesWriteFailed();

    // The settings stay marked as unsaved after a failure, so the next star click tries the write
    // again in takeUpStoredFavorites before anything else.
    writeFailureReported = true;
    return false;
}

//==============================================================================
int ZListBoxModel::indexOfFile (const juce::String& path) const
{
    return paths.indexOf (path, false);
}

juce::File ZListBoxModel::getFileForRow (int row) const
{
    if (! juce::isPositiveAndBelow (row, paths.size()))
        return {};

    return juce::File (paths[row]);
}

int ZListBoxModel::getNumRows()
{
    return paths.size();
}

//==============================================================================
juce::Rectangle<int> ZListBoxModel::getStarArea (int rowHeight) noexcept
{
    constexpr int minimumInset = 2;  // px
    constexpr int minimumSide = 14;  // px: the star stays legible in low rows

    // A row 39 high gives inset 4 and side 31. A row 16 high gives inset 2, and its side of 12 is
    // raised to 14.
    const int inset = juce::jmax (rowHeight / 8, minimumInset);
    const int side = juce::jmax (rowHeight - 2 * inset, minimumSide);
    return { inset, inset, side, side };
}

int ZListBoxModel::getNameStart (int rowHeight) noexcept
{
    constexpr int minimumGap = 6; // px between the star and the name

    // For a row 39 high the star ends at 35 and the gap is 6, so the name starts at 41.
    return getStarArea (rowHeight).getRight() + juce::jmax (rowHeight / 6, minimumGap);
}

void ZListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colours::darkgrey);

    // The list box may still ask for a row that has gone from paths until its updateContent runs.
    if (! juce::isPositiveAndBelow (row, paths.size()))
        return;

    const auto& path = paths[row];
    // Clicks are tested against the same function, so the drawn star and the area that reacts stay
    // together.
    const auto star = getStarArea (height);

    g.setColour (isFavorite (path) ? juce::Colours::yellow : juce::Colours::white);
    g.setFont (juce::Font ((float) star.getHeight() * starFontFactor));
    g.drawText (juce::String::charToString (isFavorite (path) ? favouriteStar : plainStar), star,
                juce::Justification::centred, true);

    const int nameStart = getNameStart (height);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ((float) height * nameFontFactor));
    g.drawText (PresetPaths::displayName (path),
                juce::Rectangle<int> (nameStart, 0, juce::jmax (width - nameStart - rightMargin, 0), height),
                juce::Justification::centredLeft, true);
}

void ZListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (listBox == nullptr || ! juce::isPositiveAndBelow (row, paths.size()))
        return;

    const auto rowArea = listBox->getRowPosition (row, true);
    // Brings the click into the row's own coordinates, in which getStarArea is expressed; the row
    // position already allows for scrolling.
    const auto where = e.getEventRelativeTo (listBox).getPosition() - rowArea.getPosition();
    // Copied before the callbacks run, as they may fill paths anew.
    const juce::File file (paths[row]);

    if (getStarArea (listBox->getRowHeight()).contains (where))
    {
        const auto path = paths[row];

        if (isFavorite (path))
            removeFavorite (path);
        else
            addFavorite (path);

        listBox->updateContent();
        listBox->repaint (rowArea);

        if (onFavoriteToggled)
            onFavoriteToggled (file);

        // A click on the star never goes on to onClick, so it does not load the preset.
        return;
    }

    listBox->selectRow (row, true, true);

    if (onClick)
        onClick (file);
}

void ZListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow (row, paths.size()) && onDoubleClick)
        onDoubleClick (juce::File (paths[row]));
}

juce::var ZListBoxModel::getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe)
{
    juce::StringArray dragged;

    for (int i = 0; i < rowsToDescribe.size(); ++i)
        if (const int row = rowsToDescribe[i]; juce::isPositiveAndBelow (row, paths.size()))
            dragged.add (paths[row]);

    if (dragged.isEmpty())
        return {};

    // A single row without the preset extension cancels the whole drag: the list box starts none
    // for an empty description.
    for (const auto& path : dragged)
        if (! PresetPaths::hasPresetExtension (juce::File (path)))
            return {};

    return ZTreeViewItem::makeFilesDescription (dragged);
}
