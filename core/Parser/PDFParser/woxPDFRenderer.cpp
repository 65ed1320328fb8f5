#include "core/Parser/PDFParser/woxPDFRenderer.h"

#include <PDFDoc.h>
#include <png.h>
#include <splash/SplashBitmap.h>

#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Base/woxIni.h"
#include "core/Parser/PDFParser/woxPDFFormFields.h"
#include "core/Parser/PDFParser/woxPDFPageTree.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "pdfext/woxXPDFParams.h"
#include "pdfext/xpdfLibrary.h"

namespace {

/// The renderer's own record of library errors: the first of categories I/O, permission and internal.
struct RenderingErrors {
    bool bRenderingError = false;
    int iRendererErrCode = 0;
    std::string sRendererErrorMsg;
    /// Of any category: a damaged file or a wrong password are no errors to the library, only messages.
    std::string lastMessage;
};

RenderingErrors renderingErrors;

void resetRenderingErrors() {
    renderingErrors = {};
}

bool isErrorCategory(ErrorCategory category) {
    return category == errIO || category == errNotAllowed || category == errInternal;
}

void rendererWarningHandler(void*, ErrorCategory category, int code, char* message) {
    const char* name = xpdf_getErrorCategoryName(category);
    if (theLog().wants(LogFlag::General)) {
        theLog().logInfo("[PDFRenderer]: Warning handler: Category=%s Code=%d Msg=%s\n", name, code, message);
    }
    // The library's callback is process-wide and comes without a renderer, so it asks the pool.
    if (!theIni().isQuiet()) {
        std::fprintf(stderr, "\r\n[PDFRenderer]: Warning handler: Category=%s Code=%d Msg=%s\n", name, code, message);
        std::fflush(stderr);
    }
}

void rendererErrorHandler(void* data, ErrorCategory category, int code, char* message) {
    if (message) renderingErrors.lastMessage = message;
    if (isErrorCategory(category) || static_cast<int>(category) > errInternal) {
        if (isTracing()) {
            std::fprintf(stderr, "\r\n[PDFRenderer]: Error handler: Category=%s Code=%d Msg=%s\n",
                         xpdf_getErrorCategoryName(category), code, message ? message : "");
        }
        if (isErrorCategory(category) && !renderingErrors.bRenderingError) {
            renderingErrors.bRenderingError = true;
            renderingErrors.iRendererErrCode = code;
            if (message) renderingErrors.sRendererErrorMsg = message;
        }
        return;
    }
    rendererWarningHandler(data, category, code, message);
}

struct PNGFormat {
    SplashColorMode mode;
    int bitDepth;
    int colorType;
};

PNGFormat pngFormatOf(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return {splashModeMono1, 1, PNG_COLOR_TYPE_GRAY};
    case 8: return {splashModeMono8, 8, PNG_COLOR_TYPE_GRAY};
    default: return {splashModeRGB8, 8, PNG_COLOR_TYPE_RGB};
    }
}

/// libpng reports through a long jump; this keeps the structures and the file together for every way out.
struct PNGWriter {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~PNGWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

}  // namespace

woxPDFRenderer::woxPDFRenderer(const woxIni& settings) : settings_(settings) {}

woxPDFRenderer::~woxPDFRenderer() = default;

void woxPDFRenderer::initialize() {
    if (initialized_) return;
    resetRenderingErrors();
    // Between the pages of a PDF input the library is prepared already, and must stay so for the pages that follow.
    if (!xpdf_isLibraryInitialized()) preparedLibrary_ = true;
    xpdf_initializeLibrary();
    if (!errorHandler_) errorHandler_ = std::make_unique<XPDFErrorHandlerScope>(rendererErrorHandler, nullptr);
    if (!woxXPDFParams::current()) {
        const woxIni& ini = settings_;
        woxXPDFParams& params = woxXPDFParams::create(ini.getPDFParseConfFile(), ini.getINIFilePath());
        const auto filters = static_cast<uint16_t>(ini.getPDFCustomFilterStream());
        if (filters != 0) params.setCustomFilterStream({1, filters});
        params.setTempPath(ini.getTempPath());
        if (ini.isDevTest()) params.setDevTest(1);
        if (renderingErrors.bRenderingError) {
            takeLibraryError();
            return;
        }
    }
    initialized_ = true;
}

int woxPDFRenderer::finalize() {
    if (!initialized_) return -1;
    if (std::exchange(preparedLibrary_, false)) xpdf_finalizeLibrary();
    resetRenderingErrors();
    pdfDoc_.reset();
    pageCount_ = -1;
    return 0;
}

void woxPDFRenderer::takeLibraryError() {
    if (renderingErrors.bRenderingError) {
        errorCode_ = renderingErrors.iRendererErrCode;
        errorMessage_ = renderingErrors.sRendererErrorMsg;
    } else {
        errorCode_ = pdfDoc_ ? -pdfDoc_->getErrorCode() : -1;
        errorMessage_ = renderingErrors.lastMessage.empty() ? "The PDF library could not open the document"
                                                            : renderingErrors.lastMessage;
    }
}

int woxPDFRenderer::open(const char* fileName) {
    initialize();
    if (!initialized_) return -1;
    if (!fileName || !*fileName) return -2;
    if (renderingErrors.bRenderingError) {
        takeLibraryError();
        return -3;
    }
    try {
        pdfDoc_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(fileName));
    } catch (...) {
        errorCode_ = -100;
        errorMessage_ += std::string("Unable to open PDF file ") + fileName + ", Reason: Unknown error";
        return -5;
    }
    if (renderingErrors.bRenderingError || !pdfDoc_->isOk()) {
        takeLibraryError();
        return -4;
    }
    readPagesOfTree(*pdfDoc_, countPagesInTree(*pdfDoc_));
    const woxPDFFormFields fields(*pdfDoc_);  // keeps the parents of the form's fields as read
    pageCount_ = getPageCount();
    return 0;
}

