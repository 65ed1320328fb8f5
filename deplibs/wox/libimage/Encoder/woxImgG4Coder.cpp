#include "deplibs/wox/libimage/Encoder/woxImgG4Coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "deplibs/wox/libimage/Encoder/woxImgRowWidening.h"
#include "deplibs/wox/libioca/General/woxFaxCodes.h"

namespace {

using zioca::FaxKind;

/// The copies of the width after a row's changes: the coding looks up to two changes beyond the one it stands at.
constexpr size_t kEnds = 3;
constexpr uint32_t kMakeUpStep = 64;
constexpr uint32_t kLongestMakeUp = 2560;
constexpr uint32_t kTerminatingRuns = 64;

struct CodeWord {
    uint16_t word = 0;  ///< The bits of the code, its first one the most significant
    uint8_t bits = 0;
};

constexpr CodeWord kPass = {0b0001, 4};
constexpr CodeWord kHorizontal = {0b001, 3};
/// By the position of the change in the row above less that of the change being coded, from -3 to 3.
constexpr CodeWord kVertical[] = {{0b0000011, 7}, {0b000011, 6}, {0b011, 3},    {0b1, 1},
                                  {0b010, 3},     {0b000010, 6}, {0b0000010, 7}};
constexpr int kLargestVertical = 3;
constexpr CodeWord kEndOfLine = {0b000000000001, 12};

/// The code words of one colour's runs, read off the decoding table.
struct RunCodes {
    std::array<CodeWord, kTerminatingRuns> terminating;
    std::array<CodeWord, kLongestMakeUp / kMakeUpStep + 1> makeUp;  ///< by the run's multiple of 64

    template <int Bits>
    RunCodes(const zioca::FaxTable<Bits>& table, FaxKind terminatingKind, FaxKind makeUpKind) {
        // A code word is entered under every index that begins with it; the smallest such index is the word alone.
        for (size_t index = 0; index < table.entries.size(); ++index) {
            const zioca::FaxCode& entry = table.entries[index];
            if (entry.bits == 0 || index >= size_t{1} << entry.bits) continue;
            uint16_t word = 0;
            for (int bit = 0; bit < entry.bits; ++bit) word = static_cast<uint16_t>(word << 1 | (index >> bit & 1));
            if (entry.kind == terminatingKind) {
                terminating[entry.value] = {word, entry.bits};
            } else if (entry.kind == makeUpKind || entry.kind == FaxKind::CommonMakeUp) {
                makeUp[entry.value / kMakeUpStep] = {word, entry.bits};
            }
        }
    }
};

const RunCodes& runCodes(bool black) {
    static const RunCodes kWhite(zioca::kFaxWhiteTable, FaxKind::WhiteTerminating, FaxKind::WhiteMakeUp);
    static const RunCodes kBlack(zioca::kFaxBlackTable, FaxKind::BlackTerminating, FaxKind::BlackMakeUp);
    return black ? kBlack : kWhite;
}

}  // namespace

woxImgG4Coder::woxImgG4Coder(uint32_t width)
    : width_(width), reference_(kEnds, width), above_((size_t{width} + 7) / 8) {
    changes_.reserve(size_t{width} + kEnds);
    reference_.reserve(size_t{width} + kEnds);
}

void woxImgG4Coder::findChanges(woxByteSpan row, std::vector<uint32_t>& changes) const {
    changes.clear();
    forEachChangeWord(row, width_, [&changes](size_t first, uint64_t differences) {
        while (differences != 0) {
            const int offset = std::countl_zero(differences);
            changes.push_back(static_cast<uint32_t>(first) + static_cast<uint32_t>(offset));
            differences ^= uint64_t{1} << (63 - offset);
        }
    });
    changes.insert(changes.end(), kEnds, width_);
}

bool woxImgG4Coder::isLikeTheRowAbove(woxByteSpan row) const {
    const size_t whole = width_ / 8;
    if (row.size() < above_.size() || std::memcmp(row.data(), above_.data(), whole) != 0) return false;
    const auto last = static_cast<uint8_t>(0xFF << (8 - width_ % 8));
    return width_ % 8 == 0 || ((row[whole] ^ above_[whole]) & last) == 0;
}

