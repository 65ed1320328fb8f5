#pragma once

#include <string>
#include <string_view>

#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"

class woxImgEncoder;

namespace test {

/// Odd sizes, so that rows end inside a byte.
constexpr int kWidth = 37;
constexpr int kHeight = 21;

/// Runs ImageMagick's convert with blank-separated arguments.
std::string magick(std::string_view arguments, std::string_view input = {});
/// What ImageMagick sees in a file, after the given operations, as 8-bit RGB.
std::string rgbSeenIn(std::string_view format, std::string_view file, std::string_view operations = {});

/// Scrambled pixels under a coloured palette, so that nothing is symmetric.
woxImgDIBPtr scrambled(int bits, int width = kWidth, int height = kHeight);
woxImgDIBPtr bitmapOf(int width, int height, int bits, std::string_view pixels);
std::string rgbOf(const _woxImgDIB& dib);
std::string ppmOf(const _woxImgDIB& dib);
/// Peak signal-to-noise ratio in decibels.
double psnr(std::string_view a, std::string_view b);

/// Default parameters and a stream to encode into.
class ImageTest : public ImageLibraryTest {
protected:
    /// The encoder must write to `stream`.
    std::string encodeWith(woxImgEncoder&& encoder, const _woxImgDIB& dib);

    woxImgParams parameters = woxImgParams::defaults();
    woxImgBufferIOStream stream{"output", WOXIMG_SRM_OPRN_TYPE::Write};
};

}  // namespace test
