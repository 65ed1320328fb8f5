#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "deplibs/wox/libpdf/Types.h"

namespace zpdf {

/// One step of a path: a move begins a figure, a close ends it where it began.
struct PathStep {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    std::array<Point, 3> points;  ///< The end, or for a curve its two control points and then its end.

    const Point& end() const { return kind == Kind::Curve ? points[2] : points[0]; }
};
using PathSteps = std::vector<PathStep>;

/// Cuts a path to a box and leaves what it paints inside the box as it was.
///
/// The box must lie around what can be seen, by more than the width of a stroke: the edges that cutting adds, and
/// the ends that it gives a stroke, lie on its border. Curves wholly inside stay curves; what reaches out becomes
/// straight lines near the border.
class PathCut {
public:
    explicit PathCut(const Rect& box) : box_(box) {}

    /// As a fill or a clip takes it, each figure closed.
    PathSteps toFill(const PathSteps& path) const;
    /// As a stroke takes it: a figure that leaves the box is broken where it does, its close made a line. With
    /// `startsAlong`, gives for each move of the cut path how far along its figure it begins, where a dash goes on.
    PathSteps toStroke(const PathSteps& path, std::vector<double>* startsAlong = nullptr) const;

    bool contains(Point p) const {
        return p.x >= box_.left && p.x <= box_.right && p.y >= box_.bottom && p.y <= box_.top;
    }

private:
    /// Copies the figure of the steps from `from` to `to` as it is when it lies wholly inside.
    bool keepsWhole(const PathSteps& path, size_t from, size_t to, Point start, bool closed, PathSteps& out) const;
    /// The steps of one figure, from its start, with every curve that is not wholly inside made lines.
    void flatten(const PathSteps& path, size_t from, size_t to, Point start, PathSteps& out) const;
    void flattenCurve(Point p0, Point p1, Point p2, Point p3, int depth, PathSteps& out) const;

    Rect box_;
};

}  // namespace zpdf
