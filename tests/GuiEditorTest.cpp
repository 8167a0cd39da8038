/*
 * Runs the plug-in's editor in a window and checks what it shows, what it stores and which files
 * it writes. Settings travel through the processor's extra values and partly into preset files;
 * the tests read both sides back with small helpers. Several changes do not show at once: the
 * about box and the hiss switch wait for the poll tick, a preset load for the next paint, the
 * compact view for a fade. The tests therefore make a change, then run the tick, paint or message
 * loop it waits for, and only then check.
 */
#include "gui/PluginEditor.h"
#include "GuiTestWindow.h"
#include "presets/PresetStore.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/StepTables.h"
#include "ScopedTestHome.h"
#include "ScopedWrapperType.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using H = StateTestHelpers;

// The key names an entry of the product's extra settings, which are kept apart from the host
// parameters.
void store (PluginProcessor& p, const char* key, juce::var value) { p.setExtraValue (value, key, product::extraType); }

juce::var stored (PluginProcessor& p, const char* key) { return p.getExtraValue (key, product::extraType); }

// Returns the text of the first entry with this id in a preset file. A missing entry gives "none",
// so that it can be told from one with an empty value.
juce::String entryOf (const juce::File& file, const juce::String& id)
{
    for (const auto& e : H::extraEntriesOfFile (file))
        if (e.first == id)
            return e.second;
    return "none";
}

juce::Rectangle<int> workArea()
{
    // Takes the displays without task bars and docks. With several displays this is the box around
    // all of them.
    return juce::Desktop::getInstance().getDisplays().getRectangleList (true).getBounds();
}

/** An editor in a real window, on a fresh processor and preset folder. */
struct EditorFixture
{
    // prepare changes the processor before the editor is built, so the editor opens on that state
    // as it would in a restored session.
    explicit EditorFixture (std::function<void (PluginProcessor&)> prepare = {})
        : processor (makeProcessor (prepare)), window (1200, 900)
    {
        editor = std::make_unique<PluginEditor> (*processor);
        window.root().addAndMakeVisible (*editor);
        GuiTestWindow::pump (20);
    }

    ~EditorFixture()
    {
        // The editor goes first, while its processor and window still exist. The pump then lets
        // messages that were still queued run before those two go as well.
        editor = nullptr;
        GuiTestWindow::pump (20);
    }

    // Static because it runs in the initialiser list, when the window and the editor do not exist
    // yet. An empty function is skipped, since calling one would throw.
    static std::unique_ptr<PluginProcessor> makeProcessor (const std::function<void (PluginProcessor&)>& prepare)
    {
        auto p = std::make_unique<PluginProcessor>();
        if (prepare)
            prepare (*p);
        return p;
    }

    // Runs one poll directly, so a test need not wait for the timer and knows exactly when the
    // editor has polled.
    void tick() { editor->timerCallback (PluginEditor::pollTimerId); }

    // The bounds are relative to the parent, so they are converted from there to the window's
    // root, where the mouse helpers expect their positions. The component must therefore have a
    // parent.
    juce::Point<float> centreOf (juce::Component& c)
    {
        return window.root().getLocalArea (c.getParentComponent(), c.getBounds()).getCentre().toFloat();
    }

    // Builds the path only; whether the file exists is for the test to check.
    juce::File defaultPreset() { return PresetStore::getPresetRoot().getChildFile ("Default.Y52Preset"); }

    // The order of these members matters: the test home must exist before the processor is built,
    // and the editor refers to the processor. Destruction runs the other way round.
    ScopedTestHome home;
    std::unique_ptr<PluginProcessor> processor;
    GuiTestWindow window;
    std::unique_ptr<PluginEditor> editor;
};

struct MenuItem { int id; juce::String text; bool ticked; };

// Flattens the menu in display order. The iterator also enters submenus and returns a submenu's
// heading before its items, so headings appear in the list too, with id 0.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked });
    }
    return items;
}
} // namespace

TEST (GuiEditor, SizeLimitsAreTheDesignSizeUpToNineTenthsOfTheWorkArea)
{
    struct Case { juce::Rectangle<int> area; double designHeight; PluginEditor::SizeLimits limits; };
    // The upper limits are nine tenths of the area, truncated: 1280 x 0.9 = 1152 and 1024 x 0.9 =
    // 921.6, giving 921. A limit that would fall below the design size is raised to it, so the
    // maximum is never smaller than the minimum.
    const Case cases[] {
        { { 0, 0, 1280, 1024 }, 411.0, { 962, 411, 1152, 921 } },
        { { 0, 0, 800, 600 }, 411.0, { 962, 411, 962, 540 } },   // narrower than 962 / 0.9: the minimum still fits
        { { 0, 0, 0, 0 }, 281.0, { 962, 281, 962, 281 } },       // no display at all
        { { 0, 0, 3840, 2160 }, 281.0, { 962, 281, 3456, 1944 } },
    };
    for (const auto& c : cases)
    {
        const auto l = PluginEditor::sizeLimitsFor (c.area, c.designHeight);
        EXPECT_EQ (l.minWidth, c.limits.minWidth);
        EXPECT_EQ (l.minHeight, c.limits.minHeight);
        EXPECT_EQ (l.maxWidth, c.limits.maxWidth) << c.area.toString();
        EXPECT_EQ (l.maxHeight, c.limits.maxHeight) << c.area.toString();
    }
}

