#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"

/// The code words of ITU-T T.4 and T.6 as direct look-up tables, and the bit reader that indexes them.
namespace zioca {

enum class FaxKind : uint8_t {
    Invalid,
    Pass,
    Horizontal,
    Vertical0,
    VerticalRight,
    VerticalLeft,
    Extension,  ///< The switch to uncompressed mode.
    WhiteTerminating,
    BlackTerminating,
    WhiteMakeUp,
    BlackMakeUp,
    CommonMakeUp,
    EndOfLine,  ///< Only its zeros: eleven in the run tables, seven in the mode table.
};

struct FaxCode {
    FaxKind kind = FaxKind::Invalid;
    uint8_t bits = 0;    ///< The length of the code word; 0 for an invalid one.
    uint16_t value = 0;  ///< A run length or a vertical offset.
};

/// A table is indexed by the next bits of the stream, the first of them in bit 0.
template <int Bits>
struct FaxTable {
    static constexpr int kLookupBits = Bits;
    std::array<FaxCode, 1 << Bits> entries;
};

/// The bits that the one-dimensional (modified Huffman) code of a run takes as libtiff writes it: make-up codes of
/// 2560 while 2624 or more pixels are left, then a make-up code for the rest's multiple of 64, then a terminating code.
uint32_t runCodeBits(bool black, uint32_t run);

extern const FaxTable<7> kFaxMainTable;
extern const FaxTable<12> kFaxWhiteTable;
extern const FaxTable<13> kFaxBlackTable;

/// The byte with its bit order reversed.
constexpr uint8_t reverseByte(uint8_t byte) {
    byte = static_cast<uint8_t>(byte << 4 | byte >> 4);
    byte = static_cast<uint8_t>((byte & 0x33) << 2 | (byte & 0xCC) >> 2);
    return static_cast<uint8_t>((byte & 0x55) << 1 | (byte & 0xAA) >> 1);
}

/// Reads fax data, loading a byte only when a look needs it.
class FaxBitReader {
public:
    FaxBitReader(woxByteSpan data, bool leastSignificantFirst);

    /// Makes `count` bits (at most 16) available. While any bit is left, missing ones read as zeros; false when
    /// none is.
    bool need(int count) {
        while (available_ < count) {
            if (next_ == end_) {
                if (available_ == 0) return false;
                available_ = count;
                break;
            }
            accumulator_ |= uint32_t{bitOrder_[*next_++]} << available_;
            available_ += 8;
        }
        return true;
    }

    uint32_t peek(int count) const { return accumulator_ & ((1u << count) - 1); }

    void drop(int count) {
        accumulator_ >>= count;
        available_ -= count;
    }

    /// Takes the next code word; null at the end of the data.
    template <int Bits>
    const FaxCode* read(const FaxTable<Bits>& table) {
        if (!need(Bits)) return nullptr;
        const FaxCode& code = table.entries[peek(Bits)];
        drop(code.bits);
        return &code;
    }

    /// The bytes that have not been loaded yet.
    size_t bytesLeft() const { return static_cast<size_t>(end_ - next_); }

private:
    const uint8_t* next_;
    const uint8_t* end_;
    const uint8_t* bitOrder_;
    uint32_t accumulator_ = 0;
    int available_ = 0;
};

}  // namespace zioca
