#include "deplibs/wox/libimage/Encoder/woxImgG4Coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

struct Code {
    uint16_t bits = 0;
    uint8_t length = 0;
};

/// A code written as its bits, "0011".
constexpr Code code(std::string_view bits) {
    Code result;
    for (const char bit : bits) result.bits = static_cast<uint16_t>(result.bits << 1 | (bit == '1' ? 1 : 0));
    result.length = static_cast<uint8_t>(bits.size());
    return result;
}

template <size_t N>
constexpr std::array<Code, N> codes(const std::string_view (&bits)[N]) {
    std::array<Code, N> result{};
    for (size_t i = 0; i < N; ++i) result[i] = code(bits[i]);
    return result;
}

// The run-length codes of T.4: terminating codes for runs of 0 to 63, make-up codes for 64 to 1728 in steps of 64,
// and the make-up codes of both colours for 1792 to 2560.
constexpr std::string_view kWhiteTerminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};
constexpr std::string_view kBlackTerminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",         "0010",
    "00011",        "000101",       "000100",       "0000100",      "0000101",      "0000111",      "00000100",
    "00000111",     "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",  "00001101000",
    "00001101100",  "00000110111",  "00000101000",  "00000010111",  "00000011000",  "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111", "000000111000", "000000100111",
    "000000101000", "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111",
};
constexpr size_t kMakeUps = 40;  ///< 64 to 2560
constexpr std::string_view kWhiteMakeUp[kMakeUps] = {
    "11011",        "10010",        "010111",       "0110111",      "00110110",     "00110111",     "01100100",
    "01100101",     "01101000",     "01100111",     "011001100",    "011001101",    "011010010",    "011010011",
    "011010100",    "011010101",    "011010110",    "011010111",    "011011000",    "011011001",    "011011010",
    "011011011",    "010011000",    "010011001",    "010011010",    "011000",       "010011011",    "00000001000",
    "00000001100",  "00000001101",  "000000010010", "000000010011", "000000010100", "000000010101", "000000010110",
    "000000010111", "000000011100", "000000011101", "000000011110", "000000011111",
};
constexpr std::string_view kBlackMakeUp[kMakeUps] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101", "00000001000",   "00000001100",   "00000001101",
    "000000010010",  "000000010011",  "000000010100",  "000000010101",  "000000010110",  "000000010111",
    "000000011100",  "000000011101",  "000000011110",  "000000011111",
};

constexpr auto kWhiteRuns = codes(kWhiteTerminating);
constexpr auto kBlackRuns = codes(kBlackTerminating);
constexpr auto kWhiteMakeUps = codes(kWhiteMakeUp);
constexpr auto kBlackMakeUps = codes(kBlackMakeUp);

constexpr Code kPass = code("0001");
constexpr Code kHorizontal = code("001");
/// Vertical modes by b1 − a1, from −3 (a1 three to the right of b1) to 3.
constexpr std::string_view kVerticalModes[7] = {"0000011", "000011", "011", "1", "010", "000010", "0000010"};
constexpr auto kVertical = codes(kVerticalModes);
constexpr Code kEndOfLine = code("000000000001");

constexpr uint32_t kLongestMakeUp = 2560;
constexpr size_t kWordBytes = sizeof(uint64_t);
constexpr uint32_t kWordBits = 64;
/// Copies of the width behind the changes of a row, for the look-ahead of the coding loop.
constexpr size_t kEnds = 3;

/// Eight bytes as one word, the first in the most significant place.
uint64_t wordAt(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

}  // namespace

woxImgG4Coder::woxImgG4Coder(uint32_t width)
    : width_(width),
      rowBytes_((static_cast<size_t>(width) + 7) / 8),
      // A row changes at most at each pixel, and one more where a black last pixel meets the cleared bits.
      changes_(static_cast<size_t>(width) + 1 + kEnds, width),
      referenceChanges_(changes_) {}

void woxImgG4Coder::putBits(uint32_t code, int length) {
    pending_ = pending_ << length | code;
    pendingBits_ += length;
    if (pendingBits_ < 32) return;
    pendingBits_ -= 32;
    const auto bytes = static_cast<uint32_t>(pending_ >> pendingBits_);
    const uint8_t four[] = {static_cast<uint8_t>(bytes >> 24), static_cast<uint8_t>(bytes >> 16),
                            static_cast<uint8_t>(bytes >> 8), static_cast<uint8_t>(bytes)};
    out_.insert(out_.end(), std::begin(four), std::end(four));
}

