/*
 * Paints the parts of a level meter: two faces, needles, the scale strip, LED columns, drive lamps
 * and two gain-reduction displays. Layout is fixed in face pixels, and the needle, scale and drive
 * painters map that space into their own strip first, so the parts line up when laid over the
 * face. Both faces start from the same box and add their own arcs and numbers. The moving parts
 * read the frame's proportion; the scale strip uses the frame index to choose a face instead.
 * Helpers share the pivot and radii, so a change there moves face, needles and lamps together.
 */
#include "MeterArt.h"

#include "ArtGeometry.h"
#include "ArtKit.h"

#include <cmath>

namespace
{
using Geo = ArtGeometry;
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

// Face layout, in face pixels (483 x 405).
const Rect vuWindow { 50.0f, 58.0f, 383.0f, 220.0f };
// Windows behind the level read-outs. The meter centres their text in
// (25, 29.6, 75, 21.7) and (376.6, 29.6, 75, 21.7) at 0.8 of that height, so
// "-60.0" spans about 44.5 to 81 and 396 to 432.5 across and 34 to 47 down.
// The windows hold that and stay clear of the LED columns' recesses below.
const Rect levelReadoutIn { 41.0f, 28.0f, 45.5f, 24.0f };
const Rect levelReadoutOut { 391.5f, 28.0f, 45.5f, 24.0f };
// The recess around a column is 3 larger on each side. On the left it ends at 40.65, just short of
// the read-out window that starts at 41; on the right it starts at 438.9, after the window's end
// at 437. They share some height, so widening either would make them collide.
const Rect ledColumnIn { 25.1f, 49.3f, 12.55f, 197.1f };
const Rect ledColumnOut { 441.9f, 49.3f, 12.55f, 197.1f };
// The strip covers 90.4 to 391.6 across, and the three read-out boxes below lie within it at the
// same height. A box moved outside would be cut off by the strip's edge.
const Rect scaleArea { 90.4f, 282.8f, 301.2f, 45.3f };
// Read-out boxes that the meter writes into, in face pixels.
const Rect peakLeft { 137.1f, 282.8f, 85.4f, 45.3f };
const Rect peakRight { 304.7f, 282.8f, 85.4f, 45.3f };
// Overlaps peakLeft between 200.8 and 222.5, so it is used instead of the left and right pair, not
// along with it.
const Rect peakCentre { 200.8f, 282.8f, 85.4f, 45.3f };

// Ink and glass are chosen as a pair, light on dark or dark on light; changing one alone can cost
// the marks their contrast.
juce::Colour windowInk (const Palette& p) { return p.dark ? juce::Colour (0xffeadfc6) : juce::Colour (0xff2a251f); }
juce::Colour windowGlass (const Palette& p) { return p.dark ? juce::Colour (0xff1e1a15) : juce::Colour (0xfff2ead7); }

// The background common to both faces. It has to be painted before arcs and numbers, since it
// fills the whole window.
void drawFaceBox (juce::Graphics& g, const Palette& p)
{
    const Rect box (2.0f, 2.0f, Geo::faceWidth - 4.0f, Geo::faceHeight - 4.0f);
    juce::Path shape;
    shape.addRoundedRectangle (box, 18.0f);
    g.setColour (p.dark ? juce::Colour (0xff0b0c0d) : juce::Colour (0xff8d8a83));
    g.fillPath (shape);
    juce::ColourGradient face (p.dark ? juce::Colour (0xff2a2d31) : juce::Colour (0xffe1ddd5), 0.0f, box.getY(),
                               p.dark ? juce::Colour (0xff191a1d) : juce::Colour (0xffc9c5bc), 0.0f, box.getBottom(), false);
    g.setGradientFill (face);
    // The inset of 3 leaves a rim of the darker shape, and the radius drops from 18 to 15 by the
    // same amount, so the corners stay concentric.
    g.fillRoundedRectangle (box.reduced (3.0f), 15.0f);

    // Screws in the corners.
    for (auto c : { Point (16.0f, 16.0f), Point (Geo::faceWidth - 16.0f, 16.0f),
                    Point (16.0f, Geo::faceHeight - 16.0f), Point (Geo::faceWidth - 16.0f, Geo::faceHeight - 16.0f) })
    {
        juce::ColourGradient head (p.capTop, c.x, c.y - 5.0f, p.capBottom, c.x, c.y + 5.0f, false);
        g.setGradientFill (head);
        g.fillEllipse (c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f);
        // The negative inner radius carries the slot through the centre of the screw to its other
        // side.
        ArtKit::pointerLine (g, c, -3.5f, 3.5f, Geo::degrees (30.0f), 1.4f, juce::Colours::black.withAlpha (0.5f));
    }

    ArtKit::lcdWindow (g, levelReadoutIn, 4.0f, p);
    ArtKit::lcdWindow (g, levelReadoutOut, 4.0f, p);
    ArtKit::recess (g, ledColumnIn.expanded (3.0f, 3.0f), 3.0f, p);
    ArtKit::recess (g, ledColumnOut.expanded (3.0f, 3.0f), 3.0f, p);
    ArtKit::text (g, "IN", Rect (92.0f, 28.0f, 40.0f, 24.0f), 15.0f, p.labelDim, juce::Justification::centredLeft);
    ArtKit::text (g, "OUT", Rect (345.0f, 28.0f, 40.0f, 24.0f), 15.0f, p.labelDim, juce::Justification::centredRight);

    // The window: bezel, glass and a soft backlight from below.
    juce::Path glass;
    glass.addRoundedRectangle (vuWindow, 10.0f);
    g.setColour (juce::Colours::black.withAlpha (p.dark ? 0.9f : 0.45f));
    // The bezel goes down first and is 3 larger all round, so that only its edge remains visible
    // once the glass covers it.
    g.fillRoundedRectangle (vuWindow.expanded (3.0f), 12.0f);
    g.setColour (windowGlass (p));
    g.fillPath (glass);
    {
        // Limits the clip to this block. Without the restore, the recess drawn afterwards at y 335
        // would vanish, because the glass ends at y 278.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (glass);
        const auto lamp = Geo::vuPivot();
        // The light is centred below the visible glass, at y 298. With a radius of 300 it spans
        // the window's full height, and the clip keeps it off the panel.
        ArtKit::glow (g, { lamp.x, vuWindow.getBottom() + 20.0f }, 300.0f,
                      p.dark ? juce::Colour (0xffffb060) : juce::Colours::white, p.dark ? 0.22f : 0.6f);
        // Inner shadow along the top of the glass.
        juce::ColourGradient shade (juce::Colours::black.withAlpha (p.dark ? 0.5f : 0.22f), 0.0f, vuWindow.getY(),
                                    juce::Colours::transparentBlack, 0.0f, vuWindow.getY() + 26.0f, false);
        g.setGradientFill (shade);
        g.fillRect (vuWindow);
    }

    ArtKit::recess (g, Rect (200.0f, 335.0f, 85.0f, 48.0f), 6.0f, p);
}

void drawTick (juce::Graphics& g, float angle, float inner, float outer, float width, juce::Colour c)
{
    // Both radii are measured from the needle's pivot, so ticks point along the needle.
    ArtKit::pointerLine (g, Geo::vuPivot(), inner, outer, angle, width, c);
}

void drawScaleNumber (juce::Graphics& g, const juce::String& text, float angle, juce::Colour c, float radius = 216.0f)
{
    // Only the middle of the text box follows the arc; the box is not rotated, so the numbers stay
    // upright.
    const auto at = ArtKit::polar (Geo::vuPivot(), radius, angle);
    ArtKit::text (g, text, Rect (54.0f, 20.0f).withCentre (at), 17.0f, c);
}

void drawLevelFace (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    drawFaceBox (g, p);
    const auto ink = windowInk (p);
    const float r = Geo::vuScaleRadius;

    // The red zone above -3 dB, the main arc, then the marks.
    ArtKit::strokeArc (g, Geo::vuPivot(), r + 4.0f, Geo::vuAngleForDb (-3.0f), Geo::vuAngleForDb (0.0f), 8.0f, p.danger, false);
    ArtKit::strokeArc (g, Geo::vuPivot(), r, -Geo::vuSweep, Geo::vuAngleForDb (-3.0f), 2.0f, ink, false);
    for (float db : { -60.0f, -30.0f, -20.0f, -15.0f, -10.0f, -6.0f, -3.0f, 0.0f })
    {
        const float a = Geo::vuAngleForDb (db);
        // The limit of -3.5 lies between marks, so -3 counts as red and -4 as ink without an exact
        // comparison of floats.
        const auto colour = db > -3.5f ? p.danger : ink;
        drawTick (g, a, r - 2.0f, r + 12.0f, 2.4f, colour);
        // The sign is dropped: -60 is written as 60. The cast truncates, so this list should hold
        // whole numbers only.
        drawScaleNumber (g, juce::String ((int) std::abs (db)), a, colour);
    }
    // Intermediate values get a shorter, thinner tick and no number.
    for (float db : { -40.0f, -25.0f, -17.5f, -12.5f, -8.0f, -5.0f, -4.0f, -2.0f, -1.0f })
        drawTick (g, Geo::vuAngleForDb (db), r - 1.0f, r + 6.0f, 1.5f, db > -3.5f ? p.danger : ink);

    // Unlit drive lamps; the drive strip lights them.
    for (int i = 0; i < Geo::driveSegments; ++i)
    {
        // Must match the formula in drawDrive(), which lights lamps at the same angles and radius.
        // The lit dots, with radius 3.4, then cover these of 3.2.
        const float a = -Geo::driveSweep + 2.0f * Geo::driveSweep * (float) i / (float) (Geo::driveSegments - 1);
        const auto c = ArtKit::polar (Geo::vuPivot(), Geo::driveRadius, a);
        g.setColour (ink.withAlpha (0.16f));
        g.fillEllipse (c.x - 3.2f, c.y - 3.2f, 6.4f, 6.4f);
    }
    ArtKit::text (g, "DRIVE", Rect (120.0f, 18.0f).withCentre (ArtKit::polar (Geo::vuPivot(), Geo::driveRadius - 20.0f, 0.0f)),
                  11.0f, ink.withAlpha (0.45f));
    ArtKit::text (g, "dB", Rect (80.0f, 22.0f).withCentre ({ Geo::vuPivot().x, 92.0f }), 17.0f, ink.withAlpha (0.8f));
    // The captions start at y 252, just under the column recesses, which end at 249.4.
    ArtKit::text (g, "IN", Rect (20.0f, 252.0f, 40.0f, 16.0f), 12.5f, p.labelDim);
    ArtKit::text (g, "OUT", Rect (428.0f, 252.0f, 40.0f, 16.0f), 12.5f, p.labelDim);
}

void drawReductionFace (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    drawFaceBox (g, p);
    const auto ink = windowInk (p);
    const float r = Geo::vuScaleRadius;

    ArtKit::strokeArc (g, Geo::vuPivot(), r, -Geo::vuSweep, Geo::vuSweep, 2.0f, ink, false);
    // The angles are given from 25 to 10 because this scale runs backwards: no reduction is at the
    // right, and growing reduction moves left.
    ArtKit::strokeArc (g, Geo::vuPivot(), r + 4.0f, Geo::grAngleForDb (25.0f), Geo::grAngleForDb (10.0f), 8.0f, p.accent, false);
    for (float db : { 0.0f, 1.0f, 2.0f, 3.0f, 5.0f, 7.0f, 10.0f, 15.0f, 20.0f, 25.0f })
    {
        const float a = Geo::grAngleForDb (db);
        drawTick (g, a, r - 2.0f, r + 12.0f, 2.4f, ink);
        drawScaleNumber (g, juce::String ((int) db), a, ink);
    }
    for (float db : { 0.5f, 1.5f, 2.5f, 4.0f, 6.0f, 8.0f, 12.5f, 17.5f, 22.5f })
        drawTick (g, Geo::grAngleForDb (db), r - 1.0f, r + 6.0f, 1.5f, ink);

    ArtKit::text (g, "GAIN REDUCTION  dB", Rect (240.0f, 22.0f).withCentre ({ Geo::vuPivot().x, 92.0f }), 15.0f, ink.withAlpha (0.8f));
    ArtKit::text (g, "IN", Rect (20.0f, 252.0f, 40.0f, 16.0f), 12.5f, p.labelDim);
    ArtKit::text (g, "OUT", Rect (428.0f, 252.0f, 40.0f, 16.0f), 12.5f, p.labelDim);
}

/** A needle frame: drawn in face coordinates, mapped into the needle strip. */
Painter needle (bool output, bool reduction)
{
    return [output, reduction] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const float t = f.proportion();
        // The level needle sweeps left to right, the reduction needle right to left. At a
        // proportion of 0.25 they stand at minus and plus half of vuSweep.
        const float angle = reduction ? Geo::vuSweep - 2.0f * Geo::vuSweep * t : -Geo::vuSweep + 2.0f * Geo::vuSweep * t;
        // From here on, coordinates are face pixels, so the pivot and length need no conversion to
        // the strip's size.
        g.addTransform (Geo::faceToStrip (Geo::needleArea(), f.width, f.height));

        const auto colour = output ? p.danger : (p.dark ? juce::Colour (0xfff4ecda) : juce::Colour (0xff1b1916));
        const auto pivot = Geo::vuPivot();
        juce::Path shape;
        const float len = Geo::vuNeedleLength, base = 3.0f, tip = 1.1f;
        // The needle points straight up from the origin, which becomes the pivot; it tapers from 6
        // wide there to 2.2 at the tip.
        shape.startNewSubPath (-base, 0.0f);
        shape.lineTo (-tip, -len);
        shape.lineTo (tip, -len);
        shape.lineTo (base, 0.0f);
        shape.closeSubPath();
        const auto place = juce::AffineTransform::rotation (angle).translated (pivot.x, pivot.y);

        g.setColour (juce::Colours::black.withAlpha (p.dark ? 0.35f : 0.18f));
        // The offset is added after the rotation, so the shadow falls to the lower right at every
        // needle angle.
        g.fillPath (shape, place.translated (3.0f, 4.0f));
        g.setColour (colour);
        g.fillPath (shape, place);
    };
}

