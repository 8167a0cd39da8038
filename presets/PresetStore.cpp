#include "presets/PresetStore.h"

#include "platform/SharedDocuments.h"
#include "processor/ExtraEntries.h"
#include "processor/ParameterIds.h"
#include "processor/ProductConstants.h"
#include "processor/StateBlock.h"

#include <regex>

PresetStore::PresetStore()
    : rootFolder (getPresetRoot())
{
}

juce::File PresetStore::getPresetRoot()
{
    return getSharedDocumentsFolder().getChildFile (product::makerFolder + product::name + "/" + presetsFolderName);
}

bool PresetStore::isDefaultPresetName (const juce::String& fileName)
{
    return fileName.equalsIgnoreCase (defaultPresetName + product::presetExtension);
}

juce::File PresetStore::findDefaultPreset (const juce::Array<juce::File>& files)
{
    const auto exactName = defaultPresetName + product::presetExtension;
    for (const auto& file : files)
        if (file.getFileName() == exactName)
            return file;

    for (const auto& file : files)
        if (isDefaultPresetName (file.getFileName()))
            return file;

    return {};
}

bool PresetStore::isSafeReplacementTemporaryName (const juce::String& fileName)
{
    // "." + stem + "_temp" + hex of a random int (lower case, no leading zeros;
    // up to 16 digits should the int ever be widened) + an optional number that
    // getNonexistentChildFile adds on a collision ("_2" after a digit, "2"
    // after a letter) + the target's extension.
    static const std::regex pattern (R"(^\..*_temp[0-9a-f]{1,16}(_?[0-9]+)?(\.[^.]*)?$)");
    return std::regex_match (fileName.toStdString(), pattern);
}

juce::Array<juce::File> PresetStore::findPresetFiles() const
{
    auto files = rootFolder.findChildFiles (juce::File::findFiles, false, "*" + product::presetExtension);

    files.removeIf ([] (const juce::File& file) { return isSafeReplacementTemporaryName (file.getFileName()); });

    // Directory order is whatever the file system gives; a sorted listing makes
    // "the first Default" and the order of the rewrites the same every time.
    files.sort();
    return files;
}

juce::Array<juce::File> PresetStore::listPresetFiles()
{
    // Leftovers of a safe replacement that was interrupted (a crash between the
    // write of the temporary and its rename). Only the framework's temporary
    // names are touched, never a user's file, and only once they are old
    // enough that no instance can still be writing them.
    const auto cutOff = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (leftoverMinimumAgeSeconds);

    for (const auto& file : rootFolder.findChildFiles (juce::File::findFiles, false, "*" + product::presetExtension))
        if (isSafeReplacementTemporaryName (file.getFileName()) && file.getLastModificationTime() < cutOff)
            file.deleteFile();

    return findPresetFiles();
}

juce::Array<juce::File> PresetStore::writeDefaultPreset (juce::Array<juce::File> files)
{
    if (findDefaultPreset (files) != juce::File())
        return files;

    if (valueTreeState == nullptr)
    {
        jassertfalse; // bind the tree (and the undo manager) first
        return files;
    }

    const auto path = rootFolder.getChildFile (defaultPresetName + product::presetExtension);

    // Only the folders are created ahead: the file itself comes into being
    // complete through the safe replacement, so an interruption cannot leave an
    // empty Default preset that would then count as present for ever.
    rootFolder.createDirectory();

    std::unique_ptr<juce::XmlElement> xml;
    {
        const juce::ScopedLock lock (*stateLock);
        auto& state = valueTreeState->state;
        ExtraEntries::append (state, product::extraType, ids::presetName, defaultPresetName, undoManager);
        ExtraEntries::append (state, product::extraType, ids::width, defaultPresetWidth, undoManager);
        xml = valueTreeState->copyState().createXml();
    }

    if (xml != nullptr)
        StateBlock::writeFile (path, *xml); // a failed write leaves no Default; the next instance tries again

    files.add (path);
    return files;
}

void PresetStore::ensureDefaultPreset (juce::AudioProcessor& processor)
{
    const auto files = writeDefaultPreset (findPresetFiles());

    // Exactly one file is loaded, even where several names match "Default" in
    // different letter case.
    juce::MemoryBlock block;
    if (const auto defaultPreset = findDefaultPreset (files); defaultPreset.loadFileAsData (block))
        processor.setStateInformation (block.getData(), (int) block.getSize());
}
