#include "deplibs/wox/libioca/General/zioca.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"
#include "deplibs/wox/libioca/General/woxIOCADataParser.h"
#include "deplibs/wox/libioca/General/woxIOCADecompressor.h"
#include "deplibs/wox/libioca/General/woxIOCATiles.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"
#include "deplibs/wox/libioca/General/woxJpegProcess.h"

using namespace zioca;

namespace {

int refuseNullHandle(const char* function) {
    trace("%s(): IOCA handle passed is null.", function);
    return ZIOCA_NULL_HANDLE;
}

int refuseNullTile(const char* function) {
    trace("%s(): Tile handled passed is null.", function);
    return ZIOCA_NULL_TILE;
}

void beginCall(const char* function, const _woxIOCA* handle) {
    setTrace(handle);
    trace("%s()", function);
}

/// Runs the body of an interface function under the handle's trace, and lets no exception reach the caller.
int call(const char* function, const _woxIOCA* handle, auto body) {
    if (!handle) return refuseNullHandle(function);
    beginCall(function, handle);
    const woxScopeExit endCall(clearTrace);
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ZIOCA_NO_MEMORY;
    }
}

int callOnTile(const char* function, const _woxIOCA* handle, const _woxTile* tile, auto body) {
    return handle && !tile ? refuseNullTile(function) : call(function, handle, body);
}

_woxIOCA::Handler replaceHandler(const char* function, _woxIOCA* handle, _woxIOCA::Handler _woxIOCA::*slot,
                                 _woxIOCA::Handler handler) {
    _woxIOCA::Handler previous = nullptr;
    call(function, handle, [&] {
        previous = std::exchange(handle->*slot, handler);
        return ZIOCA_OK;
    });
    return previous;
}

int measureMmrWidth(_woxIOCA* handle, const _woxTile& tile, int headerWidth) {
    if (!tile.apmBandData[0]) return ZIOCA_NO_TILE_DATA;
    const auto alignedWidth = checkedProduct<int>(bytesPerRow(static_cast<uint32_t>(headerWidth), 1), 8);
    if (!alignedWidth) return ZIOCA_BAD_MMR_ARGUMENTS;

    const int result = findImageWidthFromMMRData(handle, *tile.apmBandData[0], "IBMMMR", *alignedWidth,
                                                 static_cast<int>(tile.pmProps->ulHeight), kMostSignificantBitFirst);
    if (result != ZIOCA_DECODED) return result;
    return static_cast<int>(std::min<uint64_t>(tile.pmProps->ulActualWidth, INT32_MAX));
}

int convertJpegBands(const _woxTile& tile, int resolution, int quality, unsigned char** bytes, unsigned long* length) {
    if (tile.iBandCount != kMaxBands) {
        trace("Band Count is not equal to 4.");
        return ZIOCA_BAD_BAND_COUNT;
    }
    if (!tile.bDataRead) {
        trace("Tile image data is null");
        return ZIOCA_NO_TILE_DATA;
    }
    if (tile.pmProps->byCompression != Compression::Jpeg) {
        trace("IOCA Compression type is not JPEG");
        return ZIOCA_NOT_JPEG;
    }
    const auto& bands = tile.apmBandData;
    return convertToRGBJpeg(resolution, quality, bytes, length, *bands[0], *bands[1], *bands[2], *bands[3]);
}

}  // namespace

int zioca_initialize(const unsigned char* segment, unsigned long length, int trace, _woxIOCA** handle) {
    if (!handle) return refuseNullHandle(__func__);
    *handle = nullptr;
    try {
        auto created = std::make_unique<_woxIOCA>();
        if (segment) created->pmImageData = {segment, length};
        if (trace) created->pmTrace = std::make_unique<_woxTraceList>();
        *handle = created.release();
    } catch (const std::bad_alloc&) {
        return ZIOCA_NO_MEMORY;
    }
    return call(__func__, *handle, [] { return ZIOCA_OK; });
}

int zioca_finalize(_woxIOCA** handle) {
    const std::unique_ptr<_woxIOCA> released(handle ? std::exchange(*handle, nullptr) : nullptr);
    return call(__func__, released.get(), [] { return ZIOCA_OK; });
}

void zioca_setIgnoreDecompError(_woxIOCA* handle, int ignore) {
    if (!handle) {
        refuseNullHandle(__func__);
        return;
    }
    beginCall(__func__, handle);
    handle->bIgnoreDecompError = ignore != 0;
}

int zioca_readHeader(_woxIOCA* handle) {
    return call(__func__, handle, [&] { return readHeader(handle); });
}

int zioca_getImageContentCount(_woxIOCA* handle, int* count) {
    if (!handle) return refuseNullHandle(__func__);
    trace("%s()", __func__);
    *count = 0;
    for (const _woxImageContent* content = handle->pmFirstContent; content; content = content->pmNext) ++*count;
    clearTrace();
    return ZIOCA_OK;
}

