#pragma once

#include <bit>
#include <cstdint>

/// The Windows bitmap information header, byte for byte.
struct tagBITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;

static_assert(sizeof(tagBITMAPINFOHEADER) == 40 && std::endian::native == std::endian::little);

/// A palette entry.
struct _woxRGBQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    static constexpr _woxRGBQuad gray(uint8_t level) { return {level, level, level, 0}; }
    bool operator==(const _woxRGBQuad&) const = default;
};
