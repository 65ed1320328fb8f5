#pragma once

#include <stdexcept>
#include <string>

/// Ends a conversion that needs a feature which this version lacks.
[[noreturn]] inline void throwNotBuilt(const char* feature) {
    throw std::runtime_error(std::string(feature) + " is not available in this version.");
}
