#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kClass = "woxImgDIBUtils";
constexpr int kMaxAlphaBits = 64;
constexpr int kMaxColorBits = 48;

int roundUpDepth(int bitsPerPixel) {
    for (const int depth : {1, 4, 8, 24, 32, kMaxColorBits}) {
        if (bitsPerPixel <= depth) return depth;
    }
    return kMaxAlphaBits;
}

/// What `createDIB` fills the pixels with.
uint8_t fillOf(const tagBITMAPINFOHEADER& header) {
    return header.biBitCount == 1 ? 0 : 255;
}

/// The palette that `createDIB` gives a bitmap.
woxImgPaletteSpan paletteOf(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                            WOXIMG_PHOTOMETRIC photometric) {
    static constexpr _woxRGBQuad kBlack = {0, 0, 0, 0};
    static constexpr _woxRGBQuad kWhite = {255, 255, 255, 255};
    static constexpr _woxRGBQuad kBlackFirst[] = {kBlack, kWhite};
    static constexpr _woxRGBQuad kWhiteFirst[] = {kWhite, kBlack};
    if (header.biBitCount != 1) return palette;
    return photometric == WOXIMG_PHOTOMETRIC::BlackIsZero ? kBlackFirst : kWhiteFirst;
}

woxImgDIBPtr allocate(const tagBITMAPINFOHEADER& header, uint8_t fill, const char* caller) {
    try {
        return std::make_unique<_woxImgDIB>(header, fill);
    } catch (woxImgException*) {
        imgLogDebug("%s: Memory allocation failure", caller);
        throw;
    }
}

_woxRGBQuad unpackColor(unsigned long color) {
    return {.blue = static_cast<uint8_t>(color >> 16),
            .green = static_cast<uint8_t>(color >> 8),
            .red = static_cast<uint8_t>(color)};
}

/// The 16 entries that `entryOf(c, m, y, k)` makes of full or no ink on each plane.
woxImgPalette inkCombinations(auto entryOf) {
    woxImgPalette palette(16);
    for (size_t index = 0; index < palette.size(); ++index) {
        const auto ink = [index](int bit) -> uint8_t { return index >> bit & 1 ? 255 : 0; };
        palette[index] = entryOf(ink(3), ink(2), ink(1), ink(0));
    }
    return palette;
}

bool isInside(const _woxImgDIB* dib, int x, int y) {
    return dib && x >= 0 && y >= 0 && x < dib->width() && y < dib->height();
}

}  // namespace

int woxImgDIBUtils::storedBitCount(int bitsPerPixel) {
    if (bitsPerPixel > kMaxColorBits) throwImgError(woxImgMsg::UnsupportedDepth, bitsPerPixel, "DIB");
    return roundUpDepth(bitsPerPixel);
}

void woxImgDIBUtils::requireBoundedSize(int64_t width, int64_t height, int bitsPerPixel) {
    if (width < 0 || height < 0 || boundedBitmapBytes(getScanlineSize(width, bitsPerPixel), height)) return;
    imgLogInfo("\t\tAn image of %ld x %ld pixels at %d bits needs more than the %llu MiB that one image may take",
               width, height, bitsPerPixel, static_cast<unsigned long long>(kMaxBitmapBytes / kBytesPerMiB));
    throwImgError(woxImgMsg::OutOfMemory);
}

tagBITMAPINFOHEADER woxImgDIBUtils::makeHeader(int64_t width, int64_t height, int bitCount, int xDpi, int yDpi) {
    std::optional<uint32_t> imageSize;
    if (width >= 0 && width <= INT32_MAX && height <= INT32_MAX) {
        imageSize = checkedProduct<uint32_t>(getScanlineSize(width, bitCount), height);
    }
    if (!imageSize) throwImgError(woxImgMsg::OutOfMemory);

    return {.biWidth = static_cast<int32_t>(width),
            .biHeight = static_cast<int32_t>(height),
            .biBitCount = static_cast<uint16_t>(bitCount),
            .biSizeImage = *imageSize,
            .biXPelsPerMeter = woxImgUtils::toPixelsPerMeter(xDpi),
            .biYPelsPerMeter = woxImgUtils::toPixelsPerMeter(yDpi)};
}