void drawScale (juce::Graphics& g, const FrameSpec& f, bool mono)
{
    const auto& p = f.palette;
    g.addTransform (Geo::faceToStrip (scaleArea, f.width, f.height));
    // Frame 1 is the strip for the reduction face; any other index draws the level face's strip.
    const bool reductionFace = f.index == 1;
    const auto caption = p.labelDim;

    // Mono matters on the reduction face only. The level face keeps its two peak windows either
    // way.
    if (reductionFace && mono)
    {
        ArtKit::lcdWindow (g, peakCentre.reduced (2.0f, 4.0f), 5.0f, p);
        ArtKit::text (g, "GR", Rect (peakCentre.getX() - 48.0f, peakCentre.getY(), 44.0f, peakCentre.getHeight()), 14.0f,
                      caption, juce::Justification::centredRight);
        return;
    }

    ArtKit::lcdWindow (g, peakLeft.reduced (2.0f, 4.0f), 5.0f, p);
    ArtKit::lcdWindow (g, peakRight.reduced (2.0f, 4.0f), 5.0f, p);
    // The gap between the two windows, from 222.5 to 304.7.
    const Rect middle (peakLeft.getRight(), peakLeft.getY(), peakRight.getX() - peakLeft.getRight(), peakLeft.getHeight());
    if (reductionFace)
    {
        // "L  GR  R" between the two channels' read-outs.
        const auto quarter = middle.getWidth() * 0.25f;
        ArtKit::text (g, "L", middle.withWidth (quarter), 14.0f, caption);
        ArtKit::text (g, "GR", middle.reduced (quarter, 0.0f), 13.0f, caption);
        ArtKit::text (g, "R", middle.withTrimmedLeft (3.0f * quarter), 14.0f, caption);
    }
    else
    {
        ArtKit::text (g, "PEAK", middle, 13.0f, caption);
    }
}

