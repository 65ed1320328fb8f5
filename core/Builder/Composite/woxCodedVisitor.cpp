#include "core/Builder/Composite/woxCodedVisitor.h"

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

void woxCodedVisitor::initializePage(woxPage* page) {
    woxCompositeVisitor::initializePage(page);
    pageDrawnWhole_ = false;
    if (rasterising_ != Rasterising::WholePages || !raster_ || !output_) return;
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (!pdfPage || !pdfPage->hasObjectsThatPageImagesCannotDraw()) return;
    pageDrawnWhole_ = true;
    output_->setSkipPageContent(true);
    logLine(LogFlag::General,
            "PDF page %d holds a clip, a shading, text or an image that only a rendering shows, so it "
            "is drawn whole",
            pdfPage->getParseId());
}

void woxCodedVisitor::finalizePage() {
    std::unique_ptr<ObjectList> images;
    if (raster_) {
        raster_->finalizePage();
        // Page images draw every object that they can themselves; they take no raster blocks.
        if (pageDrawnWhole_) {
            images = raster_->processAndFetchPageAsImage(currentPage_, true);
        } else if (rasterising_ == Rasterising::Blocks) {
            images = raster_->processAndFetchRasterBlocksAsImage(currentPage_);
        }
    }
    if (!output_) return;

    if (pageDrawnWhole_) output_->setSkipPageContent(false);
    for (woxGraphicObject* image : elementsOf(images.get())) {
        if (!image) continue;
        if (pageDrawnWhole_) image->fixAbsPosition(*coordinateSystem_);
        image->write(output_.get());
    }
    images.reset();
    pageDrawnWhole_ = false;
    output_->finalizePage();
}

void woxCodedVisitor::finalizeDoc() {
    if (raster_) raster_->finalizeDoc();
    if (output_) output_->finalizeDoc();
}
