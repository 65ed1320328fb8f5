#pragma once

#include <span>
#include <vector>

#include "core/DataStructures/Content/woxGraphicObject.h"

/// The base of a figure that is given by a list of points.
class woxPointsCollectionObject : public woxGraphicObject {
public:
    void findBBox() override {}

    void addPoint(_woxFloatPoint point) { points_.push_back(point); }
    void addPoint(float x, float y) { addPoint({x, y}); }
    std::span<const _woxFloatPoint> getPointsList() const { return points_; }
    int getPointsCount() const { return static_cast<int>(points_.size()); }

    /// Whether the first point is the current position, so that no move to it is needed.
    bool isConsecutive() const { return consecutive_; }
    void setConsecutive(bool consecutive) { consecutive_ = consecutive; }

protected:
    woxPointsCollectionObject() = default;

private:
    std::vector<_woxFloatPoint> points_;
    bool consecutive_ = false;
};
