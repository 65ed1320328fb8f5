#include "pdfext/woxStreamPredictor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kTIFFPredictor = 2;
constexpr int kFirstPNGPredictor = 10;
/// The most colour components the library handles.
constexpr int kMaxComponents = 32;
/// Rows are read in blocks of this many bytes, so that a row is held only as far as the data reaches.
constexpr size_t kReadBlock = 65536;

enum PNGFilter : int { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

/// Sixteen bytes of a row, which the Sub and Up filters undo at once.
using Block = uint8_t __attribute__((vector_size(16)));
constexpr size_t kBlockBytes = sizeof(Block);
constexpr auto kBlockIndexes = std::make_index_sequence<kBlockBytes>{};

Block loadBlock(const uint8_t* from) {
    Block block;
    std::memcpy(&block, from, sizeof block);
    return block;
}

void storeBlock(uint8_t* to, Block block) {
    std::memcpy(to, &block, sizeof block);
}

/// The block moved `Shift` bytes towards its end, with zeros coming in.
template <size_t Shift, size_t... I>
Block shiftedUp(Block block, std::index_sequence<I...>) {
    return __builtin_shufflevector(block, Block{}, (I < Shift ? kBlockBytes : I - Shift)...);
}

/// The block moved `Shift` bytes towards its start, with zeros coming in.
template <size_t Shift, size_t... I>
Block shiftedDown(Block block, std::index_sequence<I...>) {
    return __builtin_shufflevector(block, Block{}, (I + Shift < kBlockBytes ? I + Shift : kBlockBytes)...);
}

/// The pixel of `Width` bytes that ends at byte `End` of the block, repeated over the block. Whole-block shifts only:
/// a shuffle of single bytes takes a long road on processors without one.
template <size_t Width, size_t End>
Block repeatedPixel(Block block) {
    Block repeated =
        shiftedDown<kBlockBytes - Width>(shiftedUp<kBlockBytes - End>(block, kBlockIndexes), kBlockIndexes);
    repeated |= shiftedUp<Width>(repeated, kBlockIndexes);
    if constexpr (2 * Width < kBlockBytes) repeated |= shiftedUp<2 * Width>(repeated, kBlockIndexes);
    if constexpr (4 * Width < kBlockBytes) repeated |= shiftedUp<4 * Width>(repeated, kBlockIndexes);
    if constexpr (8 * Width < kBlockBytes) repeated |= shiftedUp<8 * Width>(repeated, kBlockIndexes);
    return repeated;
}

/// Undoes the Sub filter of the row from byte `Width` in blocks of whole pixels, as long as a block of sixteen bytes
/// lies before `end`; the byte where it stopped. Each byte of a block becomes the sum of its own and of the same byte
/// of every pixel before it in the block, in steps of doubling distance, plus the last pixel of the block before.
template <size_t Width>
size_t undoSubInBlocks(uint8_t* row, const uint8_t* raw, size_t end) {
    constexpr size_t kWhole = kBlockBytes / Width * Width;
    size_t i = Width;
    if (i + kBlockBytes > end) return i;
    Block left = repeatedPixel<Width, Width>(loadBlock(row));
    for (; i + kBlockBytes <= end; i += kWhole) {
        Block sums = loadBlock(raw + i - Width);
        sums += shiftedUp<Width>(sums, kBlockIndexes);
        if constexpr (2 * Width < kWhole) sums += shiftedUp<2 * Width>(sums, kBlockIndexes);
        if constexpr (4 * Width < kWhole) sums += shiftedUp<4 * Width>(sums, kBlockIndexes);
        if constexpr (8 * Width < kWhole) sums += shiftedUp<8 * Width>(sums, kBlockIndexes);
        sums += left;
        // The bytes after the whole pixels are written again by the next block or the bytes that follow.
        storeBlock(row + i, sums);
        left = repeatedPixel<Width, kWhole>(sums);
    }
    return i;
}

uint8_t paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<uint8_t>(left);
    return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

}  // namespace

bool woxStreamPredictor::isValid(int predictor, int columns, int colors, int bitsPerComponent) {
    if (predictor == 1) return false;
    if (columns <= 0 || colors <= 0 || colors > kMaxComponents || bitsPerComponent <= 0 || bitsPerComponent > 16) {
        return false;
    }
    if (columns >= INT_MAX / colors) return false;
    return columns * colors < (INT_MAX - 7) / bitsPerComponent;
}

