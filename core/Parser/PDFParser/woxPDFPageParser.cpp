#include "core/Parser/PDFParser/woxPDFPageParser.h"

#include <PDFDoc.h>

#include <algorithm>

#include "core/General/Config/woxIniRecords.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxNotBuilt.h"

woxPDFPageParser::Resolution woxPDFPageParser::renderingResolution(long pageNumber) const {
    const auto resolution = static_cast<double>(theIni().getIPSPageResolution());
    Resolution result{resolution, resolution};
    const _ScaleSize* target = theIni().getScaleToSize();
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
    if (!document_ || pageNumber < 1) return nullptr;
    // TODO(pdf-device): with the device that turns drawing into page objects, answer null without one, and
    // otherwise make the page (72, 595, 842) with parse id pageNumber and media resolution "IPSPageResolution",
    // give the device the document and the page, and draw it with displayPages(device, pageNumber, pageNumber,
    // renderingResolution(pageNumber), 0, false, true, false, woxPDFDocumentParser::checkAndAbortProcessingPage).
    // Anything thrown while drawing deletes the page and becomes "Unhandled exception from libXPDF while parsing
    // page \"%d\" at woxPDFPageParser::parse()->displayPages()".
    throwNotBuilt("The page content of PDF input");
}