int zioca_getFirstImageContent(_woxIOCA* handle, _woxImageContent** content) {
    if (!handle) return refuseNullHandle(__func__);
    trace("%s()", __func__);
    *content = handle->pmCurrentContent = handle->pmFirstContent;
    clearTrace();
    return ZIOCA_OK;
}

int zioca_getNextImageContent(_woxIOCA* handle, _woxImageContent** content) {
    if (!handle) return refuseNullHandle(__func__);
    trace("%s()", __func__);
    if (handle->pmCurrentContent) handle->pmCurrentContent = handle->pmCurrentContent->pmNext;
    *content = handle->pmCurrentContent;
    clearTrace();
    return ZIOCA_OK;
}

int zioca_getFirstTile(_woxIOCA* handle, _woxTile** tile) {
    return call(__func__, handle, [&] { return getFirstTile(handle, tile); });
}

int zioca_getNextTile(_woxIOCA* handle, _woxTile** tile) {
    return call(__func__, handle, [&] { return getNextTile(handle, tile); });
}

int zioca_getTileProperties(_woxIOCA* handle, _woxTile* tile, _woxImageProps** properties) {
    return callOnTile(__func__, handle, tile, [&] {
        *properties = tile->pmProps;
        return ZIOCA_OK;
    });
}

int zioca_getTileTMImageProperties(_woxIOCA* handle, _woxTile* tile, _woxImageProps** properties) {
    return callOnTile(__func__, handle, tile, [&] {
        *properties = tile->pmMaskProps;
        return ZIOCA_OK;
    });
}

int zioca_readTileImageData(_woxIOCA* handle, _woxTile* tile) {
    return callOnTile(__func__, handle, tile, [&] { return readTileImageData(handle, tile); });
}

int zioca_readTileTMImageData(_woxIOCA* handle, _woxTile* tile) {
    return callOnTile(__func__, handle, tile, [&] { return readTileTMImageData(handle, tile); });
}

int zioca_decompress(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib) {
    return callOnTile(__func__, handle, tile, [&] {
        const int result = decodeData(handle, tile, dib);
        if (result != ZIOCA_OK) trace("decompress: decodeData() failed with return value (%d)", result);
        return result;
    });
}

int zioca_decompressMask(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib) {
    if (!handle) return refuseNullHandle(__func__);
    if (!tile) {
        trace("%s(): Tile handle passed is null.", __func__);
        return ZIOCA_NULL_TILE;
    }
    if (!tile->pmMaskProps) {
        beginCall(__func__, handle);
        trace("decodeMaskData(): Image has no mask data.");
        return ZIOCA_OK;
    }
    return call(__func__, handle, [&] {
        const int result = decodeMaskData(handle, tile, dib);
        if (result != ZIOCA_OK) trace("decompress: decodeMaskData() failed with return value (%d)", result);
        return result;
    });
}

int zioca_getRGBJpeg(_woxIOCA* handle, _woxTile* tile, int resolution, int quality, unsigned char** bytes,
                     unsigned long* length) {
    return callOnTile(__func__, handle, tile,
                      [&] { return convertJpegBands(*tile, resolution, quality, bytes, length); });
}

int zioca_getWidthFromData(_woxIOCA* handle) {
    if (!handle) {
        refuseNullHandle(__func__);
        return 0;
    }
    beginCall(__func__, handle);
    const _woxTile* tile = handle->pmCurrentTile;
    if (!tile) return ZIOCA_NULL_TILE;
    if (!tile->pmProps) return ZIOCA_NO_PROPERTIES;

    handle->iState = State::ProbingWidth;
    int width = static_cast<int>(tile->pmProps->ulWidth);
    trace("HeaderWidth:%d", width);
    if (tile->pmProps->byCompression == Compression::IbmMmr) width = measureMmrWidth(handle, *tile, width);
    trace("ActualWidth:%d", static_cast<int>(tile->pmProps->ulActualWidth));
    handle->iState = State::Normal;
    return width;
}

_woxIOCA::Handler zioca_setErrorHandler(_woxIOCA* handle, _woxIOCA::Handler handler) {
    return replaceHandler(__func__, handle, &_woxIOCA::pfnErrorHandler, handler);
}

_woxIOCA::Handler zioca_setWarningHandler(_woxIOCA* handle, _woxIOCA::Handler handler) {
    return replaceHandler(__func__, handle, &_woxIOCA::pfnWarningHandler, handler);
}

_woxIOCA::Handler zioca_setInfoHandler(_woxIOCA* handle, _woxIOCA::Handler handler) {
    return replaceHandler(__func__, handle, &_woxIOCA::pfnInfoHandler, handler);
}
