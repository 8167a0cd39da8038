#include "gui/ArtworkFrames.h"

#include "gui/ArtworkCache.h"
#include "gui/FramePngReader.h"
#include "resources/EmbeddedData.h"

#include <atomic>
#include <cmath>
#include <cstring>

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

        heldResampled = displayCopy (index, within);
        heldResampledOffset = offsetOf (heldResampled);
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

juce::Image ArtworkFrames::displayCopy (int index, juce::Rectangle<float> within) const
{
    return ArtworkCache::instance().resampled (resourceId, index, within, [this, index, within]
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
}

juce::Point<int> ArtworkFrames::offsetOf (const juce::Image& copy)
{
    if (! copy.isValid())
        return {};
    return juce::Rectangle<int>::fromString (copy.getProperties()->getWithDefault (copyAreaProperty, {}).toString()).getPosition();
}

juce::Rectangle<int> ArtworkFrames::changedAreaWithin (int from, int to, juce::Rectangle<float> area) const
{
    if (area.isEmpty())
        return {};
    // Out of range, or drawn straight from the whole picture (tests): where either can draw.
    if (! juce::isPositiveAndBelow (from, count) || ! juce::isPositiveAndBelow (to, count) || wholePictureDecoding)
        return litAreaWithin (from, area).getUnion (litAreaWithin (to, area));
    if (from == to)
        return {};

    // The same split of the area into whole pixels and a fraction as draw().
    const float left = std::floor (area.getX()), top = std::floor (area.getY());
    const auto within = area.translated (-left, -top);
    // The shown frame's copy is in the cache already (draw() made it).
    const auto copyA = displayCopy (from, within);
    const auto copyB = displayCopy (to, within);
    const auto placedA = copyA.isValid() ? copyA.getBounds() + offsetOf (copyA) : juce::Rectangle<int>();
    const auto placedB = copyB.isValid() ? copyB.getBounds() + offsetOf (copyB) : juce::Rectangle<int>();
    const auto both = placedA.getUnion (placedB);
    if (both.isEmpty())
        return {};

    // A pixel outside a copy is transparent black there, which is what a copy
    // holds for nothing drawn.
    const juce::Image blank (juce::Image::ARGB, 1, 1, true);
    const juce::Image::BitmapData pixelsA (copyA.isValid() ? copyA : blank, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (copyB.isValid() ? copyB : blank, juce::Image::BitmapData::readOnly);
    // Row by row: most rows of a step are the same in both copies (one compare
    // of the row's bytes); only rows that differ are looked at pixel by pixel.
    const auto rowOf = [] (const juce::Image::BitmapData& pixels, juce::Rectangle<int> placed, int y)
    {
        return placed.getY() <= y && y < placed.getBottom()
                   ? reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y - placed.getY()))
                   : nullptr;
    };
    const bool sameColumns = placedA.getX() == placedB.getX() && placedA.getWidth() == placedB.getWidth();

    int x0 = both.getRight(), x1 = both.getX() - 1, y0 = both.getBottom(), y1 = both.getY() - 1;
    for (int y = both.getY(); y < both.getBottom(); ++y)
    {
        const auto* rowA = rowOf (pixelsA, placedA, y);
        const auto* rowB = rowOf (pixelsB, placedB, y);
        if (rowA == nullptr && rowB == nullptr)
            continue;
        if (sameColumns && rowA != nullptr && rowB != nullptr
            && std::memcmp (rowA, rowB, (size_t) placedA.getWidth() * sizeof (juce::uint32)) == 0)
            continue;

        for (int x = both.getX(); x < both.getRight(); ++x)
        {
            const auto a = rowA != nullptr && x >= placedA.getX() && x < placedA.getRight() ? rowA[x - placedA.getX()] : 0u;
            const auto b = rowB != nullptr && x >= placedB.getX() && x < placedB.getRight() ? rowB[x - placedB.getX()] : 0u;
            if (a != b)
            {
                x0 = juce::jmin (x0, x);
                x1 = juce::jmax (x1, x);
                y0 = juce::jmin (y0, y);
                y1 = y;
            }
        }
    }
    if (x1 < x0)
        return {};
    return juce::Rectangle<int>::leftTopRightBottom (x0, y0, x1 + 1, y1 + 1) + juce::Point<int> ((int) left, (int) top);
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
