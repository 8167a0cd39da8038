/*
 * Paints the full and compact panel backgrounds, the mono cover plate, the LED frames, the moving
 * sheen and the logo, and registers each painter under a name in the catalogue. Both panels lay
 * down the face first and then print texts around fixed slot rectangles given in panel pixels. The
 * helpers add a slot's origin to the slot-relative centres and take angles from ArtGeometry, so
 * the printed marks follow the geometry of the arcs and knobs. Colours come from the frame's
 * palette, except in the header and the logo, which use the dark one in both themes.
 */
#include "PanelArt.h"

#include "ArtGeometry.h"
#include "ArtKit.h"
#include "PanelLayout.h"
#include "gui/SheenArt.h"

#include <cmath>

namespace
{
using Geo = ArtGeometry;
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr float labelHeight = 19.0f;
constexpr float scaleHeight = 16.0f;

void label (juce::Graphics& g, const juce::String& text, Point centre, const Palette& p, float height = labelHeight)
{
    // The point is the middle of the text box. The box is 1.4 times the text height, 26.6 px for
    // the default 19, which leaves room above and below the letters.
    ArtKit::engraved (g, text, Rect (200.0f, height * 1.4f).withCentre (centre), height, p);
}

void scaleText (juce::Graphics& g, const juce::String& text, Point centre, const Palette& p, float height = scaleHeight)
{
    ArtKit::text (g, text, Rect (80.0f, height * 1.4f).withCentre (centre), height, p.labelDim);
}

// Has to come before everything else on a panel, because its opaque fill covers the full width and
// the given height.
void drawPanelFace (juce::Graphics& g, const Palette& p, float height)
{
    // The gradient starts at the header's lower edge, not at 0, so the visible face runs through
    // the whole range from panelTop to panelBottom. The part above it is covered by the header.
    juce::ColourGradient face (p.panelTop, 0.0f, PanelLayout::headerHeight, p.panelBottom, 0.0f, height, false);
    g.setGradientFill (face);
    g.fillRect (0.0f, 0.0f, PanelLayout::width, height);

    // A soft light from the upper middle keeps the large face from looking flat.
    ArtKit::glow (g, { PanelLayout::width * 0.42f, height * 0.25f }, PanelLayout::width * 0.55f,
                  p.dark ? juce::Colours::white : juce::Colours::white, p.dark ? 0.05f : 0.25f);

    // Header bar, graphite in both themes, with a lit edge under it.
    juce::ColourGradient header (p.headerTop, 0.0f, 0.0f, p.headerBottom, 0.0f, PanelLayout::headerHeight, false);
    // The header is filled after the glow so that the light on the face does not tint the bar.
    g.setGradientFill (header);
    g.fillRect (0.0f, 0.0f, PanelLayout::width, PanelLayout::headerHeight);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A 2 px dark line directly under the bar and a 1.5 px light line directly under that one make
    // the edge look raised. The second line's offset of 2 is the first line's thickness, so the
    // two change together.
    g.fillRect (0.0f, PanelLayout::headerHeight, PanelLayout::width, 2.0f);
    g.setColour (p.dark ? juce::Colours::white.withAlpha (0.06f) : juce::Colours::white.withAlpha (0.5f));
    g.fillRect (0.0f, PanelLayout::headerHeight + 2.0f, PanelLayout::width, 1.5f);

    // Product name between the switch row and the preset bar.
    const auto& dark = Palette::get (true);
    // Uses the dark palette even on the bright panel: the accent differs between the themes, and
    // the bar behind this text does not.
    ArtKit::text (g, "Y52", Rect (548.0f, 6.0f, 60.0f, 36.0f), 24.0f, dark.accent, juce::Justification::centredLeft);
    ArtKit::text (g, "DREZO", Rect (598.0f, 6.0f, 120.0f, 36.0f), 24.0f, dark.buttonTextOn, juce::Justification::centredLeft,
                  true, 0.12f);

    // Slot for the preset bar, so that it sits in the header rather than on it.
    ArtKit::recess (g, Rect (724.0f, 2.0f, 476.0f, 40.0f), 6.0f, dark);
    // Slots behind the output read-outs.
    ArtKit::recess (g, Rect (1382.0f, 2.0f, 442.0f, 44.0f), 7.0f, dark);
}

/** A shallow dish around a big knob, ringed by a fine line. */
void drawDish (juce::Graphics& g, Point centre, float radius, const Palette& p)
{
    // Darker at the top and lighter at the bottom, the reverse of a raised cap, which makes the
    // disc read as a hollow lit from above.
    juce::ColourGradient dish (p.recess.darker (p.dark ? 0.25f : 0.05f), centre.x, centre.y - radius,
                               p.panelBottom.brighter (p.dark ? 0.05f : 0.02f), centre.x, centre.y + radius, false);
    g.setGradientFill (dish);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (p.recessEdgeDark.withAlpha (0.8f));
    g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, 1.5f);
    g.setColour (p.recessEdgeLight.withAlpha (0.6f));
    // The light ring is the same circle moved 1.5 px down, so it shows as a lit lip along the
    // lower edge.
    g.drawEllipse (centre.x - radius, centre.y - radius + 1.5f, radius * 2.0f, radius * 2.0f, 1.0f);
}

