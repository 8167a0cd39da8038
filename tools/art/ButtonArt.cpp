/*
 * Draws the buttons, switches, selectors and small displays, one frame per state or value.
 * registerPainters ties each picture id to a Painter, which receives a FrameSpec and reads the
 * state from its index and the colours from its palette. Controls that differ only in label, icon
 * or value share a factory that returns a lambda; the rest have a draw function of their own.
 * Painters keep nothing between frames, so frames can be drawn in any order.
 */
#include "ButtonArt.h"

#include "ArtGeometry.h"
#include "ArtKit.h"

#include <cmath>

namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr float headerTextHeight = 16.0f;

/** The light strip under a header button's label. */
void lightStrip (juce::Graphics& g, Rect body, juce::Colour colour, bool lit)
{
    // The strip is 2.6 high and centred 5.5 above the bottom, so it covers 4.2 to 6.8 from the
    // edge. Callers trim 7 or 8 off the bottom for their label or icon to stay clear of it.
    auto strip = Rect (body.getWidth() * 0.44f, 2.6f).withCentre ({ body.getCentreX(), body.getBottom() - 5.5f });
    if (lit)
        ArtKit::glow (g, strip.getCentre(), strip.getWidth() * 0.7f, colour, 0.5f);
    // Unlit, the strip remains as a dark slot and the colour passed in is not used.
    g.setColour (lit ? colour : juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (strip, 1.3f);
}

// Leaves a margin of 1.5 at the sides and 2 above and below: a 60 by 40 frame gives a 57 by 36
// body.
Rect headerBody (const FrameSpec& f) { return Rect (1.5f, 2.0f, f.width - 3.0f, f.height - 4.0f); }

/** A two-state header button with a text label. */
Painter labelButton (juce::String label, bool litIsDanger = false)
{
    // The label is captured by value because the painter outlives this call.
    return [label, litIsDanger] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const bool on = f.index == 1;
        const auto body = headerBody (f);
        ArtKit::buttonBody (g, body, 6.0f, p, on);
        ArtKit::text (g, label, body.withTrimmedBottom (7.0f).reduced (4.0f, 0.0f), headerTextHeight,
                      on ? p.buttonTextOn : p.buttonText);
        lightStrip (g, body, litIsDanger ? p.danger : p.accent, on);
    };
}

/** A two-state header button with an icon drawn by `icon` into the given area. */
Painter iconButton (std::function<void (juce::Graphics&, Rect, juce::Colour)> icon, bool litIsDanger = false)
{
    return [icon, litIsDanger] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        // Only index 1 counts as lit; any other index draws the unlit state.
        const bool on = f.index == 1;
        const auto body = headerBody (f);
        ArtKit::buttonBody (g, body, 6.0f, p, on);
        // The icon gets the ink colour along with its area, so the same icon function serves both
        // states.
        icon (g, body.withTrimmedBottom (8.0f).reduced (4.0f, 3.0f), on ? p.buttonTextOn : p.buttonText);
        lightStrip (g, body, litIsDanger ? p.danger : p.accent, on);
    };
}

void powerIcon (juce::Graphics& g, Rect area, juce::Colour colour)
{
    const float r = juce::jmin (area.getWidth(), area.getHeight()) * 0.42f;
    const auto c = area.getCentre().translated (0.0f, 1.0f);
    // The arc runs clockwise from 40 to 320 degrees, leaving a gap of 80 degrees centred on twelve
    // o'clock for the upright line.
    ArtKit::strokeArc (g, c, r, ArtGeometry::degrees (40.0f), ArtGeometry::degrees (320.0f), 2.6f, colour);
    ArtKit::pointerLine (g, c, r * 0.15f, r * 1.15f, 0.0f, 2.6f, colour);
}