woxStreamPredictor::woxStreamPredictor(Source source, int predictor, int columns, int colors, int bitsPerComponent)
    : source_(std::move(source)),
      predictor_(predictor),
      width_(columns),
      colors_(colors),
      bits_(bitsPerComponent),
      pixelBytes_((static_cast<size_t>(colors) * bitsPerComponent + 7) / 8),
      rowBytes_((static_cast<size_t>(columns) * colors * bitsPerComponent + 7) / 8 + pixelBytes_),
      row_(pixelBytes_, 0),
      position_(rowBytes_),
      end_(rowBytes_) {}

void woxStreamPredictor::reset() {
    row_.assign(pixelBytes_, 0);
    position_ = end_ = rowBytes_;
}

int woxStreamPredictor::getChar() {
    if (position_ >= end_ && !nextRow()) return -1;
    return row_[position_++];
}

int woxStreamPredictor::lookChar() {
    if (position_ >= end_ && !nextRow()) return -1;
    return row_[position_];
}

size_t woxStreamPredictor::read(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        if (position_ >= end_ && !nextRow()) break;
        const size_t count = std::min(out.size() - done, end_ - position_);
        std::memcpy(out.data() + done, row_.data() + position_, count);
        position_ += count;
        done += count;
    }
    return done;
}

bool woxStreamPredictor::nextRow() {
    int filterType = None;
    if (predictor_ >= kFirstPNGPredictor) {
        uint8_t type = 0;
        if (source_({&type, 1}) != 1) return false;
        filterType = type;
    }
    const size_t got = readRow();
    if (got == 0) return false;
    // A row cut short by the end of the data is delivered as far as it goes.
    const size_t end = pixelBytes_ + got;
    // Bytes of the row above that no row has reached yet are 0.
    if (row_.size() < end) row_.resize(end, 0);
    if (predictor_ >= kFirstPNGPredictor) {
        undoPNG(filterType, end);
    } else {
        std::memcpy(row_.data() + pixelBytes_, raw_.data(), got);
    }
    if (predictor_ == kTIFFPredictor) undoTIFF(end);
    position_ = pixelBytes_;
    end_ = end;
    return true;
}

size_t woxStreamPredictor::readRow() {
    // The row size comes from the decode parameters; the buffer grows with the data, so that a short stream that
    // claims huge rows holds no more than its own bytes.
    const size_t wanted = rowBytes_ - pixelBytes_;
    size_t got = 0;
    while (got < wanted) {
        const size_t block = std::min(wanted - got, kReadBlock);
        if (raw_.size() < got + block) raw_.resize(got + block);
        const size_t read = source_({raw_.data() + got, block});
        got += read;
        if (read < block) break;
    }
    return got;
}

void woxStreamPredictor::undoPNG(int filterType, size_t end) {
    switch (pixelBytes_) {
    case 1: return undoPNGOfWidth<1>(filterType, end);
    case 2: return undoPNGOfWidth<2>(filterType, end);
    case 3: return undoPNGOfWidth<3>(filterType, end);
    case 4: return undoPNGOfWidth<4>(filterType, end);
    case 6: return undoPNGOfWidth<6>(filterType, end);
    case 8: return undoPNGOfWidth<8>(filterType, end);
    default: break;
    }
    uint8_t* row = row_.data();
    const uint8_t* raw = raw_.data() - pixelBytes_;
    switch (filterType) {
    case Sub:
        for (size_t i = pixelBytes_; i < end; ++i) row[i] = static_cast<uint8_t>(row[i - pixelBytes_] + raw[i]);
        break;
    case Up:
        for (size_t i = pixelBytes_; i < end; ++i) row[i] = static_cast<uint8_t>(row[i] + raw[i]);
        break;
    case Average:
        for (size_t i = pixelBytes_; i < end; ++i) {
            row[i] = static_cast<uint8_t>(((row[i - pixelBytes_] + row[i]) >> 1) + raw[i]);
        }
        break;
    case Paeth: {
        // The row above is overwritten as the row is undone, so its bytes are kept for the upper left neighbour.
        above_.assign(row_.begin(), row_.begin() + static_cast<ptrdiff_t>(end));
        for (size_t i = pixelBytes_; i < end; ++i) {
            row[i] = static_cast<uint8_t>(paeth(row[i - pixelBytes_], row[i], above_[i - pixelBytes_]) + raw[i]);
        }
        break;
    }
    default: std::memcpy(row + pixelBytes_, raw + pixelBytes_, end - pixelBytes_); break;
    }
}

