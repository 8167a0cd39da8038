/*
 * Shows input, output and gain-reduction levels as needles, LED columns and numbers drawn from
 * film strips. On each poll timerCallback reads the suppliers, moves the held read-outs and the
 * needle followers, and compares shownInputs with the last set; only on a difference does
 * showChanges build a snapshot of frames and texts and have repaintChanges invalidate what moved.
 * paint works from the same stored values, not from the snapshot, so paint, currentlyShown and
 * repaintChanges have to agree on frames, slots and boxes. A new face, theme or channel count goes
 * through applyMode, which rebuilds strips and forces a full repaint.
 */
#include "gui/IOMeter.h"

#include "dsp/dynamics/EnvelopeFollower.h"
#include "gui/Artwork.h"
#include "gui/MainInputBus.h"
#include "gui/StoredSettings.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr double holdRampSeconds = 0.005;   // 220 steps at 44100
constexpr double followerAttack = 0.5, followerRelease = 0.7;   // multiples of 1 / (2 pi 1000 Hz)
constexpr float decibelFloor = -100.0f;
constexpr float textHeightRatio = 0.07f;    // of the meter's height
constexpr float readoutBoxFill = 0.8f;      // the most of a read-out box's height its text may take
constexpr float baseFontHeight = 14.0f, fontHorizontalScale = 0.8f;
constexpr float gainReductionNeedleRangeDb = 25.0f;
constexpr float viewDesignWidth = 962.0f;   // the main view's design width

int nearest (float x) { return (int) std::round (x); }

// The follower runs on linear gain, so the level is converted there and back: -20 dB goes in as
// 0.1. At or below decibelFloor the gain is 0, and a gain of 0 comes back as decibelFloor instead
// of minus infinity. The follower keeps state, so each call moves the needle on by one step.
float throughFollower (EnvelopeFollower& follower, float levelDb)
{
    const auto gain = juce::Decibels::decibelsToGain ((double) levelDb, (double) decibelFloor);
    return (float) juce::Decibels::gainToDecibels (follower.process (gain), (double) decibelFloor);
}

/** A polled value clamped to its range; one that is no number counts as the lowest. */
float polled (const IOMeter::Supplier& supplier, float offset, float lowest, float highest)
{
    // The offset is added before the test, so the sum is what gets checked. jlimit alone would let
    // NaN through, because its comparisons with NaN are false. Infinity of either sign also gives
    // lowest, not highest.
    const float v = supplier != nullptr ? supplier() + offset : lowest;
    return std::isfinite (v) ? juce::jlimit (lowest, highest, v) : lowest;
}

void drawFrame (juce::Graphics& g, const ArtworkFrames& frames, int index, juce::Rectangle<float> area)
{
    frames.draw (g, index, area);
}
} // namespace

