// Saving the image of a container as a file, for scripts.

#include <algorithm>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Container/woxContainerImageEncoding.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxImageSaving.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

namespace {

constexpr int kNoFileName = -1;
constexpr int kNotSaved = -3;

woxImgDIBPtr grayOf(const _woxImgDIB& bitmap, const woxImgParams& parameters) {
    if (bitmap.bitCount() != 32) return woxImgProcessor::convertToGrayscale(&bitmap, &parameters);

    tagBITMAPINFOHEADER header = bitmap.header();
    header.biBitCount = 24;
    header.biSizeImage = header.biSizeImage / 4 * 3;
    _woxImgDIB rgb(header);
    for (int y = 0; y < rgb.height(); ++y) {
        woxImgDIBUtils::convertCMYKtoRGB(bitmap.row(y).data(), rgb.row(y).data(), rgb.width());
    }
    return grayOf(rgb, parameters);
}

void encodeToFile(const woxIni& settings, woxImgProcessor& processor, const char* path, WOXIMG_ENCODETYPE type) {
    using enum WOXIMG_PARAM;
    const _woxImgInfo& input = *processor.getInfo();
    const bool bilevel = input.bitsPerPixel == 1;
    const bool fax = type == WOXIMG_ENCODETYPE::TiffG4 || type == WOXIMG_ENCODETYPE::TiffG3_1D;
    // The fax encoders can reduce grey rows, in which 0 is black, but take no colours.
    const bool viaGray = fax && !bilevel;

    processor.setParameter(SwapRgbToBgr, int{needsRedBlueSwap(type)});
    processor.setParameter(Photometric, bilevel ? input.photometric : WOXIMG_PHOTOMETRIC::BlackIsZero);
    processor.setParameter(DecodePaletteAsRgb, int{!fax && input.bitsPerPixel != 0});
    processor.setParameter(ColorSpace, viaGray ? WOXIMG_COLORSPACE::GrayScale : rgbOrGray(settings));
    if (fax && bilevel) processor.setParameter(ColorSpace, WOXIMG_COLORSPACE::BlackWhite);

    const _woxImgDIB& bitmap = decodeBitmap(processor);
    if (!viaGray) return processor.encode(path, type);
    processor.encode(path, grayOf(bitmap, processor.getParameters()).get(), type);
}

/// A copy of a large picture with no more pixels than its place on a page image shows, with a warning; null when it
/// is saved with all of them.
woxImgDIBPtr reducedForSaving(const woxContainerObject& container, woxImgProcessor& processor) {
    constexpr double kPageImageResolution = 240;
    const _woxImgInfo& info = *processor.getInfo();
    // Its place in the pixels of a page image: its area, or its own size where a page draws it so, whichever is larger.
    const double toPixels = container.getUnitsPerInch() > 0 ? kPageImageResolution / container.getUnitsPerInch() : 1;
    double across = container.getSize().cx * toPixels, down = container.getSize().cy * toPixels;
    if (info.xResolution > 0 && info.yResolution > 0) {
        across = std::max(across, info.width * kPageImageResolution / info.xResolution);
        down = std::max(down, info.height * kPageImageResolution / info.yResolution);
    }
    const int reduction = woxImgDIBUtils::reductionOf(info.width, info.height, across, down);
    // CMYK is saved only as the image library converts it from the picture itself.
    if (reduction < 2 || info.bitsPerPixel > 24) return nullptr;
    // Read at the picture's own depth: its colours are given to the few pixels kept.
    processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 0);
    woxImgDIBPtr reduced = woxImgDIBUtils::reducedCopy(decodeBitmap(processor), reduction);
    warnLineAndLog(LogFlag::General,
                   "Warning! Object container %s of %ld x %ld pixels is drawn with %d x %d, as many as its place on "
                   "the page shows",
                   container.getName() ? container.getName() : "", static_cast<long>(info.width),
                   static_cast<long>(info.height), reduced->width(), reduced->height());
    return reduced;
}

}  // namespace

int woxContainerObject::saveAs(const char* fileName, const char* format, const _FormatParameters* parameters) {
    if (!isImage()) return 0;
    if (!fileName) return kNoFileName;
    const char* const word = format ? format : "png";
    const std::string path = savePathOf(settings_, fileName);

    if (parameters) {
        logLine(LogFlag::General, "saveAs: Container=%s Filename=%s Format=%s Params: Quality=%d Resize: W=%d H=%d",
                name_.orElse(""), path.c_str(), word, parameters->quality, parameters->width, parameters->height);
    } else {
        logLine(LogFlag::General, "saveAs: Container=%s Filename=%s Format=%s", name_.orElse(""), path.c_str(), word);
    }
    const WOXIMG_ENCODETYPE type = saveTypeOf(format);

    try {
        woxImgDIBPtr reduced;  // outlives the processor that reads it
        std::unique_ptr<woxImgProcessor> processor = openData();
        if (!processor) return kNotSaved;
        prepareDecoding(*processor);
        if (!parameters) reduced = reducedForSaving(*this, *processor);
        if (reduced) processor = std::make_unique<woxImgProcessor>(WOXIMG_IMGTYPE::Dib, reduced->block());
        if (hasJPEGQuality(type)) processor->setParameter(WOXIMG_PARAM::JpegQuality, settings_.getJPEGQuality());
        if (parameters) applySaveRequest(settings_, *processor, *parameters, type, "Container", name_.orElse(""));
        encodeToFile(settings_, *processor, path.c_str(), type);
        saveFailure_.reset();
        return 0;
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        saveFailure_ = error->getExceptionMessage();
        const std::string named = name_ ? formatText(" (%s)", name_.get()) : "";
        logLine(LogFlag::General, "Error! Unable to save container%s as %s, Reason: %s", named.c_str(), path.c_str(),
                error->getExceptionMessage());
        return kNotSaved;
    }
}
