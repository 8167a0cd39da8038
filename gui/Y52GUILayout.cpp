// The main view's layout on its half-unit grid, its own drawing (LEDs and the
// mono overlay) and the theme and view switch.

#include "gui/Y52GUI.h"

#include "gui/Artwork.h"
#include "gui/MainInputBus.h"
#include "gui/StoredSettings.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// Styles the four view-dependent knobs load in each view.
constexpr int scHpfFullStyle = 30, scHpfCompactStyle = 38;
// The full-view numbers equal the ones the look-and-feels are constructed with in the header (21
// here, 25 and 26 below, 30 above), so a style changed in one place has to be changed in the other
// as well.
constexpr int inputFullStyle = 21, inputCompactStyle = 35;
// Used for the look-and-feel of cleanOutSlider.
constexpr int makeupFullStyle = 25, makeupCompactStyle = 36;
constexpr int mixFullStyle = 26, mixCompactStyle = 39;

// The limiter LED reaches full brightness at this reduction (dB), on a steep curve.
constexpr float limiterLedFullDb = 5.0f;
// An exponent below 1 lifts small values: a hundredth of the range already gives 0.01^0.1, about
// 0.63.
constexpr float limiterLedSkew = 0.1f;

// The global theme option as stored: 1 dark, 2 bright, 3 (or anything else) follow the toggle.
constexpr int followToggleTheme = 2; // the option minus one
} // namespace

//==============================================================================
juce::Rectangle<float> Y52GUI::toPixels (juce::Rectangle<float> r) const
{
    // Half units become window fractions, each axis on its own: the width always stands for 962
    // design units, the height for the processor's current design height. In a 962 x 411 window in
    // the full view, 100 half units are 50 pixels both ways. The result depends on applyTheme
    // having set the design height for the view in use.
    const double w = getWidth(), h = getHeight(), dh = processor.designHeight;
    const auto x = [w] (float v) { return (float) ((double) (v * 0.5f * (float) w) / designWidth); };
    const auto y = [h, dh] (float v) { return (float) ((double) (v * 0.5f * (float) h) / dh); };
    return { x (r.getX()), y (r.getY()), x (r.getWidth()), y (r.getHeight()) };
}

void Y52GUI::placeComponent (float x, float y, float w, float h, juce::Component& c)
{
    // Position and size are truncated to whole pixels one by one, so nothing is rounded up. The
    // bypass toggle (6, 5, 60, 38) in a 962 x 411 window lands at 3, 2 with a size of 30 x 19.
    const auto r = toPixels ({ x, y, w, h });
    c.setBounds ((int) r.getX(), (int) r.getY(), (int) r.getWidth(), (int) r.getHeight());
}

// Places the slider first, because both the look-and-feel's sizes and the drag distance are read
// back from its new bounds. Changing a slider's bounds without this method leaves the two out of
// step with what is on screen.
void Y52GUI::placeSlider (float x, float y, float w, float h, ZSlider& s, LAFs::SliderLAF& laf, float a, float b,
                          float c, float d)
{
    placeComponent (x, y, w, h, s);
    // Only a and b are lengths on the grid; c and d go through unscaled. For trimOutSlider in a
    // 962-pixel window, a = 41.4 becomes 20.7 pixels, while 0.5 and 0.3 stay as they are.
    const auto extras = toPixels ({ a, b, 0.0f, 0.0f });
    laf.setMeterSizes ((float) s.getWidth(), (float) s.getHeight(), extras.getX(), extras.getY(), c, d);
    setDragExtent (s);
}

// Unlike placeSlider, this scales all four extra values to pixels, so a to d must be given in half
// units.
void Y52GUI::placeButton (float x, float y, float w, float h, juce::Button& button, LAFs::ButtonLAF& laf, float a,
                          float b, float c, float d)
{
    placeComponent (x, y, w, h, button);
    const auto image = toPixels ({ a, b, c, d });
    laf.setSizes ((float) button.getWidth(), (float) button.getHeight(), image.getX(), image.getY(), image.getWidth(),
                  image.getHeight());
}

