#include "deplibs/wox/libpdf/PathCut.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "deplibs/wox/common/woxSegmentClip.h"

namespace zpdf {
namespace {

using Kind = PathStep::Kind;

PathStep stepOf(Kind kind, Point end) {
    return {kind, {end, {}, {}}};
}

Point between(Point from, Point to, double t) {
    return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
}

/// One side of the box: what lies on the side of `bound` that `below` names, along one axis, is kept.
struct Edge {
    bool alongX;
    double bound;
    bool below;

    double of(Point p) const { return alongX ? p.x : p.y; }
    bool keeps(Point p) const { return below ? of(p) <= bound : of(p) >= bound; }
    Point crossing(Point from, Point to) const {
        Point p = between(from, to, (bound - of(from)) / (of(to) - of(from)));
        (alongX ? p.x : p.y) = bound;  // exactly on the edge, whatever the rounding
        return p;
    }
};

/// What of a closed figure lies on the kept side of the edge, as a closed figure again. Curves lie wholly inside.
PathSteps cutAlong(const PathSteps& figure, const Edge& edge) {
    PathSteps kept;
    if (figure.empty()) return kept;
    Point from = figure.back().end();
    for (const PathStep& step : figure) {
        const Point to = step.end();
        if (step.kind == Kind::Curve) {
            kept.push_back(step);
        } else if (edge.keeps(from) && edge.keeps(to)) {
            kept.push_back(step);
        } else if (edge.keeps(from)) {
            kept.push_back(stepOf(Kind::Line, edge.crossing(from, to)));
        } else if (edge.keeps(to)) {
            kept.push_back(stepOf(Kind::Line, edge.crossing(from, to)));
            kept.push_back(step);
        }
        from = to;
    }
    return kept;
}

double distance(Point from, Point to) {
    return std::hypot(to.x - from.x, to.y - from.y);
}

/// The length of a curve, along many short lines.
double lengthOf(Point p0, Point p1, Point p2, Point p3) {
    constexpr int kPieces = 64;
    double length = 0;
    Point at = p0;
    for (int i = 1; i <= kPieces; ++i) {
        const double t = static_cast<double>(i) / kPieces, u = 1 - t;
        const Point next{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                         u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
        length += distance(at, next);
        at = next;
    }
    return length;
}

/// The figures of a path: from a move, or from where a close ended the one before, to the next move or close.
template <typename Visit>
void forEachFigure(const PathSteps& path, Visit visit) {
    Point start;
    size_t begin = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        const bool ends = i == path.size() || path[i].kind == Kind::Move || path[i].kind == Kind::Close;
        if (!ends) continue;
        const bool closed = i < path.size() && path[i].kind == Kind::Close;
        if (i > begin) visit(start, begin, i, closed);
        if (i < path.size() && path[i].kind == Kind::Move) start = path[i].end();
        begin = i + 1;
    }
}

}  // namespace

void PathCut::flattenCurve(Point p0, Point p1, Point p2, Point p3, int depth, PathSteps& out) const {
    const Point points[] = {p0, p1, p2, p3};
    bool inside = true, finite = true;
    bool left = true, right = true, below = true, above = true;
    for (const Point& p : points) {
        inside = inside && contains(p);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        left = left && p.x < box_.left;
        right = right && p.x > box_.right;
        below = below && p.y < box_.bottom;
        above = above && p.y > box_.top;
    }
    if (inside) {
        out.push_back({Kind::Curve, {p1, p2, p3}});
        return;
    }
    // A piece wholly beyond one side is out of sight whatever its shape; one on the border after many halvings is
    // short, and out of sight too.
    if (!finite || left || right || below || above || depth == 0) {
        out.push_back(stepOf(Kind::Line, p3));
        return;
    }
    const Point a = between(p0, p1, 0.5), b = between(p1, p2, 0.5), c = between(p2, p3, 0.5);
    const Point ab = between(a, b, 0.5), bc = between(b, c, 0.5), middle = between(ab, bc, 0.5);
    flattenCurve(p0, a, ab, middle, depth - 1, out);
    flattenCurve(middle, bc, c, p3, depth - 1, out);
}

void PathCut::flatten(const PathSteps& path, size_t from, size_t to, Point start, PathSteps& out) const {
    constexpr int kHalvings = 24;
    Point at = start;
    for (size_t i = from; i < to; ++i) {
        const PathStep& step = path[i];
        if (step.kind == Kind::Curve) {
            flattenCurve(at, step.points[0], step.points[1], step.points[2], kHalvings, out);
        } else {
            out.push_back(step);
        }
        at = step.end();
    }
}

bool PathCut::keepsWhole(const PathSteps& path, size_t from, size_t to, Point start, bool closed,
                         PathSteps& out) const {
    if (!contains(start)) return false;
    for (size_t i = from; i < to; ++i) {
        const int points = path[i].kind == Kind::Curve ? 3 : 1;
        for (int k = 0; k < points; ++k) {
            if (!contains(path[i].points[k])) return false;
        }
    }
    out.push_back(stepOf(Kind::Move, start));
    out.insert(out.end(), path.begin() + static_cast<ptrdiff_t>(from), path.begin() + static_cast<ptrdiff_t>(to));
    if (closed) out.push_back(stepOf(Kind::Close, start));
    return true;
}

PathSteps PathCut::toFill(const PathSteps& path) const {
    PathSteps cut;
    forEachFigure(path, [&](Point start, size_t from, size_t to, bool closed) {
        if (keepsWhole(path, from, to, start, closed, cut)) return;
        PathSteps figure;
        flatten(path, from, to, start, figure);
        if (!(figure.back().end() == start)) figure.push_back(stepOf(Kind::Line, start));
        for (const Edge& edge : {Edge{true, box_.left, false}, Edge{true, box_.right, true},
                                 Edge{false, box_.bottom, false}, Edge{false, box_.top, true}}) {
            figure = cutAlong(figure, edge);
        }
        if (figure.empty()) return;
        // The figure begins where its last step ends; a last line is the close.
        const Point begin = figure.back().end();
        if (figure.back().kind == Kind::Line) figure.pop_back();
        cut.push_back(stepOf(Kind::Move, begin));
        cut.insert(cut.end(), figure.begin(), figure.end());
        cut.push_back(stepOf(Kind::Close, begin));
    });
    return cut;
}

PathSteps PathCut::toStroke(const PathSteps& path, std::vector<double>* startsAlong) const {
    const woxClipBox within{box_.left, box_.bottom, box_.right, box_.top};
    PathSteps cut;
    const auto moveTo = [&](Point p, double along) {
        cut.push_back(stepOf(Kind::Move, p));
        if (startsAlong) startsAlong->push_back(along);
    };
    forEachFigure(path, [&](Point start, size_t from, size_t to, bool closed) {
        if (keepsWhole(path, from, to, start, closed, cut)) {
            if (startsAlong) startsAlong->push_back(0);
            return;
        }
        PathSteps figure;
        flatten(path, from, to, start, figure);
        if (closed && !(figure.back().end() == start)) figure.push_back(stepOf(Kind::Line, start));
        // Where the pen stands in what is written, if it has begun.
        std::optional<Point> pen;
        Point at = start;
        double along = 0;  // from the start of the figure to `at`
        for (const PathStep& step : figure) {
            const Point to = step.end();
            if (step.kind == Kind::Curve) {
                if (!pen || !(*pen == at)) moveTo(at, along);
                cut.push_back(step);
                pen = to;
                along += lengthOf(at, step.points[0], step.points[1], to);
            } else {
                const double length = distance(at, to);
                if (const auto part = segmentWithin(within, at, to)) {
                    const Point enter = part->first == 0 ? at : between(at, to, part->first);
                    const Point leave = part->second == 1 ? to : between(at, to, part->second);
                    if (!pen || !(*pen == enter)) moveTo(enter, along + part->first * length);
                    cut.push_back(stepOf(Kind::Line, leave));
                    pen = leave;
                }
                along += length;
            }
            at = to;
        }
    });
    return cut;
}

}  // namespace zpdf
