#include "core/Builder/PDF/woxPDFGraphicsWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "core/Base/woxIni.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/woxPatternTiles.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "deplibs/wox/libpdf/Images.h"

namespace {

/// The thinnest line that a printer shows, in points.
constexpr double kHairline = 0.24;

zpdf::Point plus(zpdf::Point p, zpdf::Point v, double factor) {
    return {p.x + v.x * factor, p.y + v.y * factor};
}

/// A position where the content writes it, in its thousandths of a point.
double onGrid(double value) {
    return std::round(value * 1000) / 1000;
}

/// Whether the content writes the points alike.
bool samePlace(zpdf::Point a, zpdf::Point b) {
    constexpr double kGrid = 0.0005;
    return std::fabs(a.x - b.x) < kGrid && std::fabs(a.y - b.y) < kGrid;
}

/// Traces the path of a marker's symbol about its centre, `w` and `h` being half its width and height; true for a
/// symbol that is filled.
bool traceSymbol(zpdf::Content& content, MarkerSymbol symbol, zpdf::Point c, double w, double h) {
    bool fill = false;
    switch (symbol) {
    case MarkerSymbol::Plus:
        content.moveTo({c.x - w, c.y});
        content.lineTo({c.x + w, c.y});
        content.moveTo({c.x, c.y - h});
        content.lineTo({c.x, c.y + h});
        break;
    case MarkerSymbol::FilledDiamond: fill = true; [[fallthrough]];
    case MarkerSymbol::Diamond:
        content.moveTo({c.x, c.y - h});
        content.lineTo({c.x + w, c.y});
        content.lineTo({c.x, c.y + h});
        content.lineTo({c.x - w, c.y});
        content.closePath();
        break;
    case MarkerSymbol::FilledSquare: fill = true; [[fallthrough]];
    case MarkerSymbol::Square: content.rectangle({c.x - w, c.y - h}, 2 * w, 2 * h); break;
    case MarkerSymbol::Dot: fill = true; [[fallthrough]];
    case MarkerSymbol::Circle: {
        const double dw = fill ? w / 3 : w, dh = fill ? h / 3 : h, k = 0.5523;
        content.moveTo({c.x + dw, c.y});
        content.curveTo({c.x + dw, c.y + k * dh}, {c.x + k * dw, c.y + dh}, {c.x, c.y + dh});
        content.curveTo({c.x - k * dw, c.y + dh}, {c.x - dw, c.y + k * dh}, {c.x - dw, c.y});
        content.curveTo({c.x - dw, c.y - k * dh}, {c.x - k * dw, c.y - dh}, {c.x, c.y - dh});
        content.curveTo({c.x + k * dw, c.y - dh}, {c.x + dw, c.y - k * dh}, {c.x + dw, c.y});
        content.closePath();
        break;
    }
    case MarkerSymbol::SixPointStar:
    case MarkerSymbol::EightPointStar:
        content.moveTo({c.x - w, c.y});
        content.lineTo({c.x + w, c.y});
        content.moveTo({c.x, c.y - h});
        content.lineTo({c.x, c.y + h});
        [[fallthrough]];
    default:  // the cross of the default symbol
        content.moveTo({c.x - w, c.y - h});
        content.lineTo({c.x + w, c.y + h});
        content.moveTo({c.x - w, c.y + h});
        content.lineTo({c.x + w, c.y - h});
        break;
    }
    return fill;
}

}  // namespace

woxPDFGraphicsWriter::woxPDFGraphicsWriter(woxVisitor& visitor, woxPDFCanvas& canvas)
    : visitor_(visitor), canvas_(canvas) {}

zpdf::Point woxPDFGraphicsWriter::at(_woxFloatPoint native) const {
    return canvas_.fromNative(native);
}

