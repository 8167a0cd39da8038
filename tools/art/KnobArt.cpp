/*
 * Draws the rotary knobs and the separate marks for their rest positions. Most names share
 * drawKnob(), bound to a geometry by a small factory; the ratio knob has its own painter because
 * it shows detents and a bar instead of a value arc. The angle comes from the geometry, and the
 * frame gives the proportion and the palette. A rest picture holds the mark alone, placed from the
 * same geometry as its knob.
 */
#include "KnobArt.h"

#include "ArtKit.h"

namespace
{
using Geo = ArtGeometry;

void drawRatioKnob (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const auto k = Geo::ratioKnob();
    const float angle = k.angleAt (f.proportion());

    // Seven detents on the ring, the chosen one lit.
    for (int i = 0; i < 7; ++i)
    {
        // The detents use the same angle function as the pointer. Lit detent and pointer agree
        // only in a strip of seven frames: frame 3 has proportion 3/6, which is detent 3.
        const float a = k.angleAt ((float) i / 6.0f);
        const auto c = ArtKit::polar (k.centre, k.ringRadius, a);
        const bool chosen = i == f.index;
        if (chosen)
            ArtKit::glow (g, c, 16.0f, p.accent, 0.8f);
        g.setColour (chosen ? p.accentHot : p.groove);
        g.fillEllipse (c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f);
        if (! chosen)
        {
            g.setColour (p.grooveEdge.withAlpha (0.6f));
            g.drawEllipse (c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f, 1.0f);
        }
    }

    ArtKit::knobCap (g, k.centre, k.capRadius, p);

    // A bar across the cap, like the handle of a rotary switch, with the pointer end marked.
    juce::Path bar;
    const float len = k.capRadius * 0.92f, half = k.capRadius * 0.17f;
    // The corner radius equals half the bar's width, so its ends are fully round. The bar is
    // centred on the origin for the rotation below.
    bar.addRoundedRectangle (-half, -len, half * 2.0f, len * 2.0f, half);
    const auto t = juce::AffineTransform::rotation (angle).translated (k.centre.x, k.centre.y);
    // The shadow needs a path already in place; the fill and the outline take the untouched bar
    // together with the transform.
    juce::Path placedBar (bar);
    placedBar.applyTransform (t);
    ArtKit::softShadow (g, placedBar, p.capShadow.withMultipliedAlpha (0.6f), 4.0f, { 0.0f, 3.0f });
    juce::ColourGradient shade (p.capTop, k.centre.x, k.centre.y - len, p.capBottom, k.centre.x, k.centre.y + len, false);
    g.setGradientFill (shade);
    g.fillPath (bar, t);
    g.setColour (p.capRim.withAlpha (0.8f));
    g.strokePath (bar, juce::PathStrokeType (1.2f), t);
    ArtKit::pointerLine (g, k.centre, k.capRadius * 0.35f, k.capRadius * 0.85f, angle, 4.0f, p.accent);
}

Painter knob (ArtGeometry::Knob geometry, bool lite)
{
    return [geometry, lite] (juce::Graphics& g, const FrameSpec& f)
    { KnobArt::drawKnob (g, geometry, f.proportion(), f.palette, lite); };
}

Painter rest (ArtGeometry::Knob geometry)
{
    return [geometry] (juce::Graphics& g, const FrameSpec& f) { KnobArt::drawRestMark (g, geometry, f.palette); };
}
} // namespace