IOMeter::IOMeter (PluginProcessor& p, Supplier inputPeak, Supplier inputLevel, Supplier outputPeak,
                  Supplier outputLevel, Supplier gainReduction1, Supplier gainReduction2)
    : processor (&p),
      inputPeakSupplier (std::move (inputPeak)),
      inputLevelSupplier (std::move (inputLevel)),
      outputPeakSupplier (std::move (outputPeak)),
      outputLevelSupplier (std::move (outputLevel)),
      gr1Supplier (std::move (gainReduction1)),
      gr2Supplier (std::move (gainReduction2))
{
    inputFollower = std::make_unique<EnvelopeFollower>();
    outputFollower = std::make_unique<EnvelopeFollower>();
    // Made once here; applyMode rebuilds the other strips but leaves this one as it is.
    driveFrames = ArtworkFrames (Artwork::Picture::vuDrive, theme, driveFrameCount);

    for (auto* readout : { &inputLevelHold, &outputLevelHold, &inputPeakHold, &outputPeakHold })
    {
        readout->reset ((double) rampSampleRate, holdRampSeconds);
        // Starting at the floor lets the first reading count as a rise, whatever its value in
        // range.
        readout->setCurrentAndTargetValue (floorDb);
    }

    pacedTimers.startTimer (pollTimer, pollIntervalMs);
    addAndMakeVisible (interior);
    // Builds the strips for the mode the member starts with, so there is something to paint before
    // the stored choice arrives.
    applyMode();

    modeSelector.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    modeSelector.setRange (vuFace, gainReductionFace, 1.0);
    modeSelector.setLookAndFeel (&modeSelectorLAF);
    modeSelector.addListener (this);
    addAndMakeVisible (modeSelector);

    // Restored later through the listener, which stores it again.
    const int stored = juce::jmax (0, StoredSettings::readChoice (*processor, ids::ioMeterMode));
    // A Slider notifies only when its value changes, so a stored choice equal to the current one
    // calls no listener and the faces built by applyMode above stay. A value beyond the last face
    // is limited by the slider's range.
    modeSelector.setValue (stored, juce::sendNotificationAsync);

    // The followers are stepped once per poll although they are given rampSampleRate, so their
    // times count polls and not real time. At 44100 Hz an attack of 0.5 is about 80 microseconds,
    // or 3.5 steps; the release of 0.7 is about 4.9 steps.
    for (auto* follower : { inputFollower.get(), outputFollower.get() })
    {
        follower->setSampleRate ((double) rampSampleRate);
        follower->attackTime = followerAttack;
        follower->releaseTime = followerRelease;
        follower->updateCoefficients();
    }
}

IOMeter::~IOMeter()
{
    // The slider must let go of this listener and of modeSelectorLAF before the members are
    // destroyed, as it holds plain pointers to both.
    modeSelector.removeListener (this);
    modeSelector.setLookAndFeel (nullptr);
}

bool IOMeter::isStereo() const { return mainInputChannelCount (*processor) >= 2; }

void IOMeter::applyMode()
{
    // Any theme value other than the bright one is taken as dark.
    const int t = theme == Artwork::brightTheme ? Artwork::brightTheme : Artwork::darkTheme;

    if (mode == vuFace || mode == gainReductionFace)
        background = ArtworkFrames (mode == vuFace ? Artwork::Picture::vuFace : Artwork::Picture::vuFaceGainReduction, t, 1);

    // Nothing is decoded here: each frame when a paint first shows it.
    inputNeedleFrames = ArtworkFrames (Artwork::Picture::vuNeedleIn, t, needleFrameCount);
    outputNeedleFrames = ArtworkFrames (Artwork::Picture::vuNeedleOut, t, needleFrameCount);
    grNeedleFrames = ArtworkFrames (Artwork::Picture::vuNeedleGainReduction, t, gainReductionNeedleFrameCount);
    // Remembers the channel count the scale strip was chosen for; timerCallback compares it with
    // the current one and comes back here when they differ.
    scaleShowsStereo = isStereo();
    // Two frames, one per face: paint draws frame 0 on the VU face and frame 1 on the
    // gain-reduction face.
    scaleFrames = ArtworkFrames (scaleShowsStereo ? Artwork::Picture::vuScaleStereo : Artwork::Picture::vuScaleMono, t, 2);
    inputLedFrames = ArtworkFrames (Artwork::Picture::vuLedIn, t, ledFrameCount);
    outputLedFrames = ArtworkFrames (Artwork::Picture::vuLedOut, t, ledFrameCount);
    // The last snapshot belongs to the old strips and perhaps another face. Clearing this keeps it
    // from being compared with a new one and makes the next poll take a fresh snapshot.
    shownKnown = false;

    // The face selector has a picture per theme too.
    modeSelectorLAF.theme = t;
    modeSelectorLAF.loadImagesForStyle (modeSelectorLAF.getStyle());
    placeInterior();
    repaint();
}

