#include "presets/PresetLibrary.h"

#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"
#include "processor/ProductConstants.h"
#include "processor/StateBlock.h"

#include <algorithm>
#include <numeric>
#include <vector>


namespace
{
const juce::String newFolderName { "New Folder" };
const juce::String asideSuffix { ".unreadable" };

bool isListedPreset (const juce::File& file)
{
    return ! file.getFileName().startsWithChar ('.') && PresetPaths::hasPresetExtension (file);
}

/** "Name.Y52Preset" -> "Name": a typed name that already carries the extension keeps one. */
juce::String withoutPresetExtension (const juce::String& name)
{
    return name.endsWithIgnoreCase (product::presetExtension) ? name.dropLastCharacters (product::presetExtension.length())
                                                              : name;
}

/** Counts of ranks seen so far, for "how many earlier entries rank higher". */
class RankCounter
{
public:
    explicit RankCounter (int ranks) : counts ((size_t) ranks + 1, 0) {}

    void add (int rank)
    {
        for (int i = rank + 1; i < (int) counts.size(); i += i & -i)
            ++counts[(size_t) i];
    }

    /** Entries added so far whose rank is at most rank. */
    int countUpTo (int rank) const
    {
        int total = 0;
        for (int i = rank + 1; i > 0; i -= i & -i)
            total += counts[(size_t) i];
        return total;
    }

private:
    std::vector<int> counts;
};

PresetLibrary::Result moveOrRename (const juce::File& source, const juce::File& target, const juce::String& title,
                                    const juce::String& takenMessage, const juce::String& failedMessage)
{
    // An unchanged name changes nothing.
    if (target == juce::File() || target.getFullPathName() == source.getFullPathName())
        return PresetLibrary::Result::nothing();

    // Only the source's own entry under another letter case may stand at the target.
    if (PresetFiles::entryExists (target) && ! PresetFiles::isSameFile (source, target))
        return PresetLibrary::Result::failure (title, takenMessage);

    if (! PresetFiles::moveWithoutReplacing (source, target))
        return PresetLibrary::Result::failure (title, failedMessage);

    return PresetLibrary::Result::success (target);
}
} // namespace

PresetLibrary::PresetLibrary (const juce::File& presetRoot)
    : root (presetRoot)
{
}

//==============================================================================
juce::String PresetLibrary::limitedToBytes (const juce::String& text, int maxBytes)
{
    int bytes = 0;
    auto p = text.getCharPointer();
    const auto start = p;

    for (; ! p.isEmpty(); ++p)
    {
        const auto size = (int) juce::CharPointer_UTF8::getBytesRequiredFor (*p);

        if (bytes + size > maxBytes)
            return juce::String (start, p);

        bytes += size;
    }

    return text;
}

juce::String PresetLibrary::legalName (const juce::String& typed)
{
    // Control characters would break the favourites file, which holds one path per line.
    const auto legal = juce::File::createLegalFileName (typed.trim());
    juce::String printable;
    for (auto p = legal.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x20 && *p != 0x7F)
            printable += *p;

    // Trailing full stops and spaces are what file systems drop; a leading full
    // stop would hide the preset from the list and make its file look like a
    // leftover temporary that the preset store deletes. The cut can leave a
    // space or full stop at the end, so the trim comes after it.
    return limitedToBytes (printable, maximumNameBytes).trimCharactersAtEnd (". ").trimCharactersAtStart (". ");
}

//==============================================================================
void PresetLibrary::sortByDisplayName (juce::StringArray& list)
{
    const int count = list.size();

    if (count < 2)
        return;

    std::vector<juce::String> names;
    names.reserve ((size_t) count);
    for (const auto& path : list)
        names.push_back (PresetPaths::displayName (path));

    // Entries by name; a stable sort keeps each group of equal names in list order.
    std::vector<int> order ((size_t) count);
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&names] (int a, int b) {
        return names[(size_t) a].compareIgnoreCase (names[(size_t) b]) < 0;
    });

    std::vector<int> rank ((size_t) count);
    int ranks = 0;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0 && names[(size_t) order[(size_t) i - 1]].compareIgnoreCase (names[(size_t) order[(size_t) i]]) != 0)
            ++ranks;
        rank[(size_t) order[(size_t) i]] = ranks;
    }

    // How many entries before each one have a greater name.
    std::vector<int> greaterBefore ((size_t) count);
    RankCounter counter (ranks + 1);
    for (int i = 0; i < count; ++i)
    {
        greaterBefore[(size_t) i] = i - counter.countUpTo (rank[(size_t) i]);
        counter.add (rank[(size_t) i]);
    }

    // In the exchange sort, an entry moves one place left in every pass while
    // a greater-or-equal name precedes it. The entries of one name that have
    // no greater name before them form a run that every pass rotates by one:
    // its first entry is carried over the others up to the next greater name.
    // Entry e joins the run at the end after greaterBefore[e] passes (in list
    // order, which is also the order of those counts), so each group's final
    // order follows from rotating its run between those moments, for
    // count - 1 passes in all.
    const int passes = count - 1;
    juce::StringArray sorted;
    sorted.ensureStorageAllocated (count);
    std::vector<int> run;

    for (int start = 0; start < count;)
    {
        int end = start + 1;
        while (end < count && rank[(size_t) order[(size_t) end]] == rank[(size_t) order[(size_t) start]])
            ++end;

        run.clear();
        for (int next = start; next < end;)
        {
            const int joinedAfter = greaterBefore[(size_t) order[(size_t) next]];
            while (next < end && greaterBefore[(size_t) order[(size_t) next]] == joinedAfter)
                run.push_back (order[(size_t) next++]);

            const int nextJoin = next < end ? greaterBefore[(size_t) order[(size_t) next]] : passes;
            const auto turns = (size_t) (nextJoin - joinedAfter) % run.size();
            std::rotate (run.begin(), run.begin() + (std::ptrdiff_t) turns, run.end());
        }

        for (const int entry : run)
            sorted.add (list[entry]);

        start = end;
    }

    list = std::move (sorted);
}