void woxPDFGraphicsWriter::setDash(const woxLineObject& line, double width) {
    std::vector<double> lengths;
    double phase = 0;
    if (!line.getDashArray().empty()) {
        for (const float length : line.getDashArray()) lengths.push_back(canvas_.toPoints(line, length));
        phase = canvas_.toPoints(line, line.getDashStartPos());
    } else {
        // A dash of length 0 is a dot, which the butt caps of the dashes would not show: it becomes one line width
        // long, taken from the gap after it.
        const std::span<const int> pattern = woxLineObject::getDashSpec(line.getLineType());
        for (size_t i = 0; i < pattern.size(); ++i) {
            const bool dot = i % 2 == 0 && pattern[i] == 0;
            const bool afterDot = i % 2 == 1 && pattern[i - 1] == 0;
            lengths.push_back((pattern[i] + (dot ? 1 : 0) - (afterDot ? 1 : 0)) * width);
        }
    }
    canvas_.content().setDash(lengths, phase);
}

bool woxPDFGraphicsWriter::setPen(const woxLineObject& line) {
    if (line.getLineType() == LineType::Invisible) return false;
    zpdf::Content& content = canvas_.content();
    const double width = std::max(kHairline, canvas_.toPoints(line, std::fabs(line.getLineWidth())));
    content.setStrokeColor(canvas_.colorOf(line));
    content.setLineWidth(width);
    setDash(line, width);
    return true;
}

double woxPDFGraphicsWriter::strokeWidthOf(const woxAreaObject& area) const {
    return std::max(kHairline, canvas_.toPoints(area, area.getLineWidth()));
}

const woxLineObject* woxPDFGraphicsWriter::penOf(const woxAreaObject& area) {
    if (!area.getObjectList()) return nullptr;
    for (const woxGraphicObject* object : *area.getObjectList()) {
        // Most are plain lines and the markers of subpaths, which need no cast through the hierarchy.
        const GraphObjectType type = object ? object->getType() : GraphObjectType::BeginControl;
        if (type == GraphObjectType::Line) return static_cast<const woxLineObject*>(object);
        if (type == GraphObjectType::BeginControl || type == GraphObjectType::EndControl) continue;
        if (const auto* line = dynamic_cast<const woxLineObject*>(object)) return line;
    }
    return nullptr;
}

bool woxPDFGraphicsWriter::strokes(const woxAreaObject& area) {
    const woxLineObject* pen = penOf(area);
    if (pen && pen->getLineType() == LineType::Invisible) return false;
    return area.getFillType() == woxAreaObject::eFillType::None || area.isDrawBoundary();
}

void woxPDFGraphicsWriter::startAt(zpdf::Point p, bool continues) {
    zpdf::Content& content = canvas_.content();
    if (continues && current_) {
        if (!(*current_ == p)) content.lineTo(p);
    } else {
        closeFilledFigure();
        content.moveTo(p);
        figureStart_ = p;
    }
    current_ = p;
}

bool woxPDFGraphicsWriter::fills(const woxAreaObject& area) {
    return area.getFillType() != woxAreaObject::eFillType::None &&
           area.getPatternSymbol() != PatternSymbolType::NO_FILL;
}

void woxPDFGraphicsWriter::closeFilledFigure() {
    const bool back = current_ && figureStart_ && samePlace(*current_, *figureStart_);
    if (area_ && back && fills(*area_)) closePath();
    figureStart_.reset();
}

void woxPDFGraphicsWriter::closePath() {
    canvas_.content().closePath();
    figureStart_.reset();
}

void woxPDFGraphicsWriter::paint(bool fill, bool stroke, bool evenOdd) {
    if (area_) return;  // the area paints its whole path at its end
    zpdf::Content& content = canvas_.content();
    const zpdf::FillRule rule = evenOdd ? zpdf::FillRule::EvenOdd : zpdf::FillRule::NonZero;
    if (fill && stroke) {
        content.fillAndStroke(rule);
    } else if (fill) {
        content.fill(rule);
    } else if (stroke) {
        content.stroke();
    } else {
        content.endPath();
    }
    current_.reset();
}