TEST (GuiEditor, OpensAtTheStoredWidthAndViewKeptWithinTheDisplays)
{
    const auto limits = PluginEditor::sizeLimitsFor (workArea(), 411.0);
    // The height can limit the width as well. For a 1280 x 1024 area the height of 921 would allow
    // a width of 2155, so the maximum width of 1152 decides.
    const int widest = juce::jmin (limits.maxWidth, (int) (limits.maxHeight * 962.0 / 411.0));
    // The table below opens editors 1100 wide, which a smaller display would cut down.
    ASSERT_GE (widest, 1100) << "the test display is too small";

    struct Case { juce::var width, compact; int w, h; };
    // The height follows from the width and the view's design height; in the compact view 1100 /
    // 962 x 281 = 321.3 gives 321. Widths that are too small, negative or not a number fall back
    // to 962, and too large ones to the widest that fits.
    const Case cases[] {
        { juce::var(), juce::var(), 962, 411 },
        { juce::var(), 2, 962, 281 },
        { 1100, juce::var(), 1100, 469 },           // 1100 / 962 x 411 = 469.9, truncated
        { 1100, 2, 1100, 321 },
        { "1100", 1, 1100, 469 },                   // as a preset file's text; 1 is the full view
        { 100000, juce::var(), widest, (int) (widest / 962.0 * 411.0) },
        { 500, juce::var(), 962, 411 },
        { -5, juce::var(), 962, 411 },
        { "junk", juce::var(), 962, 411 },
        { std::numeric_limits<double>::quiet_NaN(), juce::var(), 962, 411 },
    };
    for (const auto& c : cases)
    {
        EditorFixture f ([&c] (PluginProcessor& p)
                         {
                             // A void width is stored as 0, which counts as no width. A void
                             // compact value leaves that entry alone, so the view the processor
                             // starts with is used.
                             store (p, ids::width, c.width.isVoid() ? juce::var (0) : c.width);
                             if (! c.compact.isVoid())
                                 store (p, ids::easy, c.compact);
                         });
        EXPECT_EQ (f.editor->getWidth(), c.w) << c.width.toString() << " / " << c.compact.toString();
        EXPECT_EQ (f.editor->getHeight(), c.h) << c.width.toString() << " / " << c.compact.toString();
        EXPECT_EQ (f.editor->mainView.getBounds(), f.editor->getLocalBounds());
    }

    EditorFixture f;
    auto* constrainer = f.editor->getConstrainer();
    EXPECT_EQ (constrainer->getMinimumWidth(), 962);
    EXPECT_EQ (constrainer->getMinimumHeight(), 411);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 962.0 / 411.0, 1.0e-9);
    EXPECT_EQ (stored (*f.processor, ids::version).toString(), "1.1.7"); // written on every open
}

TEST (GuiEditor, TheAboutBoxOpensOverTheBlurredEditorAndAnyPressButOnItsLinkClosesIt)
{
    EditorFixture f;
    // The menu only sets the request and takes the picture of the editor; the box replaces the
    // main view on the next tick. Closing works the same way, so the request and the visibility
    // are checked separately.
    f.editor->handleSettingsMenuResult (PluginEditor::menuAbout);
    EXPECT_EQ (f.editor->versionWindowRequested, 1);
    ASSERT_TRUE (f.editor->snapshot.isValid());
    EXPECT_EQ (f.editor->snapshot.getBounds(), f.editor->getLocalBounds());
    f.tick();
    EXPECT_TRUE (f.editor->versionWindow.isVisible());
    EXPECT_FALSE (f.editor->mainView.isVisible());
    EXPECT_FALSE (f.editor->settingsButton.isVisible());
    // Centred in 962 x 411: x = (962 - 400) / 2 = 281 and y = (411 - 250) / 2 = 80.5, truncated to
    // 80.
    EXPECT_EQ (f.editor->versionWindow.getBounds(), juce::Rectangle<int> (281, 80, 400, 250));

    // A press on the link keeps it open.
    auto& link = f.editor->versionWindow.link;
    const auto onLink = f.centreOf (link);
    f.window.move (onLink);
    // The link must really be under the mouse, because the expected result depends on it. The
    // assertion below makes sure of that before the press.
    juce::Desktop::setMousePosition (f.window.root().localPointToGlobal (onLink.toInt()));
    ASSERT_TRUE (link.isMouseOver (false));
    const auto now = juce::Time::getCurrentTime();
    // The press is handed to the editor's handler alone. A click through the window would also
    // reach the link itself and trigger it.
    f.editor->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                           &link, &link, now, {}, now, 1, false));
    EXPECT_EQ (f.editor->versionWindowRequested, 1);

    // A real press anywhere else closes it on the next tick.
    f.window.click ({ 100.0f, 380.0f });
    EXPECT_EQ (f.editor->versionWindowRequested, 0);
    f.tick();
    EXPECT_FALSE (f.editor->versionWindow.isVisible());
    EXPECT_TRUE (f.editor->mainView.isVisible());
    EXPECT_TRUE (f.editor->settingsButton.isVisible());
}

