/*
 * Draws one frame of a fader whose handle travels along an arc. A single drawing routine serves
 * all the faders; the small factory above it binds geometry, detent count, flash and size into a
 * painter, and the frame supplies the proportion and the palette. The layers go from back to
 * front: groove, lit part, marks, glow and shadow, handle, grip lines.
 */
#include "FaderArt.h"

#include "ArtKit.h"

namespace
{
using Geo = ArtGeometry;

Painter fader (ArtGeometry::ArcFader geometry, int detents, bool flash, float handleScale)
{
    // Captures by value, because the painter runs after this function's parameters are gone.
    return [=] (juce::Graphics& g, const FrameSpec& f)
    { FaderArt::drawArcFader (g, geometry, f.proportion(), detents, f.palette, flash, handleScale); };
}
} // namespace

void FaderArt::drawArcFader (juce::Graphics& g, const ArtGeometry::ArcFader& a, float proportion, int detents,
                             const Palette& p, bool flash, float s)
{
    // An arc may run in either direction, so the groove uses sorted angles, while startAngle
    // remains the minimum end for the lit part.
    const float lo = juce::jmin (a.startAngle, a.endAngle), hi = juce::jmax (a.startAngle, a.endAngle);
    const float angle = a.angleAt (proportion);
    const float grooveWidth = 11.0f * s;

    // Groove with a lit edge below it, so that it reads as cut into the panel.
    ArtKit::strokeArc (g, a.centre, a.radius, lo, hi, grooveWidth + 2.5f, p.grooveEdge.withAlpha (p.dark ? 0.45f : 0.9f));
    ArtKit::strokeArc (g, a.centre, a.radius, lo, hi, grooveWidth, p.groove);
    ArtKit::strokeArc (g, a.centre, a.radius, lo, hi, grooveWidth * 0.45f, juce::Colours::black.withAlpha (p.dark ? 0.35f : 0.12f));

    // Lit part, from the minimum to the handle.
    ArtKit::strokeArc (g, a.centre, a.radius, juce::jmin (a.startAngle, angle), juce::jmax (a.startAngle, angle),
                       grooveWidth * 0.42f, flash ? p.accentHot : p.accent);

    // Detents of a stepped fader, or eleven scale marks beside a continuous one.
    const int marks = detents > 1 ? detents : 11;
    for (int i = 0; i < marks; ++i)
    {
        // Spreads the marks from end to end; five detents sit at 0, 0.25, 0.5, 0.75 and 1. There
        // are at least two marks, so the division is sound.
        const float t = (float) i / (float) (marks - 1);
        const float ma = a.angleAt (t);
        if (detents > 1)
        {
            const auto c = ArtKit::polar (a.centre, a.radius, ma);
            // The small tolerance keeps the detent under the handle lit when rounding leaves the
            // proportion a hair below t. At 0.5 of five detents, the first three are lit.
            const bool passed = t <= proportion + 1.0e-4f;
            g.setColour (passed ? p.accentHot : p.grooveEdge.withAlpha (0.7f));
            const float r = 3.2f * s;
            g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        }
        else
        {
            const float inner = a.radius + grooveWidth * 0.5f + 4.0f * s;
            // Marks 0, 5 and 10, the two ends and the middle, are longer than the others.
            const float outer = inner + (i % 5 == 0 ? 9.0f : 5.0f) * s;
            ArtKit::pointerLine (g, a.centre, inner, outer, ma, 1.6f * s, p.tick.withAlpha (0.8f));
        }
    }

    // Handle: a short bar across the groove, shaded like the knob caps.
    const auto c = ArtKit::polar (a.centre, a.radius, angle);
    const float len = 40.0f * s, wide = 19.0f * s;
    juce::Path handle;
    // The handle is built around the origin, so that the rotation turns it about its own middle
    // before the translation puts it on the arc.
    handle.addRoundedRectangle (-wide * 0.5f, -len * 0.5f, wide, len, wide * 0.32f);
    const auto place = juce::AffineTransform::rotation (angle).translated (c.x, c.y);

    if (flash)
        ArtKit::glow (g, c, len * 0.95f, p.accent, 0.85f);
    juce::Path placed (handle);
    placed.applyTransform (place);
    ArtKit::softShadow (g, placed, p.capShadow.withMultipliedAlpha (0.7f), 5.0f * s, { 0.0f, 3.0f * s });

    // The gradient follows the placed centre but not the rotation, so the light comes from above
    // at any handle angle.
    juce::ColourGradient body (p.capTop, c.x, c.y - len * 0.5f, p.capBottom, c.x, c.y + len * 0.5f, false);
    g.setGradientFill (body);
    g.fillPath (placed);
    g.setColour (p.capRim);
    g.strokePath (placed, juce::PathStrokeType (1.3f));

    // Two grip lines and the index line across the middle.
    for (float off : { -0.3f, 0.3f })
    {
        juce::Path grip;
        grip.startNewSubPath (-wide * 0.32f, len * off);
        grip.lineTo (wide * 0.32f, len * off);
        g.setColour (juce::Colours::black.withAlpha (p.dark ? 0.5f : 0.2f));
        // The grip and index lines stay in the handle's own coordinates and are placed by the
        // transform, whereas `placed` has already been moved.
        g.strokePath (grip, juce::PathStrokeType (1.2f * s), place);
    }
    juce::Path index;
    index.startNewSubPath (-wide * 0.42f, 0.0f);
    index.lineTo (wide * 0.42f, 0.0f);
    g.setColour (flash ? p.accentHot : (p.dark ? p.accent : p.capPointer));
    g.strokePath (index, juce::PathStrokeType (3.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), place);
}

void FaderArt::registerPainters (ArtCatalogue& c)
{
    // The second argument is the number of detents, with 0 for a continuous fader. A flash strip
    // must repeat its plain partner's geometry and scale, or the handle would jump when one
    // replaces the other.
    c.add ("attackFader", fader (Geo::attackFader(), 0, false, 1.0f));
    c.add ("attackFaderFlash", fader (Geo::attackFader(), 0, true, 1.0f));
    c.add ("releaseFader", fader (Geo::releaseFader(), 0, false, 1.0f));
    c.add ("releaseFaderFlash", fader (Geo::releaseFader(), 0, true, 1.0f));
    c.add ("psiFader", fader (Geo::psiFader(), 0, false, 1.0f));
    c.add ("kneeFader", fader (Geo::kneeFader(), 5, false, 1.0f));
    c.add ("linkFader", fader (Geo::linkFader(), 0, false, 0.95f));
    c.add ("linkFaderFlash", fader (Geo::linkFader(), 0, true, 0.95f));
    c.add ("dynamicsFader", fader (Geo::dynamicsFader(), 0, false, 1.05f));
    c.add ("scHpfFader", fader (Geo::scHpfFader(), 10, false, 0.95f));
}