/** The threshold or ratio cluster: the big knob's dish and the texts around its two arcs. */
struct Cluster
{
    Rect knob, leftFader, rightFader;
};

// 112.5 is half of the 225 px slot width, used for both axes, so the knob sits in the square at
// the top of the 260 px high slot and the rest is left for the caption. The slot at (178, 191)
// gives the centre (290.5, 303.5).
Point knobCentre (Rect slot) { return { slot.getX() + 112.5f, slot.getY() + 112.5f }; }

// Prints the lowest and highest value at the two ends of an arc. Texts move 34 px sideways, to the
// side named by textsLeft, and the start text goes 8 px down and the end text 8 px up, which keeps
// them off the track's ends.
void faderEndTexts (juce::Graphics& g, Rect slot, const ArtGeometry::ArcFader& a, const juce::String& minText,
                    const juce::String& maxText, bool textsLeft, const Palette& p)
{
    // The fader's centre is relative to its slot; without the slot's origin the texts would land
    // near the panel's top left corner.
    const Point centre (slot.getX() + a.centre.x, slot.getY() + a.centre.y);
    for (int end = 0; end < 2; ++end)
    {
        const auto at = ArtKit::polar (centre, a.radius, end == 0 ? a.startAngle : a.endAngle);
        const float dx = textsLeft ? -34.0f : 34.0f;
        scaleText (g, end == 0 ? minText : maxText, { at.x + dx, at.y + (end == 0 ? 8.0f : -8.0f) }, p);
    }
}

void drawThresholdCluster (juce::Graphics& g, Rect threshold, Rect attack, Rect release, bool withStep, const Palette& p)
{
    const auto c = knobCentre (threshold);
    drawDish (g, c, 124.0f, p);
    const auto k = Geo::thresholdKnob();
    const char* marks[] { "-50", "-40", "-30", "-20", "-10", "0" };
    for (int i = 0; i < 6; ++i)
    {
        // Six marks make five intervals: "-50" is asked for at 0, "-30" at 2/5 = 0.4 and "0" at 1.
        // A changed list needs the loop count and the divisor changed with it.
        const float a = k.angleAt ((float) i / 5.0f);
        if (std::abs (a) < Geo::degrees (131.0f))
            continue; // the gain-reduction ring covers the upper marks
        scaleText (g, marks[i], ArtKit::polar (c, 136.0f, a), p);
    }
    // In the full panel this centre is at 191 + 240 = 431, only 3.5 px below the dish's lowest
    // point at 427.5. The letters overlap the dish's rim, so the dish has to be drawn first.
    label (g, "THRESHOLD", { c.x, threshold.getY() + 240.0f }, p);
    ArtKit::text (g, "GR", Rect (40.0f, 16.0f).withCentre ({ c.x, threshold.getY() - 28.0f }), 12.0f, p.labelDim);

    // The attack texts go left and the release texts right, away from the knob that stands between
    // the two arcs.
    faderEndTexts (g, attack, Geo::attackFader(), "1.5", "135", true, p);
    faderEndTexts (g, release, Geo::releaseFader(), "1.5", "2.5k", false, p);
    label (g, "ATTACK", { attack.getX() + 70.0f, attack.getY() + 382.0f }, p);
    label (g, "RELEASE", { release.getX() + 82.0f, release.getY() + 382.0f }, p);
    scaleText (g, "ms", { attack.getX() + 70.0f, attack.getY() + 400.0f }, p, 12.0f);
    scaleText (g, "ms", { release.getX() + 82.0f, release.getY() + 400.0f }, p, 12.0f);
    juce::ignoreUnused (withStep);
}

