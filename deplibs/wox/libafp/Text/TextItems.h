#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Neutral/Drawable.h"
#include "deplibs/wox/libafp/Text/ControlSequences.h"

namespace wox::afp {

/// The axes along which a text or a rule is placed.
class OrientedItem {
public:
    const TextOrientation& getOrientation() const { return axes_; }

    void setIOrientationDegrees(int16_t degrees) { set(axes_.inlineDegrees, degrees, "IOrientationDegrees"); }
    int16_t getIOrientationDegrees() const { return axes_.inlineDegrees; }
    void setIOrientationMinutes(uint8_t minutes) { set(axes_.inlineMinutes, minutes, "IOrientationMinutes"); }
    uint8_t getIOrientationMinutes() const { return axes_.inlineMinutes; }
    void setBOrientationDegrees(int16_t degrees) { set(axes_.baselineDegrees, degrees, "BOrientationDegrees"); }
    int16_t getBOrientationDegrees() const { return axes_.baselineDegrees; }
    void setBOrientationMinutes(uint8_t minutes) { set(axes_.baselineMinutes, minutes, "BOrientationMinutes"); }
    uint8_t getBOrientationMinutes() const { return axes_.baselineMinutes; }

protected:
    OrientedItem(const char* className, const TextOrientation& axes) : className_(className), axes_(axes) {}
    ~OrientedItem() = default;

private:
    template <typename T>
    void set(T& member, T value, const char* name) {
        _ao_logDebugInfoVA("wox::afp::%s::set%s( %d )", className_, name, value);
        member = value;
    }

    const char* className_;
    TextOrientation axes_;
};

/// A text with its PTOCA attributes.
class Text : public wox::Text, public OrientedItem {
public:
    Text() : OrientedItem("Text", {}) {}
    Text(const char* text, const Placement& placement, const TextOrientation& axes)
        : wox::Text(text, placement), OrientedItem("Text", axes) {}
    Text(const char* data, uint16_t length, const Placement& placement, const TextOrientation& axes)
        : wox::Text(data, length, placement), OrientedItem("Text", axes) {}

    /// The characters are EBCDIC already.
    void setEBCDICData(bool on) { isEbcdic_ = on; }
    bool isEBCDICData() const { return isEbcdic_; }
    void setFontLocalId(uint8_t value) {
        _ao_logDebugInfoVA("wox::afp::Text::setFontLocalId( %d )", value);
        fontLocalId_ = value;
    }
    uint8_t getFontLocalId() const { return fontLocalId_; }
    void setVariableSpaceIncrement(uint16_t value) { variableSpace_ = value; }
    uint16_t getVariableSpaceIncrement() const { return variableSpace_; }
    void setInterCharacterIncrement(int16_t value) { adjustment_ = value; }
    int16_t getInterCharacterIncrement() const { return adjustment_; }
    void setDirection(uint8_t value) { adjustmentDirection_ = value; }
    uint8_t getDirection() const { return adjustmentDirection_; }
    void setUnderScore(uint8_t value) { underscore_ = value; }
    uint8_t getUnderScore() const { return underscore_; }
    void setOverStrike(uint8_t value) { overstrike_ = value; }
    uint8_t getOverStrike() const { return overstrike_; }
    void setOverStrikeCharacter(uint16_t value) { overstrikeCharacter_ = value; }
    uint16_t getOverStrikeCharacter() const { return overstrikeCharacter_; }

private:
    bool isEbcdic_ = false;
    uint8_t fontLocalId_ = 0;
    uint16_t variableSpace_ = 0;
    int16_t adjustment_ = 0;
    uint8_t adjustmentDirection_ = 0;
    uint8_t underscore_ = 0;
    uint8_t overstrike_ = 0;
    uint16_t overstrikeCharacter_ = 0;
};

/// A rule of presentation text.
class Line : public wox::Line, public OrientedItem {
public:
    Line(int16_t width, int16_t length, const Placement& placement, const TextOrientation& axes, Direction direction)
        : wox::Line(width, length, placement), OrientedItem("Line", axes) {
        setDirection(direction);
    }

    int write(DataStream*, WriteMode, ResumePoint) override {
        _ao_logDebugInfo("wox::afp::Line::write");
        return kDone;
    }
};

}  // namespace wox::afp
