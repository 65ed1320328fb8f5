#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

// The tags that the registry keeps from before the grammar, and that do not follow it.
constexpr std::array<std::string_view, 17> kIrregularTags = {
    "en-GB-oed", "i-ami", "i-bnn", "i-default", "i-enochian", "i-hak",     "i-klingon", "i-lux",     "i-mingo",
    "i-navajo",  "i-pwn", "i-tao", "i-tay",     "i-tsu",      "sgn-BE-FR", "sgn-BE-NL", "sgn-CH-DE",
};

bool isAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAlphanumeric(char c) {
    return isAlpha(c) || isDigit(c);
}

template <typename Test>
bool all(std::string_view text, Test test) {
    return std::ranges::all_of(text, test);
}

bool hasLength(std::string_view text, size_t least, size_t most) {
    return text.size() >= least && text.size() <= most;
}

std::vector<std::string_view> subtagsOf(std::string_view text) {
    std::vector<std::string_view> subtags;
    for (size_t start = 0;;) {
        const size_t dash = text.find('-', start);
        subtags.push_back(text.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) return subtags;
        start = dash + 1;
    }
}

/// "x" and one or more subtags of 1 to 8 letters or digits.
bool isPrivateUse(std::span<const std::string_view> subtags) {
    if (subtags.size() < 2 || !equalsIgnoringCase(subtags[0], "x")) return false;
    return std::ranges::all_of(subtags.subspan(1), [](std::string_view subtag) {
        return hasLength(subtag, 1, 8) && all(subtag, isAlphanumeric);
    });
}

bool isScript(std::string_view subtag) {
    return subtag.size() == 4 && all(subtag, isAlpha);
}

bool isRegion(std::string_view subtag) {
    return (subtag.size() == 2 && all(subtag, isAlpha)) || (subtag.size() == 3 && all(subtag, isDigit));
}

bool isVariant(std::string_view subtag) {
    if (!all(subtag, isAlphanumeric)) return false;
    return hasLength(subtag, 5, 8) || (subtag.size() == 4 && isDigit(subtag[0]));
}

bool isSingleton(std::string_view subtag) {
    return subtag.size() == 1 && isAlphanumeric(subtag[0]) && !equalsIgnoringCase(subtag, "x");
}

/// language ["-" script] ["-" region] *("-" variant) *("-" extension) ["-" privateuse]
bool isLanguageTagOf(std::span<const std::string_view> subtags) {
    size_t at = 0;
    const auto next = [&] { return at < subtags.size() ? subtags[at] : std::string_view(); };

    const std::string_view language = next();
    if (!hasLength(language, 2, 8) || !all(language, isAlpha)) return false;
    ++at;
    // Up to three extended language subtags follow a language of two or three letters.
    if (language.size() <= 3) {
        for (int count = 0; count < 3 && next().size() == 3 && all(next(), isAlpha); ++count) ++at;
    }
    if (isScript(next())) ++at;
    if (isRegion(next())) ++at;
    while (at < subtags.size() && isVariant(next())) ++at;
    while (at < subtags.size() && isSingleton(next())) {
        ++at;
        const size_t first = at;
        while (at < subtags.size() && hasLength(next(), 2, 8) && all(next(), isAlphanumeric)) ++at;
        if (at == first) return false;
    }
    if (at == subtags.size()) return true;
    return isPrivateUse(subtags.subspan(at));
}

}  // namespace

bool woxUtils::isLanguageTag(std::string_view text) {
    if (text.empty()) return false;
    if (std::ranges::any_of(kIrregularTags, [text](std::string_view tag) { return equalsIgnoringCase(tag, text); })) {
        return true;
    }
    const std::vector<std::string_view> subtags = subtagsOf(text);
    return isPrivateUse(subtags) || isLanguageTagOf(subtags);
}