juce::StringArray PresetLibrary::listPresets (const juce::File& folder)
{
    long long modifiedNs = 0;
    const auto stamp = folder.isDirectory() ? PresetFiles::stamp (folder, &modifiedNs) : juce::String();

    if (stamp.isEmpty())
    {
        cachedFolder = juce::File();
        return {};
    }

    if (folder == cachedFolder && stamp == cachedStamp)
        return cachedPaths;

    const auto readAt = PresetFiles::nowNs();
    juce::StringArray presets, defaults;

    for (const auto& name : PresetFiles::childNames (folder, false))
    {
        const auto file = PresetPaths::childFile (folder, name);

        if (file == juce::File() || ! isListedPreset (file))
            continue;

        if (PresetPaths::hasDefaultName (file.getFullPathName()))
            defaults.add (file.getFullPathName());
        else
            presets.add (file.getFullPathName());
    }

    sortByDisplayName (presets);

    // Each Default goes to row 0 in turn, so the last one found ends first.
    for (const auto& path : defaults)
        presets.insert (0, path);

    const bool trustworthy = readAt - modifiedNs > PresetFiles::racyChangeNs;
    cachedFolder = trustworthy ? folder : juce::File();
    cachedStamp = stamp;
    cachedPaths = presets;
    return presets;
}

//==============================================================================
PresetLibrary::Result PresetLibrary::readPreset (const juce::File& file, juce::MemoryBlock& block) const
{
    const auto unreadable = Result::failure ("Load Preset", "Couldn't read the preset '" + PresetPaths::displayName (file) + "'.");
    block.reset();

    // A pipe or device named like a preset would block the read.
    if (! PresetFiles::isRegularFile (file) || file.getSize() > maximumPresetBytes)
        return unreadable;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() > (size_t) maximumPresetBytes)
        return unreadable;

    // The processor's own parser decides: what it refuses would leave the
    // state unchanged while the browser called the preset loaded.
    const auto xml = StateBlock::parse (data.getData(), data.getSize());

    if (xml == nullptr || ! StateBlock::hasStateRoot (*xml))
        return unreadable;

    block = std::move (data);
    return Result::success (file);
}

PresetLibrary::Result PresetLibrary::overwrite (const juce::File& file, const juce::MemoryBlock& block) const
{
    if (! PresetFiles::writePresetData (root, file, block))
        return Result::failure ("Error whilst saving", "Couldn't overwrite the selected preset!");

    return Result::success (file);
}

PresetLibrary::Result PresetLibrary::saveAs (const juce::File& folder, const juce::String& typedName,
                                             const juce::MemoryBlock& block) const
{
    if (! folder.isDirectory() || ! PresetPaths::isWithin (root, folder))
        return Result::failure ("Save Preset", "Destination folder is invalid.");

    const auto stem = withoutPresetExtension (legalName (typedName));

    if (stem.isEmpty())
        return Result::failure ("Save Preset", "Please enter a name.");

    // The extension is appended, never put in place of a part of the name: "v1.2" saves v1.2.
    auto target = PresetPaths::childFile (folder, stem + product::presetExtension);

    if (target.existsAsFile())
        target = PresetFiles::nonexistentChildFile (folder, stem, product::presetExtension);

    // A new name never takes the place of another entry (a dangling link).
    if (target == juce::File() || (PresetFiles::entryExists (target) && ! target.isDirectory() && ! target.existsAsFile())
        || ! PresetFiles::writePresetData (root, target, block))
        return Result::failure ("Save Preset", "Couldn't write the preset file.");

    return Result::success (target);
}

PresetLibrary::Result PresetLibrary::renamePreset (const juce::File& file, const juce::String& typedName) const
{
    const auto stem = withoutPresetExtension (legalName (typedName));

    if (stem.isEmpty())
        return Result::nothing();

    return moveOrRename (file, PresetPaths::childFile (file.getParentDirectory(), stem + product::presetExtension),
                         "Rename Preset", "A file with that name already exists.", "Could not rename preset.");
}

