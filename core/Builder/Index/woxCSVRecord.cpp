#include "core/Builder/Index/woxCSVRecord.h"

#include <cctype>
#include <utility>

namespace {

constexpr std::string_view kNeedsQuotes = "\",;\t\r\n|";
constexpr std::string_view kFormulaStarts = "=+-@";

bool isNumber(std::string_view value) {
    size_t at = value.find_first_not_of("+-");
    if (at != 1) return false;
    bool digits = false;
    for (; at < value.size(); ++at) {
        const char c = value[at];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c != '.' && c != ',') {
            return false;
        }
    }
    return digits;
}

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string asField(std::string_view value, bool quotedByTemplate, std::string_view separators) {
    const bool formula =
        value.size() > 1 && kFormulaStarts.find(value.front()) != std::string_view::npos && !isNumber(value);
    const bool quoted = !quotedByTemplate && (formula || value.find_first_of(kNeedsQuotes) != std::string_view::npos ||
                                              value.find_first_of(separators) != std::string_view::npos);
    std::string field = quoted ? "\"" : "";
    if (formula) field += '\'';
    for (const char c : value) {
        if (c == '"') field += '"';
        field += c;
    }
    if (quoted) field += '"';
    return field;
}

}  // namespace

woxCSVRecord::woxCSVRecord(std::string pattern) : pattern_(std::move(pattern)) {
    // The keywords are words: whatever else the template holds may stand between its fields.
    for (const char c : pattern_) {
        if (!isWordCharacter(c) && c != '"' && separators_.find(c) == std::string::npos) separators_ += c;
    }
}

void woxCSVRecord::set(std::string_view keyword, std::string value) {
    const size_t position = pattern_.find(keyword);
    if (position == std::string::npos) return;
    const size_t end = position + keyword.size();
    const bool quotedByTemplate =
        position > 0 && pattern_[position - 1] == '"' && end < pattern_.size() && pattern_[end] == '"';
    replacements_[position] = {keyword.size(), asField(value, quotedByTemplate, separators_)};
}

std::string woxCSVRecord::text() const {
    // No keyword ends as another begins, so the replacements never overlap.
    std::string line;
    size_t done = 0;
    for (const auto& [position, replacement] : replacements_) {
        line.append(pattern_, done, position - done).append(replacement.value);
        done = position + replacement.length;
    }
    return line.append(pattern_, done);
}