// Sets how many pixels of mouse travel cover the slider's whole range, as a share of its current
// size, so that the feel stays the same when the window grows. An attack knob 201 pixels high gets
// (int) (201 * 0.9) = 180. Sliders not named here, such as hammerSlider, leave the extent at 0 and
// keep the sensitivity they have.
void Y52GUI::setDragExtent (ZSlider& s)
{
    const auto w = (float) s.getWidth(), h = (float) s.getHeight();
    int extent = 0;
    if (&s == &attackSlider || &s == &attackStepSlider || &s == &releaseSlider || &s == &releaseStepSlider
        || &s == &kneeSlider || &s == &psiSlider)
        extent = (int) (h * 0.9f);
    else if (&s == &thresholdSlider)
        extent = (int) (h * 1.35f);
    else if (&s == &ratioSlider)
        extent = (int) h;
    else if (&s == &inputSlider || &s == &trimOutSlider || &s == &txGainSlider || &s == &cleanOutSlider
             || &s == &mixSlider || &s == &overdriveSlider)
        extent = (int) (w * 1.3f);
    else if (&s == &linkSlider || &s == &linkStepSlider || &s == &limiterSlider)
        extent = (int) (w * 0.8f);

    // The framework refuses a zero extent; an empty slider keeps its previous one.
    if (extent > 0)
        s.setMouseDragSensitivity (extent);
}

namespace
{
using Corner = std::pair<float, float>; // fractions of the knob's width and height from its corner

/** Puts the buttons of a step row around their knob, each width x height pixels. */
template <std::size_t N>
void placeStepRow (juce::OwnedArray<juce::ToggleButton>& row, const juce::Component& knob, int width, int height,
                   const std::array<Corner, N>& corners)
{
    // The row follows the knob's present bounds, so the knob has to be placed before its buttons,
    // as resized does. Each corner is a button's top-left point; fractions below 0 or from 1
    // upwards put it outside the knob. The loop stops at the shorter of row and table, so a row
    // not yet filled does no harm.
    const auto k = knob.getBounds().toFloat();
    for (int i = 0; i < row.size() && i < (int) N; ++i)
        row[i]->setBounds ((int) (k.getX() + corners[(size_t) i].first * k.getWidth()),
                           (int) (k.getY() + corners[(size_t) i].second * k.getHeight()), width, height);
}
} // namespace

void Y52GUI::placeKneeButtons()
{
    // The order matters: button i sets step i of steps::kneeIndexSteps in buttonClicked, so
    // reordering the corners would make the buttons set other steps than their positions suggest.
    // They run from the bottom over the right side to the top.
    const std::array<Corner, 5> corners { { { 0.37f, 0.85f }, { 0.64f, 0.65f }, { 0.73f, 0.42f }, { 0.64f, 0.17f },
                                            { 0.35f, -0.03f } } };
    // These sizes are in whole design units, not half units: 20 x 20 pixels in a 962-pixel-wide
    // window at its design height.
    placeStepRow (kneeStepButtons, kneeSlider, (int) (getWidth() * 20.0 / designWidth),
                  (int) (getHeight() * 20.0 / processor.designHeight), corners);
}

void Y52GUI::placeRatioButtons()
{
    // Same rule as for the knee: the index is the step in steps::ratioIndexSteps. The seven
    // positions run clockwise from the lower left over the top to the lower right.
    const std::array<Corner, 7> corners { { { -0.05f, 0.74f }, { -0.2f, 0.38f }, { -0.05f, 0.0f }, { 0.4f, -0.15f },
                                            { 0.86f, 0.0f }, { 1.0f, 0.38f }, { 0.86f, 0.74f } } };
    placeStepRow (ratioStepButtons, ratioSlider, (int) (getWidth() * 25.0 / designWidth),
                  (int) (getHeight() * 20.0 / processor.designHeight), corners);
}

