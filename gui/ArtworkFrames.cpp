#include "gui/ArtworkFrames.h"

#include "gui/ArtworkCache.h"
#include "gui/FramePngReader.h"
#include "resources/EmbeddedData.h"

#include <atomic>
#include <cmath>

namespace
{
std::atomic<bool> wholePictureDecoding { false };
// Counts the switches between the two ways of decoding, so that what holders
// keep from the other way is taken again.
std::atomic<int> decodingGeneration { 0 };
} // namespace

void ArtworkFrames::setWholePictureDecoding (bool on)
{
    if (wholePictureDecoding.exchange (on) != on)
        ++decodingGeneration;
}
bool ArtworkFrames::isWholePictureDecoding() { return wholePictureDecoding; }

ArtworkFrames::ArtworkFrames (Artwork::Picture picture, int theme, int frameCount)
    : resource (Artwork::resourceName (picture, theme))
{
    int bytes = 0;
    if (frameCount > 0 && BinaryData::getNamedResource (resource.toRawUTF8(), bytes) != nullptr && bytes > 0)
    {
        count = frameCount;
        const auto& e = Artwork::entry (picture);
        width = e.width;
        height = e.height / frameCount;
    }
}

juce::Image ArtworkFrames::operator[] (int index) const
{
    if (! juce::isPositiveAndBelow (index, count))
        return {};
    if (index != heldIndex || heldGeneration != decodingGeneration)
    {
        held = decode (index);
        heldIndex = index;
        heldGeneration = decodingGeneration;
    }
    return held;
}

juce::Image ArtworkFrames::decode (int index) const
{
    auto& cache = ArtworkCache::instance();

    // A cut that the picture's own frame index does not describe can only come
    // from the whole picture.
    if (! wholePictureDecoding && cache.frameCountOf (resource.toRawUTF8()) == count)
        return cache.frame (resource.toRawUTF8(), index);

    const auto whole = Artwork::loadResource (resource);
    if (! whole.isValid())
        return {};
    const int frameHeight = whole.getHeight() / count;
    return whole.getClippedImage ({ 0, index * frameHeight, whole.getWidth(), frameHeight });
}

juce::Rectangle<int> ArtworkFrames::litArea (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    if (const auto* recorded = image.getProperties()->getVarPointer (FramePngReader::litAreaProperty))
        return juce::Rectangle<int>::fromString (recorded->toString());
    if (! image.hasAlphaChannel())
        return image.getBounds();

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto* line = pixels.getLinePointer (y);
        for (int x = 0; x < image.getWidth(); ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (line + x * pixels.pixelStride)->getAlpha() != 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = y;
            }
    }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

juce::Rectangle<int> ArtworkFrames::litAreaOf (int index) const
{
    if (! wholePictureDecoding)
        if (const auto known = ArtworkCache::instance().litAreaOf (resource.toRawUTF8(), index))
            return *known;
    return litArea ((*this)[index]);
}

void ArtworkFrames::draw (juce::Graphics& g, int index, juce::Rectangle<float> area) const
{
    if (! juce::isPositiveAndBelow (index, count) || area.isEmpty())
        return;

    if (wholePictureDecoding || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        if (const auto frame = (*this)[index]; frame.isValid())
            g.drawImage (frame, area, juce::RectanglePlacement::stretchToFit);
        return;
    }

    // The copy carries the area's fraction of a pixel, so that it lands on
    // whole pixels and samples the frame where a direct draw would.
    const float left = std::floor (area.getX()), top = std::floor (area.getY());
    const auto within = area.translated (-left, -top);

    if (index != heldResampledIndex || within != heldResampledArea || heldGeneration != decodingGeneration)
    {
        // What is on screen will be the copy; letting go of the full-size frame
        // first lets the cache drop it as soon as the copy is made.
        held = {};
        heldIndex = -1;

        const auto key = juce::String (index) + ":" + juce::String (within.getX()) + "," + juce::String (within.getY())
                       + "," + juce::String (within.getWidth()) + "," + juce::String (within.getHeight());
        heldResampled = ArtworkCache::instance().resampled (resource.toRawUTF8(), index, key, [this, index, within]
        {
            const auto frame = decode (index);
            if (! frame.isValid())
                return juce::Image();
            juce::Image copy (juce::Image::ARGB, (int) std::ceil (within.getRight()), (int) std::ceil (within.getBottom()), true);
            juce::Graphics cg (copy);
            // Only where the frame has anything to show (and as far around it as
            // the resampling reaches); elsewhere the copy stays transparent.
            const auto toCopy = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                    .getTransformToFit (frame.getBounds().toFloat(), within);
            cg.reduceClipRegion (litArea (frame).expanded (2).toFloat().transformedBy (toCopy).getSmallestIntegerContainer().expanded (1));
            cg.drawImage (frame, within, juce::RectanglePlacement::stretchToFit);
            return copy;
        });
        heldResampledIndex = index;
        heldResampledArea = within;
        heldGeneration = decodingGeneration;
    }

    if (heldResampled.isValid())
        g.drawImageAt (heldResampled, (int) left, (int) top);
}

void ArtworkFrames::prefetch (int index) const
{
    if (juce::isPositiveAndBelow (index, count) && ! wholePictureDecoding)
        ArtworkCache::instance().prefetch (resource.toRawUTF8(), index);
}
