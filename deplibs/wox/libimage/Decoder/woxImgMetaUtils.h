#pragma once

#include <memory>

#include "deplibs/wox/libimage/Kit/woxKitExif.h"

/// Reads the EXIF metadata of JPEG images. The result is null for any other data, and where there is no sound block.
class woxImgMetaUtils {
public:
    static std::unique_ptr<_til_exif> readEXIF(woxByteSpan data);
    /// Raises what woxImgUtils::getImageType raises for a file that is missing or empty.
    static std::unique_ptr<_til_exif> readEXIF(const char* path);
};
