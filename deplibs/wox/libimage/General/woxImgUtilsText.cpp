#include <algorithm>
#include <cstring>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kWhiteSpace = " \t\n\v\f\r";
constexpr char kCommentStart = ';';

/// IBM code page 1047, but a line feed becomes EBCDIC's new line.
// clang-format off
constexpr uint8_t kEbcdicOfAscii[128] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x15, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xAD, 0xE0, 0xBD, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,
};
// clang-format on

bool consistsOf(const char* text, const char* characters) {
    return !isNullOrEmpty(text) && text[std::strspn(text, characters)] == '\0';
}

woxNullableText textUnlessEmpty(std::string_view text) {
    return text.empty() ? woxNullableText() : std::string(text);
}

/// The "=" of a line that is no comment, or null.
const char* findAssignment(const char* line) {
    return line && *line != kCommentStart ? std::strchr(line, '=') : nullptr;
}

}  // namespace

constinit const std::array<uint8_t, 256> woxImgUtils::toEbcdic = [] {
    std::array<uint8_t, 256> table = {};
    table.fill(0xFF);
    std::ranges::copy(kEbcdicOfAscii, table.begin());
    return table;
}();

woxBytes woxImgUtils::asciiToEBCDIC(std::string_view text) {
    woxBytes ebcdic(text.size());
    std::ranges::transform(asBytes(text), ebcdic.begin(), [](uint8_t byte) { return toEbcdic[byte]; });
    return ebcdic;
}

char* woxImgUtils::stripLeadingSpaces(char* text) {
    if (!text) return nullptr;
    const char* start = text + std::strspn(text, kWhiteSpace);
    std::memmove(text, start, std::strlen(start) + 1);
    return text;
}

char* woxImgUtils::stripTrailingSpaces(char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    while (length > 0 && std::strchr(kWhiteSpace, text[length - 1])) text[--length] = '\0';
    return text;
}

char* woxImgUtils::stripSpaces(char* text) {
    return stripTrailingSpaces(stripLeadingSpaces(text));
}

bool woxImgUtils::areStringsEqual(const char* a, const char* b) {
    return a && b && equalsIgnoringCase(a, b);
}

char* woxImgUtils::readLine(std::FILE* file, char* buffer, int size, bool skipComments) {
    while (std::fgets(buffer, size, file)) {
        if (!skipComments || *buffer != kCommentStart) return buffer;
    }
    if (size > 0) *buffer = '\0';
    return nullptr;
}

bool woxImgUtils::goToSection(const char* name, std::FILE* file) {
    if (isNullOrEmpty(name) || std::fseek(file, 0, SEEK_SET) != 0) return false;
    const std::string heading = formatText("[%s]", name);
    char line[128];
    while (readLine(file, line, sizeof line, true)) {
        if (equalsIgnoringCase(stripSpaces(line), heading)) return true;
    }
    return false;
}

woxNullableText woxImgUtils::subStringByPos(const char* text, int first, int last) {
    if (!text || first < 0 || last < first) return {};
    const size_t count = static_cast<size_t>(last - first) + 1;
    return std::string(asText(clampedSpan(asBytes(text), first, count)));
}

woxNullableText woxImgUtils::subString(const char* text, const char* from, const char* to) {
    if (isNullOrEmpty(text)) return {};
    const char* last = text + std::strlen(text) - 1;
    if (!to) to = last;
    if (from < text || to > last || to < from) return {};
    return std::string(from, to + 1);
}

woxNullableText woxImgUtils::fetchKeyOfLine(char* line) {
    const char* equals = findAssignment(stripSpaces(line));
    return equals ? textUnlessEmpty({line, equals}) : woxNullableText();
}

bool woxImgUtils::isKeyFound(char* line, const char* key) {
    const woxNullableText found = fetchKeyOfLine(line);
    return found && !isNullOrEmpty(key) && equalsIgnoringCase(trimmed(found.view(), kWhiteSpace), key);
}

woxNullableText woxImgUtils::fetchValue(const char* line, int n, char delimiter) {
    const char* equals = findAssignment(line);
    if (!equals || n <= 0) return {};
    std::string_view values = equals + 1;
    for (; n > 1; --n) {
        const size_t end = values.find(delimiter);
        if (end == std::string_view::npos) return {};
        values.remove_prefix(end + 1);
    }
    return textUnlessEmpty(values.substr(0, values.find(delimiter)));
}

woxNullableText woxImgUtils::removeDelimiters(const char* text, char delimiter) {
    if (isNullOrEmpty(text)) return {};
    std::string_view inner = text;
    if (inner.starts_with(delimiter)) inner.remove_prefix(1);
    if (inner.ends_with(delimiter)) inner.remove_suffix(1);
    return std::string(inner);
}

void woxImgUtils::setMutator(woxNullableText& target, const char* text) {
    target = isNullOrEmpty(text) ? text : removeDelimiters(text, '"');
}

bool woxImgUtils::isInt(const char* text) {
    return consistsOf(text, "0123456789");
}

bool woxImgUtils::isFloat(const char* text) {
    return consistsOf(text, "0123456789.-");
}

int woxImgUtils::charToHex(char c) {
    const size_t value = std::string_view("0123456789abcdef").find(lowerCase(c));
    return value == std::string_view::npos ? 0 : static_cast<int>(value);
}

unsigned long woxImgUtils::strToHex(const char* text) {
    unsigned long value = 0;
    for (const char digit : std::string_view(orEmpty(text))) value = value * 16 + charToHex(digit);
    return value;
}
