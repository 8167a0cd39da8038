#include "EditorTypeface.h"

#include "BinaryData.h"

juce::Typeface::Ptr EditorTypeface::get()
{
    static const juce::Typeface::Ptr face = []
    {
        return juce::Typeface::createSystemTypefaceFor (BinaryData::Y52Sans_ttf, (size_t) BinaryData::Y52Sans_ttfSize);
    }();
    return face;
}

void EditorTypeface::install (juce::LookAndFeel& editorLookAndFeel)
{
    const auto face = get();
    if (face == nullptr)
        return;

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);
    editorLookAndFeel.setDefaultSansSerifTypeface (face);
}
