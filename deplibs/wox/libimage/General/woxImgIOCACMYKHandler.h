#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

class woxImgIOStream;
class woxImgParams;
struct _woxImgInfo;

/// Combines the four coded colour planes of an IOCA image, row by row, and encodes the result into a stream.
/// The stream, the description and the planes are borrowed until `convert` has returned.
class woxImgIOCACMYKHandler {
public:
    explicit woxImgIOCACMYKHandler(woxImgIOStream* stream);

    /// The planes have 1 bit each when the image has 4 bits per pixel, else 8.
    void setSource(const _woxImgInfo* info, woxByteSpan cyan, woxByteSpan magenta, woxByteSpan yellow,
                   woxByteSpan black);

    /// Writes JPEG, IOCA or Flate for those types and a DIB for any other, in the parameters' colour space and always
    /// in the description's size. Below a JPEG quality of 100, 8-bit planes pass through a grey JPEG first.
    void convert(WOXIMG_ENCODETYPE type, const woxImgParams* parameters);

    /// `bitsPerPixel` is the image's. At 4 the output is 4-bit CMYK whatever the colour space.
    static void convertLine(unsigned width, int bitsPerPixel, WOXIMG_COLORSPACE colorSpace, const uint8_t* cyan,
                            const uint8_t* magenta, const uint8_t* yellow, const uint8_t* black, uint8_t* out);

private:
    woxImgIOStream* stream_;
    const _woxImgInfo* info_ = nullptr;
    std::array<woxByteSpan, 4> planes_;
};
