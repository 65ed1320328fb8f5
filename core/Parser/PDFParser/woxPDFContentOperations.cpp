#include "core/Parser/PDFParser/woxPDFContentOperations.h"

#include <Array.h>
#include <Dict.h>
#include <Gfx.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <Parser.h>
#include <Stream.h>
#include <goo/GooString.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/Parser/PDFParser/woxPDFLibraryMember.h"

namespace {

// The drawing state runs one operator through `execOp` and keeps what its own run of a content needs in private
// members; these are named here so that a change of the library's headers fails to compile.
using ExecOpOf = void (Gfx::*)(Object*, Object[], int);
using ParserOf = Parser* Gfx::*;
using IntOf = int Gfx::*;
using FlagOf = bool Gfx::*;
using ConstFlagOf = const bool Gfx::*;
using AbortCheckOf = bool (*Gfx::*)(void*);
using AbortDataOf = void* Gfx::*;
using DeviceOf = OutputDev* Gfx::*;

struct ExecOpTag {
    friend ExecOpOf memberOf(ExecOpTag);
};
struct ParserTag {
    friend ParserOf memberOf(ParserTag);
};
struct UpdateLevelTag {
    friend IntOf memberOf(UpdateLevelTag);
};
struct CommandAbortedTag {
    friend FlagOf memberOf(CommandAbortedTag);
};
struct PrintCommandsTag {
    friend ConstFlagOf memberOf(PrintCommandsTag);
};
struct ProfileCommandsTag {
    friend ConstFlagOf memberOf(ProfileCommandsTag);
};
struct AbortCheckTag {
    friend AbortCheckOf memberOf(AbortCheckTag);
};
struct AbortDataTag {
    friend AbortDataOf memberOf(AbortDataTag);
};
struct DeviceTag {
    friend DeviceOf memberOf(DeviceTag);
};

template struct Grant<ExecOpOf, &Gfx::execOp, ExecOpTag>;
template struct Grant<ParserOf, &Gfx::parser, ParserTag>;
template struct Grant<IntOf, &Gfx::updateLevel, UpdateLevelTag>;
template struct Grant<FlagOf, &Gfx::commandAborted, CommandAbortedTag>;
template struct Grant<ConstFlagOf, &Gfx::printCommands, PrintCommandsTag>;
template struct Grant<ConstFlagOf, &Gfx::profileCommands, ProfileCommandsTag>;
template struct Grant<AbortCheckOf, &Gfx::abortCheckCbk, AbortCheckTag>;
template struct Grant<AbortDataOf, &Gfx::abortCheckCbkData, AbortDataTag>;
template struct Grant<DeviceOf, &Gfx::out, DeviceTag>;

/// The most operands that the library keeps for one operator.
constexpr uint32_t kMostOperands = maxArgs;
/// The library dumps the device after this many operators, and asks whether to stop after this many more.
constexpr int kOperatorsPerDump = 20000;
constexpr int kOperatorsPerAbortCheck = 10;
/// Longer names and operators than the library's token buffer holds are cut with a warning; these stay well inside.
constexpr size_t kLongestToken = 100;
/// Deeper arrays and dictionaries than any content needs are left to the library, which limits them its own way.
constexpr int kDeepestNesting = 32;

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

/// The library's lexer over the content, token by token, with where the library's stream stands after each. A token
/// that ends where the next character tells it (a number, name or operator) has that character read too, unless its
/// stream ends first; a token never runs from one stream into the next.
class ContentLexer {
public:
    ContentLexer(std::span<const char> text, std::span<const size_t> starts) : text_(text), starts_(starts) {
        streamEnd_ = starts_.empty() ? text_.size() : starts_.front();
    }

    /// The next token; a value or operator is left in `value`, whose text an operator keeps in `word`.
    Token next(Object& value, std::string_view& word) {
        if (!skipSpace()) return Token::End;
        const char c = text_[at_];
        ++at_;
        switch (c) {
        case '(': return literalString(value);
        case '<':
            if (at_ < streamEnd_ && text_[at_] == '<') {
                ++at_;
                return ended(Token::DictStart, false);
            }
            return hexString(value);
        case '>':
            if (at_ < streamEnd_ && text_[at_] == '>') {
                ++at_;
                return ended(Token::DictEnd, false);
            }
            return Token::Unread;
        case '[': return ended(Token::ArrayStart, false);
        case ']': return ended(Token::ArrayEnd, false);
        case '/': return name(value);
        case ')':
        case '{':
        case '}': return Token::Unread;
        default: break;
        }
        if (isDigit(c) || c == '+' || c == '-' || c == '.') return number(c, value);
        return keywordOrCommand(value, word);
    }

    /// Where the library's stream stands after the last token.
    Goffset position() const { return position_; }

private:
    /// Skips white space and comments, which run on from one stream into the next as the library reads them; false
    /// at the end of the content.
    bool skipSpace() {
        bool comment = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (comment) {
                if (c == '\r' || c == '\n') comment = false;
            } else if (c == '%') {
                comment = true;
            } else if (classOf(c) != CharClass::Space) {
                break;
            }
            ++at_;
        }
        while (at_ >= streamEnd_ && streamEnd_ < text_.size()) {
            ++stream_;
            streamEnd_ = stream_ < starts_.size() ? starts_[stream_] : text_.size();
        }
        return at_ < text_.size();
    }

