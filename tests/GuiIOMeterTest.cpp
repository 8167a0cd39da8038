/*
 * Drives the input/output meter through a fixture whose array feeds its six level suppliers, with
 * poll and hold timer callbacks called by hand so that results depend on tick counts and not on
 * real time. A test sets readings, ticks, then looks at held values, needles or snapshots; the two
 * faces are switched through the selector, whose choice is also kept in the processor's state.
 * Pixel checks place their areas in a grid of 962 x 411 units scaled to the meter. The last test
 * compares the number formatter with the framework's own.
 */
#include "gui/Artwork.h"
#include "gui/IOMeter.h"
#include "GuiTestWindow.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ScopedTestHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
// Indexes into the fixture's values array, so the order here must match its initialiser and the
// lists of six that tests assign.
enum Supply { inPeak, inLevel, outPeak, outLevel, gr1, gr2 };

/** A meter at its full-view place inside a main view of the design size. */
struct MeterFixture
{
    // The hook runs after the processor exists and before the meter does, so a test can put a
    // stored state in place for the meter to find.
    explicit MeterFixture (std::function<void (PluginProcessor&)> prepareState = {})
    {
        processor.designHeight = 411.0;
        if (prepareState)
            prepareState (processor);
        meter = std::make_unique<IOMeter> (
            processor, [this] { return values[inPeak]; }, [this] { return values[inLevel]; },
            [this] { return values[outPeak]; }, [this] { return values[outLevel]; }, [this] { return values[gr1]; },
            [this] { return values[gr2]; });
        view.setBounds (0, 0, 962, 411);
        view.addAndMakeVisible (*meter);
        meter->setBounds (681, 55, 241, 202);
        GuiTestWindow::pump (20); // the stored face arrives through an asynchronous notification
    }

    // No messages are dispatched between the calls, so a hold timer started by a tick cannot run
    // out in the middle; a test ends a hold by calling its callback.
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            meter->timerCallback (IOMeter::pollTimer);
    }

    juce::Image paint() { return meter->createComponentSnapshot (meter->getLocalBounds(), true, 1.0f); }

    /** The meter's own grid (962 x 411 units over its bounds) to its pixels. */
    juce::Rectangle<int> units (float x, float y, float w, float h) const
    {
        // Fractions are cut off, not rounded: at 241 x 202 pixels, units (273, 287, 170, 46)
        // become (68, 141, 42, 22).
        const double sx = meter->getWidth() / 962.0, sy = meter->getHeight() / 411.0;
        return { (int) (sx * x), (int) (sy * y), (int) (sx * w), (int) (sy * h) };
    }

    void setMono()
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        // A failed ASSERT leaves only this function, so the calling test would carry on with the
        // stereo layout and report further failures.
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }

    // Members are destroyed in reverse order: the meter goes first, while the view that holds it,
    // the values its lambdas read and the processor it refers to are still alive. The home is set
    // up before the processor and outlives it.
    ScopedTestHome home;
    PluginProcessor processor;
    std::array<float, 6> values { -100.0f, -60.0f, -100.0f, -60.0f, 0.0f, 0.0f };
    juce::Component view;
    std::unique_ptr<IOMeter> meter;
};

int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
{
    int n = 0;
    // Clipped first, so an area that reaches past the image counts only pixels that exist.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

bool isRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 90 && c.getBlue() < 90; }

/** Columns where two snapshots differ within a band of rows; {-1, -1} when nowhere. */
juce::Range<int> differingColumns (const juce::Image& a, const juce::Image& b, int top, int bottom)
{
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                first = first < 0 ? x : juce::jmin (first, x);
                last = juce::jmax (last, x);
            }
    // Both ends are columns that differ: the end is the last such column itself, not one past it
    // as is usual for a range. Callers compare it with a box's right edge on that basis.
    return { first, last };
}
} // namespace