void drawRatioCluster (juce::Graphics& g, Rect ratio, Rect psi, Rect knee, const Palette& p)
{
    const auto c = knobCentre (ratio);
    drawDish (g, c, 124.0f, p);

    // Ratio steps where the view's invisible step buttons sit around the knob.
    const char* ratios[] { "1.5", "2.5", "4", "7", "10", "20", "40" };
    // Steps are spaced evenly by position, not by value: "7" is the fourth of seven and sits at
    // 3/6 = 0.5 of the knob's travel. Unlike the threshold marks, none is left out.
    for (int i = 0; i < 7; ++i)
        scaleText (g, ratios[i], ArtKit::polar (c, 136.0f, Geo::ratioKnob().angleAt ((float) i / 6.0f)), p, 17.0f);
    label (g, "RATIO", { c.x, ratio.getY() + 240.0f }, p);

    // Knee steps beside the detents of the knee arc.
    const auto kf = Geo::kneeFader();
    const Point kc (knee.getX() + kf.centre.x, knee.getY() + kf.centre.y);
    const char* knees[] { "0", "1.1", "3", "5", "7" };
    // "0" is where the thumb rests: it moves up and out beside the thumb, clear
    // of it and of the KNEE caption below.
    for (int i = 0; i < 5; ++i)
    {
        // The radius grows by 42 px to place the text outside the track. Five steps make four
        // intervals, so "3" is asked for at 2/4 = 0.5.
        const auto at = ArtKit::polar (kc, kf.radius + 42.0f, kf.angleAt ((float) i / 4.0f));
        scaleText (g, knees[i], i == 0 ? at.translated (20.0f, -20.0f) : at, p, 16.0f);
    }

    faderEndTexts (g, psi, Geo::psiFader(), "0", "10", true, p);
    label (g, "PSI", { psi.getX() + 62.0f, psi.getY() + 382.0f }, p);
    label (g, "KNEE", { knee.getX() + 86.0f, knee.getY() + 382.0f }, p);
    scaleText (g, "dB", { knee.getX() + 86.0f, knee.getY() + 400.0f }, p, 12.0f);
}

// Captions one small knob. The slot is 138 px wide, so 69 is its half and the knob's centre lies
// as far from the top as from the sides. An empty midText leaves out the middle mark, as for MIX.
void drawKnobLabels (juce::Graphics& g, Rect slot, const juce::String& name, const juce::String& minText,
                     const juce::String& maxText, const juce::String& midText, const Palette& p)
{
    const Point c (slot.getX() + 69.0f, slot.getY() + 69.0f);
    // Just the start and end angles are read from this geometry; the centre comes from the slot.
    const auto k = Geo::smallKnob (false, 0.0f);
    scaleText (g, minText, ArtKit::polar (c, 72.0f, k.startAngle).translated (-6.0f, 4.0f), p);
    scaleText (g, maxText, ArtKit::polar (c, 72.0f, k.endAngle).translated (6.0f, 4.0f), p);
    if (midText.isNotEmpty())
        scaleText (g, midText, ArtKit::polar (c, 71.0f, 0.0f), p);
    label (g, name, { c.x, slot.getY() + 160.0f }, p);
}

// Three separate texts, because each part has its own colour: LIM and CLIP use the same palette
// entries as the LED's limiter and clipper frames, so the caption works as a key to the light. LIM
// is right-aligned to end 4 px left of the LED's centre and CLIP starts 4 px right of it, with the
// slash between.
void drawOutputLedLabel (juce::Graphics& g, Rect led, const Palette& p)
{
    const auto c = led.getCentre();
    ArtKit::text (g, "LIM", Rect (c.x - 48.0f, led.getY() - 22.0f, 44.0f, 18.0f), 12.5f, p.accent, juce::Justification::centredRight);
    ArtKit::text (g, "/", Rect (c.x - 5.0f, led.getY() - 22.0f, 10.0f, 18.0f), 12.5f, p.labelDim);
    ArtKit::text (g, "CLIP", Rect (c.x + 4.0f, led.getY() - 22.0f, 48.0f, 18.0f), 12.5f, p.danger, juce::Justification::centredLeft);
}

