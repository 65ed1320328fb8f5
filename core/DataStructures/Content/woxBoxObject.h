#pragma once

#include <cstdint>

#include "core/DataStructures/Content/woxLineObject.h"

/// A GOCA box.
class woxBoxObject : public woxLineObject {
public:
    // The draw-control flags.
    static constexpr uint8_t kDrawBoundary = 0x20;
    static constexpr uint8_t kFillInterior = 0x40;

    woxBoxObject() = default;
    woxBoxObject(_woxFloatPoint firstCorner, _woxFloatPoint diagonalCorner, bool roundCorners, int32_t xRoundLength,
                 int32_t yRoundLength, LineType type, float width, long color, ColorMixType foreMix,
                 ColorMixType backMix, uint8_t drawControlFlags);

    void write(woxVisitor* visitor) override;
    GraphObjectType getType() const override { return GraphObjectType::Box; }

    _woxFloatPoint getFirstCorner() const { return firstCorner_; }
    void setFirstCorner(_woxFloatPoint corner) { firstCorner_ = corner; }
    _woxFloatPoint getDiagonalCorner() const { return diagonalCorner_; }
    void setDiagonalCorner(_woxFloatPoint corner) { diagonalCorner_ = corner; }

    bool isRoundCorner() const { return roundCorners_; }
    void setRoundCorner(bool round) { roundCorners_ = round; }
    /// The axis lengths of the ellipse that rounds a corner.
    int32_t getXDirRoundLen() const { return xRoundLength_; }
    int32_t getYDirRoundLen() const { return yRoundLength_; }
    void setXDirRoundLen(int32_t length) { xRoundLength_ = length; }
    void setYDirRoundLen(int32_t length) { yRoundLength_ = length; }

    bool isInArea() const { return inArea_; }
    void setAreaFlag(bool inArea) { inArea_ = inArea; }
    uint8_t getDrawControlFlags() const { return drawControlFlags_; }
    void setDrawControlFlags(uint8_t flags) { drawControlFlags_ = flags; }
    bool hasToFill() const { return drawControlFlags_ & kFillInterior; }
    bool hasToDrawBoundary() const { return drawControlFlags_ & kDrawBoundary; }

private:
    _woxFloatPoint firstCorner_;
    _woxFloatPoint diagonalCorner_;
    int32_t xRoundLength_ = 0;
    int32_t yRoundLength_ = 0;
    bool roundCorners_ = false;
    bool inArea_ = false;
    uint8_t drawControlFlags_ = 0;
};
