// The preset browser's operations on preset files and folders: the current preset, loading,
// stepping, saving over a preset and under a new name, renaming, deleting and new folders.
//
// Every path is built inside the preset root: names come from the state, from preset files
// and from the keyboard, and none of them may lead anywhere else.

#include "presets/ZPresetManager.h"

#include "platform/StoredPath.h"
#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"
#include "presets/PresetWarning.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"

namespace
{
const juce::String extraType { "EXTRA" };
const juce::String newFolderName { "New Folder" };

/** "Name.Y52Preset" -> "Name": a typed name that already carries the extension keeps one. */
juce::String withoutPresetExtension (const juce::String& name)
{
    return name.endsWithIgnoreCase (product::presetExtension) ? name.dropLastCharacters (product::presetExtension.length())
                                                              : name;
}
} // namespace

//==============================================================================
juce::String ZPresetManager::makeLegalPresetName (const juce::String& name)
{
    // Control characters would break the favourites file, which holds one path per line.
    const auto legal = juce::File::createLegalFileName (name.trim());
    juce::String printable;
    for (auto p = legal.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x20 && *p != 0x7F)
            printable += *p;

    // Trailing full stops and spaces are what file systems drop; a leading full
    // stop would hide the preset from the list and make its file look like a
    // leftover temporary that the preset store deletes.
    return printable.trimCharactersAtEnd (". ").trimCharactersAtStart (". ");
}

juce::File ZPresetManager::getStatePresetFile()
{
    const auto stored = processor->getExtraValue (ids::presetName, extraType).toString();

    // A missing entry names nothing; a name that leads out of the root is refused.
    if (stored == PluginProcessor::invalidTreeText)
        return {};

    return resolveStoredName (presetRoot, stored, product::presetExtension);
}

juce::File ZPresetManager::getListedFolder() const
{
    if (presetListModel.isShowingFavorites())
        return {};

    const auto folder = presetListModel.getFolder();
    return PresetPaths::isWithin (presetRoot, folder) ? folder : juce::File();
}

juce::File ZPresetManager::getSelectedPresetFile() const
{
    const auto file = presetListModel.getFileForRow (presetList.getSelectedRow (0));

    // A file that has gone counts as a folder here: nothing is done to it.
    if (file.getFullPathName().isEmpty() || file.isDirectory() || ! file.exists())
        return {};

    return file;
}

void ZPresetManager::relistPresets()
{
    if (presetListModel.isShowingFavorites())
        presetListModel.setShowFavorites (true);
    else
        presetListModel.rescanFolder (presetListModel.getFolder());

    presetList.updateContent();
}

void ZPresetManager::selectRowOf (const juce::File& file, bool scroll)
{
    const int row = presetListModel.indexOfFile (file.getFullPathName());

    if (row >= 0)
        presetList.selectRow (row, ! scroll);
}

bool ZPresetManager::writeStateTo (const juce::File& file)
{
    // The framework's replacement would remove an empty folder in the way.
    if (file.isDirectory())
        return false;

    juce::MemoryBlock block;
    processor->getStateInformation (block);

    // The framework's safe replacement deletes the target for an empty block.
    if (block.isEmpty())
        return false;

    return file.replaceWithData (block.getData(), block.getSize());
}

void ZPresetManager::showInPanel (WarningInlinePanel& panel, PanelMode mode, const juce::String& text)
{
    panel.setInfoOnly (mode == notice);
    panel.setMessage (text);
}

//==============================================================================
void ZPresetManager::setCurrentPresetFile (const juce::File& file)
{
    processor->setExtraValue (storedNameForFile (presetRoot, file), ids::presetName, extraType);
    presetChanged = 1;
    clearModifiedFlag();
    currentPresetFile = file;
    presetNameButton.setButtonText (PresetPaths::displayName (file));
}

void ZPresetManager::restoreCurrentPresetName()
{
    const auto file = getStatePresetFile();
    const auto name = PresetPaths::displayName (file);

    if (name.isNotEmpty())
    {
        presetNameButton.setButtonText (name);
        currentPresetFile = file;
    }
}

void ZPresetManager::syncToStatePreset()
{
    const auto file = getStatePresetFile();

    if (file == juce::File())
    {
        // The restored state names no preset: nothing is shown as current.
        rebuildTree (presetRoot);
        currentPresetFile = juce::File();
        presetNameButton.setButtonText ({});
        repaint();
        return;
    }

    const auto parent = file.getParentDirectory();
    rebuildTree (parent);
    presetListModel.rescanFolder (parent);
    presetList.updateContent();
    selectRowOf (file);
    setCurrentPresetFile (file);
    repaint();
}

void ZPresetManager::loadStateFrom (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data); // an unreadable file gives an empty block, which changes nothing

    processor->setExtraValue (0, ids::version, extraType);
    processor->setStateInformation (data.getData(), (int) data.getSize());
}

