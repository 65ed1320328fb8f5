#include "core/Parser/PDFParser/woxPDFPageParser.h"

#include <PDFDoc.h>

#include <algorithm>
#include <string>

#include "core/Base/Config/woxIniRecords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Base/woxIni.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFLibraryPages.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

woxPDFPageParser::Resolution woxPDFPageParser::renderingResolution(long pageNumber) const {
    const auto resolution = static_cast<double>(settings_.getIPSPageResolution());
    Resolution result{resolution, resolution};
    const _ScaleSize* target = settings_.getScaleToSize();
    if (!target || !document_) return result;

    Catalog* catalog = document_->getCatalog();
    Page* page = catalog && pageNumber >= 1 && pageNumber <= document_->getNumPages()
                     ? catalog->getPage(static_cast<int>(pageNumber))
                     : nullptr;
    if (page) {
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

std::unique_ptr<woxPDFPage> woxPDFPageParser::parse(long pageNumber) {
    if (!document_ || !device_ || pageNumber < 1) return nullptr;
    auto page = std::make_unique<woxPDFPage>(settings_, 72, 595, 842);
    page->setParseId(pageNumber);
    if (libraryPages_) page->holdLibraryPage(libraryPages_->lease(static_cast<int>(pageNumber)));
    page->setResolution(static_cast<uint16_t>(settings_.getIPSPageResolution()));
    device_->setDocumentReference(document_);
    device_->setPageReference(page.get());

    const Resolution resolution = renderingResolution(pageNumber);
    const auto abortCheck = [](void* device) {
        auto* ips = static_cast<woxIPSOutputDev*>(device);
        return ips->failure().failed() || ips->nestsTooDeep() ||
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
    return page;
}
