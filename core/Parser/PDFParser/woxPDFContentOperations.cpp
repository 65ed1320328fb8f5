#include "core/Parser/PDFParser/woxPDFContentOperations.h"

#include <Array.h>
#include <Dict.h>
#include <Gfx.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <Parser.h>
#include <Stream.h>

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "core/Parser/PDFParser/woxPDFLexer.h"
#include "core/Parser/PDFParser/woxPDFLibraryMember.h"

namespace {

using pdflex::Token;
using ContentLexer = pdflex::Lexer;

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
/// The operands and operations whose room is kept from one page to the next.
constexpr size_t kKeptOperands = size_t{1} << 18;
/// Deeper arrays and dictionaries than any content needs are left to the library, which limits them its own way.
constexpr int kDeepestNesting = 32;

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
