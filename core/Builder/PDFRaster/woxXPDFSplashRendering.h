#pragma once

// What the sources of the PDF rasteriser share: the failures they raise and the error callback of one rendering.

#include <cmath>
#include <string>

#include "core/Base/woxException.h"
#include "core/Base/woxMessageCatalogue.h"
#include "core/Builder/PDFRaster/woxXPDFSplashVisitor.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "pdfext/xpdfLibrary.h"

namespace pdfraster {

/// Whether the page draws marks through a soft mask. The library draws bilevel bitmaps without any transparency, so
/// such a page is drawn in grey and made bilevel afterwards.
inline bool drawsThroughSoftMasks(woxPage* page) {
    const auto* pdf = dynamic_cast<const woxPDFPage*>(page);
    return pdf && pdf->hasSoftMaskedMarks();
}

/// The pixel that a corner at `position` pixels falls in, from which a rectangle of the page is rendered and cut. A
/// corner within a thousandth of a pixel of an edge lies on it, whatever the float arithmetic that found it left.
inline int firstPixelOf(float position) {
    return saturatingCast<int>(std::floor(position + 0.001f));
}

/// E231 with the library's code and message, and the place of the call.
[[noreturn]] inline void throwLibraryError(int code, const std::string& message, const char* location) {
    throw new woxException("core/Builder/PDFRaster/woxXPDFSplashVisitor", __LINE__, toNumber(ErrorId::PdfInputLibrary),
                           woxException::Severity::Fatal, true, code, message, location);
}

/// E231 with the recorded library error, when there is one.
inline void raiseRecordedError(const char* location) {
    if (woxXPDFSplashVisitor::isErrorTriggered()) {
        throwLibraryError(woxXPDFSplashVisitor::getErrorCode(), woxXPDFSplashVisitor::getErrorMessage(), location);
    }
}

/// A program exception or a message text passes on as it is; anything else becomes E231 with code -1 and `text`.
template <typename Step>
auto withUnknownFailureAs(const std::string& text, const char* location, Step&& step) {
    try {
        return step();
    } catch (woxException*) {
        throw;
    } catch (const char*) {
        throw;
    } catch (...) {
        throwLibraryError(-1, text, location);
    }
}

/// Installs the rasteriser's error callback, and puts the previous one back on every way out.
class ErrorHandlerScope : public XPDFErrorHandlerScope {
public:
    ErrorHandlerScope() : XPDFErrorHandlerScope(forward, nullptr) {}

private:
    static void forward(void* data, ErrorCategory category, int code, char* message) {
        woxXPDFSplashVisitor::pdfrendererErrorHandler(data, static_cast<int>(category), code, message);
    }
};

}  // namespace pdfraster
