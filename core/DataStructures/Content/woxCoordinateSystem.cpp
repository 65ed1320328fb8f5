#include "core/DataStructures/Content/woxCoordinateSystem.h"

#include "core/Base/woxGlobalDSPool.h"

WOX_POOL_SERVICE(woxCoordinateSystem, CoordinateSystem, DS_COORDINATE_SYSTEM);

woxCoordinateSystem& theCoordinateSystem() {
    return *woxGlobalDSPool::getSingleton()->getCoordinateSystem();
}

namespace {

using enum woxOrientation;
using Origin = woxCoordinateSystem::nativeAxisOrigin;

bool isHorizontal(woxOrientation axis) {
    return axis == Deg0 || axis == Deg180;
}

bool isVertical(woxOrientation axis) {
    return axis == Deg90 || axis == Deg270;
}

bool arePerpendicular(woxOrientation iAxis, woxOrientation bAxis) {
    return (isHorizontal(iAxis) && isVertical(bAxis)) || (isVertical(iAxis) && isHorizontal(bAxis));
}

bool isCorner(Origin origin) {
    return origin >= Origin::BottomLeft && origin <= Origin::TopRight;
}

/// Whether the native coordinate falls as one follows the axis.
bool runsTowards(Origin origin, woxOrientation axis) {
    if (isHorizontal(axis)) return (axis == Deg0) == (origin == Origin::BottomRight || origin == Origin::TopRight);
    return (axis == Deg90) == (origin == Origin::BottomLeft || origin == Origin::BottomRight);
}

float& coordinateAlong(woxOrientation axis, _woxFloatPoint& point) {
    return isHorizontal(axis) ? point.x : point.y;
}

/// The axes must be perpendicular. One that runs towards the origin starts at the far edge.
_woxFloatPoint toNative(_woxFloatPoint point, _woxFloatPoint extent, woxOrientation iAxis, woxOrientation bAxis,
                        Origin origin) {
    _woxFloatPoint native;
    const auto place = [&](woxOrientation axis, float value) {
        coordinateAlong(axis, native) = runsTowards(origin, axis) ? coordinateAlong(axis, extent) - value : value;
    };
    place(iAxis, point.x);
    place(bAxis, point.y);
    return native;
}

}  // namespace

_woxFloatPoint woxCoordinateSystem::translatePoint(_woxFloatPoint point) const {
    if (!arePerpendicular(iAxis_, bAxis_) || (origin_ != Origin::BottomLeft && origin_ != Origin::TopLeft)) return {};
    return toNative(point, {static_cast<float>(iExtent_), static_cast<float>(bExtent_)}, iAxis_, bAxis_, origin_);
}

_woxFloatPoint woxCoordinateSystem::translatePointAxis(_woxFloatPoint point) const {
    if (!arePerpendicular(iAxis_, bAxis_)) return {};
    return isHorizontal(iAxis_) ? point : _woxFloatPoint{point.y, point.x};
}

_woxFloatPoint woxCoordinateSystem::fixPositionWithinContainer(_woxFloatPoint point, tagSIZE size, Orientation iAxis,
                                                               Orientation bAxis) {
    if (!arePerpendicular(iAxis, bAxis)) return point;
    return toNative(point, {static_cast<float>(size.cx), static_cast<float>(size.cy)}, iAxis, bAxis, Origin::TopLeft);
}

void woxCoordinateSystem::absoluteMoveInline(float i) {
    if (!arePerpendicular(iAxis_, bAxis_)) return;
    _woxFloatPoint target = translatePoint(i, 0);
    coordinateAlong(iAxis_, position_) = coordinateAlong(iAxis_, target);
}

void woxCoordinateSystem::absoluteMoveBaseline(float b) {
    if (!arePerpendicular(iAxis_, bAxis_)) return;
    _woxFloatPoint target = translatePoint(0, b);
    coordinateAlong(bAxis_, position_) = coordinateAlong(bAxis_, target);
}

void woxCoordinateSystem::relativeMoveTo(float i, float b) {
    incrementIValue(i);
    incrementBValue(b);
}

_woxFloatPoint woxCoordinateSystem::positionAfter(Orientation axis, float distance) const {
    _woxFloatPoint position = position_;
    if (isRightAngle(axis) && isCorner(origin_)) {
        coordinateAlong(axis, position) += runsTowards(origin_, axis) ? -distance : distance;
    }
    return position;
}

float woxCoordinateSystem::coordinateAfter(Orientation axis, float distance) const {
    if (!isRightAngle(axis) || !isCorner(origin_)) return 0;
    _woxFloatPoint position = positionAfter(axis, distance);
    return coordinateAlong(axis, position);
}
