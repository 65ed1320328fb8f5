#include <algorithm>
#include <cmath>

#include "core/Base/woxLogStream.h"
#include "core/Builder/woxVisitor.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxEnum.h"

namespace {

const char* kindText(GraphObjectType type) {
    switch (type) {
    case GraphObjectType::Text: return "Text";
    case GraphObjectType::Line: return "Line";
    case GraphObjectType::Image: return "Image";
    case GraphObjectType::Container: return "Object Container";
    case GraphObjectType::Area: return "GOCA Area";
    case GraphObjectType::Box: return "GOCA Box";
    case GraphObjectType::CurvedLine: return "GOCA Curved Line";
    case GraphObjectType::FullArc: return "GOCA Full Arc";
    case GraphObjectType::PartialArc: return "GOCA Partial Arc";
    case GraphObjectType::Fillet: return "GOCA Fillet";
    case GraphObjectType::Marker: return "GOCA Marker";
    case GraphObjectType::Barcode: return "Barcode";
    default: return "";
    }
}

/// Sets the coordinate along which an axis of that rotation runs.
void placeAlong(uint16_t rotation, float origin, float distance, tagSIZE pageOffset, _woxFloatPoint& point) {
    switch (woxOrientation{rotation}) {
    case woxOrientation::Deg0: point.x = origin + distance + static_cast<float>(pageOffset.cx); break;
    case woxOrientation::Deg90: point.y = origin + distance + static_cast<float>(pageOffset.cy); break;
    case woxOrientation::Deg180: point.x = origin - distance - static_cast<float>(pageOffset.cx); break;
    case woxOrientation::Deg270: point.y = origin - distance - static_cast<float>(pageOffset.cy); break;
    }
}

float cubicBezier(float p0, float p1, float p2, float p3, float t) {
    const auto c = static_cast<float>(3.0 * (p1 - p0));
    const auto b = static_cast<float>(3.0 * (p2 - p1) - c);
    const float a = p3 - p0 - c - b;
    const float squared = t * t;
    return a * (squared * t) + b * squared + c * t + p0;
}

}  // namespace

void woxVisitor::moveInlineWithOffset(float i) {
    coordinateSystem_->absoluteMoveInline(i);
    coordinateSystem_->incrementIValue(static_cast<float>(pageOffset_.cx));
}

void woxVisitor::moveBaselineWithOffset(float b) {
    coordinateSystem_->absoluteMoveBaseline(b);
    coordinateSystem_->incrementBValue(static_cast<float>(pageOffset_.cy));
}

void woxVisitor::moveAbsolutePosition(woxGraphicObject* object) {
    if (!object) return;
    woxCoordinateSystem& coordinates = *coordinateSystem_;
    const float scale = object->scaleTo(coordinates.getResolution());

    // `fixAbsPosition` has already turned an absolute position into the page's own axes.
    coordinates.setAxisRotations(0, 90);
    if (object->isIAbsolute()) moveInlineWithOffset(object->getAbsoluteXPos() * scale + object->getIncludePos().x);
    if (object->isBAbsolute()) moveBaselineWithOffset(object->getAbsoluteYPos() * scale + object->getIncludePos().y);

    coordinates.setAxisRotations(object->getIAxisRot(), object->getBAxisRot());
    if (object->isIRelative()) coordinates.relativeMoveInline(static_cast<float>(object->getRelativeXPos()) * scale);
    if (object->isBRelative()) coordinates.relativeMoveBaseline(static_cast<float>(object->getRelativeYPos()) * scale);
    object->setIncludePos({});
}

_woxFloatPoint woxVisitor::getAbsolutePosition(const woxGraphicObject* object, _woxFloatPoint point) {
    if (!object) return {};
    woxCoordinateSystem& coordinates = *coordinateSystem_;
    const float scale = object->scaleTo(coordinates.getResolution());
    coordinates.setAxisRotations(object->getIAxisRot(), object->getBAxisRot());
    const _woxFloatPoint origin = coordinates.translatePointAxis(object->getIncludePos());

    _woxFloatPoint native;
    if (object->isIAbsolute()) placeAlong(object->getIAxisRot(), origin.x, point.x * scale, pageOffset_, native);
    if (object->isBAbsolute()) placeAlong(object->getBAxisRot(), origin.y, point.y * scale, pageOffset_, native);
    if (coordinates.getNativeAxisOrgin() == woxCoordinateSystem::nativeAxisOrigin::BottomLeft) {
        native.y = coordinates.getBExtent() - native.y;
    }
    coordinates.setNativePos(native);
    return native;
}