void KnobArt::drawKnob (juce::Graphics& g, const ArtGeometry::Knob& k, float proportion, const Palette& p, bool lite)
{
    const float angle = k.angleAt (proportion);
    // A bipolar knob lights its arc from the middle outwards: at 0.25 it runs from 0.25 to 0.5, at
    // 0.75 from 0.5 to 0.75. Others light it from the start.
    const float origin = k.bipolar ? k.angleAt (0.5f) : k.startAngle;
    // A cap radius of 43 gives 1, so a cap of 21.5 halves the line widths that use it.
    const float scale = k.capRadius / 43.0f; // line widths follow the knob's size

    // Track of the value ring, then its lit part.
    ArtKit::strokeArc (g, k.centre, k.ringRadius, k.startAngle, k.endAngle, k.ringWidth + 2.0f * scale, p.grooveEdge.withAlpha (0.5f));
    ArtKit::strokeArc (g, k.centre, k.ringRadius, k.startAngle, k.endAngle, k.ringWidth, p.groove);
    // A wide, faint arc goes beneath the lit one and shows on both sides of it as a halo.
    if (lite)
        ArtKit::strokeArc (g, k.centre, k.ringRadius, juce::jmin (origin, angle), juce::jmax (origin, angle),
                           k.ringWidth * 2.2f, p.accent.withAlpha (0.25f));
    ArtKit::strokeArc (g, k.centre, k.ringRadius, juce::jmin (origin, angle), juce::jmax (origin, angle),
                       k.ringWidth * 0.62f, lite ? p.accentHot : p.accent);

    ArtKit::knobCap (g, k.centre, k.capRadius, p);
    if (lite)
    {
        g.setColour (p.accent.withAlpha (0.55f));
        const float r = k.capRadius * 0.97f;
        g.drawEllipse (k.centre.x - r, k.centre.y - r, r * 2.0f, r * 2.0f, 1.6f * scale);
    }

    // The lower limit keeps the pointer visible on small knobs; it takes over below a cap radius
    // of about 14.
    ArtKit::pointerLine (g, k.centre, k.capRadius * 0.3f, k.capRadius * 0.86f, angle,
                         juce::jmax (1.4f, 4.2f * scale), p.capPointer);
    // The pointer's tip also marks the ring, so the value reads from a distance.
    const auto tip = ArtKit::polar (k.centre, k.ringRadius, angle);
    // This is a radius, so the dot is 1.1 ring widths across and stands slightly proud of the
    // ring.
    const float dot = juce::jmax (1.2f, k.ringWidth * 0.55f);
    g.setColour (lite ? p.accentHot : p.capPointer);
    g.fillEllipse (tip.x - dot, tip.y - dot, dot * 2.0f, dot * 2.0f);
}

void KnobArt::drawRestMark (juce::Graphics& g, const ArtGeometry::Knob& k, const Palette& p)
{
    const float angle = k.angleAt (k.restProportion);
    // Puts the mark outside the ring. For a ring 6 wide it sits 8.4 from the ring's centre line
    // with a radius of 3.3, so its inner edge at 5.1 clears the ring's edge at 3.
    const float r = k.ringRadius + k.ringWidth * 0.5f + juce::jmax (2.5f, k.ringWidth * 0.9f);
    const auto c = ArtKit::polar (k.centre, r, angle);
    const float size = juce::jmax (1.3f, k.ringWidth * 0.55f);
    ArtKit::glow (g, c, size * 4.0f, p.ok, 0.9f);
    g.setColour (p.ok.brighter (0.3f));
    g.fillEllipse (c.x - size, c.y - size, size * 2.0f, size * 2.0f);
}

void KnobArt::registerPainters (ArtCatalogue& c)
{
    // Rest positions: the gain knobs rest at 0 dB (the middle), the drive and the
    // compact side-chain filter at their minimum; the full view's mix knob marks
    // its maximum and the compact one its minimum.
    const auto gainKnob = Geo::smallKnob (true, 0.5f);

    c.add ("thresholdKnob", knob (Geo::thresholdKnob(), false));
    // Registered directly, since this painter fetches its own geometry and has no lite form.
    c.add ("ratioKnob", drawRatioKnob);
    c.add ("overdriveKnob", knob (Geo::overdriveKnob(), false));
    // A rest mark must be given the geometry of its knob, or it would miss the ring or the neutral
    // angle.
    c.add ("overdriveRest", rest (Geo::overdriveKnob()));
    c.add ("inputKnob", knob (gainKnob, false));
    c.add ("inputRest", rest (gainKnob));
    c.add ("trimKnob", knob (Geo::trimKnob(), false));
    c.add ("trimRest", rest (Geo::trimKnob()));
    // Shares the gain knobs' geometry but has no rest picture of its own here.
    c.add ("biasKnob", knob (gainKnob, false));
    c.add ("makeupKnob", knob (gainKnob, false));
    c.add ("makeupRest", rest (gainKnob));
    c.add ("mixKnob", knob (Geo::smallKnob (false, 1.0f), false));
    c.add ("mixFull", rest (Geo::smallKnob (false, 1.0f)));

    c.add ("inputKnobCompact", knob (gainKnob, true));
    c.add ("inputRestCompact", rest (gainKnob));
    c.add ("makeupKnobCompact", knob (gainKnob, true));
    c.add ("makeupRestCompact", rest (gainKnob));
    c.add ("scHpfKnobCompact", knob (Geo::smallKnob (false, 0.0f), true));
    c.add ("scHpfRestCompact", rest (Geo::smallKnob (false, 0.0f)));
    c.add ("mixKnobCompact", knob (Geo::smallKnob (false, 0.0f), true));
    c.add ("mixRestCompact", rest (Geo::smallKnob (false, 0.0f)));
}