void IOMeter::placeInterior()
{
    // The result depends on both the background strip and the meter's size, so applyMode calls
    // this after choosing the background and resized calls it for new bounds.
    interior.setBounds (background.opaqueInterior (0, getLocalBounds().toFloat()));
}

void IOMeter::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &modeSelector)
        return;

    // The extra value is stored as the face number plus one, so face 0 is written as 1.0. mode has
    // to be set before applyMode, which chooses the background by it.
    const double value = modeSelector.getValue();
    mode = (int) value;
    processor->setExtraValue (value + 1.0, ids::ioMeterMode, product::extraType);
    processor->viewUpdatePending = true;
    applyMode();
}

// Rises at once and falls late. A value at or above the read-out moves it up and restarts the hold
// timer, so a steady level keeps renewing its hold. A lower value changes nothing until the timer
// has set holdExpired; from then on each poll brings the read-out closer. With -6 shown and -10
// coming in, -6 stays for holdMs after the last poll that reached it, then the read-out goes down
// towards -10.
void IOMeter::updateHold (juce::SmoothedValue<float>& readout, float value, int& holdExpired, int holdTimer,
                          int holdMs)
{
    if (value >= readout.getCurrentValue())
    {
        readout.setTargetValue (value);
        // The ramp moves only through these skip calls, once per poll, so riseSteps and fallSteps
        // set the speed of each direction.
        readout.skip (riseSteps);
        holdExpired = 0;
        startTimer (holdTimer, holdMs);
    }
    else if (holdExpired != 0)
    {
        readout.setTargetValue (value);
        readout.skip (fallSteps);
    }
}

// Serves the poll timer and the six hold timers. The order within a poll matters: readings first,
// then holds and needles, and the comparison last, since it looks at the values the earlier steps
// have just changed.
void IOMeter::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollTimer:
            inputPeakDb = polled (inputPeakSupplier, peakOffsetDb, floorDb, ceilingDb);
            inputLevelDb = polled (inputLevelSupplier, 0.0f, floorDb, ceilingDb);
            updateHold (inputPeakHold, inputPeakDb, inputPeakExpired, inputPeakHoldTimer, inputHoldMs);
            updateHold (inputLevelHold, inputLevelDb, inputLevelExpired, inputLevelHoldTimer, inputHoldMs);

            outputPeakDb = polled (outputPeakSupplier, peakOffsetDb, floorDb, ceilingDb);
            outputLevelDb = polled (outputLevelSupplier, 0.0f, floorDb, ceilingDb);
            updateHold (outputPeakHold, outputPeakDb, outputPeakExpired, outputPeakHoldTimer, outputHoldMs);
            updateHold (outputLevelHold, outputLevelDb, outputLevelExpired, outputLevelHoldTimer, outputHoldMs);

            // Reductions are positive, so their lowest value, 0, also stands in for a bad reading.
            gr1 = polled (gr1Supplier, 0.0f, 0.0f, gainReductionLimitDb);
            gr2 = polled (gr2Supplier, 0.0f, 0.0f, gainReductionLimitDb);
            updateHold (gr1Hold, gr1, gr1Expired, gr1HoldTimer, gainReductionHoldMs);
            updateHold (gr2Hold, gr2, gr2Expired, gr2HoldTimer, gainReductionHoldMs);

            // The needles follow the peaks through the followers once per poll,
            // so that extra repaints (an overlapping window) do not speed them up.
            inputNeedleDb = throughFollower (*inputFollower, inputPeakDb);
            outputNeedleDb = throughFollower (*outputFollower, outputPeakDb);
            // The host may change the input between mono and stereo at any time;
            // the scale's read-out windows follow at once.
            if (isStereo() != scaleShowsStereo)
                applyMode();

            // Formatting the read-outs costs more than comparing what they are made of.
            if (const auto inputs = shownInputs(); ! shownKnown || inputs != lastShownInputs)
            {
                // Floats are compared exactly, so the smallest movement gets through here;
                // showChanges then drops those that alter no frame, text or colour.
                lastShownInputs = inputs;
                showChanges();
            }
            break;

        // Hold timers fire once: each stops itself and only sets its flag, and the next poll
        // begins the fall. updateHold starts the timer again at the next rise.
        case inputPeakHoldTimer:   stopTimer (timerId); inputPeakExpired = 1; break;
        case outputPeakHoldTimer:  stopTimer (timerId); outputPeakExpired = 1; break;
        case inputLevelHoldTimer:  stopTimer (timerId); inputLevelExpired = 1; break;
        case outputLevelHoldTimer: stopTimer (timerId); outputLevelExpired = 1; break;
        case gr1HoldTimer:         stopTimer (timerId); gr1Expired = 1; break;
        case gr2HoldTimer:         stopTimer (timerId); gr2Expired = 1; break;
        default: break;
    }
}

