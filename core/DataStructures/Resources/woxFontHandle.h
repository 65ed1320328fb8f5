#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxNullableText.h"

/// One realisation of a font: typeface and code page at a size and rotation.
class woxFontHandle {
public:
    /// Names are compared ignoring case, and a missing name never matches.
    bool isMatching(bool underline, int height, int width, uint16_t rotation, uint16_t charRotation,
                    const char* typeface, const char* codePage) const;

    bool isDefault() const { return default_; }
    void setDefault(bool isDefault) { default_ = isDefault; }
    bool getUnderline() const { return underline_; }
    void setUnderline(bool underline) { underline_ = underline; }
    int getFontHeight() const { return height_; }
    void setFontHeight(int height) { height_ = height; }
    int getFontWidth() const { return width_; }
    void setFontWidth(int width) { width_ = width; }
    uint16_t getRotation() const { return rotation_; }
    void setRotation(uint16_t degrees) { rotation_ = degrees; }
    uint16_t getCharRotation() const { return charRotation_; }
    void setCharRotation(uint16_t degrees) { charRotation_ = degrees; }
    const char* getTypeFaceName() const { return typeface_.get(); }
    void setTypeFaceName(const char* name) { typeface_ = name; }
    const char* getCodePageName() const { return codePage_.get(); }
    void setCodePageName(const char* name) { codePage_ = name; }

private:
    bool default_ = false;
    bool underline_ = false;
    int height_ = 0;
    int width_ = 0;
    uint16_t rotation_ = 0;
    uint16_t charRotation_ = 0;
    woxNullableText typeface_;
    woxNullableText codePage_;
};
