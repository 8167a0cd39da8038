#pragma once

#include "gui/ArtworkCache.h"
#include "gui/ButtonLAF.h"
#include "gui/FramePacedTimers.h"
#include "gui/VersionWindowGui.h"
#include "gui/Y52GUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

class PluginProcessor;

/** The plug-in's editor window. It holds the main view, the settings button
    with its menu (about box, user guides, global theme, default size) and the
    about box. It lays everything out in a design space 962 units wide and 411
    (full view) or 281 (compact view) tall, opens at the stored width, keeps a
    fixed aspect ratio within the displays' work areas, and switches between the
    views behind a fade. A 30 ms timer shows and hides the about box and the
    stereo-only Hiss switch.

    Message thread only; created by the processor, destroyed before it. */
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer
{
public:
    static constexpr int pollTimerId = 4, pollIntervalMs = 30;
    static constexpr int designWidth = 962;
    static constexpr float displayShare = 0.9f;   // of the displays' work area, at most

    // Settings menu result codes.
    enum MenuId
    {
        menuAbout = 1,
        menuGuidePrintEnglish = 4, menuGuidePrintGerman = 6, menuGuidePrintJapanese = 8,
        menuGuideDarkEnglish = 11, menuGuideDarkGerman = 13, menuGuideDarkJapanese = 15,
        menuSetDefaultSize = 19,
        menuThemeBright = 21, menuThemeDark = 22, menuThemePreset = 23
    };

    explicit PluginEditor (PluginProcessor&);
    ~PluginEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    int getControlParameterIndex (juce::Component&) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerId) override;

    //==========================================================================
    // Window size and views.
    struct SizeLimits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
    };

    /** Resize limits for the displays' combined work area: at least the design
        size, at most displayShare of the area (never below the minimum). */
    static SizeLimits sizeLimitsFor (juce::Rectangle<int> workArea, double designHeight);

    /** The window size for a stored width (0 or less: never stored) in a view of
        the given design height, kept within the limits at the fixed aspect ratio. */
    static juce::Point<int> sizeForStoredWidth (double storedWidth, double designHeight, double previousDesignHeight,
                                                const SizeLimits&);

    /** Where the main view goes in a window of this size: the whole window at
        the design aspect (within the truncation of the editor's own sizes),
        otherwise the largest area of the design aspect inside it, at the top and
        centred across; the editor paints the margin in the panel's colours. */
    static juce::Rectangle<int> viewAreaFor (int width, int height, double designHeight);
    juce::Rectangle<int> viewArea() const;

    void applySavedSize();
    void initialiseSize();
    void applyCompactSwitch();
    void placeOverlayWindow (juce::Component&, float y2, float w2, float h2);
    void setupSettingsButton();
    void writeVersion();
    void showMainView (bool show);

    /** After the browser made a preset file the current one: the stepped
        sliders, the stored size, the meter face and the theme follow the
        loaded state, and the modified marker is cleared. Runs from paint. */
    void refreshAfterPresetLoad();

    //==========================================================================
    // Settings menu and about box.
    juce::PopupMenu& buildSettingsMenu();
    void handleSettingsMenuResult (int id);
    void buildUserGuidePaths();
    void openUserGuide (const juce::File&);
    /** The "WARNING" dialog for a missing user guide; returns the window it opened. */
    juce::DialogWindow* showMissingFileWarning();
    void saveSizeAsDefault (float width, float height);
    void showVersionWindow();

    /** The user guide opened by a menu id; juce::File() for other ids. */
    juce::File userGuideFor (int menuId) const;

    /** Opens a document with its default application; tests replace it. */
    std::function<bool (const juce::File&)> openDocument = [] (const juce::File& f) { return f.startAsProcess(); };

    //==========================================================================
    // Members in declaration order; public to tests.
    // First in, last out: when the last editor of the process closes, the
    // decoded artwork goes with it.
    ArtworkCache::EditorUse artworkUse;
    PluginProcessor& pluginProcessor;
    Y52GUI mainView;
    juce::PopupMenu settingsMenu;
    LAFs::ButtonLAF settingsButtonLAF { 9, true };
    juce::ToggleButton settingsButton;
    juce::Image snapshot;
    juce::Colour overlayColour { juce::Colour::fromRGB (0x23, 0x23, 0x23) };
    VersionWindowGui versionWindow;
    int versionWindowRequested = 0;
    int versionWindowShown = 0;
    std::array<juce::String, 6> userGuidePaths;

private:
    void startCompactSwitch();

    /** The meter face and the theme toggle as the state holds them; the
        theme and view are applied again when the toggle changed or when asked. */
    void followStoredViewSettings (bool reapplyTheme);
    juce::Rectangle<int> workAreaOfDisplays() const;
    juce::ColourGradient marginFill (juce::Rectangle<int> viewArea) const;

    // The periodic timers, run from the window's frame clock while there is a window.
    FramePacedTimers pacedTimers { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
