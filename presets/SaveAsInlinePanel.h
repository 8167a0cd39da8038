#pragma once

// The browser is a panel of the editor: it draws its buttons with the editor's
// button look-and-feel and toggle class from gui/.
#include "gui/ButtonLAF.h"
#include "gui/ZToggleButton.h"

#include <functional>

/** A name field with a confirm and a cancel button, drawn over the middle of
    the preset browser: the name of a new preset, or the new name of a preset
    or folder. Return confirms like the check mark, Escape cancels like the
    cross. It is hidden at construction; showWithText shows it. Message thread
    only. */
class SaveAsInlinePanel : public juce::Component,
                          public juce::TextEditor::Listener
{
public:
    SaveAsInlinePanel();
    ~SaveAsInlinePanel() override;

    /** Puts text into the field with all of it selected (typing replaces it),
        shows the panel and gives the field the keyboard focus. */
    void showWithText (const juce::String& text);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The owner gives it its look-and-feel. */
    juce::TextEditor textField;

    /** Called with the field's text on confirm; without it a confirm does nothing. */
    std::function<void (juce::String)> onSave;

    /** Called on cancel; without it a cancel hides the panel. */
    std::function<void()> onCancel;

    ZToggleButton& getConfirmButton() noexcept { return confirmButton; }
    ZToggleButton& getCancelButton() noexcept { return cancelButton; }

private:
    void confirm();
    void cancel();

    LAFs::ButtonLAF confirmLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    LAFs::ButtonLAF cancelLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton confirmButton;
    ZToggleButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsInlinePanel)
};
