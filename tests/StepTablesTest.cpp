/*
 * Checks the nearest-step lookup and sample entries of the step tables. The lookup's last argument
 * selects whether it returns the step's index, as a float, or the step's value.
 */
#include "processor/StepTables.h"

#include <gtest/gtest.h>

TEST (StepTables, NearestStepLowerIndexWinsATie)
{
    // 50 lies midway between the steps at index 2 and 3, so the lower index decides: value 40,
    // index 2.
    EXPECT_FLOAT_EQ (steps::findNearestStep (steps::linkStepLabels, 50, false), 40.0f);
    EXPECT_FLOAT_EQ (steps::findNearestStep (steps::linkStepLabels, 50, true), 2.0f);
}

TEST (StepTables, NearestStepTable)
{
    struct Case { int value; bool wantIndex; float expected; };
    // 1000 still finds the nearest step, 100, but 200000 gives 0, so a value far above the table
    // does not end at its top step.
    for (const auto& c : { Case { 0, true, 0.0f }, Case { 1000, false, 100.0f }, Case { -5, false, 0.0f },
                           Case { 59, true, 3.0f }, Case { 200000, false, 0.0f } })
        EXPECT_FLOAT_EQ (steps::findNearestStep (steps::linkStepLabels, c.value, c.wantIndex), c.expected)
            << "value " << c.value;

    // A caller holding 7.99 truncates to 7 first.
    EXPECT_FLOAT_EQ (steps::findNearestStep (steps::attackSteps, 7, false), 6.85408f);
    EXPECT_FLOAT_EQ (steps::findNearestStep (steps::attackSteps, (int) 7.99f, false), 6.85408f);
}

TEST (StepTables, TablesHoldTheirExactValues)
{
    EXPECT_FLOAT_EQ (steps::ratioCurveA[2], 4.23606f);
    EXPECT_FLOAT_EQ (steps::ratioCurveB[2], 4.854099f);
    EXPECT_FLOAT_EQ (steps::kneeValues[4], 7.0f);
    EXPECT_FLOAT_EQ (steps::kneeCurve[4], 7.625f);
    EXPECT_NE (steps::attackSteps[14], steps::releaseSteps[14]);
    EXPECT_FLOAT_EQ (steps::releaseSteps[14], 83.7753f);
    // Both tables agree below index 14 and differ there, so a mix-up of the two would not show in
    // the lower entries.
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ (steps::attackSteps[i], steps::releaseSteps[i]);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ (steps::attackStepLabels[i], steps::releaseStepLabels[i]);
}
