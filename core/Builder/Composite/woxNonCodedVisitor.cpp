#include "core/Builder/Composite/woxNonCodedVisitor.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/Composite/woxImagePassThrough.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxAllocation.h"

namespace {

/// The image that is all of a PDF page, if the output can take it as it is.
woxImageObject* passableImageOf(woxPage* page, const woxVisitor& visitor, const woxIni& settings) {
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (!pdfPage || pdfPage->assertToBeRasterized()) return nullptr;
    return prepareImagePassThrough(*pdfPage, pdfPage->getPageRotation(), visitor, settings);
}

}  // namespace

void woxNonCodedVisitor::setRasterEngine(std::unique_ptr<woxVisitor> engine) {
    if (engine) engine->setOperationMode(OperationMode::RasterEngine);
    woxCompositeVisitor::setRasterEngine(std::move(engine));
}

void woxNonCodedVisitor::writeContainerObject(woxContainerObject* container) {
    if (raster_) raster_->writeContainerObject(container);
}

void woxNonCodedVisitor::finalizePage() {
    std::unique_ptr<ObjectList> images;
    if (raster_) {
        raster_->finalizePage();
        images = fetchPageImage();
    }

    if (output_) {
        output_->setCoordinateSystemAxisOrigin();
        for (woxGraphicObject* image : elementsOf(images.get())) {
            if (!image) continue;
            image->fixAbsPosition(*coordinateSystem_);
            image->write(output_.get());
        }
        images.reset();
        writeObjectsAbovePage();
        output_->finalizePage();
    }
    // The two engines share one coordinate system.
    if (raster_) raster_->setCoordinateSystemAxisOrigin();
}

std::unique_ptr<woxVisitor::ObjectList> woxNonCodedVisitor::fetchPageImage() {
    woxImageObject* image = passableImageOf(currentPage_, *this, *ini_);
    if (!image) return raster_->processAndFetchPageAsImage(currentPage_, true);

    auto borrowed = allocateOrThrow<ObjectList>("Unable to allocate list to hold pass through image", false);
    logLine(LogFlag::General,
            "PDF page has only one image of page size, so using the image as page content and skipping PDF page "
            "rasterization");
    borrowed->add(image);
    return borrowed;
}

void woxNonCodedVisitor::writeObjectsAbovePage() {
    const ObjectList* objects = currentPage_ ? currentPage_->getMedia().getAboveSFObjectsList() : nullptr;
    if (!objects) return;

    if (output_->isSkipPageContent()) output_->setSkipPageContent(false);
    output_->setCurrentFontLocalMapId(kNoFontLocalMapId);
    for (woxGraphicObject* object : *objects) {
        if (object) object->write(output_.get());
    }
    output_->setCurrentFontLocalMapId(kNoFontLocalMapId);
}

void woxNonCodedVisitor::finalizeDoc() {
    if (output_) output_->finalizeDoc();
    if (raster_) raster_->finalizeDoc();
}
