#include "core/DataStructures/Image/woxImageInk.h"

#include "core/Base/woxColor.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

std::optional<std::array<uint8_t, 3>> inkOf(const woxImageObject& image, const _woxImgInfo& info, bool inColor) {
    if (info.bitsPerPixel != 1 || image.isMask() || (!image.getIDDFunctinSet() && !image.isRasterizedBlock())) {
        return std::nullopt;
    }
    const unsigned long rgb = image.getFGColorSpace() == woxColorSpace::CMYK
                                  ? woxColor::CMYK2RGB(static_cast<unsigned long>(image.getForeColor()))
                                  : image.getColor(image.settings());
    woxRGB color = woxRGB::unpack(rgb);
    if (!inColor) color.red = color.green = color.blue = woxColor::RGB2GS(color);
    if (color == woxRGB{}) return std::nullopt;
    return std::array<uint8_t, 3>{color.red, color.green, color.blue};
}

std::array<_woxRGBQuad, 2> inkedPalette(const std::array<uint8_t, 3>& ink, woxImgPaletteSpan colors,
                                        WOXIMG_PHOTOMETRIC photometric, bool faxCoded) {
    size_t dark = 0;
    if (colors.size() >= 2) {
        const auto level = [](const _woxRGBQuad& c) { return c.red + c.green + c.blue; };
        dark = level(colors[1]) < level(colors[0]) ? 1 : 0;
    } else if (faxCoded) {
        dark = photometric == WOXIMG_PHOTOMETRIC::BlackIsZero ? 0 : 1;
    } else {
        dark = photometric == WOXIMG_PHOTOMETRIC::WhiteIsZero ? 1 : 0;
    }
    std::array<_woxRGBQuad, 2> palette{_woxRGBQuad::gray(255), _woxRGBQuad::gray(255)};
    palette[dark].red = ink[0];
    palette[dark].green = ink[1];
    palette[dark].blue = ink[2];
    return palette;
}
