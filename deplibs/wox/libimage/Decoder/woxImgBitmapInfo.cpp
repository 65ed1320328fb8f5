#include "deplibs/wox/libimage/Decoder/woxImgBitmapInfo.h"

#include <algorithm>

#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

WOXIMG_PHOTOMETRIC photometricOf(int bitsPerPixel, woxImgPaletteSpan palette) {
    using enum WOXIMG_PHOTOMETRIC;
    if (bitsPerPixel == 24) return Rgb;
    if (palette.empty()) return WhiteIsZero;
    if (bitsPerPixel != 1) return Palette;
    return isBlack(palette.front()) ? BlackIsZero : WhiteIsZero;
}

}  // namespace

_woxImgInfo describeBitmap(int width, int height, int bitsPerPixel, woxImgPaletteSpan palette, int xDpi, int yDpi) {
    _woxImgInfo info;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = bitsPerPixel;
    info.samplesPerPixel = std::max(bitsPerPixel / 8, 1);
    info.bitsPerSample = bitsPerPixel / info.samplesPerPixel;
    info.colorCount = static_cast<int>(palette.size());
    info.photometric = photometricOf(bitsPerPixel, palette);
    if (xDpi < 1) xDpi = yDpi = saturatingCast<int>(woxImgProcessor::getDefaultInputImageResolution());
    info.xResolution = xDpi;
    info.yResolution = yDpi;
    return info;
}
