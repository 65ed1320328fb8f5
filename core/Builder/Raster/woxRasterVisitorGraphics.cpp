#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

constexpr float kDefaultResolution = 240;
/// The factor the arcs have always used for degrees to radians; their first points depend on it.
constexpr double kDegreesToRadians = 0.017444445;

struct Pen {
    float scale;
    float width;
    unsigned long colour;
    std::span<const int> dashes;
};

Pen penOf(const woxIni& settings, const woxLineObject& line, float resolution) {
    const float units = line.getUnitsPerInch() ? line.getUnitsPerInch() : resolution;
    const float scale = resolution / units;
    return {scale, std::fabs(line.getLineWidth() * scale),
            woxUtils::toRGB(settings, line.getFGColorSpace(), static_cast<unsigned long>(line.getForeColor())),
            woxLineObject::getDashSpec(line.getLineType())};
}

bool drawable(bool initialized, const woxGraphicObject* object, bool skip) {
    return initialized && object && !skip && !object->isRemoved();
}

}  // namespace

int woxRasterVisitor::writeLineObject(woxLineObject* line) {
    if (!drawable(initialized_, line, skipPageContent_)) return 0;
    if (line->isGOCALine()) return writeGocaLineObject(line);
    moveAbsolutePosition(line);
    const float resolution = coordinateSystem_->getResolution();
    const float scale = line->scaleTo(resolution);
    // A rule across a large page at a fine resolution is longer than 16 bits can hold.
    const auto length = saturatingCast<int32_t>(line->getLineLength() * scale);
    const auto width = saturatingCast<int32_t>(line->getLineWidth() * scale);
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    if (line->getLineType() != LineType::NotApplicable) return 0;
    // A rule of no length and no width only carries the text's position; it has no ink.
    if (line->getLineLength() == 0 && line->getLineWidth() == 0) return 1;

    _woxFloatPoint end{}, corner{};
    if (line->isILine()) {
        coordinateSystem_->incrementIValue(static_cast<float>(length));
        end = coordinateSystem_->getNativePos();
        coordinateSystem_->incrementBValue(static_cast<float>(width));
    } else {
        coordinateSystem_->incrementBValue(static_cast<float>(length));
        end = coordinateSystem_->getNativePos();
        coordinateSystem_->incrementIValue(static_cast<float>(width));
    }
    corner = coordinateSystem_->getNativePos();
    coordinateSystem_->setNativePos(start);

    const unsigned long colour =
        woxUtils::toRGB(*ini_, line->getFGColorSpace(), static_cast<unsigned long>(line->getForeColor()));
    // The rule covers the rectangle between its start and its far corner, on whichever side that lies.
    const float thickness = std::abs(width) == 0 ? 1.0F : static_cast<float>(std::abs(width));
    const bool horizontal = start.y == end.y;
    _woxFloatPoint from = start, to = end;
    if (horizontal && corner.y < start.y) from.y = to.y = corner.y;
    if (!horizontal && corner.x < start.x) from.x = to.x = corner.x;
    long outColour = -1;
    implementor_->writeLine(from, to, line->getFGColorSpace(), colour, &outColour, thickness, LineType::NotApplicable,
                            nullptr, 0);
    if (logWants(LogFlag::General) && !(length == 0 && line->getLineWidth() == 0)) {
        logInputColour(*line);
        logOutputColour(outColour);
        logIPLineDetails(line, start);
        logOPLineDetails(line->isILine() ? "HLine" : "VLine", thickness, length, start.x, start.y);
    }
    outOfPageBounds(start, corner, static_cast<uint16_t>(line->getRotation()), line->isILine() ? "ILine" : "BLine",
                    line->getType());
    return 1;
}

// The move forgets the include position, which places a graphics object on the page; its points still need it.
void woxRasterVisitor::moveKeepingIncludePosition(woxGraphicObject* object) {
    const _woxFloatPoint include = object->getIncludePos();
    moveAbsolutePosition(object);
    object->setIncludePos(include);
}

