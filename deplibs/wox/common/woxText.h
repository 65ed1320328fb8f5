#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

/// printf into a text of any length. The format is never text from a file.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string formatTextList(const char* format, va_list values);

// Letter case is that of ASCII, whatever the locale.

constexpr char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
/// As above, for texts that may be null: a null text equals nothing.
bool equalsIgnoringCase(const char* a, const char* b);
/// Where the pattern first stands in the text, whatever the case of its letters; null when it stands nowhere or
/// either is null. The empty pattern stands at the start.
const char* findIgnoringCase(const char* text, const char* pattern);

/// The text without the given characters at either end.
std::string_view trimmed(std::string_view text, std::string_view characters = " \t\r\n");

/// A name from outside as one file name: each byte other than a letter, a digit or "@#$_-" becomes "%" and two
/// hexadecimal digits, so that the name can neither leave its directory nor meet another name's file.
std::string asFileName(std::string_view name);
