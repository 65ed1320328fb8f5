#pragma once

#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/Kit/CxImage.h"

/// Both operations keep the depth and palette of a source of up to 24 bits, and give RGB for a deeper one.
namespace wox::kit {

/// Near an edge the filter weighs only the pixels that exist.
CxImage resample(const Raster& source, int width, int height, WOXIMG_IPM filter);

/// Turns clockwise. A multiple of 90 degrees moves pixels exactly; any other angle keeps the size, interpolates with
/// the filter and leaves the corners white.
CxImage rotate(const Raster& source, int degrees, WOXIMG_IPM filter);

}  // namespace wox::kit