void phaseIcon (juce::Graphics& g, Rect area, juce::Colour colour)
{
    const float r = juce::jmin (area.getWidth(), area.getHeight()) * 0.36f;
    const auto c = area.getCentre().translated (0.0f, 1.0f);
    g.setColour (colour);
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 2.4f);
    // The negative start radius takes the line through the centre, and 1.35 lets it stick out of
    // the circle on both sides.
    ArtKit::pointerLine (g, c, -r * 1.35f, r * 1.35f, ArtGeometry::degrees (40.0f), 2.4f, colour);
}

void gearIcon (juce::Graphics& g, Rect area, juce::Colour colour)
{
    const float r = juce::jmin (area.getWidth(), area.getHeight()) * 0.48f;
    const auto c = area.getCentre().translated (0.0f, 1.0f);
    constexpr int teeth = 8;
    juce::Path gear;
    // Each tooth takes four points, two at the root radius and two at the tip, so eight teeth make
    // 32 points 11.25 degrees apart. The first tooth has its root at 0, its tip at 11.25 and 22.5
    // and its root again at 33.75 degrees.
    for (int i = 0; i < teeth * 4; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / (float) (teeth * 4);
        const float radius = (i % 4 == 1 || i % 4 == 2) ? r : r * 0.74f;
        const auto pt = ArtKit::polar (c, radius, a);
        if (i == 0) gear.startNewSubPath (pt); else gear.lineTo (pt);
    }
    gear.closeSubPath();
    gear.addEllipse (c.x - r * 0.32f, c.y - r * 0.32f, r * 0.64f, r * 0.64f);
    // With even-odd filling the inner ellipse becomes a hole, whichever way the two outlines run.
    gear.setUsingNonZeroWinding (false);
    g.setColour (colour);
    g.fillPath (gear);
}

void triangleIcon (juce::Graphics& g, Rect area, juce::Colour colour, bool pointsRight)
{
    // The size is limited by both sides of the area: 20 by 14 allows 18 and 9.8, so the triangle
    // is 9.8 high.
    const float h = juce::jmin (area.getWidth() * 0.9f, area.getHeight() * 0.7f);
    const auto c = area.getCentre().translated (0.0f, 1.0f);
    juce::Path t;
    // The sign mirrors all x offsets about the centre. For h = 10 pointing right, the base lies at
    // -3.8 and the tip at +4.8.
    const float dir = pointsRight ? 1.0f : -1.0f;
    t.addTriangle (c.x - dir * h * 0.38f, c.y - h * 0.5f, c.x - dir * h * 0.38f, c.y + h * 0.5f, c.x + dir * h * 0.48f, c.y);
    g.setColour (colour);
    g.fillPath (t);
}

void hammerIcon (juce::Graphics& g, Rect area, juce::Colour colour)
{
    const float s = juce::jmin (area.getWidth(), area.getHeight());
    const auto c = area.getCentre();
    juce::Path head, handle;
    // Head and handle are laid out around the origin so that the rotation turns them about the
    // hammer's own middle; the translation has to come after it. They overlap by 0.04 of s, which
    // leaves no gap between them.
    head.addRoundedRectangle (-s * 0.42f, -s * 0.48f, s * 0.84f, s * 0.32f, s * 0.06f);
    handle.addRoundedRectangle (-s * 0.08f, -s * 0.2f, s * 0.16f, s * 0.72f, s * 0.06f);
    const auto t = juce::AffineTransform::rotation (ArtGeometry::degrees (-35.0f)).translated (c.x, c.y + s * 0.05f);
    g.setColour (colour);
    g.fillPath (head, t);
    g.fillPath (handle, t);
}

/** A header click selector: the frames are the selector's values. */
Painter selector (std::function<void (juce::Graphics&, Rect, int, const Palette&)> face,
                  std::function<juce::Colour (int, const Palette&)> stripColour)
{
    return [face, stripColour] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const auto body = headerBody (f);
        const auto strip = stripColour (f.index, p);
        // The strip colour also carries the state: a fully transparent one means off, and this one
        // test sets both the body and the strip. A new selector only has to return a transparent
        // colour for its off value.
        const bool lit = strip.getAlpha() > 0;
        ArtKit::buttonBody (g, body, 6.0f, p, lit);
        face (g, body.withTrimmedBottom (7.0f).reduced (4.0f, 0.0f), f.index, p);
        lightStrip (g, body, lit ? strip : p.accent, lit);
    };
}

