#pragma once

#include <tiffio.h>

#include <cstdint>

#include "deplibs/wox/common/woxHandles.h"

// Process-wide hooks for the row faults of libtiff's fax codec. The codec tells of such faults only in warnings, so
// the hooks are raised for handles opened with `makeTIFFOpenOptions()`, just before the warning is passed on.

extern "C" {

/// `line` counts from the start of the strip or tile; `actualWidth` is the position that the row's codes reached.
using TIFFScanlineBadLengthHandler = void (*)(TIFF* tiff, const char* module, uint32_t line, uint32_t actualWidth,
                                              uint32_t expectedWidth);
using TIFFScanlinePrematureEOFHandler = void (*)(TIFF* tiff, const char* module, uint32_t line, uint32_t actualWidth);

/// Both return the handler that they replace. Null removes the hook.
TIFFScanlineBadLengthHandler TIFFSetScanlineBadLengthHandler(TIFFScanlineBadLengthHandler handler);
TIFFScanlinePrematureEOFHandler TIFFSetScanlinePrematureEOFHandler(TIFFScanlinePrematureEOFHandler handler);

void TIFFScanlineBadLength(TIFF* tiff, const char* module, uint32_t line, uint32_t actualWidth, uint32_t expectedWidth);
void TIFFScanlinePrematureEOF(TIFF* tiff, const char* module, uint32_t line, uint32_t actualWidth);

/// Whether fax data has ended inside a row since the last call. libtiff calls cut Group 4 data a success.
bool TIFFTakePrematureEOF();

}  // extern "C"

// The codec's two warnings, word for word.
inline constexpr char kTIFFBadLengthWarning[] = "%s at line %u of %s %u (got %u, expected %u)";
inline constexpr char kTIFFPrematureEOFWarning[] = "Premature EOF at line %u of %s %u (x %u)";

using woxTIFFOpenOptions = woxHandle<TIFFOpenOptions, TIFFOpenOptionsFree>;

/// Options for `TIFFOpenExt` and `TIFFClientOpenExt` with which the handle raises the hooks.
woxTIFFOpenOptions makeTIFFOpenOptions();
