#pragma once

// The PDF library's lexer, token for token, over text at hand: the page content reader and the object reader read with
// it. What the library reads otherwise, or warns of, it leaves unread, so that the library reads it as ever.

#include <Object.h>
#include <goo/GooString.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// In each file's own unnamed namespace, as before it was shared: the lexer is inlined into each reader's loops.
namespace {  // NOLINT(google-build-namespaces, cert-dcl59-cpp)
namespace pdflex {

/// Longer names and operators than the library's token buffer holds are cut with a warning; these stay well inside.
constexpr size_t kLongestToken = 100;

enum class CharClass : uint8_t { Regular, Space, Delimiter };

constexpr std::array<CharClass, 256> kCharClasses = [] {
    std::array<CharClass, 256> classes{};
    for (const unsigned char space : {'\0', '\t', '\n', '\f', '\r', ' '}) classes[space] = CharClass::Space;
    for (const unsigned char delimiter : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) {
        classes[delimiter] = CharClass::Delimiter;
    }
    return classes;
}();

CharClass classOf(char c) {
    return kCharClasses[static_cast<unsigned char>(c)];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class Token { End, Value, Command, ArrayStart, ArrayEnd, DictStart, DictEnd, Unread };

/// The characters that end the plain run of a literal string: its parentheses, an escape, and a raw carriage return,
/// which the library reads otherwise.
constexpr std::array<bool, 256> kStringStops = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char stop : {'(', ')', '\\', '\r'}) stops[stop] = true;
    return stops;
}();

bool stopsString(char c) {
    return kStringStops[static_cast<unsigned char>(c)];
}

/// The library's lexer over the content, token by token, with where the library's stream stands after each. A token
/// that ends where the next character tells it (a number, name or operator) has that character read too, unless its
/// stream ends first; a token never runs from one stream into the next. A value is made as the library's object at
/// the end of the objects it is given.
class Lexer {
public:
    /// Decodes strings with escapes and hexadecimal strings in `decoded`, whose room is kept from one to the next.
    Lexer(std::span<const char> text, std::span<const size_t> starts, std::string& decoded)
        : text_(text), starts_(starts), decoded_(decoded) {
        streamEnd_ = starts_.empty() ? text_.size() : starts_.front();
    }

    /// The next token; a value is appended to `objects`, and an operator's name is left in `word`.
    Token next(std::vector<Object>& objects) {
        if (!skipSpace()) return Token::End;
        const char c = text_[at_];
        ++at_;
        switch (c) {
        case '(': return literalString(objects);
        case '<':
            if (at_ < streamEnd_ && text_[at_] == '<') {
                ++at_;
                return ended(Token::DictStart, false);
            }
            return hexString(objects);
        case '>':
            if (at_ < streamEnd_ && text_[at_] == '>') {
                ++at_;
                return ended(Token::DictEnd, false);
            }
            return Token::Unread;
        case '[': return ended(Token::ArrayStart, false);
        case ']': return ended(Token::ArrayEnd, false);
        case '/': return name(objects);
        case ')':
        case '{':
        case '}': return Token::Unread;
        default: break;
        }
        if (isDigit(c) || c == '+' || c == '-' || c == '.') return number(c, objects);
        return keywordOrCommand(objects);
    }

    /// The last operator's name, within the text.
    std::string_view word() const { return word_; }
    /// Where the library's stream stands after the last token.
    Goffset position() const { return position_; }
    /// How far into the text the tokens read so far reach: the end of the text where the last of them may run on.
    size_t offset() const { return at_; }

private:
    /// Skips white space and comments, which run on from one stream into the next as the library reads them; false
    /// at the end of the content.
    bool skipSpace() {
        const char* const text = text_.data();
        const size_t size = text_.size();
        size_t at = at_;
        while (at < size) {
            const char c = text[at];
            if (c == '%') {
                while (++at < size && text[at] != '\r' && text[at] != '\n') {
                }
            } else if (classOf(c) == CharClass::Space) {
                ++at;
            } else {
                break;
            }
        }
        at_ = at;
        while (at_ >= streamEnd_ && streamEnd_ < size) {
            ++stream_;
            streamEnd_ = stream_ < starts_.size() ? starts_[stream_] : size;
        }
        return at_ < size;
    }

    /// Records where the stream stands after a token: past the character that ended it, where it looked at one.
    Token ended(Token token, bool looked) {
        position_ = static_cast<Goffset>(looked && at_ < streamEnd_ ? at_ + 1 : at_);
        return token;
    }

    /// Where the run of regular characters from `at_` on ends, within this stream.
    size_t regularEnd() const {
        const char* const text = text_.data();
        size_t at = at_;
        while (at < streamEnd_ && classOf(text[at]) == CharClass::Regular) ++at;
        return at;
    }

