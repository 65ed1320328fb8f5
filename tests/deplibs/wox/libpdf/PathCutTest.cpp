#include "deplibs/wox/libpdf/PathCut.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace zpdf {
namespace {

using Kind = PathStep::Kind;

constexpr Rect kBox{-612, -792, 1224, 1584};

PathStep move(double x, double y) {
    return {Kind::Move, {Point{x, y}, {}, {}}};
}
PathStep line(double x, double y) {
    return {Kind::Line, {Point{x, y}, {}, {}}};
}
PathStep curve(Point c1, Point c2, Point end) {
    return {Kind::Curve, {c1, c2, end}};
}
PathStep close() {
    return {Kind::Close, {}};
}

/// The path as straight lines, each figure closed as a fill closes it: curves in many short pieces.
std::vector<std::vector<Point>> polygonsOf(const PathSteps& path) {
    std::vector<std::vector<Point>> polygons;
    Point at, start;
    for (const PathStep& step : path) {
        if (step.kind == Kind::Move || polygons.empty())
            polygons.push_back({step.kind == Kind::Move ? step.end() : at});
        switch (step.kind) {
        case Kind::Move: start = at = step.end(); break;
        case Kind::Line: polygons.back().push_back(at = step.end()); break;
        case Kind::Curve:
            for (int i = 1; i <= 4096; ++i) {
                const double t = i / 4096.0, u = 1 - t;
                const auto& [c1, c2, end] = step.points;
                polygons.back().push_back(
                    {u * u * u * at.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x,
                     u * u * u * at.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y});
            }
            at = step.end();
            break;
        case Kind::Close: polygons.push_back({at = start}); break;
        }
    }
    return polygons;
}

int windingOf(const PathSteps& path, Point p) {
    int winding = 0;
    for (const std::vector<Point>& polygon : polygonsOf(path)) {
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
            if (a.y > p.y && b.y <= p.y && side < 0) --winding;
        }
    }
    return winding;
}

bool staysInBox(const PathSteps& path) {
    for (const PathStep& step : path) {
        if (step.kind == Kind::Close) continue;
        for (int k = 0; k < (step.kind == Kind::Curve ? 3 : 1); ++k) {
            const Point p = step.points[k];
            if (p.x < kBox.left || p.x > kBox.right || p.y < kBox.bottom || p.y > kBox.top) return false;
        }
    }
    return true;
}

// Producers draw far beyond the page, past the numbers of PDF/A-1; what the page shows of a fill must stay.
TEST(PathCut, KeepsWhatAFillCoversInsideTheBoxAndNothingBeyondIt) {
    const struct {
        const char* name;
        PathSteps path;
    } cases[] = {
        {"a triangle reaching far out", {move(100, 100), line(90000, 200), line(300, -70000)}},
        {"a band across the page",
         {move(-100000, 400), line(100000, 400), line(100000, 450), line(-100000, 450), close()}},
        {"a curve with far control points", {move(50, 700), curve({50000, 700}, {50000, -50000}, {300, 300}), close()}},
        {"a square around a hole, both far out",
         {move(-50000, -50000), line(50000, -50000), line(50000, 50000), line(-50000, 50000), close(), move(100, 100),
          line(100, 500), line(500, 500), line(500, 100), close()}},
        {"a figure wholly beyond one side", {move(40000, 0), line(50000, 0), line(45000, 900)}},
    };
    const PathCut cut(kBox);
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        const PathSteps kept = cut.toFill(path);
        EXPECT_TRUE(staysInBox(kept));
        for (double x = -600; x <= 1200; x += 74) {
            for (double y = -780; y <= 1580; y += 82) {
                ASSERT_EQ(windingOf(kept, {x, y}), windingOf(path, {x, y})) << x << " " << y;
            }
        }
    }
}

TEST(PathCut, BreaksAStrokeWhereItLeavesTheBoxAndKeepsWhatLiesInside) {
    const PathCut cut(kBox);
    // Out at the right, back in at the top, and closed from there to its start.
    const PathSteps stroke = {move(100, 100), line(40000, 100), line(600, 40000), line(600, 700), close()};
    const PathSteps kept = cut.toStroke(stroke);
    const auto points = [](const PathSteps& steps) {
        std::vector<std::pair<Kind, Point>> seen;
        for (const PathStep& step : steps)
            seen.emplace_back(step.kind, step.kind == Kind::Close ? Point{} : step.end());
        return seen;
    };
    using P = std::pair<Kind, Point>;
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(points(kept)[0], (P{Kind::Move, {100, 100}}));
    EXPECT_EQ(points(kept)[1], (P{Kind::Line, {1224, 100}}));
    EXPECT_EQ(points(kept)[2], (P{Kind::Move, {600, 1584}}));  // the way back misses the box until it comes down
    EXPECT_EQ(points(kept)[3], (P{Kind::Line, {600, 700}}));
    EXPECT_EQ(points(kept)[4], (P{Kind::Line, {100, 100}}));  // the close, as a line that ends there
    // A figure inside stays as it came, its close and its curves included.
    const PathSteps inside = {move(10, 10), curve({20, 30}, {40, 50}, {60, 10}), close()};
    EXPECT_EQ(points(cut.toStroke(inside)), points(inside));
    EXPECT_TRUE(cut.toStroke({move(40000, 0), line(50000, 10)}).empty());
}

}  // namespace
}  // namespace zpdf