int woxRasterVisitor::writeGocaLineObject(woxLineObject* line) {
    moveKeepingIncludePosition(line);
    const Pen pen = penOf(*ini_, *line, coordinateSystem_->getResolution());
    const _woxFloatPoint from = getAbsolutePosition(line, line->getAbsolutePos());
    const _woxFloatPoint to = getAbsolutePosition(line, line->getLineTo());
    if (areaPath_) {
        const _woxFloatPoint piece[] = {from, to};
        addToArea(piece, line->isConsecutive());
        coordinateSystem_->setNativePos(from);
        line->setIncludePos(0, 0);
        return 1;
    }
    _woxFloatPoint start = from, end = to;
    const bool logging = logWants(LogFlag::General);
    if (chkAndAdjustPoint(&start) && logging) {
        logText(LogFlag::General,
                "\nWarning! -->GBox starting point(%0.2f, %0.2f) is out of page, so adjusted to (%0.2f, %0.2f)", from.x,
                from.y, start.x, start.y);
    }
    if (chkAndAdjustPoint(&end) && logging) {
        logText(LogFlag::General,
                "\nWarning! -->Gline ending point (%0.2f, %0.2f) is out of page, so adjusted to (%0.2f, %0.2f)", to.x,
                to.y, end.x, end.y);
    }
    long outColour = -1;
    if (strokesAsPath(*line, pen.width)) {
        // The stroke cuts itself to the page, which keeps the dashes where they were.
        const _woxFloatPoint piece[] = {from, to};
        strokeFigure(*line, piece, false, pen.width, &outColour);
    } else {
        implementor_->writeLine(start, end, line->getFGColorSpace(), pen.colour, &outColour, pen.width,
                                line->getLineType(), pen.dashes.data(), static_cast<int>(pen.dashes.size()));
    }
    if (logging) {
        logInputColour(*line);
        logOutputColour(outColour);
        const char* orientation = line->isILine() ? "HLine" : "VLine";
        const float d = coordinateSystem_->getResolution();
        const auto lengthOf = [&](_woxFloatPoint a, _woxFloatPoint b) {
            return line->isILine() ? b.x - a.x : b.y - a.y;
        };
        logGOCAIPLineObjectDetails(line->getLineWidth(), lengthOf(from, to), from.x, from.y, to.x, to.y, orientation, d,
                                   line->getLineType());
        logGOCAOPLineObjectDetails(pen.width, lengthOf(start, end), start.x, start.y, end.x, end.y, orientation, d,
                                   line->getLineType());
    }
    coordinateSystem_->setNativePos(start);
    line->setIncludePos(0, 0);
    outOfPageBounds(start, end, static_cast<uint16_t>(line->getRotation()), nullptr, line->getType());
    return 1;
}

int woxRasterVisitor::writeMarkerObject(woxMarkerObject* marker) {
    if (!drawable(initialized_, marker, skipPageContent_)) return 0;
    moveKeepingIncludePosition(marker);
    const float d = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : kDefaultResolution;
    const _woxFloatPoint position = getAbsolutePosition(marker, marker->getAbsolutePos());
    long outColour = -1;
    const float cellWidth = ini_->getMarkerCellWd() * d, cellHeight = ini_->getMarkerCellHt() * d;
    implementor_->writeMarker(
        marker->getFGColorSpace(),
        woxUtils::toRGB(*ini_, marker->getFGColorSpace(), static_cast<unsigned long>(marker->getForeColor())),
        static_cast<unsigned char>(marker->getSymbolId()), position, cellWidth, cellHeight, &outColour);
    if (logWants(LogFlag::General)) {
        logFigureColour(*marker, outColour);
        logIPMarkerDetails(marker->getSymbolId(), position, cellWidth, cellHeight, d);
        logOPMarkerDetails(marker->getSymbolId(), position, cellWidth, cellHeight, d);
    }
    marker->setIncludePos(0, 0);
    outOfPageBounds(position, coordinateSystem_->getNativePos(), static_cast<uint16_t>(marker->getRotation()), nullptr,
                    marker->getType());
    coordinateSystem_->setNativePos(position);
    return 1;
}

