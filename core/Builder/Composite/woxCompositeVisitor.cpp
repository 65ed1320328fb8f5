#include "core/Builder/Composite/woxCompositeVisitor.h"

#include "core/Base/woxException.h"

void woxCompositeVisitor::initialize() {
    woxVisitor::initialize();
    toBoth(&woxVisitor::initialize);
}

int woxCompositeVisitor::initializeDoc(woxDocument* document) {
    const int answer = output_ ? output_->initializeDoc(document) : -1;
    if (raster_) raster_->initializeDoc(document);
    return answer;
}

void woxCompositeVisitor::initializePage(woxPage* page) {
    currentPage_ = page;
    toBoth(&woxVisitor::initializePage, page);
}

void woxCompositeVisitor::cleanup() {
    if (raster_) raster_->cleanup();
    if (output_) output_->cleanup();
}

void woxCompositeVisitor::setOutputBuffer(const char* data, long length) {
    if (output_) output_->setOutputBuffer(data, length);
    if (raster_) raster_->setOutputBuffer(data, length);
}

void woxCompositeVisitor::setOutputBuffer(const char* data) {
    if (output_) output_->setOutputBuffer(data);
    if (raster_) raster_->setOutputBuffer(data);
}

void woxCompositeVisitor::setCurrentException(std::unique_ptr<woxException> exception) {
    for (woxVisitor* engine : {output_.get(), raster_.get()}) {
        if (engine) engine->setCurrentException(exception ? std::make_unique<woxException>(*exception) : nullptr);
    }
}

int woxCompositeVisitor::writeIndirectObjectReference(woxIncludedRes* resource) {
    int (woxVisitor::*const operation)(woxIncludedRes*) = &woxVisitor::writeIndirectObjectReference;
    return toDrawing(operation, resource);
}

int woxCompositeVisitor::writeIndirectObjectReference(woxMappedRes* resource) {
    int (woxVisitor::*const operation)(woxMappedRes*) = &woxVisitor::writeIndirectObjectReference;
    return toDrawing(operation, resource);
}
