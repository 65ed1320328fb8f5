#pragma once

#include <cstddef>
#include <string_view>

#include "deplibs/wox/common/woxText.h"

/// The row of a table of options whose `name` is this one, ignoring case; null when there is none.
template <typename Row, size_t Size>
const Row* findOption(const Row (&table)[Size], std::string_view name) {
    for (const Row& row : table) {
        if (equalsIgnoringCase(name, row.name)) return &row;
    }
    return nullptr;
}
