#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "deplibs/wox/libpdf/Types.h"

// PDF's notation. A value is held as the text that the file will show.

namespace zpdf {

void appendInteger(std::string& out, int64_t value);
/// At most `decimals` (up to 6) places and never an exponent. What is not finite or absurdly large is tamed.
void appendReal(std::string& out, double value, int decimals = 3);
/// The room that `formatReal` takes at most.
constexpr size_t kRealRoom = 20;
/// Writes a number as `appendReal` does and gives the end of what it wrote.
char* formatReal(char* at, double value, int decimals = 3);

namespace detail {

/// The point and the places of each count of thousandths, without the zeros that end it, and nothing for none. A
/// table is twice as fast as digits.
struct Thousandths {
    struct Text {
        char characters[4];
        uint8_t length;
    };
    Text texts[1000];
    constexpr Thousandths() : texts() {
        for (int fraction = 1; fraction < 1000; ++fraction) {
            Text& text = texts[fraction];
            text.characters[0] = '.';
            text.characters[1] = static_cast<char>('0' + fraction / 100);
            text.characters[2] = static_cast<char>('0' + fraction / 10 % 10);
            text.characters[3] = static_cast<char>('0' + fraction % 10);
            text.length = fraction % 10 != 0 ? 4 : fraction % 100 != 0 ? 3 : 2;
        }
    }
};
inline constexpr Thousandths kThousandths;

}  // namespace detail

/// Writes the number that a count of thousandths makes, as `formatReal` writes it with three places. Positions, the
/// most numbers that a page writes, come so.
inline char* formatThousandths(char* at, int64_t thousandths) {
    constexpr uint64_t kLargest = 2'000'000'000'000;  // as `formatReal` tames its numbers: ten whole digits
    constexpr int kWholeDigits = 10;
    const uint64_t magnitude = std::min(
        thousandths < 0 ? 0 - static_cast<uint64_t>(thousandths) : static_cast<uint64_t>(thousandths), kLargest);
    if (thousandths < 0) *at++ = '-';
    if (const auto whole = static_cast<uint32_t>(magnitude / 1000); whole < 1000) {
        // Within a page, written without the search for the count of digits.
        if (whole >= 100) *at++ = static_cast<char>('0' + whole / 100);
        if (whole >= 10) *at++ = static_cast<char>('0' + whole / 10 % 10);
        *at++ = static_cast<char>('0' + whole % 10);
    } else {
        at = std::to_chars(at, at + kWholeDigits, whole).ptr;
    }
    const detail::Thousandths::Text& fraction = detail::kThousandths.texts[magnitude % 1000];
    std::memcpy(at, fraction.characters, sizeof fraction.characters);
    return at + fraction.length;
}

void appendName(std::string& out, std::string_view name);
/// In parentheses, with every parenthesis, backslash and end of line inside escaped.
void appendString(std::string& out, std::string_view bytes);
/// The room that `formatString` takes at most.
constexpr size_t stringRoom(std::string_view bytes) {
    return 2 * bytes.size() + 2;
}
/// Writes a string as `appendString` does and gives the end of what it wrote.
char* formatString(char* at, std::string_view bytes);
void appendHex(std::string& out, std::string_view bytes);

/// Texts from documents and settings carry no encoding: one that is valid UTF-8 is taken as such, any other as
/// Latin-1. Control characters that XML forbids become blanks, so information entries and XMP can agree.
std::u32string decodeText(std::string_view text);
std::string toUtf16(std::u32string_view text);
std::string toUtf8(std::u32string_view text);

class Value {
public:
    Value(bool value) : text_(value ? "true" : "false") {}
    Value(std::integral auto value) { appendInteger(text_, static_cast<int64_t>(value)); }
    Value(double value) { appendReal(text_, value, 6); }
    Value(Ref object);
    Value(const Rect& rect);
    Value(const Matrix& matrix);
    Value(const char*) = delete;  // would become a boolean; say name() or text()

    static Value name(std::string_view name);
    /// Text for people to read (see `decodeText`).
    static Value text(std::string_view text);
    static Value bytes(std::string_view bytes);
    /// Bytes that stay as they are in an encrypted file.
    static Value clearBytes(std::string_view bytes);
    static Value null() { return Value(std::string("null")); }

    std::string_view notation() const { return text_; }

protected:
    explicit Value(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

class Array : public Value {
public:
    Array() : Value(std::string("[]")) {}
    Array(std::initializer_list<Value> items) : Array(of(items)) {}

    static Array of(const auto& items) {
        Array array;
        for (const auto& item : items) array.add(item);
        return array;
    }

    Array& add(const Value& item);
    bool empty() const { return text_ == "[]"; }
};

class Dict : public Value {
public:
    Dict() : Value(std::string("<<>>")) {}
    /// Begins with /Type and, when given, /Subtype.
    explicit Dict(std::string_view type, std::string_view subtype = {});

    /// Each key is set once.
    Dict& set(std::string_view key, const Value& value);
    Dict& setName(std::string_view key, std::string_view name) { return set(key, Value::name(name)); }
    /// An empty text sets nothing.
    Dict& setText(std::string_view key, std::string_view text);
    /// A reference to no object sets nothing.
    Dict& setRef(std::string_view key, Ref object) { return object ? set(key, object) : *this; }
    bool empty() const { return text_ == "<<>>"; }
};

}  // namespace zpdf