void woxImgDIBUtils::logHeaderRequest(const char* className, int64_t width, int64_t height, int bitsPerPixel,
                                      int xDpi) {
    if (!imgIsDebugging()) return;
    imgTrace(className, "createDIBHeader");
    imgLogDebug("\t\tWidth=>%ld", width);
    imgLogDebug("\t\tHeight=>%ld", height);
    imgLogDebug("\t\tBPP=>%d", bitsPerPixel);
    imgLogDebug("\t\tResolution=>%d", xDpi);
}

void woxImgDIBUtils::logHeaderSizes(const tagBITMAPINFOHEADER& header) {
    if (!imgIsDebugging()) return;
    imgLogDebug("\t\tColorCount=>%d", getDIBNumColors(header.biBitCount));
    imgLogDebug("\t\tScanlineSize=>%zu", getScanlineSize(header.biWidth, header.biBitCount));
    imgLogDebug("\t\tDIBImageSize=>%zu", getDIBDataLength(header.biBitCount, header.biWidth, header.biHeight));
}

tagBITMAPINFOHEADER woxImgDIBUtils::createDIBHeader(int64_t width, int64_t height, int bitsPerPixel, int xDpi,
                                                    int yDpi) {
    logHeaderRequest(kClass, width, height, bitsPerPixel, xDpi);
    tagBITMAPINFOHEADER header = makeHeader(width, height, storedBitCount(bitsPerPixel), xDpi, yDpi);
    header.biClrUsed = getDIBNumColors(header.biBitCount);
    logHeaderSizes(header);
    return header;
}

woxImgDIBPtr woxImgDIBUtils::allocateDIB(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                                         WOXIMG_PHOTOMETRIC photometric, const char* caller) {
    woxImgDIBPtr dib = allocate(header, fillOf(header), caller);
    dib->setPalette(paletteOf(header, palette, photometric));
    return dib;
}

woxImgDIBPtr woxImgDIBUtils::createDIBOfRows(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                                             WOXIMG_PHOTOMETRIC photometric, const _woxImgDIB::RowWriter& writeRow) {
    imgTrace(kClass, "createDIBOfRows");
    try {
        woxImgDIBPtr dib = std::make_unique<_woxImgDIB>(header, fillOf(header), writeRow);
        dib->setPalette(paletteOf(header, palette, photometric));
        return dib;
    } catch (woxImgException*) {
        imgLogDebug("%s: Memory allocation failure", "woxImgDIBUtils::createDIBOfRows()");
        throw;
    }
}

woxImgDIBPtr woxImgDIBUtils::createDIB(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                                       WOXIMG_PHOTOMETRIC photometric) {
    imgTrace(kClass, "createDIB");
    return allocateDIB(header, palette, photometric, "woxImgDIBUtils::createDIB()");
}

woxImgDIBPtr woxImgDIBUtils::createDIB(int64_t width, int64_t height, int bitsPerPixel, int xDpi, int yDpi,
                                       woxImgPaletteSpan palette, WOXIMG_PHOTOMETRIC photometric) {
    return createDIB(createDIBHeader(width, height, bitsPerPixel, xDpi, yDpi), palette, photometric);
}

woxImgDIBPtr woxImgDIBUtils::copyDIB(woxBytes block) {
    return std::make_unique<_woxImgDIB>(std::move(block));
}

woxImgDIBPtr woxImgDIBUtils::copyDIB(const _woxImgDIB& source) {
    return copyDIB(woxBytes(source.block().begin(), source.block().end()));
}

