#include "gui/PluginEditor.h"

#include "gui/EditorTypeface.h"
#include "gui/MainInputBus.h"
#include "gui/NearestStep.h"
#include "gui/StoredSettings.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// The about box's place in design units (y, width, height, as half units).
constexpr float aboutFullY = 161.0f, aboutFullWidth = 800.0f, aboutFullHeight = 500.0f;
constexpr float aboutCompactY = 50.0f, aboutCompactWidth = 700.0f, aboutCompactHeight = 470.0f;
constexpr float aboutX = 281.0f;

// The settings button in design units.
constexpr float settingsX = 930.0f, settingsY = 2.5f, settingsWidth = 31.0f, settingsHeight = 19.0f;

// A nudge of the size after the limits change, so that the host hears of a resize.
constexpr double resizeNudge = 5.0;

constexpr float overlayOpacity = 0.2f;

// A window whose height is within this many pixels of its width's design
// height counts as having the design aspect: the editor's own sizes truncate.
constexpr double aspectTolerancePx = 2.0;

constexpr float headerDesignHeight = 24.0f; // the panels' header bar, in design units
} // namespace

PluginEditor::PluginEditor (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      pluginProcessor (p),
      mainView (p),
      versionWindow (p)
{
    // Under AAX a new instance takes the Default preset here rather than in the
    // processor, and only while its state holds no settings of the editor yet.
    const bool startsFromDefault =
        pluginProcessor.isAAX() && ! ZPresetManager::hasExtraTree (pluginProcessor.apvts.copyState());
    if (startsFromDefault)
    {
        pluginProcessor.startFromDefaultPreset();
        mainView.presetManager.restoreCurrentPresetName();
    }

    EditorTypeface::install (getLookAndFeel());
    buildUserGuidePaths();
    mainView.compactToggle.addListener (this);
    mainView.compactSwitchRunByOwner = true; // applyCompactSwitch applies the new view behind the fade
    initialiseSize();

    // The view was built from the state before the Default preset replaced it:
    // its meter face, theme and view (which initialiseSize has just set) follow.
    if (startsFromDefault)
        followStoredViewSettings (true);

    setupSettingsButton();

    addChildComponent (versionWindow);
    versionWindow.setVisible (false);

    pacedTimers.startTimer (pollTimerId, pollIntervalMs);
    // While the editor shows, the processor's periodic timers fire on its frames too.
    pacedTimers.drive (&pluginProcessor.periodicTimers());
    writeVersion();
    addAndMakeVisible (mainView);
    addMouseListener (this, true);
}

PluginEditor::~PluginEditor()
{
    settingsMenu.clear();
    juce::PopupMenu::dismissAllActiveMenus();
    pacedTimers.stopTimer (pollTimerId);
    pacedTimers.drive (nullptr);
    removeMouseListener (this);
    mainView.transition.onFullCover = nullptr;
    mainView.transition.onFadeEnd = nullptr;
    mainView.compactToggle.removeListener (this);
    settingsButton.removeListener (this);
    settingsButton.setLookAndFeel (nullptr);
}

//==============================================================================
juce::Rectangle<int> PluginEditor::workAreaOfDisplays() const
{
    return juce::Desktop::getInstance().getDisplays().getRectangleList (true).getBounds();
}

PluginEditor::SizeLimits PluginEditor::sizeLimitsFor (juce::Rectangle<int> workArea, double designHeight)
{
    SizeLimits limits;
    limits.minWidth = designWidth;
    limits.minHeight = (int) designHeight;
    limits.maxWidth = juce::jmax (limits.minWidth, (int) (displayShare * (float) workArea.getWidth()));
    limits.maxHeight = juce::jmax (limits.minHeight, (int) (displayShare * (float) workArea.getHeight()));
    return limits;
}

juce::Point<int> PluginEditor::sizeForStoredWidth (double storedWidth, double designHeight,
                                                   double previousDesignHeight, const SizeLimits& limits)
{
    if (! (storedWidth > 0.0))
        return { designWidth, juce::jlimit (limits.minHeight, limits.maxHeight, (int) previousDesignHeight) };

    // A width from a state or preset of another machine (or a damaged one) is
    // kept within what the window may become here.
    const double widestByHeight = limits.maxHeight * (double) designWidth / designHeight;
    const double widest = juce::jmax ((double) limits.minWidth, juce::jmin ((double) limits.maxWidth, widestByHeight));
    const double w = juce::jlimit ((double) limits.minWidth, widest, storedWidth);
    return { (int) w, (int) (w / designWidth * designHeight) };
}

void PluginEditor::applySavedSize()
{
    const double previousDesignHeight = pluginProcessor.designHeight;
    const double storedWidth = StoredSettings::readNumber (pluginProcessor, ids::width);

    const int storedCompact = StoredSettings::readChoice (pluginProcessor, ids::easy);
    const bool compact = (storedCompact == -1 ? 0 : storedCompact) != 0;
    mainView.compactToggle.setToggleState (compact, juce::dontSendNotification);
    pluginProcessor.designHeight = compact ? Y52GUI::compactDesignHeight : Y52GUI::fullDesignHeight;

    const auto size = sizeForStoredWidth (storedWidth, pluginProcessor.designHeight, previousDesignHeight,
                                          sizeLimitsFor (workAreaOfDisplays(), pluginProcessor.designHeight));
    setBounds (getX(), getY(), size.x, size.y);
    repaint();
}

void PluginEditor::initialiseSize()
{
    applySavedSize();
    setResizable (true, true);

    const double designHeight = pluginProcessor.designHeight;
    const auto limits = sizeLimitsFor (workAreaOfDisplays(), designHeight);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    getConstrainer()->setFixedAspectRatio (juce::jmax (0.0, designWidth / designHeight));

    if (mainView.getParentComponent() != this)
        addAndMakeVisible (mainView);

    setSize ((int) (designWidth / designHeight * resizeNudge + designWidth), (int) (designHeight + resizeNudge));

    applySavedSize();
    getConstrainer()->setFixedAspectRatio (juce::jmax (0.0, designWidth / pluginProcessor.designHeight));
}

juce::Rectangle<int> PluginEditor::viewAreaFor (int width, int height, double designHeight)
{
    if (width <= 0 || height <= 0 || ! (designHeight > 0.0))
        return { 0, 0, juce::jmax (0, width), juce::jmax (0, height) };

    const double heightForWidth = width * designHeight / designWidth;
    if (std::abs (heightForWidth - height) <= aspectTolerancePx)
        return { 0, 0, width, height };

    // A size imposed by the host or the window manager: the largest area of the
    // design aspect inside it, so that nothing is ever distorted; at the top
    // (the header stays where the window begins), centred across.
    if (heightForWidth < height)
        return { 0, 0, width, (int) heightForWidth };
    const int w = (int) (height * designWidth / designHeight);
    return { (width - w) / 2, 0, w, height };
}

juce::Rectangle<int> PluginEditor::viewArea() const
{
    return viewAreaFor (getWidth(), getHeight(), pluginProcessor.designHeight);
}

juce::ColourGradient PluginEditor::marginFill (juce::Rectangle<int> area) const
{
    // The panels' face colours in each theme, from under the header to the
    // bottom edge, so that the margin reads as more of the panel.
    const bool dark = pluginProcessor.activeTheme == 0;
    const juce::Colour top (dark ? 0xff2b2e33 : 0xffe9e6df), bottom (dark ? 0xff1d1f23 : 0xffd3cfc6);
    const float headerBottom = (float) area.getY() + (float) area.getHeight() * headerDesignHeight / (float) pluginProcessor.designHeight;
    return { top, 0.0f, headerBottom, bottom, 0.0f, (float) area.getBottom(), false };
}

void PluginEditor::resized()
{
    const auto area = viewArea();
    mainView.setBounds (area);

    if (mainView.isCompact())
        placeOverlayWindow (versionWindow, aboutCompactY, aboutCompactWidth, aboutCompactHeight);
    else
        placeOverlayWindow (versionWindow, aboutFullY, aboutFullWidth, aboutFullHeight);

    const double w = area.getWidth(), h = area.getHeight(), dh = pluginProcessor.designHeight;
    settingsButton.setBounds (area.getX() + (int) (w * settingsX / designWidth), area.getY() + (int) (h * settingsY / dh),
                              (int) (w * settingsWidth / designWidth), (int) (h * settingsHeight / dh));
    settingsButtonLAF.setSizes ((float) settingsButton.getWidth(), (float) settingsButton.getHeight(),
                                (float) settingsButton.getWidth(), (float) settingsButton.getHeight(), 0, 0);
}

void PluginEditor::placeOverlayWindow (juce::Component& c, float y2, float w2, float h2)
{
    const auto area = viewArea();
    const double w = area.getWidth(), h = area.getHeight(), dh = pluginProcessor.designHeight;
    c.setBounds (area.getX() + (int) (w * aboutX / designWidth), area.getY() + (int) (y2 * 0.5 * h / dh),
                 (int) (w2 * 0.5 * w / designWidth), (int) (h2 * 0.5 * h / dh));
}

void PluginEditor::setupSettingsButton()
{
    settingsButton.setClickingTogglesState (true);
    settingsButton.setLookAndFeel (&settingsButtonLAF);
    settingsButton.addListener (this);
    addAndMakeVisible (settingsButton);
}

void PluginEditor::writeVersion()
{
    pluginProcessor.setExtraValue (product::versionText, ids::version, product::extraType);
}

void PluginEditor::showMainView (bool show)
{
    versionWindow.setVisible (! show);
    settingsButton.setVisible (show);
    mainView.setVisible (show);
}

//==============================================================================
void PluginEditor::paint (juce::Graphics& g)
{
    const auto& background = mainView.backgroundImage;
    const bool hasBackground = ! background.isEmpty() && background.frameWidth() > 0;
    const auto area = viewArea();
    const juce::Rectangle<float> target ((float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                         hasBackground ? (float) (area.getWidth() * background.frameHeight() / background.frameWidth())
                                                       : 0.0f);

    // Around a view that a host-imposed size could not fill.
    if (area != getLocalBounds())
    {
        g.setGradientFill (marginFill (area));
        juce::RectangleList<int> margin (getLocalBounds());
        margin.subtract (area);
        g.fillRectList (margin);

        // The header bar (graphite in both themes) runs on across side margins.
        const int headerBottom = area.getY() + (int) std::lround (area.getHeight() * headerDesignHeight / pluginProcessor.designHeight);
        juce::RectangleList<int> headerMargin (margin);
        headerMargin.clipTo (juce::Rectangle<int> (0, area.getY(), getWidth(), headerBottom - area.getY()));
        g.setGradientFill ({ juce::Colour (0xff222428), 0.0f, (float) area.getY(), juce::Colour (0xff16171a), 0.0f,
                             (float) headerBottom, false });
        g.fillRectList (headerMargin);
    }

    if (versionWindowRequested == 0)
    {
        if (hasBackground)
            background.draw (g, 0, target);
    }
    else
    {
        // The snapshot holds the whole window, margin and all.
        if (hasBackground && snapshot.isValid())
            g.drawImage (snapshot, area == getLocalBounds() ? target : getLocalBounds().toFloat(),
                         juce::RectanglePlacement::stretchToFit);
        g.setColour (overlayColour.withAlpha (overlayOpacity));
        g.fillAll();
    }

    if (mainView.presetManager.presetChanged != 0)
        refreshAfterPresetLoad();
}

void PluginEditor::refreshAfterPresetLoad()
{
    auto& v = mainView;
    v.syncStepSlider (v.releaseStepSlider, v.releaseSlider,
                      nearestStepIndex (steps::releaseStepLabels, v.releaseSlider.getValue()));
    v.syncStepSlider (v.attackStepSlider, v.attackSlider,
                      nearestStepIndex (steps::attackStepLabels, v.attackSlider.getValue()));
    v.syncStepSlider (v.linkStepSlider, v.linkSlider, nearestStepIndex (steps::linkStepLabels, v.linkSlider.getValue()));

    v.presetManager.presetChanged = 0;

    // The loaded state brought the size of wherever it was saved.
    StoredSettings::writeWhole (pluginProcessor, ids::width, getWidth());
    StoredSettings::writeWhole (pluginProcessor, ids::height, getHeight());

    followStoredViewSettings (false);

    v.presetManager.clearModifiedFlag();
    repaint();
}

void PluginEditor::followStoredViewSettings (bool reapplyTheme)
{
    auto& v = mainView;
    v.ioMeter.modeSelector.setValue (StoredSettings::readChoice (pluginProcessor, ids::ioMeterMode),
                                     juce::sendNotificationSync);

    const int storedTheme = StoredSettings::readChoice (pluginProcessor, ids::theme);
    const bool themeOn = (storedTheme == -1 ? 1 : storedTheme) != 0;
    if (themeOn != v.themeToggle.getToggleState())
    {
        v.themeToggle.setToggleState (themeOn, juce::dontSendNotification);
        // A preset that brings the other theme shows it at once (while the
        // global option follows the preset).
        reapplyTheme = true;
    }

    if (reapplyTheme)
        v.applyTheme();
}

void PluginEditor::timerCallback (int timerId)
{
    if (timerId != pollTimerId)
        return;

    if (versionWindowRequested != versionWindowShown)
    {
        showMainView (versionWindowRequested == 0);
        versionWindowShown = versionWindowRequested;
        repaint();
    }

    const bool stereo = mainInputChannelCount (pluginProcessor) >= 2;
    if (mainView.hissToggle.isVisible() != stereo)
        mainView.hissToggle.setVisible (stereo);
}

void PluginEditor::mouseDown (const juce::MouseEvent& e)
{
    if (versionWindowRequested != 0 && ! versionWindow.link.isMouseOver (false))
        versionWindowRequested = 0;

    // A press outside the open browser closes it; its border line counts as outside.
    auto& browser = mainView.presetManager;
    if (browser.closeButton.isVisible())
    {
        const auto p = e.getEventRelativeTo (this).position;
        const auto b = getLocalArea (browser.getParentComponent(), browser.getBounds()).toFloat();
        const bool inside = p.x > b.getX() && p.x < b.getRight() && p.y > b.getY() && p.y < b.getBottom();
        if (! inside)
            browser.setBrowserVisible (false);
    }
}

int PluginEditor::getControlParameterIndex (juce::Component& c)
{
    const auto name = c.getName();
    if (name.isEmpty())
        return -1;

    for (auto* parameter : pluginProcessor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->paramID == name)
                return parameter->getParameterIndex();
    return -1;
}

//==============================================================================
void PluginEditor::buttonClicked (juce::Button* b)
{
    if (b == &settingsButton)
    {
        buildSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                           [safe = juce::Component::SafePointer<PluginEditor> (this)] (int result)
                                           {
                                               if (safe != nullptr)
                                                   safe->handleSettingsMenuResult (result);
                                           });
    }
    else if (b == &mainView.compactToggle)
        startCompactSwitch();
}

void PluginEditor::startCompactSwitch()
{
    auto& toggle = mainView.compactToggle;
    toggle.hitFractions = { 0.0f, 0.0f, 0.0f, 0.0f }; // no second switch until this one has finished

    auto& overlay = mainView.transition;
    overlay.start (*this);
    overlay.onFullCover = [this] { applyCompactSwitch(); };
    overlay.onFadeEnd = [this] { mainView.compactToggle.hitFractions = { 0.0f, 0.0f, 1.0f, 1.0f }; };

    const int stored = toggle.getToggleState() ? 2 : 1;
    pluginProcessor.writeExtraToDefaultPreset (stored, ids::easy, product::extraType);
    StoredSettings::writeWhole (pluginProcessor, ids::easy, stored);
}

void PluginEditor::applyCompactSwitch()
{
    // Everything of the new view changes here, while the fade hides the window:
    // pictures, visibility and knob styles (applyTheme, which also sets the
    // design height), then the window size and with it the layout.
    mainView.applyTheme();
    pluginProcessor.designHeight = mainView.isCompact() ? Y52GUI::compactDesignHeight : Y52GUI::fullDesignHeight;
    StoredSettings::writeWhole (pluginProcessor, ids::width, getWidth());
    pluginProcessor.writeExtraToDefaultPreset (getWidth(), ids::width, product::extraType);

    const auto viewBoundsBefore = mainView.getBounds();
    initialiseSize();
    // A host that keeps the window's size leaves the view's bounds as they were;
    // the view still takes the new arrangement.
    if (mainView.getBounds() == viewBoundsBefore)
        mainView.resized();
    pluginProcessor.viewUpdatePending = true;
}
