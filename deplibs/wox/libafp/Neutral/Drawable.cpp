#include "deplibs/wox/libafp/Neutral/Drawable.h"

#include <cmath>
#include <string>

#include "deplibs/wox/libafp/General/Utils.h"

namespace wox {

Drawable::Drawable(const Placement& placement) : placement_{.x = placement.x, .y = placement.y} {
    setXPositionIsAbsolute(placement.xAbsolute);
    setYPositionIsAbsolute(placement.yAbsolute);
    setXPositionIsRelative(placement.xRelative);
    setYPositionIsRelative(placement.yRelative);
}

void Drawable::raise(bool& flag, bool on, const char* name) {
    _ao_logDebugInfoVA("wox::Drawable::set%s( %d )", name, on);
    flag |= on;
}

Text::Text(const char* text, const Placement& placement) : Drawable(placement) {
    setText(text);
    length_ = static_cast<uint16_t>(text_.view().size());
}

Text::Text(const char* data, uint16_t length, const Placement& placement)
    : Drawable(placement), length_(data ? length : 0) {
    if (length_ != 0) text_ = std::string(data, length_);
}

void Text::setText(const char* text) {
    _ao_logDebugInfo("wox::Text::setText_1");
    if (!text) _ao_logDebugInfo("\tpcTextPar=(null)");
    text_ = text ? Utils::setMutator(text) : woxNullableText();
}

void Text::setText(const char* data, uint16_t length) {
    _ao_logDebugInfo("wox::Text::setText_2");
    const bool given = data && length != 0;
    if (!given) _ao_logDebugInfo("\tpcTextPar=(null)");
    text_ = given ? Utils::setMutator(data, length) : woxNullableText();
}

void Text::setFont(ResFont* font) {
    _ao_logDebugInfo("wox::Text::setFont");
    font_ = font;
}

int Text::write(DataStream*, WriteMode, ResumePoint) {
    _ao_logDebugInfo("wox::Text::Write");
    return kDone;
}

void Line::setAngle(float degrees) {
    _ao_logDebugInfoVA("wox::Line::setAngle( %f )", degrees);
    angle_ = degrees > 360 ? std::fmod(degrees, 360.0f) : degrees;
}

int Line::write(DataStream*, WriteMode, ResumePoint) {
    _ao_logDebugInfo("wox::Line::write()");
    return kDone;
}

}  // namespace wox
