#pragma once

#include "gui/ArtworkFrames.h"
#include "gui/ButtonLAF.h"
#include "gui/CrossMovement.h"
#include "gui/ExtraComponent.h"
#include "gui/FramePacedTimers.h"
#include "gui/GRMeter.h"
#include "gui/IOMeter.h"
#include "gui/SliderLAF.h"
#include "gui/TransitionComponent.h"
#include "gui/ZSlider.h"
#include "gui/ZToggleButton.h"
#include "presets/ZPresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PluginProcessor;

/** The main view: every control of the plug-in with its look-and-feel, bound
    to its parameter; the meters; the animated sheen; the fade overlay that the
    editor runs for the compact-view switch; and the pictures of the current
    theme and view. Laid out on a grid of half units (1924 wide, twice the
    design height tall), in the full or the compact arrangement.

    Each control is declared right after its own look-and-feel, so that it is
    destroyed first. Controls are named after their parameter identifiers, so
    the editor can tell the host which parameter lies under the mouse.

    Message thread only. The processor outlives the view. */
class Y52GUI : public juce::AudioProcessorEditor,
               public juce::Button::Listener,
               public juce::Slider::Listener,
               public juce::MultiTimer
{
public:
    enum TimerIds { refreshTimer = 0, fastTimer = 4 };
    static constexpr int refreshIntervalMs = 100, fastIntervalMs = 30;
    static constexpr double designWidth = 962.0, fullDesignHeight = 411.0, compactDesignHeight = 281.0;

    explicit Y52GUI (PluginProcessor&);
    ~Y52GUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerId) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Chooses dark or bright from the global option and the theme toggle,
        loads the theme's pictures for the current view, hands the theme to every
        themed look-and-feel and meter, sets the design height and shows the
        controls of the current view. Does not lay out. */
    void applyTheme();

    /** Writes the view's size into the state ("gq_y52_width", "gq_y52_height")
        and asks the host to take note. */
    void storeSizeInState();

    bool isCompact() const { return compactToggle.getToggleState(); }

    /** Set by an owner that runs the compact switch behind its fade: a click on
        the compact toggle then leaves the new view's pictures, visibility and
        knob styles to the owner, which applies them (applyTheme) while the fade
        covers the window, so that no mixed frame of the two views is ever shown. */
    bool compactSwitchRunByOwner = false;

    /** Puts a stepped slider on a step (asynchronous notification) and
        refreshes its knob's value text. */
    void syncStepSlider (ZSlider& stepSlider, ZSlider& knob, int stepIndex);

    /** Mouse event kinds for forwardMouseEvent. */
    enum MouseKind { mouseKindMove = 0, mouseKindExit, mouseKindEnter, mouseKindDown, mouseKindUp };

    /** Gain reduction (dB) of the side-chain limiters that lights the limiter LED. */
    float limiterActivity() const { return sideChainLimiterReduction != nullptr ? sideChainLimiterReduction() : 0.0f; }

    // Where limiterActivity comes from: the processor; tests replace it.
    std::function<float()> sideChainLimiterReduction;

    // Source of the modifier keys that the Ctrl+Alt disabling reads; tests replace it.
    std::function<juce::ModifierKeys()> currentModifiers = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };

    //==========================================================================
    // Members in declaration order; public to the editor (and to tests).
    ArtworkFrames backgroundImage;   // drawn by the editor
    TransitionComponent transition;
    PluginProcessor& processor;

    LAFs::ButtonLAF themeToggleLAF { 27, false };
    ZToggleButton themeToggle;
    LAFs::ButtonLAF stepButtonLAF { 0, false };
    ZToggleButton infoDumpToggle;
    LAFs::ButtonLAF bypassToggleLAF { 2, false };
    ZToggleButton bypassToggle { "gq_y52_bypass_btn" };
    LAFs::ButtonLAF phaseFlipToggleLAF { 3, false };
    ZToggleButton phaseFlipToggle { "gq_y52_phaseflip_btn" };
    LAFs::ButtonLAF oversamplingToggleLAF { 4, false };
    ZToggleButton oversamplingToggle { "gq_y52_os_btn" };
    LAFs::SliderLAF oversamplingTypeSliderLAF { 10, true, false };
    ZSlider oversamplingTypeSlider { "gq_y52_ostype_sldr" };
    LAFs::SliderLAF overdriveSliderLAF { 20, false, false };
    ZSlider overdriveSlider { "gq_y52_overdrive_sldr" };
    LAFs::ButtonLAF scHpfFeelToggleLAF { 20, false };
    ZToggleButton scHpfFeelToggle { "gq_y52_schpffeel_btn" };
    LAFs::ButtonLAF ratioFeelToggleLAF { 20, false };
    ZToggleButton ratioFeelToggle { "gq_y52_ratiofeel_btn" };
    ZPresetManager presetManager;
    LAFs::ButtonLAF compareToggleLAF { 7, false };
    ZToggleButton compareToggle;
    LAFs::ButtonLAF copyToggleLAF { 8, true };
    ZToggleButton copyToggle;
    LAFs::ButtonLAF storeSizeToggleLAF { 16, true };
    ZToggleButton storeSizeToggle;
    LAFs::SliderLAF attackStepSliderLAF { 0, false, false };
    ZSlider attackStepSlider { "pAttackStpSldr" };
    LAFs::SliderLAF attackSliderLAF { 16, false, false };
    ZSlider attackSlider { "gq_y52_attack_sldr" };
    LAFs::SliderLAF releaseStepSliderLAF { 0, false, false };
    ZSlider releaseStepSlider { "pReleaseStpSldr" };
    LAFs::SliderLAF releaseSliderLAF { 17, false, false };
    ZSlider releaseSlider { "gq_y52_release_sldr" };
    LAFs::SliderLAF thresholdSliderLAF { 18, false, false };
    ZSlider thresholdSlider { "gq_y52_threshold_sldr" };
    LAFs::SliderLAF ratioSliderLAF { 19, false, false };
    ZSlider ratioSlider { "gq_y52_ratio_sldr" };
    LAFs::SliderLAF kneeSliderLAF { 28, false, false };
    ZSlider kneeSlider { "gq_y52_knee_sldr" };
    LAFs::SliderLAF limiterSliderLAF { 29, false, false };
    ZSlider limiterSlider { "gq_y52_limiter_sldr" };
    LAFs::SliderLAF inputSliderLAF { 21, false, false };
    ZSlider inputSlider { "gq_y52_input_sldr" };
    LAFs::SliderLAF trimOutSliderLAF { 22, false, false };
    ZSlider trimOutSlider { "gq_y52_trimout_sldr" };
    LAFs::SliderLAF txGainSliderLAF { 23, false, false };
    ZSlider txGainSlider { "gq_y52_txgain_sldr" };
    LAFs::SliderLAF mixSliderLAF { 26, false, false };
    ZSlider mixSlider { "gq_y52_mix_sldr" };
    LAFs::SliderLAF cleanOutSliderLAF { 25, false, false };
    ZSlider cleanOutSlider { "gq_y52_cleanout_sldr" };
    LAFs::SliderLAF scHpfFreqSliderLAF { 30, false, false };
    ZSlider scHpfFreqSlider { "gq_y52_schpf_freq_sldr" };
    LAFs::SliderLAF psiSliderLAF { 27, false, false };
    ZSlider psiSlider { "gq_y52_psi_sldr" };
    LAFs::SliderLAF linkSliderLAF { 24, false, false };
    ZSlider linkSlider { "gq_y52_link_sldr" };
    LAFs::SliderLAF linkStepSliderLAF { 0, false, false };
    ZSlider linkStepSlider { "pLinkStepSldr" };
    IOMeter ioMeter;
    LAFs::ButtonLAF soulToggleLAF { 21, false };
    ZToggleButton soulToggle { "gq_y52_soul_btn" };
    LAFs::ButtonLAF lookAheadToggleLAF { 22, false };
    ZToggleButton lookAheadToggle { "gq_y52_lookahead_btn" };
    LAFs::ButtonLAF sideChainToggleLAF { 6, false };
    ZToggleButton sideChainToggle { "gq_y52_sc_btn" };
    LAFs::ButtonLAF stepControlToggleLAF { 23, false };
    ZToggleButton stepControlToggle { "gq_y609_stepcont_btn" };
    LAFs::ButtonLAF limitClipLedLAF { 0, false };
    ZToggleButton limitClipLed { "gq_y52_lmtclpled_btn" };
    LAFs::ButtonLAF linkStepControlToggleLAF { 23, false };
    ZToggleButton linkStepControlToggle { "gq_y609_linkstepcont_btn" };
    meters::GRMeter outputGainReductionMeter;
    meters::GRMeter compressorGainReductionMeter;
    LAFs::SliderLAF outputModeSliderLAF { 33, true, false };
    ZSlider outputModeSlider { "gq_y52_bwlimitermode_sldr" };
    LAFs::SliderLAF outputThresholdSliderLAF { 14, false, true };
    ZSlider outputThresholdSlider { "gq_y52_bwlimiterthr_sldr" };
    LAFs::SliderLAF outputReleaseSliderLAF { 15, false, true };
    ZSlider outputReleaseSlider { "gq_y52_bwlimiterrls_sldr" };
    LAFs::SliderLAF clipKneeSliderLAF { 34, false, true };
    ZSlider clipKneeSlider { "gq_y52_clpknee_sldr" };
    LAFs::ButtonLAF hissToggleLAF { 17, false };
    ZToggleButton hissToggle;
    juce::Array<juce::Rectangle<float>> ledAreas;
    ArtworkFrames outputModeLedFrames;
    ArtworkFrames limiterLedFrames;
    LAFs::SliderLAF hammerSliderLAF { 31, true, false };
    ZSlider hammerSlider { "gq_y609_hammer_sldr" };
    LAFs::ButtonLAF subToggleLAF { 25, false };
    ZToggleButton subToggle;
    LAFs::ButtonLAF compactToggleLAF { 26, false };
    ZToggleButton compactToggle;
    ArtworkFrames monoOverlayImage;
    CrossMovement inputCleanOutLink { inputSlider, cleanOutSlider };
    CrossMovement txGainCleanOutLink { txGainSlider, cleanOutSlider };
    // What the LEDs showed when the fast timer last asked for their repaint.
    std::array<float, 3> shownLedState { -1.0f, -1.0f, -1.0f };
    ExtraComponent extra { [] { return 0.0f; } };
    juce::OwnedArray<juce::ToggleButton> ratioStepButtons;
    juce::OwnedArray<juce::ToggleButton> kneeStepButtons;
    // The 34 parameter bindings; the destructor ends them before anything else.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;

