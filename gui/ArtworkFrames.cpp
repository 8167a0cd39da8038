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
// The part of the displayed area (whole pixels from its top-left) that a display copy covers.
constexpr const char* copyAreaProperty = "copyArea";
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
        resourceId = ArtworkCache::instance().idOf (resource);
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
    if (! wholePictureDecoding && cache.frameCountOf (resourceId) == count)
        return cache.frame (resourceId, index);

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
        if (const auto known = ArtworkCache::instance().litAreaOf (resourceId, index))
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

        heldResampled = ArtworkCache::instance().resampled (resourceId, index, within, [this, index, within]
        {
            const auto frame = decode (index);
            if (! frame.isValid())
                return juce::Image();
            // Only where the frame has anything to show (and as far around it as
            // the resampling reaches) is kept: the copy is cut to that part, and
            // remembers where it sits in the displayed area.
            const auto toCopy = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                    .getTransformToFit (frame.getBounds().toFloat(), within);
            const auto kept = litArea (frame).expanded (2).toFloat().transformedBy (toCopy).getSmallestIntegerContainer().expanded (1)
                                  .getIntersection ({ (int) std::ceil (within.getRight()), (int) std::ceil (within.getBottom()) });
            if (kept.isEmpty())
                return juce::Image();
            juce::Image copy (juce::Image::ARGB, kept.getWidth(), kept.getHeight(), true);
            {
                juce::Graphics cg (copy);
                // A whole-pixel shift: the frame is sampled where an uncut copy samples it.
                cg.setOrigin (-kept.getPosition());
                cg.drawImage (frame, within, juce::RectanglePlacement::stretchToFit);
            }
            copy.getProperties()->set (copyAreaProperty, kept.toString());
            return copy;
        });
        heldResampledOffset = heldResampled.isValid()
            ? juce::Rectangle<int>::fromString (heldResampled.getProperties()->getWithDefault (copyAreaProperty, {}).toString()).getPosition()
            : juce::Point<int>();
        heldResampledIndex = index;
        heldResampledArea = within;
        heldGeneration = decodingGeneration;
    }

    // A blit sets up its clip as an edge table over the whole copy, row by
    // row, and takes out of it all that is not to be drawn, even where the
    // clip is a few small rectangles: only the part within the clip's bounds
    // is blitted (the same pixels at the same places), and a copy outside
    // the clip is left alone.
    if (heldResampled.isValid())
    {
        const auto at = juce::Point<int> ((int) left, (int) top) + heldResampledOffset;
        const auto placed = heldResampled.getBounds() + at;
        const auto visible = placed.getIntersection (g.getClipBounds());
        if (visible.isEmpty() || ! g.clipRegionIntersects (visible))
            return;
        if (visible == placed)
            g.drawImageAt (heldResampled, at.x, at.y);
        else
            g.drawImageAt (heldResampled.getClippedImage (visible - at), visible.getX(), visible.getY());
    }
}

juce::Rectangle<int> ArtworkFrames::litAreaWithin (int index, juce::Rectangle<float> area) const
{
    if (! juce::isPositiveAndBelow (index, count) || area.isEmpty() || width <= 0 || height <= 0)
        return {};
    const auto lit = litAreaOf (index);
    if (lit.isEmpty())
        return {};
    // The same reach as the display copies are cut to (see draw()).
    const auto toArea = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                            .getTransformToFit ({ (float) width, (float) height }, area);
    return lit.expanded (2).toFloat().transformedBy (toArea).getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> ArtworkFrames::opaqueInterior (int index, juce::Rectangle<float> area) const
{
    const auto bounds = area.getSmallestIntegerContainer();
    if (! juce::isPositiveAndBelow (index, count) || bounds.isEmpty())
        return {};

    juce::Image shown (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (shown);
        g.setOrigin (-bounds.getPosition());
        draw (g, index, area);
    }

    const juce::Image::BitmapData pixels (shown, juce::Image::BitmapData::readOnly);
    const auto opaque = [&pixels] (int x, int y) { return pixels.getPixelColour (x, y).getAlpha() == 255; };
    const auto allOpaque = [&opaque] (juce::Rectangle<int> r, bool rimOnly)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
        {
            const bool wholeRow = ! rimOnly || y == r.getY() || y == r.getBottom() - 1;
            if (! wholeRow)
            {
                if (! opaque (r.getX(), y) || ! opaque (r.getRight() - 1, y))
                    return false;
                continue;
            }
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (! opaque (x, y))
                    return false;
        }
        return true;
    };

    // The first inset whose rim is covered; then the whole rectangle must be,
    // since a picture may have holes as well as a rim.
    const auto local = shown.getBounds();
    for (int inset = 0; inset < juce::jmin (local.getWidth(), local.getHeight()) / 2; ++inset)
        if (const auto r = local.reduced (inset); allOpaque (r, true))
        {
            const auto spared = r.reduced (1);
            return ! spared.isEmpty() && allOpaque (r, false) ? spared + bounds.getPosition() : juce::Rectangle<int>();
        }
    return {};
}

void ArtworkFrames::prefetch (int index) const
{
    if (juce::isPositiveAndBelow (index, count) && ! wholePictureDecoding)
        ArtworkCache::instance().prefetch (resourceId, index);
}
