#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/Writable.h"

// What is to be drawn, before a format decides how. The items write nothing themselves.

namespace wox {

class ResFont;

/// Where an item starts. On an axis that is both, the absolute move comes before the relative one.
struct Placement {
    int16_t x = 0, y = 0;
    bool xAbsolute = false, yAbsolute = false;
    bool xRelative = false, yRelative = false;
};

class Drawable : public Writable {
public:
    enum class ColorSpace { None = 0, RGB = 1, CMYK = 2, Highlight = 3, CIELab = 4, StandardOCA = 5 };

    explicit Drawable(const Placement& placement = {});

    void setColor(long value) {
        _ao_logDebugInfoVA("wox::Drawable::setColoar( %d )", static_cast<int>(value));
        color_ = value;
    }
    long getColor() const { return color_; }
    void setColorSpace(ColorSpace value) { colorSpace_ = value; }
    ColorSpace getColorSpace() const { return colorSpace_; }
    void setAbsXPosition(int16_t value) {
        _ao_logDebugInfoVA("wox::Drawable::setXPosition( %d )", value);
        placement_.x = value;
    }
    int16_t getAbsXPosition() const { return placement_.x; }
    void setAbsYPosition(int16_t value) {
        _ao_logDebugInfoVA("wox::Drawable::setYPosition( %d )", value);
        placement_.y = value;
    }
    int16_t getAbsYPosition() const { return placement_.y; }
    void setRelXPosition(int16_t value) {
        _ao_logDebugInfoVA("wox::Drawable::setRelXPosition( %d )", value);
        relativeX_ = value;
    }
    int16_t getRelXPosition() const { return relativeX_; }
    void setRelYPosition(int16_t value) {
        _ao_logDebugInfoVA("wox::Drawable::setRelYPosition( %d )", value);
        relativeY_ = value;
    }
    int16_t getRelYPosition() const { return relativeY_; }

    // A flag that is set stays set: false changes nothing.
    void setXPositionIsAbsolute(bool on) { raise(placement_.xAbsolute, on, "XPositionIsAbsolute"); }
    void setYPositionIsAbsolute(bool on) { raise(placement_.yAbsolute, on, "YPositionIsAbsolute"); }
    void setXPositionIsRelative(bool on) { raise(placement_.xRelative, on, "XPositionIsRelative"); }
    void setYPositionIsRelative(bool on) { raise(placement_.yRelative, on, "YPositionIsRelative"); }
    bool isAbsoluteXPosition() const { return placement_.xAbsolute; }
    bool isAbsoluteYPosition() const { return placement_.yAbsolute; }
    bool isRelativeXPosition() const { return placement_.xRelative; }
    bool isRelativeYPosition() const { return placement_.yRelative; }

    /// What the presentation text found wrong with the item; null for nothing.
    void setWarnings(const char* warnings) { warnings_ = isNullOrEmpty(warnings) ? nullptr : warnings; }
    const char* getWarnings() const { return warnings_.get(); }

private:
    static void raise(bool& flag, bool on, const char* name);

    Placement placement_;
    int16_t relativeX_ = 0, relativeY_ = 0;
    long color_ = 0;
    ColorSpace colorSpace_ = ColorSpace::StandardOCA;
    woxNullableText warnings_;
};

class Text : public Drawable {
public:
    Text() = default;
    Text(const char* text, const Placement& placement);
    /// The data may hold zero bytes.
    Text(const char* data, uint16_t length, const Placement& placement);

    // Neither changes the length.
    void setText(const char* text);
    void setText(const char* data, uint16_t length);
    /// Always followed by a zero byte; null for no text.
    const char* getText() const { return text_.get(); }
    void setLength(uint16_t value) {
        _ao_logDebugInfoVA("wox::Text::setLength( %d )", value);
        length_ = value;
    }
    uint16_t getLength() const { return length_; }
    /// The bytes to present: as many as the length says, but no more than are held.
    woxByteSpan getBytes() const { return asBytes(text_.view().substr(0, length_)); }

    /// The font outlives the item.
    void setFont(ResFont* font);
    ResFont* getFont() const { return font_; }

    int write(DataStream*, WriteMode, ResumePoint) override;

private:
    woxNullableText text_;
    uint16_t length_ = 0;
    ResFont* font_ = nullptr;
};

/// A rule. A negative width extends to the other side, a negative length runs backwards.
class Line : public Drawable {
public:
    enum class Direction { None = 0, Inline = 1, Baseline = 2 };

    Line() = default;
    Line(int16_t width, int16_t length, const Placement& placement)
        : Drawable(placement), width_(width), length_(length) {}

    void setWidth(int16_t value) {
        _ao_logDebugInfoVA("wox::Line::setWidth( %d )", value);
        width_ = value;
    }
    int16_t getWidth() const { return width_; }
    void setLength(int16_t value) {
        _ao_logDebugInfoVA("wox::Line::setLength( %d )", value);
        length_ = value;
    }
    int16_t getLength() const { return length_; }
    void setDirection(Direction value) { direction_ = value; }
    Direction getDirection() const { return direction_; }
    /// Kept for the caller; it does not turn the rule.
    void setAngle(float degrees);
    float getAngle() const { return angle_; }

    int write(DataStream*, WriteMode, ResumePoint) override;

private:
    int16_t width_ = 0, length_ = 0;
    Direction direction_ = Direction::None;
    float angle_ = 0;
};

}  // namespace wox