    /// Records where the stream stands after a token: past the character that ended it, where it looked at one.
    Token ended(Token token, bool looked) {
        position_ = static_cast<Goffset>(looked && at_ < streamEnd_ ? at_ + 1 : at_);
        return token;
    }

    /// A regular character follows, within this stream.
    bool regularAhead() const { return at_ < streamEnd_ && classOf(text_[at_]) == CharClass::Regular; }

    Token number(char first, Object& value) {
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
        while (!fraction && at_ < streamEnd_) {
            const char c = text_[at_];
            if (isDigit(c)) {
                // The library carries on in 64 bits or as a real: left to it.
                if (whole > (INT_MAX - (c - '0')) / 10.0) return Token::Unread;
                whole = whole * 10 + (c - '0');
                digits = true;
                ++at_;
            } else if (c == '.') {
                fraction = true;
                ++at_;
            } else {
                break;
            }
        }
        if (!fraction) {
            if (!digits) return Token::Unread;
            value = Object(negative ? -whole : whole);
            return ended(Token::Value, true);
        }
        // The library's own sum, digit by digit, so that each number comes out the same to the bit.
        double real = whole;
        double scale = 0.1;
        while (at_ < streamEnd_ && isDigit(text_[at_])) {
            real = real + scale * (text_[at_] - '0');
            scale *= 0.1;
            digits = true;
            ++at_;
        }
        // A minus sign within the digits, which the library skips with a warning.
        if (!digits || (at_ < streamEnd_ && text_[at_] == '-')) return Token::Unread;
        value = Object(negative ? -real : real);
        return ended(Token::Value, true);
    }

    Token name(Object& value) {
        const size_t start = at_;
        while (regularAhead()) {
            // An escaped character, which the library decodes or warns of.
            if (text_[at_] == '#') return Token::Unread;
            ++at_;
        }
        const size_t length = at_ - start;
        if (length == 0 || length > kLongestToken) return Token::Unread;
        value = Object(objName, std::string(text_.data() + start, length).c_str());
        return ended(Token::Value, true);
    }

    Token keywordOrCommand(Object& value, std::string_view& word) {
        const size_t start = at_ - 1;
        while (regularAhead()) ++at_;
        word = std::string_view(text_.data() + start, at_ - start);
        if (word.size() > kLongestToken) return Token::Unread;
        if (word == "true" || word == "false") {
            value = Object(word == "true");
        } else if (word == "null") {
            value = Object(objNull);
        } else {
            return ended(Token::Command, true);
        }
        return ended(Token::Value, true);
    }

    /// A literal string within this stream, with the escapes that the library reads without a word; a raw carriage
    /// return, a line continued and any other escape are left to it.
    Token literalString(Object& value) {
        std::string bytes;
        int depth = 1;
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
        value = Object(new GooString(std::move(bytes)));
        return ended(Token::Value, false);
    }

    Token hexString(Object& value) {
        std::string bytes;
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
        value = Object(new GooString(std::move(bytes)));
        return ended(Token::Value, false);
    }

    std::span<const char> text_;
    std::span<const size_t> starts_;
    size_t at_ = 0;
    size_t stream_ = 0;
    size_t streamEnd_ = 0;
    Goffset position_ = 0;
};

/// The library's parser over the lexer: arrays and dictionaries of values, and where its stream stands after each of
/// the tokens, since it reads two tokens ahead of the object it gives.
class ContentParser {
public:
    ContentParser(std::span<const char> text, std::span<const size_t> starts, XRef* xref)
        : lexer_(text, starts), xref_(xref) {}

    Token next(Object& value, std::string_view& word, int depth = 0) {
        const Token token = lexer_.next(value, word);
        if (token != Token::Unread && token != Token::End) positions_.push_back(lexer_.position());
        if (token == Token::ArrayStart) return array(value, depth);
        if (token == Token::DictStart) return dictionary(value, depth);
        return token;
    }

    /// The number of tokens read so far, and where the stream stood after each.
    size_t tokens() const { return positions_.size(); }
    Goffset positionAfter(size_t token) const { return positions_[token]; }

private:
    // Within an array or dictionary only values are taken: an operator there, or a dictionary's key that is not a
    // name, the library keeps or skips with a warning.
    Token array(Object& value, int depth) {
        if (depth >= kDeepestNesting) return Token::Unread;
        auto* elements = new Array(xref_);
        value = Object(elements);
        Object element;
        std::string_view word;
        while (true) {
            const Token token = next(element, word, depth + 1);
            if (token == Token::ArrayEnd) return Token::Value;
            if (token != Token::Value) return Token::Unread;
            elements->add(std::move(element));
        }
    }

