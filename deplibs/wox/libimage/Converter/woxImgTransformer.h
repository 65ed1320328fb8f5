#pragma once

#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

class woxImgParams;
namespace wox::kit {
class CxImage;
}

/// What a filter sees beyond the edge of an image. The kit has one rule, which stands for the numbers 1 to 6.
enum class WOXIM_OFM : int { Default = 5 };

/// The geometric operations on bitmaps. Rows count in their stored order. Flips and mixing work in place; the
/// others leave their source as it is.
class woxImgTransformer {
public:
    // The results of the flips.
    static constexpr int kFlipped = 0;
    static constexpr int kNoBitmap = -1;
    static constexpr int kUnknownFlip = -2;
    static constexpr int kNotHandled = -3;

    static int flip(_woxImgDIB* dib, const woxImgParams* parameters);
    static int flipVertical(_woxImgDIB* dib);
    static int flipHorizontal(_woxImgDIB* dib);

    /// The corners are included and moved into the bitmap; the result is as wide as the columns it keeps.
    /// Raises TIL058 for depths other than 1, 4, 8 and 24.
    static woxImgDIBPtr crop(const _woxImgDIB* dib, long left, long top, long right, long bottom);

    /// Paints the colour (red in its lowest byte) wherever the mask is 0, and gives the number of rows visited.
    /// Raises TIL059 for depths other than 1, 8 and 24.
    static int transparentMix(_woxImgDIB* dib, const _woxImgDIB* mask, unsigned long color);

    /// Null for a size that is not positive. Depths above 24 come out as RGB, here and in `rotate`.
    static woxImgDIBPtr resize(const char* name, const _woxImgDIB* dib, int width, int height, WOXIMG_IPM filter,
                               WOXIM_OFM overflow = WOXIM_OFM::Default);
    /// Turns clockwise. Without a filter, any angle but 90, 180 and 270 gives a plain copy.
    static woxImgDIBPtr rotate(const _woxImgDIB* dib, int angle, WOXIMG_IPM filter);

    /// The kit's image as a bitmap, with white padding bits at 1 bit per pixel.
    static woxImgDIBPtr createDIBImage(wox::kit::CxImage image);
};
