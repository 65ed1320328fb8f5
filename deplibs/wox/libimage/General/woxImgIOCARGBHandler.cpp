#include "deplibs/wox/libimage/General/woxImgIOCARGBHandler.h"

#include <algorithm>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOCAPlanes.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kClass = "woxImgIOCARGBHandler";
constexpr const char* kModel = "RGB";

bool isGray(WOXIMG_COLORSPACE colorSpace) {
    if (colorSpace != WOXIMG_COLORSPACE::GrayScale && colorSpace != WOXIMG_COLORSPACE::Rgb) {
        throwImgError(woxImgMsg::CannotConvertPlanes, kModel, woxImgUtils::getColorSpaceName(colorSpace));
    }
    return colorSpace == WOXIMG_COLORSPACE::GrayScale;
}

}  // namespace

woxImgIOCARGBHandler::woxImgIOCARGBHandler(woxImgIOStream* stream) : stream_(stream) {
    imgTrace(kClass, kClass);
}

void woxImgIOCARGBHandler::setSource(const _woxImgInfo* info, woxByteSpan red, woxByteSpan green, woxByteSpan blue) {
    imgTrace(kClass, "setSource");
    info_ = info;
    planes_ = {red, green, blue};
}

void woxImgIOCARGBHandler::convert(WOXIMG_ENCODETYPE type, const woxImgParams* parameters) {
    imgTrace(kClass, "convert");
    if (std::ranges::any_of(planes_, &woxByteSpan::empty)) throwImgError(woxImgMsg::RgbPlaneIsNull);
    if (!info_) throwImgError(woxImgMsg::InfoIsNull);
    if (!parameters) throwImgError(woxImgMsg::ParametersAreNull);
    // YCbCr is the JPEG encoder's to make, from RGB rows.
    const WOXIMG_COLORSPACE colorSpace =
        parameters->colorSpace() == WOXIMG_COLORSPACE::YCbCr ? WOXIMG_COLORSPACE::Rgb : parameters->colorSpace();
    const bool gray = isGray(colorSpace);
    _woxImgInfo output = *info_;
    output.bitsPerPixel = gray ? 8 : 24;

    woxImgIOCAPlane planes[] = {
        {{kModel, "Red", "r", false}, *info_, planes_[0], *parameters},
        {{kModel, "Green", "g", false}, *info_, planes_[1], *parameters},
        {{kModel, "Blue", "b", false}, *info_, planes_[2], *parameters},
    };
    const auto combine = [&](const uint8_t* const* rows, uint8_t* out) {
        convertLine(info_->width, colorSpace, rows[0], rows[1], rows[2], out);
    };
    const woxImgIOCAPlane& red = planes[0];
    const woxImgPalette palette = gray ? woxImgDIBUtils::getGrayColorTable(256, true) : woxImgPalette();
    encodeIOCAPlanes(planes, red, combine, output, palette, type, *parameters, stream_);
}

void woxImgIOCARGBHandler::convertLine(unsigned width, WOXIMG_COLORSPACE colorSpace, const uint8_t* red,
                                       const uint8_t* green, const uint8_t* blue, uint8_t* out) {
    imgTrace(kClass, "convertLine");
    if (isGray(colorSpace)) {
        for (unsigned x = 0; x < width; ++x) out[x] = woxImgUtils::rgb2gs(red[x], green[x], blue[x]);
        return;
    }
    for (unsigned x = 0; x < width; ++x) {
        *out++ = red[x];
        *out++ = green[x];
        *out++ = blue[x];
    }
}
