#include "core/Builder/Composite/woxCodedVisitor.h"

#include "core/DataStructures/Document/woxListWalk.h"

void woxCodedVisitor::finalizePage() {
    std::unique_ptr<ObjectList> rasterBlocks;
    if (raster_) {
        raster_->finalizePage();
        rasterBlocks = raster_->processAndFetchRasterBlocksAsImage(currentPage_);
    }
    if (!output_) return;

    for (woxGraphicObject* image : elementsOf(rasterBlocks.get())) {
        if (image) image->write(output_.get());
    }
    rasterBlocks.reset();
    output_->finalizePage();
}

void woxCodedVisitor::finalizeDoc() {
    if (raster_) raster_->finalizeDoc();
    if (output_) output_->finalizeDoc();
}
