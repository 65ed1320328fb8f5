#pragma once

// A page's content as the operations that the PDF library's parser reads from it, each with its operands, and run
// through the library's drawing state as the library runs them. The library lexes its content a byte at a time through
// a virtual call and allocates each operator's name anew, which costs as much as drawing what it reads; this reads the
// inflated bytes in one pass and keeps one name for each operator.
//
// Only content that the library reads without a word is taken, to the same objects, numbers to the bit: a page that
// holds an inline image (which the library's operator reads from its own parser), a reference, an escape or character
// that the library warns of or reads otherwise, operands left over or too many for an operator, is left to the library
// whole, so that it reads and tells of it as ever. While an operator runs, the library's position for its messages is
// where its own parser would stand.

#include <Object.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Gfx;
class Parser;
class XRef;

class woxPDFContentOperations {
public:
    woxPDFContentOperations();
    ~woxPDFContentOperations();
    woxPDFContentOperations(const woxPDFContentOperations&) = delete;
    woxPDFContentOperations& operator=(const woxPDFContentOperations&) = delete;

    /// Reads the content whose streams lie one after the other in `text`, the first at 0 and each later one at its
    /// start in `starts`. False, keeping nothing, where the content is left to the library.
    bool read(std::span<const char> text, std::span<const size_t> starts, XRef* xref);
    /// Runs what `read` took through `gfx` as the library runs a page's content at the top level, and forgets it.
    /// `text` must be what was read, and stay as it was while this runs.
    void run(Gfx& gfx, std::span<const char> text, XRef* xref);
    /// Whether the library would run content otherwise than `run` does: while it prints or times its operators.
    static bool libraryTracesOperators(const Gfx& gfx);
    /// Forgets what was read.
    void clear();

    /// What `read` took, for tests: each operator with its operands and the position the library would give while it
    /// runs, -1 where its parser has left the last stream behind.
    struct Operation {
        uint32_t command = 0;
        uint32_t firstOperand = 0;
        uint32_t operandCount = 0;
        Goffset position = -1;
    };
    std::span<const Operation> operations() const { return operations_; }
    std::span<Object> operands() { return operands_; }
    const Object& command(const Operation& operation) const { return commands_[operation.command]; }

private:
    static constexpr size_t kCommandSlots = 64;
    struct CommandSlot {
        uint64_t key = 0;
        uint32_t number = 0;
    };

    uint32_t commandNumber(std::string_view word);
    uint32_t addCommand(std::string_view word);

    /// Each operator once.
    std::vector<Object> commands_;
    std::array<CommandSlot, kCommandSlots> commandSlots_{};
    std::vector<Operation> operations_;
    std::vector<Object> operands_;
    /// Where the library's stream stands after each token, while the content is read.
    std::vector<Goffset> tokenPositions_;
    /// The elements of the arrays and dictionaries being read, and a string's bytes as they are decoded.
    std::vector<Object> elements_;
    std::string decoded_;
};