int woxRasterVisitor::writeFullArcObject(woxFullArcObject* arc) {
    if (!drawable(initialized_, arc, skipPageContent_)) return 0;
    moveKeepingIncludePosition(arc);
    const float d = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : kDefaultResolution;
    const Pen pen = penOf(*ini_, *arc, d);
    const _woxFloatPoint major{arc->getMajorAxisPoint().x * pen.scale, arc->getMajorAxisPoint().y * pen.scale};
    const _woxFloatPoint minor{arc->getMinorAxisPoint().x * pen.scale, arc->getMinorAxisPoint().y * pen.scale};
    const _woxFloatPoint centre = getAbsolutePosition(arc, arc->getCenterPoint());
    long outColour = -1;
    if (areaPath_) {
        addToArea(arcPoints(*arc, centre, 0, 360), arc->isConsecutive());
    } else if (strokesCurveAsPath(*arc, pen.width)) {
        strokeFigure(*arc, arcPoints(*arc, centre, 0, 360), true, pen.width, &outColour);
    } else {
        implementor_->writeFullArc(arc->getFGColorSpace(), pen.colour, arc->getLineType(), major, minor, centre,
                                   arc->getArcMultiplier(), pen.width, &outColour, pen.dashes.data(),
                                   static_cast<int>(pen.dashes.size()));
    }
    arc->setIncludePos(0, 0);
    if (logWants(LogFlag::General)) logArc(*arc, "F", centre, major, minor, d, outColour, 0, 360);
    outOfPageBounds(major, minor, static_cast<uint16_t>(arc->getRotation()), nullptr, arc->getType());
    return 1;
}

int woxRasterVisitor::writePartialArcObject(woxPartialArcObject* arc) {
    // A removed partial arc, or one outside a document, is not drawn either.
    if (!drawable(initialized_, arc, skipPageContent_)) return 0;
    const float d = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : kDefaultResolution;
    const Pen pen = penOf(*ini_, *arc, d);
    const _woxFloatPoint major{arc->getMajorAxisPoint().x * pen.scale, arc->getMajorAxisPoint().y * pen.scale};
    const _woxFloatPoint minor{arc->getMinorAxisPoint().x * pen.scale, arc->getMinorAxisPoint().y * pen.scale};
    const _woxFloatPoint centre = getAbsolutePosition(arc, arc->getCenterPoint());
    const float multiplier = arc->getArcMultiplier();
    const float start = arc->getStartAngle();
    float end = arc->getEndAngle() + start;
    if (end > 360) end -= 360;
    const double dx = (major.x - minor.x) * multiplier, dy = (major.y - minor.y) * multiplier;
    const _woxFloatPoint first{static_cast<float>(centre.x + std::cos(start * kDegreesToRadians) * dx),
                               static_cast<float>(centre.y + std::sin(start * kDegreesToRadians) * dy)};
    long lineColour = 0, outColour = -1;
    const _woxFloatPoint startPoint = getAbsolutePosition(arc, arc->getStartPoint());
    if (areaPath_ || strokesCurveAsPath(*arc, pen.width)) {
        // The line from the start point and the arc make one figure.
        std::vector<_woxFloatPoint> points{startPoint};
        const std::vector<_woxFloatPoint> piece = arcPoints(*arc, centre, start, arc->getEndAngle());
        points.insert(points.end(), piece.begin(), piece.end());
        if (areaPath_) {
            addToArea(points, arc->isConsecutive());
        } else {
            strokeFigure(*arc, points, false, pen.width, &outColour);
        }
    } else {
        implementor_->writeLine(startPoint, first, arc->getFGColorSpace(), pen.colour, &lineColour, pen.width,
                                arc->getLineType(), pen.dashes.data(), static_cast<int>(pen.dashes.size()));
        implementor_->writePartialArc(arc->getFGColorSpace(), pen.colour, arc->getLineType(), major, minor, centre,
                                      start, end, multiplier, pen.width, &outColour, pen.dashes.data(),
                                      static_cast<int>(pen.dashes.size()));
    }
    arc->setIncludePos(0, 0);
    if (logWants(LogFlag::General)) {
        logArc(*arc, "P", centre, major, minor, d, outColour, static_cast<int>(start),
               static_cast<int>(arc->getEndAngle()));
    }
    outOfPageBounds(major, minor, static_cast<uint16_t>(arc->getRotation()), nullptr, arc->getType());
    return 1;
}

