/*
 * Limits presses to a rectangle that is scaled to the button's current size at each hit test.
 */
#include "gui/ZToggleButton.h"

#include "gui/HitFractions.h"

ZToggleButton::ZToggleButton() = default;

ZToggleButton::ZToggleButton (const juce::String& name)
{
    setName (name);
}

ZToggleButton::~ZToggleButton() = default;

bool ZToggleButton::hitTest (int x, int y)
{
    return HitFractions::contains (hitFractions, getWidth(), getHeight(), x, y);
}
