#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"

// From the graphics presentation space into the object area, and where objects go.

_woxFloatPoint woxGocaParser::convertToAFPPoint(_woxFloatPoint point) const {
    // The object area begins at the window's top left corner, wherever the window lies, and y grows downward.
    const _woxFloatPoint converted{point.x - static_cast<float>(window_.left),
                                   static_cast<float>(window_.top) - point.y};
    if (logWants(LogFlag::All)) {
        theLog().logInfo("GOCA point: X=%ld Y=%ld AFP point: X=%ld Y=%ld", static_cast<long>(point.x),
                         static_cast<long>(point.y), static_cast<long>(converted.x), static_cast<long>(converted.y));
    }
    return converted;
}

bool woxGocaParser::isWithinRegion(const _woxFloatPoint* point) const {
    const long x = static_cast<long>(point->x);
    const long y = static_cast<long>(point->y);
    return window_.left <= x && x <= window_.right && window_.bottom <= y && y <= window_.top;
}

void woxGocaParser::chkAndAdjustPoint(_woxFloatPoint* point) const {
    const auto zeroX = [&] {
        logLine(LogFlag::Detail, "Warning! (%d)setting X to zero", static_cast<int>(point->x));
        point->x = 0;
    };
    const auto zeroY = [&] {
        logLine(LogFlag::Detail, "Warning! (%d)setting Y to zero", static_cast<int>(point->y));
        point->y = 0;
    };
    switch (window_.quadrant) {
    case 1:
        if (point->x < 0) zeroX();
        if (point->y < 0) zeroY();
        break;
    case 2:
        if (point->x > 0) zeroX();
        if (point->y < 0) zeroY();
        break;
    case 3:
        if (point->x > 0) zeroX();
        if (point->y > 0) zeroY();
        break;
    case 4:
        if (point->x < 0) zeroX();
        if (point->y > 0) zeroY();
        break;
    default:
        point->x = std::clamp(point->x, static_cast<float>(std::min(window_.left, window_.right)),
                              static_cast<float>(std::max(window_.left, window_.right)));
        point->y = std::clamp(point->y, static_cast<float>(std::min(window_.bottom, window_.top)),
                              static_cast<float>(std::max(window_.bottom, window_.top)));
        break;
    }
}

void woxGocaParser::chkAndAdjustCoords(_woxFloatPoint* start, _woxFloatPoint* end) const {
    const bool startInside = isWithinRegion(start);
    const bool endInside = isWithinRegion(end);
    if (startInside && endInside) return;

    const auto report = [](const char* format, const _woxFloatPoint& point) {
        const int x = static_cast<int>(point.x);
        const int y = static_cast<int>(point.y);
        logLine(LogFlag::Detail, format, x, x, y, y);
    };
    if (!startInside) report("Warning! Point1 (%d(0x%x), %d(0x%x)) is out of region", *start);
    if (!endInside) report("Warning! Point2 (%d(0x%x), %d(0x%x)) is out of region", *end);
    if (start->x != end->x && start->y != end->y) logLine(LogFlag::Detail, "Warning! slanting line\n");
    if (!startInside) chkAndAdjustPoint(start);
    if (!endInside) chkAndAdjustPoint(end);
}

void woxGocaParser::chkAndAdjustBoxCoords(_woxFloatPoint* first, _woxFloatPoint* diagonal) const {
    chkAndAdjustPoint(first);
    chkAndAdjustPoint(diagonal);
}

void woxGocaParser::modifyBoxPositionToTopLeft(_woxFloatPoint* first, _woxFloatPoint* second) {
    if (!first || !second) return;
    if (first->x > second->x) std::swap(first->x, second->x);
    if (first->y > second->y) std::swap(first->y, second->y);
}

float woxGocaParser::getLineWidthInUnits() const {
    return static_cast<float>(resource().getResolution()) * lineWidthFactor_ * current_.lineWidth;
}

void woxGocaParser::place(woxGraphicObject& object) const {
    object.setIAbsolute(true);
    object.setBAbsolute(true);
    object.setFGColorSpace(getColorSpecSpace());
    object.setUnitsPerInch(resource().getResolution());
    object.setIAxisRot(static_cast<uint16_t>(xOrientation_));
    object.setBAxisRot(static_cast<uint16_t>(yOrientation_));
    object.setRotation(static_cast<float>(xOrientation_), woxGraphicObject::rotation::Clockwise);
    object.setIncludePos({static_cast<float>(objectX_), static_cast<float>(objectY_)});
}

void woxGocaParser::addObject(std::unique_ptr<woxGraphicObject> object) {
    if (area_) {
        area_->addObject(std::move(object));
    } else {
        resource().addObject(std::move(object));
    }
}
