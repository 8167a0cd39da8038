#include "platform/StoredPath.h"

namespace
{
constexpr juce::juce_wchar storedSeparator = '\\';
}

juce::String storedNameToNativePath (const juce::String& storedName)
{
    return storedName.replaceCharacter (storedSeparator, juce::File::getSeparatorChar());
}

juce::String nativePathToStoredName (const juce::String& nativeRelativePath)
{
    return nativeRelativePath.replaceCharacter (juce::File::getSeparatorChar(), storedSeparator);
}

juce::File resolveStoredName (const juce::File& root, const juce::String& storedName, const juce::String& extension)
{
    if (root == juce::File() || storedName.isEmpty())
        return {};

    // Both separators count, so a name written on either kind of system is read
    // the same way and neither can smuggle in a component unchecked.
    juce::StringArray components;
    components.addTokens (storedName, "\\/", {});

    for (const auto& component : components)
        if (component.isEmpty() || component == "." || component == "..")
            return {};

    // Joined as text, not through getChildFile, which would take a leading "~"
    // or separator as an absolute path.
    const auto separator = juce::String::charToString (juce::File::getSeparatorChar());
    const juce::File file (root.getFullPathName() + separator + components.joinIntoString (separator) + extension);

    return file.isAChildOf (root) ? file : juce::File();
}

juce::String storedNameForFile (const juce::File& root, const juce::File& file)
{
    if (! file.isAChildOf (root))
        return {};

    auto relative = file.getRelativePathFrom (root);
    const int lastDot = relative.lastIndexOfChar ('.');
    if (lastDot > relative.lastIndexOfChar (juce::File::getSeparatorChar()))
        relative = relative.substring (0, lastDot);

    return nativePathToStoredName (relative);
}
