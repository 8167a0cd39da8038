#pragma once

#include <array>
#include <cstdint>

// Stepped values of the stepped controls and the values the processing
// receives for them. A displayed step and its processing value share an index.
namespace steps
{
inline constexpr std::array<const char*, 7> ratioTexts { "1.5", "2.5", "4", "7", "10", "20", "40" };
inline constexpr std::array<float, 7> ratioIndexSteps { 0, 1, 2, 3, 4, 5, 6 };
inline constexpr std::array<float, 7> ratioCurveA { 1.618033f, 2.61803f, 4.23606f, 6.85408f, 11.0901f, 22.1802f, 35.888f };
inline constexpr std::array<float, 7> ratioCurveB { 2.157377f, 3.23606f, 4.854099f, 6.472132f, 12.9442f, 25.888f, 51.776f };

inline constexpr std::array<float, 5> kneeValues { 0.0f, 1.1f, 3.0f, 5.0f, 7.0f };
inline constexpr std::array<float, 5> kneeIndexSteps { 0, 1, 2, 3, 4 };
// Knee width in dB handed to the compressor per knee index.
inline constexpr std::array<float, 5> kneeCurve { 0.0f, 1.112f, 2.912f, 4.712f, 7.625f };

// Attack and release times in ms while step mode is on.
inline constexpr std::array<float, 16> attackSteps { 1.618033f, 2.157377f, 2.61803f, 3.23606f, 4.23606f, 4.854099f,
                                                     6.472132f, 6.85408f, 11.0901f, 12.9442f, 22.1802f, 25.888f,
                                                     35.888f, 51.776f, 83.774f, 135.55f };
inline constexpr std::array<float, 16> attackStepLabels { 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.5f, 7.0f,
                                                          11.0f, 13.0f, 22.0f, 26.0f, 36.0f, 51.0f, 85.0f, 135.0f };
inline constexpr std::array<float, 22> releaseSteps { 1.618033f, 2.157377f, 2.61803f, 3.23606f, 4.23606f, 4.854099f,
                                                      6.472132f, 6.85408f, 11.0901f, 12.9442f, 22.1802f, 25.888f,
                                                      35.888f, 51.776f, 83.7753f, 135.5513f, 219.3266f, 354.8779f,
                                                      574.2046f, 929.0826f, 1503.28724f, 2432.3698f };
inline constexpr std::array<float, 22> releaseStepLabels { 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.5f, 7.0f,
                                                           11.0f, 13.0f, 22.0f, 26.0f, 36.0f, 51.0f, 85.0f, 135.0f,
                                                           220.0f, 355.0f, 575.0f, 1000.0f, 1500.0f, 2430.0f };

inline constexpr std::array<float, 6> linkStepLabels { 0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f };
inline constexpr std::array<float, 6> linkSteps { 0.0f, 20.40198f, 37.05f, 59.95f, 82.848f, 97.0f };

// Side-chain high-pass: display frequencies in Hz (0 shows "OFF") and the
// frequencies the detector filter receives. Index 0 of both curves means the
// sub-processor's 5 Hz floor.
inline constexpr std::array<std::int32_t, 10> scHpfFrequencies { 0, 10, 20, 30, 50, 70, 80, 130, 220, 350 };
inline constexpr std::array<float, 10> scHpfCurveA { 0.0f, 11.7488f, 19.035f, 30.757f, 49.75f,
                                                     65.148f, 80.575f, 130.24f, 214.63f, 346.68f };
inline constexpr std::array<float, 10> scHpfCurveB { 0.0f, 12.706f, 20.49f, 25.34f, 53.63f,
                                                     70.229f, 86.777f, 140.409f, 231.369f, 373.696f };

/** The table entry nearest to value (or its index, as a float, when wantIndex).
    Distances compare in single precision and strictly, so the lowest index wins
    a tie. Callers truncate their value toward zero before the call. */
template <std::size_t N>
float findNearestStep (const std::array<float, N>& table, std::int32_t value, bool wantIndex) noexcept
{
    static_assert (N > 0, "step tables are never empty");
    float bestDistance = 99999.0f;
    std::size_t bestIndex = 0;
    const auto target = static_cast<float> (value);

    for (std::size_t i = 0; i < N; ++i)
    {
        const float distance = table[i] > target ? table[i] - target : target - table[i];
        if (bestDistance > distance)
        {
            bestDistance = distance;
            bestIndex = i;
        }
    }

    return wantIndex ? static_cast<float> (bestIndex) : table[bestIndex];
}

/** Clamps a (possibly out-of-range) index into a table of N entries. */
template <std::size_t N>
constexpr std::size_t clampIndex (long index) noexcept
{
    return index < 0 ? 0 : (static_cast<std::size_t> (index) >= N ? N - 1 : static_cast<std::size_t> (index));
}
} // namespace steps
