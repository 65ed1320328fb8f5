#include "core/DataStructures/Content/woxGraphicObject.h"

#include "core/Base/woxColor.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Script/woxScriptReferences.h"

woxGraphicObject::~woxGraphicObject() {
    woxScriptReferences::leave(this);
}

int woxGraphicObject::saveAs(const char* fileName, const char* format, const _FormatParameters*) {
    return fileName && format ? 0 : -1;
}

void woxGraphicObject::changeMediumOffsetPosition(tagSIZE offset) {
    absolutePos_.x += static_cast<float>(offset.cx);
    absolutePos_.y += static_cast<float>(offset.cy);
}

const _BBox* woxGraphicObject::getBBox() {
    if (!bbox_) findBBox();
    return bbox_ ? &*bbox_ : nullptr;
}

float woxGraphicObject::getRotation(rotation direction) const {
    return direction == rotation::CounterClockwise ? kFullTurn - rotation_ : rotation_;
}

void woxGraphicObject::setRotation(float degrees, rotation direction) {
    rotation_ = direction == rotation::Clockwise ? kFullTurn - degrees : degrees;
}

unsigned long woxGraphicObject::getColor(const woxIni& settings) const {
    const auto value = static_cast<unsigned long>(foreColor_);
    switch (foreColorSpace_) {
    case woxColorSpace::CMYK: return woxColor::CMYK2RGB(value);
    case woxColorSpace::CIELab: return woxColor::CIELAB2RGB(value);
    case woxColorSpace::SOCA: return woxUtils::toRGB(settings, woxColorSpace::SOCA, value);
    case woxColorSpace::Highlight:
        return woxColor::HIGHLIGHT2RGB(woxUtils::toRGB(settings, woxColorSpace::SOCA, value), colorPercentage_);
    case woxColorSpace::Gray: {
        const auto level = static_cast<uint8_t>(value);
        return woxRGB{level, level, level}.pack();
    }
    default: return value;
    }
}