void IOMeter::resized()
{
    placeInterior();
    const auto w = (float) getWidth(), h = (float) getHeight();
    needleArea = { 0.14f * w, 0.2f * h, 0.769f * w, 0.48f * h };
    driveArea = { 0.17f * w, 0.25f * h, 0.66f * w, 0.22f * h };

    // The selector's place is given in the main view's design units.
    float parentWidth = 0.0f, parentHeight = 0.0f;
    // The parent's size is read only here, so it has to be set before the meter is resized.
    // Without a parent the whole desktop takes its place.
    if (auto* parent = getParentComponent())
    {
        parentWidth = (float) parent->getWidth();
        parentHeight = (float) parent->getHeight();
    }
    else
    {
        const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
        parentWidth = (float) area.getWidth();
        parentHeight = (float) area.getHeight();
    }

    // The meter's own size cancels out below: w * 205 / scaleX equals 205 * parentWidth / (2 *
    // 962). A parent 962 wide therefore puts the selector at x = 102 with a width of 37, both cut
    // down from halves.
    scaleX = parentWidth > 0.0f ? 2.0f * w / parentWidth * viewDesignWidth : 0.0f;
    scaleY = parentHeight > 0.0f ? 2.0f * h / parentHeight * (float) processor->designHeight : 0.0f;
    // Both scales are divisors below, and converting an infinite or NaN quotient to int is
    // undefined.
    if (! (scaleX > 0.0f && scaleY > 0.0f && std::isfinite (scaleX) && std::isfinite (scaleY)))
        return; // an empty meter or parent: nothing to place

    modeSelector.setBounds ((int) (w * 205.0f / scaleX), (int) (h * 340.0f / scaleY), (int) (w * 75.0f / scaleX),
                            (int) (h * 39.0f / scaleY));
    // Comes after setBounds because it passes on the size as cut to whole pixels.
    modeSelectorLAF.setMeterSizes ((float) modeSelector.getWidth(), (float) modeSelector.getHeight(), 0, 0, 0, 0);
}

int IOMeter::vuFrameFor (float levelDb, int lastFrame)
{
    // Maps floorDb to 0 and 0 dB to 1, with louder levels held at the last frame. A level halfway
    // down to floorDb gives 0.5, which vuLaw then bends.
    const float p = (juce::jlimit (floorDb, 0.0f, levelDb) - floorDb) / -floorDb;
    return nearest ((float) lastFrame * std::pow (p, vuLaw));
}

int IOMeter::gainReductionFrameFor (float reductionDb)
{
    // The square root spreads small reductions over more of the strip: 6.25 dB is a quarter of the
    // range but already stands at half of the frames. From 25 dB on the last frame stays.
    const float p = juce::jlimit (0.0f, gainReductionNeedleRangeDb, reductionDb) / gainReductionNeedleRangeDb;
    return nearest ((float) (gainReductionNeedleFrameCount - 1) * std::sqrt (p));
}

float IOMeter::getDriveDb() const
{
    // Builds on the follower's output and not on the raw peak, so the drive picture moves with the
    // input needle.
    return inputNeedleDb + processor->mirror (Mirror::txIn);
}

