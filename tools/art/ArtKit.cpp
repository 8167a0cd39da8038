/*
 * Turns palette colours and plain geometry into the shaded parts the pictures are built from, such
 * as text, shadows, knob caps, lamps and button bodies. Parts are painted from back to front, some
 * with the help of others: a knob starts with softShadow, a lit lamp with glow. The two typefaces
 * are the only state kept between calls, so loadTypefaces has to come before the first text and
 * releaseTypefaces after the last. Neither of them takes the lock that text holds, so neither may
 * overlap with drawing on another thread.
 */
#include "ArtKit.h"

#include <cmath>
#include <mutex>

namespace
{
// A function-local static is built on first use, and the language makes that first use
// thread-safe, so the mutex exists however early text is called.
std::mutex& typefaceLock()
{
    static std::mutex lock;
    return lock;
}

// Returns a reference to the stored pointer, so the same accessor serves to set, read and clear
// the face.
juce::Typeface::Ptr& regularFace()
{
    static juce::Typeface::Ptr face;
    return face;
}

juce::Typeface::Ptr& boldFace()
{
    static juce::Typeface::Ptr face;
    return face;
}

// Gives a null pointer for a file that can't be read and for an empty one, which loadTypefaces
// then reports as failure.
juce::Typeface::Ptr loadFace (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

bool ArtKit::loadTypefaces (const juce::File& regular, const juce::File& bold)
{
    // Both loads run even if the first fails, and a failed load overwrites an earlier face with
    // null.
    regularFace() = loadFace (regular);
    boldFace() = loadFace (bold);
    return regularFace() != nullptr && boldFace() != nullptr;
}

// Drops the references held by the function-local statics, which would otherwise last until static
// destruction at program exit.
void ArtKit::releaseTypefaces()
{
    regularFace() = nullptr;
    boldFace() = nullptr;
}

void ArtKit::text (juce::Graphics& g, const juce::String& s, Rect area, float height, juce::Colour colour,
                   juce::Justification justification, bool bold, float kerning)
{
    juce::Path path;
    float width = 0.0f, ascent = 0.0f, lineHeight = 0.0f;
    {
        // Glyph outlines come from one FreeType face per typeface, which is not
        // safe to use from two threads at once.
        const std::lock_guard<std::mutex> guard (typefaceLock());
        // Covers everything that touches the font, from measuring to outlining. The finished path
        // is local, so it can be filled after the lock is released and threads wait for each other
        // only during this block.
        auto font = juce::Font (bold ? boldFace() : regularFace()).withHeight (height).withExtraKerningFactor (kerning);

        width = font.getStringWidthFloat (s);
        if (width > area.getWidth() && width > 0.0f)
        {
            // An area 100 wide and a text 125 wide give a scale of 0.8. A text 250 wide would need
            // 0.4, is held at 0.5 and still sticks out at 125, so the width is measured again for
            // the placement below.
            font = font.withHorizontalScale (juce::jmax (0.5f, area.getWidth() / width));
            width = font.getStringWidthFloat (s);
        }

        ascent = font.getAscent();
        lineHeight = font.getAscent() + font.getDescent();

        juce::GlyphArrangement glyphs;
        // The baseline starts at the origin, which lets one translation place the whole line
        // later.
        glyphs.addLineOfText (font, s, 0.0f, 0.0f);
        glyphs.createPath (path);
    }

    // An empty string, or one of spaces only, has no outlines to fill.
    if (path.isEmpty())
        return;

    // The line is placed by its advance width and the font's ascent, so that texts
    // of one height share a baseline whatever their letters.
    float x = area.getX();
    // Left and top are the defaults, used when no other flag is set. The two axes are tested
    // separately, so centredLeft keeps the left edge but is still centred vertically.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getCentreX() - width * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - width;

    float top = area.getY();
    if (justification.testFlags (juce::Justification::verticallyCentred))
        top = area.getCentreY() - lineHeight * 0.5f;
    else if (justification.testFlags (juce::Justification::bottom))
        top = area.getBottom() - lineHeight;

    g.setColour (colour);
    // The glyphs sit on y = 0, so the ascent is added to move the baseline down from the top of
    // the line.
    g.fillPath (path, juce::AffineTransform::translation (x, top + ascent));
}

void ArtKit::engraved (juce::Graphics& g, const juce::String& s, Rect area, float height, const Palette& p,
                       juce::Justification justification, bool dim)
{
    // The offset copy goes first and the label covers most of it, leaving a thin edge below the
    // letters: dark on the dark theme, light on the bright one.
    const auto under = p.dark ? juce::Colours::black.withAlpha (0.55f) : juce::Colours::white.withAlpha (0.7f);
    text (g, s, area.translated (0.0f, 1.5f), height, under, justification);
    text (g, s, area, height, dim ? p.labelDim : p.label, justification);
}

ArtKit::Point ArtKit::polar (Point centre, float radius, float angle)
{
    // Sine gives x and minus cosine gives y because y grows downwards. Angle 0 lands at (x, y -
    // radius), straight up, and a quarter turn at (x + radius, y), to the right.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

juce::Path ArtKit::arc (Point centre, float radius, float fromAngle, float toAngle)
{
    juce::Path p;
    // The final true starts a new sub-path at the arc's first point; without it a line would lead
    // there from the path's previous position.
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    return p;
}

void ArtKit::strokeArc (juce::Graphics& g, Point centre, float radius, float fromAngle, float toAngle,
                        float thickness, juce::Colour colour, bool roundEnds)
{
    // A sweep of practically nothing is skipped, so that round ends don't leave a dot where a
    // value is at its start. The difference is taken as absolute, so arcs may run either way.
    if (std::abs (toAngle - fromAngle) < 1.0e-4f)
        return;
    g.setColour (colour);
    g.strokePath (arc (centre, radius, fromAngle, toAngle),
                  juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                        roundEnds ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt));
}

// Each stroke is centred on the outline, so a width of 2w reaches w outwards. With a spread of 6
// the strokes reach 6, 5, 4, 3, 2 and 1: the outer rim gets one layer, the edge of the shape all
// six. At 0.15 alpha each, an opaque colour adds up to about 0.62 there, close to the 0.6 of the
// fill.
void ArtKit::softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float spread, Point offset)
{
    constexpr int layers = 6;
    const auto moved = shape.createPathWithRoundedCorners (0.0f);
    for (int i = layers; i >= 1; --i)
    {
        const float w = spread * (float) i / (float) layers;
        g.setColour (colour.withMultipliedAlpha (0.9f / (float) layers));
        g.strokePath (moved, juce::PathStrokeType (w * 2.0f, juce::PathStrokeType::curved),
                      juce::AffineTransform::translation (offset.x, offset.y));
    }
    g.setColour (colour.withMultipliedAlpha (0.6f));
    g.fillPath (moved, juce::AffineTransform::translation (offset.x, offset.y));
}

void ArtKit::glow (juce::Graphics& g, Point centre, float radius, juce::Colour colour, float alpha)
{
    if (alpha <= 0.0f || radius <= 0.0f)
        return;
    // The outer stop keeps the colour and drops only its alpha, so the hue stays the same as the
    // glow fades.
    juce::ColourGradient gradient (colour.withMultipliedAlpha (alpha), centre.x, centre.y,
                                   colour.withAlpha (0.0f), centre.x + radius, centre.y, true);
    // Makes the glow fall off faster than a straight ramp: at 35 % of the radius it is down to 45
    // % of its strength, where a linear fade would still have 65 %.
    gradient.addColour (0.35, colour.withMultipliedAlpha (alpha * 0.45f));
    g.setGradientFill (gradient);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

// All sizes are fractions of r, so a cap looks alike at any scale. For r = 50 the skirt has radius
// 47 and the face 39, each disc covering the middle of the one before.
void ArtKit::knobCap (juce::Graphics& g, Point c, float r, const Palette& p)
{
    juce::Path body;
    body.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    softShadow (g, body, p.capShadow, r * 0.16f, { 0.0f, r * 0.08f });

    // Rim: a dark ring, then the skirt lit from above.
    g.setColour (p.capRim);
    g.fillPath (body);
    const float skirt = r * 0.94f;
    juce::ColourGradient skirtShade (p.capTop, c.x, c.y - skirt, p.capBottom, c.x, c.y + skirt, false);
    g.setGradientFill (skirtShade);
    g.fillEllipse (c.x - skirt, c.y - skirt, skirt * 2.0f, skirt * 2.0f);

    // Top face, slightly smaller, with the reverse shading so that it reads as a flat, machined top.
    const float face = r * 0.78f;
    juce::ColourGradient faceShade (p.capFace.brighter (p.dark ? 0.25f : 0.05f), c.x, c.y - face,
                                    p.capFace.darker (p.dark ? 0.35f : 0.12f), c.x, c.y + face, false);
    g.setGradientFill (faceShade);
    g.fillEllipse (c.x - face, c.y - face, face * 2.0f, face * 2.0f);

    // A faint specular highlight on the upper left of the face.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (p.dark ? 0.10f : 0.45f), c.x - face * 0.35f, c.y - face * 0.55f,
                               juce::Colours::white.withAlpha (0.0f), c.x - face * 0.35f, c.y + face * 0.2f, true);
    // The gradient is centred up and to the left with a radius of 0.75 of the face, but it fills
    // the face's own ellipse, so the highlight never spills onto the skirt.
    g.setGradientFill (sheen);
    g.fillEllipse (c.x - face, c.y - face, face * 2.0f, face * 2.0f);

    g.setColour (juce::Colours::black.withAlpha (p.dark ? 0.5f : 0.18f));
    // The outline is 2 % of the radius but at least 0.6 thick, which takes over below r = 30 and
    // keeps the edge visible on small knobs.
    g.drawEllipse (c.x - face, c.y - face, face * 2.0f, face * 2.0f, juce::jmax (0.6f, r * 0.02f));
}

// A negative radius lands on the opposite side of the centre, so a line from -r to r runs right
// through it. The round ends add half the thickness at both tips.
void ArtKit::pointerLine (juce::Graphics& g, Point c, float fromRadius, float toRadius, float angle,
                          float thickness, juce::Colour colour)
{
    juce::Path line;
    line.startNewSubPath (polar (c, fromRadius, angle));
    line.lineTo (polar (c, toRadius, angle));
    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ArtKit::led (juce::Graphics& g, Point c, float r, juce::Colour lit, float amount, const Palette& p)
{
    // The amount goes into alphas and colour mixing below, so it is clamped first.
    amount = juce::jlimit (0.0f, 1.0f, amount);
    if (amount > 0.0f)
        glow (g, c, r * 2.6f, lit, 0.55f * amount);

    g.setColour (juce::Colours::black.withAlpha (p.dark ? 0.8f : 0.45f));
    g.fillEllipse (c.x - r * 1.18f, c.y - r * 1.18f, r * 2.36f, r * 2.36f);

    const auto off = p.ledOff;
    const auto body = off.interpolatedWith (lit, amount);
    // The contrast shifts with the amount: a dark lens is brightened by 0.2 and darkened by 0.6 at
    // its rim, a fully lit one by 0.7 and 0.3.
    juce::ColourGradient lens (body.brighter (0.2f + 0.5f * amount), c.x, c.y - r * 0.4f,
                               body.darker (0.6f - 0.3f * amount), c.x, c.y + r, true);
    g.setGradientFill (lens);
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    if (amount > 0.0f)
    {
        juce::ColourGradient core (juce::Colours::white.withAlpha (0.75f * amount), c.x, c.y,
                                   lit.withAlpha (0.0f), c.x + r * 0.8f, c.y, true);
        g.setGradientFill (core);
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    }

    // The small reflection doesn't depend on the amount, so an unlit lens still looks like glass.
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillEllipse (c.x - r * 0.45f, c.y - r * 0.72f, r * 0.7f, r * 0.42f);
}

void ArtKit::recess (juce::Graphics& g, Rect r, float corner, const Palette& p)
{
    // The light copy lies 1.2 lower and is then covered by the dark plate, so only a sliver stays
    // visible along the bottom edge.
    g.setColour (p.recessEdgeLight);
    g.fillRoundedRectangle (r.translated (0.0f, 1.2f), corner);
    g.setColour (p.recessEdgeDark);
    g.fillRoundedRectangle (r, corner);
    juce::ColourGradient fill (p.recess.darker (p.dark ? 0.15f : 0.03f), r.getX(), r.getY(),
                               p.recess.brighter (p.dark ? 0.02f : 0.02f), r.getX(), r.getBottom(), false);
    g.setGradientFill (fill);
    // One unit comes off every side and 0.6 more off the top, so the dark edge is 1.6 thick above
    // and 1 elsewhere, like a shadow cast into the plate.
    g.fillRoundedRectangle (r.reduced (1.0f).withTrimmedTop (0.6f), juce::jmax (0.0f, corner - 1.0f));
}

void ArtKit::buttonBody (juce::Graphics& g, Rect r, float corner, const Palette& p, bool lit)
{
    g.setColour (p.buttonEdge);
    g.fillRoundedRectangle (r, corner);
    auto inner = r.reduced (1.5f);
    juce::ColourGradient face (p.buttonFace.brighter (lit ? 0.22f : 0.15f), inner.getX(), inner.getY(),
                               p.buttonFace.darker (0.35f), inner.getX(), inner.getBottom(), false);
    g.setGradientFill (face);
    // The corner shrinks by the same 1.5 as the rectangle, which keeps the edge evenly wide round
    // the bends; it stops at zero for nearly square corners.
    g.fillRoundedRectangle (inner, juce::jmax (0.0f, corner - 1.5f));
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // The highlight starts and ends one corner radius in, so it stays on the straight part of the
    // top edge.
    g.drawLine (inner.getX() + corner, inner.getY() + 0.8f, inner.getRight() - corner, inner.getY() + 0.8f, 1.0f);
}

void ArtKit::lcdWindow (juce::Graphics& g, Rect r, float corner, const Palette& p)
{
    g.setColour (p.lcdEdge);
    g.fillRoundedRectangle (r, corner);
    auto inner = r.reduced (1.5f);
    juce::ColourGradient fill (p.lcd.brighter (0.08f), inner.getX(), inner.getY(), p.lcd, inner.getX(), inner.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (inner, juce::jmax (0.0f, corner - 1.5f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // Built like buttonBody, but the line under the top edge is dark, which makes the window look
    // sunken instead of raised.
    g.drawLine (inner.getX() + corner, inner.getY() + 0.8f, inner.getRight() - corner, inner.getY() + 0.8f, 1.2f);
}
