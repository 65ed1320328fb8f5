#pragma once

#include <cstdint>
#include <cstring>

namespace zioca {

/// Sets the bits from `begin` up to `end` of a row whose first pixel is in the most significant bit.
inline void paintBlackRun(uint8_t* row, uint64_t begin, uint64_t end) {
    if (begin >= end) return;
    uint8_t* first = row + begin / 8;
    uint8_t* last = row + (end - 1) / 8;
    const auto head = static_cast<uint8_t>(0xFF >> begin % 8);
    const auto tail = static_cast<uint8_t>(0xFF00 >> ((end - 1) % 8 + 1));
    if (first == last) {
        *first |= head & tail;
        return;
    }
    *first |= head;
    std::memset(first + 1, 0xFF, static_cast<size_t>(last - first - 1));
    *last |= tail;
}

}  // namespace zioca
