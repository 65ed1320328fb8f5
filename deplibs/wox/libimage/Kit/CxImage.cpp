#include "deplibs/wox/libimage/Kit/CxImage.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace wox::kit {
namespace {

woxImgPaletteSpan grayRamp(int bits) {
    static const woxImgPalette kRamps[] = {woxImgDIBUtils::getGrayColorTable(2, true),
                                           woxImgDIBUtils::getGrayColorTable(16, true),
                                           woxImgDIBUtils::getGrayColorTable(256, true)};
    return bits <= 8 ? kRamps[bits / 4] : woxImgPaletteSpan();
}

}  // namespace

Raster rasterOf(const _woxImgDIB& dib) {
    if (dib.width() <= 0 || dib.height() <= 0) throw Error("The image is empty");
    if (!isKnownDepth(dib.bitCount())) throw Error("This depth is not supported");
    return {.width = dib.width(),
            .height = dib.height(),
            .bits = dib.bitCount(),
            .pixels = dib.pixels().data(),
            .palette = dib.hasPalette() ? dib.palette() : grayRamp(dib.bitCount()),
            .xDpi = woxImgUtils::toDotsPerInch(dib.header().biXPelsPerMeter),
            .yDpi = woxImgUtils::toDotsPerInch(dib.header().biYPelsPerMeter)};
}

void checkSize(int64_t width, int64_t height, int bits) {
    if (width < 0 || height < 0 || width > INT_MAX || height > INT_MAX) throw SizeError();
    // A few bytes of a header may claim any size: what no image may take is refused before anything is spent.
    if (!boundedBitmapBytes(bytesPerRow(width, bits), height)) throw SizeError();
    if (width == 0 || height == 0) throw Error("The image is empty");
}

CxImage::CxImage(int64_t width, int64_t height, int bits) : palette_(woxImgDIBUtils::getDIBNumColors(bits)) {
    checkSize(width, height, bits);
    tagBITMAPINFOHEADER header = woxImgDIBUtils::makeHeader(width, height, bits, 0, 0);
    header.biClrUsed = static_cast<uint32_t>(palette_.size());
    try {
        bitmap_ = std::make_unique<_woxImgDIB>(header);
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        throw SizeError();
    }
    pixels_ = bitmap_->pixels().data();
    raster_ = {
        .width = header.biWidth, .height = header.biHeight, .bits = bits, .pixels = pixels_, .palette = palette_};
}

CxImage CxImage::like(const Raster& model, int width, int height) {
    CxImage image(width, height, model.bits);
    image.setPalette(model.palette);
    image.setResolution(model.xDpi, model.yDpi);
    return image;
}

CxImage CxImage::copyOf(const Raster& source) {
    CxImage image = like(source, source.width, source.height);
    std::copy_n(source.pixels, source.size(), image.pixels_);
    return image;
}

CxImage CxImage::bilevel(int width, int height) {
    CxImage image(width, height, 1);
    image.setGrayPalette(2);
    return image;
}

void CxImage::setPalette(woxImgPaletteSpan colors) {
    std::copy_n(colors.begin(), std::min(colors.size(), palette_.size()), palette_.begin());
}

void CxImage::setGrayPalette(int levels) {
    setPalette(woxImgDIBUtils::getGrayColorTable(levels, true));
}

void CxImage::setResolution(int xDpi, int yDpi) {
    raster_.xDpi = xDpi;
    raster_.yDpi = yDpi;
}

woxImgDIBPtr CxImage::releaseBitmap() && {
    bitmap_->setPalette(palette_);
    bitmap_->header().biXPelsPerMeter = woxImgUtils::toPixelsPerMeter(raster_.xDpi);
    bitmap_->header().biYPelsPerMeter = woxImgUtils::toPixelsPerMeter(raster_.yDpi);
    pixels_ = nullptr;
    raster_.pixels = nullptr;
    return std::move(bitmap_);
}

}  // namespace wox::kit
