#include "core/Parser/PDFParser/woxPDFFileEnd.h"

#include <string_view>

namespace {

constexpr std::string_view kStartXref = "startxref";
constexpr std::string_view kObject = "obj";
// Viewers look for the last "startxref" this far from the end of the file, and so does the library.
constexpr uint64_t kEndWindow = 1024;
constexpr uint64_t kPaddingBlock = 64 * 1024;
constexpr std::string_view kPadding{" \t\r\n\f\0\x1a", 7};
constexpr std::string_view kWhiteSpace{" \t\r\n\f\0", 6};

/// The end of the file before the padding after it.
uint64_t endBeforePadding(uint64_t length, const woxPDFByteReader& read) {
    for (uint64_t end = length; end > 0;) {
        const uint64_t start = end > kPaddingBlock ? end - kPaddingBlock : 0;
        const std::string block = read(start, static_cast<size_t>(end - start));
        if (block.size() != end - start) return end;
        const size_t last = block.find_last_not_of(kPadding);
        if (last != std::string::npos) return start + last + 1;
        end = start;
    }
    return 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWhite(char c) {
    return kWhiteSpace.find(c) != std::string_view::npos;
}

/// Whether an object begins in the text: its number, its generation and "obj", white space between them.
bool holdsObjectHeader(std::string_view text) {
    for (size_t at = text.find(kObject); at != std::string_view::npos; at = text.find(kObject, at + 1)) {
        size_t i = at;
        const auto skip = [&](bool (*kind)(char)) {
            const size_t from = i;
            while (i > 0 && kind(text[i - 1])) --i;
            return i != from;
        };
        if (skip(isWhite) && skip(isDigit) && skip(isWhite) && skip(isDigit)) return true;
    }
    return false;
}

}  // namespace

bool isPDFCutShort(uint64_t length, const woxPDFByteReader& read) {
    const uint64_t end = endBeforePadding(length, read);
    const uint64_t start = end > kEndWindow ? end - kEndWindow : 0;
    const std::string window = read(start, static_cast<size_t>(end - start));
    const size_t last = window.rfind(kStartXref);
    if (last == std::string::npos) return true;
    return holdsObjectHeader(std::string_view(window).substr(last + kStartXref.size()));
}