void Y52GUI::resized()
{
    // toPixels divides by the design height, so no layout is done until it is positive; the
    // negated comparison also turns away a NaN.
    if (getWidth() <= 0 || getHeight() <= 0 || ! (processor.designHeight > 0.0))
        return;

    placeComponent (5, 53, 1914, 530, extra);

    placeButton (6, 5, 60, 38, bypassToggle, bypassToggleLAF);
    placeButton (70, 5, 58, 38, phaseFlipToggle, phaseFlipToggleLAF);
    placeButton (132, 5, 58, 38, sideChainToggle, sideChainToggleLAF);
    placeSlider (194, 5, 58, 38, hammerSlider, hammerSliderLAF);
    // With a mono input the Hiss switch is hidden; the switches after it close
    // up, so that the row shows no hole (the fast timer lays out again when the
    // input changes).
    laidOutForStereo = isStereoInput();
    const float hissGap = laidOutForStereo ? 0.0f : 325.0f - 256.0f;
    placeButton (256, 5, 65, 38, hissToggle, hissToggleLAF);
    // With a mono input the gap is 69 half units: this toggle moves to 256, the place of the
    // hidden Hiss switch, the oversampling toggle to 325 and its type slider to 389.
    placeButton (325 - hissGap, 5, 65, 38, subToggle, subToggleLAF);
    placeButton (394 - hissGap, 5, 60, 38, oversamplingToggle, oversamplingToggleLAF);
    placeSlider (458 - hissGap, 5, 77, 38, oversamplingTypeSlider, oversamplingTypeSliderLAF);
    placeButton (1205, 5, 96, 38, compareToggle, compareToggleLAF);
    placeButton (1305, 5, 64, 38, copyToggle, copyToggleLAF);
    placeButton (1866, 55, 50, 50, themeToggle, themeToggleLAF);
    placeButton (1755, 63, 65, 32, compactToggle, compactToggleLAF);

    // The preset browser is placed in pixels; its height follows the width.
    const float w = (float) getWidth(), h = (float) getHeight();
    // In a window 962 pixels wide the browser starts at x = 240 and is 481 x 196 pixels.
    presetManager.setBounds ((int) (w * 0.25f), (int) (h * 0.008f), (int) (w * 0.5f), (int) (w * 0.204f));

    const bool compact = isCompact();
    // In the calls below the first rectangle is for the full view and the second for the compact
    // one. Two equal rectangles mean that the control does not move on the grid, although its
    // pixels still change with the design height.
    const auto pick = [compact] (std::array<float, 4> full, std::array<float, 4> small)
    { return compact ? small : full; };
    const auto slider = [this, &pick] (std::array<float, 4> full, std::array<float, 4> small, ZSlider& s,
                                       LAFs::SliderLAF& laf, float a = 0, float b = 0, float c = 0, float d = 0)
    {
        const auto r = pick (full, small);
        placeSlider (r[0], r[1], r[2], r[3], s, laf, a, b, c, d);
    };
    const auto button = [this, &pick] (std::array<float, 4> full, std::array<float, 4> small, juce::Button& b,
                                       LAFs::ButtonLAF& laf, float a = 0, float bb = 0)
    {
        const auto r = pick (full, small);
        placeButton (r[0], r[1], r[2], r[3], b, laf, a, bb);
    };
    const auto component = [this, &pick] (std::array<float, 4> full, std::array<float, 4> small, juce::Component& c)
    {
        const auto r = pick (full, small);
        placeComponent (r[0], r[1], r[2], r[3], c);
    };

    slider ({ 178, 191, 225, 260 }, { 171, 191, 225, 260 }, thresholdSlider, thresholdSliderLAF);
    slider ({ 810, 119, 152, 403 }, { 1391, 128, 152, 403 }, psiSlider, psiSliderLAF);
    slider ({ 1365, 540, 483, 159 }, { 1365, 540, 483, 159 }, limiterSlider, limiterSliderLAF);
    slider ({ 31, 119, 152, 403 }, { 24, 119, 152, 403 }, attackSlider, attackSliderLAF);
    // The stepped twin lies exactly over its knob, so that it takes the mouse there while it is
    // visible; the knob beneath shows the value.
    slider ({ 31, 119, 152, 403 }, { 24, 119, 152, 403 }, attackStepSlider, attackStepSliderLAF);
    slider ({ 1154, 119, 152, 403 }, { 1735, 128, 152, 403 }, kneeSlider, kneeSliderLAF);
    placeKneeButtons();
    button ({ 1022, 455, 75, 44 }, { 1022, 455, 75, 44 }, ratioFeelToggle, ratioFeelToggleLAF);
    slider ({ 947, 191, 225, 260 }, { 1530, 199, 225, 260 }, ratioSlider, ratioSliderLAF);
    placeRatioButtons();
    slider ({ 373, 119, 152, 403 }, { 366, 119, 152, 403 }, releaseSlider, releaseSliderLAF);
    slider ({ 373, 119, 152, 403 }, { 366, 119, 152, 403 }, releaseStepSlider, releaseStepSliderLAF);
    // The bounds are 1.3 times the 48 x 44 passed as extra sizes: 48 * 1.3 = 62.4 and 44 * 1.3 =
    // 57.2. Keep the two in proportion when changing either.
    button ({ 257, 449, 62.4f, 57.2f }, { 267, 449, 62.4f, 57.2f }, stepControlToggle, stepControlToggleLAF, 48, 44);
    button ({ 675, 596, 75, 44 }, { 675, 596, 75, 44 }, scHpfFeelToggle, scHpfFeelToggleLAF);
    slider ({ 520, 521, 304, 155 }, { 1238, 168, 138, 180 }, scHpfFreqSlider, scHpfFreqSliderLAF);
    slider ({ 1107, 620, 138, 180 }, { 1238, 380, 138, 180 }, mixSlider, mixSliderLAF);
    slider ({ 884, 620, 138, 180 }, { 547, 380, 138, 180 }, cleanOutSlider, cleanOutSliderLAF);
    slider ({ 110, 620, 138, 180 }, { 547, 169, 138, 180 }, inputSlider, inputSliderLAF);
    slider ({ 1170, 562, 138, 90 }, { 1170, 562, 138, 90 }, trimOutSlider, trimOutSliderLAF, 41.4f, 0, 0.5f, 0.3f);
    // The compact window is only 562 half units high (2 * 281), so a control left at y = 620 lies
    // below its edge. This slider and the soul and look-ahead toggles leave the compact view that
    // way; applyVisibility does not hide them.
    slider ({ 328, 620, 138, 180 }, { 328, 620, 138, 180 }, txGainSlider, txGainSliderLAF);
    slider ({ 578, 289, 190, 205 }, { 578, 289, 190, 205 }, overdriveSlider, overdriveSliderLAF);
    slider ({ 520, 118, 304, 145 }, { 520, 1118, 304, 129 }, linkSlider, linkSliderLAF);
    // The compact y of 1118 is far below the window's 562 half units, and it is needed:
    // applyVisibility hides this twin in the compact view, but the refresh timer shows it again
    // whenever linkStepControlToggle is on, without asking which view is active.
    slider ({ 530, 118, 304, 145 }, { 530, 1118, 304, 145 }, linkStepSlider, linkStepSliderLAF);
    button ({ 602, 101, 62.4f, 57.2f }, { 602, 1101, 62.4f, 57.2f }, linkStepControlToggle, linkStepControlToggleLAF,
            48, 44);
    button ({ 643, 680, 111, 66 }, { 643, 680, 111, 66 }, soulToggle, soulToggleLAF);
    button ({ 643, 733, 111, 66 }, { 643, 733, 111, 66 }, lookAheadToggle, lookAheadToggleLAF);
    // The logo stays clear of the 18-pixel resize corner that the host wrapper
    // adds at the window's corner (36 half units at the smallest size; the logo
    // grows with the window, the corner does not): left of it in the full view,
    // above it in the compact view, where the knee's captions sit to its left.
    button ({ 1814, 790, 65, 32 }, { 1854, 494, 65, 32 }, storeSizeToggle, storeSizeToggleLAF);
    component ({ 1362, 110, 482, 405 }, { 722, 120, 482, 405 }, ioMeter);
    slider ({ 1386, 5, 75, 38 }, { 1386, 5, 75, 38 }, outputModeSlider, outputModeSliderLAF);
    slider ({ 1466, 7, 120, 38 }, { 1466, 7, 120, 38 }, outputThresholdSlider, outputThresholdSliderLAF);
    slider ({ 1591, 7, 120, 38 }, { 1591, 7, 120, 38 }, outputReleaseSlider, outputReleaseSliderLAF);
    // Shares its place with outputReleaseSlider. sliderValueChanged shows the release slider in
    // mode 1 and this one in mode 2, so the two are not shown together.
    slider ({ 1591, 7, 120, 38 }, { 1591, 7, 120, 38 }, clipKneeSlider, clipKneeSliderLAF);
    component ({ 1716, 7, 104, 34 }, { 1716, 7, 104, 34 }, outputGainReductionMeter);
    button ({ 974, 545, 87, 87 }, { 974, 545, 87, 87 }, limitClipLed, limitClipLedLAF);
    component ({ 162, 177, 256, 210 }, { 160, 180, 245, 210 }, compressorGainReductionMeter);

    if (compact)
        placeComponent (5, 53, 1914, 530, extra);
}

