#pragma once

#include <cstdint>

#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"

/// A page that stands for one directory of a TIFF file. The outputs read its values, which are not those of its
/// media; it writes no records and no objects. Only scripts make one: TIFF input gives `woxRasterPage`s.
class woxTiffPage : public woxPage, public woxMedia {
public:
    explicit woxTiffPage(const woxIni& settings) : woxTiffPage(settings, 0, 0, 0, 0, 0, 0, 0) {}
    woxTiffPage(const woxIni& settings, int resolutionUnit, uint16_t resolutionX, uint16_t resolutionY, int width,
                int height, int orientation, int pageNumber);

    void write(woxVisitor* visitor) override;
    Type getType() const override { return Type::Tiff; }
    woxMedia& getMedia() override { return *this; }
    using woxPage::deleteObjects;

    int getResolutionUnit() const { return resolutionUnit_; }
    void setResolutionUnit(int unit) { resolutionUnit_ = unit; }
    uint16_t getResolutionX() const { return resolutionX_; }
    void setResolutionX(uint16_t resolution) { resolutionX_ = resolution; }
    uint16_t getResolutionY() const { return resolutionY_; }
    void setResolutionY(uint16_t resolution) { resolutionY_ = resolution; }
    int getWidth() const { return width_; }
    void setWidth(int width) { width_ = width; }
    int getHeight() const { return height_; }
    void setHeight(int height) { height_ = height; }
    int getOrientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }
    int getPageNo() const { return pageNumber_; }

private:
    int resolutionUnit_;
    uint16_t resolutionX_;
    uint16_t resolutionY_;
    int width_;
    int height_;
    int orientation_;
    int pageNumber_;
};
