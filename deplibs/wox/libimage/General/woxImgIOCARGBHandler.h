#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

class woxImgIOStream;
class woxImgParams;
struct _woxImgInfo;

/// Combines the three coded 8-bit colour planes of an IOCA image, row by row, and encodes the result into a stream.
/// The stream, the description and the planes are borrowed until `convert` has returned.
class woxImgIOCARGBHandler {
public:
    explicit woxImgIOCARGBHandler(woxImgIOStream* stream);

    void setSource(const _woxImgInfo* info, woxByteSpan red, woxByteSpan green, woxByteSpan blue);

    /// Writes JPEG, IOCA or Flate for those types and a DIB for any other, in RGB or grey as the parameters ask and
    /// always in the description's size.
    void convert(WOXIMG_ENCODETYPE type, const woxImgParams* parameters);

    static void convertLine(unsigned width, WOXIMG_COLORSPACE colorSpace, const uint8_t* red, const uint8_t* green,
                            const uint8_t* blue, uint8_t* out);

private:
    woxImgIOStream* stream_;
    const _woxImgInfo* info_ = nullptr;
    std::array<woxByteSpan, 3> planes_;
};
