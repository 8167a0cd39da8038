#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class FramePngReader;

/** The frames of the embedded pictures that this process has decoded, shared by
    every editor and control in it.

    A frame is decoded the first time someone asks for it and kept while anyone
    holds it; frames nobody holds any more stay until they add up to
    spareBytes, the least recently used going first, so that a knob turned back
    and forth does not decode the same frames again. When the last editor of the
    process closes (the last EditorUse ends), every frame goes.

    Message thread; the lookups take a lock, never held while decoding. */
class ArtworkCache : private juce::DeletedAtShutdown
{
public:
    /** Frames that no one holds, kept for reuse up to this many bytes. */
    static constexpr size_t spareBytes = 32u << 20;

    static ArtworkCache& instance();

    /** The number that stands for an embedded resource in the calls below,
        the same for the life of the process: lookups by it compare no names
        and build no strings (they run on every poll and paint). */
    int idOf (const juce::String& resourceName);

    /** Frame `index` of the embedded PNG `resource`, decoded at most once
        while it is held or kept; a null image when the resource is missing or
        fails to decode. */
    juce::Image frame (int resource, int index);

    /** A frame of a resource resampled for display over `area` (whatever the
        maker makes of it), identified by that area among the copies of that
        frame; made by `make` (from the decoded frame) on first use, then kept
        and shared like the frames. The decoded frame itself goes once the copy
        is made, unless someone else holds it: the copy is what is shown. */
    juce::Image resampled (int resource, int index, juce::Rectangle<float> area,
                           const std::function<juce::Image()>& make);

    /** Where frame `index` of the resource is not fully transparent, once it
        has been decoded; remembered after the frame itself has gone. */
    std::optional<juce::Rectangle<int>> litAreaOf (int resource, int index) const;

    /** The frame count that the resource's frame index gives; 0 when the
        resource carries none (it can then only be decoded whole). */
    int frameCountOf (int resource);

    /** Drops every decoded frame. */
    void clear();

    /** Bytes of every picture stored (decoded frames and display copies, held or spare). */
    size_t decodedBytes() const;

    /** Held by every open editor: the last one to end releases the frames. */
    struct EditorUse
    {
        EditorUse();
        ~EditorUse();
        JUCE_DECLARE_NON_COPYABLE (EditorUse)
    };

    ArtworkCache();
    ~ArtworkCache() override;
    JUCE_DECLARE_SINGLETON (ArtworkCache, false)

private:

    struct Entry
    {
        juce::Image image;
        juce::uint64 lastUse = 0;
    };
    // Resource, frame index, and the variant: for a display copy, whether it
    // is one and the area it was made for; for the decoded frame itself, none.
    using Key = std::tuple<int, int, bool, float, float, float, float>;
    static Key frameKey (int resource, int index) { return { resource, index, false, 0.0f, 0.0f, 0.0f, 0.0f }; }

    const FramePngReader* readerFor (int resource);
    juce::Image findOrMake (const Key&, const std::function<juce::Image()>& make);
    void trimSpareFrames();
    void erase (std::map<Key, Entry>::iterator);
    static size_t bytesOf (const juce::Image&);

    juce::CriticalSection lock;
    std::vector<juce::String> names;   // by id; kept for the life of the process
    std::map<int, std::unique_ptr<FramePngReader>> readers;
    std::map<Key, Entry> frames;
    std::map<std::pair<int, int>, juce::Rectangle<int>> litAreas;
    juce::uint64 useCounter = 0;
    size_t storedBytes = 0;     // of every stored picture, held or spare
    size_t heldBytes = 0;       // of those held elsewhere, as the last trim found them
    int editors = 0;

    JUCE_DECLARE_NON_COPYABLE (ArtworkCache)
};
