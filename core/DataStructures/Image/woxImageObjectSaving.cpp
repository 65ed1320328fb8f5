#include <algorithm>
#include <string>
#include <string_view>

#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "core/General/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using EncodeType = WOXIMG_ENCODETYPE;

struct SaveFormat {
    std::string_view name;
    EncodeType type;
};

constexpr SaveFormat kFormats[] = {
    {"png", EncodeType::Png},        {"jpeg", EncodeType::Jpeg},  {"jpg", EncodeType::Jpeg},
    {"tiff", EncodeType::TiffG4},    {"tif", EncodeType::TiffG4}, {"gif", EncodeType::Gif},
    {"pcx", EncodeType::Pcx},        {"bmp", EncodeType::Bmp},    {"dib", EncodeType::Dib},
    {"afp", EncodeType::AfpOverlay},
};

constexpr SaveFormat kTIFFOptions[] = {
    {"uncompressed", EncodeType::TiffUncompressed},
    {"g3", EncodeType::TiffG3_1D},
    {"lzw", EncodeType::TiffLzw},
    {"jpeg", EncodeType::TiffJpeg},
    {"jpg", EncodeType::TiffJpeg},
};

std::optional<EncodeType> lookUp(std::span<const SaveFormat> table, std::string_view name) {
    for (const SaveFormat& format : table) {
        if (equalsIgnoringCase(format.name, name)) return format.type;
    }
    return std::nullopt;
}

EncodeType encodeTypeOf(const char* format) {
    const std::string_view text = format;
    const size_t colon = text.find(':', 1);
    const std::optional<EncodeType> type = lookUp(kFormats, text.substr(0, colon));
    if (!type) logLine(LogFlag::General, "Warning! Unsupported format (%s) to save, using default (png)", format);
    if (type == EncodeType::TiffG4 && colon != std::string_view::npos) {
        return lookUp(kTIFFOptions, text.substr(colon + 1)).value_or(*type);
    }
    return type.value_or(EncodeType::Png);
}

bool isJPEG(EncodeType type) {
    return type == EncodeType::Jpeg || type == EncodeType::TiffJpeg;
}

std::string targetPath(const char* fileName) {
    if (woxUtils::isAbsolutePath(fileName)) return fileName;
    std::string directory = orEmpty(theIni().getOutputFilePath());
    return woxUtils::checkAndAddSlash(directory) + fileName;
}

void applyRequest(woxImgProcessor& processor, const _FormatParameters& request, EncodeType type, const char* name) {
    if (isJPEG(type) && request.quality >= 1 && request.quality <= 100) {
        processor.setParameter(WOXIMG_PARAM::JpegQuality, request.quality);
    }
    const tagSIZE from = sizeOf(*processor.getInfo());
    const tagSIZE to{request.width > 0 ? request.width : from.cx, request.height > 0 ? request.height : from.cy};
    if (to == from) return;

    processor.setParameter(WOXIMG_PARAM::ResizeFilter, resizeFilterFor(from, to));
    logLine(LogFlag::General, "saveAs: Image=%s Scaling %s image from (%ld, %ld) size to (%ld, %ld) size ", name,
            to.cx < from.cx && to.cy < from.cy ? "down" : "up", from.cx, from.cy, to.cx, to.cy);
    if (to.cx != from.cx) processor.setParameter(WOXIMG_PARAM::ResizeWidth, request.width);
    if (to.cy != from.cy) processor.setParameter(WOXIMG_PARAM::ResizeHeight, request.height);
}

}  // namespace

int woxImageObject::saveAs(const char* fileName, const char* format, const _FormatParameters* parameters) {
    if (!fileName) return kNoFileName;
    if (!format) format = "png";
    const char* name = getImgName();
    if (parameters) {
        logLine(LogFlag::General, "saveAs: Image=%s Filename=%s Format=%s Params: Quality=%d Resize: W=%d H=%d", name,
                fileName, format, parameters->quality, parameters->width, parameters->height);
    } else {
        logLine(LogFlag::General, "saveAs: Image=%s Filename=%s Format=%s", name, fileName, format);
    }

    const EncodeType type = encodeTypeOf(format);
    try {
        const auto processor = getImgProcessor();
        setUpForSaving(*processor, type);
        if (parameters) applyRequest(*processor, *parameters, type, name);
        processor->encode(targetPath(fileName).c_str(), type);
        return kSaved;
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        const char* reason = error->getExceptionMessage();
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
    const _woxImgInfo& info = *processor.getInfo();
    const bool viaKit =
        type == EncodeType::Png || type == EncodeType::Gif || type == EncodeType::Pcx || type == EncodeType::Bmp;

    processor.setParameter(IgnoreDecompressionError, int{ignoresImageErrors()});
    processor.setParameter(SwapRgbToBgr, int{viaKit});
    processor.setParameter(Photometric, isFileImage() ? info.photometric : photometric_);
    processor.setParameter(ColorSpace, rgbOrGray());
    useUnitsAsMissingResolution(processor);
    // A colour JPEG cannot be made of grey samples either.
    if (info.bitsPerPixel == 1 || (type == EncodeType::Jpeg && info.bitsPerPixel <= 8)) {
        processor.setParameter(DecodePaletteAsRgb, 1);
    }
    if (isJPEG(type)) processor.setParameter(JpegQuality, theIni().getJPEGQuality());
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
