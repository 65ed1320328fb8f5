#include "core/DataStructures/Content/woxLineObject.h"

#include <algorithm>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

/// A rule's position is a whole number of 16 bits, so a negative one wraps.
float toRuleCoordinate(float value) {
    return static_cast<uint16_t>(saturatingCast<int32_t>(value));
}

}  // namespace

woxLineObject::woxLineObject() {
    setForeColor(woxOCAColor::Default);
}

woxLineObject::woxLineObject(_woxFloatPoint position, float width, float length, long color, bool alongIAxis)
    : woxGraphicObject(position.x, position.y), alongIAxis_(alongIAxis), width_(width), length_(length) {
    setForeColor(color);
}

woxLineObject::woxLineObject(_woxFloatPoint start, _woxFloatPoint end, LineType type, float width, long color,
                             ColorMixType foreMix, ColorMixType backMix)
    : woxGraphicObject(start.x, start.y), lineType_(type), lineTo_(end), width_(width) {
    setForeColor(color);
    setForeMix(foreMix);
    setBkgMix(backMix);
}

woxLineObject::woxLineObject(LineType type, float width, long color, ColorMixType foreMix, ColorMixType backMix)
    : woxLineObject({}, {}, type, width, color, foreMix, backMix) {}

void woxLineObject::write(woxVisitor* visitor) {
    const woxTraceScope trace("LineObject", "write");
    // A script's remove and a merge into another line set the line's own flag; no output presents such a line.
    if (isRemoved()) return;
    visitor->writeLineObject(this);
}

void woxLineObject::fixAbsPosition(woxCoordinateSystem& coordinates) {
    if (gocaLine_ || (!isIAbsolute() && !isBAbsolute())) return;

    coordinates.setAxisRotations(getIAxisRot(), getBAxisRot());
    const _woxFloatPoint native = coordinates.translatePoint(getAbsolutePos());
    setAbsolutePos(toRuleCoordinate(native.x), toRuleCoordinate(native.y));

    if (getIAxisRot() == 90 || getIAxisRot() == 270) {
        const bool wasIAbsolute = isIAbsolute();
        setIAbsolute(isBAbsolute());
        setBAbsolute(wasIAbsolute);
    }
}

void woxLineObject::findBBox() {
    if (hasBBox()) return;

    const auto [x, y] = getAbsolutePos();
    const auto [left, right] = std::minmax({x, x + (alongIAxis_ ? length_ : width_)});
    const auto [top, bottom] = std::minmax({y, y + (alongIAxis_ ? width_ : length_)});
    setBBox({left, top}, {right, bottom});

    if (theLog().isLevelAll()) {
        theLog().log("\n\t@(%.2f,%.2f)>%sLine< Width=%.2f, Length=%.2f, TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s", x, y,
                     alongIAxis_ ? "H" : "V", width_, length_, left, top, right, bottom,
                     hasTobeRasterized() ? "Y" : "N");
    }
}
