#include "pdfext/woxDashedStroke.h"

#include <splash/SplashMath.h>
#include <splash/SplashXPath.h>

#include <algorithm>
#include <cmath>

#include "deplibs/wox/common/woxSegmentClip.h"

namespace {

/// Dash pieces (dashes and gaps) that one stroke may cost; the library spends about 250 bytes on each.
constexpr double kMostDashPieces = 200000;
/// Device pixels added to the reach of a stroke: stroke adjustment moves edges by up to one, and the thinnest line
/// is drawn one pixel wide.
constexpr double kReachSlack = 3;
constexpr int kMiterJoin = 0;

struct Point {
    SplashCoord x = 0;
    SplashCoord y = 0;
};

struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

/// As the library transforms, operation for operation, so that flatness is judged alike.
Point transformed(const double* m, SplashCoord x, SplashCoord y) {
    return {x * m[0] + y * m[2] + m[4], x * m[1] + y * m[3] + m[5]};
}

struct CurvePiece {
    Point start, control1, control2;
    int next = 0;
};

/// The library's flattening of a curve before it dashes it: halve each piece until both control points lie within
/// the flatness of the middle of its chord in device space, or the pieces reach the smallest size. `pieces` holds
/// splashMaxCurveSplits + 1 entries, of which only those written here are read.
void flattenCurve(Point p0, Point p1, Point p2, Point p3, const double* matrix, SplashCoord flatness2,
                  std::vector<CurvePiece>& pieces, std::vector<Point>& out) {
    int first = 0;
    pieces[first] = {p0, p1, p2, splashMaxCurveSplits};
    pieces[splashMaxCurveSplits].start = p3;

    while (first < splashMaxCurveSplits) {
        CurvePiece& piece = pieces[first];
        const int last = piece.next;
        const Point end = pieces[last].start;
        const Point middle = transformed(matrix, (piece.start.x + end.x) * 0.5, (piece.start.y + end.y) * 0.5);
        const auto offset2 = [&](const Point& control) {
            const Point t = transformed(matrix, control.x, control.y);
            const SplashCoord dx = t.x - middle.x;
            const SplashCoord dy = t.y - middle.y;
            return dx * dx + dy * dy;
        };
        const SplashCoord d1 = offset2(piece.control1);
        const SplashCoord d2 = offset2(piece.control2);
        if (last - first == 1 || (d1 <= flatness2 && d2 <= flatness2)) {
            out.push_back(end);
            first = last;
            continue;
        }
        const Point l1 = {splashAvg(piece.start.x, piece.control1.x), splashAvg(piece.start.y, piece.control1.y)};
        const Point h = {splashAvg(piece.control1.x, piece.control2.x), splashAvg(piece.control1.y, piece.control2.y)};
        const Point l2 = {splashAvg(l1.x, h.x), splashAvg(l1.y, h.y)};
        const Point r2 = {splashAvg(piece.control2.x, end.x), splashAvg(piece.control2.y, end.y)};
        const Point r1 = {splashAvg(h.x, r2.x), splashAvg(h.y, r2.y)};
        const Point r0 = {splashAvg(l2.x, r1.x), splashAvg(l2.y, r1.y)};
        const int middleIndex = (first + last) / 2;
        piece.control1 = l1;
        piece.control2 = l2;
        piece.next = middleIndex;
        pieces[middleIndex] = {r0, r1, r2, last};
    }
}

/// The subpaths as the library dashes them: curves flattened, and a closed subpath ending where it began.
std::vector<Polyline> flattened(const GfxPath& path, const woxStrokeGeometry& geometry) {
    std::vector<Polyline> polylines;
    const SplashCoord flatness2 = geometry.flatness * geometry.flatness;
    std::vector<CurvePiece> pieces;
    for (int i = 0; i < path.getNumSubpaths(); ++i) {
        const GfxSubpath& subpath = *path.getSubpath(i);
        const int count = subpath.getNumPoints();
        if (count == 0) continue;
        Polyline& polyline = polylines.emplace_back();
        polyline.closed = subpath.isClosed();
        std::vector<Point>& points = polyline.points;
        points.push_back({subpath.getX(0), subpath.getY(0)});
        for (int j = 1; j < count;) {
            if (subpath.getCurve(j) && j + 2 < count) {
                pieces.resize(splashMaxCurveSplits + 1);
                flattenCurve(points.back(), {subpath.getX(j), subpath.getY(j)},
                             {subpath.getX(j + 1), subpath.getY(j + 1)}, {subpath.getX(j + 2), subpath.getY(j + 2)},
                             geometry.matrix, flatness2, pieces, points);
                j += 3;
            } else {
                points.push_back({subpath.getX(j), subpath.getY(j)});
                ++j;
            }
        }
        const Point& start = points.front();
        if (polyline.closed && (points.size() == 1 || points.back().x != start.x || points.back().y != start.y)) {
            points.push_back(start);
        }
    }
    return polylines;
}

/// The most that the matrix lengthens any vector.
double largestStretch(const double* m) {
    const double sum = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + m[3] * m[3];
    const double determinant = m[0] * m[3] - m[1] * m[2];
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * determinant * determinant))) / 2);
}

