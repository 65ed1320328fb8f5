#include "core/Builder/Composite/woxImagePassThrough.h"

#include <cstring>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

namespace {

using Compression = WOXIMG_COMPRESSION;
using EncodeType = WOXIMG_ENCODETYPE;

constexpr double kMetresPerInch = 0.0254;
constexpr uint8_t kTenInches = 0;
constexpr uint8_t kSizeInImagePoints = 2;

int snapToStandardResolution(int dpi) {
    constexpr struct {
        int upTo;
        int standard;
    } kSteps[] = {{220, 200}, {250, 240}, {320, 300}, {620, 600}, {1220, 1200}};

    for (const auto [upTo, standard] : kSteps) {
        if (dpi <= upTo) return standard;
    }
    return dpi;
}

void placeForRotation(woxImageObject& image, const woxMedia& page, int rotation) {
    const auto width = static_cast<float>(page.getWidth());
    const auto height = static_cast<float>(page.getHeight());
    if (rotation == 90) image.setAbsolutePos(width, 0);
    if (rotation == 180) image.setAbsolutePos(width, height);
    if (rotation == 270) image.setAbsolutePos(0, height);
}

bool suitsOutput(const _woxImgInfo& info, const woxIni& ini) {
    const auto is = [&](Compression compression, EncodeType type) {
        return info.compression == compression && ini.getFormatType() == type;
    };
    const bool depthFits = ini.isColor() || info.bitsPerSample == 8;

    switch (ini.getOutputFormat()) {
    case OutputFormat::AFP:
    case OutputFormat::PDF:
    case OutputFormat::PDFA:
    case OutputFormat::PDFUA: return true;
    case OutputFormat::JPEG: return is(Compression::Jpeg, EncodeType::Jpeg) && depthFits;
    case OutputFormat::TIFF: {
        const bool sameFax = is(Compression::G3_1D, EncodeType::TiffG3_1D) ||
                             is(Compression::G3_2D, EncodeType::TiffG3_2D) || is(Compression::G4, EncodeType::TiffG4);
        const bool sameOther = is(Compression::Jpeg, EncodeType::TiffJpeg) || is(Compression::Lzw, EncodeType::TiffLzw);
        return (sameFax || (sameOther && depthFits)) && info.xResolution == ini.getPageResolution();
    }
    default: return false;
    }
}

void setBitmapResolution(woxImageObject& image, int dpi) {
    const woxByteSpan buffer = image.getImageBuffer();
    tagBITMAPINFOHEADER header;
    if (buffer.size() < sizeof header) return;
    std::memcpy(&header, buffer.data(), sizeof header);
    if (header.biSize != sizeof header) return;  // Encoded data has no such header.

    header.biXPelsPerMeter = header.biYPelsPerMeter = saturatingCast<int32_t>(woxUtils::round(dpi / kMetresPerInch));
    woxBytes changed(buffer.begin(), buffer.end());
    std::memcpy(changed.data(), &header, sizeof header);
    image.setImageBuffer(std::move(changed));
}

void setResolution(woxImageObject& image, int dpi) {
    setBitmapResolution(image, dpi);

    const auto perTenInches = saturatingCast<uint16_t>(dpi * 10.0);
    image.setXUnitBase(kTenInches);
    image.setYUnitBase(kTenInches);
    image.setXUnit(perTenInches);
    image.setYUnit(perTenInches);
    image.setSizeType(kSizeInImagePoints);
    image.setUnitBase(kTenInches);
    image.setXResol(perTenInches);
    image.setYResol(perTenInches);
    image.setXUnitsPerInch(static_cast<uint16_t>(dpi));
    image.setYUnitsPerInch(static_cast<uint16_t>(dpi));
}

}  // namespace

int pageImageResolution(const _woxImgInfo& image, const woxMedia& page) {
    const float widthInInches = static_cast<float>(page.getWidth()) / page.getResolution();
    return snapToStandardResolution(saturatingCast<int>(static_cast<float>(image.width) / widthInInches));
}

woxImageObject* prepareImagePassThrough(woxMedia& page, int pageRotation, const woxVisitor& visitor,
                                        const woxIni& ini) {
    woxImageObject* image = page.getFirstImage();
    if (!image) return nullptr;
    _woxImgInfo* info = image->getCompressedDataInfo() ? image->getCompressedDataInfo() : image->getIPImgInfo();
    if (!info) return isPDFOutput(ini.getOutputFormat()) ? image : nullptr;

    const int dpi = pageImageResolution(*info, page);
    info->xResolution = info->yResolution = dpi;
    placeForRotation(*image, page, pageRotation);
    if (!visitor.isImagePassable(info) || !suitsOutput(*info, ini)) return nullptr;

    if (ini.getOutputFormat() == OutputFormat::TIFF) setResolution(*image, dpi);
    return image;
}
