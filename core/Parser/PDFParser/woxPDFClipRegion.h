#pragma once

#include <cstddef>
#include <utility>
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
    static bool crossesInside(const Edge& edge, const _BBox& box);
    bool isInside(double x, double y) const;
    /// Sorts the edges into bands across the region, so that a box meets only the edges of the bands it spans.
    void makeBands();
    /// The bands that the rows from `top` to `bottom` meet, as a range of indexes; empty beyond the region.
    std::pair<size_t, size_t> bandsOf(double top, double bottom) const;

    std::vector<Edge> edges_;
    bool evenOdd_ = false;
    double top_ = 0, bandHeight_ = 1;
    /// The indexes of the edges that reach into each band.
    std::vector<std::vector<size_t>> bands_;
};
