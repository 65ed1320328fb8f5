#pragma once

#include <tiffio.h>

#include <cstdint>

#include "deplibs/wox/common/woxHandles.h"

using woxTIFFHandle = woxHandle<TIFF, TIFFClose>;

/// What a client procedure returns in place of a count or a position. Seek and size return it as `toff_t`.
enum TIFFClientError : int {
    kTIFFBadReadRequest = -1,
    kTIFFNoContext = -2,
    kTIFFContextNotInUse = -3,
    kTIFFNoStream = -4,
};

enum class TIFFClientMode : uint8_t { None, Read, Write };

/// Declares the seven procedures that libtiff takes for one kind of source or destination.
#define WOX_DECLARE_TIFF_PROCEDURES(prefix)                                 \
    tmsize_t prefix##Read(thandle_t context, void* buffer, tmsize_t size);  \
    tmsize_t prefix##Write(thandle_t context, void* buffer, tmsize_t size); \
    toff_t prefix##Seek(thandle_t context, toff_t offset, int origin);      \
    int prefix##Close(thandle_t context);                                   \
    toff_t prefix##Size(thandle_t context);                                 \
    int prefix##MapFile(thandle_t context, void** base, toff_t* size);      \
    void prefix##UnmapFile(thandle_t context, void* base, toff_t size)
