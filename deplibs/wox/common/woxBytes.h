#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

using woxBytes = std::vector<uint8_t>;
using woxByteSpan = std::span<const uint8_t>;

inline woxByteSpan asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(woxByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline void appendBytes(woxBytes& out, woxByteSpan bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// Whether `count` bytes stand at `offset`. No value of either can overflow the test.
constexpr bool hasBytes(woxByteSpan bytes, uint64_t offset, uint64_t count) {
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

/// The part of the range that lies inside `bytes`; empty when none does.
constexpr woxByteSpan clampedSpan(woxByteSpan bytes, uint64_t offset, uint64_t count = UINT64_MAX) {
    if (offset >= bytes.size()) return {};
    return bytes.subspan(offset, count < bytes.size() - offset ? count : bytes.size() - offset);
}

// The load and store functions trust their pointer. `Size` may be smaller than the type: loadBigEndian<uint32_t, 3>.

template <std::integral T, size_t Size = sizeof(T)>
constexpr T loadBigEndian(const uint8_t* bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < Size; ++i) value = value << 8 | bytes[i];
    if constexpr (std::is_signed_v<T>) {
        constexpr int kUnusedBits = 64 - 8 * Size;
        return static_cast<T>(static_cast<int64_t>(value << kUnusedBits) >> kUnusedBits);
    }
    return static_cast<T>(value);
}

template <std::integral T>
constexpr T loadLittleEndian(const uint8_t* bytes) {
    uint64_t value = 0;
    for (size_t i = sizeof(T); i-- > 0;) value = value << 8 | bytes[i];
    return static_cast<T>(value);
}

template <size_t Size>
constexpr void storeBigEndian(uint8_t* bytes, uint64_t value) {
    for (size_t i = Size; i-- > 0; value >>= 8) bytes[i] = static_cast<uint8_t>(value);
}

template <size_t Size>
constexpr void storeLittleEndian(uint8_t* bytes, uint64_t value) {
    for (size_t i = 0; i < Size; ++i, value >>= 8) bytes[i] = static_cast<uint8_t>(value);
}

/// The value at `offset`, if its bytes are there.
template <std::integral T, size_t Size = sizeof(T)>
constexpr std::optional<T> readBigEndian(woxByteSpan bytes, uint64_t offset) {
    if (!hasBytes(bytes, offset, Size)) return std::nullopt;
    return loadBigEndian<T, Size>(bytes.data() + offset);
}

template <std::integral T>
constexpr std::optional<T> readLittleEndian(woxByteSpan bytes, uint64_t offset) {
    if (!hasBytes(bytes, offset, sizeof(T))) return std::nullopt;
    return loadLittleEndian<T>(bytes.data() + offset);
}

/// Appends the low `Size` bytes of the value.
template <size_t Size>
void appendBigEndian(woxBytes& out, uint64_t value) {
    out.resize(out.size() + Size);
    storeBigEndian<Size>(out.data() + out.size() - Size, value);
}

template <size_t Size>
void appendLittleEndian(woxBytes& out, uint64_t value) {
    out.resize(out.size() + Size);
    storeLittleEndian<Size>(out.data() + out.size() - Size, value);
}

/// A cursor over untrusted bytes. Reading past the end gives zeros and is remembered, so a parser reads a whole
/// record and then asks `overran()` once.
class woxByteReader {
public:
    explicit woxByteReader(woxByteSpan bytes) : bytes_(bytes) {}

    size_t offset() const { return offset_; }
    size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return remaining() == 0; }
    bool overran() const { return overran_; }
    woxByteSpan rest() const { return bytes_.subspan(offset_); }

    /// The next `count` bytes, or nothing when they are not all there.
    woxByteSpan take(uint64_t count) {
        const size_t start = offset_;
        return skip(count) ? bytes_.subspan(start, count) : woxByteSpan();
    }

    bool skip(uint64_t count) { return seek(count <= remaining() ? offset_ + count : UINT64_MAX); }

    bool seek(uint64_t offset) {
        const bool inside = offset <= bytes_.size();
        offset_ = inside ? offset : bytes_.size();
        overran_ |= !inside;
        return inside;
    }

    template <std::integral T, size_t Size = sizeof(T)>
    T bigEndian() {
        const woxByteSpan bytes = take(Size);
        return bytes.empty() ? T{} : loadBigEndian<T, Size>(bytes.data());
    }

    template <std::integral T>
    T littleEndian() {
        const woxByteSpan bytes = take(sizeof(T));
        return bytes.empty() ? T{} : loadLittleEndian<T>(bytes.data());
    }

    uint8_t u8() { return bigEndian<uint8_t>(); }
    uint16_t u16() { return bigEndian<uint16_t>(); }
    uint32_t u24() { return bigEndian<uint32_t, 3>(); }
    uint32_t u32() { return bigEndian<uint32_t>(); }
    int16_t s16() { return bigEndian<int16_t>(); }
    int32_t s24() { return bigEndian<int32_t, 3>(); }
    int32_t s32() { return bigEndian<int32_t>(); }

private:
    woxByteSpan bytes_;
    size_t offset_ = 0;
    bool overran_ = false;
};
