#pragma once

#include <vector>

#include "core/Base/woxGeometry.h"

class woxAreaObject;

/// The region that the path of a clip area lets show, by its fill rule, for the outputs that cannot clip and must
/// tell what a clip cuts: the edges of its subpaths, closed, in the page's units, with curves flattened.
class woxPDFClipRegion {
public:
    explicit woxPDFClipRegion(const woxAreaObject& area);

    /// Whether the whole box lies inside the region: no edge passes through it, and its middle is inside.
    bool holds(const _BBox& box) const;

private:
    struct Edge {
        double x0, y0, x1, y1;
    };
    bool crossesInside(const Edge& edge, const _BBox& box) const;
    bool isInside(double x, double y) const;

    std::vector<Edge> edges_;
    bool evenOdd_ = false;
};
