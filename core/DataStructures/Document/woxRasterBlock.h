#pragma once

#include <optional>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxGeometry.h"

/// A rectangle of a PDF page whose objects are output as one raster image.
struct _RBBox {
    std::optional<_BBox> bbox;
    bool uniqueColor = false;  ///< All its objects have the block's colour.
    bool socaColor = false;    ///< That colour is a standard OCA colour.
    woxColorSpace colorSpace = woxColorSpace::None;
    unsigned long colorValue = 0;
    int objectCount = 0;
};

/// The name of a block's colour space in the traces of the raster analysis.
inline const char* rasterBlockColorSpaceName(woxColorSpace space) {
    static constexpr const char* kNames[] = {"RGB", "CMYK", "Highlight", "CIELab", "SOCA", "YCbCr", "YCrCb"};
    const int value = static_cast<int>(space);
    return value >= 1 && value <= 7 ? kNames[value - 1] : "(none)";
}