/// How far from its centre line a stroke can paint, in user space: half the line width, times the diagonal of a
/// square cap or the longest miter that a join of these polylines draws within the limit.
double reachOf(const std::vector<Polyline>& polylines, const woxStrokeGeometry& geometry) {
    double widening = std::sqrt(2.0);
    if (geometry.lineJoin == kMiterJoin) {
        const double limit = std::max(1.0, geometry.miterLimit);
        for (const Polyline& polyline : polylines) {
            const std::vector<Point>& points = polyline.points;
            for (size_t i = 1; i + 1 < points.size() && widening < limit; ++i) {
                const double inX = points[i].x - points[i - 1].x;
                const double inY = points[i].y - points[i - 1].y;
                const double outX = points[i + 1].x - points[i].x;
                const double outY = points[i + 1].y - points[i].y;
                const double lengths = std::hypot(inX, inY) * std::hypot(outX, outY);
                if (lengths == 0) continue;
                // The library's miter is sqrt(2 / (1 - d)), d being the cosine between the reversed incoming and
                // the outgoing direction.
                const double reversedCosine = -(inX * outX + inY * outY) / lengths;
                const double miter = reversedCosine >= 1 ? limit : std::sqrt(2 / (1 - reversedCosine));
                widening = std::max(widening, std::min(limit, miter));
            }
            // Zero-length segments hide the angle between their neighbours.
            if (points.size() > 2 && widening < limit) {
                for (size_t i = 1; i < points.size(); ++i) {
                    if (points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
                        widening = limit;
                        break;
                    }
                }
            }
        }
    }
    return std::fabs(geometry.lineWidth) / 2 * widening;
}