/** The three precision read-outs of the output stage: a display window with a
    caption and a thin bar that follows the value; the value itself is drawn
    over it as text by the editor. */
Painter lcd (juce::String caption)
{
    return [caption] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const auto window = f.bounds().reduced (1.0f, 1.0f);
        ArtKit::lcdWindow (g, window, 5.0f, p);
        ArtKit::text (g, caption, Rect (6.0f, 2.0f, 30.0f, f.height - 8.0f), 11.0f, p.lcdText.withAlpha (0.6f),
                      juce::Justification::centredLeft);
        // The track is 3 high, ends 5 above the bottom of the frame and keeps 8 free at both
        // sides.
        const auto track = Rect (8.0f, f.height - 8.0f, f.width - 16.0f, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRoundedRectangle (track, 1.5f);
        // Index 0 leaves the track empty. Otherwise the bar takes its share of the track: in a
        // frame 120 wide the track is 104, and a proportion of 0.5 fills 52.
        if (f.index > 0)
        {
            g.setColour (juce::Colour (0xffe8d25a).withAlpha (0.85f));
            g.fillRoundedRectangle (track.withWidth (track.getWidth() * f.proportion()), 1.5f);
        }
    };
}

/** A themed body for the switches that sit on the panel. */
void themedBody (juce::Graphics& g, Rect r, float corner, const Palette& p, bool on)
{
    // Uses the same cap colours as the knobs, so these switches change with the theme along with
    // them. The corner must be at least 1.5, as the inner one is that much smaller; callers pass 6
    // or 7.
    juce::Path body;
    body.addRoundedRectangle (r, corner);
    ArtKit::softShadow (g, body, p.capShadow.withMultipliedAlpha (0.5f), 3.0f, { 0.0f, 2.0f });
    g.setColour (p.capRim);
    g.fillPath (body);
    auto inner = r.reduced (1.5f);
    // The on state only darkens the top of the shading a little, so callers add a clearer sign of
    // their own, such as a lamp or another ink.
    juce::ColourGradient face ((on ? p.capTop.darker (0.06f) : p.capTop), inner.getX(), inner.getY(),
                               p.capBottom, inner.getX(), inner.getBottom(), false);
    g.setGradientFill (face);
    g.fillRoundedRectangle (inner, corner - 1.5f);
}

/** Soul and look-ahead: a panel switch with an LED; only its upper part is
    drawn, because the two overlap and only their upper 60 % take clicks. */
Painter panelSwitch (juce::String label)
{
    return [label] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const bool on = f.index == 1;
        // The height is fixed at 34 whatever the frame's height, and everything below stays
        // transparent.
        const auto body = Rect (4.0f, 3.0f, f.width - 8.0f, 34.0f);
        themedBody (g, body, 7.0f, p, on);
        ArtKit::led (g, { body.getX() + 15.0f, body.getCentreY() }, 5.5f, p.accent, on ? 1.0f : 0.0f, p);
        // The lamp sits 15 from the left and its dark ring ends at about 21.5, so a label starting
        // at 27 stays clear of it.
        ArtKit::text (g, label, body.withTrimmedLeft (27.0f).withTrimmedRight (6.0f), 14.5f,
                      on ? (p.dark ? p.buttonTextOn : p.label) : p.labelDim);
    };
}

/** A small graphite panel button with a label and a light strip. */
Painter panelButton (juce::String label, float textHeight)
{
    return [label, textHeight] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const bool on = f.index == 1;
        const auto body = f.bounds().reduced (2.0f, 3.0f);
        // This path only shapes the shadow; buttonBody then paints the same rounded rectangle over
        // it.
        juce::Path shape;
        shape.addRoundedRectangle (body, 6.0f);
        ArtKit::softShadow (g, shape, juce::Colours::black.withAlpha (0.35f), 3.0f, { 0.0f, 2.0f });
        ArtKit::buttonBody (g, body, 6.0f, p, on);
        ArtKit::text (g, label, body.withTrimmedBottom (8.0f).reduced (3.0f, 0.0f), textHeight,
                      on ? p.buttonTextOn : p.buttonText);
        lightStrip (g, body, p.accent, on);
    };
}

