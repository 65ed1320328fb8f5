#include "deplibs/wox/libpdf/Syntax.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

namespace zpdf {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};
constexpr int kWholeDigits = 10;

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kHighSurrogates = 0xD800, kLowSurrogates = 0xDC00, kLastSurrogate = 0xDFFF;

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, kFirstSupplementary};
    std::u32string result;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i++]);
        const int length = std::countl_one(lead);
        if (length == 1 || length > 4) return std::nullopt;
        char32_t c = lead & (0x7F >> length);
        for (int more = length - 1; more > 0; --more) {
            if (i == text.size() || (text[i] & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (text[i++] & 0x3F);
        }
        const bool isSurrogate = c >= kHighSurrogates && c <= kLastSurrogate;
        if (c < kSmallestOfLength[length] || c > kLastCharacter || isSurrogate) return std::nullopt;
        result += c;
    }
    return result;
}

std::u32string decodeLatin1(std::string_view text) {
    std::u32string result;
    for (unsigned char c : text) result += c;
    return result;
}

}  // namespace

void appendInteger(std::string& out, int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, std::end(digits), value).ptr - digits);
}

void appendReal(std::string& out, double value, int decimals) {
    char digits[kRealRoom];
    out.append(digits, static_cast<size_t>(formatReal(digits, value, decimals) - digits));
}

char* formatReal(char* at, double value, int decimals) {
    constexpr double kLargest = 2e9;  // ten whole digits
    const double tamed = std::isnan(value) ? 0 : std::min(std::abs(value), kLargest);
    const uint64_t unit = kPowersOfTen[decimals];
    const auto scaled = static_cast<uint64_t>(tamed * static_cast<double>(unit) + 0.5);
    if (decimals == 3)
        return formatThousandths(at, value < 0 ? -static_cast<int64_t>(scaled) : static_cast<int64_t>(scaled));
    if (value < 0 && scaled != 0) *at++ = '-';
    if (decimals == 1) {
        // The extra advances of shown text: a division by a constant is a multiplication.
        at = std::to_chars(at, at + kWholeDigits, scaled / 10).ptr;
        if (scaled % 10 == 0) return at;
        *at++ = '.';
        *at++ = static_cast<char>('0' + scaled % 10);
        return at;
    }
    at = std::to_chars(at, at + kWholeDigits, scaled / unit).ptr;
    uint64_t fraction = scaled % unit;
    if (fraction == 0) return at;
    for (; fraction % 10 == 0; fraction /= 10) --decimals;
    *at++ = '.';
    char* const end = at + decimals;
    for (char* digit = end; digit != at; fraction /= 10) *--digit = static_cast<char>('0' + fraction % 10);
    return end;
}

void appendName(std::string& out, std::string_view name) {
    constexpr std::string_view kDelimiters = "#%()/<>[]{}";
    out += '/';
    for (const char& c : name) {
        if (c > ' ' && c <= '~' && kDelimiters.find(c) == std::string_view::npos) {
            out += c;
        } else if (c != '\0') {
            appendHex(out += '#', {&c, 1});
        }
    }
}

void appendString(std::string& out, std::string_view bytes) {
    const size_t used = out.size();
    out.resize(used + stringRoom(bytes));
    out.resize(static_cast<size_t>(formatString(out.data() + used, bytes) - out.data()));
}

char* formatString(char* at, std::string_view bytes) {
    *at++ = '(';
    // A reader takes an end of line in a string for one line feed, whatever it was: binary data keep theirs only
    // when escaped.
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\' || c == '\r' || c == '\n') {
            *at++ = '\\';
            *at++ = c == '\r' ? 'r' : c == '\n' ? 'n' : c;
        } else {
            *at++ = c;
        }
    }
    *at++ = ')';
    return at;
}

void appendHex(std::string& out, std::string_view bytes) {
    for (unsigned char byte : bytes) out.append({kHexDigits[byte >> 4], kHexDigits[byte & 0xF]});
}

std::u32string decodeText(std::string_view text) {
    std::optional<std::u32string> utf8 = decodeUtf8(text);
    std::u32string result = utf8 ? std::move(*utf8) : decodeLatin1(text);
    std::ranges::replace_if(
        result, [](char32_t c) { return c < ' ' && c != '\t' && c != '\n'; }, U' ');
    return result;
}

std::string toUtf16(std::u32string_view text) {
    std::string bytes;
    const auto appendUnit = [&](char32_t unit) {
        bytes.append({static_cast<char>(unit >> 8), static_cast<char>(unit)});
    };
    for (char32_t c : text) {
        if (c >= kFirstSupplementary) {
            appendUnit(kHighSurrogates + ((c - kFirstSupplementary) >> 10));
            c = kLowSurrogates + (c & 0x3FF);
        }
        appendUnit(c);
    }
    return bytes;
}

std::string toUtf8(std::u32string_view text) {
    constexpr uint8_t kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    std::string bytes;
    for (char32_t c : text) {
        int following = (c >= 0x80) + (c >= 0x800) + (c >= kFirstSupplementary);
        bytes += static_cast<char>(kLeadBits[following] | c >> 6 * following);
        while (following-- > 0) bytes += static_cast<char>(0x80 | (c >> 6 * following & 0x3F));
    }
    return bytes;
}

Value::Value(Ref object) : Value(object.number) {
    text_ += " 0 R";
}

Value::Value(const Rect& rect) : Value(Array{rect.left, rect.bottom, rect.right, rect.top}) {}

Value::Value(const Matrix& m) : Value(Array{m.a, m.b, m.c, m.d, m.e, m.f}) {}

Value Value::name(std::string_view name) {
    std::string text;
    appendName(text, name);
    return Value(std::move(text));
}

Value Value::text(std::string_view text) {
    const std::u32string characters = decodeText(text);
    const bool isAscii = std::ranges::all_of(characters, [](char32_t c) { return c <= '~'; });
    return bytes(isAscii ? toUtf8(characters) : "\xFE\xFF" + toUtf16(characters));
}

Value Value::bytes(std::string_view bytes) {
    std::string text;
    appendString(text, bytes);
    return Value(std::move(text));
}

Value Value::clearBytes(std::string_view bytes) {
    std::string text = "<";
    appendHex(text, bytes);
    return Value(text + '>');
}

Array& Array::add(const Value& item) {
    if (empty()) {
        text_.pop_back();
    } else {
        text_.back() = ' ';
    }
    text_.append(item.notation()) += ']';
    return *this;
}

Dict::Dict(std::string_view type, std::string_view subtype) : Dict() {
    setName("Type", type);
    if (!subtype.empty()) setName("Subtype", subtype);
}

Dict& Dict::set(std::string_view key, const Value& value) {
    text_.resize(text_.size() - 2);
    appendName(text_, key);
    text_.append(" ").append(value.notation()).append(" >>");
    return *this;
}

Dict& Dict::setText(std::string_view key, std::string_view text) {
    return text.empty() ? *this : set(key, Value::text(text));
}

}  // namespace zpdf