    Token dictionary(Object& value, int depth) {
        if (depth >= kDeepestNesting) return Token::Unread;
        auto* entries = new Dict(xref_);
        value = Object(entries);
        Object key;
        Object entry;
        std::string_view word;
        while (true) {
            const Token token = next(key, word, depth + 1);
            if (token == Token::DictEnd) return Token::Value;
            if (token != Token::Value || !key.isName()) return Token::Unread;
            if (next(entry, word, depth + 1) != Token::Value) return Token::Unread;
            entries->add(key.getName(), std::move(entry));
        }
    }

    ContentLexer lexer_;
    XRef* xref_;
    std::vector<Goffset> positions_;
};

/// The operators that the library reads from its own parser or takes for something else than an operator.
bool leftToLibrary(std::string_view command) {
    return command == "BI" || command == "ID" || command == "EI" || command == "R";
}

}  // namespace

woxPDFContentOperations::woxPDFContentOperations() = default;
woxPDFContentOperations::~woxPDFContentOperations() = default;

void woxPDFContentOperations::clear() {
    commands_.clear();
    operations_.clear();
    operands_.clear();
}

bool woxPDFContentOperations::read(std::span<const char> text, std::span<const size_t> starts, XRef* xref) {
    clear();
    ContentParser parser(text, starts, xref);
    std::unordered_map<std::string_view, uint32_t> commandIndex;
    std::vector<size_t> commandTokens;
    uint32_t firstOperand = 0;
    Object value;
    std::string_view word;
    bool whole = false;
    while (true) {
        const Token token = parser.next(value, word);
        if (token == Token::End) {
            // Operands with no operator after them, which the library warns of.
            whole = operands_.size() == firstOperand;
            break;
        }
        if (token == Token::Value) {
            operands_.push_back(std::move(value));
            if (operands_.size() - firstOperand > kMostOperands) break;
            continue;
        }
        if (token != Token::Command || leftToLibrary(word)) break;
        const auto [found, added] = commandIndex.try_emplace(word, static_cast<uint32_t>(commands_.size()));
        if (added) commands_.emplace_back(objCmd, std::string(word).c_str());
        const auto count = static_cast<uint32_t>(operands_.size()) - firstOperand;
        operations_.push_back({found->second, firstOperand, count, -1});
        commandTokens.push_back(parser.tokens() - 1);
        firstOperand = static_cast<uint32_t>(operands_.size());
    }
    if (!whole) {
        clear();
        return false;
    }
    // While an operator runs, the library's parser has read the two tokens after it.
    for (size_t i = 0; i < operations_.size(); ++i) {
        const size_t ahead = commandTokens[i] + 2;
        operations_[i].position = ahead < parser.tokens() ? parser.positionAfter(ahead) : -1;
    }
    return true;
}

bool woxPDFContentOperations::libraryTracesOperators(const Gfx& gfx) {
    return gfx.*memberOf(PrintCommandsTag{}) || gfx.*memberOf(ProfileCommandsTag{});
}

void woxPDFContentOperations::run(Gfx& gfx, std::span<const char> text, XRef* xref) {
    // A parser over the content that only tells the library's messages where they are.
    auto* where = new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull));
    const auto positions = std::make_unique<Parser>(xref, where, false);

    Parser*& parser = gfx.*memberOf(ParserTag{});
    int& updateLevel = gfx.*memberOf(UpdateLevelTag{});
    bool& commandAborted = gfx.*memberOf(CommandAbortedTag{});
    bool (*const abortCheck)(void*) = gfx.*memberOf(AbortCheckTag{});
    void* const abortData = gfx.*memberOf(AbortDataTag{});
    OutputDev* const device = gfx.*memberOf(DeviceTag{});
    const ExecOpOf execOp = memberOf(ExecOpTag{});

    // The library's own parser of the content, if any, is back in place however this ends.
    const auto restore = [outer = parser](Parser** at) { *at = outer; };
    const std::unique_ptr<Parser*, decltype(restore)> restored(&parser, restore);
    gfx.pushStateGuard();
    updateLevel = 1;
    int lastAbortCheck = 0;
    for (Operation& operation : operations_) {
        if (operation.position >= 0) {
            parser = positions.get();
            where->setPos(operation.position);
        } else {
            parser = nullptr;
        }
        commandAborted = false;
        Object* operands = operands_.data() + operation.firstOperand;
        (gfx.*execOp)(&commands_[operation.command], operands, static_cast<int>(operation.operandCount));
        for (uint32_t i = 0; i < operation.operandCount; ++i) operands[i].setToNull();
        if (++updateLevel >= kOperatorsPerDump) {
            device->dump();
            updateLevel = 0;
            lastAbortCheck = 0;
        }
        if (commandAborted) {
            commandAborted = false;
            break;
        }
        if (abortCheck && updateLevel - lastAbortCheck > kOperatorsPerAbortCheck) {
            if (abortCheck(abortData)) break;
            lastAbortCheck = updateLevel;
        }
    }
    gfx.popStateGuard();
    if (updateLevel > 0) device->dump();
    clear();
}
