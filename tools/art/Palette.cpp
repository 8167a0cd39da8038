/*
 * Builds the two colour sets that the painters draw with and hands them out by reference. The
 * theme's own colours are filled in first, then the shared header and button colours are laid over
 * them, so both themes end up with identical values there. Both sets are built on the first
 * request, whichever theme is asked for, and stay unchanged until the program ends, so a caller
 * may keep the reference.
 */
#include "Palette.h"

namespace
{
// Takes 0xAARRGGBB, so the top byte is the opacity. Leaving out the leading ff would give a fully
// transparent colour.
juce::Colour rgb (juce::uint32 argb) { return juce::Colour (argb); }

Palette makeDark()
{
    Palette p;
    p.dark = true;
    p.panelTop = rgb (0xff2b2e33);
    p.panelBottom = rgb (0xff1d1f23);
    p.recess = rgb (0xff1a1c1f);
    p.recessEdgeLight = rgb (0xff3a3e44);
    p.recessEdgeDark = rgb (0xff0e0f11);
    p.label = rgb (0xffc9cdd3);
    p.labelDim = rgb (0xff7f858e);
    p.tick = rgb (0xff8a9099);
    p.groove = rgb (0xff0f1012);
    p.grooveEdge = rgb (0xff3b3f45);
    p.capRim = rgb (0xff131416);
    p.capTop = rgb (0xff4a4e55);
    p.capBottom = rgb (0xff1e2023);
    p.capFace = rgb (0xff2c2f34);
    p.capPointer = rgb (0xfff4efe4);
    p.capShadow = rgb (0xcc000000);
    p.accent = rgb (0xfff2a33a);
    p.accentHot = rgb (0xffffd27a);
    p.accentDim = rgb (0xff5a4224);
    p.ok = rgb (0xff5ad67d);
    p.warn = rgb (0xfff2c53a);
    p.danger = rgb (0xffff4f3a);
    p.ledOff = rgb (0xff2a2420);
    p.lcd = rgb (0xff101214);
    p.lcdEdge = rgb (0xff3a3e44);
    p.lcdText = rgb (0xffb8c0c8);
    return p;
}

Palette makeBright()
{
    Palette p;
    p.dark = false;
    p.panelTop = rgb (0xffe9e6df);
    p.panelBottom = rgb (0xffd3cfc6);
    p.recess = rgb (0xffd8d4cb);
    p.recessEdgeLight = rgb (0xfff8f6f1);
    p.recessEdgeDark = rgb (0xffa9a59c);
    p.label = rgb (0xff2c2f34);
    p.labelDim = rgb (0xff6d7077);
    p.tick = rgb (0xff5c5f66);
    p.groove = rgb (0xffa8a49b);
    p.grooveEdge = rgb (0xfff4f2ec);
    p.capRim = rgb (0xff8e8b84);
    p.capTop = rgb (0xfffdfcf9);
    p.capBottom = rgb (0xffbdbab3);
    p.capFace = rgb (0xffeae8e3);
    p.capPointer = rgb (0xff24262a);
    // Alpha 0x88 is 136 of 255, about 53 %, against 0xcc or 80 % in the dark set.
    p.capShadow = rgb (0x88000000);
    p.accent = rgb (0xffdc8424);
    p.accentHot = rgb (0xfff5a640);
    p.accentDim = rgb (0xffcdb79a);
    p.ok = rgb (0xff2fae55);
    p.warn = rgb (0xffd9a21f);
    p.danger = rgb (0xffe0402c);
    p.ledOff = rgb (0xffb3aca2);
    p.lcd = rgb (0xff1c1f22);
    p.lcdEdge = rgb (0xff8f8b83);
    p.lcdText = rgb (0xffb8c0c8);
    return p;
}

// Runs after the theme's own function, so a header or button colour set there would be overwritten
// here.
void setCommon (Palette& p)
{
    p.headerTop = rgb (0xff222428);
    p.headerBottom = rgb (0xff16171a);
    p.buttonFace = rgb (0xff2b2e33);
    p.buttonEdge = rgb (0xff0c0d0f);
    p.buttonText = rgb (0xffa9aeb6);
    p.buttonTextOn = rgb (0xfff6f2ea);
}
} // namespace

const Palette& Palette::get (bool darkTheme)
{
    static const Palette darkPalette = [] { auto p = makeDark(); setCommon (p); return p; }();
    static const Palette brightPalette = [] { auto p = makeBright(); setCommon (p); return p; }();
    return darkTheme ? darkPalette : brightPalette;
}
