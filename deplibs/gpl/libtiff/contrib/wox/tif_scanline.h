#pragma once

#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "deplibs/wox/common/woxHandles.h"

// Process-wide hooks for the row faults of libtiff's fax and JPEG codecs. The codecs tell of such faults only in
// warnings, so the hooks are raised for handles opened with `makeTIFFOpenOptions()`, just before the warning is
// passed on.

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

/// The row of the page at which JPEG data first ended early since the last call, or -1. libtiff's JPEG codec leaves
/// the rows after it grey and calls the strip read.
int64_t TIFFTakeJPEGDataEnd();

}  // extern "C"

// The codec's two warnings, word for word.
inline constexpr char kTIFFBadLengthWarning[] = "%s at line %u of %s %u (got %u, expected %u)";
inline constexpr char kTIFFPrematureEOFWarning[] = "Premature EOF at line %u of %s %u (x %u)";

/// Whether a warning of libtiff tells of an end-of-line code inside a Group 4 row. Group 4 data holds no such codes,
/// so the data is damaged there; libtiff takes the code for the end of the strip, leaves the rows after it blank and
/// calls the strip read. A code at the start of a row is left alone: it may be an early end of the data.
inline bool isEndOfLineInsideGroup4Row(const char* module, const char* format, va_list arguments) {
    if (!module || std::strcmp(module, "Fax4Decode") != 0 || std::strcmp(format, kTIFFBadLengthWarning) != 0) {
        return false;
    }
    va_list values;
    va_copy(values, arguments);
    const std::string_view fault = va_arg(values, const char*);
    va_arg(values, uint32_t);     // the line
    va_arg(values, const char*);  // "strip" or "tile"
    va_arg(values, uint32_t);     // and its number
    const uint32_t reached = va_arg(values, uint32_t);
    va_end(values);
    return fault == "Premature EOL" && reached > 0;
}

using woxTIFFOpenOptions = woxHandle<TIFFOpenOptions, TIFFOpenOptionsFree>;

/// Options for `TIFFOpenExt` and `TIFFClientOpenExt` with which the handle raises the hooks.
woxTIFFOpenOptions makeTIFFOpenOptions();
