#include "core/Builder/Index/woxCSVRecord.h"

void woxCSVRecord::set(std::string_view keyword, std::string value) {
    const size_t position = pattern_.find(keyword);
    if (position != std::string::npos) replacements_[position] = {keyword.size(), std::move(value)};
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
