/*
 * Maps a picture and theme to a resource name through a static table, then the name to an image
 * through JUCE's image cache; strips are cut into frames afterwards.
 */
#include "gui/Artwork.h"

#include "resources/EmbeddedData.h"

#include <iterator>

namespace
{
const Artwork::Entry entries[] {
// The Picture enum expands from the same list, so a picture's value is its row index here.
#define Y52_ART(id, bright, dark, w, h, frames) { #id, bright, dark, w, h, frames },
#include "gui/ArtworkList.h"
#undef Y52_ART
};
} // namespace

const Artwork::Entry& Artwork::entry (Picture picture)
{
    const auto index = static_cast<size_t> (picture);
    jassert (index < std::size (entries));
    return entries[index];
}

int Artwork::pictureCount() { return (int) std::size (entries); }

juce::String Artwork::resourceName (Picture picture, int theme)
{
    const auto& e = entry (picture);
    // Any theme value other than darkTheme takes the bright file.
    const juce::String file = (theme == darkTheme && *e.darkFile != 0) ? e.darkFile : e.brightFile;
    return file + "_png";
}

juce::Image Artwork::load (Picture picture, int theme)
{
    return loadResource (resourceName (picture, theme));
}

juce::Image Artwork::loadResource (const juce::String& name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Array<juce::Image> Artwork::cutFrames (const juce::Image& strip, int frameCount)
{
    juce::Array<juce::Image> frames;
    // Rows left over by the division belong to no frame: height 100 in 3 frames gives 33 each,
    // dropping the last row. The guard avoids dividing by zero, and such a count returns an empty
    // array.
    const int frameHeight = frameCount > 0 ? strip.getHeight() / frameCount : 0;
    for (int i = 0; i < frameCount; ++i)
        frames.add (strip.isValid() ? strip.getClippedImage ({ 0, i * frameHeight, strip.getWidth(), frameHeight })
                                    : juce::Image());
    return frames;
}
