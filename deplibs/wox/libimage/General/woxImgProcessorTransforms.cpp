#include <cstring>
#include <optional>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Converter/woxImgColorUtils.h"
#include "deplibs/wox/libimage/Converter/woxImgConverters.h"
#include "deplibs/wox/libimage/Converter/woxImgGrayscaleConverter.h"
#include "deplibs/wox/libimage/Converter/woxImgTransformer.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

constexpr size_t kMaxDebugPathLength = 511;

template <typename Converter>
woxImgDIBPtr convertWith(const _woxImgDIB* dib, const woxImgParams& parameters) {
    Converter converter;
    converter.initialize(&parameters);
    woxImgDIBPtr converted = converter.convert(dib, &parameters);
    converter.finalize();
    return converted;
}

void writeResizeDebugFile(const char* name, const _woxImgDIB& dib) {
    const std::string file = formatText("%s_resize.dib", orEmpty(name));
    const size_t pathLength = std::strlen(orEmpty(woxImgProcessor::getTempPath())) + file.size();
    if (pathLength <= kMaxDebugPathLength) imgWriteDebugFile(file, dib.block());
}

}  // namespace

woxImgDIBPtr woxImgProcessor::convertToGrayscale() {
    // A bitmap in memory whose rows decoding would only copy turns grey where it lies.
    if (auto* stored = dynamic_cast<woxImgDIBDecoder*>(decoder_.get()); stored && !stored->getDIBBuffer()) {
        if (const std::optional<wox::kit::Raster> rows = stored->storedRows(&parameters_)) {
            return woxImgGrayscaleConverter(&parameters_).convert(*rows);
        }
    }
    return convertToGrayscale(getDIBData(), &parameters_);
}

woxImgDIBPtr woxImgProcessor::convertToGrayscale(const _woxImgDIB* dib, const woxImgParams* parameters) {
    return dib ? woxImgGrayscaleConverter(parameters).convert(dib) : nullptr;
}

woxImgDIBPtr woxImgProcessor::crop(const _woxImgDIB* dib, long left, long top, long right, long bottom) {
    imgTrace(kClass, "crop");
    return dib ? woxImgTransformer::crop(dib, left, top, right, bottom) : nullptr;
}

void woxImgProcessor::transparentMix(_woxImgDIB* dib, const _woxImgDIB* mask, unsigned long color) {
    imgTrace(kClass, "transparentMix");
    if (dib && mask) woxImgTransformer::transparentMix(dib, mask, color);
}

void woxImgProcessor::rotate(WOXIMG_ROTATION, WOXIMG_IPM) {
    throwImgError(woxImgMsg::NotImplemented, "rotate()", kClass);
}

woxImgDIBPtr woxImgProcessor::rotateDIB(const _woxImgDIB* dib, WOXIMG_ROTATION rotation, WOXIMG_IPM filter) {
    return dib ? woxImgTransformer::rotate(dib, toNumber(rotation), filter) : nullptr;
}

woxImgDIBPtr woxImgProcessor::rotateFile(const char*, WOXIMG_ROTATION rotation, WOXIMG_IPM filter) {
    return rotateDIB(getDIBData(), rotation, filter);
}

int woxImgProcessor::flip(_woxImgDIB* dib) {
    imgTrace(kClass, "flip");
    if (!dib) return woxImgTransformer::kNoBitmap;
    const int result = woxImgTransformer::flip(dib, &parameters_);
    imgLogDebug("\tFlip (%d) returned %d", getParameterAsByte(WOXIMG_PARAM::FlipImage), result);
    return result;
}

void woxImgProcessor::bitPromote(int) {
    throwImgError(woxImgMsg::NotImplemented, "bitPromote()", kClass);
}

woxImgDIBPtr woxImgProcessor::bitDemote(int bitsPerPixel, WOXIMG_DITHER method) {
    imgTrace(kClass, "bitDemote()");
    if (bitsPerPixel <= 0) return nullptr;
    const int sourceDepth = getInfo()->bitsPerPixel;
    if (sourceDepth <= bitsPerPixel) return nullptr;

    const _woxImgDIB* dib = getDIBData();
    setParameter(WOXIMG_PARAM::DitherMethod, method);
    switch (bitsPerPixel) {
    case 1: {
        const bool skipGray = parameters_.getInt(WOXIMG_PARAM::SkipGrayscaleForDither) != 0;
        return convertWith<woxImg1BPPConverter>(skipGray ? dib : convertToGrayscale().get(), parameters_);
    }
    case 4: return convertWith<woxImg4BPPConverter>(dib, parameters_);
    case 8: return convertWith<woxImg8BPPConverter>(dib, parameters_);
    case 24: return sourceDepth == 48 ? convertWith<woxImg24BPPConverter>(dib, parameters_) : nullptr;
    default: imgLogDebug("Invalid bpp (%d) to decrease image depth", bitsPerPixel); return nullptr;
    }
}

woxImgDIBPtr woxImgProcessor::resize(const char* name, int width, int height) {
    imgTrace(kClass, "resize()");
    return resize(name, getDIBData(), width, height, parameters_.resizeFilter());
}

woxImgDIBPtr woxImgProcessor::resize(const char* name, const _woxImgDIB* dib, int width, int height,
                                     WOXIMG_IPM filter) {
    imgTrace(kClass, "resize()");
    if (!dib) return nullptr;
    woxImgDIBPtr resized = woxImgTransformer::resize(name, dib, width, height, filter, WOXIM_OFM::Default);
    if (resized && imgIsDebugging()) writeResizeDebugFile(name, *resized);
    return resized;
}

woxImgDIBPtr woxImgProcessor::threshold(const _woxImgDIB* dib, uint8_t level) {
    imgTrace(kClass, "threshold");
    if (!dib) return nullptr;
    imgLogDebug("\tApplying threshold (%d) on image", level);
    woxImgDIBPtr result = woxImgColorUtils::threshold(dib, level);
    imgLogDebug(result ? "\tThreshold applied successfully." : "\tApplying Threshold Failed.");
    return result;
}

woxImgDIBPtr woxImgProcessor::adaptiveThreshold(const _woxImgDIB* dib) {
    imgTrace(kClass, "adaptiveThreshold");
    if (!dib) return nullptr;
    imgLogDebug("\tApplying adaptive threshold on image");
    woxImgDIBPtr result = woxImgColorUtils::adaptiveThreshold(dib);
    imgLogDebug(result ? "\tAdaptive Threshold applied successfully." : "\tApplying Adaptive Threshold Failed.");
    return result;
}