PresetLibrary::Result PresetLibrary::renameFolder (const juce::File& folder, const juce::String& typedName) const
{
    const auto clean = legalName (typedName);

    if (clean.isEmpty())
        return Result::nothing();

    return moveOrRename (folder, PresetPaths::childFile (folder.getParentDirectory(), clean),
                         "Rename Folder", "A folder with that name already exists.", "Could not rename folder.");
}

PresetLibrary::Result PresetLibrary::moveToTrash (const juce::File& fileOrFolder) const
{
    return PresetFiles::moveToTrash (fileOrFolder) ? Result::success (fileOrFolder) : Result::nothing();
}

PresetLibrary::Result PresetLibrary::newFolder (const juce::File& base) const
{
    if (base == juce::File() || ! PresetPaths::isWithin (root, base))
        return Result::nothing();

    if (! base.exists())
        base.createDirectory();

    auto candidate = PresetPaths::childFile (base, newFolderName);

    for (int n = 2; PresetFiles::entryExists (candidate); ++n)
        candidate = PresetPaths::childFile (base, newFolderName + " (" + juce::String (n) + ")");

    // createDirectory reports success for a folder that is there already.
    if (candidate == juce::File() || ! candidate.createDirectory() || ! candidate.isDirectory())
        return Result::nothing();

    return Result::success (candidate);
}

//==============================================================================
PresetLibrary::Result PresetLibrary::dropFolder (const juce::File& folder, const juce::File& targetFolder, bool copy) const
{
    const juce::String title = copy ? "Copy Folder" : "Move Folder";
    const auto destination = PresetPaths::childFile (targetFolder, PresetPaths::folderName (folder.getFullPathName()));

    if (destination == juce::File() || PresetFiles::entryExists (destination))
        return Result::failure (title, "A folder with the same name already exists here.");

    const bool done = copy ? PresetFiles::copyFolder (folder, destination, root)
                           : PresetFiles::moveWithoutReplacing (folder, destination);

    if (! done)
        return Result::failure (title, juce::String (copy ? "Copy" : "Move") + " failed. Check permissions or disk.");

    return Result::success (destination);
}

PresetLibrary::Result PresetLibrary::dropPresets (const juce::Array<juce::File>& files, const juce::File& targetFolder,
                                                  bool copy) const
{
    int failed = 0;

    // A file dropped on the folder that holds it finds itself at the destination and fails.
    for (const auto& file : files)
    {
        const auto destination = PresetPaths::childFile (targetFolder, file.getFileName());

        if (destination == juce::File() || PresetFiles::entryExists (destination)
            || ! (copy ? PresetFiles::copyWithoutReplacing (file, destination)
                       : PresetFiles::moveWithoutReplacing (file, destination)))
            ++failed;
    }

    if (failed > 0)
        return Result::failure (copy ? "Copy Preset" : "Move Preset",
                                juce::String ("Some files could not be ") + (copy ? "copied." : "moved."));

    return Result::success (targetFolder);
}

PresetLibrary::Result PresetLibrary::importPresets (const juce::StringArray& paths, const juce::File& targetFolder) const
{
    int failed = 0;

    for (const auto& path : paths)
    {
        const auto file = PresetPaths::absoluteFile (path);

        if (! file.existsAsFile() || ! PresetFiles::copyWithoutReplacing (file, PresetPaths::childFile (targetFolder, file.getFileName())))
            ++failed;
    }

    if (failed > 0)
        return Result::failure ("Import Preset", "Some files could not be copied.");

    return Result::success (targetFolder);
}

//==============================================================================
juce::File PresetLibrary::keepFavouritesAside (const juce::File& file)
{
    auto aside = file.getSiblingFile (file.getFileName() + asideSuffix);

    for (int n = 2; PresetFiles::entryExists (aside); ++n)
        aside = file.getSiblingFile (file.getFileName() + asideSuffix + juce::String (n));

    return PresetFiles::moveWithoutReplacing (file, aside) ? aside : juce::File();
}

bool PresetLibrary::favouritesMayBeParsed (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return true;   // unreadable bytes give the framework nothing to parse either

    return StateBlock::findForeignXml (static_cast<const char*> (bytes.getData()), bytes.getSize()).isEmpty();
}

std::unique_ptr<juce::PropertiesFile> PresetLibrary::openFavourites (const juce::File& file,
                                                                     const juce::PropertiesFile::Options& options,
                                                                     juce::File& keptAside)
{
    keptAside = juce::File();

    if (favouritesMayBeParsed (file))
    {
        auto settings = std::make_unique<juce::PropertiesFile> (file, options);
        if (settings->isValidFile())
            return settings;
    }

    keptAside = keepFavouritesAside (file);

    if (keptAside != juce::File())
        return std::make_unique<juce::PropertiesFile> (file, options);

    // The unreadable file stays where it is and is never written over.
    auto readOnly = options;
    readOnly.doNotSave = true;
    return std::make_unique<juce::PropertiesFile> (file, readOnly);
}
