#pragma once

#include <cstring>

#include "deplibs/wox/common/woxText.h"

// What the name of a resource tells. All of these are false for null.

constexpr bool isCodedFontName(const char* name) {
    return name && upperCase(*name) == 'X';
}

constexpr bool isCharSetName(const char* name) {
    return name && upperCase(*name) == 'C';
}

/// The font and the code page of the mapping definition that stand in for unknown ones.
inline constexpr char kDefaultResName[] = "DEFAULT";

inline bool isDefaultName(const char* name) {
    return name && equalsIgnoringCase(name, kDefaultResName);
}

/// Names come from the print data, and one that leads to another directory must never become a file name.
inline bool hasDirectory(const char* name) {
    return name && std::strchr(name, '/');
}

/// The length of a name in a structured field.
inline constexpr size_t kResNameLength = 8;