void drawThemeButton (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const bool bright = f.index == 1;
    const auto c = f.bounds().getCentre();
    const float r = f.width * 0.42f;
    juce::Path disc;
    disc.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    ArtKit::softShadow (g, disc, juce::Colours::black.withAlpha (0.4f), 3.0f, { 0.0f, 2.0f });
    // A corner as large as half the side turns the rounded body into a full disc.
    ArtKit::buttonBody (g, { c.x - r, c.y - r, r * 2.0f, r * 2.0f }, r, p, false);

    const auto ink = p.buttonTextOn;
    if (bright)
    {
        // Sun
        const float core = r * 0.3f;
        g.setColour (p.accentHot);
        g.fillEllipse (c.x - core, c.y - core, core * 2.0f, core * 2.0f);
        // Eight rays, 45 degrees apart, start at 0.45 r and so leave a gap around the core, which
        // ends at 0.3 r.
        for (int i = 0; i < 8; ++i)
            ArtKit::pointerLine (g, c, r * 0.45f, r * 0.66f, juce::MathConstants<float>::twoPi * (float) i / 8.0f, 2.2f, p.accentHot);
    }
    else
    {
        // Moon: a disc with an offset disc taken out of it.
        const float mr = r * 0.46f;
        juce::Path moon;
        moon.addEllipse (c.x - mr, c.y - mr, mr * 2.0f, mr * 2.0f);
        moon.addEllipse (c.x - mr + mr * 0.55f, c.y - mr - mr * 0.35f, mr * 2.0f, mr * 2.0f);
        // Even-odd filling removes the overlap of the two discs but would also fill the part of
        // the second one outside the first. The clip to the first disc cuts that part off, leaving
        // the crescent.
        moon.setUsingNonZeroWinding (false);
        // Restores the clip region at the end of the block, so the moon's clip can't limit
        // anything drawn later.
        juce::Graphics::ScopedSaveState save (g);
        juce::Path clip;
        clip.addEllipse (c.x - mr, c.y - mr, mr * 2.0f, mr * 2.0f);
        g.reduceClipRegion (clip);
        g.setColour (ink);
        g.fillPath (moon);
    }
}

void drawCompactButton (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const bool compact = f.index == 1;
    const auto body = f.bounds().reduced (2.0f, 2.0f);
    themedBody (g, body, 6.0f, p, compact);

    // A window icon: the full view shows two stacked panels, the compact view one.
    const auto ink = compact ? p.accent : p.label;
    auto icon = Rect (26.0f, 18.0f).withCentre (body.getCentre());
    g.setColour (ink);
    g.drawRoundedRectangle (icon, 2.5f, 2.0f);
    g.fillRect (icon.withHeight (3.5f));
    // The side insets leave 18 of the icon's 26. The full view gets a block 6.5 high, the compact
    // view a bar 3 high, both below the filled title strip.
    if (! compact)
        g.fillRoundedRectangle (icon.reduced (4.0f, 0.0f).withTrimmedTop (8.0f).withTrimmedBottom (3.5f), 1.0f);
    else
        g.fillRoundedRectangle (icon.reduced (4.0f, 0.0f).withTrimmedTop (6.5f).withHeight (3.0f), 1.0f);
}

void drawLogoButton (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const bool on = f.index == 1;
    // There is no body here, so the on state shows only in the glow and the hotter text colour.
    // The glow goes first to lie behind the letters.
    if (on)
        ArtKit::glow (g, f.bounds().getCentre(), f.width * 0.5f, p.accent, 0.45f);
    ArtKit::text (g, "Y52", f.bounds().reduced (2.0f, 1.0f), 19.0f, on ? p.accentHot : p.labelDim);
}

