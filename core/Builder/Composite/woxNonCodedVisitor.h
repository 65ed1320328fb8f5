#pragma once

#include <memory>

#include "core/Builder/Composite/woxCompositeVisitor.h"

/// Has the raster engine draw the whole page, and gives the output engine that one image. Only what a script put above
/// the page content reaches the output engine as objects.
class woxNonCodedVisitor final : public woxCompositeVisitor {
public:
    woxNonCodedVisitor(woxIni& settings, woxOutputCounts& counts)
        : woxCompositeVisitor(Drawing::RasterEngineOnly, settings, counts) {}

    /// The engine then keeps its page images instead of writing files.
    void setRasterEngine(std::unique_ptr<woxVisitor> engine) override;

    void writeContainerObject(woxContainerObject* container) override;
    void finalizePage() override;
    void finalizeDoc() override;

private:
    std::unique_ptr<ObjectList> fetchPageImage();
    void writeObjectsAbovePage();
};
