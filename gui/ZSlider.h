#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The framework's slider with a configurable hit area, so that a press counts
    only where the control is drawn (its picture is often much smaller than its
    bounds, or curved) and passes through to what lies below elsewhere. The
    component name is the parameter identifier (the editor maps controls to
    parameters by it). The owning view sets the hit members directly; all values
    are fractions of the slider's width and height. Message thread only. */
class ZSlider : public juce::Slider
{
public:
    enum HitShape
    {
        wholeBounds = 0,
        rectangle = 1,
        circleAndRect = 2,
        curveAndRect = 4
    };

    explicit ZSlider (const juce::String& name);
    ~ZSlider() override;

    /** Selects the stroked-curve hit shape; negative coordinates take their
        defaults (a curve bulging right from the top-left to the bottom-left
        corner, or its mirror along the right edge with alternativeDefaults). */
    void setCurveHitArea (bool alternativeDefaults, float thickness, float startX, float startY,
                          float control1X, float control1Y, float control2X, float control2Y,
                          float endX, float endY);

    bool hitTest (int x, int y) override;

    // Circle of shape 2: centre as fractions of (W/2, H/2), radius as a fraction of min(W/2, H/2).
    float circleCentreX = 1.0f, circleCentreY = 1.0f, circleRadius = 1.0f;
    float curveAltDefaults = 0.0f;
    float curveThickness = 0.0f;                   // shape 4, fraction of the width
    int hitShape = wholeBounds;
    std::array<float, 4> hitRect { 0.0f, 0.0f, 1.0f, 1.0f };        // shape 1: x, y, w, h
    std::array<float, 8> curvePoints { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f }; // start, c1, c2, end
    std::array<float, 4> extraHitRect { 0.1f, 0.8f, 0.8f, 0.2f };   // shapes 2 and 4: the value text strip

private:
    bool inFractionRect (const std::array<float, 4>& r, int x, int y) const;
    bool onCurve (int x, int y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZSlider)
};
