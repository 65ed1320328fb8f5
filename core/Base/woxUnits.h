#pragma once

#include <cmath>
#include <cstdint>

/// MO:DCA's codes for the length in which units are counted.
inline constexpr uint8_t kUnitBaseTenInches = 0;
inline constexpr uint8_t kUnitBaseTenCentimetres = 1;

/// For centimetres the result is rounded, so that 945 units are the 240 to the inch that they stand for.
inline double unitsPerInch(uint8_t unitBase, int unitsPerBase) {
    constexpr double kCentimetresPerInch = 2.54;
    const double units = unitsPerBase / 10.0;
    return unitBase == kUnitBaseTenCentimetres ? std::round(units * kCentimetresPerInch) : units;
}
