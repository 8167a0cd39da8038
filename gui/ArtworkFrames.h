#pragma once

#include "gui/Artwork.h"

#include <juce_graphics/juce_graphics.h>

/** The frames of one embedded picture for one theme, as a control holds them:
    nothing is decoded until a frame is asked for, each frame is decoded on its
    own (ArtworkCache, shared by the process), and the frame asked for last is
    held so that what is on screen stays decoded. A single picture is a strip of
    one frame.

    Message thread only. */
class ArtworkFrames
{
public:
    ArtworkFrames() = default;

    /** The picture cut into frameCount frames, each as wide as the picture and
        height / frameCount tall; no frames when the picture is not embedded. */
    ArtworkFrames (Artwork::Picture, int theme, int frameCount);

    int size() const { return count; }
    bool isEmpty() const { return count == 0; }

    /** The frame, decoded on first use; a null image out of range or when the
        frame fails to decode. */
    juce::Image operator[] (int index) const;
    juce::Image getFirst() const { return (*this)[0]; }
    juce::Image getLast() const { return (*this)[count - 1]; }

    /** A frame's size in the picture's own pixels (known without decoding). */
    int frameWidth() const { return width; }
    int frameHeight() const { return height; }

    /** Draws frame `index` stretched over `area`, exactly as
        g.drawImage (frame, area, stretchToFit) would. Where the context is not
        scaled (one pixel per unit), the frame is resampled once into a copy of
        the displayed size, kept while it is shown, and each paint merely copies
        it: the sampling positions are the same, so are the pixels. */
    void draw (juce::Graphics&, int index, juce::Rectangle<float> area) const;

    /** Where frame `index`, drawn over `area` by draw(), can put anything: its
        lit area carried into the coordinates of `area`, with the pixels around
        it that resampling reaches. Decodes the frame unless the process has
        decoded it before; empty for a blank frame. */
    juce::Rectangle<int> litAreaWithin (int index, juce::Rectangle<float> area) const;

    /** Where drawing frame `to` over `area` by draw() gives other pixels than
        drawing frame `from` there: the bounds (in the coordinates of `area`)
        of the pixels in which their display copies differ. Only for a context
        that draws at one pixel per unit, as the copies are made for; makes the
        copy of `to` (which the next draw then finds). Empty when the two draw
        the same; the reach of both when either index is out of range. */
    juce::Rectangle<int> changedAreaWithin (int from, int to, juce::Rectangle<float> area) const;

    /** Where frame `index`, drawn over `area` by draw(), leaves no pixel
        uncovered: the rectangle of whole pixels (in the coordinates of `area`)
        inset from area's edges by as little as its transparent rim and corners
        need, with a pixel to spare for contexts that draw it scaled. Empty when
        the frame is missing or transparent inside. Made by drawing the frame
        once, off screen. */
    juce::Rectangle<int> opaqueInterior (int index, juce::Rectangle<float> area) const;

    /** Whether two holders show the same picture (same resource and cut). */
    bool sameAs (const ArtworkFrames& other) const { return resource == other.resource && count == other.count; }

    struct Iterator
    {
        const ArtworkFrames* frames;
        int index;
        juce::Image operator*() const { return (*frames)[index]; }
        Iterator& operator++() { ++index; return *this; }
        bool operator!= (const Iterator& other) const { return index != other.index; }
    };
    Iterator begin() const { return { this, 0 }; }
    Iterator end() const { return { this, count }; }

    /** Where the image is not fully transparent, in its own pixels: what the
        decoder recorded, or found by a scan for an image from elsewhere. */
    static juce::Rectangle<int> litArea (const juce::Image&);

    /** The same for frame `index`, without decoding it again when the process
        has decoded it before. */
    juce::Rectangle<int> litAreaOf (int index) const;

    /** Tests only: when on, frames are cut from the whole picture decoded at
        once by the framework's image cache instead of decoded one by one, so
        that a test can render the same view both ways and compare. What a
        holder kept from the other way is taken again on its next use. */
    static void setWholePictureDecoding (bool on);
    static bool isWholePictureDecoding();

private:
    juce::Image decode (int index) const;
    /** The display copy of frame `index` for `within` (an area whose top-left
        lies within its first pixel), from the cache or made; null for a blank
        frame or one that fails to decode. */
    juce::Image displayCopy (int index, juce::Rectangle<float> within) const;
    static juce::Point<int> offsetOf (const juce::Image& copy);

    juce::String resource;
    int resourceId = -1;   // the cache's number for it
    int count = 0, width = 0, height = 0;
    mutable int heldIndex = -1, heldGeneration = 0;
    mutable juce::Image held;
    // The copy at the displayed size that the last draw() used, and what it was made for.
    mutable juce::Image heldResampled;
    mutable int heldResampledIndex = -1;
    mutable juce::Rectangle<float> heldResampledArea;
    mutable juce::Point<int> heldResampledOffset;
};
