#pragma once

#include <cstdint>

#include "core/DataStructures/Document/woxIPSPage.h"

/// A page of an image file. Its units are the pixels.
class woxRasterPage : public woxIPSPage {
public:
    explicit woxRasterPage(const woxIni& settings) : woxIPSPage(settings) { setMediaType(mediaType::RasterPage); }
    woxRasterPage(const woxIni& settings, uint16_t resolutionX, uint16_t resolutionY, int width, int height,
                  int orientation, int pageNumber)
        : woxIPSPage(settings),
          resolutionX_(resolutionX),
          resolutionY_(resolutionY),
          orientation_(orientation),
          pageNumber_(pageNumber) {
        setMediaType(mediaType::RasterPage);
        setSize(width, height);
        setResolution(resolutionX);
    }

    Type getSubType() const override { return Type::Raster; }
    /// Only noted: `getType` and `getSubType` answer by class.
    void setType(Type type) { pageType_ = type; }

    /// 0 when the input gives none.
    uint16_t getResolutionX() const { return resolutionX_; }
    void setResolutionX(uint16_t resolution) { resolutionX_ = resolution; }
    uint16_t getResolutionY() const { return resolutionY_; }
    void setResolutionY(uint16_t resolution) { resolutionY_ = resolution; }
    int getOrientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }
    int getPageNo() const { return pageNumber_; }

private:
    uint16_t resolutionX_ = 0;
    uint16_t resolutionY_ = 0;
    int orientation_ = 0;
    int pageNumber_ = 0;
    Type pageType_ = Type::None;
};
