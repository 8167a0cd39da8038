/*
 * Builds one typeface from the embedded font data on first use and sets it as the default
 * sans-serif face of two look-and-feels.
 */
#include "gui/EditorTypeface.h"

#include "resources/EmbeddedData.h"

juce::Typeface::Ptr EditorTypeface::get()
{
    static const juce::Typeface::Ptr face = []
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource ("Y52Sans_ttf", size);
        return data != nullptr && size > 0 ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size)
                                           : juce::Typeface::Ptr();
    }();
    return face;
}

void EditorTypeface::install (juce::LookAndFeel& editorLookAndFeel)
{
    const auto face = get();
    // Without the embedded face both look-and-feels keep the sans-serif default they had.
    if (face == nullptr)
        return;

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);
    editorLookAndFeel.setDefaultSansSerifTypeface (face);
}
