#pragma once

#include "dsp/core/DSPClient.h"
#include "dsp/core/DSPHost.h"

#include <atomic>

/** Cutoff in Hz that the last saturator prepare or cutoff change used. Shared by
    every instance of the plug-in library; prepare-time code only, never the
    audio path. */
extern std::atomic<float> sharedOnePoleCutoff;

/** Single-precision one-pole low-pass that estimates the slow offset of a
    saturator curve. Its coefficient follows the host's base rate, also where its
    owner runs oversampled. Audio thread only (the coefficient: prepare only). */
class OnePoleLP : public stk::DSPClient
{
public:
    OnePoleLP (stk::DSPHost* hostToUse, float initialState) noexcept
        : host (hostToUse), state (initialState) {}

    ~OnePoleLP() override = default;

    /** coefficient = exp (-2 pi fc / (base rate / divisor)); fc in Hz. Without a
        host the coefficient is left as it is. */
    void setCutoff (float cutoffHz) noexcept;

    /** One step on v; returns v with the estimated offset removed. The product
        coefficient * state is single precision, the rest of the step double. */
    float removeOffset (float v) noexcept { return removeOffset (coefficient, state, v); }

    /** The same step on a state and coefficient the caller holds (for runs that keep
        them in registers). */
    static float removeOffset (float coefficientToUse, float& stateToUse, float v) noexcept
    {
        stateToUse = (float) ((1.0 - (double) coefficientToUse) * (double) v + (double) (coefficientToUse * stateToUse));
        return v - stateToUse;
    }

    stk::DSPHost* host;
    float coefficient = 1.0f;
    float state;
};
