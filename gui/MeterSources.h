#pragma once

class PluginProcessor;

/** What the main view's meters show, read from the processor's published
    values (atomics written by the audio thread). All levels and reductions in
    dB; reductions are positive. Message thread. */
class MeterSources
{
public:
    enum Meter { inputMeter = 0, outputMeter = 1 };

    /** The highest averaged (RMS) level since the previous reading: channel 0
        for a mono preparation, else the mean of channels 0 and 1. Reading it
        rearms it. */
    static float heldLevel (PluginProcessor&, Meter);

    /** The peak level with its timed fall. */
    static float rampLevel (PluginProcessor&, Meter);

    /** One channel's compressor gain reduction (0 left, 1 right) of the first
        channel sub-processor, plus the second's while OverDrive is on. */
    static float channelGainReduction (PluginProcessor&, int channel, bool overDriveOn);

    /** The compressor's gain reduction as the ring around the threshold shows
        it: the mean of both channels of the first sub-processor (its left one
        alone before its first preparation), plus the same of the second while
        OverDrive is on. */
    static float compressorGainReduction (PluginProcessor&, bool overDriveOn);

    /** The output limiter's or clipper's gain reduction. */
    static float outputGainReduction (PluginProcessor&);

    /** The reduction of the side-chain limiters (both stages of the first
        sub-processor, plus the second's while OverDrive is on), which lights the
        limiter LED. */
    static float sideChainLimiterReduction (PluginProcessor&, bool overDriveOn);
};
