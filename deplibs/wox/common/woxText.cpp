#include "deplibs/wox/common/woxText.h"

#include <algorithm>
#include <cstdio>

std::string formatText(const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::string text = formatTextList(format, values);
    va_end(values);
    return text;
}

std::string formatTextList(const char* format, va_list values) {
    char shortText[256];
    va_list firstTry;
    va_copy(firstTry, values);
    const int length = std::vsnprintf(shortText, sizeof shortText, format, firstTry);
    va_end(firstTry);
    if (length < 0) return {};
    if (static_cast<size_t>(length) < sizeof shortText) return std::string(shortText, length);

    std::string text(length, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, values);
    return text;
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lowerCase(c);
    return result;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upperCase(c);
    return result;
}

namespace {

bool sameLetter(char x, char y) {
    return lowerCase(x) == lowerCase(y);
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, sameLetter);
}

bool equalsIgnoringCase(const char* a, const char* b) {
    if (!a || !b) return false;
    // One pass that stops at the first difference: most callers compare a name against several that differ early.
    for (; *a && sameLetter(*a, *b); ++a, ++b) {
    }
    return *a == *b;
}

const char* findIgnoringCase(const char* text, const char* pattern) {
    if (!text || !pattern) return nullptr;
    const std::string_view within(text);
    const std::string_view wanted(pattern);
    const auto found = std::search(within.begin(), within.end(), wanted.begin(), wanted.end(), sameLetter);
    return found == within.end() && !wanted.empty() ? nullptr : text + (found - within.begin());
}

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string asFileName(std::string_view name) {
    constexpr std::string_view kPlain = "@#$_-";
    std::string fileName;
    fileName.reserve(name.size());
    for (const char c : name) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (letterOrDigit || (c != '\0' && kPlain.find(c) != kPlain.npos)) {
            fileName += c;
        } else {
            fileName += formatText("%%%02X", static_cast<unsigned char>(c));
        }
    }
    return fileName;
}
