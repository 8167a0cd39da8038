#include "dsp/filters/OnePoleLP.h"

#include <cmath>

// 20 Hz is the offset-filter cutoff of most saturators; owners set their own after prepare.
std::atomic<float> sharedOnePoleCutoff { 20.0f };

void OnePoleLP::setCutoff (float cutoffHz) noexcept
{
    if (host == nullptr)
        return;

    constexpr double minusTwoPi = -6.283185307179586;
    const double rate = host->sampleRate / (double) (float) host->rateDivisor;
    coefficient = (float) std::exp (minusTwoPi * (double) cutoffHz / rate);
}
