/*
 * Lets the user type a name and hands the text to the owner through callbacks. Return and the
 * check mark share one path, Escape and the cross the other. Confirming leaves the panel visible,
 * so closing it is up to the onSave handler.
 */
#include "presets/SaveAsInlinePanel.h"

#include "presets/InlinePanelFrame.h"

namespace
{
constexpr float textFontFactor = 0.15f; // of the panel's height
const juce::Colour placeholderColour { 0xFF808080 };
} // namespace

SaveAsInlinePanel::SaveAsInlinePanel()
    : textField (juce::String(), 0)
{
    for (auto* child : std::initializer_list<juce::Component*> { &textField, &confirmButton, &cancelButton })
        addAndMakeVisible (child);

    confirmButton.setLookAndFeel (&confirmLookAndFeel);
    cancelButton.setLookAndFeel (&cancelLookAndFeel);
    confirmButton.setButtonText (juce::String::charToString (0x2714)); // heavy check mark
    cancelButton.setButtonText (juce::String::charToString (0x2718));  // heavy ballot X

    textField.setSelectAllWhenFocused (true);
    textField.setTextToShowWhenEmpty ("Preset name", placeholderColour);

    textField.onReturnKey = [this] { confirm(); };
    confirmButton.onClick = [this] { confirm(); };
    textField.onEscapeKey = [this] { cancel(); };
    cancelButton.onClick = [this] { cancel(); };

    confirmButton.setTooltip ("Save");
    cancelButton.setTooltip ("Cancel");
    setVisible (false);
}

SaveAsInlinePanel::~SaveAsInlinePanel()
{
    // The buttons only refer to their look-and-feels, so they let go of them before any member is
    // destroyed.
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void SaveAsInlinePanel::confirm()
{
    if (onSave)
        onSave (textField.getText());
}

void SaveAsInlinePanel::cancel()
{
    // A set onCancel replaces the hiding, so its handler must hide the panel itself.
    if (onCancel)
        onCancel();
    else
        setVisible (false);
}

void SaveAsInlinePanel::showWithText (const juce::String& text)
{
    // False: this change by code sends no text-change notification.
    textField.setText (text, false);
    textField.selectAll();
    // A component must be showing to take the keyboard focus, so this comes before both focus
    // calls.
    setVisible (true);
    grabKeyboardFocus();
    textField.grabKeyboardFocus();
}

void SaveAsInlinePanel::paint (juce::Graphics& g)
{
    InlinePanelFrame::paintBackground (g, getLocalBounds());
    InlinePanelFrame::paintOutline (g, getLocalBounds());
}

void SaveAsInlinePanel::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    textField.applyFontToAllText (juce::Font (h * textFontFactor));
    // A panel of 400 by 200 px gives a field of 240 by 40 px at (80, 40), with a 30 px font.
    textField.setBounds ((int) (w * 0.2f), (int) ((double) getHeight() * 0.2), (int) (w * 0.6f), (int) (h * 0.2f));

    InlinePanelFrame::placeButton (getLocalBounds(), cancelButton, cancelLookAndFeel, InlinePanelFrame::cancelX, false);
    InlinePanelFrame::placeButton (getLocalBounds(), confirmButton, confirmLookAndFeel, InlinePanelFrame::confirmX, true);
}
