#pragma once

#include <cstdint>

#include "core/DataStructures/Content/woxGraphicObject.h"

/// A rectangle that links to a URL. Its measures are in the object's units.
class woxAnnotationObject : public woxGraphicObject {
public:
    /// With a blue border one unit wide.
    woxAnnotationObject();
    woxAnnotationObject(float x, float y, uint16_t width, uint16_t height, const char* url, float borderWidth, long rgb,
                        int32_t flags);

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Annotation; }

    const char* getUrlText() const { return url_.get(); }
    void setUrlText(const char* url) { url_ = url; }
    uint16_t getWidth() const { return width_; }
    void setWidth(uint16_t width) { width_ = width; }
    uint16_t getHeight() const { return height_; }
    void setHeight(uint16_t height) { height_ = height; }
    float getBorderWidth() const { return borderWidth_; }
    void setBorderWidth(float width) { borderWidth_ = width; }

    // Both go from the script to the PDF link as they are.
    int32_t getFlags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    int32_t getActionFlags() const { return actionFlags_; }
    void setActionFlags(int32_t flags) { actionFlags_ = flags; }

private:
    woxNullableText url_;
    uint16_t width_;
    uint16_t height_;
    float borderWidth_;
    int32_t flags_;
    int32_t actionFlags_ = 0;
};
