#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Reads one frame of an embedded film strip without decoding the others.

    The artwork generator writes every strip as an ordinary PNG (any decoder
    reads it whole) whose compressed pixel stream restarts at each frame: a
    zlib full flush ends every frame, so that no frame refers back into the one
    before it, and the first row of a frame is filtered without the row above.
    A private ancillary chunk, "frIx", records where each frame's data begins:
    the frame count, the frame height in rows, then one offset per frame into the
    concatenated IDAT data (all big-endian 32-bit).

    The pixels come out as JUCE's own PNG loader makes them (ARGB premultiplied
    when the file has alpha or a transparency table, RGB otherwise), so a frame
    read here equals the same rows of the whole strip decoded by the framework.

    The reader keeps a pointer to the bytes (embedded data, which outlive it).
    Any thread; one reader may be used from several threads at once. */
class FramePngReader
{
public:
    FramePngReader (const void* pngData, size_t size);

    /** False when the bytes are no PNG this reader understands (8-bit RGBA or
        palette, not interlaced) or carry no frame index. */
    bool isValid() const { return valid; }
    int getFrameCount() const { return frameCount; }
    int getWidth() const { return width; }
    int getFrameHeight() const { return frameHeight; }

    /** The frame; a null image for an index out of range or data that fails to
        decode. The image's property litAreaProperty holds, as
        Rectangle<int>::toString(), where it is not fully transparent. */
    juce::Image decodeFrame (int index) const;

    static constexpr const char* litAreaProperty = "litArea";

private:
    bool parse();
    bool unfilter (juce::uint8* rows, int rowCount) const;

    const juce::uint8* data;
    size_t size;
    bool valid = false;
    int width = 0, height = 0, frameCount = 0, frameHeight = 0;
    int colourType = 0, bytesPerPixel = 0;
    bool hasAlpha = false;
    juce::PixelARGB palette[256] {};   // premultiplied as the framework's loader leaves it
    const juce::uint8* compressed = nullptr;   // the one IDAT chunk's data
    size_t compressedSize = 0;
    std::vector<size_t> frameStarts;            // offsets into compressed
};
