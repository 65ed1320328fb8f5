#pragma once

#include <cstdint>
#include <span>

#include "deplibs/wox/common/woxBytes.h"

// Bit streams, counted from the most significant bit of the first byte. Bits beyond a source read as 0.

/// The eight bits from a position on.
inline uint8_t byteAtBit(woxByteSpan source, uint64_t bit) {
    const auto at = [source](uint64_t index) -> unsigned { return index < source.size() ? source[index] : 0; };
    return static_cast<uint8_t>((at(bit / 8) << 8 | at(bit / 8 + 1)) >> (8 - bit % 8));
}

/// Replaces `count` bits of the target, which must hold them, and keeps those around them.
void copyBitRun(std::span<uint8_t> target, uint64_t targetBit, woxByteSpan source, uint64_t sourceBit, uint64_t count);
