#include "core/DataStructures/Image/woxImageSaving.h"

#include <optional>
#include <span>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxGraphicTypes.h"
#include "core/DataStructures/Image/woxImageSupport.h"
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

}  // namespace

bool needsRedBlueSwap(EncodeType type) {
    return type == EncodeType::Png || type == EncodeType::Gif || type == EncodeType::Pcx || type == EncodeType::Bmp;
}

bool hasJPEGQuality(EncodeType type) {
    return type == EncodeType::Jpeg || type == EncodeType::TiffJpeg;
}

EncodeType saveTypeOf(const char* format) {
    if (!format) {
        logLine(LogFlag::General, "Error! Null format to save, using default (png)");
        return EncodeType::Png;
    }
    const std::string_view text = format;
    const size_t colon = text.find(':', 1);
    const std::optional<EncodeType> type = lookUp(kFormats, text.substr(0, colon));
    if (!type) logLine(LogFlag::General, "Warning! Unsupported format (%s) to save, using default (png)", format);
    if (type == EncodeType::TiffG4 && colon != std::string_view::npos) {
        return lookUp(kTIFFOptions, text.substr(colon + 1)).value_or(*type);
    }
    return type.value_or(EncodeType::Png);
}

std::string savePathOf(const woxIni& settings, const char* fileName) {
    if (woxUtils::isAbsolutePath(fileName)) return fileName;
    std::string directory = orEmpty(settings.getOutputFilePath());
    return woxUtils::checkAndAddSlash(directory) + fileName;
}

void fitColorsToSaveType(woxImgProcessor& processor, EncodeType type) {
    using enum WOXIMG_PARAM;
    const int bits = processor.getInfo()->bitsPerPixel;
    const bool fax = type == EncodeType::TiffG4 || type == EncodeType::TiffG3_1D;
    if (fax) {
        // The encoder takes bilevel rows, or grey ones that it dithers, but never RGB.
        processor.setParameter(ColorSpace, bits == 1 ? WOXIMG_COLORSPACE::BlackWhite : WOXIMG_COLORSPACE::GrayScale);
        processor.setParameter(DecodePaletteAsRgb, 0);
    } else if (hasJPEGQuality(type) && bits <= 8) {
        processor.setParameter(DecodePaletteAsRgb, 1);
    }
    // These encoders state the parameter for the grey levels that they are given.
    if (bits > 1 && (fax || type == EncodeType::TiffJpeg)) {
        processor.setParameter(Photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
    }
}

void applySaveRequest(const woxIni& settings, woxImgProcessor& processor, const _FormatParameters& request,
                      EncodeType type, const char* kind, const char* name) {
    if (hasJPEGQuality(type) && request.quality >= 1 && request.quality <= 100) {
        processor.setParameter(WOXIMG_PARAM::JpegQuality, request.quality);
    }
    const tagSIZE from = sizeOf(*processor.getInfo());
    const tagSIZE to{request.width > 0 ? request.width : from.cx, request.height > 0 ? request.height : from.cy};
    if (to == from) return;

    processor.setParameter(WOXIMG_PARAM::ResizeFilter, resizeFilterFor(settings, from, to));
    logLine(LogFlag::General, "saveAs: %s=%s Scaling %s image from (%ld, %ld) size to (%ld, %ld) size ", kind,
            orEmpty(name), to.cx < from.cx && to.cy < from.cy ? "down" : "up", from.cx, from.cy, to.cx, to.cy);
    if (to.cx != from.cx) processor.setParameter(WOXIMG_PARAM::ResizeWidth, request.width);
    if (to.cy != from.cy) processor.setParameter(WOXIMG_PARAM::ResizeHeight, request.height);
}
