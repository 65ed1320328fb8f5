#pragma once

#include <span>
#include <vector>

#include "core/DataStructures/Content/woxLineObject.h"

/// The base of the GOCA shapes that are drawn with a line's pen but are not straight.
class woxCurvedLineObject : public woxLineObject {
public:
    woxCurvedLineObject() = default;
    woxCurvedLineObject(LineType type, float width, long color, ColorMixType foreMix, ColorMixType backMix)
        : woxLineObject(type, width, color, foreMix, backMix) {}

    GraphObjectType getType() const override { return GraphObjectType::CurvedLine; }
};

/// A GOCA fillet: a curve that touches the lines between its points.
class woxFilletObject : public woxCurvedLineObject {
public:
    using woxCurvedLineObject::woxCurvedLineObject;

    void write(woxVisitor* visitor) override;
    GraphObjectType getType() const override { return GraphObjectType::Fillet; }

    void addPoint(_woxFloatPoint point) { points_.push_back(point); }
    std::span<const _woxFloatPoint> getPointsList() const { return points_; }

private:
    std::vector<_woxFloatPoint> points_;
};

/// The ellipse on which a GOCA arc lies.
class woxArcObject : public woxCurvedLineObject {
public:
    _woxFloatPoint getCenterPoint() const { return center_; }
    void setCenterPoint(_woxFloatPoint point) { center_ = point; }
    _woxFloatPoint getMinorAxisPoint() const { return minorAxis_; }
    void setMinorAxisPoint(_woxFloatPoint point) { minorAxis_ = point; }
    _woxFloatPoint getMajorAxisPoint() const { return majorAxis_; }
    void setMajorAxisPoint(_woxFloatPoint point) { majorAxis_ = point; }
    float getArcMultiplier() const { return multiplier_; }
    void setArcMultiplier(float multiplier) { multiplier_ = multiplier; }

protected:
    woxArcObject() = default;
    woxArcObject(_woxFloatPoint center, _woxFloatPoint minorAxis, _woxFloatPoint majorAxis, float multiplier,
                 LineType type, float width, long color, ColorMixType foreMix, ColorMixType backMix);

private:
    _woxFloatPoint center_;
    _woxFloatPoint minorAxis_;
    _woxFloatPoint majorAxis_;
    float multiplier_ = 0;
};

/// A whole circle or ellipse.
class woxFullArcObject : public woxArcObject {
public:
    woxFullArcObject() = default;
    woxFullArcObject(_woxFloatPoint center, _woxFloatPoint minorAxis, _woxFloatPoint majorAxis, float multiplier,
                     LineType type, float width, long color, ColorMixType foreMix, ColorMixType backMix);

    void write(woxVisitor* visitor) override;
    GraphObjectType getType() const override { return GraphObjectType::FullArc; }
};

/// A piece of a circle or ellipse, with a line to it from the start point.
class woxPartialArcObject : public woxArcObject {
public:
    woxPartialArcObject() = default;
    woxPartialArcObject(_woxFloatPoint center, _woxFloatPoint minorAxis, _woxFloatPoint majorAxis, _woxFloatPoint start,
                        float startAngle, float sweepAngle, float multiplier, LineType type, float width, long color,
                        ColorMixType foreMix, ColorMixType backMix);

    void write(woxVisitor* visitor) override;
    GraphObjectType getType() const override { return GraphObjectType::PartialArc; }

    _woxFloatPoint getStartPoint() const { return start_; }
    void setStartPoint(_woxFloatPoint point) { start_ = point; }
    float getStartAngle() const { return startAngle_; }
    void setStartAngle(float degrees) { startAngle_ = degrees; }
    /// Counted from the start angle: this is the sweep.
    float getEndAngle() const { return sweepAngle_; }
    void setEndAngle(float degrees) { sweepAngle_ = degrees; }

private:
    _woxFloatPoint start_;
    float startAngle_ = 0;
    float sweepAngle_ = 0;
};