_woxFloatPoint woxVisitor::getTransformedPoint(float factor, _woxFloatPoint origin, _woxFloatPoint point) {
    woxCoordinateSystem scratch = *coordinateSystem_;
    scratch.setNativeXPos(point.x * factor + origin.x);
    scratch.incrementIValue(static_cast<float>(pageOffset_.cx));
    scratch.setNativeYPos(point.y * factor + origin.y);
    scratch.incrementBValue(static_cast<float>(pageOffset_.cy));
    return scratch.getNativePos();
}

void woxVisitor::outOfPageBounds(_woxFloatPoint start, _woxFloatPoint end, uint16_t rotation, const char* name,
                                 GraphObjectType type) {
    if (!log_->wants(LogFlag::Detail)) return;

    const auto exceedsPage = [this](_woxFloatPoint low, _woxFloatPoint high) {
        return low.x < 0 || low.y < 0 || high.x > static_cast<float>(pageWidth_) ||
               high.y > static_cast<float>(pageHeight_);
    };
    const bool forwards = rotation == 0 || rotation == 360 || rotation == 270;
    const bool backwards = rotation == 90 || rotation == 180;
    if ((forwards && exceedsPage(start, end)) || (backwards && exceedsPage(end, start))) {
        log_->logInfo("Warning! %s %sObject is Out Of Page Bounds St.pos:(%ld,%ld)  End.pos:(%ld,%ld)", orEmpty(name),
                      kindText(type), saturatingCast<long>(start.x), saturatingCast<long>(start.y),
                      saturatingCast<long>(end.x), saturatingCast<long>(end.y));
    }
}

bool woxVisitor::chkAndAdjustPoint(_woxFloatPoint* point) const {
    const _woxFloatPoint given = *point;
    point->x = std::min(std::max(given.x, 0.0f), static_cast<float>(pageWidth_));
    point->y = std::min(std::max(given.y, 0.0f), static_cast<float>(pageHeight_));
    return *point != given;
}

int woxVisitor::getInlineDirection(CharacterDirection direction, uint16_t rotation) {
    constexpr int kLeftToRight = toNumber(CharacterDirection::LeftToRight);
    int result = direction == CharacterDirection::Default ? kLeftToRight : toNumber(direction);
    if (rotation != 0 && isRightAngle(woxOrientation{rotation})) result = (result + (360 - rotation) / 90) % 4;
    return result == 0 ? kLeftToRight : result;
}

void woxVisitor::computeBezierCurvePoints(_woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2, _woxFloatPoint p3,
                                          int count, bool connect) {
    const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
    for (int i = 0; i < count; ++i) pointOnCubicBezier(p0, p1, p2, p3, static_cast<float>(i) * step, connect || i > 0);
}

void woxVisitor::pointOnCubicBezier(_woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2, _woxFloatPoint p3, float t,
                                    bool connect) {
    addCurvePoint(cubicBezier(p0.x, p1.x, p2.x, p3.x, t), cubicBezier(p0.y, p1.y, p2.y, p3.y, t), connect);
}

void woxVisitor::findArcRotationAndMajorMinorAxes(_woxFloatPoint p, _woxFloatPoint q, float* major, float* minor,
                                                  int* rotation) {
    const _woxFloatPoint wholeP = {std::trunc(p.x), std::trunc(p.y)};
    const _woxFloatPoint wholeQ = {std::trunc(q.x), std::trunc(q.y)};
    const bool upright = wholeP.y == 0 && wholeQ.x == 0;
    const bool sideways = wholeP.x == 0 && wholeQ.y == 0;

    *rotation = 0;
    if (sideways && wholeP.y < 0 && wholeQ.x < 0) *rotation = 90;
    if (upright && wholeP.x < 0 && wholeQ.y < 0) *rotation = 180;
    if (sideways && wholeP.y > 0 && wholeQ.x > 0) *rotation = 270;

    const bool quarterTurned = *rotation == 90 || *rotation == 270;
    *major = quarterTurned ? p.y : p.x;
    *minor = quarterTurned ? q.x : q.y;
}

const char* woxVisitor::findCharPos(const char* begin, const char* end, unsigned char byte) {
    if (!begin || !end || end < begin) return nullptr;
    const char* found = std::find(begin, end, static_cast<char>(byte));
    return found == end ? nullptr : found;
}
