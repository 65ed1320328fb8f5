#pragma once

// A box for every shading, also for those whose dictionary gives none: the PDF input covers a shading by an area
// that is rasterised later. The values are in the shading's own space (user space for `sh`, pattern space for a
// shading pattern); callers map them through the current transformation.

#include <GfxState.h>

/// In the order that callers keep: y before x in each pair. "Min" and "max" are the two corners as worked out,
/// which for axial and radial shadings are the start and end points and need not be ordered.
struct woxShadingBox {
    double yMin = 0;
    double xMin = 0;
    double yMax = 0;
    double xMax = 0;
};

/// The dictionary's /BBox when it has a valid one, else the box worked out from the shading's geometry: the mapped
/// /Domain corners (type 1), the axis or circle centres (2, 3), or the extremes of the mesh's points (4 to 7; for
/// Coons patches only the 12 points on the boundary). A mesh without points gives zeros.
woxShadingBox getEvaluatedBBox(GfxShading* shading);
