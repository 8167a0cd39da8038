#pragma once

#include "ColourQuantiser.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** Writes an 8-bit RGBA PNG one frame at a time, so that a tall film strip
    never has to exist as one image in memory. The frames are appended top to
    bottom; each must be as wide as the picture. Output is deterministic: the same
    pixels always give the same bytes. */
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

    juce::File target;
    int width, height, rowsWritten = 0;
    ColourQuantiser* quantiser;
    std::unique_ptr<juce::FileOutputStream> file;
    juce::MemoryOutputStream compressed;
    std::unique_ptr<juce::GZIPCompressorOutputStream> deflater;
    juce::HeapBlock<juce::uint8> currentRow, previousRow, filtered, candidate;
    bool failed = false;
};
