#include "deplibs/wox/libimage/Converter/woxImgTransformer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/Decoder/woxImgBitmapInfo.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitGeometry.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace kit = wox::kit;

namespace {

constexpr const char* kClass = "woxImgTransformer";

bool isFlippable(const _woxImgDIB& dib) {
    return kit::isKnownDepth(dib.bitCount()) && dib.rowLength() > 0;
}

bool isEditable(const _woxImgDIB& dib) {
    return dib.bitCount() == 1 || dib.bitCount() == 8 || dib.bitCount() == 24;
}

bool isCroppable(const _woxImgDIB& dib) {
    return isEditable(dib) || dib.bitCount() == 4;
}

/// The first and the last position, in order and inside the length.
std::pair<long, long> rangeWithin(long from, long to, long length) {
    return std::minmax({std::clamp(from, 0L, length - 1), std::clamp(to, 0L, length - 1)});
}

/// Fills `target` with `count` bits from bit `first` of `source` on, and zeros behind them.
void copyBits(woxByteSpan source, size_t first, size_t count, std::span<uint8_t> target) {
    source = source.subspan(first / 8);
    const size_t shift = first % 8;
    for (size_t i = 0; i < target.size(); ++i) {
        const uint8_t next = i + 1 < source.size() ? source[i + 1] : 0;
        target[i] = static_cast<uint8_t>(source[i] << shift | next >> (8 - shift));
    }
    if (count % 8 != 0) target.back() &= 0xFF << (8 - count % 8);
}

/// Which pixels of row `y` the mask protects, one byte each; beyond the mask, none.
void readMaskRow(const _woxImgDIB* mask, int y, woxBytes& kept) {
    std::ranges::fill(kept, 0);
    if (!mask || y >= mask->height() || woxImgDIBUtils::getDIBNumColors(mask->bitCount()) == 0) return;
    const int width = std::min(mask->width(), static_cast<int>(kept.size()));
    kit::unpackIndexes(mask->row(y).data(), width, mask->bitCount(), kept.data());
}

void mixBits(_woxImgDIB& dib, const _woxImgDIB* mask, bool paintOnes) {
    const auto width = static_cast<size_t>(dib.width());
    woxBytes keptPixels(width);
    woxBytes kept(dib.rowLength());
    for (int y = 0; width > 0 && y < dib.height(); ++y) {
        if (mask && mask->bitCount() == 1 && mask->width() >= dib.width() && y < mask->height()) {
            std::copy_n(mask->row(y).begin(), kept.size(), kept.begin());
        } else {
            readMaskRow(mask, y, keptPixels);
            for (uint8_t& pixel : keptPixels) pixel = pixel != 0;
            kit::packIndexes(keptPixels.data(), dib.width(), 1, kept.data());
        }
        if (width % 8 != 0) kept.back() |= 0xFF >> width % 8;

        const std::span<uint8_t> row = dib.row(y);
        for (size_t i = 0; i < row.size(); ++i) row[i] = paintOnes ? row[i] | ~kept[i] : row[i] & kept[i];
    }
}

int mixBytes(_woxImgDIB& dib, const _woxImgDIB& mask, woxByteSpan paint) {
    const int height = std::min(dib.height(), mask.height());
    woxBytes kept(std::min(dib.width(), mask.width()));
    for (int y = 0; y < height; ++y) {
        readMaskRow(&mask, y, kept);
        uint8_t* row = dib.row(y).data();
        for (size_t x = 0; x < kept.size(); ++x) {
            if (kept[x] == 0) std::ranges::copy(paint, row + x * paint.size());
        }
    }
    return height;
}

/// How a requested filter is carried out and logged.
struct ResizeMethod {
    WOXIMG_IPM filter;
    const char* name;
    const char* call;
};

ResizeMethod methodFor(WOXIMG_IPM filter) {
    using enum WOXIMG_IPM;
    if (filter == Bilinear) return {Bilinear, "BILINEAR", "Resample"};
    if (filter == NearestNeighbour) return {NearestNeighbour, "NEAREST NEIGHBOUR", "Resample"};
    if (filter == NearestPixel) return {NearestNeighbour, "NEAREST PIXEL", "Resample"};
    if (filter >= BSpline && filter <= Catrom) return {filter, woxImgUtils::getFilterName(filter), "Resample2"};
    return {BSpline, "(null)", "Resample2"};
}

/// Null when the kit fails.
template <typename Operation>
woxImgDIBPtr attempt(const Operation& operation) try {
    return woxImgTransformer::createDIBImage(operation());
} catch (const kit::Error&) {
    return nullptr;
} catch (const std::bad_alloc&) {
    return nullptr;
}

}  // namespace

int woxImgTransformer::flip(_woxImgDIB* dib, const woxImgParams* parameters) {
    imgTrace(kClass, "flip");
    if (!dib) return kNoBitmap;
    const auto both = [dib](auto first, auto second) {
        const int result = first(dib);
        return result < 0 ? result : second(dib);
    };
    switch (parameters ? woxImgFlip{(*parameters)[WOXIMG_PARAM::FlipImage].asByte()} : woxImgFlip::None) {
    case woxImgFlip::None: return kFlipped;
    case woxImgFlip::Vertical: return flipVertical(dib);
    case woxImgFlip::Horizontal: return flipHorizontal(dib);
    case woxImgFlip::VerticalThenHorizontal: return both(flipVertical, flipHorizontal);
    case woxImgFlip::HorizontalThenVertical: return both(flipHorizontal, flipVertical);
    }
    return kUnknownFlip;
}

