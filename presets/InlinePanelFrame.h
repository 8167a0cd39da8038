#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
class ButtonLAF;
}

/** What the two inline panels of the preset browser share: their frame (a
    black field tinted dark grey, a black edge and a light grey outline) and
    the row of their confirm and cancel buttons. Message thread only. */
struct InlinePanelFrame
{
    static void paintBackground (juce::Graphics&, juce::Rectangle<int> area);
    static void paintOutline (juce::Graphics&, juce::Rectangle<int> area);

    /** Places a button at x (a fraction of the panel's width) in the buttons'
        row, 0.2 of the width wide and from 0.7 to 0.95 of the height, and
        tells its look-and-feel the size. The top is computed in single
        precision, or in double where exactTop is set (for some heights the
        two differ by a pixel). */
    static void placeButton (juce::Rectangle<int> panel, juce::Button& button, LAFs::ButtonLAF& lookAndFeel,
                             float x, bool exactTop);

    static constexpr float cancelX = 0.3f;
    static constexpr float confirmX = 0.5f;
    static constexpr float centredConfirmX = 0.4f;
};
