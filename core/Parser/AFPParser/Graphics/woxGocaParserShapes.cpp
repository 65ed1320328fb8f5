#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/Parser/AFPParser/Graphics/woxGocaOrders.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"

// The orders that draw: lines, boxes, markers, fillets, arcs and areas.

namespace {

constexpr size_t kPointSize = 4;

float multiplierOf(uint8_t whole, uint8_t fraction) {
    constexpr float kFractionUnit = 256;
    return whole + fraction / kFractionUnit;
}

/// Whole degrees from 1/65536 of a degree, within one turn either way. A sweep of whole turns is one whole turn, or
/// a full circle would draw nothing.
int degreesOf(int32_t value, bool isSweep) {
    constexpr int kFractionBits = 16;
    constexpr int kFullTurn = 360;
    const int degrees = value / (1 << kFractionBits);
    const int reduced = degrees % kFullTurn;
    if (isSweep && reduced == 0 && degrees != 0) return degrees > 0 ? kFullTurn : -kFullTurn;
    return reduced;
}

}  // namespace

_woxFloatPoint woxGocaParser::readPoint(woxByteReader& order) const {
    const int16_t x = order.s16();
    const int16_t y = order.s16();
    return {static_cast<float>(x), static_cast<float>(y)};
}

_woxFloatPoint woxGocaParser::startPoint(woxByteReader& order, bool atCurrentPosition) {
    return atCurrentPosition ? position_ : readPoint(order);
}

bool woxGocaParser::continuesArea(bool atCurrentPosition) const {
    return atCurrentPosition && area_ && lastEnd_ && *lastEnd_ == position_;
}

void woxGocaParser::endLineLikeAt(_woxFloatPoint point) {
    position_ = point;
    if (area_) lastEnd_ = point;
}

std::unique_ptr<woxLineObject> woxGocaParser::makeLine(_woxFloatPoint start, _woxFloatPoint end) const {
    auto line = std::make_unique<woxLineObject>(
        start, end, static_cast<LineType>(current_.lineType), getLineWidthInUnits(), current_.color,
        static_cast<ColorMixType>(current_.mix), static_cast<ColorMixType>(current_.backgroundMix));
    place(*line);
    line->setGOCALine(true);
    return line;
}

void woxGocaParser::createLine(woxByteReader& order, bool atCurrentPosition) {
    logLine(LogFlag::Detail, atCurrentPosition ? "Line at current position" : "Line at given position");
    _woxFloatPoint start = startPoint(order, atCurrentPosition);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::Line), order)) return;

    bool consecutive = continuesArea(atCurrentPosition);
    while (order.remaining() >= kPointSize) {
        _woxFloatPoint end = readPoint(order);
        chkAndAdjustCoords(&start, &end);
        std::unique_ptr<woxLineObject> line = makeLine(convertToAFPPoint(start), convertToAFPPoint(end));
        if (area_ && consecutive) line->setConsecutive(true);
        logLine(LogFlag::Detail, "Line from ( %d, %d ) to ( %d, %d )", static_cast<int>(start.x),
                static_cast<int>(start.y), static_cast<int>(end.x), static_cast<int>(end.y));
        addObject(std::move(line));
        start = end;
        consecutive = true;
    }
    endLineLikeAt(start);
    logLine(LogFlag::Detail, "Current Position moved to ( %d, %d )", static_cast<int>(start.x),
            static_cast<int>(start.y));
}

void woxGocaParser::createRelativeLine(woxByteReader& order, bool atCurrentPosition) {
    logLine(LogFlag::Detail,
            atCurrentPosition ? "Relative Line at current position" : "Relattive Line at given position");
    _woxFloatPoint start = startPoint(order, atCurrentPosition);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::RelativeLine), order)) return;

    bool consecutive = continuesArea(atCurrentPosition);
    constexpr size_t kOffsetsSize = 2;
    while (order.remaining() >= kOffsetsSize) {
        const auto dx = static_cast<int8_t>(order.u8());
        const auto dy = static_cast<int8_t>(order.u8());
        const _woxFloatPoint end{start.x + dx, start.y + dy};
        std::unique_ptr<woxLineObject> line = makeLine(convertToAFPPoint(start), convertToAFPPoint(end));
        if (area_ && consecutive) line->setConsecutive(true);
        addObject(std::move(line));
        start = end;
        consecutive = true;
    }
    endLineLikeAt(start);
}