void drawMeterModeSwitch (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const auto body = f.bounds().reduced (2.0f, 3.0f);
    themedBody (g, body, 6.0f, p, false);
    const auto left = body.withWidth (body.getWidth() * 0.5f);
    // The right half is the left one moved along by its own width, so both halves are equal and
    // meet at the divider.
    const auto right = left.withX (left.getRight());
    for (int side = 0; side < 2; ++side)
    {
        // Index 0 chooses the left side, VU, and index 1 the right side, GR. Both names are drawn
        // every time, but only the chosen one gets the accent bar.
        const bool chosen = side == f.index;
        const auto part = side == 0 ? left : right;
        ArtKit::text (g, side == 0 ? "VU" : "GR", part.withTrimmedBottom (5.0f), 14.0f,
                      chosen ? (p.dark ? p.buttonTextOn : p.label) : p.labelDim.withAlpha (0.7f));
        if (chosen)
        {
            g.setColour (p.accent);
            g.fillRoundedRectangle (Rect (part.getWidth() * 0.5f, 2.4f).withCentre ({ part.getCentreX(), part.getBottom() - 5.0f }), 1.2f);
        }
    }
    g.setColour (p.capRim.withAlpha (0.6f));
    g.drawLine (left.getRight(), body.getY() + 5.0f, left.getRight(), body.getBottom() - 5.0f, 1.0f);
}

void drawAbSwitch (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    const bool bActive = f.index == 1;
    const auto body = headerBody (f);
    // The body is drawn lit in both states, because one of the two sides is active either way.
    ArtKit::buttonBody (g, body, 6.0f, p, true);
    const auto left = body.withWidth (body.getWidth() * 0.5f);
    const auto right = left.withX (left.getRight());
    for (int side = 0; side < 2; ++side)
    {
        // Comparing two booleans makes exactly one side active. With index 0, side 0 gives false
        // == false and A is active; with index 1, side 1 gives true == true and B is.
        const bool active = (side == 1) == bActive;
        const auto part = side == 0 ? left : right;
        ArtKit::text (g, side == 0 ? "A" : "B", part.withTrimmedBottom (7.0f), 18.0f,
                      active ? p.buttonTextOn : p.buttonText.withAlpha (0.55f));
        // Called for both halves, so the inactive side shows its dark slot.
        lightStrip (g, part.reduced (4.0f, 0.0f), p.accent, active);
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawLine (left.getRight(), body.getY() + 6.0f, left.getRight(), body.getBottom() - 6.0f, 1.2f);
}

void drawAbCopy (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    // The index packs two choices: odd frames are lit, and frames from 2 up copy towards A. So 0
    // and 1 are A to B, unlit and lit, while 2 and 3 are B to A.
    const bool on = f.index % 2 == 1;
    const bool towardsA = f.index >= 2;
    const auto body = headerBody (f);
    ArtKit::buttonBody (g, body, 6.0f, p, on);
    // The literals are split after the arrow's last byte because a hex escape takes in every hex
    // digit that follows, and both A and B are hex digits.
    ArtKit::text (g, towardsA ? juce::CharPointer_UTF8 ("B\xe2\x86\x92" "A") : juce::CharPointer_UTF8 ("A\xe2\x86\x92" "B"),
                  body.withTrimmedBottom (7.0f).reduced (3.0f, 0.0f), 15.0f, on ? p.buttonTextOn : p.buttonText);
    lightStrip (g, body, p.accent, on);
}

void drawPresetArrow (juce::Graphics& g, const FrameSpec& f, bool next)
{
    const auto& p = f.palette;
    const bool pressed = f.index == 1;
    const auto body = Rect (1.0f, 3.0f, f.width - 2.0f, f.height - 6.0f);
    ArtKit::buttonBody (g, body, 4.0f, p, pressed);
    // There is no light strip on these, so the triangle's colour and the slightly brighter body
    // show the press.
    triangleIcon (g, body.reduced (3.0f, 8.0f), pressed ? p.accentHot : p.buttonText, next);
}
} // namespace

