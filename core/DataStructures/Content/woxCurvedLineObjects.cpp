#include "core/DataStructures/Content/woxCurvedLineObjects.h"

#include "core/Builder/woxVisitor.h"

void woxFilletObject::write(woxVisitor* visitor) {
    visitor->writeFilletObject(this);
}

woxArcObject::woxArcObject(_woxFloatPoint center, _woxFloatPoint minorAxis, _woxFloatPoint majorAxis, float multiplier,
                           LineType type, float width, long color, ColorMixType foreMix, ColorMixType backMix)
    : woxCurvedLineObject(type, width, color, foreMix, backMix),
      center_(center),
      minorAxis_(minorAxis),
      majorAxis_(majorAxis),
      multiplier_(multiplier) {}

woxFullArcObject::woxFullArcObject(_woxFloatPoint center, _woxFloatPoint minorAxis, _woxFloatPoint majorAxis,
                                   float multiplier, LineType type, float width, long color, ColorMixType foreMix,
                                   ColorMixType backMix)
    : woxArcObject(center, minorAxis, majorAxis, multiplier, type, width, color, foreMix, backMix) {}

void woxFullArcObject::write(woxVisitor* visitor) {
    visitor->writeFullArcObject(this);
}

woxPartialArcObject::woxPartialArcObject(_woxFloatPoint center, _woxFloatPoint minorAxis, _woxFloatPoint majorAxis,
                                         _woxFloatPoint start, float startAngle, float sweepAngle, float multiplier,
                                         LineType type, float width, long color, ColorMixType foreMix,
                                         ColorMixType backMix)
    : woxArcObject(center, minorAxis, majorAxis, multiplier, type, width, color, foreMix, backMix),
      start_(start),
      startAngle_(startAngle),
      sweepAngle_(sweepAngle) {}

void woxPartialArcObject::write(woxVisitor* visitor) {
    visitor->writePartialArcObject(this);
}
