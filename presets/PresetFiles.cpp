#include "presets/PresetFiles.h"

#include "presets/PresetPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace
{
// Names tried in the trash before giving up; a trash holding thousands of
// items of one name is broken, and nothing is deleted then.
constexpr int maximumTrashNameAttempts = 10000;

std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}

bool copyFolderInto (const juce::File& source, const juce::File& target, std::set<juce::String>& foldersBeingCopied)
{
    if (! source.isDirectory() || target.exists() || ! target.createDirectory())
        return false;

    foldersBeingCopied.insert (PresetFiles::resolvedPath (source));
    bool ok = true;

    for (const auto& file : source.findChildFiles (juce::File::findFiles, false))
        ok = PresetFiles::copyWithoutReplacing (file, PresetPaths::childFile (target, file.getFileName())) && ok;

    for (const auto& folder : source.findChildFiles (juce::File::findDirectories, false))
    {
        if (foldersBeingCopied.count (PresetFiles::resolvedPath (folder)) != 0)
            continue;

        ok = copyFolderInto (folder, PresetPaths::childFile (target, folder.getFileName()), foldersBeingCopied) && ok;
    }

    foldersBeingCopied.erase (PresetFiles::resolvedPath (source));
    return ok;
}

/** A path as a trash record's "Path=" line wants it: UTF-8 with every byte
    outside the unreserved characters and "/" percent-encoded. */
juce::String escapedForTrashRecord (const juce::String& path)
{
    juce::String escaped;

    for (const char* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = (unsigned char) *p;

        if (juce::CharacterFunctions::isLetterOrDigit ((char) byte) && byte < 0x80)
            escaped << (char) byte;
        else if (byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~')
            escaped << (char) byte;
        else
            escaped << "%" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }

    return escaped;
}
} // namespace

juce::File PresetFiles::nonexistentChildFile (const juce::File& folder, const juce::String& prefix,
                                              const juce::String& suffix)
{
    auto candidate = PresetPaths::childFile (folder, prefix + suffix);

    if (candidate == juce::File() || ! candidate.exists())
        return candidate;

    // "Name(4)" counts on as Name(5), Name(6), ...
    auto stem = prefix;
    int number = 1;
    const int open = prefix.lastIndexOfChar ('(');
    const int close = prefix.lastIndexOfChar (')');

    if (prefix.trim().endsWithChar (')') && open > 0 && close > open
        && prefix.substring (open + 1, close).containsOnly ("0123456789"))
    {
        number = prefix.substring (open + 1, close).getIntValue();
        stem = prefix.substring (0, open);
    }

    do
        candidate = PresetPaths::childFile (folder, stem + "(" + juce::String (++number) + ")" + suffix);
    while (candidate.exists());

    return candidate;
}

bool PresetFiles::moveWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (source == juce::File() || target == juce::File() || ! source.exists())
        return false;

    if (source.getFullPathName() == target.getFullPathName())
        return true;

    if (target.exists())
    {
        // The framework's move deletes whatever is at the target first; on a
        // file system that ignores case that is the source itself. Only the
        // source under another name may be renamed over.
        if (! isSameFile (source, target))
            return false;

        return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    }

    return source.moveFileTo (target);
}

bool PresetFiles::isSameFile (const juce::File& a, const juce::File& b)
{
    std::error_code error;
    return std::filesystem::equivalent (toPath (a), toPath (b), error) && ! error;
}

bool PresetFiles::copyWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (target == juce::File() || target.exists() || ! source.existsAsFile())
        return false;

    return source.copyFileTo (target);
}

bool PresetFiles::copyFolder (const juce::File& source, const juce::File& target)
{
    std::set<juce::String> foldersBeingCopied;
    return copyFolderInto (source, target, foldersBeingCopied);
}

juce::File PresetFiles::getTrashFolder()
{
    // The trash lives in the user's data folder, as freedesktop.org desktops expect it.
    if (const char* dataHome = std::getenv ("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/')
        return juce::File (juce::String (juce::CharPointer_UTF8 (dataHome))).getChildFile ("Trash");

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

bool PresetFiles::moveToTrash (const juce::File& file)
{
    if (file == juce::File() || ! file.exists())
        return false;

    const auto trash = getTrashFolder();
    const auto filesFolder = trash.getChildFile ("files");
    const auto infoFolder = trash.getChildFile ("info");

    if (! filesFolder.createDirectory() || ! infoFolder.createDirectory())
        return false;

    // A name free in both halves of the trash: "A.Y52Preset", "A(2).Y52Preset", ...
    const auto extension = file.isDirectory() ? juce::String() : file.getFileExtension();
    const auto stem = file.getFileName().dropLastCharacters (extension.length());
    juce::File target, record;

    for (int number = 1;; ++number)
    {
        const auto name = number == 1 ? file.getFileName() : stem + "(" + juce::String (number) + ")" + extension;
        target = PresetPaths::childFile (filesFolder, name);
        record = PresetPaths::childFile (infoFolder, name + ".trashinfo");

        if (target == juce::File() || record == juce::File() || number > maximumTrashNameAttempts)
            return false;

        if (! target.exists() && ! record.exists())
            break;
    }

    // The record comes first, so the trash never holds an item it cannot restore.
    const auto text = "[Trash Info]\nPath=" + escapedForTrashRecord (file.getFullPathName())
                    + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";

    if (! record.replaceWithText (text, false, false, "\n"))
        return false;

    if (moveWithoutReplacing (file, target))
        return true;

    record.deleteFile();
    return false;
}

juce::String PresetFiles::resolvedPath (const juce::File& file)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical (toPath (file), error);

    if (error)
        return file.getFullPathName();

    return juce::String (juce::CharPointer_UTF8 (resolved.string().c_str()));
}
