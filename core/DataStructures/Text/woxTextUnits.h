#pragma once

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"

// Font heights are in tenths of a point, and -1 where none was given.

constexpr float pointSize(int fontHeight) {
    constexpr float kDefaultPointSize = 10;
    return fontHeight == -1 ? kDefaultPointSize : static_cast<float>(fontHeight) / 10;
}

/// The height at the IPS page resolution.
inline float emSize(int fontHeight) {
    constexpr float kTenthsOfAPointPerInch = 720;
    return static_cast<float>(theIni().getIPSPageResolution()) * static_cast<float>(fontHeight) /
           kTenthsOfAPointPerInch;
}