woxImgDIBPtr woxImgDIBUtils::createAlphaData(const _woxImgInfo* info) {
    if (!info || info->extraSamples <= 0) {
        imgLogWarn("\t\twoxImgDecoder::createAlphaData() Invalid parameters");
        return nullptr;
    }
    if (info->alphaBitsPerPixel > kMaxAlphaBits) {
        imgLogWarn("\t\twoxImgDecoder::createAlphaData() Invalid BitsPerPixel: %d", info->alphaBitsPerPixel);
        return nullptr;
    }
    const int bitCount = roundUpDepth(info->alphaBitsPerPixel);
    tagBITMAPINFOHEADER header = makeHeader(info->width, info->height, bitCount, info->xResolution, info->yResolution);
    header.biClrUsed = getDIBNumColors(bitCount);
    logHeaderSizes(header);
    return allocate(header, 0, "woxImgDIBUtils::createAlphaData()");
}

woxImgPalette woxImgDIBUtils::getGrayColorTable(int count, bool ascending) {
    const int step = 255 / std::max(count - 1, 1);
    woxImgPalette palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(_woxRGBQuad::gray(static_cast<uint8_t>(ascending ? i * step : 255 - i * step)));
    }
    return palette;
}

woxImgPalette woxImgDIBUtils::getGrayColorTable(woxImgPaletteSpan palette) {
    woxImgPalette grays;
    for (const _woxRGBQuad& entry : palette) {
        grays.push_back(_woxRGBQuad::gray(woxImgUtils::rgb2gs(entry.red, entry.green, entry.blue)));
    }
    return grays;
}

woxImgPalette woxImgDIBUtils::getGradientColorTable(unsigned long color, int count, bool ascending) {
    const _woxRGBQuad start = unpackColor(color);
    const int steps = std::max(count - 1, 1);
    woxImgPalette palette;
    for (int i = 0; i < count; ++i) {
        // Multiplying first keeps the last entry pure white; a rounded step can leave it at 254.
        const auto towardsWhite = [&](int level) { return static_cast<uint8_t>(level + i * (255 - level) / steps); };
        palette.push_back({towardsWhite(start.blue), towardsWhite(start.green), towardsWhite(start.red), 0});
    }
    if (!ascending) std::ranges::reverse(palette);
    return palette;
}

woxImgPalette woxImgDIBUtils::getCMYKColorTableFor4BPP() {
    return inkCombinations([](auto... inks) { return _woxRGBQuad{inks...}; });
}

woxImgPalette woxImgDIBUtils::getRGBColorTableFor4BPPCMYK() {
    return inkCombinations([](auto... inks) {
        const _woxRGBTRIPLE color = woxImgUtils::cmyk2rgb(inks...);
        return _woxRGBQuad{color.blue, color.green, color.red, 0};
    });
}

woxImgPalette woxImgDIBUtils::getGSColorTableFor4BPPCMYK() {
    return inkCombinations([](auto... inks) { return _woxRGBQuad::gray(woxImgUtils::cmyk2gs(inks...)); });
}

uint8_t woxImgDIBUtils::getPixelIndex(const _woxImgDIB* dib, int x, int y) {
    return isInside(dib, x, y) ? getPixelIndex(dib->row(y).data(), x, dib->bitCount()) : 0;
}

void woxImgDIBUtils::setPixelIndex(_woxImgDIB* dib, int x, int y, uint8_t index) {
    if (isInside(dib, x, y)) setPixelIndex(dib->row(y).data(), x, dib->bitCount(), index);
}

void woxImgDIBUtils::swapRedAndBlue(std::span<uint8_t> pixels) {
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) std::swap(pixels[i], pixels[i + 2]);
}

void woxImgDIBUtils::swapRedAndBlue(std::span<_woxRGBQuad> entries) {
    for (_woxRGBQuad& entry : entries) std::swap(entry.red, entry.blue);
}