void woxPDFGraphicsWriter::writeRule(woxLineObject& rule, _woxFloatPoint start) {
    const double length = canvas_.toPoints(rule, rule.getLineLength());
    const double width = canvas_.toPoints(rule, rule.getLineWidth());
    if (length == 0 && width == 0) return;  // it only carries a position

    const zpdf::Point inlineAxis = woxPDFCanvas::axisVector(rule.getIAxisRot());
    const zpdf::Point baselineAxis = woxPDFCanvas::axisVector(rule.getBAxisRot());
    const zpdf::Point along = rule.isILine() ? inlineAxis : baselineAxis;
    const zpdf::Point across = rule.isILine() ? baselineAxis : inlineAxis;
    // A rule that is drawn at all is at least a hairline thick and long.
    const double drawnLength = std::fabs(length) < kHairline ? std::copysign(kHairline, length) : length;
    const double drawnWidth = std::fabs(width) < kHairline ? std::copysign(kHairline, width) : width;

    zpdf::Content& content = canvas_.content();
    content.setFillColor(canvas_.colorOf(rule));
    const zpdf::Point origin = at(start);
    const zpdf::Point end = plus(origin, along, drawnLength);
    const zpdf::Point opposite = plus(end, across, drawnWidth);
    if (along.x * across.x + along.y * across.y == 0) {
        // The axes lie along the sheet's edges, so the rule is a rectangle from its origin to the opposite corner.
        // Both corners land where the four points of a path would, in the content's thousandths of a point.
        const zpdf::Point corner{onGrid(origin.x), onGrid(origin.y)};
        content.rectangle(corner, onGrid(opposite.x) - corner.x, onGrid(opposite.y) - corner.y);
    } else {
        content.moveTo(origin);
        content.lineTo(end);
        content.lineTo(opposite);
        content.lineTo(plus(origin, across, drawnWidth));
        content.closePath();
    }
    content.fill();
}

void woxPDFGraphicsWriter::writeLine(woxLineObject& line, _woxFloatPoint start, _woxFloatPoint end) {
    if (!area_ && !setPen(line)) return;
    startAt(at(start), line.isConsecutive());
    canvas_.content().lineTo(at(end));
    current_ = at(end);
    paint(false, true);
}

void woxPDFGraphicsWriter::writeBox(woxBoxObject& box, _woxFloatPoint first, _woxFloatPoint diagonal) {
    const bool stroke = box.hasToDrawBoundary() && setPen(box);
    const bool fill = box.hasToFill();
    if (!area_ && !stroke && !fill) return;
    zpdf::Content& content = canvas_.content();
    if (fill) content.setFillColor(canvas_.colorOf(box));

    closeFilledFigure();
    const zpdf::Point a = at(first), c = at(diagonal);
    const double left = std::min(a.x, c.x), right = std::max(a.x, c.x);
    const double bottom = std::min(a.y, c.y), top = std::max(a.y, c.y);
    const double rx = std::min(canvas_.toPoints(box, box.getXDirRoundLen()), (right - left) / 2);
    const double ry = std::min(canvas_.toPoints(box, box.getYDirRoundLen()), (top - bottom) / 2);
    if (!box.isRoundCorner() || rx <= 0 || ry <= 0) {
        content.rectangle({left, bottom}, right - left, top - bottom);
    } else {
        constexpr double k = 0.5523;  // the control distance of a quarter ellipse
        content.moveTo({left + rx, bottom});
        content.lineTo({right - rx, bottom});
        content.curveTo({right - rx + k * rx, bottom}, {right, bottom + ry - k * ry}, {right, bottom + ry});
        content.lineTo({right, top - ry});
        content.curveTo({right, top - ry + k * ry}, {right - rx + k * rx, top}, {right - rx, top});
        content.lineTo({left + rx, top});
        content.curveTo({left + rx - k * rx, top}, {left, top - ry + k * ry}, {left, top - ry});
        content.lineTo({left, bottom + ry});
        content.curveTo({left, bottom + ry - k * ry}, {left + rx - k * rx, bottom}, {left + rx, bottom});
        content.closePath();
    }
    current_.reset();
    paint(fill, stroke);
}

