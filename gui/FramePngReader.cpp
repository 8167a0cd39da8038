/*
 * Decodes single frames out of a PNG film strip whose compressed data can be entered at each
 * frame's start. The constructor runs parse once, which walks the chunks, checks the layout and
 * fills the palette and the list of frame offsets. decodeFrame then only reads that state: it
 * inflates one frame into a buffer of its own, has unfilter undo the row filters, and turns the
 * result into a premultiplied image tagged with its lit area. The compressed bytes are not copied,
 * so the caller's data has to outlive the reader.
 */
#include "gui/FramePngReader.h"

#include "gui/PngPredictor.h"

#include <cstring>

namespace
{
constexpr juce::uint8 pngSignature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
constexpr int colourTypeRgba = 6, colourTypePalette = 3;
constexpr size_t chunkOverhead = 12;   // length, type and CRC around a chunk's data

juce::uint32 bigEndian (const juce::uint8* p)
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
}

} // namespace

FramePngReader::FramePngReader (const void* pngData, size_t byteCount)
    : data (static_cast<const juce::uint8*> (pngData)), size (byteCount)
{
    // The null test comes first, since parse reads the signature through data. A failed parse may
    // leave width or frameCount already set, so only valid tells whether they mean anything.
    valid = data != nullptr && parse();
}

