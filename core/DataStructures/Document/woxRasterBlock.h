#pragma once

#include <optional>

#include "core/DataStructures/woxColorSpace.h"
#include "core/DataStructures/woxGeometry.h"

/// A rectangle of a PDF page whose objects are output as one raster image.
struct _RBBox {
    std::optional<_BBox> bbox;
    bool uniqueColor = false;  ///< All its objects have the block's colour.
    bool socaColor = false;    ///< That colour is a standard OCA colour.
    woxColorSpace colorSpace = woxColorSpace::None;
    unsigned long colorValue = 0;
    int objectCount = 0;
};
