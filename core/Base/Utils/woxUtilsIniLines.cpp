#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr char kCommentMark = ';';
constexpr size_t kNotFound = std::string_view::npos;

using OptionalText = std::optional<std::string_view>;

int nextCharacter(std::FILE* file) {
    const int character = getc_unlocked(file);
    if (character == EOF && !std::feof(file)) throwMessage(ErrorId::FileReadFailed);
    return character;
}

void skipCommentLines(std::FILE* file) {
    int character = nextCharacter(file);
    while (character == kCommentMark) {
        while (character != '\n' && character != EOF) character = nextCharacter(file);
        character = nextCharacter(file);
    }
    std::ungetc(character, file);
}

bool isHeaderOf(std::string_view line, std::string_view section) {
    line = trimmed(line, woxString::kWhiteSpace);
    return line.starts_with('[') && line.ends_with(']') && equalsIgnoringCase(line.substr(1, line.size() - 2), section);
}

bool holdsValues(const char* line) {
    return line && *line != kCommentMark;
}

/// Nothing when the text ends where the field would begin.
OptionalText fieldOf(std::string_view text, int number, char separator) {
    if (number < 1) return std::nullopt;
    while (--number > 0) {
        const size_t end = text.find(separator);
        if (end == kNotFound) return std::nullopt;
        text.remove_prefix(end + 1);
    }
    if (text.empty()) return std::nullopt;
    return text.substr(0, text.find(separator));
}

OptionalText valueAfterKey(const char* line, int number, char separator) {
    const char* equals = holdsValues(line) ? std::strchr(line, '=') : nullptr;
    return equals ? fieldOf(equals + 1, number, separator) : std::nullopt;
}

OptionalText valueWithoutKey(const char* line, int number, char separator) {
    return holdsValues(line) ? fieldOf(line, number, separator) : std::nullopt;
}

void storeTrimmed(OptionalText value, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    std::memset(buffer, 0, size);
    if (value) value->copy(buffer, size - 1);
    woxUtils::stripSpaces(buffer);
}

size_t readUpTo(std::FILE* file, void* buffer, size_t count) {
    const size_t received = std::fread(buffer, 1, count, file);
    if (received < count && std::ferror(file)) throwMessage(ErrorId::StreamReadFailed, "N/A", std::strerror(errno));
    return received;
}

}  // namespace

char* woxUtils::readLine(std::FILE* file, char* buffer, int size, bool skipComments) {
    if (!file || !buffer || size <= 0) return nullptr;
    if (skipComments) skipCommentLines(file);
    if (std::fgets(buffer, size, file)) return buffer;

    if (!std::feof(file)) throwMessage(ErrorId::FileReadFailed);
    *buffer = '\0';
    return nullptr;
}

bool woxUtils::readLine(std::FILE* file, std::string& line, bool skipComments) {
    line.clear();
    if (!file) return false;
    if (skipComments) skipCommentLines(file);

    while (!line.ends_with('\n')) {
        const int character = nextCharacter(file);
        if (character == EOF) break;
        line += static_cast<char>(character);
    }
    return !line.empty();
}

bool woxUtils::goToSection(const char* name, std::FILE* file, const char* fileName) {
    if (isNullOrEmpty(name) || !file) return false;
    if (std::fseek(file, 0, SEEK_SET) != 0) throwMessage(ErrorId::SeekFailed, fileName ? fileName : "NULL");

    for (std::string line; readLine(file, line, true);) {
        if (isHeaderOf(line, name)) return true;
    }
    return false;
}

woxNullableText woxUtils::fetchKeyOfLine(char* line) {
    const char* equals = holdsValues(stripSpaces(line)) ? std::strchr(line, '=') : nullptr;
    if (!equals || equals == line) return {};
    return std::string(line, equals - line);
}

bool woxUtils::isKeyFound(char* line, const char* key) {
    if (isNullOrEmpty(key)) return false;
    return equalsIgnoringCase(trimmed(fetchKeyOfLine(line).view(), woxString::kWhiteSpace), key);
}

woxNullableText woxUtils::fetchValue(const char* line, int number, char separator) {
    const OptionalText value = valueAfterKey(line, number, separator);
    if (!value || (value->empty() && number == 1)) return {};
    return std::string(*value);
}

woxNullableText woxUtils::fetchValueWithoutKey(const char* line, int number, char separator) {
    const OptionalText value = valueWithoutKey(line, number, separator);
    if (!value || value->empty()) return {};
    return std::string(*value);
}

void woxUtils::getValue(const char* line, int number, char* buffer, int size, char separator) {
    storeTrimmed(valueAfterKey(line, number, separator), buffer, size);
}

void woxUtils::getValueWithoutKey(const char* line, int number, char* buffer, int size, char separator) {
    storeTrimmed(valueWithoutKey(line, number, separator), buffer, size);
}

woxBytes woxUtils::getBytes(std::FILE* file, int count) {
    if (!file || count <= 0) return {};
    woxBytes bytes(count);
    bytes.resize(readUpTo(file, bytes.data(), bytes.size()));
    return bytes;
}

void woxUtils::getBytes(std::FILE* file, char* buffer, int* count) {
    if (!buffer || !count) return;
    if (*count > 0) *count = file ? static_cast<int>(readUpTo(file, buffer, *count)) : 0;
    if (*count <= 0) *buffer = '\0';
}