TEST (GuiIOMeter, APeakShowsOnTheNextTickIsHeldThenFallsToTheFloorInElevenTicks)
{
    MeterFixture f;
    f.values[inPeak] = -20.0f;
    f.values[outPeak] = -10.0f;
    f.ticks (1);
    EXPECT_FLOAT_EQ (f.meter->getInputPeakHold(), -17.0f); // the read-out sits 3 dB above the polled peak
    EXPECT_FLOAT_EQ (f.meter->getOutputPeakHold(), -7.0f);
    EXPECT_EQ (f.meter->getTimerInterval (IOMeter::inputPeakHoldTimer), 1000);
    EXPECT_EQ (f.meter->getTimerInterval (IOMeter::outputPeakHoldTimer), 800);

    // The reading drops to silence, but a lower peak must not replace the held one while the hold
    // lasts.
    f.values[inPeak] = -100.0f;
    f.ticks (5);
    EXPECT_FLOAT_EQ (f.meter->getInputPeakHold(), -17.0f); // held until the hold timer fires

    // The callback stops its own timer and starts the fall from -17 to -60. Each tick covers 20 of
    // 220 parts of these 43 dB, so ten ticks reach about -56.09 and the eleventh lands on the
    // floor.
    f.meter->timerCallback (IOMeter::inputPeakHoldTimer);
    EXPECT_FALSE (f.meter->isTimerRunning (IOMeter::inputPeakHoldTimer));
    f.ticks (10);
    EXPECT_GT (f.meter->getInputPeakHold(), -60.0f);
    EXPECT_NEAR (f.meter->getInputPeakHold(), -17.0f - 43.0f * 200.0f / 220.0f, 1.0e-3f); // linear fall
    f.ticks (1);
    EXPECT_FLOAT_EQ (f.meter->getInputPeakHold(), -60.0f);

    // A new rise shows at once and restarts the hold.
    f.values[inPeak] = -30.0f;
    f.ticks (1);
    EXPECT_FLOAT_EQ (f.meter->getInputPeakHold(), -27.0f);
    EXPECT_TRUE (f.meter->isTimerRunning (IOMeter::inputPeakHoldTimer));
}

