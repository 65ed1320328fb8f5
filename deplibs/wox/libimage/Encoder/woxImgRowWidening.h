#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "deplibs/wox/common/woxBytes.h"

/// Makes an output row of a source row whose pixels take `sourceBits`: cut where the output is narrower, complemented
/// if asked, and continued with bytes of `white` where the output is wider.
inline void fitRow(woxByteSpan source, uint64_t sourceBits, bool invert, uint8_t white, std::span<uint8_t> row) {
    const uint64_t bits = std::min({sourceBits, 8 * source.size(), 8 * row.size()});
    const auto used = row.first((bits + 7) / 8);
    if (invert) {
        // A word at a time: rows of page images are long.
        size_t i = 0;
        for (uint64_t word; i + sizeof word <= used.size(); i += sizeof word) {
            std::memcpy(&word, source.data() + i, sizeof word);
            word = ~word;
            std::memcpy(used.data() + i, &word, sizeof word);
        }
        for (; i < used.size(); ++i) used[i] = static_cast<uint8_t>(~source[i]);
    } else {
        std::copy_n(source.data(), used.size(), used.data());
    }
    if (const int padding = 0xFF >> bits % 8; bits % 8 != 0) {
        used.back() = static_cast<uint8_t>((used.back() & ~padding) | (white & padding));
    }
    std::fill(row.begin() + std::ssize(used), row.end(), white);
}

/// 64 pixels of a bilevel row from byte `first` on, the first pixel in the top bit; bytes that the row lacks are white
/// (zero).
inline uint64_t pixelWord(woxByteSpan row, size_t first) {
    uint64_t word = 0;
    if (first + sizeof word <= row.size()) {
        std::memcpy(&word, row.data() + first, sizeof word);
    } else if (first < row.size()) {
        std::memcpy(&word, row.data() + first, row.size() - first);
    }
    return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

/// Calls `visit(first, changes)` for each 64 pixels of a row from pixel `first` on, with a bit set for each pixel of
/// another colour than the one before it. The row begins as though after a white pixel.
template <typename Visit>
void forEachChangeWord(woxByteSpan row, size_t width, Visit visit) {
    uint64_t previousPixel = 0;
    for (size_t first = 0; first < width; first += 64) {
        const uint64_t pixels = pixelWord(row, first / 8);
        uint64_t changes = pixels ^ (pixels >> 1 | previousPixel << 63);
        if (width - first < 64) changes &= ~(UINT64_MAX >> (width - first));
        previousPixel = pixels & 1;
        visit(first, changes);
    }
}
