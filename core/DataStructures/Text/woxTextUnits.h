#pragma once

// Font heights are in tenths of a point, and -1 where none was given.

constexpr float pointSize(int fontHeight) {
    constexpr float kDefaultPointSize = 10;
    return fontHeight == -1 ? kDefaultPointSize : static_cast<float>(fontHeight) / 10;
}

/// The height in pels of that many per inch.
constexpr float emSize(int fontHeight, unsigned resolution) {
    constexpr float kTenthsOfAPointPerInch = 720;
    return static_cast<float>(resolution) * static_cast<float>(fontHeight) / kTenthsOfAPointPerInch;
}
