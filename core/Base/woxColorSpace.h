#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxOCAColor.h"

/// Says how a packed colour value is to be read.
enum class woxColorSpace : int32_t {
    None = 0,
    RGB = 1,        ///< See `woxRGB`.
    CMYK = 2,       ///< See `woxCMYK`.
    Highlight = 3,  ///< A 16-bit colour number.
    CIELab = 4,
    SOCA = 5,     ///< A `woxOCAColor`.
    Gray = 6,     ///< A level in the low byte.
    Pattern = 7,  ///< A PDF pattern, which has no colour value.
};

/// The components of a packed RGB value, which has red in its lowest byte.
struct woxRGB {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    static constexpr woxRGB unpack(unsigned long value) {
        return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
    }
    constexpr unsigned long pack() const { return uint32_t{blue} << 16 | uint32_t{green} << 8 | red; }
    bool operator==(const woxRGB&) const = default;
};

/// The components of a packed CMYK value, which has black in its lowest byte.
struct woxCMYK {
    uint8_t cyan = 0;
    uint8_t magenta = 0;
    uint8_t yellow = 0;
    uint8_t black = 0;

    static constexpr woxCMYK unpack(unsigned long value) {
        return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value)};
    }
    constexpr unsigned long pack() const {
        return uint32_t{cyan} << 24 | uint32_t{magenta} << 16 | uint32_t{yellow} << 8 | black;
    }
    bool operator==(const woxCMYK&) const = default;
};

inline constexpr unsigned long kBlackRGB = 0x000000;
inline constexpr unsigned long kWhiteRGB = 0xFFFFFF;
inline constexpr unsigned long kWhiteCMYK = 0;
