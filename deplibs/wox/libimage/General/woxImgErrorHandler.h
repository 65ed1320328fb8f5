#pragma once

#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <utility>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/General/woxImgException.h"

struct tiff;
struct jpeg_common_struct;

/// Turns the reports of libtiff and libjpeg into the library's exceptions, which must not pass through C frames.
/// A hook parks the first error as the pending exception; the codec throws it once the call has returned.
///
///     woxImgTIFFGuard guard;
///     const int rc = TIFFSetDirectory(tiff, page);
///     woxImgErrorHandler::checkLibTIFFCall(kClass, "readHeader()->TIFFSetDirectory() ", rc);
///
///     woxImgErrorHandler::callLibJPEG(kClass, "decode()->jpeg_start_decompress()", [&] { jpeg_start_decompress(c); });
class woxImgErrorHandler {
public:
    static void initialize();

    static void setCurrentException(woxImgExceptionPtr exception) { pmCurrentException = std::move(exception); }
    static woxImgException* getCurrentException() { return pmCurrentException.get(); }
    /// Leaves none pending, and hands over the one that was.
    static woxImgExceptionPtr resetCurrentException() { return std::move(pmCurrentException); }

    // The numbers of the last faulty fax row. Setting or resetting the handlers clears them.
    static void setLine(uint32_t line) { uiLine = line; }
    static uint32_t getLine() { return uiLine; }
    static void setActualWidth(uint32_t width) { uiActualWidth = width; }
    static uint32_t getActualWidth() { return uiActualWidth; }
    static void setExpected(uint32_t width) { uiExpected = width; }
    static uint32_t getExpected() { return uiExpected; }

    /// Only while this is on does a row of the wrong length change the ImageWidth of its TIFF handle. No buffer that
    /// was sized by the old width may be used afterwards.
    static void setMeasuringWidth(bool measuring) { measuringWidth_ = measuring; }

    static void setLibTIFFHandlers();
    static void resetLibTIFFHandlers();
    static bool areLibTIFFHandlersSet();

    static void libTIFF_Error(const char* module, const char* format, va_list values);
    static void libTIFF_ErrorExt(void* clientData, const char* module, const char* format, va_list values);
    static void libTIFF_Warning(const char* module, const char* format, va_list values);
    static void libTIFF_WarningExt(void* clientData, const char* module, const char* format, va_list values);
    static void libTIFF_ScanlineBadLength(tiff* handle, const char* module, uint32_t line, uint32_t actualWidth,
                                          uint32_t expectedWidth);
    static void libTIFF_ScanlinePrematureEOF(tiff* handle, const char* module, uint32_t line, uint32_t actualWidth);

    /// libjpeg's error exit: parks TIL044 and jumps back into the innermost `tryLibJPEG`, outside of which no libjpeg
    /// call that can fail may run.
    [[noreturn]] static void libJPEG_ErrorExit(jpeg_common_struct* codec);

    /// Runs libjpeg calls; false when one failed, whose exception is then pending. A failure leaves `calls` by
    /// longjmp, so neither it nor a callback that fails may hold an object with a destructor.
    template <typename Calls>
    static bool tryLibJPEG(Calls&& calls) {
        std::jmp_buf exit;
        const woxScopeExit restore([outer = std::exchange(jpegExit_, &exit)] { jpegExit_ = outer; });
        if (setjmp(exit) != 0) return false;
        calls();
        return true;
    }

    /// `tryLibJPEG`, then `assertLibJPEGCall`.
    template <typename Calls>
    static void callLibJPEG(const char* className, const char* function, Calls&& calls) {
        tryLibJPEG(calls);
        assertLibJPEGCall(className, function, 0);
    }

    /// Throws the pending exception, if any, with the failed call named in its message.
    static void assertCall(const char* lib, const char* className, const char* function, int rc);
    /// Removes the hooks even when nothing is pending; inside a sequence use `checkLibTIFFCall`.
    static void assertLibTIFFCall(const char* className, const char* function, int rc);
    static void assertLibJPEGCall(const char* className, const char* function, int rc);

    static void checkLibTIFFCall(const char* className, const char* function, int64_t rc) {
        if (pmCurrentException) assertLibTIFFCall(className, function, static_cast<int>(rc));
    }

private:
    static inline woxImgExceptionPtr pmCurrentException;
    static inline uint32_t uiLine = 0;
    static inline uint32_t uiActualWidth = 0;
    static inline uint32_t uiExpected = 0;
    static inline bool measuringWidth_ = false;
    static inline std::jmp_buf* jpegExit_ = nullptr;
};

/// Keeps the libtiff hooks installed for a scope. Guards nest; the outermost one restores libtiff's handlers and drops
/// an error that nobody asked for, so that it cannot fail the next image.
class [[nodiscard]] woxImgTIFFGuard {
public:
    woxImgTIFFGuard();
    woxImgTIFFGuard(const woxImgTIFFGuard&) = delete;
    woxImgTIFFGuard& operator=(const woxImgTIFFGuard&) = delete;
    ~woxImgTIFFGuard();

private:
    static inline int depth_ = 0;
};
