#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The framework's toggle button with a hit area: only presses inside the
    rectangle hitFractions (x, y, w, h, fractions of the width and height) count;
    the others pass through to what lies below. (0, 0, 0, 0) ignores every press.
    Message thread only. */
class ZToggleButton : public juce::ToggleButton
{
public:
    ZToggleButton();
    explicit ZToggleButton (const juce::String& name);
    ~ZToggleButton() override;

    bool hitTest (int x, int y) override;

    std::array<float, 4> hitFractions { 0.0f, 0.0f, 1.0f, 1.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZToggleButton)
};