void ZPresetManager::loadPresetFile (const juce::File& file)
{
    // No row, no file: an empty path would become the current preset's name.
    if (file.getFullPathName().isEmpty())
        return;

    loadStateFrom (file);
    setCurrentPresetFile (file);
    repaint();
}

void ZPresetManager::stepPreset (int delta)
{
    const int row = presetList.getSelectedRow (0) + delta;

    if (row < 0 || row > presetListModel.getNumRows() - 1)
        return;

    const auto file = presetListModel.getFileForRow (row);
    loadStateFrom (file);

    relistPresets();
    selectRowOf (file);
    setCurrentPresetFile (file);
    repaint();
}

void ZPresetManager::buttonClicked (juce::Button* button)
{
    if (button != &previousButton && button != &nextButton)
        return;

    const auto parent = currentPresetFile.getParentDirectory();
    rebuildTree (parent);
    presetListModel.rescanFolder (parent);
    presetList.updateContent();

    // Not listed (a preset that has gone, or none): nothing is selected, so
    // next loads the first row and previous does nothing.
    presetList.deselectAllRows();
    selectRowOf (currentPresetFile);

    stepPreset (button == &previousButton ? -1 : 1);
}

//==============================================================================
void ZPresetManager::promptOverwrite()
{
    const int row = presetList.getSelectedRow (0);

    if (row < 0)
    {
        showInPanel (overwritePanel, notice, "Pick a preset to save!");
        return;
    }

    showInPanel (overwritePanel, question, "Overwrite the preset '" + PresetPaths::displayName (presetListModel.getFileForRow (row)) + "'?");
}

void ZPresetManager::overwriteSelectedPreset()
{
    if (presetList.getSelectedRow (0) < 0)
    {
        overwritePanel.setVisible (false);
        return;
    }

    const auto file = getSelectedPresetFile();

    if (file == juce::File())
        return;

    // Cleared first, so that the written block carries no modified marker.
    clearModifiedFlag();

    if (! writeStateTo (file))
    {
        PresetWarning::show ("Error whilst saving", "Couldn't overwrite the selected preset!");
        return;
    }

    relistPresets();
    selectRowOf (file);
    setCurrentPresetFile (file);
    setBrowserVisible (false);
}

void ZPresetManager::toggleSaveAsPanel()
{
    if (saveAsPanel.isVisible())
    {
        saveAsPanel.setVisible (false);
        resized();
        return;
    }

    saveAsPanel.showWithText ("New Preset");
}

void ZPresetManager::savePresetAs (const juce::String& name)
{
    const auto folder = presetListModel.getFolder();

    if (! folder.isDirectory() || ! PresetPaths::isWithin (presetRoot, folder))
    {
        PresetWarning::show ("Save Preset", "Destination folder is invalid.");
        return;
    }

    const auto stem = withoutPresetExtension (makeLegalPresetName (name));

    if (stem.isEmpty())
    {
        PresetWarning::show ("Save Preset", "Please enter a name.");
        return;
    }

    // The extension is appended, never put in place of a part of the name: "v1.2" saves v1.2.
    auto target = PresetPaths::childFile (folder, stem + product::presetExtension);

    if (target.existsAsFile())
        target = PresetFiles::nonexistentChildFile (folder, stem, product::presetExtension);

    clearModifiedFlag();

    if (target == juce::File() || ! writeStateTo (target))
    {
        PresetWarning::show ("Save Preset", "Couldn't write the preset file.");
        return;
    }

    relistPresets();
    selectRowOf (target);
    setCurrentPresetFile (target);
    setBrowserVisible (false);
    hideIfEnabled (saveAsPanel);
    resized();
}

//==============================================================================
void ZPresetManager::promptRename()
{
    if (presetList.getSelectedRow (0) < 0)
    {
        startRename();
        return;
    }

    const auto file = getSelectedPresetFile();

    if (file == juce::File())
        return;

    if (PresetPaths::hasDefaultName (file.getFullPathName()))
    {
        showInPanel (renameWarningPanel, notice, "Cannot rename the Default Preset!");
        return;
    }

    renameWarningPanel.setInfoOnly (false);
    startRename();
}

void ZPresetManager::startRename()
{
    if (presetList.getSelectedRow (0) >= 0)
    {
        if (const auto file = getSelectedPresetFile(); file != juce::File())
            toggleRenamePanel (PresetPaths::displayName (file));

        return;
    }

    // The preset root itself is never offered for a new name, nor a folder the
    // favourites view does not show.
    const auto folder = getListedFolder();

    if (folder.isDirectory() && ! folder.getFullPathName().equalsIgnoreCase (presetRoot.getFullPathName()))
        toggleRenamePanel (PresetPaths::folderName (folder.getFullPathName()));
}

void ZPresetManager::toggleRenamePanel (const juce::String& text)
{
    if (renamePanel.isVisible())
        renamePanel.setVisible (false);
    else
        renamePanel.showWithText (text);

    resized();
}

