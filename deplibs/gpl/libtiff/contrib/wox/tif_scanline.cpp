#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <utility>

namespace {

TIFFScanlineBadLengthHandler _TIFFScanlineBadLengthHandler = nullptr;
TIFFScanlinePrematureEOFHandler _TIFFScanlinePrematureEOFHandler = nullptr;
bool dataEndedInsideRow = false;
int64_t jpegDataEndedAtRow = -1;

/// libjpeg's words for data that end before the picture does, which libtiff's JPEG codec passes on as they stand.
constexpr char kJPEGDataEndWarning[] = "Premature end of JPEG file";

/// The codec decodes a strip row by row, so the handle's current row is where its data ran out.
void noteJPEGDataEnd(TIFF* tiff, const char* format, va_list arguments) {
    if (std::strcmp(format, "%s") != 0 || jpegDataEndedAtRow >= 0) return;
    va_list values;
    va_copy(values, arguments);
    const char* text = va_arg(values, const char*);
    va_end(values);
    if (text && std::strcmp(text, kJPEGDataEndWarning) == 0) jpegDataEndedAtRow = TIFFCurrentRow(tiff);
}

int raiseHookForWarning(TIFF* tiff, void*, const char* module, const char* format, va_list arguments) {
    constexpr int kPassWarningOn = 0;
    if (module && std::strcmp(module, "JPEGLib") == 0) {
        noteJPEGDataEnd(tiff, format, arguments);
        return kPassWarningOn;
    }
    const bool badLength = std::strcmp(format, kTIFFBadLengthWarning) == 0;
    if (!badLength && std::strcmp(format, kTIFFPrematureEOFWarning) != 0) return kPassWarningOn;

    va_list values;
    va_copy(values, arguments);
    if (badLength) va_arg(values, const char*);  // the fault's name
    const uint32_t line = va_arg(values, uint32_t);
    va_arg(values, const char*);  // "strip" or "tile"
    va_arg(values, uint32_t);     // and its number
    const uint32_t actualWidth = va_arg(values, uint32_t);
    const uint32_t expectedWidth = badLength ? va_arg(values, uint32_t) : 0;
    va_end(values);

    if (badLength) {
        if (isEndOfLineInsideGroup4Row(module, format, arguments)) dataEndedInsideRow = true;
        TIFFScanlineBadLength(tiff, module, line, actualWidth, expectedWidth);
    } else {
        dataEndedInsideRow = true;
        TIFFScanlinePrematureEOF(tiff, module, line, actualWidth);
    }
    return kPassWarningOn;
}

}  // namespace

TIFFScanlineBadLengthHandler TIFFSetScanlineBadLengthHandler(TIFFScanlineBadLengthHandler handler) {
    return std::exchange(_TIFFScanlineBadLengthHandler, handler);
}

TIFFScanlinePrematureEOFHandler TIFFSetScanlinePrematureEOFHandler(TIFFScanlinePrematureEOFHandler handler) {
    return std::exchange(_TIFFScanlinePrematureEOFHandler, handler);
}

void TIFFScanlineBadLength(TIFF* tiff, const char* module, uint32_t line, uint32_t actualWidth,
                           uint32_t expectedWidth) {
    if (_TIFFScanlineBadLengthHandler) _TIFFScanlineBadLengthHandler(tiff, module, line, actualWidth, expectedWidth);
}

void TIFFScanlinePrematureEOF(TIFF* tiff, const char* module, uint32_t line, uint32_t actualWidth) {
    if (_TIFFScanlinePrematureEOFHandler) _TIFFScanlinePrematureEOFHandler(tiff, module, line, actualWidth);
}

bool TIFFTakePrematureEOF() {
    return std::exchange(dataEndedInsideRow, false);
}

int64_t TIFFTakeJPEGDataEnd() {
    return std::exchange(jpegDataEndedAtRow, -1);
}

woxTIFFOpenOptions makeTIFFOpenOptions() {
    woxTIFFOpenOptions options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), raiseHookForWarning, nullptr);
    return options;
}
