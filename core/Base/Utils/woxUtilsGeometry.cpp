#include <algorithm>
#include <cstddef>
#include <new>
#include <optional>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

namespace {

struct PaperSize {
    const char* name;
    float width;
    float height;
};

constexpr PaperSize stdPaperSize[] = {
    {"A0", 33.11F, 46.81F},     {"A1", 23.39F, 33.11F},  {"A2", 16.54F, 23.39F},  {"A3", 11.69F, 16.54F},
    {"A4", 8.27F, 11.69F},      {"A5", 5.83F, 8.27F},    {"A6", 4.13F, 5.83F},    {"A7", 2.91F, 4.13F},
    {"A8", 2.05F, 2.91F},       {"A9", 1.46F, 2.05F},    {"A10", 1.02F, 1.46F},   {"B0", 39.37F, 55.67F},
    {"B1", 27.87F, 39.37F},     {"B2", 19.67F, 27.87F},  {"B3", 13.90F, 19.67F},  {"B4", 9.87F, 13.90F},
    {"B5", 7.00F, 9.87F},       {"B6", 5.00F, 7.00F},    {"B7", 3.50F, 5.00F},    {"B8", 2.50F, 3.50F},
    {"B9", 1.75F, 2.50F},       {"B10", 1.25F, 1.75F},   {"C0", 36.12F, 51.00F},  {"C1", 25.50F, 36.12F},
    {"C2", 18.00F, 25.50F},     {"C3", 12.75F, 18.00F},  {"C4", 9.00F, 12.75F},   {"C5", 6.37F, 9.00F},
    {"C6", 4.50F, 6.37F},       {"C7", 3.25F, 4.50F},    {"C8", 2.25F, 3.25F},    {"C9", 1.67F, 2.25F},
    {"C10", 1.12F, 1.67F},      {"4A0", 66.25F, 93.37F}, {"2A0", 46.75F, 66.25F}, {"Letter", 8.50F, 11.00F},
    {"Ledger", 11.00F, 17.00F},
};

/// The pixels by which an image overruns an area in one direction. The single precision decides how they round.
long overrun(long pixels, int resolution, long areaExtent, int areaUnits, int offset) {
    const float extent = static_cast<float>(static_cast<double>(areaUnits) * static_cast<double>(pixels)) /
                         static_cast<float>(resolution);
    const float excess = static_cast<float>(offset) + extent - static_cast<float>(areaExtent);
    if (excess <= 0) return 0;
    return saturatingCast<long>(static_cast<float>(resolution) * excess / static_cast<float>(areaUnits) + 0.5);
}

long remainingPixels(long pixels, long trim) {
    return trim < pixels ? pixels - trim : 1;
}

size_t keptPixels(long current, long requested) {
    return std::max(requested > 0 ? std::min(requested, current) : current, 0L);
}

}  // namespace

_woxFloatPoint woxUtils::getPaperSize(const char* name) {
    for (const PaperSize& paper : stdPaperSize) {
        if (equalsIgnoringCase(paper.name, orEmpty(name))) return {paper.width, paper.height};
    }
    return {};
}

tagSIZE woxUtils::getTrimSize(tagSIZE imageSize, int imageResolution, tagSIZE areaSize, int areaUnits,
                              woxOrientation orientation, int offsetX, int offsetY) {
    if (imageResolution <= 0 || areaUnits <= 0 || !isRightAngle(orientation)) return {};
    const long trimX = overrun(imageSize.cx, imageResolution, areaSize.cx, areaUnits, offsetX);
    const long trimY = overrun(imageSize.cy, imageResolution, areaSize.cy, areaUnits, offsetY);
    if (trimX == 0 && trimY == 0) return {};
    return {remainingPixels(imageSize.cx, trimX), remainingPixels(imageSize.cy, trimY)};
}

woxBytes woxUtils::trimDIBImage(woxByteSpan bits, int bitsPerPixel, tagSIZE* size, tagSIZE requested) {
    if (!size || bitsPerPixel <= 0) return {};
    const size_t width = keptPixels(size->cx, requested.cx);
    const size_t height = keptPixels(size->cy, requested.cy);
    const size_t sourceRowLength = bytesPerRow(std::max(size->cx, 0L), bitsPerPixel);
    const size_t rowLength = bytesPerRow(width, bitsPerPixel);
    const unsigned bitsInLastByte = width * bitsPerPixel % 8;

    const std::optional<size_t> length = checkedProduct<size_t>(height, rowLength);
    if (!length) throw std::bad_alloc();
    woxBytes trimmedRows(*length);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* const row = trimmedRows.data() + y * rowLength;
        std::ranges::copy(clampedSpan(bits, y * sourceRowLength, rowLength), row);
        if (bitsInLastByte != 0) row[rowLength - 1] &= static_cast<uint8_t>(0xFF00 >> bitsInLastByte);
    }
    *size = {static_cast<long>(rowLength * 8 / bitsPerPixel), static_cast<long>(height)};
    return trimmedRows;
}
