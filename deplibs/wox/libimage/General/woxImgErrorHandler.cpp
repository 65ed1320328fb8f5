#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"

#include <cstdio>
#include <optional>
#include <string>

#include <jpeglib.h>
#include <tiffio.h>

#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

struct TiffHandlers {
    TIFFErrorHandler error;
    TIFFErrorHandler warning;
    TIFFErrorHandlerExt errorExt;
    TIFFErrorHandlerExt warningExt;
    TIFFScanlineBadLengthHandler badLength;
    TIFFScanlinePrematureEOFHandler prematureEOF;
};

/// Gives the handlers that were in place.
TiffHandlers install(const TiffHandlers& handlers) {
    return {TIFFSetErrorHandler(handlers.error),
            TIFFSetWarningHandler(handlers.warning),
            TIFFSetErrorHandlerExt(handlers.errorExt),
            TIFFSetWarningHandlerExt(handlers.warningExt),
            TIFFSetScanlineBadLengthHandler(handlers.badLength),
            TIFFSetScanlinePrematureEOFHandler(handlers.prematureEOF)};
}

/// Set while the hooks are installed.
std::optional<TiffHandlers> replacedHandlers;

[[gnu::format(printf, 2, 0)]] std::string describeReport(const char* module, const char* format, va_list values) {
    return formatText("\nFile Name: %s\nLibTiffMsg: %s.\n", orEmpty(module), formatTextList(format, values).c_str());
}

}  // namespace

void woxImgErrorHandler::initialize() {
    resetCurrentException();
    resetLibTIFFHandlers();
    measuringWidth_ = false;
}

void woxImgErrorHandler::setLibTIFFHandlers() {
    if (!replacedHandlers) {
        replacedHandlers = install({libTIFF_Error, libTIFF_Warning, libTIFF_ErrorExt, libTIFF_WarningExt,
                                    libTIFF_ScanlineBadLength, libTIFF_ScanlinePrematureEOF});
    }
    uiLine = uiActualWidth = uiExpected = 0;
}

void woxImgErrorHandler::resetLibTIFFHandlers() {
    if (replacedHandlers) install(*replacedHandlers);
    replacedHandlers.reset();
    uiLine = uiActualWidth = uiExpected = 0;
}

bool woxImgErrorHandler::areLibTIFFHandlersSet() {
    return replacedHandlers.has_value();
}

void woxImgErrorHandler::libTIFF_Error(const char* module, const char* format, va_list values) {
    if (pmCurrentException) return;
    pmCurrentException = makeImgError(woxImgMsg::TiffLibraryError, describeReport(module, format, values));
}

void woxImgErrorHandler::libTIFF_ErrorExt(void*, const char* module, const char* format, va_list values) {
    libTIFF_Error(module, format, values);
}

void woxImgErrorHandler::libTIFF_Warning(const char* module, const char* format, va_list values) {
    if (imgHasLogger()) imgLogWarn("%s", describeReport(module, format, values).c_str());
}

void woxImgErrorHandler::libTIFF_WarningExt(void*, const char*, const char*, va_list) {
    // libtiff gives every warning to both of its handlers, and the plain one has logged it.
}

void woxImgErrorHandler::libTIFF_ScanlineBadLength(TIFF* handle, const char* module, uint32_t line,
                                                   uint32_t actualWidth, uint32_t expectedWidth) {
    imgLogInfo("TIFF Library: BadLength: Module=%s Scanline=%u ActualWidth=%u ExpectedWidth=%u", orEmpty(module), line,
               actualWidth, expectedWidth);
    uiLine = line;
    uiActualWidth = actualWidth;
    uiExpected = expectedWidth;
    if (measuringWidth_ && !pmCurrentException) TIFFSetField(handle, TIFFTAG_IMAGEWIDTH, actualWidth);
}

void woxImgErrorHandler::libTIFF_ScanlinePrematureEOF(TIFF*, const char* module, uint32_t line, uint32_t actualWidth) {
    imgLogInfo("TIFF Library: Premature EOF: Module=%s Scanline=%u ActualWidth=%u", orEmpty(module), line, actualWidth);
    uiLine = line;
    uiActualWidth = actualWidth;
}

void woxImgErrorHandler::libJPEG_ErrorExit(j_common_ptr codec) {
    if (!pmCurrentException) {
        char text[JMSG_LENGTH_MAX] = {};
        codec->err->format_message(codec, text);
        pmCurrentException = makeImgError(woxImgMsg::JpegLibraryError, text);
    }
    if (jpegExit_) std::longjmp(*jpegExit_, 1);
    // libjpeg cannot go on after an error, so an unguarded call has to be left by the exception itself.
    throw pmCurrentException.release();
}

void woxImgErrorHandler::assertCall(const char* lib, const char* className, const char* function, int rc) {
    if (!pmCurrentException) return;

    std::string call;
    if (lib) call += formatText("(Lib: %s", lib);
    if (function) call += formatText(", Function: %s", function);
    if (className) call += formatText(", Class: %s", className);
    call += rc != 0 ? formatText(", rc=%d)", rc) : ")";
    pmCurrentException->appendExceptionMessage(call.c_str());
    throw pmCurrentException.release();
}

void woxImgErrorHandler::assertLibTIFFCall(const char* className, const char* function, int rc) {
    resetLibTIFFHandlers();
    assertCall("LibTIFF", className, function, rc);
}

void woxImgErrorHandler::assertLibJPEGCall(const char* className, const char* function, int rc) {
    assertCall("LibJPEG", className, function, rc);
}

woxImgTIFFGuard::woxImgTIFFGuard() {
    ++depth_;
    woxImgErrorHandler::setLibTIFFHandlers();
}

woxImgTIFFGuard::~woxImgTIFFGuard() {
    if (--depth_ > 0) {
        // A failure in this scope has removed the hooks, which the scope around it still needs.
        if (!woxImgErrorHandler::areLibTIFFHandlersSet()) woxImgErrorHandler::setLibTIFFHandlers();
        return;
    }
    woxImgErrorHandler::resetLibTIFFHandlers();
    woxImgErrorHandler::resetCurrentException();
}
