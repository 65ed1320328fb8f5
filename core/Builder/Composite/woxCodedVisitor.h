#pragma once

#include "core/Builder/Composite/woxCompositeVisitor.h"

/// Gives the output engine the page content object by object. A raster engine, which only PDF input needs, sees the
/// same objects and adds images of the parts of the page that the output cannot express.
class woxCodedVisitor final : public woxCompositeVisitor {
public:
    woxCodedVisitor() : woxCompositeVisitor(Drawing::BothEngines) {}

    void finalizePage() override;
    void finalizeDoc() override;
};