void woxPDFGraphicsWriter::writeFillet(woxFilletObject& fillet, const std::vector<_woxFloatPoint>& points) {
    if (points.size() < 2 || (!area_ && !setPen(fillet))) return;
    zpdf::Content& content = canvas_.content();
    std::vector<zpdf::Point> p;
    for (const _woxFloatPoint point : points) p.push_back(at(point));
    startAt(p.front(), fillet.isConsecutive());
    if (p.size() == 2) {
        content.lineTo(p[1]);
    } else {
        // Each inner point is a corner that the curve rounds, touching the midpoints of the lines.
        zpdf::Point from = p[0];
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            const zpdf::Point to =
                i + 2 == p.size() ? p[i + 1] : zpdf::Point{(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2};
            content.curveTo({from.x + 2.0 / 3 * (p[i].x - from.x), from.y + 2.0 / 3 * (p[i].y - from.y)},
                            {to.x + 2.0 / 3 * (p[i].x - to.x), to.y + 2.0 / 3 * (p[i].y - to.y)}, to);
            from = to;
        }
    }
    current_ = p.back();
    paint(false, true);
}

void woxPDFGraphicsWriter::writeArc(woxArcObject& arc, _woxFloatPoint center, std::optional<ArcPiece> piece) {
    if (!area_ && !setPen(arc)) return;
    const zpdf::Point c = at(center);
    const double multiplier = arc.getArcMultiplier();
    const auto axis = [&](_woxFloatPoint vector) {
        return zpdf::Point{canvas_.toPoints(arc, vector.x) * multiplier, canvas_.toPoints(arc, vector.y) * multiplier};
    };
    const zpdf::Point m = axis(arc.getMajorAxisPoint()), n = axis(arc.getMinorAxisPoint());
    const auto pointAt = [&](double t) {
        return zpdf::Point{c.x + std::cos(t) * m.x + std::sin(t) * n.x, c.y + std::cos(t) * m.y + std::sin(t) * n.y};
    };
    const auto tangentAt = [&](double t) {
        return zpdf::Point{-std::sin(t) * m.x + std::cos(t) * n.x, -std::sin(t) * m.y + std::cos(t) * n.y};
    };

    constexpr double kDegree = std::numbers::pi / 180;
    const double first = piece ? piece->startAngle * kDegree : 0;
    const double sweep = piece ? piece->sweep * kDegree : 2 * std::numbers::pi;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2))));
    const double step = sweep / pieces;
    const double k = 4.0 / 3 * std::tan(step / 4);

    zpdf::Content& content = canvas_.content();
    if (piece) {
        startAt(at(piece->start), arc.isConsecutive());
        content.lineTo(pointAt(first));
    } else {
        startAt(pointAt(first), arc.isConsecutive());
    }
    for (int i = 0; i < pieces; ++i) {
        const double a = first + i * step, b = a + step;
        content.curveTo(plus(pointAt(a), tangentAt(a), k), plus(pointAt(b), tangentAt(b), -k), pointAt(b));
    }
    current_ = pointAt(first + sweep);
    if (!piece) closePath();
    paint(false, true);
}

void woxPDFGraphicsWriter::writeMarker(woxMarkerObject& marker, _woxFloatPoint position, float cellWidth,
                                       float cellHeight) {
    if (marker.getSymbolId() == MarkerSymbol::Blank) return;
    zpdf::Content& content = canvas_.content();
    const zpdf::Point c = at(position);
    const double w = std::max(1.0, canvas_.toPoints(marker, cellWidth)) / 2;
    const double h = std::max(1.0, canvas_.toPoints(marker, cellHeight)) / 2;
    const zpdf::Color color = canvas_.colorOf(marker);
    content.setStrokeColor(color);
    content.setFillColor(color);
    content.setLineWidth(kHairline * 2);
    content.setDash({});

    if (traceSymbol(content, marker.getSymbolId(), c, w, h)) {
        content.fill();
    } else {
        content.stroke();
    }
}

