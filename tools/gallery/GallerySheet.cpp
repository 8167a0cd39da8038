/*
 * Collects cells and turns them into one picture. The add methods merely store; render measures
 * each cell with cellSize, flows the cells into rows to learn the sheet's height, and then draws
 * them at the places found. Measuring and drawing both go through scaledSize and leave 6 pixels
 * between pictures, and the two must stay in step or pictures would run out of their cells.
 */
#include "GallerySheet.h"

namespace
{
constexpr int margin = 16, gap = 10, captionHeight = 18, titleHeight = 34;

// With a limit of 150, a 300 by 600 picture becomes 75 by 150, while a smaller one keeps its size.
// Thin pictures keep at least one pixel, and a null image gets a square of half the limit.
juce::Point<int> scaledSize (const juce::Image& image, int maxHeight)
{
    if (! image.isValid())
        return { maxHeight / 2, maxHeight / 2 };
    const float scale = juce::jmin (1.0f, (float) maxHeight / (float) image.getHeight());
    return { juce::jmax (1, juce::roundToInt ((float) image.getWidth() * scale)),
             juce::jmax (1, juce::roundToInt ((float) image.getHeight() * scale)) };
}
} // namespace

GallerySheet::GallerySheet (juce::Colour bg, juce::Colour text, int w) : background (bg), ink (text), width (w) {}

void GallerySheet::addSection (const juce::String& title)
{
    Cell c;
    c.caption = title;
    c.isTitle = true;
    cells.add (c);
}

void GallerySheet::addCell (const juce::String& caption, const juce::Array<juce::Image>& pictures, int maxHeight)
{
    cells.add ({ caption, pictures, maxHeight, false });
}

juce::Point<int> GallerySheet::cellSize (const Cell& c) const
{
    if (c.isTitle)
        return { width - 2 * margin, titleHeight };
    int w = 0, h = 0;
    for (const auto& p : c.pictures)
    {
        const auto s = scaledSize (p, c.maxHeight);
        w += s.x + (w > 0 ? 6 : 0);
        h = juce::jmax (h, s.y);
    }
    // A caption wider than its pictures widens the cell, measured at the font height that render
    // uses.
    return { juce::jmax (w, juce::Font (13.0f).getStringWidth (c.caption)), h + captionHeight };
}

juce::Image GallerySheet::render() const
{
    // First pass finds the height, second draws.
    juce::Array<juce::Rectangle<int>> places;
    int x = margin, y = margin, rowHeight = 0;
    for (const auto& c : cells)
    {
        const auto s = cellSize (c);
        // A title or a cell that would cross the right margin starts a new row. A cell wider than
        // a whole row still gets its place, on a row of its own.
        if (c.isTitle || x + s.x > width - margin)
        {
            x = margin;
            y += rowHeight + (rowHeight > 0 ? gap : 0);
            rowHeight = 0;
        }
        places.add ({ x, y, s.x, s.y });
        x += s.x + gap * 2;
        rowHeight = juce::jmax (rowHeight, s.y);
        // A title takes the full row, so the next cell starts directly beneath it: a first title
        // at y 16 puts it at 50.
        if (c.isTitle)
        {
            x = margin;
            y += s.y;
            rowHeight = 0;
        }
    }

    juce::Image sheet (juce::Image::ARGB, width, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (background);

    for (int i = 0; i < cells.size(); ++i)
    {
        const auto& c = cells.getReference (i);
        const auto area = places[i];
        g.setColour (ink);
        if (c.isTitle)
        {
            g.setFont (juce::Font (22.0f, juce::Font::bold));
            g.drawText (c.caption, area, juce::Justification::bottomLeft);
            g.setColour (ink.withAlpha (0.3f));
            g.fillRect (area.getX(), area.getBottom() - 2, area.getWidth(), 1);
            continue;
        }

        g.setFont (13.0f);
        g.drawText (c.caption, area.withHeight (captionHeight), juce::Justification::centredLeft);
        int px = area.getX();
        for (const auto& p : c.pictures)
        {
            const auto s = scaledSize (p, c.maxHeight);
            const juce::Rectangle<int> target (px, area.getY() + captionHeight, s.x, s.y);
            g.setColour (ink.withAlpha (0.12f));
            // Expanded by one pixel, so that the outline lies around the picture and not on it. A
            // null image shows just this box.
            g.drawRect (target.expanded (1), 1);
            if (p.isValid())
            {
                g.setOpacity (1.0f); // images take the current colour's opacity
                g.drawImage (p, target.toFloat(), juce::RectanglePlacement::stretchToFit);
            }
            px += s.x + 6;
        }
    }
    return sheet;
}
