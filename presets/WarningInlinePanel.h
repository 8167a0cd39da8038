#pragma once

// The browser is a panel of the editor: it draws its buttons with the editor's
// button look-and-feel and toggle class from gui/.
#include "gui/ButtonLAF.h"
#include "gui/ZToggleButton.h"

#include <functional>

/** A one-line question with a confirm and a cancel button, drawn over the
    middle of the preset browser; with the cancel button hidden, a notice.
    It is hidden at construction; setMessage shows it. The owner decides what
    confirm and cancel do. Message thread only. */
class WarningInlinePanel : public juce::Component
{
public:
    WarningInlinePanel();
    ~WarningInlinePanel() override;

    /** A notice (true: confirm button alone, centred) or a question (false).
        Lays the panel out and repaints it; does not show or hide it. */
    void setInfoOnly (bool shouldBeInfoOnly);
    bool isInfoOnly() const noexcept { return infoOnly; }

    /** Shows the panel with this line. */
    void setMessage (const juce::String& text);
    const juce::String& getMessage() const noexcept { return message; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Called on confirm; without it a confirm does nothing. */
    std::function<void()> onConfirm;

    /** Called on cancel; without it a cancel hides the panel. */
    std::function<void()> onCancel;

    ZToggleButton& getConfirmButton() noexcept { return confirmButton; }
    ZToggleButton& getCancelButton() noexcept { return cancelButton; }

private:
    LAFs::ButtonLAF confirmLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    LAFs::ButtonLAF cancelLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton confirmButton;
    ZToggleButton cancelButton;
    juce::String message;
    bool infoOnly = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
};
