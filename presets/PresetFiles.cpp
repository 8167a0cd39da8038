#include "presets/PresetFiles.h"

#include "presets/PresetPaths.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Names tried in the trash before giving up; a trash holding thousands of
// items of one name is broken, and nothing is deleted then.
constexpr int maximumTrashNameAttempts = 10000;

std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}

/** A folder's identity on disk (device, inode), links followed. */
using FolderIdentity = std::pair<dev_t, ino_t>;

bool folderIdentity (const juce::File& folder, FolderIdentity& identity)
{
    struct stat info {};

    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    identity = { info.st_dev, info.st_ino };
    return true;
}

bool copyFolderInto (const juce::File& source, const juce::File& target, const juce::File& withinRoot,
                     std::set<FolderIdentity>& foldersCopied)
{
    FolderIdentity identity;

    if (! folderIdentity (source, identity) || PresetFiles::entryExists (target) || ! target.createDirectory())
        return false;

    foldersCopied.insert (identity);
    bool ok = true;

    for (const auto& file : source.findChildFiles (juce::File::findFiles, false))
        ok = PresetFiles::copyWithoutReplacing (file, PresetPaths::childFile (target, file.getFileName())) && ok;

    for (const auto& folder : source.findChildFiles (juce::File::findDirectories, false))
    {
        // A folder already copied (a link cycle, or a second link to one
        // folder) is left out, and so is a link that leads out of the root.
        FolderIdentity child;

        if (! folderIdentity (folder, child) || foldersCopied.count (child) != 0)
            continue;

        if (folder.isSymbolicLink() && withinRoot != juce::File()
            && ! PresetPaths::isWithin (juce::File (PresetFiles::resolvedPath (withinRoot)),
                                        juce::File (PresetFiles::resolvedPath (folder))))
            continue;

        ok = copyFolderInto (folder, PresetPaths::childFile (target, folder.getFileName()), withinRoot, foldersCopied) && ok;
    }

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
    if (source == juce::File() || target == juce::File() || ! entryExists (source))
        return false;

    if (source.getFullPathName() == target.getFullPathName())
        return true;

    const auto from = source.getFullPathName().toRawUTF8();
    const auto to = target.getFullPathName().toRawUTF8();

    if (entryExists (target))
    {
        // Only the source's own entry under another letter case may stand at
        // the target (a file system that ignores case); a plain rename then
        // changes the case. A link at the target is another entry, even when
        // it points to the source.
        if (! isSameFile (source, target))
            return false;

        return std::rename (from, to) == 0;
    }

    // The kernel refuses to replace an entry that appears in the meantime.
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;

    // File systems without that flag: the check above has to do.
    if (errno == EINVAL || errno == ENOSYS)
        return ! entryExists (target) && std::rename (from, to) == 0;

    // Another device: the framework copies and deletes.
    if (errno == EXDEV)
        return ! entryExists (target) && source.moveFileTo (target);

    return false;
}

bool PresetFiles::isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat infoA {}, infoB {};

    if (::lstat (a.getFullPathName().toRawUTF8(), &infoA) != 0 || ::lstat (b.getFullPathName().toRawUTF8(), &infoB) != 0)
        return false;

    return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

bool PresetFiles::entryExists (const juce::File& file)
{
    struct stat info {};
    return file != juce::File() && ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

bool PresetFiles::copyWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (target == juce::File() || entryExists (target) || ! source.existsAsFile())
        return false;

    return source.copyFileTo (target);
}

bool PresetFiles::isWritableFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName().toRawUTF8();

    if (::stat (path, &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access (path, W_OK) == 0;
}

juce::File PresetFiles::writeTargetWithin (const juce::File& root, const juce::File& file)
{
    if (file == juce::File() || ! file.isSymbolicLink())
        return file;

    std::error_code error;
    const auto resolved = std::filesystem::canonical (toPath (file), error);

    if (error)
        return {};

    const juce::File target (juce::String (juce::CharPointer_UTF8 (resolved.string().c_str())));
    return PresetPaths::isWithin (juce::File (resolvedPath (root)), target) ? target : juce::File();
}

bool PresetFiles::writePresetData (const juce::File& root, const juce::File& file, const juce::MemoryBlock& data)
{
    // The framework's replacement deletes the target for an empty block.
    if (data.isEmpty())
        return false;

    const auto target = writeTargetWithin (root, file);

    // A folder in the way would be removed by the framework's replacement.
    if (target == juce::File() || target.isDirectory())
        return false;

    struct stat info {};
    const bool existed = ::stat (target.getFullPathName().toRawUTF8(), &info) == 0;

    // The replacement is a rename, which the target's own mode does not stop.
    if (existed && ! isWritableFile (target))
        return false;

    if (! target.replaceWithData (data.getData(), data.getSize()))
        return false;

    // The temporary was made with the default mode; the preset keeps its own.
    if (existed)
        ::chmod (target.getFullPathName().toRawUTF8(), info.st_mode & 07777);

    return true;
}

bool PresetFiles::copyFolder (const juce::File& source, const juce::File& target, const juce::File& withinRoot)
{
    std::set<FolderIdentity> foldersCopied;
    return copyFolderInto (source, target, withinRoot, foldersCopied);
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

juce::StringArray PresetFiles::childNames (const juce::File& folder, bool wantFolders)
{
    juce::StringArray names;
    const auto folderPath = folder.getFullPathName();
    DIR* directory = ::opendir (folderPath.toRawUTF8());

    if (directory == nullptr)
        return names;

    while (const auto* entry = ::readdir (directory))
    {
        const auto* name = entry->d_name;

        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;

        bool wanted = false;

        if (wantFolders && entry->d_type != DT_UNKNOWN)
            wanted = entry->d_type == DT_DIR;
        else if (! wantFolders && entry->d_type == DT_REG)
            wanted = true;
        else if (entry->d_type == DT_UNKNOWN || (! wantFolders && entry->d_type == DT_LNK))
        {
            struct stat info {};
            const auto path = folderPath + "/" + juce::String (juce::CharPointer_UTF8 (name));

            if (wantFolders)
                wanted = ::lstat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
            else
                wanted = ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
        }

        if (wanted)
            names.add (juce::String (juce::CharPointer_UTF8 (name)));
    }

    ::closedir (directory);
    return names;
}

juce::String PresetFiles::stamp (const juce::File& file, long long* changedNs)
{
    struct stat info {};

    if (file == juce::File() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    const auto ns = [] (const timespec& t) { return (long long) t.tv_sec * 1000000000LL + t.tv_nsec; };

    if (changedNs != nullptr)
        *changedNs = std::max (ns (info.st_mtim), ns (info.st_ctim));

    return juce::String ((juce::int64) info.st_dev) + ":" + juce::String ((juce::int64) info.st_ino) + ":"
         + juce::String ((juce::int64) info.st_size) + ":" + juce::String (ns (info.st_mtim)) + ":"
         + juce::String (ns (info.st_ctim));
}

long long PresetFiles::nowNs()
{
    timespec now {};
    ::clock_gettime (CLOCK_REALTIME, &now);
    return (long long) now.tv_sec * 1000000000LL + now.tv_nsec;
}

bool PresetFiles::isRegularFile (const juce::File& file)
{
    struct stat info {};
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

juce::String PresetFiles::resolvedPath (const juce::File& file)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical (toPath (file), error);

    if (error)
        return file.getFullPathName();

    return juce::String (juce::CharPointer_UTF8 (resolved.string().c_str()));
}
