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

    constexpr uint8_t operator[](int index) const { return values[static_cast<size_t>(index)]; }
    constexpr uint8_t& operator[](int index) { return values[static_cast<size_t>(index)]; }

    /// The index of the first entry in [first, last] that holds `byte`, or -1.
    constexpr int find(uint8_t byte, int first, int last) const {
        for (int index = first; index <= last; ++index) {
            if (values[static_cast<size_t>(index)] == byte) return index;
        }
        return -1;
    }

    /// ASA characters: space 0 to 3 lines ('+', ' ', '0', '-') and skip to channel 1 to 12 ('1' to '9', 'A' to
    /// 'C'), all before printing.
    static constexpr woxCarriageControlTable asa() {
        woxCarriageControlTable table;
        table.fill(kSpaceBefore, "+ 0-");
        table.fill(kSkipBefore, "123456789ABC");
        return table;
    }

    /// Machine codes, 8 apart: before printing X'03' to X'1B' space 0 to 3 lines and X'8B' on skip; after printing
    /// X'01' to X'19' space and X'89' on skip.
    static constexpr woxCarriageControlTable machineCode() {
        woxCarriageControlTable table;
        table.fill(kSpaceBefore, 4, 0x03, 8);
        table.fill(kSkipBefore, 12, 0x8B, 8);
        table.fill(kSpaceAfter, 4, 0x01, 8);
        table.fill(kSkipAfter, 12, 0x89, 8);
        return table;
    }

    /// Siemens machine codes, one apart: X'40', X'C1', X'00' and X'81' begin the four ranges, each in full.
    static constexpr woxCarriageControlTable siemensMachineCode() {
        woxCarriageControlTable table;
        table.fill(kSpaceBefore, 16, 0x40, 1);
        table.fill(kSkipBefore, 12, 0xC1, 1);
        table.fill(kSpaceAfter, 16, 0x00, 1);
        table.fill(kSkipAfter, 12, 0x81, 1);
        return table;
    }

private:
    constexpr void fill(int first, const char* characters) {
        for (int index = first; *characters; ++index)
            values[static_cast<size_t>(index)] = static_cast<uint8_t>(*characters++);
    }
    constexpr void fill(int first, int count, int start, int step) {
        for (int index = 0; index < count; ++index)
            values[static_cast<size_t>(first + index)] = static_cast<uint8_t>(start + index * step);
    }
};