void woxImgG4Coder::codeRow(woxByteSpan row) {
    if (isLikeTheRowAbove(row)) {
        putVerticalZeros(reference_.size() - kEnds + 1);
        return;
    }
    const size_t kept = std::min(row.size(), above_.size());
    std::copy_n(row.begin(), kept, above_.begin());
    std::fill(above_.begin() + static_cast<std::ptrdiff_t>(kept), above_.end(), 0);

    findChanges(row, changes_);
    if (changes_ == reference_) {
        putVerticalZeros(changes_.size() - kEnds + 1);
    } else {
        codeChanges();
    }
    std::swap(changes_, reference_);
}

void woxImgG4Coder::putVerticalZeros(size_t count) {
    // Each change lies under the one above it, and so does the end of the row.
    while (count > 0) {
        const int bits = static_cast<int>(std::min<size_t>(count, 24));
        put((1u << bits) - 1, bits);
        count -= static_cast<size_t>(bits);
    }
}

void woxImgG4Coder::codeChanges() {
    const uint32_t* const changes = changes_.data();
    const uint32_t* const above = reference_.data();
    // The changing element a0 starts before the row, on white; `next` counts the row's changes up to a0, so that its
    // parity is a0's colour, and `nextAbove` indexes the first change above that lies right of a0.
    int64_t a0 = -1;
    size_t next = 0;
    size_t nextAbove = 0;
    for (;;) {
        while (above[nextAbove] <= a0) ++nextAbove;
        // b1 is the first change above, right of a0, to the colour opposite a0's.
        const size_t b = nextAbove + ((nextAbove ^ next) & 1);
        const uint32_t b1 = above[b];
        const uint32_t b2 = above[b + 1];
        const uint32_t a1 = changes[next];
        if (b2 < a1) {
            put(kPass.word, kPass.bits);
            a0 = b2;
        } else if (const int offset = static_cast<int>(b1) - static_cast<int>(a1);
                   offset >= -kLargestVertical && offset <= kLargestVertical) {
            const CodeWord code = kVertical[offset + kLargestVertical];
            put(code.word, code.bits);
            a0 = a1;
            ++next;
        } else {
            const uint32_t a2 = changes[next + 1];
            const bool black = (next & 1) != 0;
            put(kHorizontal.word, kHorizontal.bits);
            putRun(a1 - static_cast<uint32_t>(std::max<int64_t>(a0, 0)), black);
            putRun(a2 - a1, !black);
            a0 = a2;
            next += 2;
        }
        if (a0 >= width_) break;
    }
}

void woxImgG4Coder::putRun(uint32_t run, bool black) {
    const RunCodes& codes = runCodes(black);
    for (; run >= kLongestMakeUp + kMakeUpStep; run -= kLongestMakeUp) {
        put(codes.makeUp.back().word, codes.makeUp.back().bits);
    }
    if (run >= kMakeUpStep) {
        const CodeWord code = codes.makeUp[run / kMakeUpStep];
        put(code.word, code.bits);
        run %= kMakeUpStep;
    }
    put(codes.terminating[run].word, codes.terminating[run].bits);
}

void woxImgG4Coder::emitWord() {
    pendingBits_ -= 32;
    const auto word = static_cast<uint32_t>(pending_ >> pendingBits_);
    const uint8_t bytes[] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                             static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    coded_.insert(coded_.end(), std::begin(bytes), std::end(bytes));
}

woxBytes woxImgG4Coder::finish() {
    put(kEndOfLine.word, kEndOfLine.bits);
    put(kEndOfLine.word, kEndOfLine.bits);
    for (; pendingBits_ >= 8; pendingBits_ -= 8) coded_.push_back(static_cast<uint8_t>(pending_ >> (pendingBits_ - 8)));
    if (pendingBits_ > 0) coded_.push_back(static_cast<uint8_t>(pending_ << (8 - pendingBits_)));
    pending_ = 0;
    pendingBits_ = 0;
    reference_.assign(kEnds, width_);
    std::ranges::fill(above_, 0);
    return std::exchange(coded_, {});
}
