#include "core/DataStructures/Content/woxBoxObject.h"

#include "core/Builder/woxVisitor.h"

woxBoxObject::woxBoxObject(_woxFloatPoint firstCorner, _woxFloatPoint diagonalCorner, bool roundCorners,
                           int32_t xRoundLength, int32_t yRoundLength, LineType type, float width, long color,
                           ColorMixType foreMix, ColorMixType backMix, uint8_t drawControlFlags)
    : woxLineObject(type, width, color, foreMix, backMix),
      firstCorner_(firstCorner),
      diagonalCorner_(diagonalCorner),
      xRoundLength_(xRoundLength),
      yRoundLength_(yRoundLength),
      roundCorners_(roundCorners),
      drawControlFlags_(drawControlFlags) {}

void woxBoxObject::write(woxVisitor* visitor) {
    visitor->writeBoxObject(this);
}