void woxPDFGraphicsWriter::writeCurve(woxCurveObject& curve, const std::vector<_woxFloatPoint>& points) {
    if (curve.getCurveType() != woxCurveObject::CurveType::CubicBezier || points.size() < 4) return;
    zpdf::Content& content = canvas_.content();
    if (!area_) {
        content.setStrokeColor(canvas_.colorOf(curve));
        content.setLineWidth(kHairline * 2);
        content.setDash({});
    }
    startAt(at(points[0]), curve.isConsecutive());
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        content.curveTo(at(points[i]), at(points[i + 1]), at(points[i + 2]));
        current_ = at(points[i + 2]);
    }
    paint(false, true);
}

void woxPDFGraphicsWriter::beginArea(woxAreaObject& area) {
    area_ = &area;
    current_.reset();
    // A setting comes before the path that it paints, and the path is written as the area's objects arrive.
    if (!strokes(area)) return;
    if (const woxLineObject* pen = penOf(area)) {
        setDash(*pen, strokeWidthOf(area));
    } else {
        canvas_.content().setDash({});
    }
}

void woxPDFGraphicsWriter::endArea(woxAreaObject& area) {
    closeFilledFigure();
    area_ = nullptr;
    current_.reset();
    zpdf::Content& content = canvas_.content();
    const woxAreaObject::eFillType fillType = area.getFillType();
    // The path of a removed area has been written all the same; it is only ended.
    const bool shown = !area.isRemoved() && !area.isSuppressed();
    const bool fill = shown && fills(area);
    const bool stroke = shown && strokes(area);
    if (fill) setFill(area);
    if (stroke) {
        content.setStrokeColor(canvas_.colorOf(area));
        content.setLineWidth(strokeWidthOf(area));
    }
    paint(fill, stroke, fillType == woxAreaObject::eFillType::EvenOdd);
}

void woxPDFGraphicsWriter::setFill(const woxAreaObject& area) {
    const zpdf::Color color = canvas_.colorOf(area);
    if (patternTileOf(area.getPatternSymbol())) {
        canvas_.content().setFillPattern(patternOf(area.getPatternSymbol(), color));
    } else {
        canvas_.content().setFillColor(color);
    }
}

zpdf::Ref woxPDFGraphicsWriter::patternOf(PatternSymbolType symbol, const zpdf::Color& color) {
    const double sheetHeight = canvas_.heightInPoints();
    for (const MadePattern& made : patterns_) {
        if (made.symbol == symbol && made.color == color && made.sheetHeight == sheetHeight) return made.pattern;
    }
    // The pixels that are not inked let what lies beneath show, as in page images.
    const woxPatternTile tile = patternTileOf(symbol).value();
    zpdf::Content cell;
    cell.setFillColor(color);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8;) {
            if (!(tile[row] & (0x80 >> x))) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < 8 && (tile[row] & (0x80 >> x))) ++x;
            cell.rectangle({static_cast<double>(from), static_cast<double>(row)}, x - from, 1);
        }
    }
    cell.fill();
    // The cell's rows run down from the top left of the sheet, a pixel of the page images' resolution each.
    const int resolution = visitor_.settings().getPageResolution();
    const double pixel = woxPDFCanvas::kPointsPerInch / (resolution > 0 ? resolution : 240);
    const zpdf::Matrix toSheet = zpdf::Matrix::scaling(pixel, -pixel).then(zpdf::Matrix::translation(0, sheetHeight));
    const zpdf::Ref pattern = zpdf::addPattern(canvas_.file(), cell, 8, 8, toSheet);
    patterns_.push_back({symbol, color, sheetHeight, pattern});
    return pattern;
}

