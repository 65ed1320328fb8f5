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
#include <iterator>
#include <string>
#include <string_view>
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

WOX_PDF_LIBRARY_MEMBER(ExecOpTag, ExecOpOf, &Gfx::execOp);
WOX_PDF_LIBRARY_MEMBER(ParserTag, ParserOf, &Gfx::parser);
WOX_PDF_LIBRARY_MEMBER(UpdateLevelTag, IntOf, &Gfx::updateLevel);
WOX_PDF_LIBRARY_MEMBER(CommandAbortedTag, FlagOf, &Gfx::commandAborted);
WOX_PDF_LIBRARY_MEMBER(PrintCommandsTag, ConstFlagOf, &Gfx::printCommands);
WOX_PDF_LIBRARY_MEMBER(ProfileCommandsTag, ConstFlagOf, &Gfx::profileCommands);
WOX_PDF_LIBRARY_MEMBER(AbortCheckTag, AbortCheckOf, &Gfx::abortCheckCbk);
WOX_PDF_LIBRARY_MEMBER(AbortDataTag, AbortDataOf, &Gfx::abortCheckCbkData);
WOX_PDF_LIBRARY_MEMBER(DeviceTag, DeviceOf, &Gfx::out);

// An array's elements, which it otherwise takes one at a time, each under its lock.
using ArrayElementsOf = std::vector<Object> Array::*;
WOX_PDF_LIBRARY_MEMBER(ArrayElementsTag, ArrayElementsOf, &Array::elems);

/// The most operands that the library keeps for one operator.
constexpr uint32_t kMostOperands = maxArgs;
/// The library dumps the device after this many operators, and asks whether to stop after this many more.
constexpr int kOperatorsPerDump = 20000;
constexpr int kOperatorsPerAbortCheck = 10;
/// Longer names and operators than the library's token buffer holds are cut with a warning; these stay well inside.
constexpr size_t kLongestToken = 100;
/// The operands and operations whose room is kept from one page to the next.
constexpr size_t kKeptOperands = size_t{1} << 18;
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
class ContentLexer {
public:
    /// Decodes strings with escapes and hexadecimal strings in `decoded`, whose room is kept from one to the next.
    ContentLexer(std::span<const char> text, std::span<const size_t> starts, std::string& decoded)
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

/// Where the parser keeps what it reads, from one page to the next.
struct ParserRoom {
    /// Where the library's stream stands after each token.
    std::vector<Goffset>& positions;
    /// The elements of the arrays and dictionaries being read, innermost last.
    std::vector<Object>& elements;
    std::string& decoded;
};

/// The library's parser over the lexer: arrays and dictionaries of values, and where its stream stands after each of
/// the tokens, since it reads two tokens ahead of the object it gives.
class ContentParser {
public:
    /// Clears the room it is given.
    ContentParser(std::span<const char> text, std::span<const size_t> starts, XRef* xref, ParserRoom room)
        : lexer_(text, starts, room.decoded), xref_(xref), positions_(room.positions), elements_(room.elements) {
        positions_.clear();
        elements_.clear();
    }

    /// The next token; a value is appended to `objects`.
    Token next(std::vector<Object>& objects, int depth = 0) {
        const Token token = lexer_.next(objects);
        if (token == Token::Unread || token == Token::End) return token;
        positions_.push_back(lexer_.position());
        if (token == Token::ArrayStart) return array(objects, depth);
        if (token == Token::DictStart) return dictionary(objects, depth);
        return token;
    }

    /// The last operator's name, within the text.
    std::string_view word() const { return lexer_.word(); }
    /// The number of tokens read so far, and where the stream stood after each.
    size_t tokens() const { return positions_.size(); }
    Goffset positionAfter(size_t token) const { return positions_[token]; }

private:
    // Within an array or dictionary only values are taken: an operator there, or a dictionary's key that is not a
    // name, the library keeps or skips with a warning.
    Token array(std::vector<Object>& objects, int depth) {
        if (depth >= kDeepestNesting) return Token::Unread;
        const size_t first = elements_.size();
        while (true) {
            const Token token = next(elements_, depth + 1);
            if (token == Token::ArrayEnd) break;
            if (token != Token::Value) return Token::Unread;
        }
        // The elements go to the array at their final size, rather than one at a time through its lock.
        auto* made = new Array(xref_);
        Object array(made);
        const auto from = elements_.begin() + static_cast<std::ptrdiff_t>(first);
        (made->*memberOf(ArrayElementsTag{}))
            .assign(std::make_move_iterator(from), std::make_move_iterator(elements_.end()));
        elements_.erase(from, elements_.end());
        objects.push_back(std::move(array));
        return Token::Value;
    }

