/*
 * Decides which mouse positions belong to the slider. hitTest picks a test by hitShape, and the
 * circle and curve shapes also accept positions inside extraHitRect. The pixel geometry is worked
 * out from the stored fractions and the current size on each call, so a resize needs no update
 * here.
 */
#include "gui/ZSlider.h"

#include "gui/HitFractions.h"

namespace
{
// Default curve points (start, control 1, control 2, end as x, y pairs) that
// replace negative entries: a curve bulging to the right from the top-left to
// the bottom-left corner, or its mirror image along the right edge.
constexpr std::array<float, 8> defaultCurve { 0.0f, 0.0f, 0.8f, 0.2f, 0.8f, 0.6f, 0.0f, 1.0f };
constexpr std::array<float, 8> mirroredDefaultCurve { 1.0f, 0.0f, 0.17f, 0.2f, 0.17f, 0.6f, 1.0f, 1.0f };
constexpr float curveHitTolerance = 1.0f; // pixels
} // namespace

ZSlider::ZSlider (const juce::String& name)
{
    setName (name);
}

ZSlider::~ZSlider() = default;

void ZSlider::setCurveHitArea (bool alternativeDefaults, float thickness, float startX, float startY,
                               float control1X, float control1Y, float control2X, float control2Y,
                               float endX, float endY)
{
    curveAltDefaults = alternativeDefaults ? 1.0f : 0.0f;
    curveThickness = thickness;
    // Negative entries are stored as they come; onCurve swaps them for defaults at each test.
    curvePoints = { startX, startY, control1X, control1Y, control2X, control2Y, endX, endY };
    hitShape = curveAndRect;
}

bool ZSlider::inFractionRect (const std::array<float, 4>& r, int x, int y) const
{
    return HitFractions::contains (r, getWidth(), getHeight(), x, y);
}

bool ZSlider::onCurve (int x, int y) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto& defaults = curveAltDefaults != 0.0f ? mirroredDefaultCurve : defaultCurve;
    std::array<float, 8> p {};
    // Even entries are x and scale with the width, odd ones are y and scale with the height. At
    // width 200, a negative third entry becomes 0.8 * 200 = 160, while 0 stays a real coordinate.
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = (curvePoints[i] < 0.0f ? defaults[i] : curvePoints[i]) * (i % 2 == 0 ? w : h);

    juce::Path curve;
    curve.startNewSubPath (p[0], p[1]);
    curve.cubicTo (p[2], p[3], p[4], p[5], p[6], p[7]);

    juce::Path outline;
    // The stroke is centred on the curve: thickness 0.1 at width 200 gives 20 pixels, 10 to each
    // side.
    juce::PathStrokeType (curveThickness * w, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, curve);
    return outline.contains ((float) x, (float) y, curveHitTolerance);
}

bool ZSlider::hitTest (int x, int y)
{
    switch (hitShape)
    {
        case rectangle:
            return inFractionRect (hitRect, x, y);

        case circleAndRect:
        {
            const auto w = getWidth(), h = getHeight();
            const float dx = (float) x - 0.5f * (float) w * circleCentreX;
            const float dy = (float) y - 0.5f * (float) h * circleCentreY;
            // The halves are integer divisions: a 101 by 81 slider with factor 1 gets radius 40
            // around (50.5, 40.5).
            const float r = (float) juce::jmin (w / 2, h / 2) * circleRadius;
            if ((double) r * r >= (double) dx * dx + (double) dy * dy)
                return true;
            return inFractionRect (extraHitRect, x, y);
        }

        case curveAndRect:
            return onCurve (x, y) || inFractionRect (extraHitRect, x, y);

        // wholeBounds and any unlisted value accept every position.
        default:
            return true;
    }
}
