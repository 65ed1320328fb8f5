#include "deplibs/wox/libpdf/Filters.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "deplibs/wox/libpdf/Error.h"

namespace zpdf {
namespace {

constexpr unsigned kClearTable = 256;
constexpr unsigned kEndOfData = 257;
constexpr unsigned kFirstFreeCode = 258;
constexpr unsigned kTableSize = 4096;
constexpr int kShortestCode = 9;
constexpr int kLongestCode = 12;

/// Reads codes of a given length, most significant bit first.
class CodeReader {
public:
    explicit CodeReader(woxByteSpan data) : data_(data) {}

    /// False at the end of the data, where a last partial code is padding.
    bool next(int length, unsigned& code) {
        while (held_ < length) {
            if (position_ == data_.size()) return false;
            bits_ = (bits_ << 8) | data_[position_++];
            held_ += 8;
        }
        held_ -= length;
        code = static_cast<unsigned>(bits_ >> held_) & ((1u << length) - 1);
        return true;
    }

private:
    woxByteSpan data_;
    size_t position_ = 0;
    uint32_t bits_ = 0;
    int held_ = 0;
};

/// Each entry is an earlier entry and one byte more, so a string is found by walking back from its last byte.
class StringTable {
public:
    StringTable() {
        for (unsigned code = 0; code < kClearTable; ++code) {
            entries_[code] = {kNone, static_cast<uint8_t>(code), static_cast<uint8_t>(code), 1};
        }
    }

    bool holds(unsigned code) const { return code < kClearTable || (code >= kFirstFreeCode && code < next_); }
    unsigned nextCode() const { return next_; }
    uint8_t firstByte(unsigned code) const { return entries_[code].first; }

    void clear() { next_ = kFirstFreeCode; }

    /// A full table takes no more entries until the data clears it.
    void add(unsigned prefix, uint8_t last) {
        if (next_ == kTableSize) return;
        const Entry& before = entries_[prefix];
        entries_[next_++] = {prefix, before.first, last, static_cast<uint16_t>(before.length + 1)};
    }

    /// Appends at most `room` bytes of the string.
    void append(unsigned code, woxBytes& out, size_t room) const {
        const size_t length = entries_[code].length;
        const size_t start = out.size();
        out.resize(start + std::min(length, room));
        for (size_t at = length; code != kNone; code = entries_[code].prefix) {
            if (--at < room) out[start + at] = entries_[code].last;
        }
    }

    /// The code length that the next code has: one bit more as soon as the next entry would need it.
    int codeLength() const {
        const unsigned early = next_ + 1;
        if (early >= 2048) return kLongestCode;
        if (early >= 1024) return 11;
        if (early >= 512) return 10;
        return kShortestCode;
    }

private:
    static constexpr unsigned kNone = UINT_MAX;
    struct Entry {
        unsigned prefix;
        uint8_t first;
        uint8_t last;
        uint16_t length;
    };

    std::array<Entry, kTableSize> entries_;
    unsigned next_ = kFirstFreeCode;
};

}  // namespace

woxBytes decodeLZW(woxByteSpan data, size_t limit) {
    CodeReader reader(data);
    StringTable table;
    woxBytes out;
    out.reserve(std::min(limit, data.size() * 4));
    bool hasPrevious = false;
    unsigned previous = 0;
    unsigned code = 0;
    while (out.size() < limit && reader.next(table.codeLength(), code)) {
        if (code == kEndOfData) break;
        if (code == kClearTable) {
            table.clear();
            hasPrevious = false;
            continue;
        }
        if (table.holds(code)) {
            if (hasPrevious) table.add(previous, table.firstByte(code));
        } else if (hasPrevious && code == table.nextCode()) {
            // The string that this very code adds: the previous one and its own first byte.
            table.add(previous, table.firstByte(previous));
        } else {
            throw Error("The LZW data of an image is damaged");
        }
        table.append(code, out, limit - out.size());
        previous = code;
        hasPrevious = true;
    }
    return out;
}

woxBytes deflate(woxByteSpan data) {
    uLongf length = compressBound(data.size());
    woxBytes out(length);
    if (compress2(out.data(), &length, data.data(), data.size(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw Error("Cannot compress a stream");
    }
    out.resize(length);
    return out;
}

}  // namespace zpdf
