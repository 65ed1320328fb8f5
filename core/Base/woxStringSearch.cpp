#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Base/woxString.h"
#include "deplibs/wox/common/woxText.h"

namespace {

int indexIn(const char* text, const char* found) {
    return found && *text ? static_cast<int>(found - text) : -1;
}

}  // namespace

const char* woxString::subString(const char* text, const char* pattern, bool caseSensitive) {
    if (isNullOrEmpty(text) || !pattern) return nullptr;
    return caseSensitive ? std::strstr(text, pattern) : findIgnoringCase(text, pattern);
}

const char* woxString::searchChar(const char* text, char character, bool first) {
    if (!text) return nullptr;
    return first ? std::strchr(text, character) : std::strrchr(text, character);
}

int woxString::indexOf(const char* text, char character) {
    return indexIn(text, searchChar(text, character, true));
}

int woxString::lastIndexOf(const char* text, char character) {
    return indexIn(text, searchChar(text, character, false));
}

const char* woxString::findAnyChar(const char* text, const char* characters) {
    return text && characters ? std::strpbrk(text, characters) : nullptr;
}

int woxString::getCharCount(const char* text, char character) {
    return static_cast<int>(std::ranges::count(std::string_view(orEmpty(text)), character));
}

bool woxString::startsWith(const char* text, const char* prefix) {
    return text && prefix && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool woxString::endsWith(const char* text, const char* suffix) {
    const int start = strLength(text) - strLength(suffix);
    return text && start >= 0 && compare(text + start, suffix, true, 0);
}

bool woxString::isLike(const char* text, const char* pattern, char anyRun, char anyOne, bool ignoreCase) {
    if (compare(text, pattern, ignoreCase, 0)) return true;
    if (isNullOrEmpty(text) || isNullOrEmpty(pattern)) return false;

    const auto matches = [=](char wanted, char found) {
        return wanted == anyOne || wanted == found || (ignoreCase && ::lowerCase(wanted) == ::lowerCase(found));
    };

    // Only the last run wildcard ever needs to take more characters.
    const char* afterRun = nullptr;
    const char* runEnd = nullptr;
    while (*text || *pattern) {
        if (*pattern && *pattern == anyRun) {
            afterRun = ++pattern;
            runEnd = text;
            if (!*afterRun) return true;
        } else if (!*text) {
            return false;
        } else if (*pattern && matches(*pattern, *text)) {
            ++pattern;
            ++text;
        } else if (afterRun) {
            pattern = afterRun;
            text = ++runEnd;
        } else {
            return false;
        }
    }
    return true;
}

bool woxString::isHexString(const char* text) {
    return text && text[std::strspn(text, "0123456789ABCDEFabcdef")] == '\0';
}

bool woxString::isEnclosed(const char* text, char mark) {
    const std::string_view view = orEmpty(text);
    return view.size() > 1 && view.front() == mark && view.back() == mark;
}

int woxString::getLeadingSpaceCount(const char* text) {
    return static_cast<int>(std::strspn(orEmpty(text), " "));
}

int woxString::getTrailingSpaceCount(const char* text) {
    const std::string_view view = orEmpty(text);
    const size_t last = view.find_last_not_of(' ');
    return static_cast<int>(last == std::string_view::npos ? view.size() : view.size() - last - 1);
}
