#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

class FramePngReader;

/** The frames of the embedded pictures that this process has decoded, shared by
    every editor and control in it.

    A frame is decoded the first time someone asks for it and kept while anyone
    holds it; frames nobody holds any more stay until they add up to
    spareBytes, the least recently used going first, so that a knob turned back
    and forth does not decode the same frames again. When the last editor of the
    process closes (the last EditorUse ends), every frame goes.

    Message thread, apart from prefetch(), whose decoding runs on a worker
    thread; the lookups take a lock (never held while decoding). */
class ArtworkCache : private juce::DeletedAtShutdown
{
public:
    /** Frames that no one holds, kept for reuse up to this many bytes. */
    static constexpr size_t spareBytes = 32u << 20;

    static ArtworkCache& instance();

    /** Frame `index` of the embedded PNG `resourceName`, decoded at most once
        while it is held or kept; a null image when the resource is missing or
        fails to decode. */
    juce::Image frame (const char* resourceName, int index);

    /** A frame of a resource resampled for display, identified by key among
        the copies of that frame; made by `make` (from the decoded frame) on
        first use, then kept and shared like the frames. The decoded frame
        itself goes once the copy is made, unless someone else holds it: the
        copy is what is shown. */
    juce::Image resampled (const char* resourceName, int index, const juce::String& key,
                           const std::function<juce::Image()>& make);

    /** Where frame `index` of the resource is not fully transparent, once it
        has been decoded; remembered after the frame itself has gone. */
    std::optional<juce::Rectangle<int>> litAreaOf (const char* resourceName, int index) const;

    /** Starts decoding a frame on the worker thread unless it is decoded
        already; a later frame() call then finds it ready. */
    void prefetch (const char* resourceName, int index);

    /** The frame count that the resource's frame index gives; 0 when the
        resource carries none (it can then only be decoded whole). */
    int frameCountOf (const char* resourceName);

    /** Drops every decoded frame and waits for the worker. */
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
    // Resource, frame index, and the variant: empty for the decoded frame itself.
    using Key = std::tuple<juce::String, int, juce::String>;

    const FramePngReader* readerFor (const juce::String& resourceName);
    juce::Image findOrMake (const Key&, const std::function<juce::Image()>& make);
    void trimSpareFrames();
    void erase (std::map<Key, Entry>::iterator);
    static size_t bytesOf (const juce::Image&);

    juce::CriticalSection lock;
    std::map<juce::String, std::unique_ptr<FramePngReader>> readers;
    std::map<Key, Entry> frames;
    std::map<std::pair<juce::String, int>, juce::Rectangle<int>> litAreas;
    juce::uint64 useCounter = 0;
    size_t storedBytes = 0;     // of every stored picture, held or spare
    size_t heldBytes = 0;       // of those held elsewhere, as the last trim found them
    int editors = 0;
    std::unique_ptr<juce::ThreadPool> worker;

    JUCE_DECLARE_NON_COPYABLE (ArtworkCache)
};
