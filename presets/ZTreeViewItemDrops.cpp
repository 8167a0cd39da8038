// How a folder row takes part in drag and drop: dragging folder rows, dropping preset rows
// and folder rows from inside the browser onto it, and importing preset files from outside.

#include "presets/ZTreeViewItem.h"

#include "presets/PresetFiles.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetPaths.h"
#include "presets/PresetStore.h"
#include "presets/PresetWarning.h"
#include "presets/ZTreeView.h"

namespace
{
const juce::Identifier kindProperty { "kind" };
const juce::Identifier pathProperty { "path" };
const juce::Identifier pathsProperty { "paths" };
const juce::String folderKind { "dir" };
const juce::String filesKind { "files" };

bool hasKind (const juce::var& description, const juce::String& kind)
{
    if (auto* object = description.getDynamicObject())
    {
        const auto& value = object->getProperty (kindProperty);
        return value.isString() && value.toString() == kind;
    }

    return false;
}

/** Shift held means copy, otherwise move; read when asked. */
bool copyModeIsOn()
{
    return juce::ModifierKeys::currentModifiers.isShiftDown();
}

/** A preset that may be moved, copied or imported: an existing file with the
    preset extension that is not the Default preset. */
bool isMovablePreset (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile() && PresetPaths::hasPresetExtension (file)
        && ! ZTreeViewItem::isDefaultPresetFile (file);
}

/** True when inside lies in (or is) folder, links resolved: a folder dropped
    there would be copied into itself. */
bool resolvesInto (const juce::File& inside, const juce::File& folder)
{
    const auto insidePath = PresetFiles::resolvedPath (inside);
    const auto folderPath = PresetFiles::resolvedPath (folder);
    return insidePath == folderPath || insidePath.startsWith (folderPath + juce::File::getSeparatorString());
}
} // namespace

//==============================================================================
juce::var ZTreeViewItem::makeFolderDescription (const juce::String& folderPath)
{
    auto* object = new juce::DynamicObject();
    object->setProperty (kindProperty, folderKind);
    object->setProperty (pathProperty, folderPath);
    return juce::var (object);
}

juce::var ZTreeViewItem::makeFilesDescription (const juce::StringArray& presetPaths)
{
    juce::Array<juce::var> paths;
    for (const auto& path : presetPaths)
        paths.add (path);

    auto* object = new juce::DynamicObject();
    object->setProperty (kindProperty, filesKind);
    object->setProperty (pathsProperty, paths);
    return juce::var (object);
}

bool ZTreeViewItem::parseFolderDescription (const juce::var& description, juce::File& folder)
{
    if (! hasKind (description, folderKind))
        return false;

    folder = PresetPaths::absoluteFile (description.getDynamicObject()->getProperty (pathProperty).toString());
    return true;
}

bool ZTreeViewItem::parseFilesDescription (const juce::var& description, juce::Array<juce::File>& files)
{
    if (! hasKind (description, filesKind))
        return false;

    files.clear();

    // A path that is not absolute stays in the list as juce::File(), which no test accepts.
    if (const auto* paths = description.getDynamicObject()->getProperty (pathsProperty).getArray())
        for (const auto& path : *paths)
            files.add (PresetPaths::absoluteFile (path.toString()));

    return ! files.isEmpty();
}

bool ZTreeViewItem::isDefaultPresetFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile() && PresetPaths::hasDefaultName (file.getFullPathName());
}

//==============================================================================
juce::var ZTreeViewItem::getDragSourceDescription()
{
    if (PresetPaths::absoluteFile (path).isDirectory())
        return makeFolderDescription (path);

    return {};
}

bool ZTreeViewItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto target = PresetPaths::absoluteFile (path);
    juce::File source;
    juce::Array<juce::File> files;

    if (parseFolderDescription (details.description, source))
        return target.isDirectory() && source.isDirectory()
            && ! source.getFullPathName().equalsIgnoreCase (target.getFullPathName())
            && ! target.isAChildOf (source) && ! resolvesInto (target, source);

    if (parseFilesDescription (details.description, files))
    {
        if (! target.isDirectory())
            return false;

        for (const auto& file : files)
            if (! isMovablePreset (file))
                return false;

        return true;
    }

    return false;
}

void ZTreeViewItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    const auto target = PresetPaths::absoluteFile (path);
    juce::File source;
    juce::Array<juce::File> files;

    const PresetLibrary library (PresetStore::getPresetRoot());

    if (parseFolderDescription (details.description, source))
    {
        const auto result = library.dropFolder (source, target, copyModeIsOn());

        if (! result.ok)
        {
            PresetWarning::show (result.title, result.message);
            return;
        }

        refreshAfterDrop (*this, path);

        if (onSelect)
            onSelect (target);

        return;
    }

    if (parseFilesDescription (details.description, files))
    {
        // Each file on its own: those handled before a failure stay where they went.
        const auto result = library.dropPresets (files, target, copyModeIsOn());

        refreshAfterDrop (*this, path);

        if (onSelect)
            onSelect (target);

        if (result.needsWarning())
            PresetWarning::show (result.title, result.message);
    }
}

bool ZTreeViewItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (! PresetPaths::absoluteFile (path).isDirectory())
        return false;

    for (const auto& file : files)
        if (! isMovablePreset (PresetPaths::absoluteFile (file)))
            return false;

    return true;
}

void ZTreeViewItem::filesDropped (const juce::StringArray& files, int)
{
    const auto target = PresetPaths::absoluteFile (path);

    if (! target.isDirectory())
        return;

    // Import always copies, whatever the modifier keys.
    const auto result = PresetLibrary (PresetStore::getPresetRoot()).importPresets (files, target);

    refreshAfterImport (*this, path);

    if (result.needsWarning())
        PresetWarning::show (result.title, result.message);
}

//==============================================================================
ZTreeViewItem* ZTreeViewItem::findItemForPath (ZTreeViewItem* item, const juce::String& wantedPath)
{
    if (item == nullptr)
        return nullptr;

    if (item->path == wantedPath)
        return item;

    // Every item passed on the way is opened, which lists its folder first.
    item->setOpen (true);

    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* found = findItemForPath (item->getSubItem (i), wantedPath))
            return found;

    return nullptr;
}

void ZTreeViewItem::revealInTree (ZTreeViewItem& item)
{
    item.setOpen (true);
    item.setSelected (true, true);

    if (auto* view = item.getOwnerView())
        view->scrollToKeepItemVisible (&item);
}

void ZTreeViewItem::listAfresh()
{
    setOpen (true);
    clearSubItems();
    itemOpennessChanged (true);
}

void ZTreeViewItem::refreshAfterDrop (ZTreeViewItem& item, const juce::String& targetPath)
{
    auto* view = item.getOwnerView();

    if (view == nullptr)
        return;

    // Later, as the drop itself may have come from a row that the rebuild deletes.
    juce::MessageManager::callAsync ([safeView = juce::Component::SafePointer<ZTreeView> (view), targetPath] {
        if (safeView == nullptr)
            return;

        auto* root = safeView->getRootItem();

        if (root != nullptr && root->getNumSubItems() > 1)
        {
            auto* presetRootItem = root->getSubItem (1);
            const auto openness = presetRootItem->getOpennessState();

            presetRootItem->listAfresh();
            presetRootItem->treeHasChanged();

            if (auto* found = findItemForPath (presetRootItem, targetPath))
                revealInTree (*found);

            if (openness != nullptr)
                presetRootItem->restoreOpennessState (*openness);
        }

        if (auto* parent = safeView->getParentComponent())
            parent->resized();
    });
}

void ZTreeViewItem::refreshAfterImport (ZTreeViewItem& item, const juce::String&)
{
    auto* view = item.getOwnerView();

    if (view == nullptr)
        return;

    const bool wasSelected = item.isSelected();
    const auto openness = item.getOpennessState();

    item.listAfresh();

    if (openness != nullptr)
        item.restoreOpennessState (*openness);

    item.treeHasChanged();
    revealInTree (item);

    // Selecting an item that was selected already does not call back, and the
    // list would go on showing the folder without the imported presets.
    if (wasSelected && item.onSelect)
        item.onSelect (PresetPaths::absoluteFile (item.path));

    if (auto* parent = view->getParentComponent())
        parent->resized();
}
