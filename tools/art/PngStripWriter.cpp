/*
 * Builds a PNG by hand around zlib. The constructor writes the signature, the header and, for
 * indexed output, the palette; addFrame then turns each pixel row into a filter byte plus data and
 * feeds it to one deflate stream. The compressed bytes stay in memory until finish, because the
 * frame index goes before them in the file and holds offsets that are known only once the frames
 * are in. The failed flag carries over between these steps: once it is set, addFrame adds no rows
 * and finish returns false.
 */
#include "PngStripWriter.h"

#include "gui/PngPredictor.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Also the distance back to the same channel of the left neighbour, which filterRow relies on.
constexpr int bytesPerPixel = 4;
// zlib level: 6 is zlib's own default, a good balance of time and size here.
constexpr int compressionLevel = 6;

// Remainders of the 256 byte values for the reflected CRC-32 polynomial, computed on first use.
// Entry 128, for example, is shifted seven times down to 1, and the eighth step turns it into
// 0xedb88320.
const std::array<juce::uint32, 256>& crcTable()
{
    static const auto table = []
    {
        std::array<juce::uint32, 256> t {};
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Continues a running CRC, so that a chunk's type and data can be fed in separate calls. The
// caller supplies the 0xffffffff start value and does the final inversion.
juce::uint32 crc (juce::uint32 c, const juce::uint8* data, size_t size)
{
    const auto& t = crcTable();
    for (size_t i = 0; i < size; ++i)
        c = t[(c ^ data[i]) & 0xffu] ^ (c >> 8);
    return c;
}

void putBigEndian (juce::uint8* d, juce::uint32 v)
{
    d[0] = (juce::uint8) (v >> 24);
    d[1] = (juce::uint8) (v >> 16);
    d[2] = (juce::uint8) (v >> 8);
    d[3] = (juce::uint8) v;
}


// The filters that do not read the row above: None and Sub.
constexpr int filtersWithoutRowAbove = 2, allFilters = 5;
// zlib's header (no preset dictionary) comes before the first frame's data.
constexpr juce::uint32 zlibHeaderBytes = 2;
} // namespace

// Owns the zlib stream. The zeroed z_stream makes zlib use its default allocators, and deflateEnd
// merely returns an error when the initialisation had failed.
struct PngStripWriter::Deflater
{
    z_stream stream {};
    bool ok = false;

    Deflater() { ok = deflateInit (&stream, compressionLevel) == Z_OK; }
    ~Deflater() { deflateEnd (&stream); }
};

PngStripWriter::PngStripWriter (const juce::File& targetFile, int w, int h, ColourQuantiser* palette)
    : target (targetFile), width (w), height (h), quantiser (palette)
{
    const auto rowBytes = (size_t) width * bytesPerPixel;
    currentRow.calloc (rowBytes);
    previousRow.calloc (rowBytes);
    filtered.calloc (rowBytes + 1);
    candidate.calloc (rowBytes);

    // FileOutputStream appends to an existing file, so an old picture has to go first.
    target.deleteFile();
    file = std::make_unique<juce::FileOutputStream> (target);
    if (! file->openedOk())
    {
        failed = true;
        return;
    }

    static const juce::uint8 signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
    file->write (signature, sizeof (signature));

    juce::uint8 header[13] {};
    putBigEndian (header, (juce::uint32) width);
    putBigEndian (header + 4, (juce::uint32) height);
    header[8] = 8;                            // bits per channel (or per index)
    header[9] = quantiser != nullptr ? 3 : 6; // colour type: indexed, or RGBA
    writeChunk ("IHDR", header, sizeof (header));

    if (quantiser != nullptr)
    {
        const auto& rgba = quantiser->paletteRgba();
        std::vector<juce::uint8> rgb, alpha;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        {
            rgb.insert (rgb.end(), { rgba[i], rgba[i + 1], rgba[i + 2] });
            alpha.push_back (rgba[i + 3]);
        }
        // PNG treats palette entries without a tRNS value as opaque, so the trailing 255s can be
        // dropped: alphas 0, 128, 255, 255 are written as 0, 128. A fully opaque palette gets no
        // tRNS chunk.
        while (! alpha.empty() && alpha.back() == 255)
            alpha.pop_back();
        writeChunk ("PLTE", rgb.data(), rgb.size());
        if (! alpha.empty())
            writeChunk ("tRNS", alpha.data(), alpha.size());
    }

    deflater = std::make_unique<Deflater>();
    failed = ! deflater->ok;
}

// Defined here because unique_ptr needs the complete Deflater type to delete it.
PngStripWriter::~PngStripWriter() = default;

// Runs the bytes through deflate and appends whatever comes out to compressed. A full output
// buffer may mean that more is pending, so the loop goes on until a call leaves room in it. Null
// input with a flush mode only drains the stream.
void PngStripWriter::compress (const juce::uint8* bytes, size_t size, int flushMode)
{
    auto& z = deflater->stream;
    z.next_in = const_cast<juce::uint8*> (bytes);
    z.avail_in = (uInt) size;
    juce::uint8 out[1 << 16];
    do
    {
        z.next_out = out;
        z.avail_out = sizeof (out);
        // Z_BUF_ERROR is no failure here: it comes back when the previous call had filled the
        // buffer exactly and nothing is left to write.
        const int result = deflate (&z, flushMode);
        if (result == Z_STREAM_ERROR)
        {
            failed = true;
            return;
        }
        compressed.insert (compressed.end(), out, out + (sizeof (out) - z.avail_out));
    } while (z.avail_out == 0 || z.avail_in > 0);
}

void PngStripWriter::addFrame (const juce::Image& frame)
{
    if (frameHeight == 0)
        frameHeight = frame.getHeight();

    if (failed || frame.getWidth() != width || frame.getHeight() != frameHeight
        || rowsWritten + frame.getHeight() > height)
    {
        failed = true;
        return;
    }

    // Every frame starts a fresh run of the stream: no reference reaches back
    // into the frame before, so that a reader can start inflating right here.
    if (rowsWritten > 0)
        compress (nullptr, 0, Z_FULL_FLUSH);
    // A full flush ends on a byte boundary, so the current size is exactly where this frame's data
    // starts. Before the first frame nothing has come out yet, not even the zlib header, hence the
    // fixed offset of 2.
    frameStarts.push_back (rowsWritten == 0 ? zlibHeaderBytes : (juce::uint32) compressed.size());
    const int firstRow = rowsWritten;

    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < frame.getHeight(); ++y)
    {
        if (quantiser != nullptr)
        {
            // Indexed rows go unfiltered: prediction between palette indices gains nothing.
            filtered[0] = 0;
            for (int x = 0; x < width; ++x)
                filtered[(size_t) x + 1] = quantiser->indexFor (*reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y)));
            compress (filtered.get(), (size_t) width + 1, Z_NO_FLUSH);
            ++rowsWritten;
            continue;
        }

        auto* dst = currentRow.get();
        for (int x = 0; x < width; ++x)
        {
            auto p = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // PNG stores straight alpha, while JUCE's pixels are premultiplied. Alpha 0 and 255
            // need no conversion.
            if (p.getAlpha() != 0 && p.getAlpha() != 255)
                p.unpremultiply();
            *dst++ = p.getRed();
            *dst++ = p.getGreen();
            *dst++ = p.getBlue();
            *dst++ = p.getAlpha();
        }

        filterRow (currentRow.get(), rowsWritten == firstRow ? nullptr : previousRow.get());
        compress (filtered.get(), (size_t) width * bytesPerPixel + 1, Z_NO_FLUSH);
        // The row just written becomes the one above; swapping the buffers avoids a copy.
        std::swap (currentRow, previousRow);
        ++rowsWritten;
    }
}