bool FramePngReader::parse()
{
    if (size < sizeof (pngSignature) || std::memcmp (data, pngSignature, sizeof (pngSignature)) != 0)
        return false;

    bool sawHeader = false;
    int idatChunks = 0;
    std::vector<juce::uint32> index;
    juce::uint8 alpha[256];
    std::memset (alpha, 255, sizeof (alpha));
    juce::uint8 rgb[256 * 3] {};

    // Twelve bytes have to be left for a chunk to be read, which also keeps the subtraction in the
    // length test from wrapping: with size 100 and pos 80, a chunk may hold at most 8 data bytes.
    for (size_t pos = sizeof (pngSignature); pos + chunkOverhead <= size;)
    {
        const size_t length = bigEndian (data + pos);
        const auto* type = data + pos + 4;
        const auto* body = data + pos + 8;
        if (length > size - pos - chunkOverhead)
            return false;

        if (std::memcmp (type, "IHDR", 4) == 0 && length >= 13)
        {
            width = (int) bigEndian (body);
            height = (int) bigEndian (body + 4);
            const int bitDepth = body[8];
            colourType = body[9];
            const int interlace = body[12];
            if (bitDepth != 8 || interlace != 0 || (colourType != colourTypeRgba && colourType != colourTypePalette)
                || width <= 0 || height <= 0)
                return false;
            bytesPerPixel = colourType == colourTypeRgba ? 4 : 1;
            hasAlpha = colourType == colourTypeRgba;
            sawHeader = true;
        }
        else if (std::memcmp (type, "PLTE", 4) == 0)
        {
            std::memcpy (rgb, body, juce::jmin (length, sizeof (rgb)));
        }
        else if (std::memcmp (type, "tRNS", 4) == 0)
        {
            // A short table is allowed: indices past its end keep the opaque 255 set above. IHDR
            // assigns hasAlpha outright, so this chunk has to follow it to count.
            std::memcpy (alpha, body, juce::jmin (length, sizeof (alpha)));
            hasAlpha = hasAlpha || length > 0;
        }
        else if (std::memcmp (type, "frIx", 4) == 0 && length >= 8)
        {
            const auto count = bigEndian (body);
            // Three frames need exactly 8 + 4 * 3 = 20 bytes, so the loop below stays inside the
            // chunk's body.
            if (count == 0 || length != 8 + 4 * (size_t) count)
                return false;
            frameCount = (int) count;
            frameHeight = (int) bigEndian (body + 4);
            for (juce::uint32 i = 0; i < count; ++i)
                index.push_back (bigEndian (body + 8 + 4 * i));
        }
        else if (std::memcmp (type, "IDAT", 4) == 0)
        {
            // The generator writes one IDAT chunk; offsets into several would
            // need them joined first, which the embedded strips never need.
            if (++idatChunks > 1)
                return false;
            compressed = body;
            compressedSize = length;
        }
        else if (std::memcmp (type, "IEND", 4) == 0)
        {
            break;
        }
        pos += length + chunkOverhead;
    }

    // The frames have to fill the picture exactly: 30 frames of 40 rows need a height of 1200. The
    // product is taken in 64 bits because two large ints could overflow.
    if (! sawHeader || compressed == nullptr || frameCount <= 0 || frameHeight <= 0
        || (juce::int64) frameCount * frameHeight != height)
        return false;

    for (const auto start : index)
    {
        // Offsets strictly rise and stay inside the data, so each frame has at least one byte and
        // end - start in decodeFrame cannot wrap.
        if (start >= compressedSize || (! frameStarts.empty() && start <= frameStarts.back()))
            return false;
        frameStarts.push_back (start);
    }

    for (int i = 0; i < 256; ++i)
    {
        palette[i].setARGB (alpha[i], rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
        palette[i].premultiply();
    }
    return true;
}

// Works in place, top row first and left to right, because a byte is rebuilt from neighbours that
// must already be rebuilt. Each row is one filter byte followed by its pixel bytes. A refused
// filter returns false and leaves the buffer partly done.
bool FramePngReader::unfilter (juce::uint8* rows, int rowCount) const
{
    const size_t rowBytes = (size_t) width * (size_t) bytesPerPixel;
    const size_t stride = rowBytes + 1;
    const size_t bpp = (size_t) bytesPerPixel;

    for (int y = 0; y < rowCount; ++y)
    {
        auto* row = rows + (size_t) y * stride;
        const int filter = row[0];
        auto* cur = row + 1;
        const juce::uint8* up = y > 0 ? rows + (size_t) (y - 1) * stride + 1 : nullptr;

        // The first row of a frame may only look left: a filter that needs the
        // row above would need the frame before this one.
        if (up == nullptr && filter >= 2)
            return false;

        switch (filter)
        {
            case 0: break;
            // The first pixel has no left neighbour, which counts as zero, so its bytes stand as
            // they are. Sums wrap at 256: 200 + 100 gives 44.
            case 1: for (size_t i = bpp; i < rowBytes; ++i) cur[i] = (juce::uint8) (cur[i] + cur[i - bpp]); break;
            case 2: for (size_t i = 0; i < rowBytes; ++i) cur[i] = (juce::uint8) (cur[i] + up[i]); break;
            case 3:
                // The sum is made in int and halved before it is cut to a byte, so left 200 and
                // above 101 add 150.
                for (size_t i = 0; i < rowBytes; ++i)
                    cur[i] = (juce::uint8) (cur[i] + (((i >= bpp ? cur[i - bpp] : 0) + up[i]) >> 1));
                break;
            case 4:
                for (size_t i = 0; i < rowBytes; ++i)
                    cur[i] = (juce::uint8) (cur[i] + pngPaethPredictor (i >= bpp ? cur[i - bpp] : 0, up[i], i >= bpp ? up[i - bpp] : 0));
                break;
            default: return false;
        }
    }
    return true;
}

juce::Image FramePngReader::decodeFrame (int frameIndex) const
{
    if (! valid || ! juce::isPositiveAndBelow (frameIndex, frameCount))
        return {};

    const size_t start = frameStarts[(size_t) frameIndex];
    const size_t end = frameIndex + 1 < frameCount ? frameStarts[(size_t) frameIndex + 1] : compressedSize;
    // One byte more than the pixels, for the filter type: 100 RGBA pixels make a stride of 401.
    const size_t stride = (size_t) width * (size_t) bytesPerPixel + 1;
    const size_t expected = stride * (size_t) frameHeight;

    juce::HeapBlock<juce::uint8> rows (expected);
    {
        // Each frame's data is a run of raw deflate blocks that starts on a
        // byte boundary with an empty dictionary.
        juce::MemoryInputStream source (compressed + start, end - start, false);
        juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::deflateFormat);
        size_t got = 0;
        while (got < expected)
        {
            // read takes an int, so a large frame is fetched in pieces of at most 1 MiB. Zero or a
            // negative count ends the loop, and a frame that came out short is refused below.
            const int n = inflater.read (rows.get() + got, (int) juce::jmin<size_t> (expected - got, 1 << 20));
            if (n <= 0)
                break;
            got += (size_t) n;
        }
        if (got != expected)
            return {};
    }

    if (! unfilter (rows.get(), frameHeight))
        return {};

    // A palette frame with alpha writes only each row's lit span; the rest of
    // the image stays as cleared (transparent black, what the palette gives there).
    const bool spansOnly = colourType == colourTypePalette && hasAlpha;
    juce::Image frame (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, frameHeight, spansOnly);
    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::writeOnly);
    const bool argb = frame.getFormat() == juce::Image::ARGB;

    int litLeft = width, litRight = -1, litTop = frameHeight, litBottom = -1;
    const auto noteLit = [&] (int left, int right, int y)
    {
        litLeft = juce::jmin (litLeft, left);
        litRight = juce::jmax (litRight, right);
        litTop = juce::jmin (litTop, y);
        // Both loops go down the rows in order, so the latest y is the largest.
        litBottom = y;
    };

    if (colourType == colourTypePalette && argb && pixels.pixelStride == (int) sizeof (juce::PixelARGB))
    {
        // The common case, and the sheen's: a table lookup per pixel, and the
        // lit span of a row found from both ends.
        for (int y = 0; y < frameHeight; ++y)
        {
            const auto* src = rows.get() + (size_t) y * stride + 1;
            auto* dest = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

            // A dark row leaves left at width, past right, so nothing is noted or copied.
            // Otherwise the second scan stops at left at the latest, which is known to be lit:
            // alphas 0, 0, 9, 0, 0 give left = right = 2.
            int left = 0, right = width - 1;
            while (left < width && palette[src[left]].getAlpha() == 0)
                ++left;
            while (right > left && palette[src[right]].getAlpha() == 0)
                --right;
            if (left < width)
                noteLit (left, right, y);

            // A fully transparent palette entry premultiplies to all zeros, which
            // the cleared image already holds.
            for (int x = left; x <= right; ++x)
                dest[x] = palette[src[x]];
        }
    }
    else for (int y = 0; y < frameHeight; ++y)
    {
        const auto* src = rows.get() + (size_t) y * stride + 1;
        auto* dest = pixels.getLinePointer (y);
        for (int x = 0; x < width; ++x, dest += pixels.pixelStride)
        {
            juce::PixelARGB p;
            if (colourType == colourTypePalette)
            {
                p = palette[src[x]];
            }
            else
            {
                const auto* s = src + 4 * (size_t) x;
                p.setARGB (s[3], s[0], s[1], s[2]);
                p.premultiply();
            }

            if (p.getAlpha() != 0)
                noteLit (x, x, y);

            if (argb)
                reinterpret_cast<juce::PixelARGB*> (dest)->set (p);
            else
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0, p.getRed(), p.getGreen(), p.getBlue());
        }
    }

    // The rectangle ends one past the last lit pixel: columns 3 to 7 give a right edge of 8. A
    // frame without light stores an empty rectangle.
    const auto lit = litRight < 0 ? juce::Rectangle<int>()
                                  : juce::Rectangle<int>::leftTopRightBottom (litLeft, litTop, litRight + 1, litBottom + 1);
    auto& properties = *frame.getProperties();
    properties.set (litAreaProperty, lit.toString());
    return frame;
}
