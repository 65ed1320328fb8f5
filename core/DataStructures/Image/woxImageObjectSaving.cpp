#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageInk.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSaving.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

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
        auto processor = getImgProcessor();
        setUpForSaving(*processor, type);
        // A picture trimmed to its area, or in an ink, is saved as the page shows it.
        woxImgDIBPtr shown = parameters ? nullptr : reducedForSaving(*processor);
        const bool reduced = shown != nullptr;
        if (!reduced) shown = shownForSaving(*processor);
        if (shown) {
            processor = std::make_unique<woxImgProcessor>(WOXIMG_IMGTYPE::Dib, shown->block());
            // A bilevel picture is saved in the colours of its palette, as it was decoded.
            if (reduced || shown->bitCount() == 1) setUpForSaving(*processor, type);
        }
        if (parameters) applySaveRequest(settings_, *processor, *parameters, type, "Image", name);
        // A picture that the page mirrors is saved mirrored, as the page shows it: its angle cannot tell the mirror.
        if (flip_ != woxImgFlip::None) processor->setParameter(WOXIMG_PARAM::FlipImage, flip_);
        processor->encode(savePathOf(settings_, fileName).c_str(), type);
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

woxImgDIBPtr woxImageObject::reducedForSaving(woxImgProcessor& processor) {
    const _woxImgInfo* info = processor.getInfo();
    if (!info) return nullptr;
    // A picture that its area trims, or that takes an ink, is left to `shownForSaving`.
    const tagSIZE area = getTrimSize();
    if ((area.cx > 0 && area.cx < info->width) || (area.cy > 0 && area.cy < info->height)) return nullptr;
    if (inkOf(*this, *info, settings_.isColor())) return nullptr;
    // Its place in the pixels of a page image, at 240 dpi: its size is in the page's own units.
    const double toPixels = getUnitsPerInch() > 0 ? 240.0 / getUnitsPerInch() : 1.0;
    const int reduction =
        woxImgDIBUtils::reductionOf(info->width, info->height, size_.cx * toPixels, size_.cy * toPixels);
    if (reduction < 2) return nullptr;
    // Read at the picture's own depth: its colours are given to the few pixels kept.
    processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 0);
    const _woxImgDIB* decoded = processor.getDIBData();
    if (!decoded) return nullptr;
    woxImgDIBPtr reduced = woxImgDIBUtils::reducedCopy(*decoded, reduction);
    const char* name = getImgName();
    warnLineAndLog(
        LogFlag::General,
        "Warning! Image %s of %ld x %ld pixels is drawn with %d x %d, as many as its place on the page shows",
        orEmpty(name), static_cast<long>(info->width), static_cast<long>(info->height), reduced->width(),
        reduced->height());
    return reduced;
}

woxImgDIBPtr woxImageObject::shownForSaving(woxImgProcessor& processor) {
    const tagSIZE area = getTrimSize();
    const _woxImgInfo* info = processor.getInfo();
    std::optional<std::array<uint8_t, 3>> ink = info ? inkOf(*this, *info, settings_.isColor()) : std::nullopt;
    if (area.cx <= 0 && area.cy <= 0 && !ink) return nullptr;
    // The ink takes the place of the dark one of the picture's two colours.
    if (ink) processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 0);
    const _woxImgDIB* decoded = processor.getDIBData();
    if (!decoded) return nullptr;
    if (decoded->bitCount() != 1) ink.reset();
    const long width = area.cx > 0 ? std::min<long>(area.cx, decoded->width()) : decoded->width();
    const long height = area.cy > 0 ? std::min<long>(area.cy, decoded->height()) : decoded->height();
    if (!ink && width == decoded->width() && height == decoded->height()) return nullptr;
    // The cut keeps its own width rather than one that fills the last byte of a row, which would show as a stripe.
    const tagBITMAPINFOHEADER& header = decoded->header();
    woxImgDIBPtr cut = woxImgDIBUtils::createDIB(
        width, height, decoded->bitCount(), woxImgUtils::toDotsPerInch(header.biXPelsPerMeter),
        woxImgUtils::toDotsPerInch(header.biYPelsPerMeter), {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
    if (ink) {
        cut->setPalette(inkedPalette(*ink, decoded->palette(), photometric_, false));
    } else if (decoded->hasPalette()) {
        cut->setPalette(decoded->palette());
    }
    for (long y = 0; y < height; ++y) {
        const woxByteSpan row = decoded->row(static_cast<size_t>(y)).first(cut->rowLength());
        std::ranges::copy(row, cut->row(static_cast<size_t>(y)).begin());
    }
    return cut;
}

void woxImageObject::setUpForSaving(woxImgProcessor& processor, WOXIMG_ENCODETYPE type) const {
    using enum WOXIMG_PARAM;
    processor.setParameter(IgnoreDecompressionError, int{ignoresImageErrors(settings_)});
    processor.setParameter(SwapRgbToBgr, int{needsRedBlueSwap(type)});
    processor.setParameter(Photometric, isFileImage() ? processor.getInfo()->photometric : photometric_);
    processor.setParameter(DecodePaletteAsRgb, int{processor.getInfo()->bitsPerPixel == 1});
    processor.setParameter(ColorSpace, rgbOrGray(settings_));
    fitColorsToSaveType(processor, type);
    useUnitsAsMissingResolution(processor);
    if (hasJPEGQuality(type)) processor.setParameter(JpegQuality, settings_.getJPEGQuality());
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
