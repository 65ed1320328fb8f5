#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "deplibs/wox/common/woxBitmapHeader.h"

/// A colour in the byte order of BMP files. The library's own 24-bit pixels are red, green, blue instead.
struct _woxRGBTRIPLE {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;

    bool operator==(const _woxRGBTRIPLE&) const = default;
};

static_assert(sizeof(_woxRGBQuad) == 4 && sizeof(_woxRGBTRIPLE) == 3);

using woxImgPalette = std::vector<_woxRGBQuad>;
using woxImgPaletteSpan = std::span<const _woxRGBQuad>;
