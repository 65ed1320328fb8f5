#include "deplibs/wox/libioca/General/woxIOCADecompressor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libioca/General/woxG4Decoder.h"
#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"
#include "deplibs/wox/libioca/General/woxRL4Decoder.h"
#include "deplibs/wox/libioca/General/zioca.h"

namespace zioca {
namespace {

constexpr double kInchesPerMeter = 39.37;
constexpr std::array<_woxRGBQuad, 2> kColorTable = {{{255, 255, 255, 0}, {0, 0, 0, 0}}};

/// The trace texts in which images and masks differ.
struct Wording {
    const char* severalBands;
    const char* noData;
    const char* noMemory;
};

constexpr Wording kImageWording = {"CMYK Band image data", "Tile image data is null",
                                   "Failed to allocate memory for decompressed image."};
constexpr Wording kMaskWording = {"CMYK image mask data", "Tile image mask data is null",
                                  "Failed to allocate memory for decompressed image mask."};

struct CodedImage {
    const _woxImageProps& props;
    uint64_t width;
    int bandCount;
    const _woxImageData* data;
    const Wording& wording;
};

int32_t pixelsPerMeter(UnitBase base, int resolution) {
    switch (base) {
    case UnitBase::TenInches: return static_cast<int32_t>(resolution / 10 * kInchesPerMeter);
    case UnitBase::TenCentimeters: return resolution * 10;
    }
    return resolution;
}

/// A white bitmap; null when its header cannot hold the size or there is no memory for it.
std::unique_ptr<_woxDIB> createDIB(const _woxImageProps& props, uint64_t width) {
    if (width > INT32_MAX || props.ulHeight > INT32_MAX) return nullptr;
    const auto imageSize = boundedBitmapBytes(bytesPerRow(width, 1), props.ulHeight);
    if (!imageSize) return nullptr;

    auto dib = std::make_unique<_woxDIB>();
    dib->pbyBlock.reset(static_cast<uint8_t*>(std::calloc(_woxDIB::kPixelOffset + *imageSize, 1)));
    if (!dib->pbyBlock) return nullptr;

    tagBITMAPINFOHEADER& header = *new (dib->pbyBlock.get()) tagBITMAPINFOHEADER{};
    header.biSize = sizeof header;
    header.biWidth = static_cast<int32_t>(width);
    header.biHeight = static_cast<int32_t>(props.ulHeight);
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biSizeImage = static_cast<uint32_t>(*imageSize);
    header.biXPelsPerMeter = pixelsPerMeter(props.byUnitBase, props.usXResolution);
    header.biYPelsPerMeter = pixelsPerMeter(props.byUnitBase, props.usYResolution);
    dib->pmHeader = &header;
    std::memcpy(dib->pbyBlock.get() + sizeof header, kColorTable.data(), sizeof kColorTable);
    return dib;
}

int decodeMmrRows(woxByteSpan data, _woxDIB& dib, bool ignoreErrors) {
    tagBITMAPINFOHEADER& header = *dib.pmHeader;
    unsigned long length = 0;
    long rows = 0;
    const int result = decodeIBMMMR(data, "IBMMMR", header.biWidth, header.biHeight, kMostSignificantBitFirst,
                                    dib.pixels(), &length, ignoreErrors, &rows);
    if (result == ZIOCA_DECODED) return ZIOCA_OK;
    if (!ignoreErrors || rows < 1 || rows >= header.biHeight) return result;

    header.biHeight = static_cast<int32_t>(rows);
    header.biSizeImage = static_cast<uint32_t>(bytesPerRow(header.biWidth, 1) * rows);
    return ZIOCA_OK;
}

int decodePixels(const _woxImageProps& props, woxByteSpan data, _woxDIB& dib, bool ignoreErrors) {
    switch (props.byCompression) {
    case Compression::None:
        trace("IOCA compression type: NO COMPRESSION");
        std::ranges::copy(clampedSpan(data, 0, dib.pmHeader->biSizeImage), dib.pixels());
        return ZIOCA_OK;
    case Compression::Rl4:
        trace("IOCA compression type: Run Length 4");
        return decodeRL4(dib.pmHeader, data, dib.pixels());
    case Compression::G4:
        trace("IOCA compression type: G4 Modified Modified Read");
        return decodeG4(dib.pmHeader, BitOrder::LeftToRight, props.usXResolution, props.usYResolution, data,
                        dib.pixels());
    case Compression::IbmMmr: trace("IOCA compression type: IBM MMR"); return decodeMmrRows(data, dib, ignoreErrors);
    default: return ZIOCA_NOT_DECODED_HERE;
    }
}

bool isDecodedHere(Compression id) {
    return id == Compression::None || id == Compression::Rl4 || id == Compression::G4 || id == Compression::IbmMmr;
}

int decode(const CodedImage& image, bool ignoreErrors, _woxDIB** out) {
    *out = nullptr;
    const int id = toNumber(image.props.byCompression);
    if (image.bandCount > 1) {
        trace("%s decompression not handled for G4/IBMMMR/NoCompression/RL4 compression types. Compression:\"%s\"(%d).",
              image.wording.severalBands, zioca_getCompressionName(id), id);
        return ZIOCA_SEVERAL_BANDS;
    }
    if (!image.data) {
        addMessageToTrace(image.wording.noData);
        return ZIOCA_NO_TILE_DATA;
    }
    if (!isDecodedHere(image.props.byCompression)) {
        trace("Deompression not implemeted for compression type \"%s\"(%d)", zioca_getCompressionName(id), id);
        return ZIOCA_NOT_DECODED_HERE;
    }

    std::unique_ptr<_woxDIB> dib = createDIB(image.props, image.width);
    if (!dib) {
        addMessageToTrace(image.wording.noMemory);
        return ZIOCA_NO_MEMORY;
    }
    const int result = decodePixels(image.props, *image.data, *dib, ignoreErrors);
    if (result == ZIOCA_OK) *out = dib.release();
    return result;
}

int fail(const char* traceLine, int result) {
    addMessageToTrace(traceLine);
    return result;
}

}  // namespace

int decodeData(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib) {
    trace("decodeData()");
    if (!handle) return fail("decodeData(): IOCA handle passed is null.", ZIOCA_NULL_HANDLE);
    if (!tile) return fail("decodeData(): Tile handled passed is null.", ZIOCA_NULL_TILE);
    if (!tile->pmProps) return ZIOCA_NO_PROPERTIES;

    const _woxImageProps& props = *tile->pmProps;
    return decode({props, props.ulActualWidth, tile->iBandCount, tile->apmBandData[0].get(), kImageWording},
                  handle->bIgnoreDecompError, dib);
}

int decodeMaskData(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib) {
    trace("decodeMaskData()");
    if (!handle) return fail("decodeMaskData(): IOCA handle passed is null.", ZIOCA_NULL_HANDLE);
    if (!tile) return fail("decodeMaskData(): Tile handle passed is null.", ZIOCA_NULL_TILE);
    if (!tile->pmMaskProps) {
        trace("decodeMaskData(): Image has no mask data.");
        return ZIOCA_OK;
    }

    const _woxImageProps& props = *tile->pmMaskProps;
    return decode({props, props.ulWidth, tile->iMaskBandCount, tile->apmMaskData[0].get(), kMaskWording},
                  handle->bIgnoreDecompError, dib);
}

}  // namespace zioca
