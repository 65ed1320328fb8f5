#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/libimage/Kit/CxImage.h"

/// Operations that leave an image with fewer colours. They take every depth.
namespace wox::kit {

/// Finds the palette entry nearest to a colour, and remembers recent answers.
class PaletteMatcher {
public:
    explicit PaletteMatcher(woxImgPaletteSpan palette);

    uint8_t nearest(uint8_t red, uint8_t green, uint8_t blue);

private:
    struct Answer {
        uint32_t color = UINT32_MAX;
        uint8_t index = 0;
    };

    woxImgPaletteSpan palette_;
    std::vector<Answer> answers_;
};

/// Gives every pixel its nearest entry, without dithering.
CxImage reduceToPalette(const Raster& source, int bits, woxImgPaletteSpan palette);
/// Chooses the palette too. An image of up to 256 colours keeps them exactly.
CxImage reduceTo8Bits(const Raster& source);

/// A 1-bit image that is white where the grey level reaches `level`.
CxImage threshold(const Raster& source, uint8_t level);

/// The same with a level that follows the lighting: Otsu's level of the whole image, weighing `globalShare`, is
/// mixed with that of the boxes around the pixel.
CxImage adaptiveThreshold(const Raster& source, int boxSize, float globalShare);

}  // namespace wox::kit