TEST (GuiEditor, TheAboutBoxNamesProductVersionBuildDateFormatAndSystem)
{
    EditorFixture f;
    // Both names are set after the editor was built, so the text must be put together when it is
    // asked for.
    f.processor->wrapperName = "VST3";
    f.processor->osName = "Windows 10";
    const auto lines = juce::StringArray::fromLines (f.editor->versionWindow.getInfoText());
    ASSERT_EQ (lines.size(), 5);
    EXPECT_EQ (lines[0], "Y52 Drezo v1.1.7");
    EXPECT_TRUE (lines[2].startsWith ("Build date: "));
    const auto date = lines[2].fromFirstOccurrenceOf ("Build date: ", false, false);
    EXPECT_EQ (date.length(), 11) << date;                      // "Mmm dd yyyy", the day padded with a space
    // In "Mmm dd yyyy" the year starts at index 7, after three letters, a space, two places for
    // the day and another space.
    EXPECT_TRUE (date.substring (7).containsOnly ("0123456789"));
    EXPECT_EQ (lines[4], "VST3 plug-in for Windows");          // the system's name cut after seven characters
}

TEST (GuiEditor, TheHissSwitchIsShownOnlyForAStereoInput)
{
    EditorFixture f;
    f.tick();
    EXPECT_TRUE (f.editor->mainView.hissToggle.isVisible());

    auto layout = f.processor->getBusesLayout();
    // Input and output change together, so the processor is asked for mono to mono. The assertion
    // shows that it accepted the layout; otherwise the check after the tick would prove nothing.
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (f.processor->setBusesLayout (layout));
    f.tick();
    EXPECT_FALSE (f.editor->mainView.hissToggle.isVisible());

    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (f.processor->setBusesLayout (layout));
    f.tick();
    EXPECT_TRUE (f.editor->mainView.hissToggle.isVisible());
}

TEST (GuiEditor, TheHostLearnsWhichParameterLiesUnderAControl)
{
    EditorFixture f;
    // The expected index comes from the parameter itself, so the test keeps working when
    // parameters are added or reordered. A result of -1 tells the host that the control has none.
    auto* threshold = f.processor->apvts.getParameter (ids::threshold);
    EXPECT_EQ (f.editor->getControlParameterIndex (f.editor->mainView.thresholdSlider), threshold->getParameterIndex());
    EXPECT_EQ (f.editor->getControlParameterIndex (f.editor->mainView.bypassToggle),
               f.processor->apvts.getParameter (ids::bypass)->getParameterIndex());
    EXPECT_EQ (f.editor->getControlParameterIndex (f.editor->mainView.compareToggle), -1); // no name
    EXPECT_EQ (f.editor->getControlParameterIndex (f.editor->mainView.attackStepSlider), -1); // no parameter
}

TEST (GuiEditor, TheCompactSwitchResizesBehindTheFadeAndStoresTheView)
{
    EditorFixture f;
    auto& toggle = f.editor->mainView.compactToggle;
    f.window.click (f.centreOf (toggle));
    EXPECT_TRUE (toggle.getToggleState());
    // All fractions at zero leave the toggle no area that takes a click, which is how the second
    // click below gets lost.
    EXPECT_EQ (toggle.hitFractions, (std::array<float, 4> { 0, 0, 0, 0 }));
    // The view is stored at the click, before the window has changed its size: 2 is compact, 1 is
    // full.
    EXPECT_EQ ((int) stored (*f.processor, ids::easy), 2);
    EXPECT_EQ (entryOf (f.defaultPreset(), ids::easy), "2");

    f.window.click (f.centreOf (toggle)); // during the fade: ignored
    EXPECT_TRUE (toggle.getToggleState());

    // Waits for both the new height and the end of the fade. The height alone changes behind the
    // cover, while the toggle still takes no clicks.
    EXPECT_TRUE (GuiTestWindow::pumpUntil ([&] {
        return f.editor->getHeight() == 281 && f.editor->mainView.transition.getCover() == 0.0f;
    }));
    EXPECT_EQ (f.editor->getHeight(), 281);
    EXPECT_EQ (f.editor->getWidth(), 962);
    EXPECT_DOUBLE_EQ (f.processor->designHeight, 281.0);
    EXPECT_EQ (entryOf (f.defaultPreset(), ids::width), "962");
    // The clickable area is the whole toggle again, which the click back to the full view depends
    // on.
    EXPECT_EQ (toggle.hitFractions, (std::array<float, 4> { 0, 0, 1, 1 }));
    EXPECT_EQ (f.editor->mainView.transition.getCover(), 0.0f);

    f.window.click (f.centreOf (toggle));
    EXPECT_TRUE (GuiTestWindow::pumpUntil ([&] { return f.editor->getHeight() == 411; }));
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (f.editor->getHeight(), 411);
    EXPECT_EQ ((int) stored (*f.processor, ids::easy), 1);
}

