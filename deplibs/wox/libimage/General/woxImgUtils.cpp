#include "deplibs/wox/libimage/General/woxImgUtils.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgSignatures.h"

namespace {

constexpr struct {
    bool (*matches)(woxByteSpan);
    WOXIMG_IMGTYPE type;
} kProbes[] = {
    {woxImgSignatures::isTIFF, WOXIMG_IMGTYPE::Tiff}, {woxImgSignatures::isJPEG, WOXIMG_IMGTYPE::Jpeg},
    {woxImgSignatures::isIOCA, WOXIMG_IMGTYPE::Ioca}, {woxImgSignatures::isDIB, WOXIMG_IMGTYPE::Dib},
    {woxImgSignatures::isGIF, WOXIMG_IMGTYPE::Gif},   {woxImgSignatures::isBMP, WOXIMG_IMGTYPE::Bmp},
    {woxImgSignatures::isPCX, WOXIMG_IMGTYPE::Pcx},   {woxImgSignatures::isPNG, WOXIMG_IMGTYPE::Png},
};

constexpr size_t kProbeLength = 100;

[[noreturn]] void throwFileError(woxImgMessageAt message, const char* path) {
    const int error = errno;
    throwImgError(message, path, error, std::strerror(error));
}

std::string formatLocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[32];
    return {text, std::strftime(text, sizeof text, format, &local)};
}

}  // namespace

WOXIMG_IMGTYPE woxImgUtils::getImageType(woxByteSpan data) {
    for (const auto& [matches, type] : kProbes) {
        if (matches(data)) return type;
    }
    return WOXIMG_IMGTYPE::Unknown;
}

WOXIMG_IMGTYPE woxImgUtils::getImageType(const char* path) {
    const woxFileHandle file(std::fopen(orEmpty(path), "rb"));
    if (!file) throwFileError(woxImgMsg::OpenFailed, path);

    uint8_t start[kProbeLength];
    errno = 0;
    const size_t length = std::fread(start, 1, sizeof start, file.get());
    if (length == 0) throwFileError(woxImgMsg::ReadFailed, path);
    return getImageType(woxByteSpan(start, length));
}

WOXIMG_IMGTYPE woxImgUtils::getImageType(int) {
    throwImgError(woxImgMsg::NotImplemented, "getImageType( int iFileDescPar)", "woxImgUtils");
}

_woxImgInfo woxImgUtils::getImgInfo(const tagBITMAPINFOHEADER& header) {
    _woxImgInfo info;
    info.imageType = WOXIMG_IMGTYPE::Dib;
    info.width = header.biWidth;
    info.height = header.biHeight;
    info.bitsPerPixel = header.biBitCount;
    info.samplesPerPixel = info.bitsPerPixel < 8 ? 1 : info.bitsPerPixel / 8;
    info.bitsPerSample = info.bitsPerPixel / info.samplesPerPixel;
    info.xResolution = toDotsPerInch(header.biXPelsPerMeter);
    info.yResolution = toDotsPerInch(header.biYPelsPerMeter);
    info.colorCount = woxImgDIBUtils::getDIBNumColors(info.bitsPerPixel);
    return info;
}

unsigned long woxImgUtils::inverseBytes(std::span<uint8_t> data) {
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(~byte);
    return data.size();
}

int woxImgUtils::roundOff(float value) {
    return saturatingCast<int>(value - std::trunc(value) >= 0.5F ? std::ceil(value) : std::floor(value));
}

int woxImgUtils::toPixelsPerMeter(int dotsPerInch) {
    return roundOff(static_cast<float>(dotsPerInch) / 0.0254F);
}

int woxImgUtils::toDotsPerInch(int pixelsPerMeter) {
    return roundOff(static_cast<float>(pixelsPerMeter) / 39.37F);
}

std::string woxImgUtils::getDate() {
    return formatLocalTime("%Y/%m/%d");
}

std::string woxImgUtils::getDateTime() {
    return formatLocalTime("%d.%m.%Y %H:%M:%S");
}

timeb woxImgUtils::getCurrentTime() {
    std::timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    timeb time = {};
    time.time = now.tv_sec;
    time.millitm = static_cast<unsigned short>(now.tv_nsec / 1'000'000);
    return time;
}

long woxImgUtils::getTimeDifference(const timeb& start, const timeb& end) {
    return (end.time - start.time) * 1000 + end.millitm - start.millitm;
}
