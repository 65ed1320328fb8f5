#include "deplibs/wox/libimage/Decoder/woxImgG4Decoding.h"

#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "deplibs/wox/libimage/General/woxImgGroup3Bits.h"
#include "deplibs/wox/libioca/General/woxFaxCodes.h"

namespace {

using zioca::FaxCode;
using zioca::FaxKind;

/// The copies of the width after a row's changes: the coding looks up to two changes beyond the one it stands at.
constexpr size_t kEnds = 3;

/// The bits of the data in the order of the stream, the next one in bit 0 of what `peek` gives. The data are copied
/// once, so that a look is one load.
class StreamBits {
public:
    StreamBits(woxByteSpan data, bool leastSignificantBitFirst)
        : bytes_(data.size() + sizeof(uint64_t)), total_(uint64_t{data.size()} * 8) {
        const uint8_t* const order = TIFFGetBitRevTable(!leastSignificantBitFirst);
        std::ranges::transform(data, bytes_.begin(), [order](uint8_t byte) { return order[byte]; });
    }

    uint32_t peek() const { return static_cast<uint32_t>(wordAt(position_)); }

    /// How many of the next bits, up to 56, are ones.
    uint32_t leadingOnes() const {
        return static_cast<uint32_t>(std::countr_one(wordAt(position_) & ((uint64_t{1} << 56) - 1)));
    }

    /// Whether the next `count` bits are all ones, which it then takes.
    bool takeOnes(uint64_t count) {
        constexpr uint64_t kLook = 56;  // a load holds at least so many bits
        uint64_t position = position_;
        for (; count > 0; count -= std::min(count, kLook)) {
            const uint64_t bits = std::min(count, kLook);
            if (position + bits > total_) return false;
            const uint64_t ones = (uint64_t{1} << bits) - 1;
            if ((wordAt(position) & ones) != ones) return false;
            position += bits;
        }
        position_ = position;
        return true;
    }

    /// Whether the data held the code of `bits` that was looked at.
    bool take(int bits) {
        position_ += static_cast<uint64_t>(bits);
        return position_ <= total_;
    }

private:
    uint64_t wordAt(uint64_t position) const {
        uint64_t word = 0;
        std::memcpy(&word, bytes_.data() + position / 8, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word >> position % 8;
    }

    woxBytes bytes_;
    uint64_t total_;
    uint64_t position_ = 0;
};

template <int Bits>
const FaxCode& next(const zioca::FaxTable<Bits>& table, const StreamBits& bits) {
    return table.entries[bits.peek() & ((1u << Bits) - 1)];
}

/// A run of make-up codes and their terminating code; false for anything else or a run longer than `longest`.
template <bool Black>
bool readRun(StreamBits& bits, uint32_t longest, uint32_t& run) {
    constexpr FaxKind kTerminating = Black ? FaxKind::BlackTerminating : FaxKind::WhiteTerminating;
    constexpr FaxKind kMakeUp = Black ? FaxKind::BlackMakeUp : FaxKind::WhiteMakeUp;
    for (run = 0;;) {
        const FaxCode& code = Black ? next(zioca::kFaxBlackTable, bits) : next(zioca::kFaxWhiteTable, bits);
        if (code.bits == 0 || !bits.take(code.bits)) return false;
        run += code.value;
        if (run > longest) return false;
        if (code.kind == kTerminating) return true;
        if (code.kind != kMakeUp && code.kind != FaxKind::CommonMakeUp) return false;
    }
}

bool readRuns(StreamBits& bits, bool black, uint32_t longest, uint32_t& first, uint32_t& second) {
    if (black) return readRun<true>(bits, longest, first) && readRun<false>(bits, longest - first, second);
    return readRun<false>(bits, longest, first) && readRun<true>(bits, longest - first, second);
}

/// The positions where a row changes colour, a white pixel being before the first, followed by `kEnds` copies of the
/// width. The positions rise, so that a row has no more of them than pixels.
struct ChangeList {
    explicit ChangeList(uint32_t width) : at(size_t{width} + kEnds, width) {}

