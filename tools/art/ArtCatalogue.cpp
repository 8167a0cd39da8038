/*
 * Ties the picture list to the code that draws it. The table is expanded from the artwork list on
 * first use, and the constructor passes the catalogue to the art groups so that painters can be
 * stored by id. renderFrame then looks up an entry's painter and lets it draw one frame; without a
 * painter the frame stays transparent.
 */
#include "ArtCatalogue.h"

#include "ButtonArt.h"
#include "FaderArt.h"
#include "KnobArt.h"
#include "MeterArt.h"
#include "PanelArt.h"

ArtCatalogue::ArtCatalogue()
{
    ButtonArt::registerPainters (*this);
    KnobArt::registerPainters (*this);
    FaderArt::registerPainters (*this);
    MeterArt::registerPainters (*this);
    PanelArt::registerPainters (*this);
}

const std::vector<ArtCatalogue::Entry>& ArtCatalogue::entries()
{
    // Built once and never changed, so pointers from findEntry stay valid until the program ends.
    static const std::vector<Entry> list {
#define Y52_ART(id, bright, dark, w, h, frames) { #id, bright, dark, w, h, frames },
#include "gui/ArtworkList.h"
#undef Y52_ART
    };
    return list;
}

const ArtCatalogue::Entry* ArtCatalogue::findEntry (const juce::String& id)
{
    for (const auto& e : entries())
        if (e.id == id)
            return &e;
    return nullptr;
}

void ArtCatalogue::add (const juce::String& id, Painter painter)
{
    jassert (findEntry (id) != nullptr);
    // A second painter for the same id replaces the first.
    painters[id] = std::move (painter);
}

const Painter* ArtCatalogue::findPainter (const juce::String& id) const
{
    const auto it = painters.find (id);
    return it == painters.end() ? nullptr : &it->second;
}

juce::Image ArtCatalogue::renderFrame (const Entry& entry, bool darkTheme, int index) const
{
    juce::Image frame (juce::Image::ARGB, entry.width, entry.frameHeight(), true, juce::SoftwareImageType());
    if (const auto* painter = findPainter (entry.id))
    {
        juce::Graphics g (frame);
        const FrameSpec spec { Palette::get (entry.themed() ? darkTheme : true), index, entry.frames,
                               (float) entry.width, (float) entry.frameHeight() };
        (*painter) (g, spec);
    }
    return frame;
}
