#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxSize.h"

struct _woxFloatPoint {
    float x = 0;
    float y = 0;

    bool operator==(const _woxFloatPoint&) const = default;
};

/// A bounding box by its two corners.
struct _BBox {
    _woxFloatPoint min;
    _woxFloatPoint max;

    bool operator==(const _BBox&) const = default;
};

/// A rotation whose number is its degrees. One that came from a file or a script may hold any other angle.
enum class woxOrientation : int32_t { Deg0 = 0, Deg90 = 90, Deg180 = 180, Deg270 = 270 };

constexpr bool isRightAngle(woxOrientation orientation) {
    using enum woxOrientation;
    return orientation == Deg0 || orientation == Deg90 || orientation == Deg180 || orientation == Deg270;
}
