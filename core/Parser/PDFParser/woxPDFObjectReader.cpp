#include "core/Parser/PDFParser/woxPDFObjectReader.h"

#include <Array.h>
#include <Dict.h>
#include <Object.h>
#include <Stream.h>
#include <XRef.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxPDFLexer.h"
#include "core/Parser/PDFParser/woxPDFLibraryMember.h"

namespace {

// The table reads its objects from the document's stream, at their offsets from where the stream starts; and an
// array takes its elements at once through its vector, rather than one at a time under its lock.
using XRefStreamOf = BaseStream* XRef::*;
using XRefStartOf = Goffset XRef::*;
using ArrayElementsOf = std::vector<Object> Array::*;
WOX_PDF_LIBRARY_MEMBER(XRefStreamTag, XRefStreamOf, &XRef::str);
WOX_PDF_LIBRARY_MEMBER(XRefStartTag, XRefStartOf, &XRef::start);
WOX_PDF_LIBRARY_MEMBER(ArrayElementsTag, ArrayElementsOf, &Array::elems);

using pdflex::Token;

/// What the bytes of one object are first read in; an object that runs on is read again in four times as many.
constexpr size_t kFirstRead = size_t{2} << 10;
/// Larger objects are left to the library.
constexpr size_t kLargestRead = size_t{2} << 20;
/// Room kept from one object to the next.
constexpr size_t kKeptRoom = size_t{64} << 10;
/// Deeper arrays and dictionaries are left to the library, which limits them its own way.
constexpr int kDeepestNesting = 32;

/// The library's parser of one object, over a lexer that reads the same tokens as the library's and makes the same
/// objects of them. The library's parser holds the two tokens after the one it is at, so that it tells `1 0 R` from
/// two numbers and a dictionary from a stream's; this reads ahead as far where it needs to, and as far as the library
/// does once the object is read. It fails, for the library to read the object, wherever the library would read
/// otherwise or warn.
class ObjectParser {
public:
    /// `values` is room for the values read, which is cleared.
    ObjectParser(std::span<const char> text, XRef* xref, std::string& decoded, std::vector<Object>& values)
        : lexer_(text, {}, decoded), xref_(xref), values_(values) {
        values_.clear();
    }

    /// The object at `num` and `gen` that the text begins with, after its header; `ok()` says whether it was read.
    Object object(int num, int gen) {
        const bool read = value(0) && value(0) && take() == Token::Command && word_ == "obj" && value(0);
        if (!read || !values_[0].isInt() || values_[0].getInt() != num || !values_[1].isInt() ||
            values_[1].getInt() != gen) {
            return fail();
        }
        // The library has read the two tokens after the object; a dictionary followed by "stream" is a stream's.
        if (peek(1) == Token::Unread || (pending_[0] == Token::Command && peekedWords_[0] == "stream")) return fail();
        return std::move(values_[2]);
    }

    bool ok() const { return !failed_; }
    /// How far into the text the parser has read.
    size_t offset() const { return lexer_.offset(); }

private:
    Object fail() {
        failed_ = true;
        return {};
    }
    bool failed() {
        failed_ = true;
        return false;
    }

    /// The kind of the token `ahead` tokens on, read as far as needed; a value of one read ahead is at the end of the
    /// values.
    Token peek(int ahead) {
        while (pendingCount_ <= ahead && !failed_) {
            const Token token = lexer_.next(values_);
            // Image data follows "ID", which the library's lexer skips to.
            if (token == Token::Unread || (token == Token::Command && lexer_.word() == "ID")) {
                failed_ = true;
                return Token::Unread;
            }
            peekedWords_[pendingCount_] = token == Token::Command ? lexer_.word() : std::string_view();
            pending_[pendingCount_++] = token;
        }
        return failed_ ? Token::Unread : pending_[ahead];
    }

    Token take() {
        const Token token = peek(0);
        if (failed_) return Token::Unread;
        word_ = peekedWords_[0];
        pending_[0] = pending_[1];
        peekedWords_[0] = peekedWords_[1];
        --pendingCount_;
        return token;
    }

    /// How many values the tokens taken so far have left; those of the tokens read ahead lie after them.
    size_t taken() const {
        size_t ahead = 0;
        for (int i = 0; i < pendingCount_; ++i) ahead += pending_[i] == Token::Value ? 1 : 0;
        return values_.size() - ahead;
    }
    std::vector<Object>::iterator at(size_t index) { return values_.begin() + static_cast<std::ptrdiff_t>(index); }
    /// Puts `made` in the place of the values from `first` to `end`.
    void replace(size_t first, size_t end, Object made) {
        values_.erase(at(first), at(end));
        values_.insert(at(first), std::move(made));
    }

