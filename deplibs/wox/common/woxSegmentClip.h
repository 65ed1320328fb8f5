#pragma once

#include <algorithm>
#include <optional>
#include <utility>

/// An upright box, its edges included.
struct woxClipBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    template <typename Point>
    bool holds(const Point& p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
};

/// The part of the segment from `from` to `to` that lies in the box, as the fractions of its length where it enters
/// and leaves it; nothing when it misses the box. `Point` has the coordinates `x` and `y`.
template <typename Point>
std::optional<std::pair<double, double>> segmentWithin(const woxClipBox& box, const Point& from, const Point& to) {
    double first = 0, last = 1;
    const double dx = to.x - from.x, dy = to.y - from.y;
    // For each side, how fast the segment heads out through it and how much room it has before it does.
    const std::pair<double, double> sides[] = {
        {-dx, from.x - box.xMin}, {dx, box.xMax - from.x}, {-dy, from.y - box.yMin}, {dy, box.yMax - from.y}};
    for (const auto& [towards, room] : sides) {
        if (towards == 0) {
            if (room < 0) return std::nullopt;
            continue;
        }
        const double t = room / towards;
        if (towards < 0) {
            first = std::max(first, t);
        } else {
            last = std::min(last, t);
        }
        if (first > last) return std::nullopt;
    }
    return std::pair{first, last};
}
