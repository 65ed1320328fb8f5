#include <algorithm>
#include <string>

#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSaving.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"

using EncodeType = WOXIMG_ENCODETYPE;

int woxImageObject::saveAs(const char* fileName, const char* format, const _FormatParameters* parameters) {
    if (!fileName) return kNoFileName;
    if (!format) format = "png";
    const char* name = getImgName();
    if (parameters) {
        logLine(LogFlag::General, "saveAs: Image=%s Filename=%s Format=%s Params: Quality=%d Resize: W=%d H=%d",
                orEmpty(name), fileName, format, parameters->quality, parameters->width, parameters->height);
    } else {
        logLine(LogFlag::General, "saveAs: Image=%s Filename=%s Format=%s", orEmpty(name), fileName, format);
    }

    const EncodeType type = saveTypeOf(format);
    try {
        const auto processor = getImgProcessor();
        setUpForSaving(*processor, type);
        if (parameters) applySaveRequest(*processor, *parameters, type, "Image", name);
        processor->encode(savePathOf(fileName).c_str(), type);
        saveFailure_.reset();
        return kSaved;
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        const char* reason = error->getExceptionMessage();
        saveFailure_ = reason;
        if (name) {
            logLine(LogFlag::General, "Error! Unable to save image (%s) as %s, Reason: %s", name, format, reason);
        } else {
            logLine(LogFlag::General, "Error! Unable to save image as %s, Reason: %s", format, reason);
        }
        return kNotEncoded;
    }
}

void woxImageObject::setUpForSaving(woxImgProcessor& processor, WOXIMG_ENCODETYPE type) const {
    using enum WOXIMG_PARAM;
    processor.setParameter(IgnoreDecompressionError, int{ignoresImageErrors()});
    processor.setParameter(SwapRgbToBgr, int{needsRedBlueSwap(type)});
    processor.setParameter(Photometric, isFileImage() ? processor.getInfo()->photometric : photometric_);
    processor.setParameter(DecodePaletteAsRgb, int{processor.getInfo()->bitsPerPixel == 1});
    processor.setParameter(ColorSpace, rgbOrGray());
    fitColorsToSaveType(processor, type);
    useUnitsAsMissingResolution(processor);
    if (hasJPEGQuality(type)) processor.setParameter(JpegQuality, theIni().getJPEGQuality());
}

bool woxImageObject::isPassable(OutputFormat outputFormat, WOXIMG_ENCODETYPE type, bool anyDepth) const {
    using Compression = WOXIMG_COMPRESSION;
    static constexpr struct {
        OutputFormat format;
        Compression compression;
        EncodeType type;
    } kPassable[] = {
        {OutputFormat::JPEG, Compression::Jpeg, EncodeType::Jpeg},
        {OutputFormat::TIFF, Compression::G3_1D, EncodeType::TiffG3_1D},
        {OutputFormat::TIFF, Compression::G3_2D, EncodeType::TiffG3_2D},
        {OutputFormat::TIFF, Compression::G4, EncodeType::TiffG4},
        {OutputFormat::TIFF, Compression::Jpeg, EncodeType::TiffJpeg},
        {OutputFormat::TIFF, Compression::Lzw, EncodeType::TiffLzw},
    };
    if (compressed_.bytes.empty() || !compressed_.info) return false;
    const _woxImgInfo& info = *compressed_.info;
    if (info.compression == Compression::Jpeg && !anyDepth && info.bitsPerPixel != 8) return false;
    return std::ranges::any_of(kPassable, [&](const auto& row) {
        return row.format == outputFormat && row.compression == info.compression && row.type == type;
    });
}
