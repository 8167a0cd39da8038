#pragma once

#include <juce_graphics/juce_graphics.h>

/** Degrees to radians, for the angle constants below. */
constexpr float artRadians (float degrees) { return degrees * 3.14159265f / 180.0f; }

/** Where things sit, shared by the control pictures and the panel behind them.
    Frame coordinates are pixels of one frame; panel coordinates are pixels of the
    1924-wide panel pictures, which are the main view's layout grid (half units of
    its 962-unit design width), so a control's slot there is its layout rectangle.
    Angles: radians clockwise from twelve o'clock. */
struct ArtGeometry
{
    using Point = juce::Point<float>;
    using Rect = juce::Rectangle<float>;

    static constexpr float degrees (float d) { return artRadians (d); }

    /** A rotary knob: cap, value ring and the pointer's sweep. */
    struct Knob
    {
        Point centre;
        float capRadius, ringRadius, ringWidth;
        float startAngle = degrees (-135.0f), endAngle = degrees (135.0f);
        bool bipolar = false;   // value ring grows from twelve o'clock
        float restProportion = 0.0f; // where the rest picture lights its mark

        float angleAt (float proportion) const { return startAngle + proportion * (endAngle - startAngle); }
    };

    /** A fader whose handle runs along a circular arc. */
    struct ArcFader
    {
        Point centre;
        float radius;
        float startAngle, endAngle; // at the minimum and at the maximum
        float angleAt (float proportion) const { return startAngle + proportion * (endAngle - startAngle); }
    };

    // Knobs, in frame coordinates.
    static Knob smallKnob (bool bipolar, float rest) { return { { 69.0f, 69.0f }, 43.0f, 56.0f, 6.0f, degrees (-135.0f), degrees (135.0f), bipolar, rest }; }
    static Knob thresholdKnob() { return { { 112.5f, 112.5f }, 66.0f, 81.0f, 7.0f, degrees (-135.0f), degrees (135.0f), false, 1.0f }; }
    static Knob ratioKnob() { return { { 112.5f, 112.5f }, 66.0f, 82.0f, 5.0f, degrees (-135.0f), degrees (135.0f), false, 0.0f }; }
    static Knob overdriveKnob() { return { { 95.0f, 84.0f }, 52.0f, 66.0f, 7.0f, degrees (-135.0f), degrees (135.0f), false, 0.0f }; }
    static Knob trimKnob() { return { { 20.0f, 20.0f }, 12.0f, 16.5f, 2.6f, degrees (-135.0f), degrees (135.0f), true, 0.5f }; }

    // Arc faders, in frame coordinates. The attack and PSI arcs open to the right
    // around the big knob beside them, release and knee to the left; link and
    // dynamics hang below their chord, the side-chain filter arches above it.
    static ArcFader attackFader() { return { { 259.5f, 187.5f }, 218.0f, degrees (-140.0f), degrees (-40.0f) }; }
    static ArcFader releaseFader() { return { { -82.5f, 187.5f }, 218.0f, degrees (140.0f), degrees (40.0f) }; }
    static ArcFader psiFader() { return { { 249.5f, 187.5f }, 218.0f, degrees (-140.0f), degrees (-40.0f) }; }
    static ArcFader kneeFader() { return { { -94.5f, 187.5f }, 218.0f, degrees (136.0f), degrees (44.0f) }; }
    static ArcFader linkFader() { return { { 152.0f, -127.0f }, 199.0f, degrees (221.0f), degrees (139.0f) }; }
    static ArcFader dynamicsFader() { return { { 241.5f, -299.0f }, 391.0f, degrees (213.5f), degrees (146.5f) }; }
    static ArcFader scHpfFader() { return { { 152.0f, 187.0f }, 157.0f, degrees (-54.0f), degrees (54.0f) }; }

    // The compressor's gain-reduction ring around the threshold knob (256 x 210 frames).
    static constexpr float grRingCentreX = 128.5f, grRingCentreY = 129.5f;
    static constexpr float grRingInner = 100.0f, grRingOuter = 114.0f;
    static constexpr float grRingStart = artRadians (-128.0f), grRingEnd = artRadians (128.0f);
    static constexpr int grRingSegments = 29;

    // The VU window of the meter face (483 x 405): the needles turn about this
    // pivot, which the scale strip hides; the needle strips are drawn into the
    // meter's needle area (0.14 w, 0.2 h, 0.769 w, 0.48 h).
    static constexpr float faceWidth = 483.0f, faceHeight = 405.0f;
    static Rect needleArea() { return { 0.14f * faceWidth, 0.2f * faceHeight, 0.769f * faceWidth, 0.48f * faceHeight }; }
    static Rect driveArea() { return { 0.17f * faceWidth, 0.25f * faceHeight, 0.66f * faceWidth, 0.22f * faceHeight }; }
    static Point vuPivot() { return { 253.5f, 336.0f }; }   // face coordinates
    static constexpr float vuNeedleLength = 212.0f;         // face pixels
    static constexpr float vuSweep = artRadians (46.0f);       // each side of vertical
    static constexpr float vuScaleRadius = 196.0f;
    static constexpr float driveRadius = 170.0f, driveSweep = artRadians (25.0f);
    static constexpr int driveSegments = 17;

    /** Needle angle of the level meter for a level in dB (the meter's p^3.1 law). */
    static float vuAngleForDb (float db)
    {
        const float p = (juce::jlimit (-60.0f, 0.0f, db) + 60.0f) / 60.0f;
        return -vuSweep + 2.0f * vuSweep * std::pow (p, 3.1f);
    }
    /** Needle angle of the gain-reduction face for a reduction in dB (square-root law, 0 on the right). */
    static float grAngleForDb (float db)
    {
        const float p = std::sqrt (juce::jlimit (0.0f, 25.0f, db) / 25.0f);
        return vuSweep - 2.0f * vuSweep * p;
    }

    /** Maps face coordinates into the frame of a strip drawn stretched into `area`. */
    static juce::AffineTransform faceToStrip (Rect area, float stripWidth, float stripHeight)
    {
        return juce::AffineTransform::translation (-area.getX(), -area.getY())
            .scaled (stripWidth / area.getWidth(), stripHeight / area.getHeight());
    }
};