/** A column of LEDs, lit from the bottom; frame i of n lights i / (n - 1) of it. */
void drawLedColumn (juce::Graphics& g, const FrameSpec& f)
{
    // Takes a fixed palette rather than the frame's, so the column looks the same in both themes.
    const auto& p = Palette::get (true);
    constexpr int segments = 16;
    const float pitch = f.height / (float) segments;
    // Counted in segments, with the fraction dimming the topmost one: a proportion of 0.55 gives
    // 8.8, so eight are full and the ninth has a strength of 0.8.
    const float lit = f.proportion() * (float) segments;
    for (int i = 0; i < segments; ++i)
    {
        // From the bottom, eleven segments are normal, three are warnings and two are danger.
        const auto colour = i >= 14 ? p.danger : i >= 11 ? p.warn : p.ok;
        const float amount = juce::jlimit (0.0f, 1.0f, lit - (float) i);
        // y grows downwards, so segment 0 is placed at the foot by counting back from the height.
        const Rect cell (1.5f, f.height - pitch * (float) (i + 1) + 1.5f, f.width - 3.0f, pitch - 3.0f);
        // The unlit cell is painted even under a lit one, so a partly lit segment fades up from
        // its dark state.
        g.setColour (colour.withMultipliedBrightness (0.22f).withAlpha (0.9f));
        g.fillRoundedRectangle (cell, 1.5f);
        if (amount > 0.0f)
        {
            g.setColour (colour.withAlpha (amount));
            g.fillRoundedRectangle (cell, 1.5f);
            g.setColour (juce::Colours::white.withAlpha (0.35f * amount));
            g.fillRoundedRectangle (cell.reduced (2.5f, pitch * 0.3f), 1.0f);
        }
    }
}

