#pragma once

#include "dsp/channel/SubProcessor.h"
#include "dsp/channel/Y64.h"
#include "dsp/core/DryWetStage.h"
#include "dsp/core/DSPHost.h"
#include "dsp/core/GainRamp.h"
#include "dsp/core/ResumeFade.h"
#include "dsp/core/TimerPacer.h"
#include "dsp/dynamics/DualStageLimiter.h"
#include "dsp/dynamics/GainReductionMeter.h"
#include "dsp/dynamics/ZClipper.h"
#include "dsp/filters/StereoBiquad.h"
#include "dsp/oversampling/OversamplerBank.h"
#include "dsp/saturation/Y_418.h"

#include <memory>

/** The processor's signal-chain units. The processor holds one behind a pointer
    and names each unit through a reference member, so that the editor and the
    preset browser, which include PluginProcessor.h, never include a DSP header.
    Only the processor's own sources (and tests of the chain) include this one. */
struct SignalChain
{
    // Sample-rate owner of the per-sample units; declared first, so it is built
    // before and destroyed after every unit that keeps its address.
    stk::DSPHost dspHost;

    // The processor's periodic message-thread timers (the meter tick, the
    // transformer wobbles): the framework's while no editor shows, its frames'
    // while one does. Declared before the units whose timers it runs.
    TimerPacer timerPacer;

    // The two compressor channels; the second runs in series while OverDrive is on.
    SubProcessor processor1 { dspHost, "processor1" };
    SubProcessor processor2 { dspHost, "processor2" };
    // The second channel stands still while OverDrive is 0; its result fades back in.
    ResumeFade secondResume;

    OversamplerBank bankA;   // around the main saturation
    OversamplerBank bankB;   // around the output limiter or clipper

    // Input stages: the block processing runs the second, then the first.
    Y64 inputStage1, inputStage2;

    // Main saturation, its gains and the end of the chain.
    std::unique_ptr<Y_418> mainSaturator = makeY_418 (&dspHost);
    std::unique_ptr<GainRamp> txInRamp = makeGainRamp();
    std::unique_ptr<GainRamp> outRamp = makeGainRamp();
    std::unique_ptr<GainRamp> biasPreGain = makeGainRamp();
    std::unique_ptr<GainRamp> biasPostGain = makeGainRamp();
    std::unique_ptr<GainRamp> makeupRamp = makeGainRamp();
    std::unique_ptr<DryWetStage> mixStage = std::make_unique<DryWetStage> (4);   // sin -6 dB rule
    std::unique_ptr<StereoBiquad> highRateLowPass = std::make_unique<StereoBiquad> (StereoBiquad::lowPass);   // 31.1 kHz

    // Output stages (limiter mode 1 limiter, mode 2 clipper) and the hiss path.
    std::unique_ptr<DualStageLimiter> outputLimiter = std::make_unique<DualStageLimiter>();
    GainReductionMeter outputGainReduction;                     // dB, published for the editor
    std::unique_ptr<ZClipper> clipper = std::make_unique<ZClipper>();
    std::unique_ptr<StereoBiquad> hissHighPass = std::make_unique<StereoBiquad> (StereoBiquad::highPass);
    std::unique_ptr<Y_418> hissSaturator = makeY_418 (&dspHost);
};
