#pragma once

#include <cstdint>

#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxPointsCollectionObject.h"

/// A curved segment of a PDF path.
class woxCurveObject : public woxPointsCollectionObject {
public:
    enum class CurveType : int32_t {
        None = 0,
        CubicBezier = 1,  ///< Four points: the start, two control points and the end.
    };

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    GraphObjectType getType() const override { return GraphObjectType::Curve; }

    CurveType getCurveType() const { return curveType_; }
    void setCurveType(CurveType type) { curveType_ = type; }

    /// For the curve drawn as a polyline of that many points.
    woxGOCAOrderCount getGOCAOrderCount(int points) const;

private:
    CurveType curveType_ = CurveType::None;
};