//==============================================================================
void Y52GUI::paint (juce::Graphics& g)
{
    const float r = std::abs (limiterActivity());

    // The fast timer repaints exactly these areas when an LED changes, so they are renewed with
    // each paint to follow the window's size and view. Index 0 is the limiter LED, index 1 the
    // output-mode LED; the first is added in the compact view too, where it is not drawn, to keep
    // the second at index 1.
    ledAreas.clearQuick();
    ledAreas.add (toPixels ({ 1618, 526, 87, 87 }));
    // In the compact view the output-mode LED sits under the ratio knob: between
    // the gain knobs its light would reach their captions.
    ledAreas.add (isCompact() ? toPixels ({ 1600, 462, 87, 87 }) : toPixels ({ 984, 545, 87, 87 }));

    const juce::NormalisableRange<float> brightness (0.0f, limiterLedFullDb, 0.0001f, limiterLedSkew);
    // A reduction of 0.5 dB is a tenth of the range and gives 0.1^0.1, about 0.79; 12 dB is first
    // limited to 5 and gives 1. The limit is needed because the range expects values within its
    // ends.
    const float opacity = brightness.convertTo0to1 (juce::jlimit (0.0f, limiterLedFullDb, r));

    const auto draw = [&g] (const ArtworkFrames& frames, int index, juce::Rectangle<float> area)
    { frames.draw (g, index, area); };

    if (! isCompact())
    {
        draw (limiterLedFrames, 0, ledAreas[0]);
        // The same condition as in the fast timer, which counts the activity as 0 while the
        // limiter slider is at 0. If the two differed, the LED could change without a repaint
        // being asked for.
        if (r > 0.0f && limiterSlider.getValue() > 0.0)
        {
            g.setOpacity (opacity);
            draw (limiterLedFrames, 1, ledAreas[0]);
        }
        // The graphics context keeps its opacity, so without this reset the output-mode LED and
        // the mono overlay would be drawn as faintly as the limiter's light.
        g.setOpacity (1.0f);
    }

    // Frame 0 is the base in every mode; modes 1 and 2 draw their own frame on top, and any other
    // value leaves the base alone.
    draw (outputModeLedFrames, 0, ledAreas[1]);
    const double outputMode = outputModeSlider.getValue();
    if (outputMode == 1.0)
        draw (outputModeLedFrames, 1, ledAreas[1]);
    else if (outputMode == 2.0)
        draw (outputModeLedFrames, 2, ledAreas[1]);

    // Drawn over the whole view, yet beneath the controls, since child components are painted
    // after their parent.
    if (! isCompact() && ! isStereoInput())
        monoOverlayImage.draw (g, 0, getLocalBounds().toFloat());
}

