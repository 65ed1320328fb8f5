#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Builds AFP input for tests. Bytes are held in texts, so that pieces join with `+`:
///
///     field(FieldId::BeginPage, name("P1") + triplet(0x02, hex("01 00") + ebcdic("Long name")))
namespace test {

/// Bytes from hexadecimal digits; blanks are skipped.
std::string hex(std::string_view digits);
/// A big-endian number of `size` bytes.
std::string number(int64_t value, int size);
inline std::string u8(int64_t value) {
    return number(value, 1);
}
inline std::string u16(int64_t value) {
    return number(value, 2);
}
inline std::string u24(int64_t value) {
    return number(value, 3);
}
inline std::string u32(int64_t value) {
    return number(value, 4);
}

/// Latin-1 text in code page 500.
std::string ebcdic(std::string_view text);
/// An eight-byte, blank-padded EBCDIC name.
std::string name(std::string_view text);

/// A structured field, with its 0x5A, from a `FieldId` or a three-byte number.
std::string field(auto id, std::string_view data = {}) {
    return (u8(0x5A) + u16(data.size() + 8) + u24(static_cast<int64_t>(id)) + u24(0)).append(data);
}

std::string triplet(auto id, std::string_view data) {
    return (u8(data.size() + 2) + u8(static_cast<int64_t>(id))).append(data);
}

/// A begin field, the content and the matching end field, both named.
std::string enclosed(auto beginId, std::string_view objectName, std::string_view content,
                     std::string_view triplets = {}) {
    constexpr int64_t kBeginToEnd = 0x000100;
    return field(beginId, name(objectName).append(triplets)).append(content) +
           field(static_cast<int64_t>(beginId) + kBeginToEnd, name(objectName));
}

}  // namespace test