void woxImgDIBUtils::convertCMYKtoRGB(const uint8_t* cmyk, uint8_t* rgb, int pixelCount) {
    if (!cmyk || !rgb) return;
    for (int x = 0; x < pixelCount; ++x, cmyk += 4) {
        const _woxRGBTRIPLE color = woxImgUtils::cmyk2rgb(cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
        *rgb++ = color.red;
        *rgb++ = color.green;
        *rgb++ = color.blue;
    }
}

void woxImgDIBUtils::changeDataAsRGB(const uint8_t* row, int bitCount, int pixelCount, woxImgPaletteSpan palette,
                                     uint8_t* rgb) {
    if (getDIBNumColors(bitCount) == 0) return;
    for (int x = 0; x < pixelCount; ++x) {
        const uint8_t index = getPixelIndex(row, x, bitCount);
        const _woxRGBQuad color = index < palette.size() ? palette[index] : _woxRGBQuad();
        *rgb++ = color.red;
        *rgb++ = color.green;
        *rgb++ = color.blue;
    }
}

int woxImgDIBUtils::getColorTableIndex(const _woxImgDIB* dib, unsigned long color) {
    if (!dib || dib->palette().empty()) return -1;
    const woxImgPaletteSpan palette = dib->palette();
    const auto match = std::ranges::find_if(palette, [wanted = unpackColor(color)](const _woxRGBQuad& entry) {
        return entry.red == wanted.red && entry.green == wanted.green && entry.blue == wanted.blue;
    });
    return match == palette.end() ? 0 : static_cast<int>(match - palette.begin());
}

bool woxImgDIBUtils::isColorTableGray(woxImgPaletteSpan palette) {
    std::bitset<256> levels;
    for (const _woxRGBQuad& entry : palette) {
        if (entry.red == entry.green && entry.red == entry.blue && entry.red < palette.size()) levels.set(entry.red);
    }
    return levels.count() == palette.size();
}

int woxImgDIBUtils::writeDIB(const char* path, const _woxImgDIB* dib) {
    imgTrace(kClass, "writeDIB");
    return path && dib ? woxImgUtils::writeFile(path, dib->block()) : -1;
}

int woxImgDIBUtils::reductionOf(int64_t width, int64_t height, double shownWidth, double shownHeight) {
    constexpr uint64_t kLargeImagePixels = 64 * kBytesPerMiB;
    const uint64_t pixels = uint64_t(std::max<int64_t>(width, 0)) * uint64_t(std::max<int64_t>(height, 0));
    if (pixels <= kLargeImagePixels) return 1;
    const double shown = std::max({std::fabs(shownWidth), std::fabs(shownHeight), 1.0});
    const double reduction = std::floor(static_cast<double>(std::min(width, height)) / shown);
    return reduction >= 2 && reduction <= (1 << 16) ? static_cast<int>(reduction) : 1;
}

woxImgDIBPtr woxImgDIBUtils::reducedCopy(const _woxImgDIB& source, int reduction) {
    const tagBITMAPINFOHEADER& header = source.header();
    const int width = source.width(), height = source.height(), bits = source.bitCount();
    const int keptWidth = reducedCount(width, reduction), keptHeight = reducedCount(height, reduction);
    woxImgDIBPtr copy =
        createDIB(keptWidth, keptHeight, bits, woxImgUtils::toDotsPerInch(header.biXPelsPerMeter),
                  woxImgUtils::toDotsPerInch(header.biYPelsPerMeter), {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
    if (source.hasPalette()) copy->setPalette(source.palette());
    const size_t pixelBytes = static_cast<size_t>(std::max(bits / 8, 1));
    for (int y = 0; y < keptHeight; ++y) {
        const uint8_t* from = source.row(static_cast<size_t>(sampleOf(y, reduction, height))).data();
        uint8_t* to = copy->row(static_cast<size_t>(y)).data();
        for (int x = 0; x < keptWidth; ++x) {
            const int at = sampleOf(x, reduction, width);
            if (bits >= 8) {
                std::memcpy(to + size_t(x) * pixelBytes, from + size_t(at) * pixelBytes, pixelBytes);
            } else {
                setPixelIndex(to, x, bits, getPixelIndex(from, at, bits));
            }
        }
    }
    return copy;
}
