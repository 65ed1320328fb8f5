#include "core/Parser/PDFParser/woxPDFClipRegion.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxLineObject.h"

namespace {

/// Straight pieces that follow a cubic curve within a small part of a unit.
constexpr int kCurvePieces = 16;

_woxFloatPoint onCurve(const _woxFloatPoint* p, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {static_cast<float>(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x),
            static_cast<float>(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y)};
}

}  // namespace

woxPDFClipRegion::woxPDFClipRegion(const woxAreaObject& area)
    : evenOdd_(area.getFillType() == woxAreaObject::eFillType::EvenOdd) {
    const woxLinkedList<woxGraphicObject>* parts = area.getObjectList();
    if (!parts) return;
    // Each subpath is closed back to where it began.
    std::optional<_woxFloatPoint> start, current;
    const auto close = [&] {
        if (start && current && (start->x != current->x || start->y != current->y)) {
            edges_.push_back({current->x, current->y, start->x, start->y});
        }
        start.reset();
        current.reset();
    };
    const auto to = [&](_woxFloatPoint point) {
        edges_.push_back({current->x, current->y, point.x, point.y});
        current = point;
    };
    for (const woxGraphicObject* part : *parts) {
        if (!part) continue;
        switch (part->getType()) {
        case GraphObjectType::BeginControl: close(); break;
        case GraphObjectType::Line: {
            const auto* line = static_cast<const woxLineObject*>(part);
            if (!current) start = current = line->getAbsolutePos();
            to(line->getLineTo());
            break;
        }
        case GraphObjectType::Curve: {
            const auto points = static_cast<const woxCurveObject*>(part)->getPointsList();
            if (points.size() < 4) break;
            if (!current) start = current = points[0];
            for (size_t i = 0; i + 3 < points.size(); i += 3) {
                for (int piece = 1; piece <= kCurvePieces; ++piece) {
                    to(onCurve(&points[i], static_cast<double>(piece) / kCurvePieces));
                }
            }
            break;
        }
        default: break;
        }
    }
    close();
    makeBands();
}

void woxPDFClipRegion::makeBands() {
    if (edges_.empty()) return;
    double bottom = top_ = std::min(edges_.front().y0, edges_.front().y1);
    for (const Edge& edge : edges_) {
        top_ = std::min({top_, edge.y0, edge.y1});
        bottom = std::max({bottom, edge.y0, edge.y1});
    }
    // A few edges to a band, and never more bands than a clip of a page needs.
    constexpr size_t kMostBands = 256;
    const size_t count = std::clamp<size_t>(edges_.size() / 4, 1, kMostBands);
    bandHeight_ = std::max((bottom - top_) / static_cast<double>(count), 1e-6);
    bands_.resize(count);
    for (size_t i = 0; i < edges_.size(); ++i) {
        const Edge& edge = edges_[i];
        const auto [first, last] = bandsOf(std::min(edge.y0, edge.y1), std::max(edge.y0, edge.y1));
        for (size_t band = first; band < last; ++band) bands_[band].push_back(i);
    }
}

std::pair<size_t, size_t> woxPDFClipRegion::bandsOf(double top, double bottom) const {
    const double count = static_cast<double>(bands_.size());
    const double first = std::floor((top - top_) / bandHeight_), last = std::floor((bottom - top_) / bandHeight_) + 1;
    if (last <= 0 || first >= count) return {0, 0};
    return {static_cast<size_t>(std::max(first, 0.0)), static_cast<size_t>(std::min(last, count))};
}

bool woxPDFClipRegion::holds(const _BBox& box) const {
    const auto [first, last] = bandsOf(box.min.y, box.max.y);
    for (size_t band = first; band < last; ++band) {
        for (const size_t edge : bands_[band]) {
            if (crossesInside(edges_[edge], box)) return false;
        }
    }
    return isInside((box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0);
}

bool woxPDFClipRegion::crossesInside(const Edge& edge, const _BBox& box) {
    if (std::max(edge.x0, edge.x1) <= box.min.x || std::min(edge.x0, edge.x1) >= box.max.x ||
        std::max(edge.y0, edge.y1) <= box.min.y || std::min(edge.y0, edge.y1) >= box.max.y) {
        return false;
    }
    // The part of the edge within the open box, by cutting its parameter range against each side.
    double from = 0, until = 1;
    const double dx = edge.x1 - edge.x0, dy = edge.y1 - edge.y0;
    const auto cut = [&](double direction, double distance) {
        // Inside while direction * t < distance.
        if (direction == 0) return distance > 0;
        const double t = distance / direction;
        if (direction < 0) {
            from = std::max(from, t);
        } else {
            until = std::min(until, t);
        }
        return from < until;
    };
    return cut(-dx, edge.x0 - box.min.x) && cut(dx, box.max.x - edge.x0) && cut(-dy, edge.y0 - box.min.y) &&
           cut(dy, box.max.y - edge.y0);
}

bool woxPDFClipRegion::isInside(double x, double y) const {
    // The winding number of the point, from the edges that cross the horizontal line through it on its right.
    int winding = 0, crossings = 0;
    const auto [first, last] = bandsOf(y, y);
    if (first == last) return false;
    for (const size_t index : bands_[first]) {
        const Edge& edge = edges_[index];
        const bool up = edge.y0 <= y && edge.y1 > y, down = edge.y1 <= y && edge.y0 > y;
        if (!up && !down) continue;
        const double atY = edge.x0 + (y - edge.y0) / (edge.y1 - edge.y0) * (edge.x1 - edge.x0);
        if (atY <= x) continue;
        ++crossings;
        winding += up ? 1 : -1;
    }
    return evenOdd_ ? (crossings % 2) != 0 : winding != 0;
}
