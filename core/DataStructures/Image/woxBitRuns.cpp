#include "core/DataStructures/Image/woxBitRuns.h"

#include <algorithm>

namespace {

/// Puts the top `count` bits of `bits` into a byte, `offset` bits from its top.
void mergeBits(uint8_t& byte, unsigned offset, uint8_t bits, unsigned count) {
    const unsigned mask = (0xFF00U >> count & 0xFF) >> offset;
    byte = static_cast<uint8_t>((byte & ~mask) | (bits >> offset & mask));
}

}  // namespace

void copyBitRun(std::span<uint8_t> target, uint64_t targetBit, woxByteSpan source, uint64_t sourceBit, uint64_t count) {
    if (count == 0) return;
    uint8_t* out = target.data() + targetBit / 8;
    if (const unsigned offset = targetBit % 8; offset != 0) {
        const auto head = static_cast<unsigned>(std::min<uint64_t>(8 - offset, count));
        mergeBits(*out++, offset, byteAtBit(source, sourceBit), head);
        sourceBit += head;
        count -= head;
    }

    const uint64_t wholeBytes = count / 8;
    if (sourceBit % 8 == 0) {
        const woxByteSpan present = clampedSpan(source, sourceBit / 8, wholeBytes);
        std::fill(std::ranges::copy(present, out).out, out + wholeBytes, 0);
    } else {
        for (uint64_t i = 0; i < wholeBytes; ++i) out[i] = byteAtBit(source, sourceBit + 8 * i);
    }
    if (count % 8 != 0) mergeBits(out[wholeBytes], 0, byteAtBit(source, sourceBit + 8 * wholeBytes), count % 8);
}
