#include "core/Parser/PDFParser/woxIPSPathConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/Parser/PDFParser/woxIPSClip.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

constexpr double kNoMinimum = 999999999;
constexpr double kNoMaximum = -999999999;
// The largest share of the page height that the shorter side of a filled rectangle may take to be drawn as a rule.
constexpr double kRuleShareOfPage = 0.2;

/// Truncation toward zero to a whole number. Rules keep 32 bits or more: at 2880 units an inch, 16 bits reach only
/// eleven inches down the page. A coordinate beyond the range, as a page may give one, takes its nearer end.
long whole(double value) {
    return saturatingCast<long>(value);
}

// How far beyond its path a stroke reaches, in line widths: half of one, times the diagonal of a square cap or of a
// right-angled miter.
const double kStrokeReachPerWidth = std::sqrt(2.0) / 2;

// How far, in device units, an edge may lean and still be drawn as a rule.
constexpr double kAxisTolerance = 2;
/// The line caps of PDF content that reach half a line width beyond both ends of each dash.
constexpr int kRoundCap = 1;
constexpr int kProjectingSquareCap = 2;

/// Whether every edge of the subpath, closing edge included, runs along a device axis. A rotating or skewing
/// transformation turns what is a rule in user space into a shape that only an area draws.
bool isAxisAlignedInDevice(GfxState* state, const GfxSubpath* subpath) {
    const int points = subpath->getNumPoints();
    for (int i = 0; i < points; ++i) {
        const int next = (i + 1) % points;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        state->transform(subpath->getX(i), subpath->getY(i), &x0, &y0);
        state->transform(subpath->getX(next), subpath->getY(next), &x1, &y1);
        if (std::fabs(x1 - x0) > kAxisTolerance && std::fabs(y1 - y0) > kAxisTolerance) return false;
    }
    return true;
}

_woxFloatPoint toFloat(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

/// The brackets of a subpath: where it stands in the path, and whether it is stroked or filled.
ControlFlag subpathFlags(int index, int count, bool filled) {
    ControlFlag flags = ControlFlag::None;
    if (index == 0) flags |= ControlFlag::FirstSubpath;
    if (index == count - 1) flags |= ControlFlag::LastSubpath;
    if (!filled) flags |= ControlFlag::Stroked;
    flags |= filled ? ControlFlag::ClosedSubpath : ControlFlag::OpenSubpath;
    return flags;
}

/// Whether the points of the subpath, the control points of its curves among them, turn one way and once round when
/// taken in order and closed. Each curve then lies within the turn of its points, so the outline is convex and
/// crosses itself nowhere: the winding and the even-odd rules fill it alike.
bool isConvex(const GfxSubpath& subpath) {
    const int points = subpath.getNumPoints();
    std::vector<std::pair<double, double>> edges;
    edges.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const int next = (i + 1) % points;
        const double dx = subpath.getX(next) - subpath.getX(i), dy = subpath.getY(next) - subpath.getY(i);
        if (dx != 0 || dy != 0) edges.emplace_back(dx, dy);
    }
    if (edges.size() < 3) return false;
    constexpr double kWholeTurn = 2 * 3.14159265358979323846;
    double turned = 0;
    int way = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto [ax, ay] = edges[i];
        const auto [bx, by] = edges[(i + 1) % edges.size()];
        const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
        if (cross == 0 && dot < 0) return false;
        const int turn = (cross > 0) - (cross < 0);
        if (turn != 0 && way != 0 && turn != way) return false;
        if (turn != 0) way = turn;
        turned += std::atan2(cross, dot);
    }
    return way != 0 && std::fabs(std::fabs(turned) - kWholeTurn) < 1e-6;
}

/// The whole width of an outline rule: hairlines are drawn one unit wide.
long outlineWidth(double lineWidth) {
    return lineWidth > 0 && lineWidth < 1 ? 1 : whole(lineWidth);
}

}  // namespace