    std::vector<uint32_t> at;
    size_t count = 0;
};

/// Reads one row's codes.
bool readRow(StreamBits& bits, uint32_t width, const ChangeList& aboveList, ChangeList& row) {
    const uint32_t* const above = aboveList.at.data();
    const size_t aboveCount = aboveList.count;
    uint32_t* const changes = row.at.data();
    size_t count = 0;
    // As in coding: a0 starts before the row, and the parity of the changes so far is its colour.
    int64_t a0 = -1;
    size_t nextAbove = 0;
    while (a0 < width) {
        while (above[nextAbove] <= a0) ++nextAbove;
        const size_t b = nextAbove + ((nextAbove ^ count) & 1);
        // A run of vertical codes of 0 repeats the changes above from b1 on, and the last may be the end of the row.
        if (const uint32_t codes = bits.leadingOnes(); codes > 0) {
            const size_t repeated = b < aboveCount ? std::min<size_t>(codes, aboveCount - b + 1) : 1;
            const size_t copied = b < aboveCount ? std::min(repeated, aboveCount - b) : 0;
            std::copy_n(above + b, copied, changes + count);
            count += copied;
            if (!bits.take(static_cast<int>(repeated))) return false;
            a0 = above[b + repeated - 1];
            continue;
        }
        const FaxCode& mode = next(zioca::kFaxMainTable, bits);
        if (mode.bits == 0 || !bits.take(mode.bits)) return false;

        int64_t a1 = above[b];
        // The vertical codes are most of the rest, so that they take one branch for all their offsets.
        if (mode.kind == FaxKind::VerticalRight || mode.kind == FaxKind::VerticalLeft) {
            a1 += mode.kind == FaxKind::VerticalLeft ? -int64_t{mode.value} : int64_t{mode.value};
        } else if (mode.kind == FaxKind::Pass) {
            if (above[b + 1] >= width) return false;
            a0 = above[b + 1];
            continue;
        } else if (mode.kind == FaxKind::Horizontal) {
            const bool black = (count & 1) != 0;
            const auto start = static_cast<uint32_t>(std::max<int64_t>(a0, 0));
            uint32_t first = 0;
            uint32_t second = 0;
            if (!readRuns(bits, black, width - start, first, second)) return false;
            if ((first == 0 && a0 >= 0) || second == 0) return false;
            changes[count++] = start + first;
            a0 = start + first + second;
            if (a0 < width) changes[count++] = static_cast<uint32_t>(a0);
            continue;
        } else if (mode.kind != FaxKind::Vertical0) {
            return false;
        }
        if (a1 <= a0 || a1 > width) return false;
        if (a1 < width) changes[count++] = static_cast<uint32_t>(a1);
        a0 = a1;
    }
    std::fill_n(changes + count, kEnds, width);
    row.count = count;
    return true;
}

/// A row built in words, the first pixel of each in its top bit, so that a run of a few pixels is one or two masks.
class RowWords {
public:
    explicit RowWords(uint32_t width) : words_((size_t{width} + kBits - 1) / kBits) {}

    void fill(const ChangeList& changes, std::span<uint8_t> row) {
        std::ranges::fill(words_, 0);
        for (size_t i = 0; i < changes.count; i += 2) setBlack(changes.at[i], changes.at[i + 1]);
        store(row);
    }

private:
    static constexpr uint32_t kBits = 64;

    void setBlack(uint32_t start, uint32_t end) {
        const size_t first = start / kBits;
        const size_t last = (end - 1) / kBits;
        const uint64_t head = ~uint64_t{0} >> start % kBits;
        const uint64_t tail = ~uint64_t{0} << (kBits - 1 - (end - 1) % kBits);
        if (first == last) {
            words_[first] |= head & tail;
            return;
        }
        words_[first] |= head;
        std::fill(words_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                  words_.begin() + static_cast<std::ptrdiff_t>(last), ~uint64_t{0});
        words_[last] |= tail;
    }

    /// The words in the order of the row's bytes; the last one only as far as the row goes.
    void store(std::span<uint8_t> row) const {
        const auto inOrder = [](uint64_t word) {
            if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
            return word;
        };
        const size_t whole = row.size() / sizeof(uint64_t);
        for (size_t i = 0; i < whole; ++i) {
            const uint64_t word = inOrder(words_[i]);
            std::memcpy(row.data() + i * sizeof word, &word, sizeof word);
        }
        if (const size_t rest = row.size() % sizeof(uint64_t); rest > 0) {
            const uint64_t word = inOrder(words_[whole]);
            std::memcpy(row.data() + whole * sizeof word, &word, rest);
        }
    }

    std::vector<uint64_t> words_;
};

}  // namespace

bool decodeG4Strip(woxByteSpan data, bool leastSignificantBitFirst, uint32_t width, uint32_t rows,
                   std::span<uint8_t> pixels, uint64_t* group3Bits, uint64_t enough) {
    const uint64_t rowSize = (uint64_t{width} + 7) / 8;
    if (width == 0 || rowSize * rows > pixels.size()) return false;
    StreamBits bits(data, leastSignificantBitFirst);
    ChangeList above(width);
    ChangeList changes(width);
    RowWords words(width);
    // The row before the first is white.
    uint64_t rowBits = woxImgGroup3Bits::ofRun(false, width);
    const auto counting = [&] { return group3Bits && *group3Bits < enough; };
    for (uint32_t y = 0; y < rows; ++y) {
        const std::span<uint8_t> row = pixels.subspan(y * rowSize, rowSize);
        // A vertical code of 0 for each change above and for the end is a row like the one above: blank rows and
        // most of the rows of a glyph.
        if (bits.takeOnes(above.count + 1)) {
            if (y == 0) {
                std::ranges::fill(row, 0);
            } else {
                std::memcpy(row.data(), row.data() - rowSize, rowSize);
            }
            if (counting()) *group3Bits += rowBits;
            continue;
        }
        if (!readRow(bits, width, above, changes)) return false;
        words.fill(changes, row);
        if (counting()) {
            rowBits = woxImgGroup3Bits::ofRow(changes.at.data(), changes.count, width);
            *group3Bits += rowBits;
        }
        std::swap(above, changes);
    }
    return true;
}
