#include "deplibs/wox/libimage/Decoder/woxImgMetaUtils.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

bool announce(const char* source, WOXIMG_IMGTYPE type) {
    const bool isJpeg = type == WOXIMG_IMGTYPE::Jpeg;
    imgLogDebug("readExif( %s ): %s", source,
                isJpeg ? "JPEG image found, extracting EXIF" : "Extracting EXIF failed, since image is not JPEG");
    return isJpeg;
}

std::unique_ptr<_til_exif> extract(const char* source, woxByteSpan jpeg) {
    std::optional<_til_exif> exif = wox::kit::scanExif(jpeg);
    imgLogDebug("readExif( %s ): %s", source, exif ? "Extracting EXIF done" : "EXIF not found in JPEG");
    return exif ? std::make_unique<_til_exif>(std::move(*exif)) : nullptr;
}

}  // namespace

std::unique_ptr<_til_exif> woxImgMetaUtils::readEXIF(woxByteSpan data) {
    if (data.empty()) return nullptr;
    const WOXIMG_IMGTYPE type = woxImgUtils::getImageType(data);
    imgLogDebug("readExif( buffer ): Length=%ld Type=>%s", std::ssize(data), woxImgUtils::getImageTypeName(type));
    return announce("buffer", type) ? extract("buffer", data) : nullptr;
}

std::unique_ptr<_til_exif> woxImgMetaUtils::readEXIF(const char* path) {
    if (isNullOrEmpty(path)) return nullptr;
    const WOXIMG_IMGTYPE type = woxImgUtils::getImageType(path);
    imgLogDebug("readExif( %s ): Type=>%s", path, woxImgUtils::getImageTypeName(type));
    if (!announce(path, type)) return nullptr;

    if (const std::optional<woxBytes> content = woxImgUtils::readFile(path)) return extract(path, *content);
    const int error = errno;
    imgLogDebug("readExif( %s ): Opening file to read EXIF failed, rc=%d, reason=%s", path, error,
                std::strerror(error));
    return nullptr;
}