void PngStripWriter::filterRow (const juce::uint8* row, const juce::uint8* previous)
{
    // Chooses per row the filter with the smallest sum of absolute residuals,
    // the usual heuristic; Up and Paeth win on film strips and smooth gradients.
    // A frame's first row (no previous) may only use the filters that do not
    // look up, so that the frame decodes without the one above it.
    const auto rowBytes = (size_t) width * bytesPerPixel;
    long bestScore = -1;
    const int filterCount = previous != nullptr ? allFilters : filtersWithoutRowAbove;

    for (int type = 0; type < filterCount; ++type)
    {
        auto* out = candidate.get();
        for (size_t i = 0; i < rowBytes; ++i)
        {
            // a is the byte to the left, b the one above, c the one above left; outside the frame
            // they count as 0. The type numbers are those PNG prescribes for the filter byte.
            const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
            const int b = previous != nullptr ? previous[i] : 0;
            const int c = (previous != nullptr && i >= bytesPerPixel) ? previous[i - bytesPerPixel] : 0;
            const int predicted = type == 0 ? 0
                                : type == 1 ? a
                                : type == 2 ? b
                                : type == 3 ? (a + b) / 2
                                            : pngPaethPredictor (a, b, c);
            out[i] = (juce::uint8) (row[i] - predicted);
        }

        long score = 0;
        // Residuals wrap modulo 256 and are weighed as signed distances: 5 predicted as 10 gives
        // 251, which scores 5. On a tie the lower filter type stays.
        for (size_t i = 0; i < rowBytes; ++i)
            score += out[i] < 128 ? out[i] : 256 - out[i];

        if (bestScore < 0 || score < bestScore)
        {
            bestScore = score;
            filtered[0] = (juce::uint8) type;
            std::memcpy (filtered.get() + 1, out, rowBytes);
        }
    }
}