int woxImgTransformer::flipVertical(_woxImgDIB* dib) {
    imgTrace(kClass, "flipVertical");
    if (!dib) return kNoBitmap;
    if (!isFlippable(*dib)) return kNotHandled;
    for (int y = 0; y < dib->height() / 2; ++y) std::ranges::swap_ranges(dib->row(y), dib->row(dib->height() - 1 - y));
    return kFlipped;
}

int woxImgTransformer::flipHorizontal(_woxImgDIB* dib) {
    imgTrace(kClass, "flipHorizontal");
    if (!dib) return kNoBitmap;
    if (!isFlippable(*dib)) return kNotHandled;
    for (int y = 0; y < dib->height(); ++y) kit::mirrorRow(dib->row(y).data(), dib->width(), dib->bitCount());
    return kFlipped;
}

woxImgDIBPtr woxImgTransformer::crop(const _woxImgDIB* dib, long left, long top, long right, long bottom) {
    imgTrace(kClass, "crop");
    if (!dib) return nullptr;
    const int bits = dib->bitCount();
    if (!isCroppable(*dib)) throwImgError(woxImgMsg::UnsupportedCropDepth, bits);
    if (dib->width() <= 0 || dib->height() <= 0) return nullptr;

    const auto [firstColumn, lastColumn] = rangeWithin(left, right, dib->width());
    const auto [firstRow, lastRow] = rangeWithin(top, bottom, dib->height());
    const long width = lastColumn - firstColumn + 1;
    // The bitmap's own width: columns added to fill the last byte of a row would show as pixels.
    woxImgDIBPtr result = woxImgDIBUtils::createDIB(
        width, lastRow - firstRow + 1, bits, woxImgUtils::toDotsPerInch(dib->header().biXPelsPerMeter),
        woxImgUtils::toDotsPerInch(dib->header().biYPelsPerMeter), {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
    if (dib->hasPalette()) result->setPalette(dib->palette());

    for (int y = 0; y < result->height(); ++y) {
        const woxByteSpan row = dib->row(firstRow + y);
        if (bits < 8) {
            copyBits(row, static_cast<size_t>(firstColumn * bits), static_cast<size_t>(width * bits), result->row(y));
        } else {
            std::ranges::copy(row.subspan(firstColumn * bits / 8, result->rowLength()), result->row(y).begin());
        }
    }
    return result;
}

int woxImgTransformer::transparentMix(_woxImgDIB* dib, const _woxImgDIB* mask, unsigned long color) {
    imgTrace(kClass, "transparentMix");
    if (!dib) return 0;
    if (!isEditable(*dib)) throwImgError(woxImgMsg::UnsupportedMixDepth, dib->bitCount());

    woxBytes paint;
    if (dib->bitCount() == 24) {
        appendLittleEndian<kit::kRgbSize>(paint, color);
    } else {
        paint.push_back(static_cast<uint8_t>(woxImgDIBUtils::getColorTableIndex(dib, color)));
    }
    if (dib->bitCount() != 1) return mask ? mixBytes(*dib, *mask, paint) : 0;
    mixBits(*dib, mask, paint.front() != 0);
    return dib->height();
}

woxImgDIBPtr woxImgTransformer::resize(const char* name, const _woxImgDIB* dib, int width, int height,
                                       WOXIMG_IPM filter, WOXIM_OFM) {
    imgTrace(kClass, "resize");
    if (!dib || width <= 0 || height <= 0) return nullptr;
    if (!name) name = "(null)";
    const ResizeMethod method = methodFor(filter);

    const timeb start = woxImgUtils::getCurrentTime();
    woxImgDIBPtr result = attempt([&] { return kit::resample(kit::rasterOf(*dib), width, height, method.filter); });
    imgLogDebug("\tImage %s %s. BPP=%d, Size=%d, %d, Resize=%d, %d, Filter=%s (%d), APIUsed=%s TimeElapsed: %ld(ms)\n",
                name, result ? "resized successfully" : "resize failed", dib->bitCount(), dib->width(), dib->height(),
                width, height, method.name, toNumber(method.filter), method.call,
                woxImgUtils::getTimeDifference(start, woxImgUtils::getCurrentTime()));
    if (!result) {
        imgLogError("\nError! Image resize failed. Image Name=>%s, NewWidth=%d, NewHeight=%d, ResizeFilter=%s", name,
                    width, height, method.name);
        throwImgError(woxImgMsg::ResizeFailed, name, width, height, method.name);
    }
    result->header().biXPelsPerMeter = dib->header().biXPelsPerMeter;
    result->header().biYPelsPerMeter = dib->header().biYPelsPerMeter;
    return result;
}

woxImgDIBPtr woxImgTransformer::rotate(const _woxImgDIB* dib, int angle, WOXIMG_IPM filter) {
    if (filter == WOXIMG_IPM::None && angle != 90 && angle != 180 && angle != 270) angle = 0;
    woxImgDIBPtr result = dib ? attempt([&] { return kit::rotate(kit::rasterOf(*dib), angle, filter); }) : nullptr;
    if (!result) throwImgError(woxImgMsg::RotationFailed);
    return result;
}

woxImgDIBPtr woxImgTransformer::createDIBImage(kit::CxImage image) {
    woxImgDIBPtr dib = std::move(image).releaseBitmap();
    if (dib->bitCount() == 1) {
        for (int y = 0; y < dib->height(); ++y) {
            kit::fillPaddingBits(dib->row(y).data(), dib->width(), isBlack(dib->palette().front()));
        }
    }
    return dib;
}
