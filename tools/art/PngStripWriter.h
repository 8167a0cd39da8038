#pragma once

#include "ColourQuantiser.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

/** Writes an 8-bit RGBA PNG one frame at a time, so that a tall film strip
    never has to exist as one image in memory. The frames are appended top to
    bottom; each must be as wide as the picture and as tall as the first.
    Output is deterministic: the same pixels always give the same bytes.

    The file stays an ordinary PNG, and each frame can also be decoded on its
    own (gui/FramePngReader): the compressed stream is fully flushed after every
    frame, the first row of a frame is filtered without the row above, and a
    private ancillary chunk "frIx" (frame count, frame height, then each frame's
    offset into the IDAT data; big-endian 32-bit) says where the frames begin. */
class PngStripWriter
{
public:
    /** With a quantiser the file is an indexed PNG of its palette; without one,
        RGBA. */
    PngStripWriter (const juce::File& target, int width, int height, ColourQuantiser* palette = nullptr);
    ~PngStripWriter();

    /** Appends every row of the frame (ARGB, premultiplied as JUCE keeps it). */
    void addFrame (const juce::Image& frame);

    /** Finishes the file. False when the rows written do not add up to the
        height given, or when the file could not be written. */
    bool finish();

private:
    void writeChunk (const char* type, const void* data, size_t size);
    void filterRow (const juce::uint8* row, const juce::uint8* previous);
    void compress (const juce::uint8* bytes, size_t size, int flushMode);

    juce::File target;
    int width, height, rowsWritten = 0;
    ColourQuantiser* quantiser;
    std::unique_ptr<juce::FileOutputStream> file;
    struct Deflater;
    std::unique_ptr<Deflater> deflater;
    std::vector<juce::uint8> compressed;
    std::vector<juce::uint32> frameStarts;   // offsets into compressed
    int frameHeight = 0;
    juce::HeapBlock<juce::uint8> currentRow, previousRow, filtered, candidate;
    bool failed = false;
};
