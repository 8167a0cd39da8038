#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <charconv>

/** A number written with a fixed count of decimals, character for character
    as juce::String (value, decimals) writes it (the shortest exact rounding,
    as printf's %.Nf in the classic locale), but kept in place: making and
    comparing one builds no stream and allocates nothing, which matters to
    read-outs that compare what they would show on every poll. */
struct FixedText
{
    static FixedText of (float value, int decimals)
    {
        FixedText t;
        const auto result = std::to_chars (t.chars.data(), t.chars.data() + t.chars.size(), (double) value,
                                           std::chars_format::fixed, juce::jlimit (0, 9, decimals));
        t.length = result.ec == std::errc() ? (int) (result.ptr - t.chars.data()) : 0;
        return t;
    }

    juce::String toString() const { return juce::String (chars.data(), (size_t) length); }

    bool operator== (const FixedText& o) const
    {
        return length == o.length && std::equal (chars.begin(), chars.begin() + length, o.chars.begin());
    }
    bool operator!= (const FixedText& o) const { return ! (*this == o); }

    std::array<char, 48> chars {};
    int length = 0;   // 0: nothing written (a value too long for the buffer)
};
