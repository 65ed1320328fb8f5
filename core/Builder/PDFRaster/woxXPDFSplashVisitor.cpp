#include "core/Builder/PDFRaster/woxXPDFSplashVisitor.h"

#include <Catalog.h>
#include <PDFDoc.h>
#include <Page.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/Base/Config/woxIniRecords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/PDFRaster/woxXPDFSplashRendering.h"
#include "core/Builder/woxPageSize.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFRun.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "deplibs/wox/common/woxAllocation.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/xpdfLibrary.h"

using namespace pdfraster;

namespace {

SplashColorMode splashModeOf(woxXPDFSplashVisitor::PageBMPType kind) {
    switch (kind) {
    case woxXPDFSplashVisitor::PageBMPType::Monochrome: return splashModeMono1;
    case woxXPDFSplashVisitor::PageBMPType::Grey: return splashModeMono8;
    default: return splashModeRGB8;
    }
}

int bitsPerPixelOf(SplashColorMode mode) {
    switch (mode) {
    case splashModeMono1: return 1;
    case splashModeMono8: return 8;
    default: return 24;
    }
}

bool wantsAll(const woxLogStream* log) {
    return log && log->wants(LogFlag::All);
}

/// When poppler cannot allocate the bitmap of a page, it draws into one of a single pixel instead and reports nothing:
/// such a bitmap holds none of the page. The failure reads as that of coded raster output for the same page.
void requireWholeBitmap(const SplashBitmap& bitmap, long width, long height) {
    if (bitmap.getWidth() != 1 || bitmap.getHeight() != 1 || (width <= 1 && height <= 1)) return;
    throwMessage(ErrorId::MemoryAllocation,
                 formatText("Unable to create page image of %ld x %ld pixels", width, height));
}

double elapsedMilliseconds(std::clock_t start) {
    return static_cast<double>(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

/// What `displayPage` and `displayPageSlice` ask before each drawing operation.
bool abortRendering(void* device) {
    return woxSplashOutputDev::abortCheck(device) || woxXPDFSplashVisitor::isErrorTriggered() ||
           woxPDFRun::checkAndAbortProcessingPage(nullptr) != 0;
}

}  // namespace

// ---- The device of one colour mode, started on one document

struct woxXPDFSplashVisitor::DeviceSlot {
    std::unique_ptr<woxSplashOutputDev> device;
    PDFDoc* document = nullptr;
    uint64_t documentSerial = 0;
};

woxXPDFSplashVisitor::woxXPDFSplashVisitor(woxIni& settings, woxOutputCounts& counts)
    : woxPassiveVisitor(settings, counts) {
    resetErrorState();
}

woxXPDFSplashVisitor::~woxXPDFSplashVisitor() = default;

void woxXPDFSplashVisitor::resetErrorState() {
    bErrorTriggered = false;
    iErrorCode = 0;
    sErrorMessage.fill('\0');
}

void woxXPDFSplashVisitor::initialize() {
    woxVisitor::initialize();
}

int woxXPDFSplashVisitor::initializeDoc(woxDocument* document) {
    if (!document) return -1;
    documentName_ = document->getDocName();
    outputFileNumber_ = document->getId();
    resolution = ini_->getPageResolution();
    return 0;
}

// ---- The library's messages

void woxXPDFSplashVisitor::pdfrendererErrorHandler(void* data, int category, int code, const char* message) {
    if (isTracing()) {
        printTrace(DevTestLevel::StructureTrace,
                   "[woxXPDFSplashVisitor]: Error: pdfrendererErrorHandler: Category=%s Code=%d Msg=%s\n",
                   xpdf_getErrorCategoryName(static_cast<ErrorCategory>(category)), code, message ? message : "(null)");
    }
    switch (category) {
    case errIO:
    case errNotAllowed:
    case errInternal:
        if (bErrorTriggered) return;
        bErrorTriggered = true;
        iErrorCode = code;
        if (message) {
            const size_t length = std::min(std::strlen(message), sErrorMessage.size() - 1);
            std::memcpy(sErrorMessage.data(), message, length);
            sErrorMessage[length] = '\0';
        }
        return;
    case errSyntaxWarning:
    case errSyntaxError:
    case errConfig:
    case errCommandLine:
    case errUnimplemented: pdfrendererWarningHandler(data, category, code, message); return;
    default: return;
    }
}

void woxXPDFSplashVisitor::pdfrendererWarningHandler(void*, int, int code, const char* message) {
    woxPDFContentLoss::note(message);
    if (logWants(LogFlag::General)) {
        theLog().log("\r\nPDFRenderer: LibXPDF Warning! %s, rc=%d\r\n", message ? message : "(null)", code);
    }
    printUnlessQuiet("PDFRenderer: LibXPDF Warning! %s, rc=%d\n", message ? message : "(null)", code);
}

// ---- Devices

woxSplashOutputDev* woxXPDFSplashVisitor::createSplashOutputDevice(woxPage* page, PageBMPType kind) {
    if (!page) return nullptr;
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (page->getType() != woxPage::Type::IPS || !pdfPage) {
        if (wantsAll(log_)) {
            log_->log("\nWarning! Page Bitmap creation not yet supported for %s input format",
                      ini_->getInputFormatAsText());
        }
        return nullptr;
    }
    const std::string failure =
        formatText("\nError while creating splashoutput device for page: %d", static_cast<int>(page->getParseId()));
    return withUnknownFailureAs(failure, "woxXPDFSplashVisitor::createSplashOutputDevice()", [&] {
        const bool devTest = ini_->isDevTest();
        static constexpr const char* kColorNames[] = {"Mono", "N", "Y"};
        const int slotIndex = kind == PageBMPType::Monochrome ? 0 : kind == PageBMPType::Grey ? 1 : 2;
        if (devTest) logDevTestText("\nCreate SplashOutputDevice. Color: %s", kColorNames[slotIndex]);
        const std::clock_t start = std::clock();

        std::unique_ptr<DeviceSlot>& slot = devices_[static_cast<size_t>(slotIndex)];
        if (!slot) slot = std::make_unique<DeviceSlot>();
        if (!slot->device) {
            SplashColor paper = {255, 255, 255, 0};
            slot->device = allocateOrThrow<woxSplashOutputDev>(
                "Memory allocation failed while allocating output device for page "
                "bitmap creation",
                *ini_, splashModeOf(kind), 1, false, paper, true, true);
            raiseRecordedError("woxXPDFSplashVisitor::createSplashOutputDevice()->new woxSplashOutputDevice()");
            slot->document = nullptr;
        }
        slot->device->setLogStreamReference(log_);

        PDFDoc* document = pdfPage->getPDFDocumentRef();
        const uint64_t serial = woxPDFRun::getDocumentSerial();
        if (document && (document != slot->document || serial != slot->documentSerial)) {
            slot->device->startDoc(document);
            slot->document = document;
            slot->documentSerial = serial;
            raiseRecordedError("woxXPDFSplashVisitor::createSplashOutputDevice()->startDoc()");
        }
        if (devTest) logDevTestText(" Time(ms)=%.2f", elapsedMilliseconds(start));
        return slot->device.get();
    });
}

void woxXPDFSplashVisitor::discardDevice(woxSplashOutputDev* device) {
    for (std::unique_ptr<DeviceSlot>& slot : devices_) {
        if (slot && slot->device.get() == device) slot.reset();
    }
}

void woxXPDFSplashVisitor::display(woxSplashOutputDev* device, int pageNumber, const char* location,
                                   const std::function<void()>& render) {
    try {
        const unsigned lossesBefore = woxPDFContentLoss::heard();
        render();
        woxPDFContentLoss::reportDrawn(lossesBefore, pageNumber);
        device->failure().rethrowPending();
        raiseRecordedError(location);
    } catch (...) {
        discardDevice(device);
        throw;
    }
}

// ---- Rendering

SplashBitmap* woxXPDFSplashVisitor::createSplashBMP(woxPage* page, woxSplashOutputDev* device, _woxFloatPoint topLeft,
                                                    _woxFloatPoint bottomRight, int id) {
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (!pdfPage || !device || !pdfPage->getPDFDocumentRef()) return nullptr;
    const int pageNumber = static_cast<int>(page->getParseId());
    const std::string failure = formatText("\nError while parsing PageId \"%d\" using SplashOutput Device", pageNumber);
    return withUnknownFailureAs(failure, "woxXPDFSplashVisitor::createSplashBMP()", [&]() -> SplashBitmap* {
        const float scale = static_cast<float>(resolution) / page->getMedia().getResolution();
        topLeft = {topLeft.x * scale, topLeft.y * scale};
        bottomRight = {bottomRight.x * scale, bottomRight.y * scale};
        const int width = saturatingCast<int>(woxUtils::round(bottomRight.x - topLeft.x) + 1);
        const int height = saturatingCast<int>(woxUtils::round(bottomRight.y - topLeft.y) + 1);
        const int left = firstPixelOf(topLeft.x), top = firstPixelOf(topLeft.y);

        const bool devTest = ini_->isDevTest();
        const std::clock_t start = std::clock();
        if (devTest) {
            logDevTestText("\nCreatingSplashImage=>PageId=%d, X=%d, Y=%d, Wd=%d, Ht=%d", pageNumber, left, top, width,
                           height);
        }
        refuseUnboundedPageImage(width, height);
        PDFDoc* document = pdfPage->getPDFDocumentRef();
        display(device, pageNumber, "woxXPDFSplashVisitor::createSplashBMP()->()displayPageSlice", [&] {
            document->displayPageSlice(device, pageNumber, resolution, resolution, 0, false, true, false, left, top,
                                       width, height, abortRendering, device);
        });
        SplashBitmap* bitmap = device->getBitmap();
        raiseRecordedError("woxXPDFSplashVisitor::createSplashBMP()->()getBitmap");
        if (!bitmap) {
            throwLibraryError(-1,
                              formatText("\nPage Bitmap creation failed while writing page. PageId:%d ", pageNumber),
                              "woxXPDFSplashVisitor::createSplashBMP()");
        }
        requireWholeBitmap(*bitmap, width, height);
        if (devTest) {
            logDevTestText("\nSplashImageCreationOver=>PageId=%d, Wd=%d, Ht=%d", pageNumber, bitmap->getWidth(),
                           bitmap->getHeight());
            logDevTestText(" Time(ms)=%.2f", elapsedMilliseconds(start));
            saveSplashBMP(page, bitmap, id);
        }
        return bitmap;
    });
}

_woxFloatPoint woxXPDFSplashVisitor::sliceOrigin(woxPage* page, _woxFloatPoint topLeft) const {
    const float scale = static_cast<float>(resolution) / page->getMedia().getResolution();
    return {static_cast<float>(firstPixelOf(topLeft.x * scale)) / scale,
            static_cast<float>(firstPixelOf(topLeft.y * scale)) / scale};
}

SplashBitmap* woxXPDFSplashVisitor::renderPage(woxPage* page, woxSplashOutputDev* device, int id) {
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (!pdfPage || !device || !pdfPage->getPDFDocumentRef()) return nullptr;
    const int pageNumber = static_cast<int>(page->getParseId());
    const std::string failure = formatText("\nPDF renderer failed to render page (%d) with unknown error", pageNumber);
    return withUnknownFailureAs(failure, "woxXPDFSplashVisitor::renderPage()", [&]() -> SplashBitmap* {
        PDFDoc* document = pdfPage->getPDFDocumentRef();
        double horizontal = resolution;
        double vertical = resolution;
        if (const _ScaleSize* scale = ini_->getScaleToSize()) {
            const Page* pdfPageObject = document->getCatalog() ? document->getCatalog()->getPage(pageNumber) : nullptr;
            if (pdfPageObject) {
                const double width = pdfPageObject->getMediaWidth();
                const double height = pdfPageObject->getMediaHeight();
                if (scale->assertSize({static_cast<float>(width), static_cast<float>(height)}, 72)) {
                    const double widthInches = width / 72;
                    const double heightInches = height / 72;
                    const bool landscape = widthInches > heightInches;
                    const double targetWidth = (landscape ? scale->height : scale->width) / 240.0;
                    const double targetHeight = (landscape ? scale->width : scale->height) / 240.0;
                    horizontal *= targetWidth / widthInches;
                    vertical *= targetHeight / heightInches;
                }
            }
            if (scale->enabled) horizontal = vertical = std::min(horizontal, vertical);
        }

        const woxMedia& media = page->getMedia();
        const auto pixels = [&](long length, double dpi) {
            return saturatingCast<long>(woxUtils::round(static_cast<double>(length) * dpi / media.getResolution()));
        };
        const long width = pixels(media.getWidth(), horizontal), height = pixels(media.getHeight(), vertical);
        refuseUnboundedPageImage(width, height);

        const bool devTest = ini_->isDevTest();
        const std::clock_t start = std::clock();
        if (devTest) logDevTestText("\nRendering page (%d)", pageNumber);
        display(device, pageNumber, "woxXPDFSplashVisitor::renderPage()->displayPage()", [&] {
            document->displayPage(device, pageNumber, horizontal, vertical, 0, false, true, false, abortRendering,
                                  device);
        });
        SplashBitmap* bitmap = device->getBitmap();
        raiseRecordedError("woxXPDFSplashVisitor::renderPage()->getBitmap()");
        if (!bitmap) {
            throwLibraryError(-1, formatText("\nNull rendered page (%d) bitmap", pageNumber),
                              "woxXPDFSplashVisitor::renderPage()");
        }
        requireWholeBitmap(*bitmap, width, height);
        if (devTest) {
            logDevTestText("\nPDF renderer: Page=%d, Wd=%d, Ht=%d", pageNumber, bitmap->getWidth(),
                           bitmap->getHeight());
            logDevTestText(" Time(ms)=%.2f", elapsedMilliseconds(start));
            saveSplashBMP(page, bitmap, id);
        }
        return bitmap;
    });
}

woxSplashPageBitmap woxXPDFSplashVisitor::viewBitmap(woxSplashOutputDev* device, SplashBitmap* rendered) {
    woxSplashPageBitmap view;
    if (!device || !rendered || device->getBitmap() != rendered || !rendered->getDataPtr()) return view;
    view.width = rendered->getWidth();
    view.height = rendered->getHeight();
    view.rowSize = rendered->getRowSize();
    view.bitsPerPixel = bitsPerPixelOf(rendered->getMode());
    // The device renders top-down, so the rows lie in order from the first.
    view.data = rendered->getDataPtr();
    return view;
}

void woxXPDFSplashVisitor::saveSplashBMP(woxPage* page, SplashBitmap* bitmap, int id) {
    if (!page || !bitmap || !bitmap->getDataPtr()) return;
    const int bitsPerPixel = bitsPerPixelOf(bitmap->getMode());
    const int colors = bitsPerPixel == 8 ? 256 : bitsPerPixel == 1 ? 2 : 0;
    const size_t rowSize = static_cast<size_t>(std::abs(bitmap->getRowSize()));
    const size_t height = static_cast<size_t>(bitmap->getHeight());

    tagBITMAPINFOHEADER header;
    header.biWidth = bitmap->getWidth();
    header.biHeight = bitmap->getHeight();
    header.biPlanes = bitsPerPixel == 24 ? 3 : 1;
    header.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    header.biSizeImage = static_cast<uint32_t>(rowSize * height);
    header.biXPelsPerMeter = header.biYPelsPerMeter = static_cast<int32_t>(woxUtils::round(resolution / 0.0254));

    woxBytes dib;
    try {
        dib.assign(sizeof header + 4 * static_cast<size_t>(colors) + rowSize * height, 0);
    } catch (const std::bad_alloc&) {
        throw "Unable to allocate memory to create DIB buffer for splash BMP";
    }
    std::memcpy(dib.data(), &header, sizeof header);
    _woxRGBQuad* palette = reinterpret_cast<_woxRGBQuad*>(dib.data() + sizeof header);
    for (int i = 0; i < colors; ++i) palette[i] = _woxRGBQuad::gray(static_cast<uint8_t>(colors == 2 ? i * 255 : i));
    const uint8_t* rows = bitmap->getDataPtr();
    if (bitmap->getRowSize() < 0) rows += static_cast<ptrdiff_t>(bitmap->getRowSize()) * (bitmap->getHeight() - 1);
    std::memcpy(dib.data() + sizeof header + 4 * static_cast<size_t>(colors), rows, rowSize * height);

    saveDevTestDIB(formatText("_p%d_r%d_sbmp.dib", static_cast<int>(page->getParseId()), id), dib);
}