// The left and upper left neighbours of each byte of a pixel stay in registers: each byte then costs a load, the
// filter's sum and a store, where reading them back from the row waits on the store just made.
template <size_t Width>
void woxStreamPredictor::undoPNGOfWidth(int filterType, size_t end) {
    uint8_t* const row = row_.data();
    const uint8_t* const raw = raw_.data();
    // Whole pixels here; the bytes of a row cut short within a pixel are undone below.
    const size_t whole = Width + (end - Width) / Width * Width;
    std::array<unsigned, Width> left{};
    std::array<unsigned, Width> upLeft{};
    switch (filterType) {
    case Sub: {
        const size_t from = undoSubInBlocks<Width>(row, raw, whole);
        for (size_t k = 0; k < Width; ++k) left[k] = row[from - Width + k];
        for (size_t i = from; i < whole; i += Width) {
#pragma GCC unroll 8
            for (size_t k = 0; k < Width; ++k) row[i + k] = static_cast<uint8_t>(left[k] += raw[i + k - Width]);
        }
        break;
    }
    case Up: {
        size_t i = Width;
        for (; i + kBlockBytes <= end; i += kBlockBytes) {
            storeBlock(row + i, loadBlock(row + i) + loadBlock(raw + i - Width));
        }
        for (; i < end; ++i) row[i] = static_cast<uint8_t>(row[i] + raw[i - Width]);
        return;
    }
    case Average:
        for (size_t i = Width; i < whole; i += Width) {
#pragma GCC unroll 8
            for (size_t k = 0; k < Width; ++k) {
                left[k] = (((left[k] & 0xFF) + row[i + k]) >> 1) + raw[i + k - Width];
                row[i + k] = static_cast<uint8_t>(left[k]);
            }
        }
        break;
    case Paeth:
        for (size_t i = Width; i < whole; i += Width) {
#pragma GCC unroll 8
            for (size_t k = 0; k < Width; ++k) {
                const unsigned up = row[i + k];
                left[k] = paeth(static_cast<int>(left[k] & 0xFF), static_cast<int>(up), static_cast<int>(upLeft[k])) +
                          raw[i + k - Width];
                upLeft[k] = up;
                row[i + k] = static_cast<uint8_t>(left[k]);
            }
        }
        break;
    default: std::memcpy(row + Width, raw, end - Width); return;
    }
    for (size_t i = whole, k = 0; i < end; ++i, ++k) {
        const unsigned before = row[i - Width];
        const unsigned up = row[i];
        const unsigned sum = filterType == Sub ? before
                             : filterType == Average
                                 ? (before + up) >> 1
                                 : paeth(static_cast<int>(before), static_cast<int>(up), static_cast<int>(upLeft[k]));
        row[i] = static_cast<uint8_t>(sum + raw[i - Width]);
    }
}

void woxStreamPredictor::undoTIFF(size_t end) {
    uint8_t* row = row_.data();
    if (bits_ == 8) {
        for (size_t i = pixelBytes_ + colors_; i < end; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - colors_]);
        return;
    }
    if (bits_ == 1 && colors_ == 1) {
        unsigned carry = 0;
        for (size_t i = pixelBytes_; i < end; ++i) {
            unsigned c = row[i] ^ carry;
            c ^= c >> 1;
            c ^= c >> 2;
            c ^= c >> 4;
            carry = (c & 1) << 7;
            row[i] = static_cast<uint8_t>(c);
        }
        return;
    }
    // Any other depth: add each component to the same component of the pixel before, in the row's bits.
    std::vector<unsigned> previous(static_cast<size_t>(colors_), 0);
    const unsigned mask = (1U << bits_) - 1;
    uint64_t in = 0;
    uint64_t out = 0;
    int inBits = 0;
    int outBits = 0;
    size_t from = pixelBytes_;
    size_t to = pixelBytes_;
    // A row cut short by the end of the data ends with its last whole component.
    bool cut = false;
    for (int x = 0; x < width_ && !cut; ++x) {
        for (int c = 0; c < colors_ && !cut; ++c) {
            while (inBits < bits_ && !cut) {
                cut = from >= end;
                if (!cut) {
                    in = (in << 8) | row[from++];
                    inBits += 8;
                }
            }
            if (cut) break;
            previous[c] = (previous[c] + static_cast<unsigned>(in >> (inBits - bits_))) & mask;
            inBits -= bits_;
            out = (out << bits_) | previous[c];
            outBits += bits_;
            while (outBits >= 8) {
                row[to++] = static_cast<uint8_t>(out >> (outBits - 8));
                outBits -= 8;
            }
        }
    }
    if (outBits > 0 && to < end) {
        row[to] = static_cast<uint8_t>((out << (8 - outBits)) | (in & ((1U << (8 - outBits)) - 1)));
    }
}
