#include "presets/PresetPaths.h"

#include "presets/PresetStore.h"
#include "processor/ProductConstants.h"

juce::String PresetPaths::displayName (const juce::String& fullPath)
{
    const int separator = fullPath.lastIndexOfChar (juce::File::getSeparatorChar());
    const int lastDot = fullPath.lastIndexOfChar ('.');

    // A full stop right after the separator starts a hidden name; it is no extension.
    if (lastDot > separator + 1)
        return fullPath.substring (separator + 1, lastDot);

    return fullPath.substring (separator + 1);
}

juce::String PresetPaths::folderName (const juce::String& fullPath)
{
    return fullPath.substring (fullPath.lastIndexOfChar (juce::File::getSeparatorChar()) + 1);
}

bool PresetPaths::hasDefaultName (const juce::String& fullPath)
{
    return displayName (fullPath).equalsIgnoreCase (PresetStore::defaultPresetName);
}

bool PresetPaths::hasPresetExtension (const juce::File& file)
{
    return file.hasFileExtension (product::presetExtension);
}

juce::String PresetPaths::withPresetExtension (const juce::String& name)
{
    if (name.endsWithIgnoreCase (product::presetExtension))
        return name;

    return name + product::presetExtension;
}

juce::File PresetPaths::childFile (const juce::File& folder, const juce::String& name)
{
    // A backslash is refused too: stored preset names use it as their separator.
    if (folder == juce::File() || name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\"))
        return {};

    const juce::File child (folder.getFullPathName() + juce::File::getSeparatorString() + name);
    return child.getParentDirectory() == folder ? child : juce::File();
}

bool PresetPaths::isWithin (const juce::File& root, const juce::File& file)
{
    return root != juce::File() && (file == root || file.isAChildOf (root));
}

juce::File PresetPaths::absoluteFile (const juce::String& fullPath)
{
    if (! fullPath.startsWithChar (juce::File::getSeparatorChar()))
        return {};

    return juce::File (fullPath);
}

juce::File PresetPaths::fileWithin (const juce::File& root, const juce::String& fullPath)
{
    // The framework removes "." and ".." components when it makes the file, so
    // the test sees where the path really leads.
    const auto file = absoluteFile (fullPath);
    return isWithin (root, file) ? file : juce::File();
}

juce::File PresetPaths::favouritesFolder()
{
    return childFile (PresetStore::getPresetRoot(), favouritesFolderName);
}