    Token dictionary(std::vector<Object>& objects, int depth) {
        if (depth >= kDeepestNesting) return Token::Unread;
        Object made(new Dict(xref_));
        Dict& entries = *made.getDict();
        const size_t key = elements_.size();
        while (true) {
            const Token token = next(elements_, depth + 1);
            if (token == Token::DictEnd) break;
            if (token != Token::Value || !elements_[key].isName()) return Token::Unread;
            if (next(elements_, depth + 1) != Token::Value) return Token::Unread;
            entries.add(elements_[key].getName(), std::move(elements_[key + 1]));
            elements_.resize(key);
        }
        objects.push_back(std::move(made));
        return Token::Value;
    }

    ContentLexer lexer_;
    XRef* xref_;
    std::vector<Goffset>& positions_;
    std::vector<Object>& elements_;
};

/// The operators that the library reads from its own parser or takes for something else than an operator.
bool leftToLibrary(std::string_view command) {
    return command == "BI" || command == "ID" || command == "EI" || command == "R";
}

}  // namespace

woxPDFContentOperations::woxPDFContentOperations() = default;
woxPDFContentOperations::~woxPDFContentOperations() = default;

void woxPDFContentOperations::clear() {
    commandSlots_ = {};
    commands_.clear();
    operations_.clear();
    operands_.clear();
    elements_.clear();
    // The room of a page of usual size stays for the next page; what a rare large one took goes back.
    if (operands_.capacity() > kKeptOperands) operands_ = std::vector<Object>();
    if (operations_.capacity() > kKeptOperands) operations_ = std::vector<Operation>();
    if (elements_.capacity() > kKeptOperands) elements_ = std::vector<Object>();
    if (decoded_.capacity() > kKeptOperands) decoded_ = std::string();
    if (tokenPositions_.capacity() > kKeptOperands) tokenPositions_ = std::vector<Goffset>();
}

bool woxPDFContentOperations::read(std::span<const char> text, std::span<const size_t> starts, XRef* xref) {
    clear();
    ContentParser parser(text, starts, xref, {tokenPositions_, elements_, decoded_});
    uint32_t firstOperand = 0;
    bool whole = false;
    while (true) {
        const Token token = parser.next(operands_);
        if (token == Token::End) {
            // Operands with no operator after them, which the library warns of.
            whole = operands_.size() == firstOperand;
            break;
        }
        if (token == Token::Value) {
            if (operands_.size() - firstOperand > kMostOperands) break;
            continue;
        }
        if (token != Token::Command || leftToLibrary(parser.word())) break;
        const auto count = static_cast<uint32_t>(operands_.size()) - firstOperand;
        // The operator's token, until its position is known.
        operations_.push_back(
            {commandNumber(parser.word()), firstOperand, count, static_cast<Goffset>(parser.tokens() - 1)});
        firstOperand = static_cast<uint32_t>(operands_.size());
    }
    if (!whole) {
        clear();
        return false;
    }
    // While an operator runs, the library's parser has read the two tokens after it.
    for (Operation& operation : operations_) {
        const auto ahead = static_cast<size_t>(operation.position) + 2;
        operation.position = ahead < parser.tokens() ? parser.positionAfter(ahead) : -1;
    }
    return true;
}

// A page uses a few dozen operators, most of them again and again; each is found by its name packed into a number,
// which no two names share, since no name holds a zero byte.
uint32_t woxPDFContentOperations::commandNumber(std::string_view word) {
    if (word.size() <= sizeof(uint64_t)) {
        uint64_t key = 0;
        for (const char c : word) key = key << 8 | static_cast<unsigned char>(c);
        for (size_t slot = (key * 0x9E3779B97F4A7C15ULL) >> 58;; slot = (slot + 1) % kCommandSlots) {
            if (commandSlots_[slot].key == key) return commandSlots_[slot].number;
            if (commandSlots_[slot].key == 0) {
                // Half full at most, so that a search ends soon.
                if (commands_.size() >= kCommandSlots / 2) break;
                commandSlots_[slot] = {key, addCommand(word)};
                return commandSlots_[slot].number;
            }
        }
    }
    for (uint32_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].getCmd() == word) return i;
    }
    return addCommand(word);
}

uint32_t woxPDFContentOperations::addCommand(std::string_view word) {
    commands_.emplace_back(objCmd, std::string(word).c_str());
    return static_cast<uint32_t>(commands_.size() - 1);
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
        // The operands are let go with the page's, once.
        (gfx.*execOp)(&commands_[operation.command], operands, static_cast<int>(operation.operandCount));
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
