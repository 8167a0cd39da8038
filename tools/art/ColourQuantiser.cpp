/*
 * Reduces the colours of a set of frames to a palette of at most 256 and tells which entry suits a
 * pixel. Frames are counted into a histogram of coarse colour buckets, build() splits those
 * buckets into boxes and averages the contents of a box into one entry, and indexFor() searches
 * the entries. The order is addFrame() for the frames, then build(), then indexFor(), which reads
 * both the histogram and the entries. Colours stay premultiplied until the end of build(), where
 * the palette bytes are made.
 */
#include "ColourQuantiser.h"

#include <algorithm>
#include <array>

namespace
{
// Histogram keys keep 6 bits per premultiplied channel: fine enough to tell
// the shades of a gradient apart, coarse enough to keep the table small. Each
// bucket keeps the mean of its pixels, so that opaque stays exactly opaque.
constexpr int keyBits = 6;

struct Entry
{
    juce::uint32 key;
    juce::uint32 count;
    std::array<float, 4> colour; // mean premultiplied r, g, b, a of the bucket
};

struct Box
{
    std::vector<Entry> colours;
    double weight = 0.0;
    // Index into Entry::colour of the widest channel, by which a split sorts. Like weight and
    // range, it is stale after colours changes until measure() runs again.
    int channel = 0;
    float range = 0.0f;
};
} // namespace

juce::uint32 ColourQuantiser::keyOf (juce::PixelARGB p)
{
    const auto q = [] (juce::uint8 v) { return (juce::uint32) v >> (8 - keyBits); };
    // Alpha takes the top six of 24 bits, then red, green and blue. The values 252 to 255 all
    // become 63 and so share a bucket.
    return (q (p.getAlpha()) << (3 * keyBits)) | (q (p.getRed()) << (2 * keyBits)) | (q (p.getGreen()) << keyBits) | q (p.getBlue());
}

void ColourQuantiser::addFrame (const juce::Image& frame)
{
    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
        {
            // The cast relies on the image storing its pixels as PixelARGB, so frames must be in
            // ARGB format.
            const auto p = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            if (p.getAlpha() != 0)
            {
                auto& bucket = histogram[keyOf (p)];
                ++bucket.count;
                bucket.r += p.getRed();
                bucket.g += p.getGreen();
                bucket.b += p.getBlue();
                bucket.a += p.getAlpha();
            }
        }
}