//==============================================================================
void Y52GUI::applyTheme()
{
    int t = StoredSettings::readChoice (processor, ids::globalTheme);
    // Without this step a result of -1 would still follow the toggle in the choice below, but the
    // toggle itself would be hidden, since it is shown only for followToggleTheme.
    if (t == -1)
        t = followToggleTheme;
    processor.activeTheme = (t == Artwork::darkTheme || t == Artwork::brightTheme)
                                ? t
                                : (themeToggle.getToggleState() ? Artwork::brightTheme : Artwork::darkTheme);
    const int theme = processor.activeTheme;
    const bool compact = isCompact();

    // Each decoded when a paint first shows it.
    monoOverlayImage = ArtworkFrames (Artwork::Picture::panelMonoOverlay, theme, 1);
    // The frame count has to cover the indices that paint uses: 0 to 2 here, 0 and 1 for the
    // limiter LED.
    outputModeLedFrames = ArtworkFrames (Artwork::Picture::outputModeLed, theme, 3);
    limiterLedFrames = ArtworkFrames (Artwork::Picture::limiterLed, theme, 2);
    backgroundImage = ArtworkFrames (compact ? Artwork::Picture::panelCompact : Artwork::Picture::panelFull, theme, 1);
    // No real state matches this, as its first entry is 0 or 1, so the next fast tick asks for a
    // repaint of the LEDs.
    shownLedState.fill (-1.0f);

    extra.setVisible (theme == Artwork::darkTheme);

    // From here on toPixels works with the new height, while the controls keep their old bounds
    // until resized runs. The same y differs between views: 380 half units are about 46 % of the
    // full height but 68 % of the compact one.
    processor.designHeight = compact ? compactDesignHeight : fullDesignHeight;

    const bool themeToggleShown = t == followToggleTheme;
    if (themeToggle.isVisible() != themeToggleShown)
        themeToggle.setVisible (themeToggleShown);

    // Reloads the style already in use, with the theme set beforehand so that the load can take
    // the new one into account.
    const auto reloadButton = [theme] (LAFs::ButtonLAF& laf)
    {
        laf.theme = theme;
        laf.loadImages (laf.getStyle());
    };
    const auto reloadSlider = [theme] (LAFs::SliderLAF& laf)
    {
        laf.theme = theme;
        laf.loadImagesForStyle (laf.getStyle());
    };
    reloadButton (stepControlToggleLAF);
    reloadSlider (thresholdSliderLAF);
    reloadButton (sideChainToggleLAF);
    reloadSlider (psiSliderLAF);
    reloadButton (lookAheadToggleLAF);
    reloadSlider (limiterSliderLAF);
    reloadSlider (attackSliderLAF);
    reloadSlider (attackStepSliderLAF);
    reloadSlider (kneeSliderLAF);
    reloadSlider (releaseSliderLAF);
    reloadSlider (releaseStepSliderLAF);
    reloadSlider (ratioSliderLAF);
    reloadButton (ratioFeelToggleLAF);
    reloadSlider (mixSliderLAF);
    reloadSlider (scHpfFreqSliderLAF);
    reloadButton (scHpfFeelToggleLAF);
    reloadSlider (inputSliderLAF);
    reloadSlider (trimOutSliderLAF);
    reloadSlider (txGainSliderLAF);
    reloadSlider (cleanOutSliderLAF);
    reloadSlider (overdriveSliderLAF);
    reloadSlider (linkSliderLAF);
    reloadButton (soulToggleLAF);
    reloadButton (storeSizeToggleLAF);
    reloadSlider (outputThresholdSliderLAF);
    reloadSlider (outputReleaseSliderLAF);
    reloadSlider (clipKneeSliderLAF);
    reloadSlider (outputModeSliderLAF);
    reloadButton (compactToggleLAF);
    reloadSlider (linkStepSliderLAF);

    ioMeter.theme = theme;
    ioMeter.applyMode();
    for (auto* meter : { &outputGainReductionMeter, &compressorGainReductionMeter })
    {
        meter->theme = theme;
        meter->renderImages();
    }

    // Comes after the reloads above because it loads pictures without setting a theme itself. The
    // reloads use whatever style the four knobs had before, which may belong to the other view;
    // this call gives them the right one.
    applyViewDependentKnobs();
    applyVisibility();
    repaint();
}