int woxRasterVisitor::writeBoxObject(woxBoxObject* box) {
    if (!drawable(initialized_, box, skipPageContent_)) return 0;
    const float d = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : kDefaultResolution;
    const Pen pen = penOf(*ini_, *box, d);
    const _woxFloatPoint firstGiven = getAbsolutePosition(box, box->getFirstCorner());
    const _woxFloatPoint diagonalGiven = getAbsolutePosition(box, box->getDiagonalCorner());
    _woxFloatPoint first = firstGiven, diagonal = diagonalGiven;
    const bool logging = logWants(LogFlag::General);
    if (chkAndAdjustPoint(&first) && logging) {
        logText(LogFlag::General,
                "\nWarning! -->GBox first corner point(%0.2f, %0.2f) is out of page, so adjusted to (%0.2f, %0.2f)",
                firstGiven.x, firstGiven.y, first.x, first.y);
    }
    if (chkAndAdjustPoint(&diagonal) && logging) {
        logText(LogFlag::General,
                "\nWarning! -->GBox diagonal corner point(%0.2f, %0.2f) is out of page, so adjusted to (%0.2f, %0.2f)",
                diagonalGiven.x, diagonalGiven.y, diagonal.x, diagonal.y);
    }
    const bool rounded = box->isRoundCorner();
    const float roundX = rounded ? box->getXDirRoundLen() * pen.scale : 0;
    const float roundY = rounded ? box->getYDirRoundLen() * pen.scale : 0;
    long outColour = -1;
    const std::vector<_woxFloatPoint> outline = boxOutline(firstGiven, diagonalGiven, roundX, roundY);
    if (areaPath_) {
        addToArea(outline, false);
    } else {
        if (box->hasToFill()) {
            const std::vector<_woxFloatPoint> figures[] = {outline};
            implementor_->fillPath(figures, false, PatternSymbolType::SOLID_FILL, box->getFGColorSpace(), pen.colour,
                                   &outColour);
        }
        // A box that fills its inside draws its boundary only when it says so.
        const bool boundary = !box->hasToFill() || box->hasToDrawBoundary();
        // Rounded corners are curves; the back end draws straight edges of any width well enough.
        if (boundary && (strokesAsPath(*box, pen.width) || (rounded && strokesCurveAsPath(*box, pen.width)))) {
            strokeFigure(*box, outline, false, pen.width, &outColour);
        } else if (boundary) {
            implementor_->writeBox(box->getFGColorSpace(), pen.colour, first, diagonal, pen.width, box->getLineType(),
                                   roundX, roundY, rounded, &outColour, pen.dashes.data(),
                                   static_cast<int>(pen.dashes.size()));
        }
    }
    if (logging) {
        logFigureColour(*box, outColour);
        logIPBoxDetails(firstGiven, diagonalGiven, d, box->getLineType(), rounded, rounded ? box->getXDirRoundLen() : 0,
                        rounded ? box->getYDirRoundLen() : 0);
        logOPBoxDetails(first, diagonal, d, box->getLineType(), rounded, roundX, roundY);
    }
    box->setIncludePos(0, 0);
    outOfPageBounds(first, diagonal, static_cast<uint16_t>(box->getRotation()), nullptr, box->getType());
    coordinateSystem_->setNativePos(first);
    return 1;
}