TEST (GuiIOMeter, ReadingsAreClampedAndReadingsThatAreNoNumberShowTheFloor)
{
    MeterFixture f;
    // Far above every limit: peaks and levels must stop at 12 dB and gain reductions at 50 dB.
    f.values = { 40.0f, 30.0f, 40.0f, 30.0f, 90.0f, 90.0f };
    f.ticks (1);
    EXPECT_FLOAT_EQ (f.meter->getInputPeakHold(), 12.0f);
    EXPECT_FLOAT_EQ (f.meter->getInputLevelHold(), 12.0f);
    EXPECT_FLOAT_EQ (f.meter->getGainReduction1Hold(), 50.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    f.values = { nan, nan, nan, nan, nan, nan };
    // Releases all six holds by hand, since the held maxima would otherwise hide what the bad
    // readings turn into. The eleven ticks that follow are one complete fall.
    for (auto id : { IOMeter::inputPeakHoldTimer, IOMeter::outputPeakHoldTimer, IOMeter::inputLevelHoldTimer,
                     IOMeter::outputLevelHoldTimer, IOMeter::gr1HoldTimer, IOMeter::gr2HoldTimer })
        f.meter->timerCallback (id);
    f.ticks (11);
    EXPECT_FLOAT_EQ (f.meter->getInputPeakHold(), -60.0f);
    EXPECT_FLOAT_EQ (f.meter->getOutputLevelHold(), -60.0f);
    EXPECT_FLOAT_EQ (f.meter->getGainReduction2Hold(), 0.0f); // the gain-reduction read-outs jump
    // NaN spreads through arithmetic, so a needle that once took it into its position could not
    // get back by moving from there. The paint afterwards checks only that drawing in this state
    // completes.
    EXPECT_TRUE (std::isfinite (f.meter->getInputNeedleDb()));
    f.paint();
}

TEST (GuiIOMeter, DriveAndNeedlesSettleOnThePeakWithTheInputGain)
{
    MeterFixture f;
    // Written straight into the mirrored parameters, where the meter picks up the input gain. The
    // drive includes it, -20 + 3 + 6 = -11, while the input needle stays at -17.
    f.processor.parameterMirror[(size_t) Mirror::txIn] = 6.0f;
    f.values[inPeak] = -20.0f;
    f.values[outPeak] = -30.0f;
    // The needles approach their target gradually, and sixty ticks are enough to come within 0.01
    // dB.
    f.ticks (60);
    EXPECT_NEAR (f.meter->getInputNeedleDb(), -17.0f, 0.01f);
    EXPECT_NEAR (f.meter->getDriveDb(), -11.0f, 0.01f);
    EXPECT_NEAR (f.meter->getOutputNeedleDb(), -27.0f, 0.01f);

    // The frame laws: the VU law p^3.1 over -60..0 dB and the square-root law over 0..25 dB.
    struct Case { float level; int lastFrame, frame; };
    // At -30 dB, p is 30 / 60 = 0.5 and 0.5^3.1 x 128 = 14.9, hence frame 15; at -11 dB, (49 /
    // 60)^3.1 x 139 = 74.2 gives 74. Levels outside the range stay on the first or last frame.
    for (const auto& c : { Case { -60.0f, 128, 0 }, Case { -80.0f, 128, 0 }, Case { 0.0f, 128, 128 },
                           Case { 6.0f, 139, 139 }, Case { -30.0f, 128, 15 }, Case { -11.0f, 139, 74 } })
        EXPECT_EQ (IOMeter::vuFrameFor (c.level, c.lastFrame), c.frame) << c.level;
    EXPECT_EQ (IOMeter::gainReductionFrameFor (0.0f), 0);
    // The square root of 6.25 / 25 is 0.5, half of the last frame, 140; 40 dB lies past the range
    // and stays on that last frame.
    EXPECT_EQ (IOMeter::gainReductionFrameFor (6.25f), 70);
    EXPECT_EQ (IOMeter::gainReductionFrameFor (40.0f), 140);
}

TEST (GuiIOMeter, ReadoutsTurnRedFromMinusThreeDecibels)
{
    struct Case { float polled; bool red; };
    // The limit itself is red, and it applies to the unrounded value: -3.01 would be written as
    // -3.0 with one decimal and still must not turn red.
    for (const auto& c : { Case { -3.0f, true }, Case { -3.01f, false }, Case { -20.0f, false } })
    {
        MeterFixture f;
        f.values[inLevel] = c.polled;            // level read-out, coloured by the polled level
        f.values[inPeak] = c.polled - 3.0f;      // peak read-out, coloured by its held value (polled + 3)
        f.ticks (1);
        const auto image = f.paint();
        const int levelRed = countPixels (image, f.units (50, 30, 150, 22), isRed);
        const int peakRed = countPixels (image, f.units (273, 287, 170, 46), isRed);
        // More than five red pixels are asked for, so a few stray ones in the box do not count as
        // coloured text.
        EXPECT_EQ (levelRed > 5, c.red) << c.polled << " level read-out, red pixels " << levelRed;
        EXPECT_EQ (peakRed > 5, c.red) << c.polled << " peak read-out, red pixels " << peakRed;
    }
}

TEST (GuiIOMeter, TheFaceIsStoredAsItsValuePlusOneAndRestoredFromTheState)
{
    {
        MeterFixture f;
        EXPECT_EQ (f.meter->getMode(), IOMeter::vuFace);
        EXPECT_EQ (f.meter->modeSelector.getBounds(), juce::Rectangle<int> (102, 170, 37, 19));
        const auto vuBackground = f.meter->getBackground().getPixelData();

        // Cleared first, so that finding it set afterwards proves the face change raised it.
        f.processor.viewUpdatePending = false;
        f.meter->modeSelector.setValue (1.0, juce::sendNotificationSync);
        EXPECT_EQ (f.meter->getMode(), IOMeter::gainReductionFace);
        const auto stored = f.processor.getExtraValue (ids::ioMeterMode, product::extraType);
        EXPECT_TRUE (stored.isDouble());
        EXPECT_DOUBLE_EQ ((double) stored, 2.0);
        EXPECT_TRUE (f.processor.viewUpdatePending);
        // Compares which pixel storage the backgrounds use, not their colours: the other face must
        // come from a different image.
        EXPECT_NE (f.meter->getBackground().getPixelData(), vuBackground);
    }

    struct Case { juce::var stored; int mode; };
    // The stored number less one is the face, held to 0 or 1: 7 gives 1, and 0 and -5 give 0. Text
    // is accepted if it reads as a number; junk, NaN and a missing value fall back to face 0.
    const Case cases[] { { 2, 1 }, { "2", 1 }, { 1, 0 }, { 0, 0 }, { juce::var(), 0 }, { 7, 1 }, { -5, 0 },
                         { 1.0e300, 1 }, { "junk", 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
    {
        MeterFixture f ([&c] (PluginProcessor& p)
                        {
                            // A void entry stands for a state that has no such property, so
                            // nothing is written at all.
                            if (! c.stored.isVoid())
                                p.setExtraValue (c.stored, ids::ioMeterMode, product::extraType);
                        });
        EXPECT_EQ (f.meter->getMode(), c.mode) << c.stored.toString();
    }
}

TEST (GuiIOMeter, AClickOnTheSelectorSwitchesTheFace)
{
    ScopedTestHome home;
    PluginProcessor processor;
    processor.designHeight = 411.0;
    const auto zero = [] { return 0.0f; };
    GuiTestWindow window (962, 411);
    // Declared after the window and the processor, so it is destroyed before both; a JUCE
    // component removes itself from its parent when it goes.
    IOMeter meter (processor, zero, zero, zero, zero, zero, zero);
    window.root().addAndMakeVisible (meter);
    meter.setBounds (681, 55, 241, 202);
    GuiTestWindow::pump (20);
    // The selector's look-and-feel takes its clicks from the selector's first
    // paint on, which a loaded machine may not have reached yet: paint it now.
    meter.createComponentSnapshot (meter.getLocalBounds());

    // The selector's bounds are relative to the meter, while clicks are given in the root's
    // coordinates, so the meter's position is added: (120, 179) + (681, 55) = (801, 234).
    const auto centre = (meter.modeSelector.getBounds().getCentre() + meter.getPosition()).toFloat();
    // The face follows the click through an asynchronous notification: wait for
    // it rather than for a fixed time, which a loaded machine may overrun.
    window.click (centre);
    EXPECT_TRUE (GuiTestWindow::pumpUntil ([&] { return meter.getMode() == IOMeter::gainReductionFace; }));
    window.click (centre);
    EXPECT_TRUE (GuiTestWindow::pumpUntil ([&] { return meter.getMode() == IOMeter::vuFace; }));
    EXPECT_DOUBLE_EQ ((double) processor.getExtraValue (ids::ioMeterMode, product::extraType), 1.0);
}

TEST (GuiIOMeter, AMonoInputCentresTheSingleGainReductionReadoutAndShowsTheMonoScale)
{
    for (const bool mono : { false, true })
    {
        MeterFixture f;
        if (mono)
            f.setMono();
        // Brings the meter in line with the bus layout that may just have changed, before the face
        // is switched.
        f.meter->applyMode();
        f.meter->modeSelector.setValue (1.0, juce::sendNotificationSync);

        // The picture holds two frames, one for each face; index 1 belongs to the gain-reduction
        // face selected above.
        const auto expectedScale = Artwork::cutFrames (
            Artwork::load (mono ? Artwork::Picture::vuScaleMono : Artwork::Picture::vuScaleStereo, 0), 2);
        const auto otherScale = Artwork::cutFrames (
            Artwork::load (mono ? Artwork::Picture::vuScaleStereo : Artwork::Picture::vuScaleMono, 0), 2);
        int matches = 0, differences = 0;
        // Only sampled points where the mono and stereo scales differ can tell them apart, and at
        // each of them the meter has to show the expected one.
        for (int y = 0; y < 45; y += 2)
            for (int x = 0; x < 299; x += 2)
                if (expectedScale[1].getPixelAt (x, y) != otherScale[1].getPixelAt (x, y))
                {
                    ++differences;
                    matches += f.meter->getScaleFrames()[1].getPixelAt (x, y) == expectedScale[1].getPixelAt (x, y);
                }
        EXPECT_GT (differences, 0);
        EXPECT_EQ (matches, differences) << (mono ? "mono" : "stereo");

        // Where the read-outs are: what changes between two readings of each gain reduction.
        const auto band = f.units (0, 287, 962, 46);
        f.values = { -100.0f, -60.0f, -100.0f, -60.0f, 1.0f, 1.0f };
        f.ticks (1);
        const auto before = f.paint();
        // One reading changes at a time, so the columns that differ between two snapshots belong
        // to that read-out. Both go up, from 1 to 22, because a rise shows on the next tick
        // without waiting for a hold.
        f.values[gr2] = 22.0f;
        f.ticks (1);
        const auto afterGr2 = f.paint();
        f.values[gr1] = 22.0f;
        f.ticks (1);
        const auto afterGr1 = f.paint();

        const auto gr2Columns = differingColumns (before, afterGr2, band.getY(), band.getBottom());
        const auto gr1Columns = differingColumns (afterGr2, afterGr1, band.getY(), band.getBottom());
        const auto firstBox = f.units (mono ? 400.0f : 273.0f, 287, 170, 46);
        // A start of -1 means that nothing changed, which would make the comparisons below
        // meaningless, so the test stops here.
        ASSERT_GE (gr1Columns.getStart(), 0);
        EXPECT_GE (gr1Columns.getStart(), firstBox.getX());
        EXPECT_LE (gr1Columns.getEnd(), firstBox.getRight());
        // In mono the second reduction must leave the whole band of rows unchanged, even though
        // its reading jumps.
        if (mono)
            EXPECT_LT (gr2Columns.getStart(), 0) << "no second read-out";
        else
        {
            const auto secondBox = f.units (607, 287, 170, 46);
            EXPECT_GE (gr2Columns.getStart(), secondBox.getX());
            EXPECT_LE (gr2Columns.getEnd(), secondBox.getRight());
        }
    }
}

TEST (GuiIOMeter, EveryReadoutsLargestTextFitsItsBoxAndTheWindowTheFaceDrawsForIt)
{
    using R = IOMeter::Readout;
    struct Case { int face; bool mono; R readout; const char* text; };
    const Case cases[] {
        { IOMeter::vuFace, false, R::inputLevel, "-60.0" },  { IOMeter::vuFace, false, R::outputLevel, "-18.9" },
        { IOMeter::vuFace, false, R::leftPeak, "-18.90" },   { IOMeter::vuFace, false, R::rightPeak, "-60.00" },
        { IOMeter::gainReductionFace, false, R::leftPeak, "26.00" },
        { IOMeter::gainReductionFace, false, R::rightPeak, "26.00" },
        { IOMeter::gainReductionFace, true, R::centrePeak, "26.00" },
        { IOMeter::gainReductionFace, true, R::inputLevel, "-18.9" },
    };
    for (const auto& c : cases)
    {
        MeterFixture f;
        if (c.mono)
            f.setMono();
        f.meter->theme = 1; // bright: a light face around dark read-out windows
        f.meter->modeSelector.setValue (c.face, juce::sendNotificationSync);
        // Called in any case, because setting a slider to the value it already has sends no
        // notification, and the new theme and layout would then not be taken up for the VU face.
        f.meter->applyMode();

        const auto box = f.meter->readoutBox (c.readout);
        const auto font = f.meter->readoutFont (box);
        // The box must hold the text at the font's own size: addFittedText below may squeeze or
        // shorten a text that is too wide, which would hide the problem from the ink check.
        EXPECT_LE (font.getHeight(), (float) box.getHeight()) << c.text;
        EXPECT_LE (font.getStringWidthFloat (c.text), (float) box.getWidth()) << c.text;

        // The text's ink as the meter lays it out, one pixel around it, must lie
        // on a window's dark glass: in the scale picture where it is drawn, else the face.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, c.text, (float) box.getX(), (float) box.getY(), (float) box.getWidth(),
                              (float) box.getHeight(), juce::Justification::centred, 1);
        juce::Path outline;
        glyphs.createPath (outline);
        const auto ink = outline.getBounds().expanded (1.0f);
        const auto& face = f.meter->getBackground();
        const auto& scale = f.meter->getScaleFrames()[c.face];
        const float mw = (float) f.meter->getWidth(), mh = (float) f.meter->getHeight();
        const juce::Rectangle<float> scaleBox (mw * 180.0f / 962.0f, mh * 287.0f / 411.0f, mw * 600.0f / 962.0f,
                                               mh * 46.0f / 411.0f);
        const auto shownAt = [&] (juce::Point<float> p)
        {
            // Inside the scale's rectangle the point is turned into a fraction of it and then into
            // a pixel of the scale picture, so its middle maps to the picture's middle. Where that
            // pixel is not fully opaque the face behind shows through, and the lookup falls back
            // to it.
            if (scaleBox.contains (p))
            {
                const auto s = scale.getPixelAt ((int) ((p.x - scaleBox.getX()) / scaleBox.getWidth() * (float) scale.getWidth()),
                                                 (int) ((p.y - scaleBox.getY()) / scaleBox.getHeight() * (float) scale.getHeight()));
                if (s.getAlpha() == 255)
                    return s;
            }
            return face.getPixelAt ((int) (p.x / mw * (float) face.getWidth()), (int) (p.y / mh * (float) face.getHeight()));
        };
        // The four corners stand for the whole ink rectangle; on the bright theme, a corner that
        // leaves the dark window meets the light face and exceeds the limit.
        for (const auto corner : { ink.getTopLeft(), ink.getTopRight(), ink.getBottomLeft(), ink.getBottomRight() })
            EXPECT_LT (shownAt (corner).getBrightness(), 0.3f) << c.text << " at " << corner.toString();
    }
}

TEST (GuiIOMeter, TheGainReductionFaceTakesTheMonoScaleAsSoonAsTheInputIsMono)
{
    MeterFixture f;
    f.meter->modeSelector.setValue (IOMeter::gainReductionFace, juce::sendNotificationSync);
    ASSERT_TRUE (f.meter->scaleIsStereo());
    f.setMono();
    // No applyMode here, unlike in the other mono tests: a single poll has to notice the new
    // layout and change the scale.
    f.ticks (1);
    EXPECT_FALSE (f.meter->scaleIsStereo());
    const auto mono = Artwork::cutFrames (Artwork::load (Artwork::Picture::vuScaleMono, f.meter->theme), 2);
    EXPECT_TRUE (f.meter->getScaleFrames()[1].getPixelAt (150, 20) == mono[1].getPixelAt (150, 20));
}

TEST (GuiIOMeter, ItsOpaqueInteriorShowsExactlyTheMeterAndHoldsWhatMovesOnIt)
{
    // The interior is declared opaque, so nothing beneath the meter is drawn
    // there: over a red backdrop, it must show the very pixels of the meter's
    // own drawing over red, for both faces and a moving meter.
    MeterFixture f;
    f.values = { -6.0f, -9.0f, -8.0f, -10.0f, 6.0f, 4.0f };
    for (int face : { IOMeter::vuFace, IOMeter::gainReductionFace })
    {
        f.meter->modeSelector.setValue (face, juce::sendNotificationSync);
        // Moves the needles and read-outs away from rest, so the comparison covers them as drawn
        // in motion.
        f.ticks (5);
        const auto interior = f.meter->getOpaqueInterior();
        ASSERT_FALSE (interior.isEmpty());
        for (auto r : { IOMeter::Readout::inputLevel, IOMeter::Readout::outputLevel, IOMeter::Readout::leftPeak,
                        IOMeter::Readout::rightPeak })
            EXPECT_TRUE (interior.contains (f.meter->readoutBox (r))) << (int) r;
        EXPECT_TRUE (interior.contains (f.units (50, 50, 855, 200))); // the LED columns and the needles between

        // The meter's parent paints the red: a parent leaves out of its own
        // painting whatever an opaque component within covers.
        struct Backdrop : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
        } backdrop;
        backdrop.setBounds (f.view.getBounds());
        const auto place = f.meter->getBounds();
        // A component has one parent at a time, so this takes the meter out of the fixture's view.
        // Both parents have the same bounds, which keeps the meter's position valid.
        backdrop.addAndMakeVisible (*f.meter);
        const auto shown = backdrop.createComponentSnapshot (place, true, 1.0f);
        // Handed back before the backdrop is destroyed at the end of this pass, ready for the next
        // face.
        f.view.addAndMakeVisible (*f.meter);

        juce::Image own (juce::Image::ARGB, f.meter->getWidth(), f.meter->getHeight(), true);
        {
            juce::Graphics g (own);
            g.fillAll (juce::Colours::red);
            // Calling paint directly draws the meter without its child components. The selector is
            // therefore missing from this image, and its area is left out of the count below.
            f.meter->paint (g);
        }
        int differing = 0;
        const auto selector = f.meter->modeSelector.getBounds();
        for (int y = interior.getY(); y < interior.getBottom(); ++y)
            for (int x = interior.getX(); x < interior.getRight(); ++x)
                differing += ! selector.contains (x, y) && shown.getPixelAt (x, y) != own.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << "face " << face;
    }
}

TEST (GuiIOMeter, ReadoutTextsAreWrittenCharacterForCharacterAsTheFrameworkWritesThem)
{
    // The meters compare these texts to decide what to repaint and draw them:
    // one that differs from juce::String (value, decimals) would show another
    // text or leave a changed one unpainted. Halves that binary fractions hold
    // exactly (0.125, 0.375) and those it cannot (2.675, 9.995) round
    // differently; signed zeros and values that round to zero keep their sign.
    const std::array<float, 18> edges { 0.125f, 0.375f, -0.125f, 2.675f, 9.995f, 0.05f, 0.15f, -0.005f, -0.0f,
                                        0.0f, -0.04f, 1.0e-7f, -60.0f, 12.0f, -3.0f, 99.95f, -100.0f, 123456.78f };
    for (const float v : edges)
        for (const int decimals : { 1, 2 })
            EXPECT_EQ (FixedText::of (v, decimals).toString(), juce::String (v, decimals)) << v << " " << decimals;

    // Every step a read-out can take between the floor and the ceiling, and more.
    juce::Random random (16);
    for (int i = 0; i < 20000; ++i)
    {
        // The first half walks from -100 to just above 56 in steps of 1/64, which floats hold
        // exactly, so it meets true halves for both precisions, such as .25 with one decimal and
        // .125 with two. The second half draws from -100 to 60 with a fixed seed, so a failure
        // repeats.
        const float v = i < 10000 ? -100.0f + (float) i / 64.0f : random.nextFloat() * 160.0f - 100.0f;
        for (const int decimals : { 1, 2 })
            ASSERT_EQ (FixedText::of (v, decimals).toString(), juce::String (v, decimals)) << v << " " << decimals;
    }

    EXPECT_TRUE (FixedText::of (1.0f, 2) == FixedText::of (1.0f, 2));
    // Equality follows the written text, not the number: 1.00 and 1.0 differ, and so do -0.0 and
    // 0.0, although the floats themselves compare equal.
    EXPECT_TRUE (FixedText::of (1.0f, 2) != FixedText::of (1.0f, 1));
    EXPECT_TRUE (FixedText::of (-0.0f, 1) != FixedText::of (0.0f, 1));
}
