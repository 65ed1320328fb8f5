#pragma once

// Font heights are in tenths of a point, and -1 where none was given.

/// The height that the outputs draw a run in where neither it nor its font gives one.
inline constexpr int kDefaultFontHeight = 100;

constexpr float pointSize(int fontHeight) {
    return static_cast<float>(fontHeight == -1 ? kDefaultFontHeight : fontHeight) / 10;
}

/// The height that a run is drawn in: its own, else its font's, else the default.
constexpr int drawnHeight(int runHeight, int fontHeight) {
    return runHeight > 0 ? runHeight : fontHeight > 0 ? fontHeight : kDefaultFontHeight;
}

/// The height in pels of that many per inch.
constexpr float emSize(int fontHeight, unsigned resolution) {
    constexpr float kTenthsOfAPointPerInch = 720;
    return static_cast<float>(resolution) * static_cast<float>(fontHeight) / kTenthsOfAPointPerInch;
}