void drawMaker (juce::Graphics& g, Rect area, const Palette& p)
{
    ArtKit::text (g, "KORVEX TESSAVO", area, 14.0f, p.labelDim, juce::Justification::centred, true, 0.2f);
}

void drawFullPanel (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    drawPanelFace (g, p, PanelLayout::fullHeight);

    // The rectangles are the knob's slot, then the left arc's, then the right arc's. Swapping the
    // last two would put each caption and its value range at the wrong arc.
    drawThresholdCluster (g, { 178, 191, 225, 260 }, { 31, 119, 152, 403 }, { 373, 119, 152, 403 }, true, p);
    drawRatioCluster (g, { 947, 191, 225, 260 }, { 810, 119, 152, 403 }, { 1154, 119, 152, 403 }, p);

    // Link: the arc hangs from its two ends.
    {
        const Rect slot (520, 118, 304, 145);
        const auto a = Geo::linkFader();
        const Point c (slot.getX() + a.centre.x, slot.getY() + a.centre.y);
        scaleText (g, "0", ArtKit::polar (c, a.radius, a.startAngle).translated (-24.0f, -4.0f), p);
        // Moved 30 px outwards against 24 for "0", since the text is centred on its point and
        // three digits reach further back towards the arc.
        scaleText (g, "100", ArtKit::polar (c, a.radius, a.endAngle).translated (30.0f, -4.0f), p);
        // The x follows the slot, but 212 is an absolute panel height, so moving the slot up or
        // down does not carry this caption along.
        label (g, "LINK", { slot.getCentreX(), 212.0f }, p);
    }

    // Overdrive
    {
        const Rect slot (578, 289, 190, 205);
        const auto k = Geo::overdriveKnob();
        const Point c (slot.getX() + k.centre.x, slot.getY() + k.centre.y);
        scaleText (g, "0", ArtKit::polar (c, 82.0f, k.startAngle).translated (-6.0f, 4.0f), p);
        scaleText (g, "100", ArtKit::polar (c, 82.0f, k.endAngle).translated (8.0f, 4.0f), p);
        label (g, "OVERDRIVE", { c.x, slot.getY() + 186.0f }, p);
    }

    // Side-chain high-pass arch with its ten steps.
    {
        const Rect slot (520, 521, 304, 155);
        const auto a = Geo::scHpfFader();
        const Point c (slot.getX() + a.centre.x, slot.getY() + a.centre.y);
        const char* steps[] { "OFF", "10", "20", "30", "50", "70", "80", "130", "220", "350" };
        // "OFF" is where the thumb rests: further out, clear of it.
        for (int i = 0; i < 10; ++i)
            scaleText (g, steps[i], ArtKit::polar (c, a.radius + (i == 0 ? 46.0f : 24.0f), a.angleAt ((float) i / 9.0f)), p, 13.0f);
        label (g, "SC HPF", { slot.getX() + 82.0f, slot.getY() + 108.0f }, p, 17.0f);
        scaleText (g, "Hz", { slot.getX() + 82.0f, slot.getY() + 126.0f }, p, 12.0f);
    }

    drawKnobLabels (g, { 110, 620, 138, 180 }, "TX IN", "-9", "+9", "0", p);
    drawKnobLabels (g, { 328, 620, 138, 180 }, "BIAS", "-18", "+18", "0", p);
    drawKnobLabels (g, { 884, 620, 138, 180 }, "MAKEUP", "-18", "+18", "0", p);
    drawKnobLabels (g, { 1107, 620, 138, 180 }, "MIX", "0", "100", "", p);
    ArtKit::engraved (g, "OUT", Rect (1264.0f, 576.0f, 60.0f, 24.0f), 16.0f, p, juce::Justification::centredLeft);

    drawOutputLedLabel (g, { 984, 545, 87, 87 }, p);

    // Dynamics arc under the meter.
    {
        const Rect slot (1365, 540, 483, 159);
        const auto a = Geo::dynamicsFader();
        const Point c (slot.getX() + a.centre.x, slot.getY() + a.centre.y);
        // The ends are moved 30 px down and only 4 px outwards, so the values stand below the
        // track's ends rather than beside them as at the link arc.
        scaleText (g, "0", ArtKit::polar (c, a.radius, a.startAngle).translated (-4.0f, 30.0f), p);
        scaleText (g, "100", ArtKit::polar (c, a.radius, a.endAngle).translated (4.0f, 30.0f), p);
        label (g, "DYNAMICS", { slot.getCentreX(), slot.getY() + 138.0f }, p);
    }

    drawMaker (g, Rect (1500.0f, 796.0f, 340.0f, 22.0f), p);
}