    Token number(char first, std::vector<Object>& objects) {
        bool negative = false;
        bool digits = false;
        int whole = 0;
        if (first == '-') {
            negative = true;
        } else if (isDigit(first)) {
            whole = first - '0';
            digits = true;
        }
        bool fraction = first == '.';
        const char* const text = text_.data();
        const size_t end = streamEnd_;
        size_t at = at_;
        while (!fraction && at < end) {
            const char c = text[at];
            if (isDigit(c)) {
                // The library carries on in 64 bits or as a real: left to it.
                if (whole >= INT_MAX / 10 && (whole > INT_MAX / 10 || c - '0' > INT_MAX % 10)) return Token::Unread;
                whole = whole * 10 + (c - '0');
                digits = true;
                ++at;
            } else if (c == '.') {
                fraction = true;
                ++at;
            } else {
                break;
            }
        }
        if (!fraction) {
            at_ = at;
            if (!digits) return Token::Unread;
            objects.emplace_back(negative ? -whole : whole);
            return ended(Token::Value, true);
        }
        // The library's own sum, digit by digit, so that each number comes out the same to the bit.
        double real = whole;
        double scale = 0.1;
        while (at < end && isDigit(text[at])) {
            real = real + scale * (text[at] - '0');
            scale *= 0.1;
            digits = true;
            ++at;
        }
        at_ = at;
        // A minus sign within the digits, which the library skips with a warning.
        if (!digits || (at_ < streamEnd_ && text_[at_] == '-')) return Token::Unread;
        objects.emplace_back(negative ? -real : real);
        return ended(Token::Value, true);
    }

    Token name(std::vector<Object>& objects) {
        const size_t start = at_;
        at_ = regularEnd();
        const size_t length = at_ - start;
        // An escaped character, which the library decodes or warns of.
        if (std::memchr(text_.data() + start, '#', length) != nullptr) return Token::Unread;
        if (length == 0 || length > kLongestToken) return Token::Unread;
        std::memcpy(name_.data(), text_.data() + start, length);
        name_[length] = '\0';
        objects.emplace_back(objName, static_cast<const char*>(name_.data()));
        return ended(Token::Value, true);
    }

    Token keywordOrCommand(std::vector<Object>& objects) {
        const size_t start = at_ - 1;
        at_ = regularEnd();
        const std::string_view word(text_.data() + start, at_ - start);
        word_ = word;
        if (word.size() > kLongestToken) return Token::Unread;
        if (word == "true" || word == "false") {
            objects.emplace_back(word == "true");
        } else if (word == "null") {
            objects.emplace_back(objNull);
        } else {
            return ended(Token::Command, true);
        }
        return ended(Token::Value, true);
    }

    /// A literal string within this stream. One without escapes is taken from the text as it stands, nested
    /// parentheses and all; one with the escapes that the library reads without a word is decoded, and a raw carriage
    /// return, a line continued and any other escape are left to the library.
    Token literalString(std::vector<Object>& objects) {
        const size_t start = at_;
        const char* const text = text_.data();
        int depth = 1;
        while (true) {
            size_t at = at_;
            while (at < streamEnd_ && !stopsString(text[at])) ++at;
            at_ = at;
            if (at_ >= streamEnd_) return Token::Unread;
            const char c = text[at_];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) break;
            } else if (c == '\\') {
                decoded_.assign(text_.data() + start, at_ - start);
                return escapedString(depth, objects);
            } else {
                return Token::Unread;
            }
            ++at_;
        }
        objects.emplace_back(new GooString(text_.data() + start, at_ - start));
        ++at_;
        return ended(Token::Value, false);
    }

    /// The rest of a literal string from its first escape on, `depth` parentheses deep, after the bytes decoded so far.
    Token escapedString(int depth, std::vector<Object>& objects) {
        std::string& bytes = decoded_;
        while (true) {
            if (at_ >= streamEnd_) return Token::Unread;
            char c = text_[at_++];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) break;
            } else if (c == '\r') {
                return Token::Unread;
            } else if (c == '\\') {
                if (at_ >= streamEnd_) return Token::Unread;
                c = text_[at_++];
                switch (c) {
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case '\\':
                case '(':
                case ')': break;
                default: {
                    if (c < '0' || c > '7') return Token::Unread;
                    int code = c - '0';
                    for (int more = 0; more < 2 && at_ < streamEnd_ && text_[at_] >= '0' && text_[at_] <= '7'; ++more) {
                        code = code * 8 + (text_[at_++] - '0');
                    }
                    if (code > 0xFF) return Token::Unread;
                    c = static_cast<char>(code);
                    break;
                }
                }
            }
            bytes.push_back(c);
        }
        objects.emplace_back(new GooString(bytes.data(), bytes.size()));
        return ended(Token::Value, false);
    }

    Token hexString(std::vector<Object>& objects) {
        std::string& bytes = decoded_;
        bytes.clear();
        int high = -1;
        while (true) {
            if (at_ >= streamEnd_) return Token::Unread;
            const char c = text_[at_++];
            if (c == '>') break;
            if (classOf(c) == CharClass::Space) continue;
            const int digit = hexValue(c);
            if (digit < 0) return Token::Unread;
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<char>(high << 4 | digit));
                high = -1;
            }
        }
        if (high >= 0) bytes.push_back(static_cast<char>(high << 4));
        objects.emplace_back(new GooString(bytes.data(), bytes.size()));
        return ended(Token::Value, false);
    }

    std::span<const char> text_;
    std::span<const size_t> starts_;
    std::string& decoded_;
    size_t at_ = 0;
    size_t stream_ = 0;
    size_t streamEnd_ = 0;
    Goffset position_ = 0;
    std::string_view word_;
    /// A name's characters with a zero after them, as the library's object is made from them.
    std::array<char, kLongestToken + 1> name_{};
};

}  // namespace pdflex
}  // namespace