namespace {

/// Whether the figure is of straight segments that run along the axes, closing back to its start.
bool isRectilinear(const woxPDFGraphicsWriter::ClipFigure& figure) {
    _woxFloatPoint from = figure.start;
    for (const woxPDFGraphicsWriter::ClipFigure::Segment& segment : figure.segments) {
        const _woxFloatPoint to = segment.points[0];
        if (segment.curve || (to.x != from.x && to.y != from.y)) return false;
        from = to;
    }
    return from.x == figure.start.x || from.y == figure.start.y;
}

/// The box of four corners that lie on the axes through one another in turn, as producers write a rectangle.
std::optional<zpdf::Rect> boxOf(std::span<const zpdf::Point> corners) {
    if (corners.size() != 4) return std::nullopt;
    const auto alongX = [](zpdf::Point a, zpdf::Point b) { return samePlace({a.x, 0}, {b.x, 0}); };
    const auto alongY = [](zpdf::Point a, zpdf::Point b) { return samePlace({0, a.y}, {0, b.y}); };
    const zpdf::Point a = corners[0], b = corners[1], c = corners[2], d = corners[3];
    const bool upright = alongX(a, b) && alongY(b, c) && alongX(c, d) && alongY(d, a);
    const bool flat = alongY(a, b) && alongX(b, c) && alongY(c, d) && alongX(d, a);
    if (!upright && !flat) return std::nullopt;
    return zpdf::Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

}  // namespace

// Producers clip to the "infinite" rectangle of their coordinates, such as -257698014 -257697208 515396064 515396064,
// beyond the numbers that PDF/A and older readers take. A figure along the axes is cut to a box around the page,
// which leaves of the page what it left.
void woxPDFGraphicsWriter::beginClip(std::span<const ClipPath> paths) {
    if (clipOpen_) endClip();  // clips never nest
    zpdf::Content& content = canvas_.content();
    content.save();
    clipOpen_ = true;
    const double width = canvas_.widthInPoints(), height = canvas_.heightInPoints();
    // Each clip narrows the one before it, so one path after the other leaves what lies inside all of them.
    for (const ClipPath& path : paths) {
        const std::span figures = std::span(path.figures).first(path.used);
        // The direction of a rectangle's corners counts where the non-zero rule meets other figures.
        const bool alone = std::ranges::count_if(figures, [](const ClipFigure& f) { return !f.segments.empty(); }) == 1;
        bool any = false;
        for (const ClipFigure& figure : figures) {
            if (figure.segments.empty()) continue;
            any = true;
            const bool rectilinear = isRectilinear(figure);
            const auto place = [&](_woxFloatPoint native) {
                const zpdf::Point point = at(native);
                if (!rectilinear) return point;
                return zpdf::Point{std::clamp(point.x, -width, 2 * width), std::clamp(point.y, -height, 2 * height)};
            };
            // The close draws a last segment that comes back to the start.
            std::span<const ClipFigure::Segment> segments = figure.segments;
            const ClipFigure::Segment& last = segments.back();
            if (!last.curve && samePlace(place(last.points[0]), place(figure.start))) {
                segments = segments.first(segments.size() - 1);
            }
            if (rectilinear && segments.size() == 3 && (alone || path.evenOdd)) {
                const zpdf::Point corners[] = {place(figure.start), place(segments[0].points[0]),
                                               place(segments[1].points[0]), place(segments[2].points[0])};
                if (const std::optional<zpdf::Rect> box = boxOf(corners)) {
                    const zpdf::Point corner{onGrid(box->left), onGrid(box->bottom)};
                    content.rectangle(corner, onGrid(box->right) - corner.x, onGrid(box->top) - corner.y);
                    continue;
                }
            }
            content.moveTo(place(figure.start));
            for (const ClipFigure::Segment& segment : segments) {
                if (segment.curve) {
                    content.curveTo(at(segment.points[0]), at(segment.points[1]), at(segment.points[2]));
                } else {
                    content.lineTo(place(segment.points[0]));
                }
            }
            content.closePath();
        }
        if (any) content.clip(path.evenOdd ? zpdf::FillRule::EvenOdd : zpdf::FillRule::NonZero);
    }
}

void woxPDFGraphicsWriter::endClip() {
    if (!std::exchange(clipOpen_, false)) return;
    canvas_.content().restore();
}