/** The drive lamps on the meter face, drawn into the drive area. */
void drawDrive (juce::Graphics& g, const FrameSpec& f)
{
    // Uses the fixed palette, as the LED columns do.
    const auto& p = Palette::get (true);
    g.addTransform (Geo::faceToStrip (Geo::driveArea(), f.width, f.height));
    const float lit = f.proportion() * (float) Geo::driveSegments;
    for (int i = 0; i < Geo::driveSegments; ++i)
    {
        const float amount = juce::jlimit (0.0f, 1.0f, lit - (float) i);
        // Strength can only fall with i, so the remaining lamps are dark too. They are left out
        // because the face already shows them unlit; frame 0 therefore draws nothing.
        if (amount <= 0.0f)
            break;
        const float a = -Geo::driveSweep + 2.0f * Geo::driveSweep * (float) i / (float) (Geo::driveSegments - 1);
        const auto c = ArtKit::polar (Geo::vuPivot(), Geo::driveRadius, a);
        const auto colour = p.accent.interpolatedWith (p.danger, (float) i / (float) (Geo::driveSegments - 1));
        ArtKit::glow (g, c, 11.0f, colour, 0.6f * amount);
        g.setColour (colour.brighter (0.3f).withAlpha (amount));
        g.fillEllipse (c.x - 3.4f, c.y - 3.4f, 6.8f, 6.8f);
    }
}