TEST (GuiEditor, DuringTheCompactSwitchTheWindowShowsOnlyTheOldViewTheFadeOrTheNewView)
{
    EditorFixture f;
    auto& v = f.editor->mainView;
    // What tells the two views apart: the panel picture, the window height, a
    // knob style, the full-view-only controls.
    struct Look
    {
        // These values change together when the view switches. A mixture, such as the compact
        // panel at the full window height, equals neither of the two expected looks and fails the
        // test.
        int panelHeight, windowHeight, mixStyle;
        bool linkShown;
        bool operator== (const Look& o) const
        {
            return panelHeight == o.panelHeight && windowHeight == o.windowHeight && mixStyle == o.mixStyle
                   && linkShown == o.linkShown;
        }
    };
    const auto look = [&] { return Look { v.backgroundImage.frameHeight(), f.editor->getHeight(), v.mixSliderLAF.getStyle(),
                                          v.linkSlider.isVisible() }; };
    const Look full { 822, 411, 26, true }, compact { 562, 281, 39, false };
    ASSERT_TRUE (look() == full);

    // The left part of the panel, away from the compact toggle (which changes its
    // own picture on the click) and the LEDs (which follow the audio).
    const juce::Rectangle<int> panelArea (0, 60, 250, 340);
    const auto before = v.createComponentSnapshot (panelArea, true, 1.0f);

    f.window.click (f.centreOf (v.compactToggle));
    const auto justAfter = v.createComponentSnapshot (panelArea, true, 1.0f);
    // Counts all differing pixels instead of stopping at the first, so a failure shows how much of
    // the panel had changed.
    int differing = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            differing += before.getPixelAt (x, y) != justAfter.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "the new view showed before the fade covered the old one";


    // covered stays true once the fade has been opaque, and the end counts only after that.
    // Without it the loop would stop at once, because the cover is also 0 before the fade starts.
    bool covered = false, ended = false;
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    while (! ended && juce::Time::getMillisecondCounter() < end)
    {
        const float cover = v.transition.getCover();
        covered = covered || cover >= 1.0f;
        // At full cover the view may be in the middle of its rebuild, so nothing is checked then.
        // A cover of 0.4 on the way up must show the full view, and 0.4 on the way down the
        // compact one.
        if (cover < 1.0f)
        {
            // Not hidden: exactly one whole view, the old one until the fade has covered it.
            EXPECT_TRUE (look() == (covered ? compact : full)) << "cover " << cover;
            // The value label must stay invisible whenever the view can be seen, or it would
            // appear on top of the fade.
            if (auto* label = v.scHpfFreqSliderLAF.getValueLabel())
                EXPECT_EQ (label->getAlpha(), 0.0f) << "cover " << cover;
        }
        ended = covered && cover == 0.0f;
        // A short pump takes many samples of the fade, so that a wrong state lasting only a few
        // milliseconds has a chance of being seen.
        GuiTestWindow::pump (2);
    }
    EXPECT_TRUE (ended);
    EXPECT_TRUE (look() == compact);
}

