#pragma once

#include "core/Base/woxGeometry.h"

/// The page offset that the output engines take as their default. The service pool holds the one of the process.
class woxPageOffset {
public:
    void initialize() { offset_ = {}; }

    tagSIZE getPageOffset() const { return offset_; }
    void setPageOffset(int x, int y) { offset_ = {x, y}; }
    int getXOffset() const { return static_cast<int>(offset_.cx); }
    void setXOffset(int x) { offset_.cx = x; }
    int getYOffset() const { return static_cast<int>(offset_.cy); }
    void setYOffset(int y) { offset_.cy = y; }

private:
    tagSIZE offset_;
};
