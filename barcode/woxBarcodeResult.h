#pragma once

#include <cstdint>

#include "core/DataStructures/Barcode/woxBarcodeTypes.h"
#include "deplibs/wox/common/woxBytes.h"

using tblType = BarcodeType;

/// The outcome of one rendering.
struct tblResult {
    enum Code : int32_t {
        kRendered = 0,

        // Of the processor
        kNoType = -1,
        kNoData = -2,
        kNoRenderer = -3,

        // Of a renderer
        kRendererNoResult = -101,
        kRendererNoType = -102,
        kRendererNoData = -103,
        kUnsupportedType = -104,
        kOutOfMemory = -105,
        kEncodingFailed = -106,
        kRasterFailed = -107,
    };

    int32_t code = kRendered;
    const char* message = nullptr;  ///< Of a failure; valid until the next one.
    int32_t width = 0;
    int32_t height = 0;
    woxBytes data;  ///< Rows from the top, padded to whole bytes. The highest bit is leftmost, and a set bit is dark.

    int fail(Code failure, const char* text) {
        message = text;
        return code = failure;
    }
};
