// The paths of areas and curves: the figures of an open area add to one path, which the area fills and strokes at
// its end; a figure outside an area that is dashed at a width is stroked as a path of its own.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"

namespace {

constexpr int kMostSteps = 1024;

float distance(_woxFloatPoint a, _woxFloatPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// Enough steps that a curve `pixels` long strays from its chords by a small part of a pixel.
int stepsFor(double pixels) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(pixels, 0.0)) * 2)), 2, kMostSteps);
}

}  // namespace

float woxRasterVisitor::pixelsPerUnit() const {
    const float d = coordinateSystem_->getResolution();
    return d > 0 ? static_cast<float>(ini_->getPageResolution()) / d : 1.0f;
}

std::vector<_woxFloatPoint> woxRasterVisitor::bezierPoints(_woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2,
                                                           _woxFloatPoint p3) const {
    const int steps = stepsFor((distance(p0, p1) + distance(p1, p2) + distance(p2, p3)) * pixelsPerUnit());
    std::vector<_woxFloatPoint> points;
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        points.push_back({static_cast<float>(a * p0.x + b * p1.x + c * p2.x + d * p3.x),
                          static_cast<float>(a * p0.y + b * p1.y + c * p2.y + d * p3.y)});
    }
    return points;
}

std::vector<_woxFloatPoint> woxRasterVisitor::arcPoints(const woxArcObject& arc, _woxFloatPoint centre,
                                                        float startAngle, float sweep) const {
    // The axis points are vectors with y going up, onto which the multiplier stretches the unit circle's axes.
    const float scale = arc.scaleTo(coordinateSystem_->getResolution()) * arc.getArcMultiplier();
    const _woxFloatPoint m{arc.getMajorAxisPoint().x * scale, arc.getMajorAxisPoint().y * scale};
    const _woxFloatPoint n{arc.getMinorAxisPoint().x * scale, arc.getMinorAxisPoint().y * scale};
    const double radius = std::max(std::hypot(m.x, m.y), std::hypot(n.x, n.y)) * pixelsPerUnit();
    const double turns = std::min(std::fabs(double{sweep}) / 360, 1.0);
    const int steps =
        std::clamp(static_cast<int>(std::ceil(turns * 8 * std::max(std::sqrt(radius), 2.0))), 2, kMostSteps);
    constexpr double kDegree = std::numbers::pi / 180;
    std::vector<_woxFloatPoint> points;
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = (startAngle + double{sweep} * i / steps) * kDegree;
        points.push_back({static_cast<float>(centre.x + std::cos(t) * m.x + std::sin(t) * n.x),
                          static_cast<float>(centre.y - (std::cos(t) * m.y + std::sin(t) * n.y))});
    }
    return points;
}

std::vector<_woxFloatPoint> woxRasterVisitor::filletPoints(std::span<const _woxFloatPoint> p) const {
    if (p.size() < 3) return {p.begin(), p.end()};
    // Each inner point is a corner that the curve rounds, touching the midpoints of the lines.
    std::vector<_woxFloatPoint> points{p.front()};
    _woxFloatPoint from = p[0];
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const _woxFloatPoint to =
            i + 2 == p.size() ? p[i + 1] : _woxFloatPoint{(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2};
        const std::vector<_woxFloatPoint> piece =
            bezierPoints(from, {from.x + 2.0f / 3 * (p[i].x - from.x), from.y + 2.0f / 3 * (p[i].y - from.y)},
                         {to.x + 2.0f / 3 * (p[i].x - to.x), to.y + 2.0f / 3 * (p[i].y - to.y)}, to);
        points.insert(points.end(), piece.begin() + 1, piece.end());
        from = to;
    }
    return points;
}

