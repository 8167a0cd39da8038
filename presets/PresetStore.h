#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Where the preset files live, the "Default" preset that every new instance
    starts from, and the listing of the preset root that the preset-file
    rewrites work on. A member of the processor; it owns nothing but the path.

    Blocking file input and output on the calling thread: the constructing
    thread for ensureDefaultPreset, the message thread for everything else. */
class PresetStore
{
public:
    PresetStore();

    /** Writes the Default preset from the current state when the root holds
        none, then restores it into the processor through setStateInformation.
        Needs the tree and the undo manager bound first. */
    void ensureDefaultPreset (juce::AudioProcessor& processor);

    /** Returns files unchanged when it holds a Default preset; otherwise writes
        the Default preset from the live tree (adding the preset name and the
        design width to it as EXTRA entries) and returns files with its path
        appended. */
    juce::Array<juce::File> writeDefaultPreset (juce::Array<juce::File> files);

    /** The preset files directly inside the root, sorted by name, after the
        leftovers of interrupted safe replacements have been deleted. Hidden
        user presets are listed; safe-replacement temporaries never are. */
    juce::Array<juce::File> listPresetFiles();

    void setValueTreeState (juce::AudioProcessorValueTreeState* state) noexcept { valueTreeState = state; }
    void setUndoManager (juce::UndoManager* manager) noexcept { undoManager = manager; }

    /** The owner's lock around its state operations and EXTRA access, held
        while the Default preset's entries are added to the live tree (under
        AAX that happens on the message thread while the host may save the
        state on its own). */
    void setStateLock (juce::CriticalSection* lock) noexcept { stateLock = lock != nullptr ? lock : &unboundLock; }

    const juce::File& getRootFolder() const noexcept { return rootFolder; }

    //==========================================================================
    /** The preset root as it is at this moment: the shared documents folder,
        then the maker's folder, the product and "Presets". */
    static juce::File getPresetRoot();

    /** The one Default preset of a listing: the file named exactly
        "Default.Y52Preset" if there is one, else the first whose name matches
        that ignoring case (several can on a case-sensitive file system);
        juce::File() when none does. */
    static juce::File findDefaultPreset (const juce::Array<juce::File>& files);

    static bool isDefaultPresetName (const juce::String& fileName);

    /** True for a name of the form that juce::File::replaceWithData gives its
        hidden temporary beside a target: "." + target name without extension +
        "_temp" + lower-case hex + an optional collision number + the target's
        extension. */
    static bool isSafeReplacementTemporaryName (const juce::String& fileName);

    static inline const juce::String defaultPresetName { "Default" };
    static inline const juce::String presetsFolderName { "Presets" };

    // A safe-replacement temporary younger than this may belong to a write that
    // another instance has in flight; older ones are abandoned. A preset write
    // takes milliseconds.
    static constexpr int leftoverMinimumAgeSeconds = 60;

    // Width in px that a freshly written Default preset stores: the design width.
    static constexpr double defaultPresetWidth = 962.0;

private:
    juce::Array<juce::File> findPresetFiles() const;

    juce::File rootFolder;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::UndoManager* undoManager = nullptr;
    juce::CriticalSection unboundLock;
    juce::CriticalSection* stateLock = &unboundLock;

    JUCE_DECLARE_NON_COPYABLE (PresetStore)
};