bool PngStripWriter::finish()
{
    if (failed || deflater == nullptr)
        return false;

    // Z_FINISH writes the last block and zlib's checksum. Dropping the deflater afterwards makes a
    // second call of finish return false.
    compress (nullptr, 0, Z_FINISH);
    deflater.reset();
    if (failed)
        return false;

    // Two leading words and one per frame: three frames take 20 bytes.
    std::vector<juce::uint8> index ((2 + frameStarts.size()) * 4);
    putBigEndian (index.data(), (juce::uint32) frameStarts.size());
    putBigEndian (index.data() + 4, (juce::uint32) frameHeight);
    for (size_t i = 0; i < frameStarts.size(); ++i)
        putBigEndian (index.data() + 8 + 4 * i, frameStarts[i]);
    // The lowercase first letter marks the chunk as ancillary, so ordinary decoders skip it.
    writeChunk ("frIx", index.data(), index.size());
    writeChunk ("IDAT", compressed.data(), compressed.size());
    writeChunk ("IEND", nullptr, 0);
    file->flush();
    const bool ok = rowsWritten == height && file->getStatus().wasOk();
    // Closes the file before it may be deleted.
    file.reset();
    if (! ok)
        target.deleteFile();
    return ok;
}

// The length counts the data alone, whereas the CRC covers type and data but not the length.
void PngStripWriter::writeChunk (const char* type, const void* data, size_t size)
{
    juce::uint8 lengthBytes[4];
    putBigEndian (lengthBytes, (juce::uint32) size);
    file->write (lengthBytes, 4);
    file->write (type, 4);
    if (size > 0)
        file->write (data, size);

    auto c = crc (0xffffffffu, reinterpret_cast<const juce::uint8*> (type), 4);
    if (size > 0)
        c = crc (c, static_cast<const juce::uint8*> (data), size);
    juce::uint8 crcBytes[4];
    putBigEndian (crcBytes, c ^ 0xffffffffu);
    file->write (crcBytes, 4);
}