TEST (GuiEditor, AnImposedSizeOfAnotherAspectShowsTheWholeViewUndistortedInsideIt)
{
    EditorFixture f;
    auto& v = f.editor->mainView;

    // Each control's bounds as fractions of the view at the design size.
    const auto fractionsOf = [&v] (juce::Component& c)
    {
        const auto b = c.getBounds().toFloat();
        const float w = (float) v.getWidth(), h = (float) v.getHeight();
        return juce::Rectangle<float> (b.getX() / w, b.getY() / h, b.getWidth() / w, b.getHeight() / h);
    };
    // Collected before any resize, so these are the positions at 962 x 411. Hidden controls and
    // those without a width are left out, as they have no place to compare.
    std::vector<std::pair<juce::Component*, juce::Rectangle<float>>> designFractions;
    for (auto* c : v.getChildren())
        if (c->isVisible() && c->getWidth() > 0)
            designFractions.push_back ({ c, fractionsOf (*c) });

    struct Case { int w, h; juce::Rectangle<int> view; };
    // The view keeps 962 : 411 and takes the largest size that fits. At 1500 x 700 its height is
    // 1500 x 411 / 962 = 640.8, cut to 640, and the spare space lies below. At 1500 x 500 its
    // width is 1170, and the remaining 330 are split into 165 on either side.
    const Case cases[] {
        { 1500, 700, { 0, 0, 1500, 640 } },    // a window manager's edge drag: taller than the aspect
        { 1000, 900, { 0, 0, 1000, 427 } },
        { 1500, 500, { 165, 0, 1170, 500 } },  // wider than the aspect
        { 1100, 471, { 0, 0, 1100, 471 } },    // the design aspect within rounding: the whole window
    };
    for (const auto& c : cases)
    {
        f.editor->setSize (c.w, c.h); // as a host sets it, past the constrainer
        EXPECT_EQ (v.getBounds(), c.view) << c.w << " x " << c.h;
        // Two pixels of the view's height as a fraction, about 0.005 at a height of 427. This
        // leaves room for bounds rounded to whole pixels. The same fraction is used across, where
        // it allows a little more.
        const float tolerance = 2.0f / (float) v.getHeight();
        for (const auto& [control, design] : designFractions)
        {
            const auto now = fractionsOf (*control);
            EXPECT_NEAR (now.getX(), design.getX(), tolerance) << control->getName() << " at " << c.w << " x " << c.h;
            EXPECT_NEAR (now.getY(), design.getY(), tolerance) << control->getName() << " at " << c.w << " x " << c.h;
            EXPECT_NEAR (now.getWidth(), design.getWidth(), tolerance) << control->getName();
            EXPECT_NEAR (now.getHeight(), design.getHeight(), tolerance) << control->getName();
        }
        // The settings button stays on the view's top bar.
        EXPECT_TRUE (v.getBounds().contains (f.editor->settingsButton.getBounds())) << c.w << " x " << c.h;

        // The margin is panel colour, never black, and the view's picture reaches its edges.
        const auto shot = f.editor->createComponentSnapshot (f.editor->getLocalBounds(), true, 1.0f);
        // Three points along the bottom edge and one at the top right. Between them they hit the
        // margin below a view that is too short and the margins beside one that is too narrow.
        const juce::Point<int> probes[] { { 2, c.h - 3 }, { c.w - 3, c.h - 3 }, { c.w / 2, c.h - 3 }, { c.w - 3, 2 } };
        for (const auto& p : probes)
            EXPECT_GT (shot.getPixelAt (p.x, p.y).getBrightness(), 0.05f) << p.toString() << " at " << c.w << " x " << c.h;
    }
}

TEST (GuiEditor, TheResizeCornerLeavesTheLogoButtonFree)
{
    EditorFixture f;
    auto& v = f.editor->mainView;
    juce::Component* corner = nullptr;
    // The editor offers no access to the corner here, so it is looked for by type among the direct
    // children.
    for (auto* c : f.editor->getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (c) != nullptr)
            corner = c;
    ASSERT_NE (corner, nullptr);

    for (const int width : { 962, 1152 })
    {
        f.editor->setSize (width, (int) (width * 411.0 / 962.0));
        // The logo's bounds are relative to the view and the corner's to the editor, so they must
        // be brought into one system before they can be compared.
        const auto logo = f.editor->getLocalArea (&v, v.storeSizeToggle.getBounds());
        EXPECT_FALSE (logo.intersects (corner->getBounds())) << width;
    }
    // A press on the logo stores the size instead of starting a resize.
    f.window.click (f.centreOf (v.storeSizeToggle));
    EXPECT_EQ ((int) stored (*f.processor, ids::width), 1152);
    EXPECT_EQ (f.editor->getWidth(), 1152);
}

TEST (GuiEditor, TheSettingsMenuListsItsItemsAndTicksTheStoredGlobalTheme)
{
    EditorFixture f;
    const auto items = itemsOf (f.editor->buildSettingsMenu());
    // The order is part of the check. Entries with id 0 are submenu headings, which cannot be
    // chosen.
    const std::vector<std::pair<int, juce::String>> expected {
        { 1, "About" },   { 0, "User Guide" }, { 0, "Print Mode" }, { 4, "English" }, { 6, "German" },
        { 8, "Japanese" }, { 0, "Dark Mode" }, { 11, "English" },   { 13, "German" }, { 15, "Japanese" },
        { 0, "Theme Settings" }, { 21, "Bright" }, { 22, "Dark" }, { 23, "Preset" }, { 19, "Set Default Size" },
    };
    ASSERT_EQ (items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, expected[i].first) << i;
        EXPECT_EQ (items[i].text, expected[i].second) << i;
    }

    struct Case { juce::var option; int tickedId; };
    // The first case stores nothing and must come first, while the option is still unset. Unset
    // and unknown values such as 7 both tick "Preset".
    for (const auto& c : { Case { juce::var(), 23 }, Case { 2, 21 }, Case { 1, 22 }, Case { 3, 23 }, Case { 7, 23 } })
    {
        if (! c.option.isVoid())
            store (*f.processor, ids::globalTheme, c.option);
        int ticks = 0;
        for (const auto& item : itemsOf (f.editor->buildSettingsMenu()))
            if (item.ticked)
            {
                ++ticks;
                EXPECT_EQ (item.id, c.tickedId) << c.option.toString();
            }
        // Without this count a menu with no tick at all would pass, as the check inside the loop
        // would never run.
        EXPECT_EQ (ticks, 1);
    }
}

