#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's typeface: the embedded regular face (Y52Sans.ttf, a DejaVu Sans
    copy), installed as the default sans-serif face so that every font made with
    an empty typeface name, which is what the look-and-feels use, is drawn in it.
    Message thread only. */
class EditorTypeface
{
public:
    /** The embedded face, made once per process; null when it is not embedded. */
    static juce::Typeface::Ptr get();

    /** Makes the face the default sans-serif typeface of the framework's default
        look-and-feel and of the editor's own (the editor calls this from its
        constructor with its getLookAndFeel()). */
    static void install (juce::LookAndFeel& editorLookAndFeel);
};
