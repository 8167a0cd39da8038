/*
 * Composes one picture of the whole panel per theme and view and writes each as a PNG. writeAll
 * calls compose for the four combinations, and compose lays the background down first, then walks
 * the layout's slots and has drawPicture render a frame from the catalogue for each slot used in
 * that view. The meter is assembled from several pictures by drawMeter. Text that isn't part of
 * the pictures is added last, over everything else.
 */
#include "ArtPreview.h"

#include "ArtGeometry.h"
#include "PanelLayout.h"

namespace
{
// Tells which pictures fill their slot in both directions; the others keep their own proportions.
// The Led test looks at the end of the id, so "vuLedIn" doesn't match.
bool isStretched (const juce::String& id)
{
    return id.contains ("Button") || id.contains ("Switch") || id.endsWith ("Led") || id == "vuFace";
}
} // namespace

void ArtPreview::drawPicture (juce::Graphics& g, const juce::String& id, bool dark, int frame,
                              juce::Rectangle<float> area, bool stretch) const
{
    const auto* entry = ArtCatalogue::findEntry (id);
    // An id the catalogue doesn't know draws nothing and leaves the rest of the sheet intact.
    if (entry == nullptr)
        return;
    // A negative frame asks for the middle one, so 101 frames give index 50. A number past the end
    // becomes the last frame.
    const int index = frame < 0 ? entry->frames / 2 : juce::jmin (frame, entry->frames - 1);
    const auto image = catalogue.renderFrame (*entry, dark, index);
    // Keeps the width and the top edge and takes the height from the image: a 200 by 300 image in
    // a slot 100 wide becomes 150 high, whatever the slot's own height.
    if (! stretch)
        area = area.withHeight (area.getWidth() * (float) image.getHeight() / (float) image.getWidth());
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

void ArtPreview::drawMeter (juce::Graphics& g, bool dark, juce::Rectangle<float> area) const
{
    using Geo = ArtGeometry;
    const float sx = area.getWidth() / Geo::faceWidth, sy = area.getHeight() / Geo::faceHeight;
    // Converts from the face units of ArtGeometry to the sheet, with x and y scaled separately.
    const auto map = [&] (juce::Rectangle<float> r)
    { return juce::Rectangle<float> (area.getX() + r.getX() * sx, area.getY() + r.getY() * sy, r.getWidth() * sx, r.getHeight() * sy); };
    // Takes positions on a 962 by 411 grid and passes them through map. An x of 481 is half the
    // grid, hence half the face and the middle of the area.
    const auto units = [&] (float x, float y, float w, float h)
    { return map ({ Geo::faceWidth * x / 962.0f, Geo::faceHeight * y / 411.0f, Geo::faceWidth * w / 962.0f, Geo::faceHeight * h / 411.0f }); };

    // The face comes first because the parts after it lie on top. The frame numbers are fixed
    // sample readings.
    drawPicture (g, "vuFace", dark, 0, area, true);
    drawPicture (g, "vuDrive", dark, 80, map (Geo::driveArea()), true);
    drawPicture (g, "vuNeedleOut", dark, 70, map (Geo::needleArea()), true);
    drawPicture (g, "vuNeedleIn", dark, 90, map (Geo::needleArea()), true);
    drawPicture (g, "vuScaleStereo", dark, 0, units (180, 287, 600, 46), true);
    drawPicture (g, "vuLedIn", dark, 36, units (50, 50, 25, 200), true);
    drawPicture (g, "vuLedOut", dark, 30, units (880, 50, 25, 200), true);
    drawPicture (g, "meterModeSelector", dark, 0, map ({ 205, 340, 75, 39 }), true);

    g.setColour (juce::Colours::white.withAlpha (0.75f));
    // The text height follows the area, so an area 400 high gets 28.
    g.setFont (0.07f * area.getHeight());
    g.drawFittedText ("-6.20", units (273, 287, 170, 46).toNearestInt(), juce::Justification::centred, 1);
    g.drawFittedText ("-8.45", units (607, 287, 170, 46).toNearestInt(), juce::Justification::centred, 1);
    g.drawFittedText ("-14.2", units (50, 30, 150, 22).toNearestInt(), juce::Justification::centred, 1);
    g.drawFittedText ("-16.8", units (750, 30, 150, 22).toNearestInt(), juce::Justification::centred, 1);
}

juce::Image ArtPreview::compose (bool dark, bool compact) const
{
    const float height = compact ? PanelLayout::compactHeight : PanelLayout::fullHeight;
    // The sheet starts out fully transparent, and the software image type keeps its pixels in
    // ordinary memory, independent of the platform's native images.
    juce::Image sheet (juce::Image::ARGB, (int) PanelLayout::width, (int) height, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);

    drawPicture (g, compact ? "panelCompact" : "panelFull", dark, 0, { 0, 0, PanelLayout::width, height }, true);
    if (dark)
        drawPicture (g, "panelAmbience", dark, 25, { 5, 53, 1914, 530 }, true);

    for (const auto& slot : PanelLayout::slots())
    {
        const auto r = compact ? slot.compact : slot.full;
        // An empty rectangle means that the slot has no place in this view.
        if (r.isEmpty())
            continue;
        const juce::String id (slot.picture);
        if (id == "vuFace")
        {
            drawMeter (g, dark, r);
            continue;
        }
        // A slot with an image width sets the size itself and must name a catalogue entry, whose
        // frame proportions give the height: width 120 with a 60 by 80 frame makes 160. The slot
        // then only supplies the centre, as fractions of its size, so the picture may reach beyond
        // it.
        if (slot.imageWidth > 0.0f)
        {
            const auto* e = ArtCatalogue::findEntry (id);
            const float h = slot.imageWidth * (float) e->frameHeight() / (float) e->width;
            const juce::Rectangle<float> area (slot.imageWidth, h);
            drawPicture (g, id, dark, slot.previewFrame,
                         area.withCentre ({ r.getX() + r.getWidth() * slot.centreX, r.getY() + r.getHeight() * slot.centreY }), true);
            continue;
        }
        drawPicture (g, id, dark, slot.previewFrame, r, isStretched (id));
    }

    // The preset bar and the output read-outs' texts, as the editor draws them.
    g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 230));
    g.fillRect (762.0f, 0.0f, 400.0f, 36.0f);
    g.setColour (juce::Colours::black);
    g.drawRect (762.0f, 0.0f, 400.0f, 36.0f, 1.0f);
    g.setFont (28.0f);
    g.drawText ("Default", juce::Rectangle<float> (762.0f, 0.0f, 400.0f, 36.0f), juce::Justification::centred);
    // The display pictures leave their values out, so these sample values have to be drawn after
    // the slots or the windows would cover them.
    g.setColour (juce::Colours::yellow.withAlpha (0.8f));
    g.setFont (juce::Font (26.0f).withHorizontalScale (0.7f));
    g.drawText ("-1.0", juce::Rectangle<float> (1466.0f + 4.8f, 7.7f, 120.0f, 30.6f), juce::Justification::centred);
    g.drawText ("4.0", juce::Rectangle<float> (1591.0f + 4.8f, 7.7f, 120.0f, 30.6f), juce::Justification::centred);
    g.setColour (juce::Colours::limegreen);
    g.setFont (juce::Font (29.0f).withHorizontalScale (0.65f));
    g.drawText ("2.4", juce::Rectangle<float> (1716.0f, 7.0f, 104.0f, 34.0f), juce::Justification::centred);
    return sheet;
}

bool ArtPreview::writeAll (const juce::File& folder) const
{
    if (! folder.createDirectory())
        return false;

    bool ok = true;
    for (bool compact : { false, true })
        for (bool dark : { true, false })
        {
            const auto file = folder.getChildFile (juce::String ("preview-") + (compact ? "compact-" : "full-")
                                                   + (dark ? "dark" : "bright") + ".png");
            // juce::FileOutputStream appends to an existing file, so an old preview has to go
            // first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            // Once ok is false it stays false, and the short circuit skips composing the remaining
            // sheets.
            ok = ok && out.openedOk() && juce::PNGImageFormat().writeImageToStream (compose (dark, compact), out);
        }
    return ok;
}