void woxIPSPathConverter::PathBounds::add(double x, double y) {
    if (empty) {
        xMin = xMax = x;
        yMin = yMax = y;
        empty = false;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void woxIPSPathConverter::PathBounds::addCurve(const double* x, const double* y, double flatness) {
    // Enough steps that no chord lies further than the flatness from the curve.
    const double span = std::hypot(x[1] - x[0], y[1] - y[0]) + std::hypot(x[2] - x[1], y[2] - y[1]) +
                        std::hypot(x[3] - x[2], y[3] - y[2]);
    const int steps = std::clamp(static_cast<int>(std::sqrt(span / flatness)) + 1, 1, 1024);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        add(a * x[0] + b * x[1] + c * x[2] + d * x[3], a * y[0] + b * y[1] + c * y[2] + d * y[3]);
    }
}

woxIPSPathConverter::woxIPSPathConverter(woxIPSOutputDev& device, const woxIni& settings, woxIPSClip& clip)
    : device_(device), settings_(settings), clip_(clip) {}

bool woxIPSPathConverter::logsInfo() const {
    return device_.logsInfo();
}

bool woxIPSPathConverter::logsDevTest() const {
    return settings_.isDevTest() && device_.getLogStreamReference();
}

bool woxIPSPathConverter::keepsPaths() const {
    // ASCII output writes no graphics, and a page of a million strokes would hold a gigabyte of them; a script may
    // still look at them.
    return settings_.getOutputFormat() != OutputFormat::ASCII || device_.getSFMethodsFactory();
}

bool woxIPSPathConverter::skipsPDFContent() const {
    return (settings_.getDevTestLevel() & DevTestLevel::SkipPDFContent) != DevTestLevel::None;
}

// ---- Dash

void woxIPSPathConverter::startPage() {
    dashArray_.clear();
    dashPhase_ = 0;
}

double woxIPSPathConverter::readLineDash(GfxState* state) {
    double phase = 0;
    const std::vector<double>& lengths = state->getLineDash(&phase);
    dashArray_.clear();
    for (double length : lengths) dashArray_.push_back(state->transformWidth(length));
    dashPhase_ = state->transformWidth(phase);
    return phase;
}

void woxIPSPathConverter::updateLineDash(GfxState* state) {
    const double phase = readLineDash(state);
    if (dashArray_.empty() || !logsInfo()) return;
    std::string line = "LineDashPattern: DashArray=(";
    char number[64];
    for (size_t i = 0; i < dashArray_.size(); ++i) {
        std::snprintf(number, sizeof number, "%.2f%s", dashArray_[i], i + 1 < dashArray_.size() ? " " : "");
        line += number;
    }
    // The log shows the phase as the PDF gives it, beside the lengths on the page.
    std::snprintf(number, sizeof number, ") SP=%.2f", phase);
    line += number;
    device_.getLogStreamReference()->log("%s\r\n", line.c_str());
}

void woxIPSPathConverter::applyDash(woxLineObject& line) const {
    if (drawnDash_.empty()) return;
    line.setDashArray(drawnDash_.data(), static_cast<int>(drawnDash_.size()));
    line.setDashStartPos(static_cast<int32_t>(drawnDashPhase_));
}

void woxIPSPathConverter::chooseDrawnDash(GfxState* state, woxAreaObject::eFillType fillType) {
    drawnDash_ = dashArray_;
    drawnDashPhase_ = dashPhase_;
    const int cap = state->getLineCap();
    const bool reachingEnds = cap == kRoundCap || cap == kProjectingSquareCap;
    if (fillType != woxAreaObject::eFillType::None || !reachingEnds || drawnDash_.empty()) return;
    // Outputs draw every dash with flat ends, so the ends are drawn as dash: without them short dashes, and dashes
    // of no length above all, which are the dots of dotted lines, would lose most of their ink or all of it.
    const double width = state->getTransformedLineWidth();
    if (width <= 0) return;
    // A pattern of odd length repeats with its dashes and gaps swapped, so it is written out twice.
    if (drawnDash_.size() % 2 != 0) drawnDash_.insert(drawnDash_.end(), dashArray_.begin(), dashArray_.end());
    for (size_t i = 0; i < drawnDash_.size(); i += 2) {
        // Where the ends meet across the gap, they close it; the pattern keeps its length.
        const double grown = std::clamp(drawnDash_[i + 1], 0.0, width);
        drawnDash_[i] += grown;
        drawnDash_[i + 1] -= grown;
    }
    drawnDashPhase_ = dashPhase_ + width / 2;
}

// ---- Paths

void woxIPSPathConverter::renderPath(GfxState* state, woxAreaObject::eFillType fillType) {
    if (!state || !device_.getPageReference() || !keepsPaths()) return;
    const GfxPath* path = state->getPath();
    woxLogStream* log = device_.getLogStreamReference();
    if (!path || !path->isPath()) {
        if (logsInfo()) log->log(!path ? "Warning! No path to render\r\n" : "Warning! Empty path to render\r\n");
        return;
    }
    if (logsInfo()) {
        log->log("pth> SC=%d %s\r\n", path->getNumSubpaths(),
                 fillType == woxAreaObject::eFillType::EvenOdd          ? "FT=EO"
                 : fillType == woxAreaObject::eFillType::NonZeroWinding ? "FT=NZW"
                                                                        : "");
    }
    chooseDrawnDash(state, fillType);
    if (renderAsRules(state, fillType)) return;
    const double lineWidth = state->getTransformedLineWidth();
    if (skipsPDFContent() && fillType != woxAreaObject::eFillType::NonZeroWinding) return;
    renderArea(state, fillType, lineWidth);
}

bool woxIPSPathConverter::renderAsRules(GfxState* state, woxAreaObject::eFillType fillType) {
    const GfxPath* path = state->getPath();
    if (settings_.isCustomer("ForceLinesAsGOCA") || path->getNumSubpaths() != 1 || !dashArray_.empty() ||
        clip_.hasBeginObject()) {
        return false;
    }
    const GfxSubpath* subpath = path->getSubpath(0);
    const bool aligned = isAxisAlignedInDevice(state, subpath);
    if (subpath->getNumPoints() == 2 &&
        (subpath->getX(0) == subpath->getX(1) || subpath->getY(0) == subpath->getY(1)) && aligned) {
        if (logsInfo()) device_.getLogStreamReference()->log("spt> 1\r\n");
        drawLine(state, subpath);
        return true;
    }
    if (!aligned || !isRectangle(subpath)) return false;
    const bool filled = fillType != woxAreaObject::eFillType::None;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    evaluateRectBoundary(state, subpath, &xMin, &yMin, &xMax, &yMax);
    if (filled && !doesRectCanBeLine(state->getPageHeight(), xMin, yMin, xMax, yMax)) return false;
    if (logsInfo()) device_.getLogStreamReference()->log("spt> 1\r\n");
    drawRectangle(state, filled, yMax - yMin <= xMax - xMin, xMin, yMin, xMax, yMax);
    return true;
}

void woxIPSPathConverter::renderArea(GfxState* state, woxAreaObject::eFillType fillType, double lineWidth) {
    const GfxPath* path = state->getPath();
    const bool filled = fillType != woxAreaObject::eFillType::None;
    woxPDFPage* page = device_.getPageReference();

    // GOCA fills by the even-odd rule alone, so that rule keeps a convex outline an area that AFP output draws.
    if (fillType == woxAreaObject::eFillType::NonZeroWinding && path->getNumSubpaths() == 1 &&
        isConvex(*path->getSubpath(0))) {
        fillType = woxAreaObject::eFillType::EvenOdd;
    }
    auto owned = std::make_unique<woxAreaObject>();
    woxAreaObject* area = owned.get();
    area->setSubPathCount(path->getNumSubpaths());
    page->addObject(std::move(owned));
    area->setFillType(fillType);
    area->setDrawBoundary(!filled);
    area->setPatternSymbol(filled ? PatternSymbolType::SOLID_FILL : PatternSymbolType::NO_FILL);
    woxColorSpace space{};
    unsigned long color = 0;
    device_.getColorInfo(state, &space, &color, filled, false);
    area->setFGColorSpace(space);
    area->setForeColor(static_cast<long>(color));
    area->setUnitsPerInch(page->getResolution());
    area->setLineWidth(static_cast<float>(lineWidth));

    PathBounds bounds;
    const PathShape shape = convertSubpaths(
        state, area, {fillType, lineWidth, space, static_cast<long>(color), true, thinLimit()}, &bounds);
    area->setPathRectangle(shape.rectangles);
    area->setPathHLine(shape.horizontal);
    area->setPathVLine(shape.vertical);
    area->setPathRectWithMinSize(shape.thinRectangles);
    area->setTotalPoints(shape.totalPoints);
    clip_.drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    placeArea(*area, bounds, filled, lineWidth);
    if (logsDevTest()) {
        const auto* children = area->getObjectList();
        const _woxFloatPoint min = area->getMinPoint(), max = area->getMaxPoint();
        device_.getLogStreamReference()->log(
            "Path BBOX> SPC=%d, TP=%d, Min=%0.2f,%0.2f Max=%0.2f,%0.2f  PathRect:%s RectWithMinSize=%s "
            "Obj.Count=%d\r\n",
            path->getNumSubpaths(), shape.totalPoints, min.x, min.y, max.x, max.y, shape.rectangles ? "Y" : "N",
            shape.thinRectangles ? "Y" : "N", children ? static_cast<int>(children->getCount()) : 0);
    }
}

double woxIPSPathConverter::thinLimit() const {
    const int pageResolution = settings_.getPageResolution();
    const uint16_t resolution = device_.getPageReference()->getResolution();
    return settings_.getRectMinSize() * (pageResolution > 0 ? static_cast<double>(resolution) / pageResolution : 1.0);
}

void woxIPSPathConverter::placeArea(woxAreaObject& area, const PathBounds& bounds, bool filled, double lineWidth) {
    _woxFloatPoint min{0, 0}, max{0, 0};
    if (!bounds.empty) {
        min = toFloat(std::floor(bounds.xMin), std::floor(bounds.yMin));
        max = toFloat(std::floor(bounds.xMax), std::floor(bounds.yMax));
    }
    area.setMinPoint(min);
    area.setMaxPoint(max);
    if (!filled && !bounds.empty) {
        // The box tells the raster analysis what the area covers, and a stroke covers half its width beyond the
        // path, or more at a square cap or miter join on a slant: a raster block cut to the bare path would cut
        // the stroke.
        const double reach = std::max(lineWidth, 1.0) * kStrokeReachPerWidth;
        area.setBBox(toFloat(std::floor(bounds.xMin - reach), std::floor(bounds.yMin - reach)),
                     toFloat(std::ceil(bounds.xMax + reach), std::ceil(bounds.yMax + reach)));
    } else {
        area.setBBox(min, max);
    }
    area.setAbsolutePos(min);
}

// ---- Subpaths of an area

woxIPSPathConverter::PathShape woxIPSPathConverter::convertSubpaths(GfxState* state, woxAreaObject* area,
                                                                    const SubpathStyle& style, PathBounds* bounds) {
    const GfxPath* path = state->getPath();
    const bool filled = style.fillType != woxAreaObject::eFillType::None;
    PathShape shape;
    const int count = path->getNumSubpaths();
    for (int index = 0; index < count; ++index) {
        const GfxSubpath* subpath = path->getSubpath(index);
        if (!subpath || subpath->getNumPoints() < 1) continue;
        const ControlFlag flags = subpathFlags(index, count, filled);
        auto beginOwned = std::make_unique<woxBeginControlObject>();
        woxBeginControlObject* begin = beginOwned.get();
        begin->addFlags(flags);
        area->addObject(std::move(beginOwned));
        if (logsInfo()) {
            device_.getLogStreamReference()->log("spt> %d PC=%d%s%s\r\n", index + 1, subpath->getNumPoints(),
                                                 filled ? ", F" : "", subpath->isClosed() ? ", C" : "");
        }
        shape.totalPoints += addSegments(state, *area, *subpath, style, bounds);
        describeSubpath(*subpath, style, shape);
        auto end = std::make_unique<woxEndControlObject>();
        end->addFlags(flags);
        end->setBeginControlRef(begin);
        area->addObject(std::move(end));
    }
    return shape;
}

int woxIPSPathConverter::addSegments(GfxState* state, woxAreaObject& area, const GfxSubpath& subpath,
                                     const SubpathStyle& style, PathBounds* bounds) {
    const double flatness = std::max(1, state->getFlatness());
    int points = 0;
    double x = 0, y = 0;
    state->transform(subpath.getX(0), subpath.getY(0), &x, &y);
    if (bounds) bounds->add(x, y);
    bool first = true;
    for (int i = 1; i < subpath.getNumPoints(); first = false) {
        if (!subpath.getCurve(i)) {
            double nx = 0, ny = 0;
            state->transform(subpath.getX(i), subpath.getY(i), &nx, &ny);
            if (bounds) bounds->add(nx, ny);
            area.addObject(lineSegment(x, y, nx, ny, style, first));
            points += first ? 2 : 1;
            x = nx;
            y = ny;
            ++i;
            continue;
        }
        // A curve needs its two control points and its end.
        if (i + 2 >= subpath.getNumPoints()) break;
        double cx[4] = {x}, cy[4] = {y};
        for (int k = 1; k <= 3; ++k) state->transform(subpath.getX(i + k - 1), subpath.getY(i + k - 1), &cx[k], &cy[k]);
        points += 4;
        area.addObject(curveSegment(cx, cy, style, first));
        if (bounds) bounds->addCurve(cx, cy, flatness);
        x = cx[3];
        y = cy[3];
        i += 3;
    }
    return points;
}

std::unique_ptr<woxLineObject> woxIPSPathConverter::lineSegment(double x, double y, double nx, double ny,
                                                                const SubpathStyle& style, bool first) const {
    if (logsInfo()) {
        device_.getLogStreamReference()->log("  @(%.2f, %.2f)LineTo(%.2f, %.2f), W=%.2f\r\n", x, y, nx, ny,
                                             style.lineWidth);
    }
    auto line = std::make_unique<woxLineObject>(toFloat(x, y), toFloat(nx, ny), LineType::ExtendedWithStartPos,
                                                static_cast<float>(style.lineWidth), style.color,
                                                ColorMixType::Overpaint, ColorMixType::LeaveAlone);
    line->setUnitsPerInch(device_.getPageReference()->getResolution());
    line->setBLine(false);
    line->setILine(false);
    line->setIAbsolute(true);
    line->setBAbsolute(true);
    line->setFGColorSpace(style.space);
    line->setGOCALine(true);
    line->setConsecutive(!first);
    applyDash(*line);
    return line;
}

std::unique_ptr<woxCurveObject> woxIPSPathConverter::curveSegment(const double* x, const double* y,
                                                                  const SubpathStyle& style, bool first) const {
    if (logsInfo()) {
        device_.getLogStreamReference()->log(
            "  @(%.2f, %.2f)Curve(P2=%.2f, %.2f, P3=%.2f, %.2f, P4=%.2f, %.2f), LW=%.2f\r\n", x[0], y[0], x[1], y[1],
            x[2], y[2], x[3], y[3], style.lineWidth);
    }
    auto curve = std::make_unique<woxCurveObject>();
    curve->setUnitsPerInch(device_.getPageReference()->getResolution());
    curve->setIAbsolute(true);
    curve->setBAbsolute(true);
    curve->setCurveType(woxCurveObject::CurveType::CubicBezier);
    curve->setFGColorSpace(style.space);
    if (style.curveColor) curve->setForeColor(style.color);
    for (int k = 0; k < 4; ++k) curve->addPoint(toFloat(x[k], y[k]));
    curve->setConsecutive(!first);
    return curve;
}

void woxIPSPathConverter::describeSubpath(const GfxSubpath& subpath, const SubpathStyle& style, PathShape& shape) {
    const bool rectangle = isRectangle(&subpath);
    shape.thinRectangles = shape.thinRectangles && rectangle &&
                           (std::fabs(subpath.getX(0) - subpath.getX(2)) <= style.thinLimit ||
                            std::fabs(subpath.getY(0) - subpath.getY(2)) <= style.thinLimit);
    shape.rectangles = shape.rectangles && rectangle;
    shape.horizontal = shape.horizontal && isHLine(&subpath);
    shape.vertical = shape.vertical && isVLine(&subpath);
}

// ---- What a subpath is

bool woxIPSPathConverter::isHLine(const GfxSubpath* subpath) {
    for (int i = 1; i < subpath->getNumPoints(); ++i) {
        if (whole(subpath->getY(i - 1)) != whole(subpath->getY(i))) return false;
    }
    return true;
}

bool woxIPSPathConverter::isVLine(const GfxSubpath* subpath) {
    for (int i = 1; i < subpath->getNumPoints(); ++i) {
        if (subpath->getX(i - 1) != subpath->getX(i)) return false;
    }
    return true;
}

bool woxIPSPathConverter::isRectangle(const GfxSubpath* subpath) {
    const int points = subpath->getNumPoints();
    if (points < 4) return false;
    int horizontal = 0, vertical = 0;
    const auto edge = [&](int a, int b) {
        const double xa = subpath->getX(a), ya = subpath->getY(a), xb = subpath->getX(b), yb = subpath->getY(b);
        if (xa == xb && ya != yb) ++vertical;
        if (ya == yb && xa != xb) ++horizontal;
    };
    if (points == 4) {
        edge(0, 1), edge(1, 2), edge(2, 3), edge(3, 0);
    } else if (points == 5) {
        edge(0, 1), edge(1, 2), edge(2, 3), edge(3, 4);
    } else {
        // Collinear runs count once; a diagonal step spoils the whole subpath.
        enum class Step { None, Horizontal, Vertical } last = Step::None;
        for (int i = 1; i < points; ++i) {
            const double dx = subpath->getX(i) - subpath->getX(i - 1), dy = subpath->getY(i) - subpath->getY(i - 1);
            if (dx == 0 && dy == 0) continue;
            if (dx != 0 && dy != 0) {
                horizontal = vertical = -i;
                break;
            }
            const Step step = dx == 0 ? Step::Vertical : Step::Horizontal;
            if (step != last) ++(step == Step::Vertical ? vertical : horizontal);
            last = step;
        }
    }
    // The points of a curve are its ends and control points, not corners: an arch can have those of a square.
    bool curved = false;
    for (int i = 1; i < points && !curved; ++i) curved = subpath->getCurve(i);
    const bool rectangle = horizontal == 2 && vertical == 2 && !curved;
    if (logsDevTest()) {
        device_.getLogStreamReference()->log("Rect=%c Line Count: H=%d V=%d\r\n", rectangle ? 'Y' : 'N', horizontal,
                                             vertical);
    }
    return rectangle;
}

void woxIPSPathConverter::evaluateRectBoundary(GfxState* state, const GfxSubpath* subpath, double* xMin, double* yMin,
                                               double* xMax, double* yMax) {
    if (!subpath) return;
    woxLogStream* log = logsDevTest() ? device_.getLogStreamReference() : nullptr;
    *xMin = *yMin = kNoMinimum;
    *xMax = *yMax = kNoMaximum;
    for (int i = 0; i < subpath->getNumPoints(); ++i) {
        double x = 0, y = 0;
        state->transform(subpath->getX(i), subpath->getY(i), &x, &y);
        if (log) log->log("Rect pt %d: X=%f Y=%f\r\n", i, x, y);
        *xMin = std::min(*xMin, x);
        *yMin = std::min(*yMin, y);
        *xMax = std::max(*xMax, x);
        *yMax = std::max(*yMax, y);
    }
    if (log) log->log("Rect boundary: Xmin=%f Ymin=%f Xmax=%f Ymax=%f\r\n", *xMin, *yMin, *xMax, *yMax);
}

bool woxIPSPathConverter::doesRectCanBeLine(double pageHeight, double xMin, double yMin, double xMax, double yMax) {
    const double width = xMax - xMin, height = yMax - yMin;
    const double shorter = width > height ? height : width;
    const bool rule = pageHeight > 0 && shorter / pageHeight <= kRuleShareOfPage;
    if (logsDevTest()) {
        device_.getLogStreamReference()->log(
            "Rectangle> XMin=%0.2f(%0.2f), YMin=%0.2f(%0.2f), XMax=%0.2f(%0.2f), YMax=%0.2f(%0.2f), "
            "Wd=%0.2f, Ht=%0.2f, PageHt=%0.2f, RectCanBePTOCALine=%s \r\n",
            xMin, xMin, yMin, yMin, xMax, xMax, yMax, yMax, width, height, pageHeight, rule ? "Y" : "N");
    }
    return rule;
}

// ---- Rules

void woxIPSPathConverter::drawRectangle(GfxState* state, bool filled, bool horizontal, double xMin, double yMin,
                                        double xMax, double yMax) {
    if (skipsPDFContent()) return;
    const double lw = state->getTransformedLineWidth();
    const double w = xMax - xMin, h = yMax - yMin;
    const bool thin = (w >= 0 && w <= 1) || (h >= 0 && h <= 1) || (w > h && h <= 2 * lw) || (h > w && w <= 2 * lw) ||
                      (w <= 2 * lw && h <= 2 * lw);
    // P1 to P4, clockwise from the top left.
    const Corners corners{whole(xMin), whole(xMax), whole(xMax), whole(xMin),
                          whole(yMax), whole(yMax), whole(yMin), whole(yMin)};
    if (logsInfo()) {
        device_.getLogStreamReference()->log(
            filled || thin ? "  @(%.2f, %.2f)Rect(P2:%.2f, %.2f, P3:%.2f, %.2f, P4:%.2f, %.2f), LW=%.2f, F=Y\r\n"
                           : "  @(%.2f, %.2f)Rect(P2:%.2f, %.2f, P3:%.2f, %.2f, P4:%.2f, %.2f), LW=%.2f\r\n",
            xMin, yMax, xMax, yMax, xMax, yMin, xMin, yMin, lw);
    }
    if (filled || thin) {
        drawFilledRectangle(state, filled, horizontal, corners);
        return;
    }
    woxColorSpace space{};
    unsigned long color = 0;
    device_.getColorInfo(state, &space, &color, false, false);
    const long dx = corners.x2 - corners.x1, dy = corners.y1 - corners.y3;
    if (dx > 0 && dy < 0)
        drawRect1(state, corners, space, color);
    else if (dx < 0 && dy < 0)
        drawRect2(state, corners, space, color);
    else if (dx < 0 && dy > 0)
        drawRect3(state, corners, space, color);
    else if (dx > 0 && dy > 0)
        drawRect4(state, corners, space, color);
}

void woxIPSPathConverter::drawFilledRectangle(GfxState* state, bool filled, bool horizontal, const Corners& c) {
    // A stroke reaches half the pen beyond its path; a fill covers its path alone, so that the bars of a bar code
    // keep the gaps between them.
    const double lw = filled ? 0 : state->getTransformedLineWidth();
    const auto extend = [lw](double v) { return v > lw ? v + lw : v + lw / 4; };
    const double dx = static_cast<double>(c.x3 - c.x4), dy = static_cast<double>(c.y1 - c.y4);
    double width = 0, length = 0;
    if (horizontal) {
        length = extend(dx);
        width = -extend(dy);
    } else {
        width = extend(dx);
        length = -extend(dy);
    }
    if (width == 0) width = 1;
    if (filled && length == 0) length = 1;
    const long half = whole(lw / 2);
    woxColorSpace space{};
    unsigned long color = 0;
    device_.getColorInfo(state, &space, &color, filled, false);
    createLineObject({static_cast<float>(c.x4 - half), static_cast<float>(c.y1 + half)}, static_cast<float>(width),
                     static_cast<float>(length), space, color, horizontal);
}

void woxIPSPathConverter::outlineRules(const std::array<OutlineRule, 4>& rules, woxColorSpace space,
                                       unsigned long color) {
    for (const OutlineRule& rule : rules) {
        createLineObject({static_cast<float>(rule.x), static_cast<float>(rule.y)}, static_cast<float>(rule.width),
                         static_cast<float>(rule.length), space, color, rule.iLine);
    }
}

void woxIPSPathConverter::drawRect1(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color) {
    const long o = outlineWidth(state->getTransformedLineWidth()), t = o / 2;
    outlineRules({{{c.x1 - t, c.y1 - t, o, o + (c.x2 - c.x1), true},
                   {c.x2 + t, c.y2 - t, -o, o + (c.y3 - c.y2), false},
                   {c.x3 + t, c.y3 + t, -o, -((c.x3 - c.x4) + o), true},
                   {c.x4 - t, c.y4 + t, o, -((c.y4 - c.y1) + o), false}}},
                 space, color);
}

void woxIPSPathConverter::drawRect2(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color) {
    const long o = outlineWidth(state->getTransformedLineWidth()), t = o / 2;
    outlineRules({{{c.x1 + t, c.y1 - t, o, -((c.x1 - c.x2) + o), true},
                   {c.x2 - t, c.y2 - t, o, o + (c.y3 - c.y2), false},
                   {c.x3 - t, c.y3 + t, -o, o + (c.x4 - c.x3), true},
                   {c.x4 + t, c.y4 + t, -o, -((c.y4 - c.y1) + o), false}}},
                 space, color);
}

void woxIPSPathConverter::drawRect3(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color) {
    const long o = outlineWidth(state->getTransformedLineWidth()), t = o / 2;
    outlineRules({{{c.x1 + t, c.y1 + t, -o, -((c.x1 - c.x2) + o), true},
                   {c.x2 - t, c.y2 + t, o, -((c.y2 - c.y3) + o), false},
                   {c.x3 - t, c.y3 - t, o, o + (c.x4 - c.x3), true},
                   {c.x4 + t, c.y4 - t, -o, o + (c.y1 - c.y4), false}}},
                 space, color);
}

void woxIPSPathConverter::drawRect4(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color) {
    const long o = outlineWidth(state->getTransformedLineWidth()), t = o / 2;
    outlineRules({{{c.x1 - t, c.y1 - t, o, o + (c.x2 - c.x1), true},
                   {c.x3 - t, c.y3 - t, o, o + (c.y2 - c.y3), false},
                   {c.x4 - t, c.y4 - t, o, o + (c.x3 - c.x4), true},
                   {c.x4 - t, c.y4 - t, o, o + (c.y1 - c.y4), false}}},
                 space, color);
}

void woxIPSPathConverter::createLineObject(_woxFloatPoint position, float width, float length, woxColorSpace space,
                                           unsigned long color, bool iLine) {
    woxPDFPage* page = device_.getPageReference();
    auto line = std::make_unique<woxLineObject>(position, width, length, 0, true);
    line->setILine(iLine);
    line->setFGColorSpace(space);
    line->setForeColor(static_cast<long>(color));
    line->setUnitsPerInch(page->getResolution());
    line->setIAbsolute(true);
    line->setBAbsolute(true);
    applyDash(*line);
    page->addObject(std::move(line));
    clip_.drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
}

void woxIPSPathConverter::drawLine(GfxState* state, const GfxSubpath* subpath) {
    if (skipsPDFContent()) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    state->transform(subpath->getX(0), subpath->getY(0), &x0, &y0);
    state->transform(subpath->getX(1), subpath->getY(1), &x1, &y1);
    const double lw = state->getTransformedLineWidth();
    const long X0 = whole(x0), Y0 = whole(y0), X1 = whole(x1), Y1 = whole(y1);
    long w = whole(lw);
    float px = static_cast<float>(X0), py = static_cast<float>(Y0), length = 0;
    bool iLine = false;
    const auto reduce = [&](float& coordinate) { coordinate -= static_cast<long>(static_cast<float>(w) / 2); };
    woxLogStream* log = logsInfo() ? device_.getLogStreamReference() : nullptr;
    if (Y0 == Y1 || (X0 != X1 && std::abs(Y0 - Y1) <= 2)) {
        iLine = true;
        length = static_cast<float>(X1 - X0);
        reduce(py);
    } else if (X0 == X1) {
        length = static_cast<float>(y1 - y0);
        if (length < 0) length = static_cast<float>(Y1 - Y0);
        reduce(px);
    } else if (std::abs(X0 - X1) <= 2) {
        length = static_cast<float>(Y1 - Y0);
        reduce(px);
    } else {
        if (log) {
            log->log("  @(%.2f, %.2f)LineTo(%.2f, %.2f), LW=%.2f\r\n", x0, y0, x1, y1, lw);
            log->log("Warning! Diagonal lines are not supported for PDF input\r\n");
        }
        return;
    }
    if (w == 0) w = 1;
    woxColorSpace space{};
    unsigned long color = 0;
    device_.getColorInfo(state, &space, &color, false, false);
    if (log) log->log("  @(%.2f, %.2f)LineTo(%.2f, %.2f), LW=%.2f\r\n", x0, y0, x1, y1, lw);
    createLineObject({px, py}, static_cast<float>(w), length, space, color, iLine);
}