void woxGocaParser::createBox(woxByteReader& order, bool atCurrentPosition) {
    const uint8_t flags = order.u8();
    if (order.u8() != 0) logLine(LogFlag::Detail, "Reserved Byte is not zero");
    _woxFloatPoint first = startPoint(order, atCurrentPosition);
    _woxFloatPoint diagonal = readPoint(order);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::Box), order)) return;

    constexpr size_t kAxisSize = 2;
    bool rounded = false;
    int32_t xAxis = 0;
    int32_t yAxis = 0;
    if (order.remaining() >= kAxisSize) {
        rounded = true;
        xAxis = yAxis = order.u16();
        if (order.remaining() >= kAxisSize) yAxis = order.u16();
    }

    chkAndAdjustBoxCoords(&first, &diagonal);
    _woxFloatPoint topLeft = convertToAFPPoint(first);
    _woxFloatPoint bottomRight = convertToAFPPoint(diagonal);
    modifyBoxPositionToTopLeft(&topLeft, &bottomRight);
    auto box = std::make_unique<woxBoxObject>(topLeft, bottomRight, rounded, xAxis, yAxis,
                                              static_cast<LineType>(current_.lineType), getLineWidthInUnits(),
                                              current_.color, static_cast<ColorMixType>(current_.mix),
                                              static_cast<ColorMixType>(current_.backgroundMix), flags);
    box->setAreaFlag(area_ != nullptr);
    place(*box);
    addObject(std::move(box));
}

void woxGocaParser::createMarker(woxByteReader& order, bool atCurrentPosition) {
    _woxFloatPoint point = startPoint(order, atCurrentPosition);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::Marker), order)) return;
    while (true) {
        auto marker = std::make_unique<woxMarkerObject>(
            convertToAFPPoint(point), current_.markerSet, static_cast<MarkerSymbol>(current_.markerSymbol),
            current_.markerPrecision, current_.color, static_cast<ColorMixType>(current_.mix),
            static_cast<ColorMixType>(current_.backgroundMix));
        place(*marker);
        logLine(LogFlag::Detail, "Marker symbol id 0x%x drawn at ( %d, %d )", current_.markerSymbol,
                static_cast<int>(point.x), static_cast<int>(point.y));
        addObject(std::move(marker));
        if (order.remaining() < kPointSize) break;
        point = readPoint(order);
    }
    position_ = point;
}

void woxGocaParser::createFillet(woxByteReader& order, bool atCurrentPosition) {
    const bool consecutive = continuesArea(atCurrentPosition);
    _woxFloatPoint point = startPoint(order, atCurrentPosition);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::Fillet), order)) return;
    if (order.remaining() < kPointSize) return endLineLikeAt(point);

    auto fillet = std::make_unique<woxFilletObject>(static_cast<LineType>(current_.lineType), getLineWidthInUnits(),
                                                    current_.color, static_cast<ColorMixType>(current_.mix),
                                                    static_cast<ColorMixType>(current_.backgroundMix));
    place(*fillet);
    fillet->setGOCALine(true);
    if (area_ && consecutive) fillet->setConsecutive(true);
    fillet->addPoint(convertToAFPPoint(point));
    for (int index = 1; order.remaining() >= kPointSize; ++index) {
        point = readPoint(order);
        fillet->addPoint(convertToAFPPoint(point));
        logLine(LogFlag::Detail, "Fillet Point %i:(%d,%d)", index, static_cast<int>(point.x),
                static_cast<int>(point.y));
    }
    addObject(std::move(fillet));
    endLineLikeAt(point);
}

void woxGocaParser::createFullArc(woxByteReader& order, bool atCurrentPosition) {
    logLine(LogFlag::Detail, atCurrentPosition ? "Full arc at current position" : "Full arc at given position");
    const bool consecutive = continuesArea(atCurrentPosition);
    const _woxFloatPoint centre = startPoint(order, atCurrentPosition);
    const uint8_t whole = order.u8();
    const uint8_t fraction = order.u8();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::FullArc), order)) return;

    const float multiplier = multiplierOf(whole, fraction);
    logLine(LogFlag::Detail, "Center point of an arc:( %d, %d)", static_cast<int>(centre.x),
            static_cast<int>(centre.y));
    logLine(LogFlag::Detail, "Arc multiplier:%f", multiplier);
    auto arc = std::make_unique<woxFullArcObject>(
        convertToAFPPoint(centre), current_.minorAxis, current_.majorAxis, multiplier,
        static_cast<LineType>(current_.lineType), getLineWidthInUnits(), current_.color,
        static_cast<ColorMixType>(current_.mix), static_cast<ColorMixType>(current_.backgroundMix));
    place(*arc);
    arc->setGOCALine(true);
    if (area_ && consecutive) arc->setConsecutive(true);
    addObject(std::move(arc));
    endLineLikeAt(centre);
}

