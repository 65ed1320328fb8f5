#pragma once

#include <cstdint>
#include <optional>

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

/// Whether an angle in whole degrees is one of 0, 90, 180 and 270.
constexpr bool isRightAngle(int64_t degrees) {
    return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

constexpr bool isRightAngle(woxOrientation orientation) {
    return isRightAngle(static_cast<int64_t>(orientation));
}

/// Where a point of something included at `origin`, its axes turned clockwise by `degrees`, lies in the space that
/// includes it. Nothing when the turn is no right angle; 360 counts as 0.
constexpr std::optional<_woxFloatPoint> includedAt(_woxFloatPoint origin, _woxFloatPoint local, int degrees) {
    switch (degrees) {
    case 0:
    case 360: return _woxFloatPoint{origin.x + local.x, origin.y + local.y};
    case 90: return _woxFloatPoint{origin.x - local.y, origin.y + local.x};
    case 180: return _woxFloatPoint{origin.x - local.x, origin.y - local.y};
    case 270: return _woxFloatPoint{origin.x + local.y, origin.y - local.x};
    default: return std::nullopt;
    }
}

/// The rotation of an object of rotation `own` within an inclusion turned by `included`. Only a quarter, half or
/// three-quarter turn of the inclusion counts, and two that make a full turn leave the object upright.
constexpr uint16_t turnedBy(uint16_t own, uint16_t included) {
    if (included != 90 && included != 180 && included != 270) return own;
    const int sum = own + included;
    return static_cast<uint16_t>(sum >= 360 ? sum - 360 : sum);
}
