#include "deplibs/wox/libioca/General/woxIOCATiles.h"

#include <algorithm>
#include <memory>

#include "deplibs/wox/libioca/General/woxFaxCodes.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"

namespace zioca {
namespace {

int enterContent(_woxIOCA& handle, _woxImageContent* content, _woxTile** tile) {
    handle.pmCurrentContent = content;
    *tile = handle.pmCurrentTile = content ? content->pmFirstTile : nullptr;
    return *tile ? ZIOCA_OK : ZIOCA_NO_MORE_TILES;
}

/// The members of a tile that describe either its image or its mask.
struct Bands {
    const char* name;
    _woxImageProps* props;
    const _woxTile::PerBand<_woxImageDataoffset>& offsets;
    _woxTile::PerBand<_woxImageData>& data;
    int count;
    bool& isRead;
};

std::unique_ptr<_woxImageData> joinPieces(woxByteSpan segment, const _woxImageDataoffset& offsets) {
    auto data = std::make_unique<_woxImageData>();
    data->reserve(offsets.ulTotal);
    for (const auto& piece : offsets.pieces) appendBytes(*data, segment.subspan(piece.offset, piece.length));
    return data;
}

int assemble(woxByteSpan segment, const Bands& bands) {
    if (bands.count == 0 || bands.isRead) return ZIOCA_OK;
    for (int band = 0; band < bands.count; ++band) {
        if (!bands.offsets[band]) {
            trace("%s Data offset is null. Band nr:%d", bands.name, band + 1);
            return ZIOCA_BAND_MISSING;
        }
        bands.data[band] = joinPieces(segment, *bands.offsets[band]);
    }
    if (bands.props->byBitOrder == BitOrder::RightToLeft) {
        for (int band = 0; band < bands.count; ++band) {
            std::ranges::transform(*bands.data[band], bands.data[band]->begin(), reverseByte);
        }
        bands.props->byBitOrder = BitOrder::LeftToRight;
    }
    bands.isRead = true;
    return ZIOCA_OK;
}

}  // namespace

int getFirstTile(_woxIOCA* handle, _woxTile** tile) {
    return enterContent(*handle, handle->pmFirstContent, tile);
}

int getNextTile(_woxIOCA* handle, _woxTile** tile) {
    *tile = nullptr;
    if (!handle->pmCurrentContent || !handle->pmCurrentTile) return ZIOCA_NO_MORE_TILES;
    if (!handle->pmCurrentTile->pmNext) return enterContent(*handle, handle->pmCurrentContent->pmNext, tile);
    *tile = handle->pmCurrentTile = handle->pmCurrentTile->pmNext;
    return ZIOCA_OK;
}

int readTileImageData(_woxIOCA* handle, _woxTile* tile) {
    trace("Read Tile Image Data");
    if (!tile) return ZIOCA_NO_TILE;
    if (!tile->pmProps) return ZIOCA_NO_PROPERTIES;
    return assemble(handle->pmImageData, {"Band Image", tile->pmProps, tile->apmBandOffsets, tile->apmBandData,
                                          tile->iBandCount, tile->bDataRead});
}

int readTileTMImageData(_woxIOCA* handle, _woxTile* tile) {
    trace("Read Tile Transparency Image Data");
    if (!tile) return ZIOCA_NO_TILE;
    return assemble(handle->pmImageData, {"Transparency Image Mask", tile->pmMaskProps, tile->apmMaskOffsets,
                                          tile->apmMaskData, tile->iMaskBandCount, tile->bMaskDataRead});
}

}  // namespace zioca