TEST (GuiEditor, AGlobalThemeGoesIntoTheStateAndThePresetsOfTheRootThatHoldSettings)
{
    EditorFixture f;
    const auto root = PresetStore::getPresetRoot();
    const auto withSettings = root.getChildFile ("Mine.Y52Preset");
    const auto withoutSettings = root.getChildFile ("Bare.Y52Preset");
    const auto deeper = root.getChildFile ("Sub/Deep.Y52Preset");
    // Three presets that differ in one respect: settings in the root, no settings in the root, and
    // settings in a subfolder. Only the first may be changed by the menu.
    H::writeBlock (withSettings, H::blockFromXml ("<Y52><PARAM id=\"a\" value=\"1\"/><EXTRA id=\"x\" value=\"1\"/></Y52>"));
    H::writeBlock (withoutSettings, H::blockFromXml ("<Y52><PARAM id=\"a\" value=\"1\"/></Y52>"));
    H::writeBlock (deeper, H::blockFromXml ("<Y52><EXTRA id=\"x\" value=\"1\"/></Y52>"));
    // Compared as bytes, so that even a rewrite with the same meaning would be noticed.
    const auto bareBytes = H::readBytes (withoutSettings);
    // Cleared so that the check below sees the flag being set by the menu and not left over from
    // the opening.
    f.processor->viewUpdatePending = false;

    f.editor->handleSettingsMenuResult (PluginEditor::menuThemeBright);
    // The stored option and the active theme count differently: bright is option 2 but theme 1,
    // and dark is option 1 but theme 0. While either is forced the view hides its own theme
    // toggle, and option 3 brings it back.
    EXPECT_EQ ((int) stored (*f.processor, ids::globalTheme), 2);
    EXPECT_EQ (entryOf (withSettings, ids::globalTheme), "2");
    EXPECT_EQ (entryOf (f.defaultPreset(), ids::globalTheme), "2");
    EXPECT_EQ (H::readBytes (withoutSettings), bareBytes);
    EXPECT_EQ (entryOf (deeper, ids::globalTheme), "none");
    EXPECT_EQ (f.processor->activeTheme, 1);
    EXPECT_FALSE (f.editor->mainView.themeToggle.isVisible());
    EXPECT_TRUE (f.processor->viewUpdatePending);

    f.editor->handleSettingsMenuResult (PluginEditor::menuThemeDark);
    EXPECT_EQ (f.processor->activeTheme, 0);
    EXPECT_EQ (entryOf (withSettings, ids::globalTheme), "1");
    f.editor->handleSettingsMenuResult (PluginEditor::menuThemePreset);
    EXPECT_EQ ((int) stored (*f.processor, ids::globalTheme), 3);
    EXPECT_TRUE (f.editor->mainView.themeToggle.isVisible());

    // Dismissing the menu, or an unknown id, changes nothing.
    const auto before = H::saveState (*f.processor);
    f.editor->handleSettingsMenuResult (0);
    f.editor->handleSettingsMenuResult (99);
    EXPECT_EQ (H::saveState (*f.processor), before);
}

