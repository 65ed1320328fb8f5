#pragma once

#include "deplibs/wox/libimage/General/woxImgInfo.h"

/// Describes uncompressed rows under a palette. A missing resolution becomes the library's default.
_woxImgInfo describeBitmap(int width, int height, int bitsPerPixel, woxImgPaletteSpan palette, int xDpi, int yDpi);

constexpr bool isBlack(const _woxRGBQuad& color) {
    return color.red == 0 && color.green == 0 && color.blue == 0;
}