// Gives the four knobs the styles of the current view. The side-chain filter knob also changes how
// it is handled: in the compact view its hit area is a full rectangle and it turns with horizontal
// and vertical drags, in the full view the area is a curve and only horizontal drags count.
void Y52GUI::applyViewDependentKnobs()
{
    if (isCompact())
    {
        scHpfFreqSliderLAF.loadImagesForStyle (scHpfCompactStyle);
        scHpfFreqSlider.hitShape = ZSlider::rectangle;
        scHpfFreqSlider.hitRect = { 0.0f, 0.0f, 1.0f, 1.0f };
        scHpfFreqSlider.extraHitRect = { 0.3f, 0.8f, 0.4f, 0.4f };
        scHpfFreqSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        inputSliderLAF.loadImagesForStyle (inputCompactStyle);
        cleanOutSliderLAF.loadImagesForStyle (makeupCompactStyle);
        mixSliderLAF.loadImagesForStyle (mixCompactStyle);
    }
    else
    {
        scHpfFreqSliderLAF.loadImagesForStyle (scHpfFullStyle);
        scHpfFreqSlider.setCurveHitArea (false, 0.2f, 0.05f, 0.6f, 0.3f, 0.1f, 0.6f, 0.0f, 0.95f, 0.5f);
        scHpfFreqSlider.extraHitRect = { 0.3f, 0.8f, 0.4f, 0.4f };
        scHpfFreqSlider.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
        inputSliderLAF.loadImagesForStyle (inputFullStyle);
        cleanOutSliderLAF.loadImagesForStyle (makeupFullStyle);
        mixSliderLAF.loadImagesForStyle (mixFullStyle);
    }

    // setDragExtent has no entry for this slider, so its drag distance is set here, from the width
    // of the latest layout: 152 pixels give 228. Before the first layout the width is 0, which
    // would yield the zero extent that the framework refuses.
    if (scHpfFreqSlider.getWidth() > 0)
        scHpfFreqSlider.setMouseDragSensitivity ((int) ((float) scHpfFreqSlider.getWidth() * 1.5f));
}

void Y52GUI::applyVisibility()
{
    const bool full = ! isCompact();
    const bool linkShown = full && isStereoInput();
    // For linkStepSlider this is only a first setting: if its switch is off, the next refresh tick
    // hides it again.
    for (auto* c : std::initializer_list<juce::Component*> { &linkSlider, &linkStepSlider, &linkStepControlToggle })
        c->setVisible (linkShown);
    // These must be hidden explicitly, because some of them keep a place inside the compact
    // window: overdriveSlider, for example, starts at y = 289 of 562.
    for (auto* c : std::initializer_list<juce::Component*> { &stepControlToggle, &ratioFeelToggle, &scHpfFeelToggle,
                                                             &overdriveSlider, &trimOutSlider, &limiterSlider })
        c->setVisible (full);
}
