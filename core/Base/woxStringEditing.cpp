#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxString.h"

namespace {

constexpr size_t kNotFound = std::string_view::npos;
constexpr const char* kCannotExtract = "Unable to allocate string at extractString";

/// Turns exhausted memory into the plain text by which this class reports its failures.
template <typename Build>
auto buildOrThrow(const char* failure, Build build) {
    try {
        return build();
    } catch (const std::bad_alloc&) {
        throw failure;
    }
}

std::vector<std::string> copyTokens(const std::vector<std::string_view>& views, const char* failure) {
    std::vector<std::string> tokens;
    buildOrThrow(failure, [&] { tokens.reserve(views.size()); });
    for (const std::string_view view : views) tokens.emplace_back(view);
    return tokens;
}

std::string_view takeFront(std::string_view& text, size_t count) {
    const std::string_view front = text.substr(0, count);
    text.remove_prefix(front.size());
    return front;
}

std::vector<std::string_view> splitAtAny(std::string_view text, std::string_view delimiters) {
    std::vector<std::string_view> tokens;
    while (true) {
        takeFront(text, text.find_first_not_of(delimiters));
        if (text.empty()) return tokens;
        tokens.push_back(takeFront(text, text.find_first_of(delimiters)));
    }
}

std::vector<std::string_view> splitKeepingSeparators(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> tokens;
    while (!text.empty()) {
        const size_t found = text.find(separator);
        tokens.push_back(takeFront(text, found > 0 ? found : text.find_first_not_of(separator[0], separator.size())));
    }
    return tokens;
}

}  // namespace

char* woxString::stripSpaces(char* text) {
    return stripTrailingSpaces(stripLeadingSpaces(text));
}

char* woxString::stripLeadingSpaces(char* text) {
    if (!text) return nullptr;
    const std::string_view view = text;
    const size_t skipped = std::min(view.find_first_not_of(kWhiteSpace), view.size());
    const size_t kept = view.size() - skipped;
    std::memmove(text, text + skipped, kept);
    std::memset(text + kept, 0, skipped);
    return text;
}

char* woxString::stripTrailingSpaces(char* text) {
    if (isNullOrEmpty(text)) return text;
    const size_t last = std::string_view(text).find_last_not_of(kWhiteSpace);
    text[last == kNotFound ? 1 : last + 1] = '\0';
    return text;
}

int woxString::replaceWhiteSpaceChars(unsigned char* bytes, int count, unsigned char replacement) {
    if (!bytes) return -1;
    constexpr std::string_view kControls = "\b\t\n\f\r";
    int replaced = 0;
    for (int i = 0; i < count; ++i) {
        if (bytes[i] > '\r' || kControls.find(static_cast<char>(bytes[i])) == kNotFound) continue;
        bytes[i] = replacement;
        ++replaced;
    }
    return replaced;
}

woxNullableText woxString::extractString(const char* text, int first, int last) {
    if (!text || first < 0 || last < first) return {};
    // Callers cut ranges out of record data, so nothing behind `last` is read.
    const std::string_view view(text, strnlen(text, static_cast<size_t>(last) + 1));
    if (static_cast<size_t>(first) > view.size()) return {};
    return buildOrThrow(kCannotExtract, [&] { return std::string(view.substr(first)); });
}

woxNullableText woxString::replace(const char* text, const char* pattern, const char* replacement) {
    if (!text || !pattern || !replacement) return {};
    return buildOrThrow(kCannotExtract, [&] {
        std::string result = text;
        if (const char* found = subString(text, pattern, true)) {
            result.replace(found - text, std::strlen(pattern), replacement);
        }
        return result;
    });
}

const char* woxString::replace(const char* pattern, const char* replacement) {
    return takeResult(replace(getValue(), pattern, replacement));
}

std::unique_ptr<woxString> woxString::replaceAll(const char* text, const char* pattern, const char* replacement) {
    if (isNullOrEmpty(text)) return nullptr;
    if (isNullOrEmpty(pattern)) return std::make_unique<woxString>(text);

    std::string result;
    while (const char* found = std::strstr(text, pattern)) {
        result.append(text, found).append(orEmpty(replacement));
        text = found + std::strlen(pattern);
    }
    return std::make_unique<woxString>(result.append(text).c_str());
}

woxNullableText woxString::enclose(const char* text, char mark) {
    if (!text || !mark) return {};
    return buildOrThrow(kCannotExtract, [&] { return mark + std::string(text) + mark; });
}

const char* woxString::enclose(char mark) {
    return takeResult(enclose(getValue(), mark));
}

const char* woxString::takeResult(const woxNullableText& result) {
    if (!result) return nullptr;
    setValue(result.get());
    return getValue();
}

woxNullableText woxString::fillString(int length, int character) {
    if (length < 0) return {};
    return buildOrThrow("Unable to allocate string at fillString",
                        [&] { return std::string(length, static_cast<char>(character)); });
}

std::vector<std::string> woxString::tokenizeToArray(const char* text, const char* delimiters) {
    if (!text || !delimiters) return {};
    const auto tokens = buildOrThrow("Unable to allocate source string at tokenizeToArray",
                                     [&] { return splitAtAny(text, delimiters); });
    return copyTokens(tokens, "Unable to allocate tokens at tokenizeToArray");
}

std::vector<std::string> woxString::splTokenizeArray(const char* text, const char* separator) {
    if (!text || isNullOrEmpty(separator)) return {};
    return copyTokens(splitKeepingSeparators(text, separator), "Unable to allocate tokens at splTokenizeArray");
}
