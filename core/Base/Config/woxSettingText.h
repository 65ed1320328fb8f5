#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"

/// Reading the values of settings. Words are compared ignoring case, and a null text is no word and no number.
namespace settingText {

bool isWord(const char* text, std::string_view word);

inline bool isOn(const char* text) {
    return isWord(text, "on");
}

inline bool isOff(const char* text) {
    return isWord(text, "off");
}

/// True for "on", false for "off", nothing for any other text.
std::optional<bool> onOrOff(const char* text);

/// Sets the flag for "on" and clears it for "off". Any other text changes nothing and gives false.
template <typename Flags>
bool applyOnOff(Flags& flags, Flags flag, const char* text) {
    const std::optional<bool> on = onOrOff(text);
    if (on) flags = *on ? flags | flag : flags & ~flag;
    return on.has_value();
}

constexpr const char* onOffText(bool on) {
    return on ? "on" : "off";
}

/// The number at the start of the text, or 0. The decimal mark is the point, whatever the host's locale.
double leadingDecimal(const char* text);
/// Nothing unless the whole text is a number that an int holds. A whole number drops what follows the point.
std::optional<int> wholeNumber(const char* text);
std::optional<double> decimalNumber(const char* text);

std::string_view withoutBlanks(std::string_view text);
woxNullableText withoutBlanksOrNull(const char* text);

/// The comma-separated parts that are not empty, as they stand.
std::vector<std::string> entriesOf(const char* text);
/// The first `count` comma-separated parts by position, as they stand; a missing one is empty.
std::vector<std::string> fieldsOf(std::string_view text, size_t count);
/// The same without the blanks around each.
std::vector<std::string> trimmedFieldsOf(std::string_view text, size_t count);

/// A row of a table of words. Where several words mean one value, the first is its name.
template <typename Value>
struct Named {
    const char* name;
    Value value;
};

template <typename Value, size_t Count>
std::optional<Value> valueOf(const Named<Value> (&table)[Count], const char* text) {
    for (const Named<Value>& row : table) {
        if (isWord(text, row.name)) return row.value;
    }
    return std::nullopt;
}

template <typename Value, size_t Count>
const char* nameOf(const Named<Value> (&table)[Count], Value value, const char* fallback) {
    for (const Named<Value>& row : table) {
        if (row.value == value) return row.name;
    }
    return fallback;
}

}  // namespace settingText