int woxPDFRenderer::open(const unsigned char* buffer, unsigned long length) {
    initialize();
    if (!initialized_) return -1;
    if (!buffer || length == 0) return -2;
    try {
        auto* stream =
            new MemStream(reinterpret_cast<const char*>(buffer), 0, static_cast<Goffset>(length), Object(objNull));
        pdfDoc_ = std::make_unique<PDFDoc>(stream);  // takes the stream
    } catch (...) {
        errorCode_ = -100;
        errorMessage_ += "Unable to open PDF buffer, Reason: Unknown error";
        return -4;
    }
    if (renderingErrors.bRenderingError || !pdfDoc_->isOk()) {
        takeLibraryError();
        return -3;
    }
    readPagesOfTree(*pdfDoc_, countPagesInTree(*pdfDoc_));
    const woxPDFFormFields fields(*pdfDoc_);  // keeps the parents of the form's fields as read
    pageCount_ = getPageCount();
    return 0;
}

long woxPDFRenderer::getPageCount() const {
    if (!initialized_) return -1;
    if (!pdfDoc_) return -2;
    return pdfDoc_->getNumPages();
}

int woxPDFRenderer::close() {
    finalize();
    return 0;
}

int woxPDFRenderer::renderPageAsPNG(long page, const char* pngFileName, uint16_t resolution) {
    if (!initialized_) return -1;
    if (!pdfDoc_) return -2;
    if (page < 1 || page > pageCount_) return -3;
    if (!pngFileName || !*pngFileName) return -4;
    const std::clock_t started = settings_.isDevTest() ? std::clock() : 0;

    const PNGFormat format = pngFormatOf(bitsPerPixel_);
    // Paper of 254 cannot be taken for white drawn on the page, which stays opaque.
    const bool transparent = transparentBackground_ && format.mode != splashModeMono1;
    SplashColor paper = {255, 255, 255, 0};
    if (transparent) paper[0] = paper[1] = paper[2] = 254;

    woxSplashOutputDev device(settings_, format.mode, 1, false, paper, true, true);
    device.startDoc(pdfDoc_.get());
    pdfDoc_->displayPage(&device, static_cast<int>(page), resolution, resolution, 0, false, true, false,
                         woxSplashOutputDev::abortCheck, &device);
    if (device.failure().failed()) {
        takeDeviceFailure(device.failure());
        return -5;
    }
    if (renderingErrors.bRenderingError) {
        takeLibraryError();
        return -5;
    }
    const int written = writePNG(device.getBitmap(), pngFileName, resolution, page);
    if (written != 0) return written;

    if (settings_.isDevTest()) {
        const float elapsed = static_cast<float>(std::clock() - started) * 1000.0f / CLOCKS_PER_SEC;
        const GooString* name = pdfDoc_->getFileName();
        theLog().logInfo("Time elapsed to render the PDF: %s page: %03ld as %s, Elapsed time (in ms): %.2f",
                         name ? name->c_str() : "unknown", page, pngFileName, elapsed);
    }
    return 0;
}

/// A font without a file, or text before the document was started, fails the page like a library error.
void woxPDFRenderer::takeDeviceFailure(woxDeviceFailure& failure) {
    try {
        failure.rethrowPending();
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> error(caught);
        errorCode_ = -1;
        errorMessage_ = error->getExcMsg() ? error->getExcMsg() : "";
    } catch (const char* text) {
        errorCode_ = -1;
        errorMessage_ = text;
    }
}

int woxPDFRenderer::writePNG(void* bitmapData, const char* pngFileName, uint16_t resolution, long page) {
    auto* bitmap = static_cast<SplashBitmap*>(bitmapData);
    const PNGFormat format = pngFormatOf(bitsPerPixel_);
    PNGWriter writer;
    writer.file = std::fopen(pngFileName, "wb");
    if (!writer.file) {
        errorCode_ = -101;
        errorMessage_ = "Unable to save PDF page " + std::to_string(page) + " as PNG in file " + pngFileName;
        return -6;
    }
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.png || !writer.info) {
        errorCode_ = -102;
        errorMessage_ = "Unable to create PNG handle";
        return -7;
    }
    volatile int stage = -8;
    // Nothing with a destructor lives between here and the jumps back.
    if (setjmp(png_jmpbuf(writer.png))) {
        errorCode_ = -103;
        errorMessage_ = "Unable to move offset in PNG handle";
        return stage;
    }
    const auto pixelsPerMetre = static_cast<png_uint_32>(resolution * 10000.0 / 254 + 0.5);
    png_init_io(writer.png, writer.file);
    png_set_pHYs(writer.png, writer.info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(bitmap->getWidth()),
                 static_cast<png_uint_32>(bitmap->getHeight()), format.bitDepth, format.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (transparentBackground_) {
        png_color_16 key{};
        if (format.mode == splashModeMono1) {
            key.gray = 1;
        } else if (format.mode == splashModeMono8) {
            key.gray = 254;
        } else {
            key.red = key.green = key.blue = 254;
        }
        png_set_tRNS(writer.png, writer.info, nullptr, 0, &key);
    }
    png_write_info(writer.png, writer.info);

    stage = -9;
    png_bytep row = bitmap->getDataPtr();
    for (int y = 0; y < bitmap->getHeight(); ++y, row += bitmap->getRowSize()) png_write_row(writer.png, row);
    stage = -10;
    png_write_end(writer.png, writer.info);
    return 0;
}
