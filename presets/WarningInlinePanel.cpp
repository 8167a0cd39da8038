/*
 * Shows a line of text and forwards button clicks to the owner's callbacks. The mode and the
 * message are set separately and neither resets the other, so an owner that reuses the panel for
 * both notices and questions sets both. Confirming does not hide the panel.
 */
#include "presets/WarningInlinePanel.h"

#include "presets/InlinePanelFrame.h"

namespace
{
constexpr float messageFontFactor = 0.18f; // of the panel's height
constexpr float messageTop = 0.3f;
constexpr float messageHeight = 0.2f;
} // namespace

WarningInlinePanel::WarningInlinePanel()
{
    for (auto* button : { &confirmButton, &cancelButton })
        addAndMakeVisible (button);

    confirmButton.setLookAndFeel (&confirmLookAndFeel);
    cancelButton.setLookAndFeel (&cancelLookAndFeel);
    confirmButton.setButtonText (juce::String::charToString (0x2714)); // heavy check mark
    cancelButton.setButtonText (juce::String::charToString (0x2718));  // heavy ballot X

    // Both click handlers look up their callback when clicked, so the owner can set or replace it
    // after construction.
    confirmButton.onClick = [this] {
        if (onConfirm)
            onConfirm();
    };

    cancelButton.onClick = [this] {
        if (onCancel)
            onCancel();
        else
            setVisible (false);
    };

    // The confirm button reads "Save" whatever the question is.
    confirmButton.setTooltip ("Save");
    cancelButton.setTooltip ("Cancel");
    setVisible (false);
}

WarningInlinePanel::~WarningInlinePanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void WarningInlinePanel::setInfoOnly (bool shouldBeInfoOnly)
{
    infoOnly = shouldBeInfoOnly;
    // The bounds have not changed, so no resize would trigger the layout; it is run directly to
    // apply the new mode.
    resized();
    repaint();
}

void WarningInlinePanel::setMessage (const juce::String& text)
{
    setVisible (true);
    message = text;
    repaint();
}

void WarningInlinePanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    InlinePanelFrame::paintBackground (g, area);

    const auto h = (float) getHeight();
    g.setFont (juce::Font (h * messageFontFactor));
    g.setColour (juce::Colours::white);
    // At a height of 200 px the text band starts at y = 60 and is 40 px high, with a 36 px font.
    // Text too wide for the single line is squeezed, then cut short.
    g.drawFittedText (message, 0, (int) (h * messageTop), getWidth(), (int) (h * messageHeight),
                      juce::Justification::centred, 1);

    InlinePanelFrame::paintOutline (g, area);
}

void WarningInlinePanel::resized()
{
    const auto area = getLocalBounds();
    cancelButton.setVisible (! infoOnly);

    // While hidden, the cancel button keeps its old bounds; switching back to a question places it
    // afresh.
    if (! infoOnly)
        InlinePanelFrame::placeButton (area, cancelButton, cancelLookAndFeel, InlinePanelFrame::cancelX, false);

    InlinePanelFrame::placeButton (area, confirmButton, confirmLookAndFeel,
                                   infoOnly ? InlinePanelFrame::centredConfirmX : InlinePanelFrame::confirmX, true);
}
