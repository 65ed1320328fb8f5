#include "core/Base/Config/woxSettingText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace settingText {

bool isWord(const char* text, std::string_view word) {
    return text && equalsIgnoringCase(text, word);
}

std::optional<bool> onOrOff(const char* text) {
    if (isOn(text)) return true;
    if (isOff(text)) return false;
    return std::nullopt;
}

double leadingDecimal(const char* text) {
    std::string_view digits = withoutBlanks(orEmpty(text));
    if (digits.starts_with('+')) digits.remove_prefix(1);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<int> wholeNumber(const char* text) {
    if (!woxUtils::isInt(text)) return std::nullopt;
    // A number beyond an int would otherwise come back as its remainder, a value the user never gave.
    int value = 0;
    if (std::from_chars(text, text + std::strlen(text), value).ec == std::errc::result_out_of_range) return {};
    return value;
}

std::optional<double> decimalNumber(const char* text) {
    if (!woxUtils::isInt(text)) return std::nullopt;
    return leadingDecimal(text);
}

std::string_view withoutBlanks(std::string_view text) {
    return trimmed(text, woxString::kWhiteSpace);
}

woxNullableText withoutBlanksOrNull(const char* text) {
    if (!text) return {};
    return std::string(withoutBlanks(text));
}

std::vector<std::string> entriesOf(const char* text) {
    return woxString::tokenizeToArray(text, ",");
}

std::vector<std::string> fieldsOf(std::string_view text, size_t count) {
    std::vector<std::string> fields(count);
    for (std::string& field : fields) {
        field = text.substr(0, text.find(','));
        text.remove_prefix(std::min(text.size(), field.size() + 1));
    }
    return fields;
}

std::vector<std::string> trimmedFieldsOf(std::string_view text, size_t count) {
    std::vector<std::string> fields = fieldsOf(text, count);
    for (std::string& field : fields) field = std::string(withoutBlanks(field));
    return fields;
}

}  // namespace settingText
