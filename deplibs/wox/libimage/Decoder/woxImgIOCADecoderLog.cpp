#include <string>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libioca/General/zioca.h"

namespace {

const char* unitBaseName(zioca::UnitBase base) {
    switch (base) {
    case zioca::UnitBase::TenInches: return "10 Inches";
    case zioca::UnitBase::TenCentimeters: return "10 Centimeters";
    }
    return "Logical";
}

const char* recordingName(zioca::Recording recording) {
    switch (recording) {
    case zioca::Recording::Ridic: return "RIDIC";
    case zioca::Recording::BottomToTop: return "Bottom-To-Top";
    case zioca::Recording::UnpaddedRidic: return "UnPadded RIDIC";
    case zioca::Recording::External: return "External Algorithm";
    default: return "Reserved Value";
    }
}

void logNumber(const char* label, int64_t value) {
    imgLogInfo("\t\t%s=>0x%X (%d)", label, static_cast<unsigned>(value), static_cast<int>(value));
}

void logCode(const char* label, auto code, const char* name) {
    imgLogInfo("\t\t%s=>0x%X (%s)", label, toNumber(code), name);
}

void logResolutionAndWidth(const _woxImageProps& properties) {
    imgLogInfo("\t\tUnitbase=>%s", unitBaseName(properties.byUnitBase));
    logNumber("Pixels per unitbase in X Axis", properties.usXResolution);
    logNumber("Pixels per unitbase in Y Axis", properties.usYResolution);
    logNumber("Width", static_cast<int64_t>(properties.ulWidth));
}

void logHeightAndEncoding(const _woxImageProps& properties) {
    logNumber("Height", static_cast<int64_t>(properties.ulHeight));
    logCode("Compression", properties.byCompression, zioca_getCompressionName(toNumber(properties.byCompression)));
    logCode("RecordingId", properties.byRecordingAlgorithm, recordingName(properties.byRecordingAlgorithm));
    logCode("FillOrder", properties.byBitOrder,
            properties.byBitOrder == zioca::BitOrder::LeftToRight ? "Left-to-Right" : "Right-to-Left");
}

void logSingleBand(const _woxTile& tile) {
    imgLogInfo("\t\tBitsPerPixel=>%d", tile.pmProps->byBitsPerPixel);
    imgLogInfo("\t\tImage Data Length=>%lu", tile.apmBandOffsets[0]->ulTotal);
}

void logSeveralBands(const _woxTile& tile) {
    const _woxImageProps& properties = *tile.pmProps;
    imgLogInfo("\t\tBitsPerPixel=>%d", properties.byBitsPerPixel);
    imgLogInfo("\t\tIDE FLags=>0x%X", properties.byIDEFlags);
    imgLogInfo("\t\tColor space=>%s", zioca_getColorSpaceName(toNumber(properties.byColorSpace)));
    for (int number = 1; const uint8_t bits : properties.abyBitsPerComponent) {
        imgLogInfo("\t\tNumber of Bits/Component%d=>0x%X", number++, bits);
    }
    if (properties.lTileXOffset != zioca::kNotPositioned) logNumber("Tile horizontal offset", properties.lTileXOffset);
    if (properties.lTileYOffset != zioca::kNotPositioned) logNumber("Tile vertical offset", properties.lTileYOffset);
    imgLogInfo("\t\tTile relative resolution id=>0x%X", properties.byRelativeResolution);
    for (int band = 0; band < tile.iBandCount; ++band) {
        if (const auto& pieces = tile.apmBandOffsets[band]) {
            imgLogInfo("\t\tImage data length of band %d=>%lu ", band + 1, pieces->ulTotal);
        }
    }
}

}  // namespace

void woxImgIOCADecoder::logIOCATrace() const {
    if (!handle_ || !handle_->pmTrace || !imgIsDebugging()) return;
    imgLogDebug("\twoxIOCALib Trace");
    imgLogDebug("\t================");
    for (const std::string& line : *handle_->pmTrace) imgLogDebug("\t%s", line.c_str());
}

void woxImgIOCADecoder::logIOCATileInfo() const {
    imgLogInfo("\t\tImage Information:");
    imgLogInfo("\t\t=================");
    imgLogInfo("\t\tType=>%s", woxImgUtils::getImageTypeName(info_->imageType));
    logResolutionAndWidth(*properties_);
    logNumber("Actual Width", info_->width);
    logHeightAndEncoding(*properties_);
    if (properties_->ulImageColor != 0) imgLogInfo("\t\tImage color=>0x%lX", properties_->ulImageColor);
    imgLogInfo("\t\tNumber of Bands=>%d", tile_->iBandCount);
    if (tile_->iBandCount == 1) logSingleBand(*tile_);
    if (tile_->iBandCount > 1) logSeveralBands(*tile_);

    if (!maskProperties_) return;
    imgLogInfo("\t\tImage Mask Information:");
    imgLogInfo("\t\t======================");
    logResolutionAndWidth(*maskProperties_);
    logHeightAndEncoding(*maskProperties_);
}
