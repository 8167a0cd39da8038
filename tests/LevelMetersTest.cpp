/*
 * Feeds LevelMeters blocks of known level and checks its two kinds of reading. Held levels average
 * the last few blocks in dB and keep the highest average until read; ramps jump up to a peak and
 * fall back with each tick. The length of the averaged history depends on the block size given to
 * prepare, so the worked averages below rest on 512 giving two entries.
 */
#include "processor/LevelMeters.h"

#include <gtest/gtest.h>

namespace
{
// Amplitude 0.1 gives -20 dB and 1.0 gives 0 dB; amplitude 0 is metered as -100 dB.
juce::AudioBuffer<double> blockAt (double amplitude, int channels = 2, int samples = 512)
{
    // A square wave: its RMS and its peak both equal the amplitude.
    juce::AudioBuffer<double> block (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int n = 0; n < samples; ++n)
            block.setSample (ch, n, (n % 2 == 0 ? amplitude : -amplitude));
    return block;
}

const double minus20dB = 0.1;
} // namespace

TEST (LevelMeters, HistoryLengthFollowsTheMaximumBlockSize)
{
    struct Case { int blockSize; int history; };
    // A block size of 0 gives the same length as 1. The length shrinks as blocks grow, but 65536
    // jumps to 16.
    for (const auto& c : { Case { 512, 2 }, Case { 64, 3 }, Case { 32, 4 }, Case { 1, 8 }, Case { 0, 8 },
                           Case { 2048, 1 }, Case { 32768, 1 }, Case { 65536, 16 } })
    {
        LevelMeters meters;
        meters.prepare (c.blockSize);
        EXPECT_EQ (meters.getHistoryLength(), c.history) << "block size " << c.blockSize;
    }
}

TEST (LevelMeters, HeldLevelAveragesTheLastBlocksAndResetsOnReading)
{
    LevelMeters meters;
    meters.prepare (512);

    // Right after a prepare the history holds 0 dB entries.
    meters.measureInput (blockAt (0.0), 2, 2);
    // One prepared 0 dB entry and one silent block: (0 + -100) / 2.
    EXPECT_FLOAT_EQ (meters.takeHeldLevel (0, 0), -50.0f);

    meters.measureInput (blockAt (0.0), 2, 2);
    meters.measureInput (blockAt (minus20dB), 2, 2);
    // This also proves the reset: had the earlier -50 still been held, it would beat -60.
    EXPECT_NEAR (meters.takeHeldLevel (0, 0), -60.0f, 1.0e-4f); // (-20 + -100) / 2

    meters.measureInput (blockAt (minus20dB), 2, 2);
    // Two -20 dB blocks now fill the history, so this average beats all the earlier ones.
    EXPECT_NEAR (meters.takeHeldLevel (0, 1), -20.0f, 1.0e-4f);

    // No block in between: the same value again.
    const float first = meters.takeHeldLevel (0, 0);
    EXPECT_EQ (meters.takeHeldLevel (0, 0), first);

    // The highest average since the last reading wins.
    meters.measureOutput (blockAt (1.0), 2, 2);
    // The average drops to (0 + -100) / 2 = -50, but the 0 dB reached by the block before stays
    // held.
    meters.measureOutput (blockAt (0.0), 2, 2);
    EXPECT_NEAR (meters.takeHeldLevel (1, 0), 0.0f, 1.0e-4f);
}

TEST (LevelMeters, MonoPrepareMeasuresChannelZeroForBoth)
{
    LevelMeters meters;
    meters.prepare (512);
    juce::AudioBuffer<double> block (2, 512);
    block.clear();
    for (int n = 0; n < 512; ++n)
        block.setSample (0, n, n % 2 == 0 ? 1.0 : -1.0);

    // Channel 1 is silent, so if it were measured its average would already fall to -50 after this
    // block.
    meters.measureInput (block, 1, 1);
    meters.measureInput (block, 1, 1);
    EXPECT_NEAR (meters.takeHeldLevel (0, 0), 0.0f, 1.0e-4f);
    EXPECT_NEAR (meters.takeHeldLevel (0, 1), 0.0f, 1.0e-4f);
}

TEST (LevelMeters, RampsRiseAtOnceAndReachTheFloorTwoSecondsAfterSilence)
{
    const double rate = 48000.0;
    LevelMeters meters;
    meters.resetRamps (rate);
    meters.prepare (512);

    meters.measureInput (blockAt (1.0), 2, 2);
    meters.tickRamps (rate);
    EXPECT_NEAR (meters.getRampValue (0), 0.0, 1.0e-9);
    EXPECT_NEAR (meters.getRampValue (1), 0.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (meters.getRampValue (2), LevelMeters::meterFloorDb); // output saw nothing

    int ticks = 0;
    // The limit of 100 ticks ends the loop if the ramp never reaches the floor.
    while (meters.getRampValue (0) > LevelMeters::meterFloorDb && ticks < 100)
    {
        meters.measureInput (blockAt (0.0), 2, 2);
        meters.tickRamps (rate);
        ++ticks;
    }
    EXPECT_EQ (ticks, 40); // 40 ticks of 50 ms
    EXPECT_DOUBLE_EQ (meters.getRampValue (0), LevelMeters::meterFloorDb);
}

TEST (LevelMeters, SeveralBlocksBetweenTicksKeepTheirHighestPeak)
{
    LevelMeters meters;
    // There is no prepare in this test: the ramps work without the history being set up.
    meters.resetRamps (48000.0);
    meters.measureOutput (blockAt (minus20dB), 2, 2);
    // The loudest block sits in the middle, so keeping just the first or the last peak would fail;
    // 0.5 is about -6.02 dB.
    meters.measureOutput (blockAt (0.5), 2, 2);
    meters.measureOutput (blockAt (minus20dB), 2, 2);
    meters.tickRamps (48000.0);
    EXPECT_NEAR (meters.getRampValue (2), juce::Decibels::gainToDecibels (0.5), 1.0e-6);
}
