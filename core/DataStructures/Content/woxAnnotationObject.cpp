#include "core/DataStructures/Content/woxAnnotationObject.h"

#include "core/Builder/woxVisitor.h"

woxAnnotationObject::woxAnnotationObject()
    : woxAnnotationObject(0, 0, 0, 0, nullptr, 1, woxRGB{.blue = 255}.pack(), 0) {}

woxAnnotationObject::woxAnnotationObject(float x, float y, uint16_t width, uint16_t height, const char* url,
                                         float borderWidth, long rgb, int32_t flags)
    : woxGraphicObject(x, y), url_(url), width_(width), height_(height), borderWidth_(borderWidth), flags_(flags) {
    setFGColorSpace(woxColorSpace::RGB);
    setForeColor(rgb);
    setIAbsolute(true);
    setBAbsolute(true);
}

void woxAnnotationObject::write(woxVisitor* visitor) {
    visitor->writeAnnotationObject(this);
}
