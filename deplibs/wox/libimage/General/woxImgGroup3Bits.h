#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "deplibs/wox/libioca/General/woxFaxCodes.h"

/// The code bits of the runs of a one-dimensional Group 3 coding, without its ends of line and fill: a count that the
/// coding's size can only exceed, which tells before any coding that it cannot be the smallest of a choice.
class woxImgGroup3Bits {
public:
    /// The bits of the code of a run.
    static uint32_t ofRun(bool black, size_t run) { return table().of(black, run); }

    /// The bits of a row of `width` pixels that changes colour at the rising `changes`, white before the first.
    static uint64_t ofRow(const uint32_t* changes, size_t count, uint32_t width) {
        const Table& runs = table();
        uint64_t bits = 0;
        uint32_t runStart = 0;
        size_t i = 0;
        for (; i + 1 < count; i += 2) {
            bits += runs.of(false, changes[i] - runStart) + runs.of(true, changes[i + 1] - changes[i]);
            runStart = changes[i + 1];
        }
        if (i < count) {
            bits += runs.of(false, changes[i] - runStart);
            runStart = changes[i];
        }
        return bits + runs.of(count % 2 != 0, width - runStart);
    }

private:
    static constexpr uint32_t kTabled = 2624;

    /// Looked up for the runs that take at most one make-up code.
    struct Table {
        Table() {
            for (const bool black : {false, true}) {
                for (uint32_t run = 0; run < kTabled; ++run) {
                    bits[black][run] = static_cast<uint8_t>(zioca::runCodeBits(black, run));
                }
            }
        }
        uint32_t of(bool black, size_t run) const {
            return run < kTabled ? bits[black][run] : zioca::runCodeBits(black, static_cast<uint32_t>(run));
        }
        std::array<std::array<uint8_t, kTabled>, 2> bits;
    };

    static const Table& table() {
        static const Table built;
        return built;
    }
};
