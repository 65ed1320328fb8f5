#include "core/DataStructures/Image/woxImageSupport.h"

#include <algorithm>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/libimage/General/woxImgMessages.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

void throwImageLibraryError(woxImgException* caught) {
    const woxImgExceptionPtr error(caught);
    throwMessage(ErrorId::ImageLibraryMessage, error->getExceptionMessage());
}

void throwMissingImageData() {
    throwMessage(ErrorId::ImageLibraryMessage, achImgLibErrorMsg[static_cast<int>(woxImgMsg::SourceBufferEmpty)]);
}

namespace {
constexpr ErrorId kImageFailures[] = {ErrorId::ImageLibraryMessage, ErrorId::EmptyImageBuffer,
                                      ErrorId::UnsupportedMaskCompression, ErrorId::UnsupportedImageCompression,
                                      ErrorId::UnsupportedBitsPerPixel};
}  // namespace

bool isImageFailure(const woxException& error) {
    return std::ranges::any_of(kImageFailures, [&](ErrorId id) { return error.is(id); });
}

woxImageFailureReport::woxImageFailureReport() : woxReportedErrors(kImageFailures) {}

void reportUndrawnPicture(const char* kind, const char* name, const woxException& error) {
    theResources().countUndrawnObject();
    warnLineAndLog(LogFlag::General, "Warning! %s %s not drawn: %s", kind, orEmpty(name), orEmpty(error.getExcMsg()));
}

bool ignoresImageErrors(const woxIni& settings) {
    return settings.isCustomer(switches::kIgnoreImageError) || settings.isIgnoreImageDecompErrorEnabled();
}

WOXIMG_COLORSPACE rgbOrGray(const woxIni& settings) {
    return settings.isColor() ? WOXIMG_COLORSPACE::Rgb : WOXIMG_COLORSPACE::GrayScale;
}

void setResolution(woxImgProcessor& processor, int x, int y) {
    processor.setParameter(WOXIMG_PARAM::XResolution, x);
    processor.setParameter(WOXIMG_PARAM::YResolution, y);
}

WOXIMG_IPM resizeFilterFor(const woxIni& settings, tagSIZE from, tagSIZE to) {
    return to.cx < from.cx && to.cy < from.cy ? settings.getShrinkResizeFilter() : settings.getStretchResizeFilter();
}

void describeDepth(_woxImgInfo& info, int bitsPerPixel) {
    info.bitsPerPixel = bitsPerPixel;
    info.samplesPerPixel = std::max(bitsPerPixel / 8, 1);
    info.bitsPerSample = bitsPerPixel / info.samplesPerPixel;
}

void describeRows(_woxImgInfo& info, const _woxImgDIB& bitmap) {
    info.compression = WOXIMG_COMPRESSION::Uncompressed;
    info.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    info.width = bitmap.width();
    info.codedWidth = 0;
    info.height = bitmap.height();
    describeDepth(info, bitmap.bitCount());
}

void uprightInks(const _woxImgInfo& decoded, _woxImgDIB& bitmap) {
    constexpr int kInkBits = 32;
    if (decoded.imageType != WOXIMG_IMGTYPE::Jpeg || decoded.photometric != WOXIMG_PHOTOMETRIC::BlackIsZero ||
        bitmap.bitCount() != kInkBits)
        return;
    woxImgUtils::inverseBytes(bitmap.pixels());
}

_woxImgInfo describeBilevelRows(long width, long height, int resolution) {
    _woxImgInfo info;
    info.imageType = WOXIMG_IMGTYPE::Raw;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bandCount = 0;
    info.xResolution = info.yResolution = resolution;
    info.colorCount = 2;
    info.relativeResolution = 0;
    info.predictor = 0;
    return info;
}

woxBytes copyRows(const _woxImgDIB& bitmap) {
    return {bitmap.pixels().begin(), bitmap.pixels().end()};
}

std::unique_ptr<woxImgProcessor> openImageData(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette) {
    using enum WOXIMG_IMGTYPE;
    switch (info.imageType) {
    case Jpeg:
    case Ioca:
    case Dib:
    case Bmp:
    case Png:
    case Pcx:
    case Gif: return std::make_unique<woxImgProcessor>(data);
    default: return std::make_unique<woxImgProcessor>(&info, data, palette);
    }
}

void requireBitmapDepth(const _woxImgInfo& info) {
    const int bits = info.bitsPerPixel;
    if (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) return;
    throwMessage(ErrorId::UnsupportedBitsPerPixel, bits, woxImgProcessor::getCompressionName(info.compression));
}

woxImgDIBPtr downSample(const woxIni& settings, woxImgProcessor& processor, woxMappingOption mapping, const char* name,
                        const char* subject) {
    constexpr int kBilevelLimit = 450;
    constexpr int kDeepLimit = 225;
    if (mapping == woxMappingOption::PositionAndTrim || mapping == woxMappingOption::ReplicateAndTrim ||
        !settings.isCustomer(switches::kDownSampleImage)) {
        return nullptr;
    }
    const _woxImgInfo info = *processor.getInfo();
    if (std::max(info.width, info.height) <= (info.bitsPerPixel == 1 ? kBilevelLimit : kDeepLimit)) return nullptr;

    const WOXIMG_IPM filter = settings.getShrinkResizeFilter();
    processor.setParameter(WOXIMG_PARAM::ResizeFilter, filter);
    woxImgDIBPtr halved = processor.resize(name, info.width / 2, info.height / 2);
    if (theLog().isLevelAll()) {
        theLog().log("\nDown sampling image %s from (%d,%d) to (%d,%d) size using filter %s: %s", subject, info.width,
                     info.height, info.width / 2, info.height / 2, woxImgUtils::getResizeFilterName(filter),
                     halved ? "Done" : "Failed");
    }
    return halved;
}

_woxImgInfo* bilevelMaskOf(woxImgProcessor& processor, int defaultResolution) {
    _woxImgInfo* mask = processor.getMaskInfo();
    if (!mask) return nullptr;
    if (mask->bitsPerPixel != 1) {
        warnLineAndLog(LogFlag::Detail, "Warning! Image Mask with %d Bits/Pixel not supported", mask->bitsPerPixel);
        return nullptr;
    }
    if (mask->xResolution == 0) mask->xResolution = mask->yResolution = defaultResolution;
    return mask;
}
