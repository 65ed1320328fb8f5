#pragma once

#include <span>

#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/Kit/woxKitOctree.h"

/// Chooses a palette of at most `maxColors` entries for the bitmaps that it is shown.
class woxImgColorQuantizer {
public:
    /// Colours that agree in the `colorBits` high bits of each channel count as one.
    woxImgColorQuantizer(unsigned maxColors, unsigned colorBits);

    /// False, with nothing added, unless the bitmap has 1, 4, 8 or 24 bits per pixel.
    bool processImage(const _woxImgDIB* dib);
    /// Entries beyond the chosen colours stay as they are.
    void setColorTable(std::span<_woxRGBQuad> palette) const;
    /// Can exceed a `maxColors` below 16.
    unsigned getColorCount() const { return tree_.leafCount(); }

private:
    wox::kit::Octree tree_;
    unsigned outputColors_;
};