std::vector<_woxFloatPoint> woxRasterVisitor::boxOutline(_woxFloatPoint first, _woxFloatPoint diagonal, float roundX,
                                                         float roundY) const {
    const float left = std::min(first.x, diagonal.x), right = std::max(first.x, diagonal.x);
    const float top = std::min(first.y, diagonal.y), bottom = std::max(first.y, diagonal.y);
    const float rx = std::clamp(roundX, 0.0f, (right - left) / 2), ry = std::clamp(roundY, 0.0f, (bottom - top) / 2);
    if (rx <= 0 || ry <= 0) return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};

    // Clockwise on the page from the top edge, each corner a quarter ellipse about its centre.
    const _woxFloatPoint centres[] = {
        {right - rx, top + ry}, {right - rx, bottom - ry}, {left + rx, bottom - ry}, {left + rx, top + ry}};
    const int steps = stepsFor(std::max(rx, ry) * pixelsPerUnit() * 2);
    std::vector<_woxFloatPoint> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= steps; ++i) {
            const double t = (corner - 1 + static_cast<double>(i) / steps) * std::numbers::pi / 2;
            points.push_back({static_cast<float>(centres[corner].x + rx * std::cos(t)),
                              static_cast<float>(centres[corner].y + ry * std::sin(t))});
        }
    }
    points.push_back(points.front());
    return points;
}

std::vector<float> woxRasterVisitor::dashPatternOf(const woxLineObject& line, float width, float* phase) const {
    const float units = line.getUnitsPerInch() ? line.getUnitsPerInch() : coordinateSystem_->getResolution();
    const float scale = coordinateSystem_->getResolution() / units;
    std::vector<float> lengths;
    if (phase) *phase = 0;
    if (!line.getDashArray().empty()) {
        for (const float length : line.getDashArray()) lengths.push_back(std::fabs(length) * scale);
        if (phase) *phase = static_cast<float>(line.getDashStartPos()) * scale;
        return lengths;
    }
    // The line type's pattern is in multiples of the width. A dash of length 0 is a dot one width long, taken from
    // the gap after it.
    const float unit = std::max(width, 1 / pixelsPerUnit());
    const std::span<const int> pattern = woxLineObject::getDashSpec(line.getLineType());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool dot = i % 2 == 0 && pattern[i] == 0;
        const bool afterDot = i % 2 == 1 && pattern[i - 1] == 0;
        lengths.push_back(static_cast<float>(pattern[i] + (dot ? 1 : 0) - (afterDot ? 1 : 0)) * unit);
    }
    return lengths;
}

bool woxRasterVisitor::strokesAsPath(const woxLineObject& line, float width) const {
    if (line.getLineType() == LineType::Invisible) return false;
    if (!line.getDashArray().empty()) return true;
    return !woxLineObject::getDashSpec(line.getLineType()).empty() && width * pixelsPerUnit() > 1;
}

bool woxRasterVisitor::strokesCurveAsPath(const woxLineObject& line, float width) const {
    if (line.getLineType() == LineType::Invisible) return false;
    return strokesAsPath(line, width) || width * pixelsPerUnit() > 1;
}

void woxRasterVisitor::strokeFigure(const woxLineObject& line, std::span<const _woxFloatPoint> points, bool closed,
                                    float width, long* outColour) {
    float phase = 0;
    const std::vector<float> pattern = dashPatternOf(line, width, &phase);
    implementor_->strokePath(
        points, closed, line.getFGColorSpace(),
        woxUtils::toRGB(*ini_, line.getFGColorSpace(), static_cast<unsigned long>(line.getForeColor())), width, pattern,
        phase, outColour);
}

void woxRasterVisitor::addToArea(std::span<const _woxFloatPoint> points, bool continues) {
    if (!areaPath_ || points.empty()) return;
    std::vector<std::vector<_woxFloatPoint>>& figures = areaPath_->figures;
    if (!continues || figures.empty()) figures.emplace_back();
    std::vector<_woxFloatPoint>& figure = figures.back();
    for (const _woxFloatPoint point : points) {
        if (figure.empty() || figure.back() != point) figure.push_back(point);
    }
}