juce::Rectangle<int> IOMeter::textBox (float x, float y, float w, float h) const
{
    // Boxes are given in the meter's own design units, not the main view's. At twice the design
    // size, 50, 30, 150, 22 becomes 100, 60, 300, 44; fractions are cut off.
    const double sx = getWidth() / (double) designWidth, sy = getHeight() / (double) designHeight;
    return { (int) (sx * x), (int) (sy * y), (int) (sx * w), (int) (sy * h) };
}

juce::Font IOMeter::readoutFont (juce::Rectangle<int> box) const
{
    // One text size for the meter, except where a box is lower than that: the
    // level read-outs' boxes are, and their text must stay inside the windows
    // the face draws for them (and clear of the LED columns just below).
    juce::Font font (baseFontHeight);
    font.setHorizontalScale (fontHorizontalScale);
    // A box 22 pixels high allows text of 17.6 pixels and one of 46 allows 36.8; the share of the
    // meter's height applies when it is smaller. The limit below keeps the height above zero for
    // an empty meter.
    const float height = juce::jmin (textHeightRatio * (float) getHeight(), readoutBoxFill * (float) box.getHeight());
    font.setHeight (juce::jlimit (0.1f, 10000.0f, height));
    return font;
}

// paint and repaintChanges both take their boxes from here, so a changed text is invalidated where
// it is drawn.
juce::Rectangle<int> IOMeter::readoutBox (Readout r) const
{
    switch (r)
    {
        case Readout::inputLevel:  return textBox (50, 30, 150, 22);
        case Readout::outputLevel: return textBox (750, 30, 150, 22);
        case Readout::leftPeak:    return textBox (273, 287, 170, 46);
        case Readout::rightPeak:   return textBox (607, 287, 170, 46);
        case Readout::centrePeak:  return textBox (400, 287, 170, 46);
    }
    return {};
}

juce::Rectangle<float> IOMeter::pictureBox (float x, float y, float w, float h) const
{
    // Unlike textBox this keeps fractions, since pictures are drawn into float areas.
    const float sx = (float) getWidth() / designWidth, sy = (float) getHeight() / designHeight;
    return { sx * x, sy * y, sx * w, sy * h };
}

void IOMeter::showChanges()
{
    if (auto shown = currentlyShown(); ! shownKnown)
    {
        lastShown = std::move (shown);
        shownKnown = true;
        repaint();
    }
    else if (! (shown == lastShown))
    {
        // Needs both snapshots, so it runs before the new one is moved into lastShown.
        repaintChanges (lastShown, shown);
        lastShown = std::move (shown);
    }
}

// Has to hold every value currentlyShown reads. One left out could change without a repaint,
// because the poll calls showChanges only when this array differs.
std::array<float, 14> IOMeter::shownInputs() const
{
    return { (float) mode, isStereo() ? 1.0f : 0.0f, getDriveDb(), outputNeedleDb, inputNeedleDb, gr1,
             inputPeakHold.getCurrentValue(), outputPeakHold.getCurrentValue(), gr1Hold.getCurrentValue(),
             gr2Hold.getCurrentValue(), inputLevelHold.getCurrentValue(), outputLevelHold.getCurrentValue(),
             inputLevelDb, outputLevelDb };
}