void ButtonArt::registerPainters (ArtCatalogue& c)
{
    // The true flag lights this button's strip in the danger colour; the other two-state header
    // buttons use the accent.
    c.add ("bypassButton", iconButton (powerIcon, true));
    c.add ("phaseButton", iconButton (phaseIcon));
    c.add ("oversamplingButton", labelButton ("OS"));
    c.add ("sideChainButton", labelButton ("SC"));
    c.add ("hissButton", labelButton ("HISS"));
    c.add ("subButton", labelButton ("SUB"));
    c.add ("settingsButton", iconButton (gearIcon));
    c.add ("abSwitchButton", drawAbSwitch);
    c.add ("abCopyButton", drawAbCopy);
    // A painter takes only the graphics and the frame, so these lambdas fix the direction.
    c.add ("presetPrevButton", [] (juce::Graphics& g, const FrameSpec& f) { drawPresetArrow (g, f, false); });
    c.add ("presetNextButton", [] (juce::Graphics& g, const FrameSpec& f) { drawPresetArrow (g, f, true); });

    // The strip colour is the accent for every value, so this selector always looks lit. Values
    // count from 0 but are shown from 1: index 0 reads "TYPE 1".
    c.add ("osTypeSelector", selector ([] (juce::Graphics& g, Rect area, int value, const Palette& p)
    {
        ArtKit::text (g, "TYPE", area.withWidth (area.getWidth() * 0.62f), 11.5f, p.buttonText);
        ArtKit::text (g, juce::String (value + 1), area.withTrimmedLeft (area.getWidth() * 0.6f), 18.0f, p.buttonTextOn);
    }, [] (int, const Palette& p) { return p.accent; }));

    // Value 0 is off: it shows a dash, a dimmer hammer and, through the transparent colour, an
    // unlit strip. Higher values show their own number.
    c.add ("hammerSelector", selector ([] (juce::Graphics& g, Rect area, int value, const Palette& p)
    {
        hammerIcon (g, area.withWidth (area.getWidth() * 0.55f).reduced (1.0f, 1.0f), value > 0 ? p.buttonTextOn : p.buttonText);
        ArtKit::text (g, value == 0 ? juce::String ("-") : juce::String (value), area.withTrimmedLeft (area.getWidth() * 0.55f),
                      17.0f, value > 0 ? p.buttonTextOn : p.buttonText);
    }, [] (int value, const Palette& p) { return value > 0 ? p.accent : juce::Colours::transparentBlack; }));

    c.add ("outputModeSelector", selector ([] (juce::Graphics& g, Rect area, int value, const Palette& p)
    {
        static const char* names[] { "OFF", "LIMIT", "CLIP" };
        // The clamp keeps the lookup inside the three names. Index 0 is OFF and unlit, 1 is LIMIT
        // in the accent colour and 2 is CLIP in the danger colour.
        ArtKit::text (g, names[juce::jlimit (0, 2, value)], area, 14.5f, value > 0 ? p.buttonTextOn : p.buttonText);
    }, [] (int value, const Palette& p)
    { return value == 1 ? p.accent : value == 2 ? p.danger : juce::Colours::transparentBlack; }));

    // The three displays differ only in their caption; the bar takes its length from the frame.
    c.add ("limiterThresholdLcd", lcd ("THR"));
    c.add ("limiterReleaseLcd", lcd ("REL"));
    c.add ("clipKneeLcd", lcd ("KNEE"));

    c.add ("feelButton", panelButton ("FEEL", 15.0f));
    c.add ("stepButton", panelButton ("STEP", 12.5f));
    c.add ("themeButton", drawThemeButton);
    c.add ("soulSwitch", panelSwitch ("SOUL"));
    c.add ("lookAheadSwitch", panelSwitch ("LOOK-AHEAD"));
    c.add ("compactButton", drawCompactButton);
    c.add ("logoButton", drawLogoButton);
    c.add ("meterModeSelector", drawMeterModeSwitch);
}