Point along(const Point& a, const Point& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

/// The pattern repeats after its sum, or twice its sum when it has an odd number of entries, whose second pass swaps
/// dashes and gaps.
double patternPeriod(const std::vector<double>& dash) {
    double sum = 0;
    for (const double length : dash) sum += std::max(0.0, length);
    return dash.size() % 2 ? 2 * sum : sum;
}

/// Writes the runs of the polylines within the box and sums their lengths.
class RunWriter {
public:
    RunWriter(const woxStrokeGeometry& geometry, const woxClipBox& reach, double period)
        : geometry_(geometry), reach_(reach), period_(period), path_(std::make_unique<GfxPath>()) {}

    void add(const Polyline& polyline) {
        const std::vector<Point>& points = polyline.points;
        std::vector<Point> device(points.size());
        for (size_t i = 0; i < points.size(); ++i) device[i] = transformed(geometry_.matrix, points[i].x, points[i].y);

        double travelled = 0;
        bool inRun = false;
        bool wholeSubpath = false;
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const Point& from = points[k];
            const Point& to = points[k + 1];
            const double length = splashDist(from.x, from.y, to.x, to.y);
            // The library would never finish such a segment, and nothing after it has a place in the pattern.
            if (!std::isfinite(length) || !finite(device[k]) || !finite(device[k + 1])) return;
            const auto within = segmentWithin(reach_, device[k], device[k + 1]);
            if (!within) {
                inRun = false;
                travelled += length;
                continue;
            }
            const auto [t0, t1] = *within;
            if (!inRun || t0 > 0) {
                // Back to the last start of the pattern, where the library's dashes begin as at the subpath's start.
                const double entry = travelled + t0 * length;
                const double patternStart = std::floor(entry / period_) * period_;
                const double back = patternStart - travelled;
                // Along the unit direction, which keeps the start exact on lines along an axis.
                const Point start = length > 0 ? Point{from.x + (to.x - from.x) / length * back,
                                                       from.y + (to.y - from.y) / length * back}
                                               : from;
                const double tStart = length > 0 ? back / length : 0;
                path_->moveTo(start.x, start.y);
                wholeSubpath = k == 0 && t0 == 0;
                length_ += (t0 - tStart) * length;
            }
            length_ += (t1 - t0) * length;
            if (t1 < 1) {
                const Point end = along(from, to, t1);
                path_->lineTo(end.x, end.y);
                inRun = false;
                wholeSubpath = false;
            } else {
                path_->lineTo(to.x, to.y);
                inRun = true;
            }
            travelled += length;
        }
        // Only a solid stroke tells a closed subpath from an open one; the library's dashes never join at the start.
        if (inRun && wholeSubpath && polyline.closed) path_->close();
    }

    double length() const { return length_; }
    std::unique_ptr<GfxPath> release() { return std::move(path_); }

private:
    static bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

    const woxStrokeGeometry& geometry_;
    woxClipBox reach_;
    double period_;
    std::unique_ptr<GfxPath> path_;
    double length_ = 0;
};

double lengthOf(const std::vector<Polyline>& polylines) {
    double length = 0;
    for (const Polyline& polyline : polylines) {
        for (size_t i = 1; i < polyline.points.size(); ++i) {
            const Point& a = polyline.points[i - 1];
            const Point& b = polyline.points[i];
            length += splashDist(a.x, a.y, b.x, b.y);
        }
    }
    return length;
}

}  // namespace

std::optional<woxDashedStroke> cutDashedStroke(const GfxPath& path, const woxStrokeGeometry& geometry) {
    const double period = patternPeriod(geometry.dash);
    // Without pieces of any length the library draws nothing, at no cost.
    if (geometry.dash.empty() || !(period > 0) || !std::isfinite(period)) return std::nullopt;

    const std::vector<Polyline> polylines = flattened(path, geometry);
    const double stretch = largestStretch(geometry.matrix);
    const double margin = reachOf(polylines, geometry) * stretch + kReachSlack;
    const woxClipBox reach = {geometry.clipXMin - margin, geometry.clipYMin - margin, geometry.clipXMax + margin,
                              geometry.clipYMax + margin};
    // A pixel that holds the whole pattern cannot show its dashes.
    const double piecesPerPeriod = static_cast<double>(geometry.dash.size()) * (geometry.dash.size() % 2 ? 2 : 1);
    const double patternSum = geometry.dash.size() % 2 ? period / 2 : period;
    const auto tooManyToTell = [&](double length) {
        return length / period * piecesPerPeriod > kMostDashPieces && patternSum * stretch < 1;
    };

    const bool withinReach = std::all_of(polylines.begin(), polylines.end(), [&](const Polyline& polyline) {
        return std::all_of(polyline.points.begin(), polyline.points.end(),
                           [&](const Point& p) { return reach.holds(transformed(geometry.matrix, p.x, p.y)); });
    });
    if (withinReach) {
        if (!tooManyToTell(lengthOf(polylines))) return std::nullopt;
        return woxDashedStroke{std::unique_ptr<GfxPath>(path.copy()), true};
    }

    RunWriter runs(geometry, reach, period);
    for (const Polyline& polyline : polylines) runs.add(polyline);
    const bool solid = tooManyToTell(runs.length());
    return woxDashedStroke{runs.release(), solid};
}