IOMeter::Shown IOMeter::currentlyShown() const
{
    // Mirrors paint(): the same frames, texts and colour rules.
    Shown s;
    // Slot numbers are the same as in drawReadout: 0 and 1 are the lower read-outs, 2 and 3 the
    // levels. Each slot has one bit in warnings, so a red slot 2 sets the value 4.
    const auto text = [&s] (int slot, float value, int decimals, bool warn)
    {
        s.texts[(size_t) slot] = FixedText::of (value, decimals);
        s.warnings |= warn ? 1 << slot : 0;
    };

    if (mode == vuFace)
    {
        s.frames = { vuFrameFor (getDriveDb(), driveFrameCount - 1), vuFrameFor (outputNeedleDb, needleFrameCount - 1),
                     vuFrameFor (inputNeedleDb, needleFrameCount - 1), 0, 0 };
        const float inPeak = inputPeakHold.getCurrentValue(), outPeak = outputPeakHold.getCurrentValue();
        text (0, inPeak, 2, inPeak >= warningDb);
        text (1, outPeak, 2, outPeak >= warningDb);
    }
    else if (mode == gainReductionFace)
    {
        // The second entry is the channel count and no frame number; keeping it here makes a
        // change between mono and stereo count as a visible one.
        s.frames = { gainReductionFrameFor (gr1), isStereo() ? 1 : 0, 0, 0, 0 };
        text (0, gr1Hold.getCurrentValue(), 2, false);
        text (1, gr2Hold.getCurrentValue(), 2, false);
    }
    s.frames[3] = vuFrameFor (inputLevelDb, ledFrameCount - 1);
    s.frames[4] = vuFrameFor (outputLevelDb, ledFrameCount - 1);
    // The number is the held level but the colour follows the current one, so the text can turn
    // white again while a high value is still held. The peak read-outs above judge the held value
    // itself.
    text (2, inputLevelHold.getCurrentValue(), 1, inputLevelDb >= warningDb);
    text (3, outputLevelHold.getCurrentValue(), 1, outputLevelDb >= warningDb);
    return s;
}

void IOMeter::repaintChanges (const Shown& before, const Shown& after)
{
    // The areas where paint() draws each item; a changed item repaints its own.
    // Text may spill a little past its box when antialiased.
    const auto boxOfSlot = [this] (int slot)
    {
        if (slot == 0)
            return readoutBox (mode == gainReductionFace && ! isStereo() ? Readout::centrePeak : Readout::leftPeak);
        if (slot == 1)
            return readoutBox (Readout::rightPeak);
        return readoutBox (slot == 2 ? Readout::inputLevel : Readout::outputLevel);
    };
    // VU face: drive, output needle, input needle; gain-reduction face: the
    // needle, then the channel count, which moves the read-outs.
    const bool vu = mode == vuFace;
    // The entries stand in the order of Shown::frames, as do the strips below; the three lists
    // have to be changed together.
    const std::array<juce::Rectangle<float>, 5> frameAreas { vu ? driveArea : needleArea,
                                                            vu ? needleArea : getLocalBounds().toFloat(),
                                                            needleArea, pictureBox (50, 50, 25, 200),
                                                            pictureBox (880, 50, 25, 200) };
    // A strip's frame repaints where the old or the new frame has any light:
    // a needle that moves a little repaints a little.
    const std::array<const ArtworkFrames*, 5> strips { vu ? &driveFrames : &grNeedleFrames,
                                                       vu ? &outputNeedleFrames : nullptr,
                                                       vu ? &inputNeedleFrames : nullptr,
                                                       &inputLedFrames, &outputLedFrames };
    for (size_t i = 0; i < after.frames.size(); ++i)
        if (after.frames[i] != before.frames[i])
        {
            // The old light has to be erased and the new one drawn, hence the union of both. On
            // the gain-reduction face entry 1 has no strip, so a changed channel count repaints
            // the whole meter.
            if (const auto* strip = strips[i])
                repaint (strip->litAreaWithin (before.frames[i], frameAreas[i])
                             .getUnion (strip->litAreaWithin (after.frames[i], frameAreas[i])));
            else
                repaint (frameAreas[i].getSmallestIntegerContainer().expanded (1));
        }

    // The exclusive or finds slots whose colour alone changed: warnings going from 4 to 0 repaints
    // slot 2 even when its text is the same.
    for (int slot = 0; slot < (int) after.texts.size(); ++slot)
        if (after.texts[(size_t) slot] != before.texts[(size_t) slot] || ((after.warnings ^ before.warnings) & (1 << slot)) != 0)
            repaint (boxOfSlot (slot).expanded (3));
}