TEST (GuiEditor, UserGuidesOpenWithTheirApplicationOrAWarningWhenMissing)
{
    EditorFixture f;
    juce::Array<juce::File> opened;
    // Replaces the call that would start another application. It records the file and reports
    // success.
    f.editor->openDocument = [&opened] (const juce::File& file) { opened.add (file); return true; };

    const auto germanDark = f.editor->userGuideFor (PluginEditor::menuGuideDarkGerman);
    // The file name carries the language, and the dark guides add "_D"; the print guides have no
    // such ending. An id that is not a guide gives an empty File.
    EXPECT_TRUE (germanDark.getFullPathName().endsWith ("Korvex Tessavo/Y52 Drezo/User Guides/Y52 Drezo User Guide-DE_D.pdf"))
        << germanDark.getFullPathName();
    EXPECT_TRUE (f.editor->userGuideFor (PluginEditor::menuGuidePrintJapanese).getFileName() == "Y52 Drezo User Guide-JA.pdf");
    EXPECT_EQ (f.editor->userGuideFor (PluginEditor::menuAbout), juce::File());

    germanDark.getParentDirectory().createDirectory();
    germanDark.replaceWithText ("pdf");
    f.editor->handleSettingsMenuResult (PluginEditor::menuGuideDarkGerman);
    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], germanDark);

    // A missing guide (or a folder in its place) opens nothing and shows the warning.
    f.editor->userGuideFor (PluginEditor::menuGuidePrintEnglish).createDirectory();
    for (const int id : { (int) PluginEditor::menuGuidePrintEnglish, (int) PluginEditor::menuGuideDarkJapanese })
    {
        // Counted anew in each pass, so that the check below proves exactly one additional window.
        const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
        f.editor->handleSettingsMenuResult (id);
        GuiTestWindow::pump (50);
        EXPECT_EQ (opened.size(), 1);
        // The warning is not returned to the caller, so it is looked up among the desktop's
        // windows after the pump has let it open.
        juce::DialogWindow* warning = nullptr;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* w = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
                warning = w;
        ASSERT_NE (warning, nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);
        EXPECT_EQ (warning->getName(), "WARNING");
        auto* label = dynamic_cast<juce::Label*> (warning->getContentComponent());
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), "File does not exist!");
        // Removed by hand, so that the next pass cannot find this window in place of its own.
        delete warning;
        GuiTestWindow::pump (20);
    }
}

TEST (GuiEditor, SetDefaultSizeWritesTheWindowSizeIntoTheDefaultPresetAndTheState)
{
    EditorFixture f ([] (PluginProcessor& p) { store (p, ids::width, 1100); });
    ASSERT_EQ (f.editor->getWidth(), 1100);
    ASSERT_EQ (entryOf (f.defaultPreset(), ids::height), "none"); // the Default preset holds no height yet
    // Cleared for the check at the end of this block, which must see the flag set by the menu
    // item.
    f.processor->viewUpdatePending = false;

    f.editor->handleSettingsMenuResult (PluginEditor::menuSetDefaultSize);
    EXPECT_EQ (entryOf (f.defaultPreset(), ids::width), "1100");
    // The height is the one the window really has, 1100 / 962 x 411 = 469.9, truncated.
    EXPECT_EQ (entryOf (f.defaultPreset(), ids::height), "469");
    EXPECT_EQ ((int) stored (*f.processor, ids::width), 1100);
    EXPECT_EQ ((int) stored (*f.processor, ids::height), 469);
    EXPECT_TRUE (f.processor->viewUpdatePending);

    // Without a Default preset only the state takes the size.
    f.defaultPreset().deleteFile();
    f.editor->handleSettingsMenuResult (PluginEditor::menuSetDefaultSize);
    EXPECT_FALSE (f.defaultPreset().exists());
    EXPECT_EQ ((int) stored (*f.processor, ids::height), 469);
}

TEST (GuiEditor, AfterAPresetLoadTheNextPaintFollowsTheLoadedState)
{
    EditorFixture f;
    auto& view = f.editor->mainView;
    // Changes the state behind the controls' backs, as a preset load does. The modified mark and
    // the red dot are set as well, so that their reset can be seen.
    H::setPlain (*f.processor, ids::stepMode, 0.0f);
    H::setPlain (*f.processor, ids::attack, 2.5f);
    H::setPlain (*f.processor, ids::release, 1000.0f);
    store (*f.processor, ids::ioMeterMode, 2);
    store (*f.processor, ids::theme, 1);
    store (*f.processor, ids::width, 3000);
    store (*f.processor, ids::redDotState, 1);
    f.processor->presetModified = true;
    // The toggle still shows the old theme although theme 1 is already stored, which proves that
    // the later change comes from the paint.
    ASSERT_TRUE (view.themeToggle.getToggleState());

    // This flag announces the load. The paint that follows picks it up, brings the controls in
    // line with the state and clears it.
    view.presetManager.presetChanged = 1;
    f.editor->createComponentSnapshot (f.editor->getLocalBounds());
    GuiTestWindow::pump (20);

    EXPECT_EQ (view.presetManager.presetChanged, 0);
    EXPECT_DOUBLE_EQ (view.attackStepSlider.getValue(), 1.0);   // the step that shows 2
    EXPECT_DOUBLE_EQ (view.releaseStepSlider.getValue(), 19.0); // the step that shows 1000
    EXPECT_FLOAT_EQ (H::getPlain (*f.processor, ids::attack), 2.5f); // the switch is off: the knob stays
    // The loaded width of 3000 is not applied: the window keeps its size, and that size replaces
    // the stored one.
    EXPECT_EQ ((int) stored (*f.processor, ids::width), 962);
    EXPECT_EQ ((int) stored (*f.processor, ids::height), 411);
    EXPECT_EQ (view.ioMeter.getMode(), IOMeter::gainReductionFace);
    EXPECT_FALSE (view.themeToggle.getToggleState());
    EXPECT_EQ (f.processor->activeTheme, 0); // the loaded theme shows at once
    EXPECT_FALSE (f.processor->presetModified);
    EXPECT_EQ ((int) stored (*f.processor, ids::redDotState), 0);
}

