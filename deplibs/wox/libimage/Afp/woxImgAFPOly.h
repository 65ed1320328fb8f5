#pragma once

#include <memory>
#include <utility>

#include "deplibs/wox/libimage/Afp/woxImgAFPImages.h"

/// A page-level container of one image.
class woxImgAFPPS {
public:
    virtual ~woxImgAFPPS() = default;

    virtual void write(woxImgVisitor* visitor) const = 0;

    void setResUnit(WOXIMG_RESUNIT unit) { resUnit_ = unit; }
    WOXIMG_RESUNIT getResUnit() const { return resUnit_; }
    /// Dots per inch, in both directions.
    void setResolution(int resolution) { resolution_ = resolution; }
    int getResolution() const { return resolution_; }
    /// In pixels.
    void setSize(tagSIZE size) { size_ = size; }
    tagSIZE getSize() const { return size_; }
    void setObject(std::unique_ptr<woxImgAFPImage> object) { object_ = std::move(object); }
    const woxImgAFPImage* getObject() const { return object_.get(); }

private:
    WOXIMG_RESUNIT resUnit_ = WOXIMG_RESUNIT::Inch;
    int resolution_ = 0;
    tagSIZE size_;
    std::unique_ptr<woxImgAFPImage> object_;
};

/// A page overlay.
class woxImgAFPOly final : public woxImgAFPPS {
public:
    static constexpr const char* kWrittenName = "WOX";

    void write(woxImgVisitor* visitor) const override { visitor->writeOverlay(this); }

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }

private:
    woxNullableText name_;
};
