#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"

/// The imaging kit: file formats and pixel operations on the library's own layout, which is top row first, rows
/// not padded, 24-bit pixels as red, green, blue and 32-bit pixels as CMYK. It writes no log.
namespace wox::kit {

/// Every failure of the kit. The codecs and converters turn it into the library's messages.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A size that is negative, or more than a bitmap or the memory can hold.
struct SizeError : Error {
    SizeError() : Error("Can't allocate memory") {}
};

constexpr _woxRGBQuad colorOf(uint8_t red, uint8_t green, uint8_t blue) {
    return {blue, green, red, 0};
}

/// A view of pixels that somebody else owns.
struct Raster {
    int width = 0;
    int height = 0;
    int bits = 0;
    const uint8_t* pixels = nullptr;
    woxImgPaletteSpan palette = {};  ///< All 2^bits entries, up to 8 bits.
    int xDpi = 0;
    int yDpi = 0;

    bool isIndexed() const { return bits <= 8; }
    size_t rowSize() const { return bytesPerRow(width, bits); }
    size_t size() const { return rowSize() * height; }
    const uint8_t* row(int y) const { return pixels + y * rowSize(); }
};

constexpr bool isKnownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32 || bits == 48;
}

/// Throws for a bitmap without pixels or of an unknown depth. Indexes without a palette are taken as greys.
Raster rasterOf(const _woxImgDIB& dib);

/// Throws unless a bitmap can have this size and takes no more than kMaxBitmapBytes. Decoders call it before they
/// compute anything from a header.
void checkSize(int64_t width, int64_t height, int bits);

/// An image of 1, 4, 8 or 24 bits that the kit has made. It lives in a library bitmap, so handing it over copies
/// nothing.
class CxImage {
public:
    /// Pixels, palette and resolution start as zero.
    CxImage(int64_t width, int64_t height, int bits);

    /// A blank image with the depth, palette and resolution of the model.
    static CxImage like(const Raster& model, int width, int height);
    static CxImage copyOf(const Raster& source);
    /// A 1-bit image, all black, in which 1 is white.
    static CxImage bilevel(int width, int height);

    const Raster& raster() const { return raster_; }
    uint8_t* row(int y) { return pixels_ + y * raster_.rowSize(); }
    std::span<_woxRGBQuad> palette() { return palette_; }
    void setPalette(woxImgPaletteSpan colors);
    /// Makes the first `levels` entries a ramp from black to white.
    void setGrayPalette(int levels);
    void setResolution(int xDpi, int yDpi);

    /// Leaves the image without pixels.
    woxImgDIBPtr releaseBitmap() &&;

private:
    woxImgDIBPtr bitmap_;
    uint8_t* pixels_ = nullptr;
    woxImgPalette palette_;
    Raster raster_;
};

}  // namespace wox::kit