/** The output stage's gain reduction: a display window with a bar along its
    foot; the meter writes the value over it. */
void drawOutputReduction (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = Palette::get (true);
    ArtKit::lcdWindow (g, f.bounds().reduced (1.0f), 5.0f, p);
    // The label's box ends 9 above the bottom, and the bar starts at 8, so the two do not touch.
    ArtKit::text (g, "GR", Rect (5.0f, 2.0f, 24.0f, f.height - 9.0f), 10.5f, p.lcdText.withAlpha (0.55f),
                  juce::Justification::centredLeft);
    const auto track = Rect (7.0f, f.height - 8.0f, f.width - 14.0f, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRoundedRectangle (track, 1.5f);
    // Frame 0 means no reduction and leaves the bar's track empty.
    if (f.index > 0)
    {
        g.setColour (p.danger.withAlpha (0.9f));
        g.fillRoundedRectangle (track.withWidth (track.getWidth() * f.proportion()), 1.5f);
    }
}

/** The compressor's gain-reduction ring around the threshold knob. */
void drawReductionRing (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const Point centre (Geo::grRingCentreX, Geo::grRingCentreY);
    const int n = Geo::grRingSegments;
    const float step = (Geo::grRingEnd - Geo::grRingStart) / (float) n;
    const float lit = f.proportion() * (float) n;
    // The gap takes 28 percent of a step, half at either end of a segment, so the segment covers
    // the span from 0.14 to 0.86 of its step.
    const float gap = 0.28f * step;

    for (int i = 0; i < n; ++i)
    {
        const float a0 = Geo::grRingStart + step * (float) i + gap * 0.5f;
        const float a1 = a0 + step - gap;
        juce::Path seg;
        seg.addCentredArc (centre.x, centre.y, Geo::grRingOuter, Geo::grRingOuter, 0.0f, a0, a1, true);
        // Runs back from a1 to a0 and continues the outer arc's outline; starting a new sub-path
        // here would leave two loose arcs instead of a closed segment.
        seg.addCentredArc (centre.x, centre.y, Geo::grRingInner, Geo::grRingInner, 0.0f, a1, a0, false);
        seg.closeSubPath();

        g.setColour (p.dark ? juce::Colour (0xff151618) : juce::Colour (0xffbcb8af));
        g.fillPath (seg);
        const float amount = juce::jlimit (0.0f, 1.0f, lit - (float) i);
        if (amount > 0.0f)
        {
            const float t = (float) i / (float) (n - 1);
            // The first 60 percent of the ring keeps the accent colour, then it blends towards
            // danger: t of 0.8 is an even mix, and the last segment is pure danger.
            const auto colour = t < 0.6f ? p.accent : p.accent.interpolatedWith (p.danger, (t - 0.6f) / 0.4f);
            g.setColour (colour.withAlpha (amount));
            g.fillPath (seg);
        }
    }
}
} // namespace

void MeterArt::registerPainters (ArtCatalogue& c)
{
    c.add ("vuFace", drawLevelFace);
    c.add ("vuFaceGainReduction", drawReductionFace);
    c.add ("vuNeedleIn", needle (false, false));
    c.add ("vuNeedleOut", needle (true, false));
    // Also passes true for output, so it has the same colour as the output needle but moves in the
    // opposite direction.
    c.add ("vuNeedleGainReduction", needle (true, true));
    // The lambdas supply the mono flag, which a painter's two arguments have no room for.
    c.add ("vuScaleStereo", [] (juce::Graphics& g, const FrameSpec& f) { drawScale (g, f, false); });
    c.add ("vuScaleMono", [] (juce::Graphics& g, const FrameSpec& f) { drawScale (g, f, true); });
    c.add ("vuLedIn", drawLedColumn);
    c.add ("vuLedOut", drawLedColumn);
    c.add ("vuDrive", drawDrive);
    c.add ("outputGainReduction", drawOutputReduction);
    c.add ("compressorGainReduction", drawReductionRing);
}
