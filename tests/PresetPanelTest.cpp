// The inline panels of the preset browser: the name panel's confirm and cancel paths, its
// initial selection, and the question panel's two layouts and single message line.

#include "PresetBrowserTestHelpers.h"
#include "presets/SaveAsInlinePanel.h"
#include "presets/WarningInlinePanel.h"

#include <gtest/gtest.h>

using namespace presettest;

namespace
{
// The size the browser gives its panels in a 962 x 489 browser.
const juce::Rectangle<int> panelBounds { 0, 0, 769, 195 };

// The end is exclusive, x plus width, so two adjacent buttons can share the value. The vertical
// position is left out and checked separately.
juce::Range<int> horizontalSpan (const juce::Component& c)
{
    return { c.getX(), c.getRight() };
}
} // namespace

TEST (PresetPanels, ReturnAndTheCheckMarkSaveTheSameTextAndEscapeAndTheCrossCancel)
{
    SaveAsInlinePanel panel;
    panel.setBounds (panelBounds);
    DesktopMouse mouse (panel);

    if (! mouse.hasWindow())
        GTEST_SKIP() << "needs a display";

    std::vector<juce::String> saved;
    int cancels = 0;
    panel.onSave = [&] (juce::String text) { saved.push_back (text); };
    panel.onCancel = [&] { ++cancels; };

    panel.showWithText ("New Preset");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.textField.getHighlightedText(), "New Preset") << "typing replaces the whole name";
    // The inserted text replaces the highlighted name, so the field holds "Bass" and not "New
    // PresetBass".
    panel.textField.insertTextAtCaret ("Bass");

    press (panel.textField, juce::KeyPress (juce::KeyPress::returnKey));
    // Saving through Return has not hidden the panel; that is left to its owner. The check mark
    // can therefore still be clicked and reports the same text a second time.
    mouse.click (panel.getConfirmButton());
    EXPECT_EQ (saved, (std::vector<juce::String> { "Bass", "Bass" }));

    press (panel.textField, juce::KeyPress (juce::KeyPress::escapeKey));
    mouse.click (panel.getCancelButton());
    EXPECT_EQ (cancels, 2);
    EXPECT_TRUE (panel.isVisible()) << "the owner's cancel decides";

    // Without callbacks: confirm does nothing, cancel hides.
    panel.onSave = nullptr;
    panel.onCancel = nullptr;
    mouse.click (panel.getConfirmButton());
    EXPECT_TRUE (panel.isVisible());
    press (panel.textField, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel.isVisible());
}

TEST (PresetPanels, ANoticeShowsTheCheckMarkAloneCentred)
{
    WarningInlinePanel panel;
    panel.setBounds (panelBounds);
    EXPECT_FALSE (panel.isVisible());

    // Setting a message also shows the panel, with no separate call.
    panel.setMessage ("Pick a preset to save!");
    EXPECT_TRUE (panel.isVisible());

    struct Case { bool infoOnly; bool cancelShown; juce::Range<float> confirm; };
    for (const auto& c : { Case { true, false, { 0.4f, 0.6f } }, Case { false, true, { 0.5f, 0.7f } } })
    {
        panel.setInfoOnly (c.infoOnly);
        const auto w = (float) panelBounds.getWidth();
        EXPECT_EQ (panel.getCancelButton().isVisible(), c.cancelShown);
        // Start and width are truncated separately. With w = 769, the notice's button starts at
        // 307 (307.6) and is 153 wide (153.8), so it ends at 460; the question's button runs from
        // 384 to 537.
        EXPECT_EQ (horizontalSpan (panel.getConfirmButton()),
                   juce::Range<int> ((int) (w * c.confirm.getStart()), (int) (w * c.confirm.getStart()) + (int) (w * 0.2f)));
        EXPECT_EQ (panel.getConfirmButton().getY(), (int) (panelBounds.getHeight() * 0.7));
    }

    // The loop ended with the question layout, so the cross is in its place there: 0.3 * 769 =
    // 230.7 gives 230, and 230 + 153 = 383, one pixel short of the check mark's 384.
    EXPECT_EQ (horizontalSpan (panel.getCancelButton()), juce::Range<int> (230, 383));
}

TEST (PresetPanels, AQuestionWithoutCallbacksConfirmsNothingAndCancelHides)
{
    WarningInlinePanel panel;
    panel.setBounds (panelBounds);
    DesktopMouse mouse (panel);

    if (! mouse.hasWindow())
        GTEST_SKIP() << "needs a display";

    panel.setMessage ("Delete preset 'A'?");
    mouse.click (panel.getConfirmButton());
    EXPECT_TRUE (panel.isVisible());

    int confirms = 0;
    // Set after the first click, so the count of 1 belongs to the second click alone. The cross
    // comes last because it hides the panel.
    panel.onConfirm = [&] { ++confirms; };
    mouse.click (panel.getConfirmButton());
    EXPECT_EQ (confirms, 1);

    mouse.click (panel.getCancelButton());
    EXPECT_FALSE (panel.isVisible());
}

TEST (PresetPanels, ALongMessageStaysOnOneLine)
{
    WarningInlinePanel panel;
    panel.setBounds (panelBounds);
    // Eight repeats make 272 characters, far more than fit into 769 px at the normal width of the
    // letters.
    panel.setMessage (juce::String::repeatedString ("Overwrite the preset 'Long Name'? ", 8));

    const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
    // The band for the text runs from 58 (58.5 truncated) for 39 px, so it covers y 58 to 96.
    const int lineTop = (int) (panelBounds.getHeight() * 0.3f);
    const int lineBottom = lineTop + (int) (panelBounds.getHeight() * 0.2f);

    int whiteInLine = 0, whiteBelowLine = 0;
    // The scan stops at y 133, above the buttons at 136, whose marks would count as bright pixels,
    // and a 2 px margin leaves out the panel's edge. Bright pixels above the band are added to
    // whiteBelowLine too, so text outside it on either side fails.
    for (int y = 2; y < (int) (panelBounds.getHeight() * 0.7f) - 2; ++y)
        for (int x = 2; x < panelBounds.getWidth() - 2; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                ++(y >= lineTop && y < lineBottom ? whiteInLine : whiteBelowLine);

    EXPECT_GT (whiteInLine, 100);
    EXPECT_EQ (whiteBelowLine, 0) << "the message is squeezed, not wrapped";
}