void ColourQuantiser::build()
{
    const auto measure = [] (Box& box)
    {
        std::array<float, 4> lo { 255, 255, 255, 255 }, hi { 0, 0, 0, 0 };
        box.weight = 0.0;
        for (const auto& e : box.colours)
        {
            for (size_t i = 0; i < 4; ++i)
            {
                lo[i] = std::min (lo[i], e.colour[i]);
                hi[i] = std::max (hi[i], e.colour[i]);
            }
            box.weight += e.count;
        }
        box.range = 0.0f;
        for (int i = 0; i < 4; ++i)
            if (hi[(size_t) i] - lo[(size_t) i] > box.range)
            {
                box.range = hi[(size_t) i] - lo[(size_t) i];
                box.channel = i;
            }
    };

    std::vector<Box> boxes;
    if (! histogram.empty())
    {
        Box all;
        for (const auto& [key, bucket] : histogram)
        {
            const auto m = bucket.mean();
            all.colours.push_back ({ key, bucket.count, { m.r, m.g, m.b, m.a } });
        }
        // Sorted once so that the result does not depend on the hash table's order.
        std::sort (all.colours.begin(), all.colours.end(), [] (const Entry& x, const Entry& y) { return x.key < y.key; });
        measure (all);
        boxes.push_back (std::move (all));
    }

    // Split the box whose spread, weighted by how many pixels it holds, is largest.
    while ((int) boxes.size() < maxColours - 1)
    {
        int best = -1;
        double bestScore = 0.0;
        for (int i = 0; i < (int) boxes.size(); ++i)
        {
            const auto& b = boxes[(size_t) i];
            // The square root damps the pixel count: a range of 10 over 10000 pixels scores 1000,
            // a range of 100 over 64 pixels scores 800.
            const double score = (double) b.range * std::sqrt (b.weight);
            if (b.colours.size() > 1 && b.range > 0.0f && score > bestScore)
            {
                bestScore = score;
                best = i;
            }
        }
        // No box holds two distinguishable colours any more, so the palette ends up shorter than
        // the maximum.
        if (best < 0)
            break;

        auto& box = boxes[(size_t) best];
        const auto ch = (size_t) box.channel;
        std::stable_sort (box.colours.begin(), box.colours.end(),
                          [ch] (const Entry& x, const Entry& y) { return x.colour[ch] < y.colour[ch]; });

        // Cuts where half the pixels, not half the colours, lie below. Counts of 5, 1, 1, 1 give a
        // half of 4, so the first colour alone forms the lower box.
        double half = box.weight * 0.5, running = 0.0;
        size_t cut = 1;
        for (; cut < box.colours.size(); ++cut)
        {
            running += box.colours[cut - 1].count;
            if (running >= half)
                break;
        }
        // Keeps both halves non-empty. With counts 1, 1, 8 the running sum reaches only 2 of the
        // needed 5, the loop ends at 3, and the cut is pulled back to 2.
        cut = std::clamp<size_t> (cut, 1, box.colours.size() - 1);

        Box upper;
        upper.colours.assign (box.colours.begin() + (long) cut, box.colours.end());
        box.colours.resize (cut);
        measure (box);
        measure (upper);
        // Must come last in the round: growing the vector can move its elements and leave the
        // reference `box` dangling.
        boxes.push_back (std::move (upper));
    }

    entries.clear();
    entries.push_back ({ 0, 0, 0, 0 });
    for (const auto& box : boxes)
    {
        double r = 0, g = 0, b = 0, a = 0;
        for (const auto& e : box.colours)
        {
            r += e.colour[0] * e.count; g += e.colour[1] * e.count; b += e.colour[2] * e.count; a += e.colour[3] * e.count;
        }
        const auto w = std::max (1.0, box.weight);
        entries.push_back ({ (float) (r / w), (float) (g / w), (float) (b / w), (float) (a / w) });
    }

    palette.clear();
    for (const auto& e : entries)
    {
        const float a = std::clamp (e.a, 0.0f, 255.0f);
        // Undoes the premultiplication with rounding: red 64 at alpha 128 gives 128. Alpha 0 would
        // divide by zero, so it yields 0.
        const auto un = [a] (float v) { return (juce::uint8) std::clamp (a > 0.0f ? v * 255.0f / a + 0.5f : 0.0f, 0.0f, 255.0f); };
        palette.push_back (un (e.r));
        palette.push_back (un (e.g));
        palette.push_back (un (e.b));
        palette.push_back ((juce::uint8) (a + 0.5f));
    }
    // Cached indices refer to the previous entries and would pick wrong colours after a rebuild.
    lookup.clear();
}

juce::uint8 ColourQuantiser::indexFor (juce::PixelARGB pixel)
{
    if (pixel.getAlpha() == 0)
        return 0;

    const auto key = keyOf (pixel);
    if (const auto it = lookup.find (key); it != lookup.end())
        return it->second;

    const auto bucket = histogram.find (key);
    // Matching the bucket's mean gives its pixels one index whichever of them is asked for first.
    // For a colour that was not counted, the first pixel seen decides for its whole bucket.
    const auto c = bucket != histogram.end() ? bucket->second.mean()
                                             : Colour { (float) pixel.getRed(), (float) pixel.getGreen(),
                                                        (float) pixel.getBlue(), (float) pixel.getAlpha() };
    int best = 0;
    float bestDistance = 1.0e30f;
    // Starts at 1 so that a visible pixel does not turn transparent while the palette has another
    // entry.
    for (int i = 1; i < (int) entries.size(); ++i)
    {
        const auto& e = entries[(size_t) i];
        const float dr = e.r - c.r, dg = e.g - c.g, db = e.b - c.b, da = e.a - c.a;
        const float d = dr * dr + dg * dg + db * db + 1.5f * da * da;
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    lookup.emplace (key, (juce::uint8) best);
    return (juce::uint8) best;
}
