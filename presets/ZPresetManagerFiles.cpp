// The preset browser's operations on preset files and folders: the current preset, loading,
// stepping, saving over a preset and under a new name, renaming, deleting and new folders.
//
// Every path is built inside the preset root: names come from the state, from preset files
// and from the keyboard, and none of them may lead anywhere else.

#include "presets/ZPresetManager.h"

#include "platform/StoredPath.h"
#include "presets/PresetPaths.h"
#include "presets/PresetWarning.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"

namespace
{
const juce::String extraType { "EXTRA" };
} // namespace

//==============================================================================
juce::String ZPresetManager::makeLegalPresetName (const juce::String& name)
{
    return PresetLibrary::legalName (name);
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

juce::MemoryBlock ZPresetManager::currentStateBlock()
{
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    return block;
}

bool ZPresetManager::reportFailure (const PresetLibrary::Result& result)
{
    if (result.needsWarning())
        PresetWarning::show (result.title, result.message);

    return ! result.ok;
}

void ZPresetManager::showChangedFolder (const juce::File& folder)
{
    presetListModel.rescanFolder (folder);
    presetList.updateContent();
    rebuildTree (folder);
    resized();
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

bool ZPresetManager::loadStateFrom (const juce::File& file)
{
    // A file that holds no state block of this plug-in would leave the state
    // as it is while the browser showed the file as loaded.
    juce::MemoryBlock data;

    if (reportFailure (presetListModel.getLibrary().readPreset (file, data)))
        return false;

    processor->setExtraValue (0, ids::version, extraType);
    processor->setStateInformation (data.getData(), (int) data.getSize());
    return true;
}

void ZPresetManager::loadPresetFile (const juce::File& file)
{
    // No row, no file: an empty path would become the current preset's name.
    if (file.getFullPathName().isEmpty())
        return;

    if (! loadStateFrom (file))
        return;

    setCurrentPresetFile (file);
    repaint();
}

void ZPresetManager::stepPreset (int delta)
{
    const int row = presetList.getSelectedRow (0) + delta;

    if (row < 0 || row > presetListModel.getNumRows() - 1)
        return;

    const auto file = presetListModel.getFileForRow (row);

    if (! loadStateFrom (file))
        return;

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

    if (reportFailure (presetListModel.getLibrary().overwrite (file, currentStateBlock())))
        return;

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
    auto& library = presetListModel.getLibrary();
    const auto folder = presetListModel.getFolder();

    // The name is checked before the marker is cleared, as the write needs the state.
    if (! folder.isDirectory() || ! PresetPaths::isWithin (presetRoot, folder) || makeLegalPresetName (name).isEmpty())
    {
        reportFailure (library.saveAs (folder, name, {}));
        return;
    }

    clearModifiedFlag();
    const auto result = library.saveAs (folder, name, currentStateBlock());

    if (reportFailure (result))
        return;

    const auto target = result.file;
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

void ZPresetManager::renameSelected (const juce::String& name)
{
    if (presetList.getSelectedRow (0) >= 0)
    {
        const auto file = getSelectedPresetFile();

        if (file == juce::File() || PresetPaths::hasDefaultName (file.getFullPathName()))
            return;

        const auto result = presetListModel.getLibrary().renamePreset (file, name);

        if (reportFailure (result))
            return;

        const auto target = result.file;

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

    const auto result = presetListModel.getLibrary().renameFolder (folder, name);

    if (reportFailure (result))
        return;

    showChangedFolder (result.file);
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
        if (file == juce::File() || PresetPaths::hasDefaultName (file.getFullPathName())
            || ! presetListModel.getLibrary().moveToTrash (file).ok)
            return;

        relistPresets();
        presetList.deselectAllRows();
        return;
    }

    const auto folder = getListedFolder();

    if (! folder.isDirectory() || folder.getFullPathName().equalsIgnoreCase (presetRoot.getFullPathName())
        || ! presetListModel.getLibrary().moveToTrash (folder).ok)
        return;

    showChangedFolder (folder.getParentDirectory());
}

void ZPresetManager::createNewFolder()
{
    // A folder that could not be made leaves everything as it was: the rename
    // panel would otherwise offer the listed folder itself for a new name.
    const auto result = presetListModel.getLibrary().newFolder (getListedFolder());

    if (! result.ok)
        return;

    showChangedFolder (result.file);
    onFolderSelected (result.file);
    startRename();
}
