#pragma once

#include "core/Base/woxGeometry.h"
#include "deplibs/wox/common/woxChecked.h"

/// A box of whole device units, as the raster decision compares the boxes of a page's objects and clips.
struct woxPDFIntBox {
    int left, top, right, bottom;

    /// A coordinate beyond the range of int, as a page may give one, takes the range's nearer end.
    explicit woxPDFIntBox(const _BBox& box)
        : left(saturatingCast<int>(box.min.x)),
          top(saturatingCast<int>(box.min.y)),
          right(saturatingCast<int>(box.max.x)),
          bottom(saturatingCast<int>(box.max.y)) {}

    bool contains(const woxPDFIntBox& inner) const {
        return left <= inner.left && inner.right <= right && top <= inner.top && inner.bottom <= bottom;
    }

    /// Edges touching count.
    bool overlaps(const woxPDFIntBox& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};