void woxGocaParser::createPartialArc(woxByteReader& order, bool atCurrentPosition) {
    logLine(LogFlag::Detail, atCurrentPosition ? "Partial arc at current position" : "Partial arc at given position");
    const bool consecutive = continuesArea(atCurrentPosition);
    const _woxFloatPoint start = startPoint(order, atCurrentPosition);
    const _woxFloatPoint centre = readPoint(order);
    const uint8_t whole = order.u8();
    const uint8_t fraction = order.u8();
    const int32_t startValue = order.s32();
    const int32_t sweepValue = order.s32();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::PartialArc), order)) return;

    const float multiplier = multiplierOf(whole, fraction);
    const int startAngle = degreesOf(startValue, false);
    const int sweepAngle = degreesOf(sweepValue, true);
    if (logWants(LogFlag::Detail)) {
        woxLogStream& log = theLog();
        log.logInfo("Line Start point of an arc:( %d, %d)", static_cast<int>(start.x), static_cast<int>(start.y));
        log.logInfo("Center point of an arc:( %d, %d)", static_cast<int>(centre.x), static_cast<int>(centre.y));
        log.logInfo("Arc multiplier:%f", multiplier);
        log.logInfo("Arc Start & Sweep angle:( %f, %f)", static_cast<double>(startAngle),
                    static_cast<double>(sweepAngle));
    }
    auto arc = std::make_unique<woxPartialArcObject>(
        convertToAFPPoint(centre), current_.minorAxis, current_.majorAxis, convertToAFPPoint(start),
        static_cast<float>(startAngle), static_cast<float>(sweepAngle), multiplier,
        static_cast<LineType>(current_.lineType), getLineWidthInUnits(), current_.color,
        static_cast<ColorMixType>(current_.mix), static_cast<ColorMixType>(current_.backgroundMix));
    place(*arc);
    arc->setGOCALine(true);
    if (area_ && consecutive) arc->setConsecutive(true);
    addObject(std::move(arc));
    endLineLikeAt(arcEndPoint(centre, multiplier, startAngle + sweepAngle));
}

_woxFloatPoint woxGocaParser::arcEndPoint(_woxFloatPoint centre, float multiplier, int degrees) const {
    // The arc parameters map the unit circle onto the ellipse: (x, y) goes to (P x + R y, S x + Q y).
    const double radians = degrees * std::numbers::pi / 180;
    const double x = std::cos(radians);
    const double y = std::sin(radians);
    const _woxFloatPoint major = current_.majorAxis;
    const _woxFloatPoint minor = current_.minorAxis;
    return {static_cast<float>(std::round(centre.x + multiplier * (major.x * x + minor.x * y))),
            static_cast<float>(std::round(centre.y + multiplier * (major.y * x + minor.y * y)))};
}

void woxGocaParser::beginArea(uint8_t flags) {
    constexpr uint8_t kBoundary = 0x40;
    constexpr uint8_t kFillMode = 0x20;
    constexpr uint8_t kReserved = 0x9F;
    logLine(LogFlag::Detail, (flags & kFillMode) ? "Filling Mode:Unspecified mode" : "Filling Mode:Alternate mode");
    if (flags & kReserved) logLine(LogFlag::Detail, "Begin Area: Reserved bits not zero (0x%02X)", flags);
    if (area_) {
        theResources().countUndrawnObject();
        warnLineAndLog(LogFlag::Detail, "Warning! Begin Area inside an open area; the open area is dropped");
    }

    area_ = std::make_unique<woxAreaObject>(
        (flags & kBoundary) != 0, static_cast<LineType>(current_.lineType), getLineWidthInUnits(), current_.patternSet,
        current_.color, static_cast<PatternSymbolType>(current_.patternSymbol), static_cast<ColorMixType>(current_.mix),
        static_cast<ColorMixType>(current_.backgroundMix));
    area_->setFillType((flags & kFillMode) ? woxAreaObject::eFillType::NonZeroWinding
                                           : woxAreaObject::eFillType::EvenOdd);
    area_->setFGColorSpace(getColorSpecSpace());
    area_->setInline(inPage_);
    lastEnd_.reset();
}

void woxGocaParser::endArea() {
    lastEnd_.reset();
    if (!area_) return logLine(LogFlag::Detail, "End Area without matching Begin Area");

    logLine(LogFlag::Detail, "End Area");
    area_->setFGColorSpace(getColorSpecSpace());
    area_->setUnitsPerInch(resource().getResolution());
    area_->setIAxisRot(static_cast<uint16_t>(xOrientation_));
    area_->setRotation(static_cast<float>(xOrientation_), woxGraphicObject::rotation::Clockwise);
    area_->setBAxisRot(static_cast<uint16_t>(yOrientation_));
    resource().addObject(std::move(area_));
}