void drawCompactPanel (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = f.palette;
    drawPanelFace (g, p, PanelLayout::compactHeight);

    // The same arrangement as in the full panel, moved 7 px left: the arcs keep their offsets of
    // -147 and +195 from the knob's slot.
    drawThresholdCluster (g, { 171, 191, 225, 260 }, { 24, 119, 152, 403 }, { 366, 119, 152, 403 }, false, p);
    // Not a plain shift of the full panel's cluster: the left arc is 139 px from the knob's slot
    // here and 137 there, so each rectangle has to be set by itself.
    drawRatioCluster (g, { 1530, 199, 225, 260 }, { 1391, 128, 152, 403 }, { 1735, 128, 152, 403 }, p);

    drawKnobLabels (g, { 547, 169, 138, 180 }, "TX IN", "-9", "+9", "0", p);
    drawKnobLabels (g, { 547, 380, 138, 180 }, "MAKEUP", "-18", "+18", "0", p);
    // The filter is a small knob in this view, so just its two end values are printed instead of
    // the arch's ten steps.
    drawKnobLabels (g, { 1238, 168, 138, 180 }, "SC HPF", "OFF", "350", "", p);
    drawKnobLabels (g, { 1238, 380, 138, 180 }, "MIX", "0", "100", "", p);
    // The output-mode LED sits under the ratio knob here, without a caption.
    drawMaker (g, Rect (813.0f, 534.0f, 300.0f, 22.0f), p);
}

/** Shown over the full view while the input is mono: the link section, which
    needs two channels, is covered by a plate. */
void drawMonoOverlay (juce::Graphics& g, const FrameSpec& f)
{
    // Uses the full panel's coordinates and paints nothing but the plate, its shadow and its
    // texts, with no panel face underneath.
    const auto& p = f.palette;
    // Wide enough to cover the link arc's end texts ("0" and "100"), and low
    // enough to end above the release and psi arcs, which curve in below it.
    const Rect plate (501.0f, 100.0f, 352.0f, 128.0f);
    juce::Path shape;
    shape.addRoundedRectangle (plate, 14.0f);
    // Comes before the fill, which then covers the part of the shadow that lies inside the plate.
    ArtKit::softShadow (g, shape, juce::Colours::black.withAlpha (0.35f), 6.0f, { 0.0f, 3.0f });
    juce::ColourGradient face (p.panelTop.brighter (p.dark ? 0.04f : 0.0f), 0.0f, plate.getY(),
                               p.panelBottom, 0.0f, plate.getBottom(), false);
    g.setGradientFill (face);
    g.fillPath (shape);
    g.setColour (p.recessEdgeDark.withAlpha (0.7f));
    g.strokePath (shape, juce::PathStrokeType (1.5f));
    ArtKit::engraved (g, "MONO", plate.withTrimmedBottom (50.0f).withTrimmedTop (18.0f), 30.0f, p);
    ArtKit::engraved (g, "stereo link needs two channels", plate.withTrimmedTop (80.0f).withTrimmedBottom (14.0f), 14.0f, p,
                      juce::Justification::centred, true);
}

/** An LED lens in a bezel; frame 0 is off, the others light it in `colours`. */
Painter ledStrip (std::vector<juce::Colour (*) (const Palette&)> colours)
{
    // The list is captured by copy because the painter is returned and outlives the parameter. It
    // holds functions rather than colours, so each frame looks up its colour in the palette it is
    // drawn with.
    return [colours] (juce::Graphics& g, const FrameSpec& f)
    {
        const auto& p = f.palette;
        const auto c = f.bounds().getCentre();
        const float bezel = 27.0f;
        juce::ColourGradient ring (p.capTop, c.x, c.y - bezel, p.capBottom, c.x, c.y + bezel, false);
        g.setGradientFill (ring);
        g.fillEllipse (c.x - bezel, c.y - bezel, bezel * 2.0f, bezel * 2.0f);
        // Frame 1 uses colours[0], hence the index minus one below. A frame beyond the list is
        // drawn unlit instead of reading past its end: with one colour, frame 1 is lit and frame 2
        // would be dark.
        const bool lit = f.index > 0 && f.index <= (int) colours.size();
        ArtKit::led (g, c, 19.0f, lit ? colours[(size_t) f.index - 1] (p) : p.ledOff, lit ? 1.0f : 0.0f, p);
    };
}

