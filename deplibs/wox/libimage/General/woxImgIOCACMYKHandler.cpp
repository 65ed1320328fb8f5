#include "deplibs/wox/libimage/General/woxImgIOCACMYKHandler.h"

#include <iterator>
#include <vector>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOCAPlanes.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kClass = "woxImgIOCACMYKHandler";
constexpr const char* kModel = "CMYK";
constexpr int kBilevelPlanesDepth = 4;
constexpr int kFullQuality = 100;

int outputDepth(int bitsPerPixel, WOXIMG_COLORSPACE colorSpace) {
    const bool bilevel = bitsPerPixel == kBilevelPlanesDepth;
    switch (colorSpace) {
    case WOXIMG_COLORSPACE::GrayScale: return bilevel ? kBilevelPlanesDepth : 8;
    case WOXIMG_COLORSPACE::Rgb:
    case WOXIMG_COLORSPACE::YCbCr: return bilevel ? kBilevelPlanesDepth : 24;
    case WOXIMG_COLORSPACE::Cmyk: return bilevel ? kBilevelPlanesDepth : 32;
    default: throwImgError(woxImgMsg::CannotConvertPlanes, kModel, woxImgUtils::getColorSpaceName(colorSpace));
    }
}

woxImgPalette paletteFor(int depth, WOXIMG_COLORSPACE colorSpace) {
    if (depth == 8) return woxImgDIBUtils::getGrayColorTable(256, true);
    if (depth != kBilevelPlanesDepth) return {};
    const bool colored = colorSpace == WOXIMG_COLORSPACE::Rgb || colorSpace == WOXIMG_COLORSPACE::YCbCr;
    return colored ? woxImgDIBUtils::getRGBColorTableFor4BPPCMYK() : woxImgDIBUtils::getGSColorTableFor4BPPCMYK();
}

/// JPEG and IOCA have no palette for the 16 mixtures of one-bit inks.
bool needsWholeSamples(WOXIMG_ENCODETYPE type) {
    using enum WOXIMG_ENCODETYPE;
    return type == Jpeg || type == Ioca || type == IocaJpeg;
}

void spreadToSamples(const uint8_t* bits, woxBytes& samples) {
    for (size_t x = 0; x < samples.size(); ++x) samples[x] = bits[x / 8] & 0x80 >> x % 8 ? 255 : 0;
}

/// Moves each bit of a byte to the bottom of a nibble of its own.
constexpr uint32_t spreadBits(uint32_t bits) {
    bits = (bits | bits << 12) & 0x000F000F;
    bits = (bits | bits << 6) & 0x03030303;
    return (bits | bits << 3) & 0x11111111;
}

void combineBilevel(unsigned width, const uint8_t* c, const uint8_t* m, const uint8_t* y, const uint8_t* k,
                    uint8_t* out) {
    const auto eightPixels = [&](size_t i) {
        return spreadBits(c[i]) << 3 | spreadBits(m[i]) << 2 | spreadBits(y[i]) << 1 | spreadBits(k[i]);
    };
    const size_t wholeBytes = width / 8;
    for (size_t i = 0; i < wholeBytes; ++i, out += 4) storeBigEndian<4>(out, eightPixels(i));

    const unsigned rest = width % 8;
    if (rest == 0) return;
    uint32_t pixels = eightPixels(wholeBytes) & ~(UINT32_MAX >> 4 * rest);
    for (unsigned x = 0; x < rest; x += 2, pixels <<= 8) *out++ = static_cast<uint8_t>(pixels >> 24);
}

}  // namespace

woxImgIOCACMYKHandler::woxImgIOCACMYKHandler(woxImgIOStream* stream) : stream_(stream) {
    imgTrace(kClass, kClass);
}

void woxImgIOCACMYKHandler::setSource(const _woxImgInfo* info, woxByteSpan cyan, woxByteSpan magenta,
                                      woxByteSpan yellow, woxByteSpan black) {
    imgTrace(kClass, "setSource");
    info_ = info;
    planes_ = {cyan, magenta, yellow, black};
}

void woxImgIOCACMYKHandler::convert(WOXIMG_ENCODETYPE type, const woxImgParams* parameters) {
    imgTrace(kClass, "convert");
    if (!info_) throwImgError(woxImgMsg::InfoIsNull);
    if (!parameters) throwImgError(woxImgMsg::ParametersAreNull);
    const WOXIMG_COLORSPACE colorSpace = parameters->colorSpace();
    _woxImgInfo output = *info_;
    const bool spreads = info_->bitsPerPixel == kBilevelPlanesDepth && needsWholeSamples(type);
    const int inkDepth = spreads ? 32 : info_->bitsPerPixel;
    output.bitsPerPixel = outputDepth(inkDepth, colorSpace);

    woxImgIOCAPlane planes[] = {
        {{kModel, "Cyan", "c", true}, *info_, planes_[0], *parameters},
        {{kModel, "Magenta", "m", true}, *info_, planes_[1], *parameters},
        {{kModel, "Yellow", "y", true}, *info_, planes_[2], *parameters},
        {{kModel, "Black", "k", true}, *info_, planes_[3], *parameters},
    };
    if (info_->bitsPerPixel != kBilevelPlanesDepth && parameters->getInt(WOXIMG_PARAM::JpegQuality) < kFullQuality) {
        for (woxImgIOCAPlane& plane : planes) plane.reduceQuality(*parameters);
    }

    std::vector samples(std::size(planes), woxBytes(spreads ? info_->width : 0));
    const auto combine = [&](const uint8_t* const* rows, uint8_t* out) {
        const auto ink = [&](size_t plane) -> const uint8_t* {
            if (!spreads) return rows[plane];
            spreadToSamples(rows[plane], samples[plane]);
            return samples[plane].data();
        };
        convertLine(info_->width, inkDepth, colorSpace, ink(0), ink(1), ink(2), ink(3), out);
    };
    const woxImgIOCAPlane& black = planes[3];
    encodeIOCAPlanes(planes, black, combine, output, paletteFor(output.bitsPerPixel, colorSpace), type, *parameters,
                     stream_);
}

void woxImgIOCACMYKHandler::convertLine(unsigned width, int bitsPerPixel, WOXIMG_COLORSPACE colorSpace,
                                        const uint8_t* cyan, const uint8_t* magenta, const uint8_t* yellow,
                                        const uint8_t* black, uint8_t* out) {
    imgTrace(kClass, "convertLine");
    const int depth = outputDepth(bitsPerPixel, colorSpace);
    if (!cyan || !magenta || !yellow || !black || !out) throwImgError(woxImgMsg::CmykBufferIsNull);

    switch (depth) {
    case kBilevelPlanesDepth: return combineBilevel(width, cyan, magenta, yellow, black, out);
    case 8:
        for (unsigned x = 0; x < width; ++x) out[x] = woxImgUtils::cmyk2gs(cyan[x], magenta[x], yellow[x], black[x]);
        return;
    case 24:
        for (unsigned x = 0; x < width; ++x) {
            const _woxRGBTRIPLE color = woxImgUtils::cmyk2rgb(cyan[x], magenta[x], yellow[x], black[x]);
            *out++ = color.red;
            *out++ = color.green;
            *out++ = color.blue;
        }
        return;
    default:
        for (unsigned x = 0; x < width; ++x) {
            *out++ = cyan[x];
            *out++ = magenta[x];
            *out++ = yellow[x];
            *out++ = black[x];
        }
    }
}
