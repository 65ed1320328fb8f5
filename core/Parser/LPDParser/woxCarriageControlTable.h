#pragma once

#include <array>
#include <cstdint>

/// The carriage-control values of one convention, shared by the line-data and mixed-mode parsers and the
/// formatters: 56 entries, 0 where an entry has no value. Entries 0 to 15 space before printing, 16 to 27 skip to
/// channel 1 to 12 before printing, 28 to 43 space after printing and 44 to 55 skip to channel 1 to 12 after
/// printing.
struct woxCarriageControlTable {
    static constexpr int kSize = 56;
    static constexpr int kSpaceBefore = 0;
    static constexpr int kSkipBefore = 16;
    static constexpr int kSpaceAfter = 28;
    static constexpr int kSkipAfter = 44;

    std::array<uint8_t, kSize> values{};

    uint8_t operator[](int index) const { return values[static_cast<size_t>(index)]; }
    uint8_t& operator[](int index) { return values[static_cast<size_t>(index)]; }

    /// The index of the first entry in [first, last] that holds `byte`, or -1.
    int find(uint8_t byte, int first, int last) const {
        for (int index = first; index <= last; ++index) {
            if (values[static_cast<size_t>(index)] == byte) return index;
        }
        return -1;
    }
};