void woxImgG4Coder::putRun(uint32_t run, bool black) {
    const auto& makeUps = black ? kBlackMakeUps : kWhiteMakeUps;
    const auto& runs = black ? kBlackRuns : kWhiteRuns;
    // Runs longer than the longest make-up code take it as often as they need, as libtiff writes them.
    while (run >= kLongestMakeUp + 64) {
        putBits(makeUps[kMakeUps - 1].bits, makeUps[kMakeUps - 1].length);
        run -= kLongestMakeUp;
    }
    if (run >= 64) {
        const Code& makeUp = makeUps[run / 64 - 1];
        putBits(makeUp.bits, makeUp.length);
        run %= 64;
    }
    putBits(runs[run].bits, runs[run].length);
}

void woxImgG4Coder::findChanges(woxByteSpan row, std::vector<uint32_t>& changes) const {
    uint32_t* next = changes.data();
    uint64_t before = 0;  // the pixel left of the word; white before the row
    for (uint32_t base = 0; base < width_; base += kWordBits) {
        const size_t at = base / 8;
        uint64_t word = 0;
        if (at + kWordBytes <= row.size()) {
            word = wordAt(row.data() + at);
        } else if (at < row.size()) {
            uint8_t tail[kWordBytes] = {};
            std::copy(row.begin() + static_cast<ptrdiff_t>(at), row.end(), tail);
            word = wordAt(tail);
        }
        if (const uint32_t left = width_ - base; left < kWordBits) word &= ~(~uint64_t{0} >> left);
        uint64_t changed = word ^ (word >> 1 | before << (kWordBits - 1));
        before = word & 1;
        while (changed != 0) {
            const int offset = std::countl_zero(changed);
            *next++ = base + static_cast<uint32_t>(offset);
            changed &= ~uint64_t{0} >> offset >> 1;
        }
    }
    // Past a black last pixel the cleared bits make a change at the width, which is none within the row.
    if (next != changes.data() && next[-1] >= width_) --next;
    std::fill_n(next, kEnds, width_);
}

void woxImgG4Coder::addRow(woxByteSpan row) {
    findChanges(row.first(std::min(row.size(), rowBytes_)), changes_);

    // The changes of this row (a) and of the one above it (b). The colour after change i is black for an even i, so
    // a0 is black where the next change of its row has an odd index. a0 starts on an imaginary white pixel before
    // the row; runs are counted from the row's first pixel.
    const std::vector<uint32_t>& a = changes_;
    const std::vector<uint32_t>& b = referenceChanges_;
    int64_t a0 = -1;
    size_t next = 0;   // a1 = a[next]
    size_t above = 0;  // the first change of b right of a0
    while (a0 < static_cast<int64_t>(width_)) {
        const uint32_t a1 = a[next];
        while (b[above] < width_ && b[above] <= a0) ++above;
        // b1 is the first change of b right of a0 to the colour that a0 is not.
        const size_t b1At = above + ((above ^ next) & 1);
        const uint32_t b1 = b[b1At];
        const uint32_t b2 = b[b1At + 1];
        if (b2 < a1) {
            putBits(kPass.bits, kPass.length);
            a0 = b2;
        } else if (const int64_t d = static_cast<int64_t>(b1) - a1; d >= -3 && d <= 3) {
            const Code& vertical = kVertical[static_cast<size_t>(d + 3)];
            putBits(vertical.bits, vertical.length);
            a0 = a1;
            ++next;
        } else {
            const uint32_t a2 = a[next + 1];
            const bool blackFirst = (next & 1) != 0;
            putBits(kHorizontal.bits, kHorizontal.length);
            putRun(a1 - static_cast<uint32_t>(std::max<int64_t>(a0, 0)), blackFirst);
            putRun(a2 - a1, !blackFirst);
            a0 = a2;
            next += 2;
        }
    }
    std::swap(changes_, referenceChanges_);
}

woxBytes woxImgG4Coder::finish() {
    putBits(kEndOfLine.bits, kEndOfLine.length);
    putBits(kEndOfLine.bits, kEndOfLine.length);
    // The bits left over, padded with zeros to whole bytes.
    for (; pendingBits_ > 0; pendingBits_ -= 8) {
        out_.push_back(
            static_cast<uint8_t>(pendingBits_ >= 8 ? pending_ >> (pendingBits_ - 8) : pending_ << (8 - pendingBits_)));
    }
    pendingBits_ = 0;
    pending_ = 0;
    std::fill_n(referenceChanges_.begin(), kEnds, width_);
    return std::exchange(out_, {});
}
