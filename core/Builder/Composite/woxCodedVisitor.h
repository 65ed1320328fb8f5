#pragma once

#include "core/Builder/Composite/woxCompositeVisitor.h"

/// Gives the output engine the page content object by object. A raster engine, which only PDF input needs, sees the
/// same objects and adds images of what the output cannot draw: of the parts of the page that AFP and PDF output
/// cannot express, drawn in their place, or of the whole page in page images, where they cannot draw an object of it.
class woxCodedVisitor final : public woxCompositeVisitor {
public:
    enum class Rasterising { Blocks, WholePages };

    woxCodedVisitor(woxIni& settings, woxOutputCounts& counts, Rasterising rasterising = Rasterising::Blocks)
        : woxCompositeVisitor(Drawing::BothEngines, settings, counts), rasterising_(rasterising) {}

    void initializePage(woxPage* page) override;
    void finalizePage() override;
    void finalizeDoc() override;

private:
    Rasterising rasterising_;
    /// The output engine draws none of the current page's objects but the image of the page.
    bool pageDrawnWhole_ = false;
};
