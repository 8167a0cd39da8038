#pragma once

#include "gui/ArtworkFrames.h"
#include "gui/FixedText.h"
#include "gui/FramePacedTimers.h"
#include "gui/SliderLAF.h"
#include "gui/ZSlider.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The needles' ballistics (dsp/dynamics/EnvelopeFollower.h); only IOMeter.cpp
// needs its definition.
class EnvelopeFollower;

class PluginProcessor;

/** The main view's meter box: a VU face with input and output needles and a
    drive strip, peak read-outs held for a while, two LED columns with level
    read-outs, and a second face that shows the compressor's gain reduction on
    a needle. A click selector in the box switches the faces; the choice is kept
    in the state ("gq_y52_iometermode_btn", stored as face + 1).

    The meter knows nothing of the audio: every 30 ms it polls six suppliers
    (input peak, input level, output peak, output level, first and second gain
    reduction, all in dB), and repaints only when a needle, LED or strip frame
    or a read-out's text or colour changes. Message thread only; the suppliers
    read the processor's atomics. */
class IOMeter : public juce::Component,
                public juce::MultiTimer,
                public juce::Slider::Listener,
                public juce::Button::Listener
{
public:
    using Supplier = std::function<float()>;

    enum TimerIds { pollTimer = 0, inputPeakHoldTimer, outputPeakHoldTimer, inputLevelHoldTimer,
                    outputLevelHoldTimer, gr1HoldTimer, gr2HoldTimer };
    static constexpr int pollIntervalMs = 30;
    enum Face { vuFace = 0, gainReductionFace = 1 };

    IOMeter (PluginProcessor&, Supplier inputPeak, Supplier inputLevel, Supplier outputPeak,
             Supplier outputLevel, Supplier gainReduction1, Supplier gainReduction2);
    ~IOMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override {}

    /** Reloads the face and the strips for the current theme, face and input
        channel count, then repaints. The main view calls it after writing theme. */
    void applyMode();

    /** Frame of a strip of lastFrame + 1 frames for a level on the VU law:
        -60 dB the first frame, 0 dB the last, p^3.1 in between. */
    static int vuFrameFor (float levelDb, int lastFrame);
    /** Frame of the gain-reduction needle: 0 to 25 dB on a square-root law. */
    static int gainReductionFrameFor (float reductionDb);

    int getMode() const { return mode; }
    float getInputNeedleDb() const { return inputNeedleDb; }
    float getOutputNeedleDb() const { return outputNeedleDb; }
    float getDriveDb() const;
    float getInputPeakHold() const { return inputPeakHold.getCurrentValue(); }
    float getOutputPeakHold() const { return outputPeakHold.getCurrentValue(); }
    float getInputLevelHold() const { return inputLevelHold.getCurrentValue(); }
    float getOutputLevelHold() const { return outputLevelHold.getCurrentValue(); }
    float getGainReduction1Hold() const { return gr1Hold.getCurrentValue(); }
    float getGainReduction2Hold() const { return gr2Hold.getCurrentValue(); }
    const ArtworkFrames& getScaleFrames() const { return scaleFrames; }
    bool scaleIsStereo() const { return scaleShowsStereo; }

    /** The numeric read-outs: where each writes, in the meter's pixels, and the
        font it writes in (never taller than its box). */
    enum class Readout { inputLevel, outputLevel, leftPeak, rightPeak, centrePeak };
    juce::Rectangle<int> readoutBox (Readout) const;
    juce::Font readoutFont (juce::Rectangle<int> box) const;
    juce::Image getBackground() const { return background[0]; }

    /** Where the face covers every pixel of the meter (meter pixels): a child
        that is opaque there draws the meter's picture over it, so that what
        repaints inside (needles, drive, read-outs, LEDs) leaves alone whatever
        lies beneath the meter. Empty while no face is known. */
    juce::Rectangle<int> getOpaqueInterior() const { return interior.getBounds(); }

    LAFs::SliderLAF modeSelectorLAF { 32, true, false };
    ZSlider modeSelector { {} };

    int theme = 0; // 0 dark, 1 bright; written by the main view before applyMode

private:
    static constexpr float floorDb = -60.0f, ceilingDb = 12.0f;
    static constexpr float peakOffsetDb = 3.0f;  // the peak read-outs and needles sit 3 dB above the polled peak
    static constexpr float gainReductionLimitDb = 50.0f;
    static constexpr float vuLaw = 3.1f;
    static constexpr float warningDb = -3.0f;     // read-outs turn red from here up
    static constexpr int riseSteps = 300, fallSteps = 20;
    static constexpr int inputHoldMs = 1000, outputHoldMs = 800, gainReductionHoldMs = 1000;
    static constexpr int needleFrameCount = 129, gainReductionNeedleFrameCount = 141, ledFrameCount = 48,
                         driveFrameCount = 140;
    static constexpr float designWidth = 962.0f, designHeight = 411.0f;  // the meter's own drawing grid

    void updateHold (juce::SmoothedValue<float>& readout, float value, int& holdExpired, int holdTimer, int holdMs);
    juce::Rectangle<int> textBox (float x, float y, float w, float h) const;
    juce::Rectangle<float> pictureBox (float x, float y, float w, float h) const;
    bool isStereo() const;
    void placeInterior();

    /** The meter drawn within the opaque part of its face. */
    struct Interior : public juce::Component
    {
        explicit Interior (IOMeter& m) : meter (m)
        {
            setOpaque (true);
            setInterceptsMouseClicks (false, false);
        }
        void paint (juce::Graphics& g) override
        {
            // The meter's own drawing, moved by whole pixels: the same pixels.
            g.setOrigin (-getPosition());
            meter.paint (g);
        }
        IOMeter& meter;
    };

    /** A read-out's text as laid out for its box and font, kept until the text, box or font changes. */
    struct ReadoutText
    {
        FixedText text;
        juce::Font font;
        juce::Rectangle<int> box;
        juce::GlyphArrangement glyphs;
    };
    void drawReadout (juce::Graphics&, int slot, float value, int decimals, juce::Rectangle<int> box, bool warn);
    std::array<ReadoutText, 4> readoutTexts;

    /** Everything a paint shows that the polled values move: frames, read-out texts and colours. */
    struct Shown
    {
        std::array<int, 5> frames {};
        std::array<FixedText, 4> texts;
        int warnings = 0;   // one bit per read-out drawn red
        bool operator== (const Shown& o) const { return frames == o.frames && texts == o.texts && warnings == o.warnings; }
    };
    Shown currentlyShown() const;
    /** The values currentlyShown() is made of. */
    std::array<float, 14> shownInputs() const;
    /** Repaints what differs between the last shown state and the current one. */
    void showChanges();
    void repaintChanges (const Shown& before, const Shown& after);
    Shown lastShown;
    std::array<float, 14> lastShownInputs {};
    bool shownKnown = false;

    PluginProcessor* processor;
    Supplier inputPeakSupplier, inputLevelSupplier, outputPeakSupplier, outputLevelSupplier, gr1Supplier, gr2Supplier;

    float inputPeakDb = -100.0f, outputPeakDb = -100.0f;
    ArtworkFrames inputNeedleFrames, outputNeedleFrames, grNeedleFrames, scaleFrames, inputLedFrames, outputLedFrames;
    juce::SmoothedValue<float> inputLevelHold, outputLevelHold, inputPeakHold, outputPeakHold;
    int rampSampleRate = 44100;
    int inputPeakExpired = 1, outputPeakExpired = 1, inputLevelExpired = 1, outputLevelExpired = 1;
    float inputLevelDb = floorDb, outputLevelDb = floorDb;
    int mode = vuFace;
    juce::SmoothedValue<float> gr1Hold, gr2Hold;   // no ramp: they jump to each new target
    float gr1 = 0.0f, gr2 = 0.0f;
    int gr1Expired = 1, gr2Expired = 1;
    juce::Rectangle<float> needleArea;
    ArtworkFrames driveFrames;
    juce::Rectangle<float> driveArea;
    float scaleX = 10.0f, scaleY = 10.0f;
    std::unique_ptr<EnvelopeFollower> inputFollower, outputFollower;
    // The needles' levels after the followers (dB), stepped once per poll.
    float inputNeedleDb = -100.0f, outputNeedleDb = -100.0f;
    ArtworkFrames background;
    bool scaleShowsStereo = true;   // which scale picture applyMode loaded last
    Interior interior { *this };    // beneath the face selector

    // The periodic timers, run from the window's frame clock while there is a window.
    FramePacedTimers pacedTimers { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
