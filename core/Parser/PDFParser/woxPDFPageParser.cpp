#include "core/Parser/PDFParser/woxPDFPageParser.h"

#include <GfxState.h>
#include <PDFDoc.h>
#include <Page.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/Config/woxIniRecords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxIPSPageContents.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFFontStore.h"
#include "core/Parser/PDFParser/woxPDFImageSearch.h"
#include "core/Parser/PDFParser/woxPDFLibraryPages.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFResourceBounds.h"
#include "deplibs/wox/common/woxText.h"

woxPDFPageParser::woxPDFPageParser(const woxIni& settings) : settings_(settings) {}

woxPDFPageParser::~woxPDFPageParser() = default;

woxPDFPageParser::Resolution woxPDFPageParser::renderingResolution(long pageNumber) const {
    const auto resolution = static_cast<double>(settings_.getIPSPageResolution());
    Resolution result{resolution, resolution};
    const _ScaleSize* target = settings_.getScaleToSize();
    if (!target || !document_) return result;

    if (Page* page = libraryPage(pageNumber)) {
        const auto width = static_cast<float>(page->getMediaWidth());
        const auto height = static_cast<float>(page->getMediaHeight());
        if (target->assertSize({width, height}, 72)) {
            const double inchesWide = width / 72.0;
            const double inchesHigh = height / 72.0;
            // The target is turned like the page.
            const bool landscape = width > height;
            const float targetWidth = (landscape ? target->height : target->width) / 240.0F;
            const float targetHeight = (landscape ? target->width : target->height) / 240.0F;
            result.horizontal *= targetWidth / inchesWide;
            result.vertical *= targetHeight / inchesHigh;
        }
    }
    if (target->enabled) result.horizontal = result.vertical = std::min(result.horizontal, result.vertical);
    return result;
}

std::unique_ptr<woxPDFPage> woxPDFPageParser::startPage(long pageNumber) {
    if (!document_ || !device_ || pageNumber < 1) return nullptr;
    auto page = std::make_unique<woxPDFPage>(settings_, 72, 595, 842);
    page->setParseId(pageNumber);
    if (libraryPages_) page->holdLibraryPage(libraryPages_->lease(static_cast<int>(pageNumber)));
    page->setResolution(static_cast<uint16_t>(settings_.getIPSPageResolution()));
    device_->setDocumentReference(document_);
    device_->setPageReference(page.get());
    return page;
}

std::unique_ptr<woxPDFPage> woxPDFPageParser::parse(long pageNumber) {
    std::unique_ptr<woxPDFPage> page = startPage(pageNumber);
    if (!page) return nullptr;
    if (Page* source = libraryPage(pageNumber)) {
        std::vector<std::pair<Ref, Object>> fonts;
        leaveOutUnboundedResources(
            *document_, *source, formatText("page %ld", pageNumber), [] { theResources().countUndrawnObject(); },
            checkedObjects_, [&](Ref ref, const Object& font) { fonts.emplace_back(ref, font.copy()); });
        device_->fontStore().readAhead(document_, std::move(fonts));
    }

    const Resolution resolution = renderingResolution(pageNumber);
    const auto abortCheck = [](void* device) {
        auto* ips = static_cast<woxIPSOutputDev*>(device);
        return ips->failure().failed() || ips->nestsTooDeep() || ips->drawsTooMuch() ||
               woxPDFDocumentParser::checkAndAbortProcessingPage(nullptr) != 0;
    };
    // The library asks here whether to draw each annotation.
    const auto drawsAnnotation = [](Annot* annot, void* device) {
        auto* ips = static_cast<woxIPSOutputDev*>(device);
        bool draw = false;
        ips->failure().guard([&] { draw = ips->startAnnot(annot); });
        return draw;
    };
    document_->displayPages(device_, static_cast<int>(pageNumber), static_cast<int>(pageNumber), resolution.horizontal,
                            resolution.vertical, 0, false, true, false, abortCheck, device_, drawsAnnotation, device_);
    device_->setPageReference(nullptr);
    if (libraryPages_) libraryPages_->releaseUnleasedBefore(static_cast<int>(pageNumber));
    rethrowDeviceFailure(pageNumber);
    return page;
}

Page* woxPDFPageParser::libraryPage(long pageNumber) const {
    Catalog* catalog = document_ ? document_->getCatalog() : nullptr;
    return catalog && pageNumber >= 1 && pageNumber <= document_->getNumPages()
               ? catalog->getPage(static_cast<int>(pageNumber))
               : nullptr;
}

// The look may read what the page never draws: what the library says meanwhile is held back, and a page over which
// it said anything is read as ever, so that it is told of as ever. The annotations, which it reads only once, are
// read with their messages told, as drawing the page reads them.
bool woxPDFPageParser::needsObjects(Page& page) {
    if (!document_ || !device_) return true;
    const unsigned told = woxPDFDocumentParser::getWarningCount();
    if (drawsFormFields(*document_, page) || woxPDFDocumentParser::getWarningCount() != told) return true;
    if (!contents_) contents_ = std::make_unique<woxIPSPageContents>();
    const woxPDFDocumentParser::HeldMessages held;
    return mayDrawImage(*document_, page, *contents_) || held.heard();
}

std::unique_ptr<woxPDFPage> woxPDFPageParser::frame(long pageNumber, Page& source) {
    std::unique_ptr<woxPDFPage> page = startPage(pageNumber);
    if (!page) return nullptr;

    // The drawing state that the library would begin the page with: the crop box, turned by the page's rotation.
    const Resolution resolution = renderingResolution(pageNumber);
    int rotate = source.getRotate() % 360;
    if (rotate < 0) rotate += 360;
    PDFRectangle box;
    bool crop = true;
    source.makeBox(resolution.horizontal, resolution.vertical, rotate, false, device_->upsideDown(), -1, -1, -1, -1,
                   &box, &crop);
    GfxState state(resolution.horizontal, resolution.vertical, &box, rotate, device_->upsideDown());
    device_->framePage(static_cast<int>(pageNumber), state);

    device_->setPageReference(nullptr);
    if (libraryPages_) libraryPages_->releaseUnleasedBefore(static_cast<int>(pageNumber));
    rethrowDeviceFailure(pageNumber);
    return page;
}

void woxPDFPageParser::rethrowDeviceFailure(long pageNumber) {
    try {
        device_->failure().rethrowPending();
    } catch (woxException*) {
        throw;
    } catch (const char*) {
        throw;
    } catch (...) {
        // A thrown text must outlive the throw.
        static std::string text;
        text = "Unhandled exception from libXPDF while parsing page \"" + std::to_string(pageNumber) +
               "\" at woxPDFPageParser::parse()->displayPages()";
        throw text.c_str();
    }
}
