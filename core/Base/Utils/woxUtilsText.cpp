#include <algorithm>
#include <string>
#include <string_view>

#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"

bool woxUtils::areStringsEqual(const char* a, const char* b) {
    return woxString::compare(a, b, true, 0);
}

bool woxUtils::isSubString(const char* prefix, const char* text) {
    return prefix && text && (!*prefix || woxString::compare(prefix, text, true, woxString::strLength(prefix)));
}

bool woxUtils::endsWith(const char* text, const char* suffix) {
    return woxString::endsWith(text, suffix);
}

int woxUtils::charIndex(const char* text, char character) {
    return woxString::indexOf(text, character);
}

bool woxUtils::isElementExist(const unsigned char* bytes, unsigned char value, int count) {
    return bytes && count > 0 && std::find(bytes, bytes + count, value) != bytes + count;
}

char* woxUtils::stripSpaces(char* text) {
    return woxString::stripSpaces(text);
}

char* woxUtils::stripLeadingSpaces(char* text) {
    return woxString::stripLeadingSpaces(text);
}

char* woxUtils::stripTrailingSpaces(char* text) {
    return woxString::stripTrailingSpaces(text);
}

char* woxUtils::replace(char* text, char from, char to) {
    std::replace(text, text + woxString::strLength(text), from, to);
    return text;
}

woxNullableText woxUtils::subString(const char* text, int first) {
    return first > 0 ? woxString::extractString(text, first) : woxNullableText();
}

woxNullableText woxUtils::subString(const char* text, int first, int last) {
    return woxString::extractString(text, first, last);
}

woxNullableText woxUtils::subString(const char* text, const char* from, const char* to) {
    if (isNullOrEmpty(text) || !from) return {};
    const char* last = text + woxString::strLength(text) - 1;
    if (!to) to = last;
    if (from < text || to > last || to < from) return {};
    return std::string(from, to + 1);
}

woxNullableText woxUtils::removeDelimiters(const char* text, char delimiter) {
    if (isNullOrEmpty(text)) return {};
    std::string_view inner = text;
    if (inner.starts_with(delimiter)) inner.remove_prefix(1);
    if (inner.ends_with(delimiter)) inner.remove_suffix(1);
    return std::string(inner);
}

bool woxUtils::isConstantString(const char* text) {
    const std::string_view view = orEmpty(text);
    return view.starts_with('"') && view.ends_with('"');
}

void woxUtils::setMutator(woxNullableText& field, const char* value) {
    field = isNullOrEmpty(value) ? woxNullableText(value) : removeDelimiters(value, '"');
}