    /// Reads one value, which is left after those read before it.
    bool value(int depth) {
        switch (take()) {
        case Token::ArrayStart: return array(depth);
        case Token::DictStart: return dictionary(depth);
        case Token::Value: break;
        default:
            // An operator, the end of an array or dictionary, or the end of the text where a value should be.
            failed_ = true;
            return false;
        }
        const size_t index = taken() - 1;
        if (!values_[index].isInt() || peek(0) != Token::Value || !values_[index + 1].isInt() ||
            peek(1) != Token::Command || peekedWords_[1] != "R") {
            return !failed_;
        }
        const int num = values_[index].getInt();
        const int gen = values_[index + 1].getInt();
        // A reference to no object, which the library takes its own way.
        if (num <= 0 || gen < 0) return failed();
        take();
        take();
        values_.pop_back();
        values_[index] = Object(Ref{num, gen});
        return true;
    }

    bool array(int depth) {
        if (depth >= kDeepestNesting) return failed();
        const size_t first = taken();
        while (peek(0) != Token::ArrayEnd) {
            if (!value(depth + 1)) return false;
        }
        const size_t end = taken();
        take();
        auto* made = new Array(xref_);
        Object array(made);
        (made->*memberOf(ArrayElementsTag{}))
            .assign(std::make_move_iterator(at(first)), std::make_move_iterator(at(end)));
        replace(first, end, std::move(array));
        return true;
    }

    bool dictionary(int depth) {
        if (depth >= kDeepestNesting) return failed();
        const size_t first = taken();
        while (peek(0) != Token::DictEnd) {
            // A key that is no name, which the library skips with a warning.
            if (take() != Token::Value || !values_[taken() - 1].isName() || !value(depth + 1)) return failed();
        }
        const size_t end = taken();
        take();
        Object made(new Dict(xref_));
        Dict& entries = *made.getDict();
        for (size_t key = first; key < end; key += 2) entries.add(values_[key].getName(), std::move(values_[key + 1]));
        replace(first, end, std::move(made));
        return true;
    }

    pdflex::Lexer lexer_;
    XRef* xref_;
    std::vector<Object>& values_;
    /// The tokens read ahead, and the words of those that are operators.
    std::array<Token, 2> pending_{};
    std::array<std::string_view, 2> peekedWords_{};
    int pendingCount_ = 0;
    /// The word of the operator last taken.
    std::string_view word_;
    bool failed_ = false;
};

/// Reads up to `size` bytes of the stream from `position` into `bytes`, which is cut to what was read.
void readBytes(BaseStream& stream, Goffset position, size_t size, std::string& bytes) {
    bytes.resize(size);
    const std::unique_ptr<Stream> from(stream.makeSubStream(position, false, 0, Object(objNull)));
    from->reset();
    const int read = from->doGetChars(static_cast<int>(size), reinterpret_cast<unsigned char*>(bytes.data()));
    bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
}

}  // namespace

std::optional<Object> readObjectFromFile(XRef& xref, Ref ref) {
    if (xref.isEncrypted() || ref.num < 0 || ref.num >= xref.getNumObjects()) return std::nullopt;
    const XRefEntry* entry = xref.getEntry(ref.num, false);
    BaseStream* stream = xref.*memberOf(XRefStreamTag{});
    if (!entry || !stream || entry->type != xrefEntryUncompressed || !entry->obj.isNull() || entry->gen != ref.gen ||
        entry->offset < 0) {
        return std::nullopt;
    }
    const Goffset position = xref.*memberOf(XRefStartTag{}) + entry->offset;
    // An offset beyond the file, which the library mends its own way.
    if (position < stream->getStart() || position >= stream->getStart() + stream->getLength()) return std::nullopt;
    thread_local std::string bytes, decoded;
    thread_local std::vector<Object> values;
    std::optional<Object> result;
    for (size_t size = kFirstRead; size <= kLargestRead && !result; size *= 4) {
        readBytes(*stream, position, size, bytes);
        ObjectParser parser(bytes, &xref, decoded, values);
        Object object = parser.object(ref.num, ref.gen);
        // The last token read may run on beyond the bytes read: the object is read again with more of them, or, where
        // the file ends there, left to the library, whose lexer stops there its own way.
        const bool ranOn = parser.offset() >= bytes.size();
        if (parser.ok() && !ranOn) result = std::move(object);
        if (!ranOn || bytes.size() < size) break;
    }
    if (bytes.capacity() > kKeptRoom) bytes = std::string();
    if (decoded.capacity() > kKeptRoom) decoded = std::string();
    // Nothing of the document stays behind.
    values.clear();
    if (values.capacity() > kKeptRoom / sizeof(Object)) values = std::vector<Object>();
    return result;
}

Object fetchObject(XRef& xref, const Object& ref) {
    if (!ref.isRef()) return ref.copy();
    if (std::optional<Object> read = readObjectFromFile(xref, ref.getRef())) return std::move(*read);
    return ref.fetch(&xref);
}
