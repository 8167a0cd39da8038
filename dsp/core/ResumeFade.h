#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

/** Brings a unit's result back in gently after the unit stood still: for a few
    milliseconds after it runs again, its result is crossfaded in from the signal
    it replaces, so that the filter and detector states it kept from before it
    stopped make no click. Until the unit first stands still it replaces the
    signal at once. Audio thread only (prepare: the owner's prepare). */
class ResumeFade
{
public:
    static constexpr double fadeSeconds = 0.005;

    void prepare (double sampleRate) noexcept
    {
        length = std::max (1, (int) std::lround (fadeSeconds * sampleRate));
        position = length;
        idle = false;
    }

    /** The unit does not run this block. */
    void markIdle() noexcept { idle = true; }

    /** The unit runs this block; after standing still, a fade starts. Returns
        true when the unit stood still before this block. */
    bool markRunning() noexcept
    {
        const bool resumed = idle;
        if (resumed)
            position = 0;
        idle = false;
        return resumed;
    }

    /** dest takes source's samples (the unit's result), crossfaded from dest's own
        while a fade runs; both have dest's channels and length. */
    void apply (juce::AudioBuffer<double>& dest, const juce::AudioBuffer<double>& source) noexcept
    {
        const int n = dest.getNumSamples();
        for (int c = 0; c < dest.getNumChannels(); ++c)
        {
            if (position >= length)
            {
                dest.copyFrom (c, 0, source, c, 0, n);
                continue;
            }

            double* d = dest.getWritePointer (c);
            const double* s = source.getReadPointer (c);
            for (int i = 0; i < n; ++i)
            {
                const double w = std::min (1.0, (double) (position + i + 1) / length);
                d[i] = w >= 1.0 ? s[i] : d[i] + (s[i] - d[i]) * w;
            }
        }
        position = std::min (length, position + n);
    }

private:
    int length = 1, position = 1;   // samples
    bool idle = false;
};