/** A slow sheen that drifts across the dark panel; frame i of 60 is one step of the cycle. */
void drawAmbience (juce::Graphics& g, const FrameSpec& f) { SheenArt::draw (g, f.proportion(), f.width, f.height); }

void drawLogo (juce::Graphics& g, const FrameSpec& f)
{
    const auto& p = Palette::get (true);
    const Point c (f.width * 0.5f, f.height * 0.5f);
    // The disc takes 92 % of the width, which leaves 4 % on each side for the shadow. The height
    // is not consulted, so the frame must be at least about as high as it is wide.
    const float r = f.width * 0.46f;

    juce::Path disc;
    disc.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    ArtKit::softShadow (g, disc, juce::Colours::black.withAlpha (0.6f), 10.0f, { 0.0f, 6.0f });
    juce::ColourGradient metal (juce::Colour (0xff50545b), c.x, c.y - r, juce::Colour (0xff17181b), c.x, c.y + r, false);
    g.setGradientFill (metal);
    g.fillPath (disc);
    const float inner = r * 0.9f;
    juce::ColourGradient face (juce::Colour (0xff2a2d32), c.x, c.y - inner, juce::Colour (0xff121315), c.x, c.y + inner, false);
    g.setGradientFill (face);
    g.fillEllipse (c.x - inner, c.y - inner, inner * 2.0f, inner * 2.0f);

    // A compressor's transfer curve: straight, then bent over at the knee.
    const Rect plot = Rect (inner * 1.05f, inner * 0.75f).withCentre (c.translated (0.0f, -inner * 0.2f));
    juce::Path curve;
    curve.startNewSubPath (plot.getX(), plot.getBottom());
    curve.lineTo (plot.getX() + plot.getWidth() * 0.52f, plot.getBottom() - plot.getHeight() * 0.72f);
    // The control point lies almost on the extension of the straight part, which would reach 0.886
    // of the height at 0.64 of the width. The bend therefore starts without a visible corner.
    curve.quadraticTo (plot.getX() + plot.getWidth() * 0.64f, plot.getBottom() - plot.getHeight() * 0.86f,
                       plot.getRight(), plot.getY() + plot.getHeight() * 0.04f);
    g.setColour (p.accent.withAlpha (0.25f));
    // The wide, faint stroke goes first and the solid one over it, leaving a halo of (34 - 16) / 2
    // = 9 px on each side. These widths are fixed pixels and do not scale with the frame.
    g.strokePath (curve, juce::PathStrokeType (34.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (p.accent);
    g.strokePath (curve, juce::PathStrokeType (16.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    ArtKit::text (g, "Y52", Rect (inner * 1.6f, 90.0f).withCentre (c.translated (0.0f, inner * 0.55f)), 92.0f, p.buttonTextOn);
}

juce::Colour limiterColour (const Palette& p) { return p.accent; }
juce::Colour clipperColour (const Palette& p) { return p.danger; }
// Halfway between the two palette colours, so it follows the theme: in the dark one, about red
// 248, green 121, blue 58, an orange between the limiter's amber and the clipper's red.
juce::Colour reductionColour (const Palette& p) { return p.accent.interpolatedWith (p.danger, 0.5f); }
} // namespace

void PanelArt::registerPainters (ArtCatalogue& c)
{
    c.add ("panelFull", drawFullPanel);
    c.add ("panelCompact", drawCompactPanel);
    c.add ("panelMonoOverlay", drawMonoOverlay);
    // The order of the list sets the frame numbers: 0 is off, 1 the limiter, 2 the clipper.
    // Reordering it would swap the lights.
    c.add ("outputModeLed", ledStrip ({ limiterColour, clipperColour }));
    c.add ("limiterLed", ledStrip ({ reductionColour }));
    c.add ("panelAmbience", drawAmbience);
    c.add ("logo", drawLogo);
}