TEST (GuiEditor, APressOutsideTheOpenBrowserClosesItAndItsBorderCountsAsOutside)
{
    EditorFixture f;
    auto& browser = f.editor->mainView.presetManager;
    const auto b = browser.getBounds(); // in the editor's coordinates: the view fills it

    browser.setBrowserVisible (true);
    // A point inside the browser, 30 pixels from its left edge and 3 above its bottom. The browser
    // must stay open, or the next check would prove nothing.
    f.window.click ({ (float) b.getX() + 30.0f, (float) b.getBottom() - 3.0f });
    EXPECT_TRUE (browser.isBrowserOpen());

    f.window.click ({ (float) b.getX(), (float) b.getY() + 40.0f }); // on the left border line
    EXPECT_FALSE (browser.isBrowserOpen());

    browser.setBrowserVisible (true);
    f.window.click ({ 50.0f, 380.0f });
    EXPECT_FALSE (browser.isBrowserOpen());
}

TEST (GuiEditor, ClosingTheEditorWithItsMenuOpenLeavesNoMenuBehind)
{
    EditorFixture f;
    // Counted before the menu opens, so it already includes the test window.
    const int before = juce::Desktop::getInstance().getNumComponents();
    auto& desktop = juce::Desktop::getInstance();
    f.window.click (f.centreOf (f.editor->settingsButton));
    EXPECT_TRUE (GuiTestWindow::pumpUntil ([&] { return desktop.getNumComponents() > before; }));

    // Deletes the editor while its menu is still on the desktop. The menu has to go with it, since
    // its result would otherwise arrive for an editor that no longer exists.
    f.editor = nullptr;
    EXPECT_TRUE (GuiTestWindow::pumpUntil ([&] { return desktop.getNumComponents() == before; }));
    GuiTestWindow::pump (100);   // nothing comes back late
    EXPECT_EQ (desktop.getNumComponents(), before);
}

TEST (GuiEditor, UnderAaxTheEditorStartsANewInstanceFromTheDefaultPreset)
{
    ScopedTestHome home;
    // The wrapper type must be in place before the processor is built, and the home before both.
    // The fixture offers no point for this, so the test sets everything up itself.
    const ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor processor;
    // The editor loads the Default preset only into a state without settings, so both starting
    // conditions are checked first.
    ASSERT_FALSE (ZPresetManager::hasExtraTree (processor.apvts.copyState()));
    const auto defaultPreset = PresetStore::getPresetRoot().getChildFile ("Default.Y52Preset");
    ASSERT_FALSE (defaultPreset.exists());

    {
        // Building the editor is enough: it writes the missing Default preset, loads it and shows
        // its name.
        PluginEditor editor (processor);
        EXPECT_TRUE (defaultPreset.existsAsFile());
        EXPECT_EQ (stored (processor, ids::presetName).toString(), "Default");
        EXPECT_EQ (editor.mainView.presetManager.presetNameButton.getButtonText(), "Default");
    }

    // A Default preset that brings the compact view, the dark theme and the
    // gain-reduction face: the first editor shows all three.
    {
        // A second home gives this part a preset folder of its own, without the Default preset
        // written above.
        ScopedTestHome otherHome;
        PluginProcessor fresh;
        const auto other = PresetStore::getPresetRoot().getChildFile ("Default.Y52Preset");
        // The file must be complete before the editor is built, because it is read during
        // construction.
        StateTestHelpers::writeBlock (other, StateTestHelpers::blockFromXml (
            "<Y52><EXTRA id=\"gq_y609_easy_btn\" value=\"2\"/><EXTRA id=\"gq_y52_theme_btn\" value=\"1\"/>"
            "<EXTRA id=\"gq_y52_iometermode_btn\" value=\"2\"/></Y52>"));
        PluginEditor editor (fresh);
        EXPECT_TRUE (editor.mainView.isCompact());
        EXPECT_EQ (editor.getHeight(), 281);
        // Theme 1 in the preset is the dark one, which the processor knows as 0.
        EXPECT_EQ (fresh.activeTheme, 0);
        EXPECT_FALSE (editor.mainView.overdriveSlider.isVisible()); // the compact arrangement
        EXPECT_EQ (editor.mainView.inputSliderLAF.getStyle(), 35);
        EXPECT_EQ (editor.mainView.ioMeter.getMode(), IOMeter::gainReductionFace);
    }

    // A state that already holds settings is left as it is by the next editor.
    H::setPlain (processor, ids::threshold, -30.0f);
    defaultPreset.deleteFile();
    {
        PluginEditor editor (processor);
        EXPECT_FALSE (defaultPreset.exists());
        EXPECT_FLOAT_EQ (H::getPlain (processor, ids::threshold), -30.0f);
    }
}