private:
    void setupSlider (ZSlider&, LAFs::SliderLAF&, int callChange);
    void setupToggle (juce::Button&, LAFs::ButtonLAF&, int callClick);
    void createStepButtons (juce::OwnedArray<juce::ToggleButton>& row, const juce::String& name, const float* table,
                            int tableSize);
    void createAttachments();

    // Layout on the half-unit grid: x, y, w, h in half units; a to d as the look-and-feels take them.
    void placeComponent (float x, float y, float w, float h, juce::Component&);
    void placeSlider (float x, float y, float w, float h, ZSlider&, LAFs::SliderLAF&, float a = 0, float b = 0,
                      float c = 0, float d = 0);
    void placeButton (float x, float y, float w, float h, juce::Button&, LAFs::ButtonLAF&, float a = 0, float b = 0,
                      float c = 0, float d = 0);
    void placeKneeButtons();
    void placeRatioButtons();
    void setDragExtent (ZSlider&);
    juce::Rectangle<float> toPixels (juce::Rectangle<float> halfUnits) const;
    void applyViewDependentKnobs();
    void applyVisibility();

    void switchCompareSide();
    void lockSliderPair (juce::Component& first, juce::Component& second);
    void unlockSliderPair (juce::Component& first, juce::Component& second);
    void setPairEnabled (juce::Component& first, juce::Component& second, bool enabled);
    void forwardMouseEvent (juce::Component& lookAndFeelComponent, int kind);
    void forwardStepSliderEvent (const juce::MouseEvent&, int kind);
    bool isStereoInput() const;

    juce::ModifierKeys tickModifiers;   // the keys held at the latest refresh tick
    bool laidOutForStereo = true;       // the input the top row was last laid out for

    // The periodic timers, run from the window's frame clock while there is a window.
    FramePacedTimers pacedTimers { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Y52GUI)
};
