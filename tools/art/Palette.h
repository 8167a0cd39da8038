#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of one theme. Every picture takes its colours from here, so the
    two themes stay consistent: the dark theme is graphite with warm amber light,
    the bright theme warm light grey with the same amber, a shade deeper. The
    header bar and the unthemed buttons are graphite in both themes. */
struct Palette
{
    bool dark = true;

    // Main panel
    juce::Colour panelTop, panelBottom;     // vertical gradient of the panel face
    juce::Colour recess, recessEdgeLight, recessEdgeDark; // sunken section plates
    juce::Colour label, labelDim;           // engraved texts
    juce::Colour tick;                      // scale marks
    juce::Colour groove, grooveEdge;        // fader and ring tracks

    // Knobs
    juce::Colour capRim, capTop, capBottom, capFace, capPointer, capShadow;

    // Light
    juce::Colour accent, accentHot, accentDim, ok, warn, danger, ledOff;

    // Displays
    juce::Colour lcd, lcdEdge, lcdText;

    // Header bar and unthemed buttons (the same in both themes)
    juce::Colour headerTop, headerBottom, buttonFace, buttonEdge, buttonText, buttonTextOn;

    static const Palette& get (bool darkTheme);
};
