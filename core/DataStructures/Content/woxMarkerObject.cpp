#include "core/DataStructures/Content/woxMarkerObject.h"

#include "core/Builder/woxVisitor.h"

woxMarkerObject::woxMarkerObject() {
    setForeColor(woxOCAColor::Default);
}

woxMarkerObject::woxMarkerObject(_woxFloatPoint position, uint8_t setId, MarkerSymbol symbol, uint8_t precision,
                                 long color, ColorMixType foreMix, ColorMixType backMix)
    : woxGraphicObject(position.x, position.y), setId_(setId), symbol_(symbol), precision_(precision) {
    setForeColor(color);
    setForeMix(foreMix);
    setBkgMix(backMix);
}

void woxMarkerObject::write(woxVisitor* visitor) {
    visitor->writeMarkerObject(this);
}
