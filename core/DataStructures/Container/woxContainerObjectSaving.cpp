// Saving the image of a container as a file, for scripts.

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
        const std::unique_ptr<woxImgProcessor> processor = openData();
        if (!processor) return kNotSaved;
        prepareDecoding(*processor);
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
