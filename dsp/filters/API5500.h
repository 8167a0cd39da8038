#pragma once

#include "dsp/core/TimerPacer.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

/** State-variable filter with six output modes whose gain is re-rolled by a
    small random amount on a message-thread timer (the transformer wobble).
    Processing runs on the audio thread; the timer writes only `gain`, which the
    audio thread loads once per block. */
template <typename SampleType>
class API5500 : public juce::MultiTimer
{
public:
    explicit API5500 (const juce::String& filterName);
    ~API5500() override;

    /** Sizes the per-channel states to the process spec's channel count, zeroes them and
        recomputes the coefficients. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** g, r and h from cutoff, Q and the sample rate; owners call it after
        changing cutoff or Q. */
    void updateCoefficients() noexcept;

    SampleType processSample (int channel, SampleType x) noexcept
    {
        return processWithGain (channel, x, gain.load (std::memory_order_relaxed));
    }

    /** Every channel in order, then tiny states flushed to zero. */
    void processBuffer (juce::AudioBuffer<SampleType>& buffer) noexcept;

    /** first.processBuffer (buffer), then second.processBuffer (buffer): on a stereo
        buffer with both filters prepared for two channels, in one pass in which
        the four recurrences overlap in time. */
    static void processCascade (API5500& first, API5500& second, juce::AudioBuffer<SampleType>& buffer) noexcept;

    /** Message thread: a new gain of (1 + up to tolerance %) times the base gain. */
    void timerCallback (int timerID) override;

    /** Restarts the wobble timer with `period`. */
    void restartTimer();

    /** From now on the wobble timer runs through `pacer` (nullptr: as the
        framework's own timer), which must outlive this filter. Message thread or
        prepare. */
    void useTimerPacer (TimerPacer* pacer);

    int timerId = 1;
    SampleType g {}, h {}, r {};          // coefficient cache: g = tan (pi fc / fs), r = 1 / Q, h = 1 / (1 + r g + g^2)
    std::vector<SampleType> s1, s2;       // one state of each integrator per channel
    double sampleRate = 44100.0;
    int mode = 5;                         // 0 lp, 1 hp, 2 lp / Q + dry, 3 hp / Q + dry, 4 bp, 5 dry + bp / Q
    SampleType cutoff = 1000;             // Hz
    SampleType Q {};
    std::atomic<SampleType> baseGain { 1 };  // read by the timer
    SampleType dryGain = 1;
    std::atomic<SampleType> tolerance { 0 }; // percent, read by the timer
    double period = 10000.0;              // ms
    std::atomic<SampleType> gain { 1 };   // written by the timer, read by the audio thread
    juce::String name;

private:
    TimerPacer* timerPacer = nullptr;

    SampleType processWithGain (int channel, SampleType x, SampleType G) noexcept;

    /** The coefficients of one block, held apart from the members so that a run
        keeps them in registers. */
    struct Coefficients
    {
        SampleType g, r, h, k, Q, G;
    };

    Coefficients coefficientsFor (SampleType G) const noexcept { return { g, r, h, dryGain, Q, G }; }

    template <int Mode>
    static void runChannel (SampleType* data, int n, SampleType& z1, SampleType& z2, const Coefficients& c) noexcept;

    template <int Mode>
    static void runChannels (SampleType* left, SampleType* right, int n, SampleType* z1, SampleType* z2,
                             const Coefficients& c) noexcept;

    template <int FirstMode, int SecondMode>
    static void runCascade (API5500& first, API5500& second, SampleType* left, SampleType* right, int n) noexcept;

    /** Tiny states become 0 (no denormals), and so do non-finite ones. */
    void flushStates() noexcept;

    /** One step of the filter on integrator states z1, z2 and the output of
        `outputMode`; on one value, or on a vector of values (one per channel) that
        all take exactly the arithmetic of one. */
    template <typename Value = SampleType>
    static Value step (int outputMode, Value x, Value& z1, Value& z2, const Coefficients& c) noexcept
    {
        const Value hp = (x - (c.g + c.r) * z1 - z2) * c.h;
        const Value bp = c.g * hp + z1;
        z1 = c.g * hp + bp;
        const Value lp = c.g * bp + z2;
        z2 = c.g * bp + lp;

        const SampleType G = c.G;
        switch (outputMode)
        {
            case 0:  return G * lp;
            case 1:  return G * hp;
            case 2:  return G * lp / c.Q + c.k * x;
            case 3:  return G * hp / c.Q + c.k * x;
            case 4:  return G * bp;
            default: return c.k * x + G * bp / (G >= 0 ? c.Q : 3 * c.Q);
        }
    }
};
