#pragma once

#include <optional>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Kit/CxImage.h"

namespace wox::kit {

constexpr double kVersion = 1.0;

enum class Format { Unknown = 0, Bmp = 1, Gif = 2, Jpeg = 3, Png = 4, Pcx = 8, Dib = 20 };

/// How the pixels of a GIF are coded. The kit itself knows only LZW.
enum class GifCoding { Lzw = 0, None = 1, RunLength = 2 };

/// One decoded frame of a file.
struct Picture {
    CxImage image;
    std::optional<int> transparentIndex = {};
    std::optional<CxImage> alphaMask = {};  ///< 1 bit per pixel; 1 is opaque.
    int frameCount = 1;
    Format format = Format::Unknown;
};

/// As much of a file as `detectFormat` looks at.
constexpr size_t kDetectionSize = 128;

Format detectFormat(woxByteSpan head);
/// "bmp", "gif" and so on; null for an unknown format.
const char* formatName(Format format);

/// An unknown format is detected from the data. JPEG is only detected: the library has codecs of its own for it.
Picture decode(woxByteSpan file, Format format, int frame);
/// A whole file. Depths above 24 are written as RGB.
woxBytes encode(const Raster& source, Format format);

/// 1 bit per pixel, where 1 is opaque.
CxImage transparencyMask(const Picture& picture);

}  // namespace wox::kit
