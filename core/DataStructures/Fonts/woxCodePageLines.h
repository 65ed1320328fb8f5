#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/Base/woxException.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

// What the readers of the files in the code page directory share.

/// One to four hexadecimal digits, else -1.
inline int parseUnicodeField(std::string_view field) {
    const bool valid = !field.empty() && field.size() <= 4 && std::ranges::all_of(field, woxUtils::isValidHexChar);
    return valid ? static_cast<int>(woxUtils::strToHex(std::string(field).c_str())) : -1;
}

/// Calls `take(const std::string&)` with each line, stripped, that is neither empty nor a comment.
template <typename Take>
void forEachEntryLine(std::FILE* file, Take take) {
    for (std::string raw; woxUtils::readLine(file, raw, true);) {
        const std::string line(trimmed(raw.c_str(), woxString::kWhiteSpace));
        if (!line.empty()) take(line);
    }
}

/// The same, but a read error gives false instead of an exception.
template <typename Take>
[[nodiscard]] bool tryEachEntryLine(std::FILE* file, Take take) {
    try {
        forEachEntryLine(file, take);
        return true;
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!std::ferror(file)) throw error.release();
        return false;
    }
}
