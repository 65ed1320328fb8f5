#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Base/woxSideValue.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

/// What the AFP output needs to draw something with GOCA.
struct woxGOCAOrderCount {
    int64_t orders = 0;
    int64_t bytes = 0;

    woxGOCAOrderCount& operator+=(woxGOCAOrderCount other) {
        orders += other.orders;
        bytes += other.bytes;
        return *this;
    }
    bool operator==(const woxGOCAOrderCount&) const = default;
};

/// A straight line: a rule along the I or the B axis, which has a width and a length, or a GOCA or PDF line, which
/// runs from the absolute position to its line-to point.
class woxLineObject : public woxGraphicObject {
public:
    /// A place in a dash pattern.
    struct DashPosition {
        float length = 0;  ///< What is left of the dash or gap.
        int index = 0;

        bool operator==(const DashPosition&) const = default;
    };

    woxLineObject();
    /// A rule.
    woxLineObject(_woxFloatPoint position, float width, float length, long color, bool alongIAxis);
    /// The creator marks it with `setGOCALine`.
    woxLineObject(_woxFloatPoint start, _woxFloatPoint end, LineType type, float width, long color,
                  ColorMixType foreMix, ColorMixType backMix);
    /// The pen of a shape.
    woxLineObject(LineType type, float width, long color, ColorMixType foreMix, ColorMixType backMix);

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    /// From width and length alone, also for a GOCA line or a shape.
    void findBBox() override;
    GraphObjectType getType() const override { return GraphObjectType::Line; }

    LineType getLineType() const { return lineType_; }
    float getLineWidth() const { return width_; }
    void setLineWidth(float width) { width_ = width; }
    float getLineLength() const { return length_; }
    void setLineLength(float length) { length_ = length; }
    _woxFloatPoint getLineTo() const { return lineTo_; }
    void setLineTo(float x, float y) { lineTo_ = {x, y}; }

    bool isILine() const { return alongIAxis_; }
    bool isBLine() const { return !alongIAxis_; }
    void setILine(bool alongIAxis) { alongIAxis_ = alongIAxis; }
    void setBLine(bool alongBAxis) { alongIAxis_ = !alongBAxis; }
    /// Whether the rule was given with a negative length.
    bool isNegative() const { return negative_; }
    void setNegative(bool negative) { negative_ = negative; }
    /// Whether the line goes on from the current position.
    bool isConsecutive() const { return consecutive_; }
    void setConsecutive(bool consecutive) { consecutive_ = consecutive; }
    bool isGOCALine() const { return gocaLine_; }
    void setGOCALine(bool gocaLine) { gocaLine_ = gocaLine; }

    /// A flag of the line's own, which hides the base's: the same object seen as a `woxGraphicObject` has another.
    bool isRemoved() const { return removed_; }
    void setRemove(bool removed) { removed_ = removed; }

    /// Drawn and skipped lengths in turn; empty for a solid line.
    std::span<const float> getDashArray() const { return dashes_.get(); }
    int getDashArrayLength() const { return static_cast<int>(dashes_.get().size()); }
    void setDashArray(const float* lengths, int count);
    void setDashArray(const double* lengths, int count);
    int32_t getDashStartPos() const { return dashStart_; }
    void setDashStartPos(int32_t distance) { dashStart_ = distance; }

    /// The pattern of a GOCA line type, in line widths; empty for a type that has none.
    static std::span<const int> getDashSpec(LineType type);
    /// Where a pattern stands after a distance. Nothing for a negative distance or a pattern that never advances.
    static std::optional<DashPosition> getDashLength(std::span<const float> pattern, int start);

    /// In development-test mode the settings also have each step logged.
    woxGOCAOrderCount getGOCAOrderCount(const woxIni& settings) const;

private:
    void setPattern(std::vector<float> pattern);

    // A document holds every rule of its pages until it ends, so the flags come first, into the base's tail
    // padding.
    bool alongIAxis_ = false;
    bool negative_ = false;
    bool consecutive_ = false;
    bool gocaLine_ = false;
    bool removed_ = false;
    int32_t dashStart_ = 0;
    LineType lineType_ = LineType::NotApplicable;
    _woxFloatPoint lineTo_;
    float width_ = 0;
    float length_ = 0;
    woxSideValue<std::vector<float>> dashes_;
};