int woxRasterVisitor::writeFilletObject(woxFilletObject* fillet) {
    if (!drawable(initialized_, fillet, skipPageContent_)) return 0;
    moveKeepingIncludePosition(fillet);
    const std::span<const _woxFloatPoint> points = fillet->getPointsList();
    if (points.empty()) {
        logLine(LogFlag::Detail, "Warning! No points to draw the fillet curve");
        return 0;
    }
    if (points.size() == 1) {
        logLine(LogFlag::Detail, "Warning! Not enough points (%d) to complete the fillet curve", 1);
        return 0;
    }
    const Pen pen = penOf(*ini_, *fillet, coordinateSystem_->getResolution());
    std::vector<_woxFloatPoint> page;
    for (const _woxFloatPoint& point : points) page.push_back(getAbsolutePosition(fillet, point));
    long outColour = -1;
    if (areaPath_ || strokesCurveAsPath(*fillet, pen.width)) {
        std::vector<_woxFloatPoint> curve = filletPoints(page);
        if (page.size() == 2 && fillet->isConsecutive()) curve.front() = coordinateSystem_->getNativePos();
        if (areaPath_) {
            addToArea(curve, fillet->isConsecutive());
        } else {
            strokeFigure(*fillet, curve, false, pen.width, &outColour);
        }
    } else if (page.size() == 2) {
        logLine(LogFlag::Detail, "Warning! Only two points in fillet. Straight line drawn.");
        const _woxFloatPoint from = fillet->isConsecutive() ? coordinateSystem_->getNativePos() : page[0];
        implementor_->writeLine(from, page[1], fillet->getFGColorSpace(), pen.colour, &outColour, pen.width,
                                fillet->getLineType(), pen.dashes.data(), static_cast<int>(pen.dashes.size()));
    } else {
        std::vector<_woxFloatPoint> chain{page[0], page[1]};
        for (size_t i = 2; i + 1 < page.size(); ++i) {
            chain.push_back(
                {page[i - 1].x + (page[i].x - page[i - 1].x) / 2, page[i - 1].y + (page[i].y - page[i - 1].y) / 2});
            chain.push_back(page[i]);
        }
        chain.push_back(page.back());
        for (size_t i = 0; i + 2 < chain.size(); i += 2) {
            implementor_->writeBezier(fillet->getFGColorSpace(), pen.colour, chain[i], chain[i + 1], chain[i + 2],
                                      chain[i + 2], ini_->getCurveSamplingFactor(), pen.width, fillet->getLineType(),
                                      pen.dashes.data(), static_cast<int>(pen.dashes.size()), &outColour);
        }
    }
    if (logWants(LogFlag::General)) {
        logInputColour(*fillet);
        logOutputColour(outColour);
        const float d = coordinateSystem_->getResolution();
        logIPFilletDetails(points.front(), points.back(), d, fillet->getLineType());
        logOPFilletDetails(page.front(), page.back(), d, fillet->getLineType());
    }
    fillet->setIncludePos(0, 0);
    outOfPageBounds(page.front(), page.back(), static_cast<uint16_t>(fillet->getRotation()), nullptr,
                    fillet->getType());
    coordinateSystem_->setNativePos(page.back());
    return 1;
}

void woxRasterVisitor::logArc(woxArcObject& arc, const char* kind, _woxFloatPoint centre, _woxFloatPoint major,
                              _woxFloatPoint minor, float d, long outColour, int startAngle, int endAngle) {
    logFigureColour(arc, outColour);
    const _woxFloatPoint givenMajor = arc.getMajorAxisPoint(), givenMinor = arc.getMinorAxisPoint();
    logIPArcDetails(kind, centre, d, arc.getLineType(), static_cast<int>(givenMajor.x - givenMinor.x),
                    static_cast<int>(givenMajor.y - givenMinor.y), startAngle, endAngle);
    logOPArcDetails(kind, centre, d, arc.getLineType(), static_cast<int>(major.x - minor.x),
                    static_cast<int>(major.y - minor.y), startAngle, endAngle);
}

bool woxRasterVisitor::colourChanged(const woxGraphicObject& object) {
    if (object.getFGColorSpace() == loggedColourSpace_ && object.getForeColor() == loggedColour_) return false;
    loggedColourSpace_ = object.getFGColorSpace();
    loggedColour_ = object.getForeColor();
    return true;
}

void woxRasterVisitor::logInputColour(const woxGraphicObject& object) {
    if (colourChanged(object)) logIPColorSpace(&object);
}

void woxRasterVisitor::logOutputColour(long outColour) {
    if (const char* space = implementor_->fetchNativeOPColorSpace(); space && outColour != -1) {
        logOPColorSpace(space, static_cast<unsigned long>(outColour));
    }
}

void woxRasterVisitor::logFigureColour(const woxGraphicObject& object, long outColour) {
    if (!colourChanged(object)) return;
    logIPColorSpace(&object);
    logOutputColour(outColour);
}
