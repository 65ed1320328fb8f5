#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"

namespace wox::afp {

/// A number or an enumerator, of which the low bytes are written.
struct Number {
    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    constexpr Number(T value) : bits(static_cast<uint64_t>(value)) {}

    uint64_t bits;
};

/// Collects the bytes of one structured field. Numbers are big-endian; a negative one keeps its sign in any width.
class ByteWriter {
public:
    ByteWriter() { bytes_.reserve(kUsualSize); }
    /// Writes into the storage of `reused`, emptied first.
    explicit ByteWriter(woxBytes&& reused) : bytes_(std::move(reused)) { bytes_.clear(); }

    ByteWriter& u8(Number value) { return number<1>(value); }
    ByteWriter& u16(Number value) { return number<2>(value); }
    ByteWriter& u24(Number value) { return number<3>(value); }
    ByteWriter& u32(Number value) { return number<4>(value); }
    ByteWriter& bytes(woxByteSpan data);
    ByteWriter& fill(size_t count, uint8_t byte = 0);
    /// Translated to EBCDIC.
    ByteWriter& text(std::string_view ascii);
    /// Cut to the width, translated to EBCDIC and padded with zeros.
    ByteWriter& text(std::string_view ascii, size_t width);
    /// An eight-byte EBCDIC name, cut or padded with blanks. Null gives blanks.
    ByteWriter& name(const char* ascii);
    /// The two-byte code of a quarter turn given in degrees or as that code. Anything else counts as no turn.
    ByteWriter& orientation(uint16_t rotation);

    size_t size() const { return bytes_.size(); }
    /// Cuts, or pads with zeros.
    void resize(size_t size) { bytes_.resize(size); }
    void storeU16(size_t offset, Number value) { storeBigEndian<2>(&bytes_[offset], value.bits); }
    woxByteSpan written() const { return bytes_; }
    /// Hands over the storage, for another writer to reuse.
    woxBytes release() && { return std::move(bytes_); }

private:
    static constexpr size_t kUsualSize = 128;

    template <size_t Size>
    ByteWriter& number(Number value) {
        for (size_t i = Size; i-- > 0;) bytes_.push_back(static_cast<uint8_t>(value.bits >> 8 * i));
        return *this;
    }

    woxBytes bytes_;
};

constexpr size_t kNameLength = 8;

}  // namespace wox::afp