bool ZPresetManager::moveForRename (const juce::File& source, const juce::File& target, const juce::String& title,
                                    const juce::String& takenMessage, const juce::String& failedMessage)
{
    // An unchanged name changes nothing.
    if (target == juce::File() || target.getFullPathName() == source.getFullPathName())
        return false;

    // Only the source itself under another letter case may stand at the target.
    if (target.exists() && ! PresetFiles::isSameFile (source, target))
    {
        PresetWarning::show (title, takenMessage);
        return false;
    }

    if (! PresetFiles::moveWithoutReplacing (source, target))
    {
        PresetWarning::show (title, failedMessage);
        return false;
    }

    return true;
}

void ZPresetManager::renameSelected (const juce::String& name)
{
    if (presetList.getSelectedRow (0) >= 0)
    {
        const auto file = getSelectedPresetFile();

        if (file == juce::File() || PresetPaths::hasDefaultName (file.getFullPathName()))
            return;

        const auto stem = withoutPresetExtension (makeLegalPresetName (name));

        if (stem.isEmpty())
            return;

        const auto target = PresetPaths::childFile (file.getParentDirectory(), stem + product::presetExtension);

        if (! moveForRename (file, target, "Rename Preset", "A file with that name already exists.", "Could not rename preset."))
            return;

        if (presetListModel.isFavorite (file.getFullPathName()))
        {
            presetListModel.removeFavorite (file.getFullPathName());
            presetListModel.saveFavorites();
            presetListModel.addFavorite (target.getFullPathName());
        }

        if (presetListModel.isShowingFavorites())
        {
            presetListModel.setShowFavorites (true);
            selectRowOf (target, false);
        }
        else
        {
            relistPresets();
            repaint();
        }

        const auto current = getStatePresetFile();

        if (current.getParentDirectory().getFullPathName() == target.getParentDirectory().getFullPathName()
            && PresetPaths::displayName (current) == PresetPaths::displayName (file))
            setCurrentPresetFile (target);

        selectRowOf (target);
        return;
    }

    const auto folder = getListedFolder();

    if (! folder.isDirectory() || folder.getFullPathName().equalsIgnoreCase (presetRoot.getFullPathName()))
        return;

    const auto clean = makeLegalPresetName (name);

    if (clean.isEmpty())
        return;

    const auto target = PresetPaths::childFile (folder.getParentDirectory(), clean);

    if (! moveForRename (folder, target, "Rename Folder", "A folder with that name already exists.", "Could not rename folder."))
        return;

    presetListModel.rescanFolder (target);
    presetList.updateContent();
    rebuildTree (target);
    resized();
}

//==============================================================================
void ZPresetManager::promptDelete()
{
    if (presetList.getSelectedRow (0) >= 0)
    {
        const auto file = getSelectedPresetFile();

        if (file == juce::File())
            return;

        if (PresetPaths::hasDefaultName (file.getFullPathName()))
        {
            showInPanel (deletePanel, notice, "Cannot delete the Default Preset!");
            return;
        }

        showInPanel (deletePanel, question, "Delete preset '" + PresetPaths::displayName (file) + "'?");
        return;
    }

    // The favourites view lists no folder: there is no folder to delete.
    if (presetListModel.isShowingFavorites())
        return;

    const auto folder = presetListModel.getFolder();

    if (folder.getFullPathName().equalsIgnoreCase (presetRoot.getFullPathName()))
        return;

    if (folder.isDirectory() && PresetPaths::isWithin (presetRoot, folder))
    {
        showInPanel (deletePanel, question, "Delete folder '" + PresetPaths::folderName (folder.getFullPathName()) + "'?");
    }

    deletePanel.setVisible (true);
}

void ZPresetManager::deleteSelected()
{
    if (presetList.getSelectedRow (0) >= 0)
    {
        const auto file = getSelectedPresetFile();

        // Into the trash or nowhere: a preset is never deleted for good.
        if (file == juce::File() || PresetPaths::hasDefaultName (file.getFullPathName()) || ! PresetFiles::moveToTrash (file))
            return;

        relistPresets();
        presetList.deselectAllRows();
        return;
    }

    const auto folder = getListedFolder();

    if (! folder.isDirectory() || folder.getFullPathName().equalsIgnoreCase (presetRoot.getFullPathName())
        || ! PresetFiles::moveToTrash (folder))
        return;

    const auto parent = folder.getParentDirectory();
    presetListModel.rescanFolder (parent);
    presetList.updateContent();
    rebuildTree (parent);
    resized();
}

void ZPresetManager::createNewFolder()
{
    const auto base = getListedFolder();

    if (base != juce::File())
    {
        if (! base.exists())
            base.createDirectory();

        auto candidate = PresetPaths::childFile (base, newFolderName);

        for (int n = 2; candidate.exists(); ++n)
            candidate = PresetPaths::childFile (base, newFolderName + " (" + juce::String (n) + ")");

        if (candidate.createDirectory())
        {
            presetListModel.rescanFolder (candidate);
            presetList.updateContent();
            rebuildTree (candidate);
            resized();
            onFolderSelected (candidate);
        }
    }

    startRename();
}
