#pragma once

#include "processor/StepTables.h"

#include <array>
#include <cstdint>

/** The index of the step of a table nearest to a knob's value; the value is
    truncated toward zero to a whole number first (so an attack of 2.5 looks up
    2). The stepped sliders show this index. */
template <std::size_t N>
int nearestStepIndex (const std::array<float, N>& table, double knobValue)
{
    return (int) steps::findNearestStep (table, (std::int32_t) knobValue, true);
}
