#include "gui/ArtworkCache.h"

#include "gui/FramePngReader.h"
#include "resources/EmbeddedData.h"

#include <algorithm>
#include <vector>

#if JUCE_LINUX
 #include <malloc.h>
#endif

JUCE_IMPLEMENT_SINGLETON (ArtworkCache)

ArtworkCache::ArtworkCache() = default;

ArtworkCache::~ArtworkCache()
{
    clear();
    clearSingletonInstance();
}

ArtworkCache& ArtworkCache::instance() { return *getInstance(); }

int ArtworkCache::idOf (const juce::String& resourceName)
{
    const juce::ScopedLock sl (lock);
    const auto it = std::find (names.begin(), names.end(), resourceName);
    if (it != names.end())
        return (int) (it - names.begin());
    names.push_back (resourceName);
    return (int) names.size() - 1;
}

const FramePngReader* ArtworkCache::readerFor (int resource)
{
    // Called with the lock held; parsing reads only the chunk headers.
    if (! juce::isPositiveAndBelow (resource, (int) names.size()))
        return nullptr;
    auto it = readers.find (resource);
    if (it == readers.end())
    {
        int size = 0;
        const auto* bytes = BinaryData::getNamedResource (names[(size_t) resource].toRawUTF8(), size);
        it = readers.emplace (resource, std::make_unique<FramePngReader> (bytes, (size_t) juce::jmax (0, size))).first;
    }
    return it->second->isValid() ? it->second.get() : nullptr;
}

int ArtworkCache::frameCountOf (int resource)
{
    const juce::ScopedLock sl (lock);
    const auto* reader = readerFor (resource);
    return reader != nullptr ? reader->getFrameCount() : 0;
}

juce::Image ArtworkCache::frame (int resource, int index)
{
    return findOrMake (frameKey (resource, index), [this, resource, index]
    {
        const FramePngReader* reader = nullptr;
        {
            const juce::ScopedLock sl (lock);
            reader = readerFor (resource);
        }
        // Readers live as long as the cache; the decoding runs without the lock.
        auto decoded = reader != nullptr ? reader->decodeFrame (index) : juce::Image();
        if (decoded.isValid())
            if (const auto* lit = decoded.getProperties()->getVarPointer (FramePngReader::litAreaProperty))
            {
                const juce::ScopedLock sl (lock);
                litAreas[{ resource, index }] = juce::Rectangle<int>::fromString (lit->toString());
            }
        return decoded;
    });
}

std::optional<juce::Rectangle<int>> ArtworkCache::litAreaOf (int resource, int index) const
{
    const juce::ScopedLock sl (lock);
    const auto it = litAreas.find ({ resource, index });
    return it != litAreas.end() ? std::optional<juce::Rectangle<int>> (it->second) : std::nullopt;
}

juce::Image ArtworkCache::resampled (int resource, int index, juce::Rectangle<float> area,
                                     const std::function<juce::Image()>& make)
{
    bool made = false;
    auto copy = findOrMake ({ resource, index, true, area.getX(), area.getY(), area.getWidth(), area.getHeight() },
                            [&made, &make] { made = true; return make(); });
    if (made)
    {
        const juce::ScopedLock sl (lock);
        const auto it = frames.find (frameKey (resource, index));
        if (it != frames.end() && it->second.image.getReferenceCount() <= 1)
            erase (it);
    }
    return copy;
}

juce::Image ArtworkCache::findOrMake (const Key& key, const std::function<juce::Image()>& make)
{
    {
        const juce::ScopedLock sl (lock);
        const auto it = frames.find (key);
        if (it != frames.end())
        {
            it->second.lastUse = ++useCounter;
            return it->second.image;
        }
    }

    // Made without the lock: decoding takes milliseconds, and a maker may ask
    // the cache for a frame itself. Two callers racing for one picture both make
    // it; the first one stored wins.
    auto made = make();

    const juce::ScopedLock sl (lock);
    auto& entry = frames[key];
    if (! entry.image.isValid())
    {
        entry.image = made;
        storedBytes += bytesOf (entry.image);
    }
    entry.lastUse = ++useCounter;
    auto result = entry.image;
    trimSpareFrames();
    return result;
}

void ArtworkCache::trimSpareFrames()
{
    // Called with the lock held. A picture whose image only this cache
    // references is spare; the oldest spare ones go until the rest fit. The
    // scan runs only when the stored bytes could exceed what is held plus the
    // allowance, so that a cache within bounds costs nothing per insertion.
    if (storedBytes <= heldBytes + spareBytes)
        return;

    std::vector<std::pair<juce::uint64, Key>> spare;
    size_t spareTotal = 0;
    heldBytes = 0;
    for (const auto& [key, entry] : frames)
    {
        if (entry.image.getReferenceCount() > 1)
        {
            heldBytes += bytesOf (entry.image);
            continue;
        }
        spareTotal += bytesOf (entry.image);
        spare.push_back ({ entry.lastUse, key });
    }

    std::sort (spare.begin(), spare.end());
    for (const auto& [lastUse, key] : spare)
    {
        if (spareTotal <= spareBytes)
            break;
        const auto it = frames.find (key);
        spareTotal -= bytesOf (it->second.image);
        erase (it);
    }
}

void ArtworkCache::erase (std::map<Key, Entry>::iterator it)
{
    storedBytes -= bytesOf (it->second.image);
    frames.erase (it);
}

size_t ArtworkCache::bytesOf (const juce::Image& image)
{
    return image.isValid() ? (size_t) image.getWidth() * (size_t) image.getHeight() * 4 : 0;
}

void ArtworkCache::clear()
{
    const juce::ScopedLock sl (lock);
    frames.clear();
    litAreas.clear();
    readers.clear();
    storedBytes = heldBytes = 0;
}

size_t ArtworkCache::decodedBytes() const
{
    const juce::ScopedLock sl (lock);
    return storedBytes;
}

ArtworkCache::EditorUse::EditorUse()
{
    auto& cache = instance();
    const juce::ScopedLock sl (cache.lock);
    ++cache.editors;
}

ArtworkCache::EditorUse::~EditorUse()
{
    auto& cache = instance();
    {
        const juce::ScopedLock sl (cache.lock);
        if (--cache.editors > 0)
            return;
    }
    cache.clear();
   #if JUCE_LINUX
    // The frames were large heap blocks; hand the freed pages back to the
    // system instead of keeping them in the allocator's pools.
    malloc_trim (0);
   #endif
}