// Draws from back to front, so the input needle lies over the output needle and the scale over
// both. Frames are worked out anew here, which lets a repaint asked for from elsewhere show the
// current values too.
void IOMeter::paint (juce::Graphics& g)
{
    background.draw (g, 0, getLocalBounds().toFloat());

    const auto scaleBox = pictureBox (180, 287, 600, 46);

    if (mode == vuFace)
    {
        drawFrame (g, driveFrames, vuFrameFor (getDriveDb(), driveFrameCount - 1), driveArea);
        drawFrame (g, outputNeedleFrames, vuFrameFor (outputNeedleDb, needleFrameCount - 1), needleArea);
        drawFrame (g, inputNeedleFrames, vuFrameFor (inputNeedleDb, needleFrameCount - 1), needleArea);
        drawFrame (g, scaleFrames, 0, scaleBox);

        const float inPeak = inputPeakHold.getCurrentValue(), outPeak = outputPeakHold.getCurrentValue();
        drawReadout (g, 0, inPeak, 2, readoutBox (Readout::leftPeak), inPeak >= warningDb);
        drawReadout (g, 1, outPeak, 2, readoutBox (Readout::rightPeak), outPeak >= warningDb);
    }
    else if (mode == gainReductionFace)
    {
        drawFrame (g, grNeedleFrames, gainReductionFrameFor (gr1), needleArea);
        drawFrame (g, scaleFrames, 1, scaleBox);

        // In mono the single reduction sits in the centre box and slot 1 is not drawn.
        const bool stereo = isStereo();
        drawReadout (g, 0, gr1Hold.getCurrentValue(), 2, readoutBox (stereo ? Readout::leftPeak : Readout::centrePeak), false);
        if (stereo)
            drawReadout (g, 1, gr2Hold.getCurrentValue(), 2, readoutBox (Readout::rightPeak), false);
    }

    drawReadout (g, 2, inputLevelHold.getCurrentValue(), 1, readoutBox (Readout::inputLevel), inputLevelDb >= warningDb);
    drawReadout (g, 3, outputLevelHold.getCurrentValue(), 1, readoutBox (Readout::outputLevel), outputLevelDb >= warningDb);

    drawFrame (g, inputLedFrames, vuFrameFor (inputLevelDb, ledFrameCount - 1), pictureBox (50, 50, 25, 200));
    drawFrame (g, outputLedFrames, vuFrameFor (outputLevelDb, ledFrameCount - 1), pictureBox (880, 50, 25, 200));
}

void IOMeter::drawReadout (juce::Graphics& g, int slot, float value, int decimals, juce::Rectangle<int> box, bool warn)
{
    // What drawFittedText would draw, without laying the text out again (nor
    // looking its layout up among every text drawn) while it stays the same.
    if (box.isEmpty() || ! g.clipRegionIntersects (box))
        return;

    // Each slot keeps its laid-out glyphs with the text, box and font they were made from. Both
    // faces share slots 0 and 1, so the box belongs to the comparison: the same number may move to
    // another place.
    auto& r = readoutTexts[(size_t) slot];
    const auto text = FixedText::of (value, decimals);
    const auto font = readoutFont (box);
    if (text != r.text || box != r.box || font != r.font)
    {
        r.text = text;
        r.box = box;
        r.font = font;
        // addFittedText appends, so without this the old text would be drawn under the new one.
        r.glyphs.clear();
        r.glyphs.addFittedText (font, text.toString(), (float) box.getX(), (float) box.getY(), (float) box.getWidth(),
                                (float) box.getHeight(), juce::Justification::centred, 1, 0.0f);
    }
    g.setFont (font);
    // The colour is set at each draw and is no part of the kept layout, so a warning can come or
    // go without a new one.
    g.setColour (warn ? juce::Colours::red : juce::Colours::white);
    r.glyphs.draw (g);
}
