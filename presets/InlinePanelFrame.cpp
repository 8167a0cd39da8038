/*
 * Paints the frame of the preset browser's inline panels and lays out their buttons. It holds no
 * state: each call works from the rectangle passed in, so buttons must be placed again when the
 * panel changes size.
 */
#include "presets/InlinePanelFrame.h"

// The browser is a panel of the editor: it draws its buttons with the editor's
// button look-and-feel and toggle class from gui/.
#include "gui/ButtonLAF.h"

namespace
{
constexpr juce::uint8 tintAlpha = 0x4C;
constexpr float buttonTop = 0.7f;
constexpr double exactButtonTop = 0.7;
constexpr float buttonWidth = 0.2f;
constexpr float buttonHeight = 0.25f;
} // namespace

void InlinePanelFrame::paintBackground (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colours::black);
    g.fillRect (area);
    // The tint is about 30 percent opaque (76 of 255), so it needs the black fill beneath it to
    // hide what lies behind.
    g.setColour (juce::Colours::darkgrey.withAlpha (tintAlpha));
    g.fillRect (area);
    g.setColour (juce::Colours::black);
    g.drawRect (area, 1);
}

void InlinePanelFrame::paintOutline (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (area.toFloat(), 1.0f);
}

void InlinePanelFrame::placeButton (juce::Rectangle<int> panel, juce::Button& button, LAFs::ButtonLAF& lookAndFeel,
                                    float x, bool exactTop)
{
    const auto w = (float) panel.getWidth();
    const auto h = (float) panel.getHeight();
    const int top = exactTop ? (int) ((double) panel.getHeight() * exactButtonTop) : (int) (h * buttonTop);

    // Casts drop the fraction. In a panel 400 by 200, x = 0.5 gives left 200, width 80 and height
    // 50.
    button.setBounds ((int) (w * x), top, (int) (w * buttonWidth), (int) (h * buttonHeight));
    // Reads the button's size, so it has to follow setBounds.
    lookAndFeel.setSizes ((float) button.getWidth(), (float) button.getHeight(), 0, 0, 0, 0);
}