void woxRasterVisitor::writeCurveObject(woxCurveObject* curve) {
    if (!initialized_ || !curve || skipPageContent_ || curve->isRemoved()) return;
    const std::span<const _woxFloatPoint> given = curve->getPointsList();
    if (curve->getCurveType() != woxCurveObject::CurveType::CubicBezier || given.size() < 4) return;
    std::vector<_woxFloatPoint> page;
    for (const _woxFloatPoint point : given) page.push_back(getAbsolutePosition(curve, point));
    std::vector<_woxFloatPoint> points{page[0]};
    for (size_t i = 1; i + 2 < page.size(); i += 3) {
        const std::vector<_woxFloatPoint> piece = bezierPoints(points.back(), page[i], page[i + 1], page[i + 2]);
        points.insert(points.end(), piece.begin() + 1, piece.end());
    }
    if (areaPath_) return addToArea(points, curve->isConsecutive());
    long outColour = -1;
    implementor_->strokePath(
        points, false, curve->getFGColorSpace(),
        woxUtils::toRGB(*ini_, curve->getFGColorSpace(), static_cast<unsigned long>(curve->getForeColor())), 0, {}, 0,
        &outColour);
}

int woxRasterVisitor::beginAreaObject(woxAreaObject* area) {
    inArea_ = true;
    if (area && logWants(LogFlag::General)) logContainerBegin(area);
    areaPath_.reset();
    if (area && initialized_ && !skipPageContent_) areaPath_ = AreaPath{area, {}};
    return 1;
}

void woxRasterVisitor::endAreaObject(woxAreaObject* area) {
    if (!inArea_) return;
    inArea_ = false;
    if (areaPath_ && areaPath_->area == area) drawAreaPath(*area, areaPath_->figures);
    areaPath_.reset();
    if (area && logWants(LogFlag::General)) logContainerEnd(area);
}

namespace {

/// The first line of an area, whose pattern strokes the area's whole path.
const woxLineObject* penOf(const woxAreaObject& area) {
    if (!area.getObjectList()) return nullptr;
    for (const woxGraphicObject* object : *area.getObjectList()) {
        if (const auto* line = dynamic_cast<const woxLineObject*>(object)) return line;
    }
    return nullptr;
}

}  // namespace

void woxRasterVisitor::drawAreaPath(const woxAreaObject& area,
                                    const std::vector<std::vector<_woxFloatPoint>>& figures) {
    if (figures.empty() || area.isRemoved() || area.isSuppressed()) return;
    const woxLineObject* pen = penOf(area);
    const woxAreaObject::eFillType fillType = area.getFillType();
    const bool fill =
        fillType != woxAreaObject::eFillType::None && area.getPatternSymbol() != PatternSymbolType::NO_FILL;
    const bool stroke = !(pen && pen->getLineType() == LineType::Invisible) &&
                        (fillType == woxAreaObject::eFillType::None || area.isDrawBoundary());
    const unsigned long colour =
        woxUtils::toRGB(*ini_, area.getFGColorSpace(), static_cast<unsigned long>(area.getForeColor()));
    long outColour = -1;
    if (fill) {
        implementor_->fillPath(figures, fillType == woxAreaObject::eFillType::EvenOdd, area.getPatternSymbol(),
                               area.getFGColorSpace(), colour, &outColour);
    }
    if (stroke) {
        const float width = std::fabs(area.getLineWidth() * area.scaleTo(coordinateSystem_->getResolution()));
        float phase = 0;
        const std::vector<float> pattern = pen ? dashPatternOf(*pen, width, &phase) : std::vector<float>();
        for (const std::vector<_woxFloatPoint>& figure : figures) {
            implementor_->strokePath(figure, false, area.getFGColorSpace(), colour, width, pattern, phase, &outColour);
        }
    }
    if (logWants(LogFlag::General)) {
        logInputColour(area);
        logOutputColour(outColour);
    }
}
