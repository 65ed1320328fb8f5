#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr std::array<double, 256> weighted(double weight) {
    std::array<double, 256> table = {};
    for (int level = 0; level < 256; ++level) table[level] = weight * level;
    return table;
}

constexpr uint8_t byteAt(long packed, int index) {
    return static_cast<uint8_t>(packed >> 8 * index);
}

}  // namespace

constinit const std::array<double, 256> woxImgUtils::kRedWeight = weighted(0.3);
constinit const std::array<double, 256> woxImgUtils::kGreenWeight = weighted(0.59);
constinit const std::array<double, 256> woxImgUtils::kBlueWeight = weighted(0.11);

long woxImgUtils::cmyk2rgb(long cmyk) {
    const _woxRGBTRIPLE color = cmyk2rgb(byteAt(cmyk, 3), byteAt(cmyk, 2), byteAt(cmyk, 1), byteAt(cmyk, 0));
    return color.red | color.green << 8 | color.blue << 16;
}

uint8_t woxImgUtils::rgb2gs(long rgb) {
    return rgb2gs(byteAt(rgb, 0), byteAt(rgb, 1), byteAt(rgb, 2));
}

uint8_t woxImgUtils::cmyk2gs(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
    const double ink = 0.299 * c + 0.587 * m + 0.114 * y + k;
    return ink > 255 ? 0 : static_cast<uint8_t>(255 - ink + 0.5);
}
