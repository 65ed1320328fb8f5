#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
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
/// Writes the number that a count of thousandths makes, as `formatReal` writes it with three places.
char* formatThousandths(char* at, int64_t thousandths);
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
