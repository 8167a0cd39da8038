#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>
#include <vector>

/** Finds up to 256 colours that represent the frames of a strip (median cut in
    premultiplied RGBA, so that faint edge pixels count for little), and maps each
    pixel to the nearest of them. Entry 0 is always fully transparent. Film
    strips stored as indexed PNGs take a quarter of the memory before compression
    and far less after it. */
class ColourQuantiser
{
public:
    static constexpr int maxColours = 256;

    /** Counts the colours of one frame; call for every frame, then build(). */
    void addFrame (const juce::Image& frame);

    /** Chooses the palette from what was added. */
    void build();

    /** The palette as unpremultiplied RGBA bytes, entry by entry. */
    const std::vector<juce::uint8>& paletteRgba() const { return palette; }
    int size() const { return (int) palette.size() / 4; }

    /** Palette index for one pixel of a frame (premultiplied ARGB as JUCE stores it). */
    juce::uint8 indexFor (juce::PixelARGB pixel);

private:
    struct Colour { float r, g, b, a; };
    struct Bucket
    {
        juce::uint32 count = 0;
        double r = 0, g = 0, b = 0, a = 0; // sums of the pixels' own values

        Colour mean() const
        {
            const auto n = (double) count;
            return { (float) (r / n), (float) (g / n), (float) (b / n), (float) (a / n) };
        }
    };
    static juce::uint32 keyOf (juce::PixelARGB p);

    std::unordered_map<juce::uint32, Bucket> histogram;       // key -> the pixels that fell into it
    std::vector<Colour> entries;                              // premultiplied, 0..255
    std::vector<juce::uint8> palette;
    std::unordered_map<juce::uint32, juce::uint8> lookup;     // key -> chosen index
};
