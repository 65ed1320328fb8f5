#include "deplibs/wox/libimage/Kit/woxKitFormats.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "deplibs/wox/libimage/Kit/CxImageDIB.h"
#include "deplibs/wox/libimage/Kit/woxKitCodecs.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

constexpr double kMetresPerInch = 0.0254;

struct Codec {
    Format format;
    const char* name;
    bool (*matches)(woxByteSpan head);
    Picture (*decode)(woxByteSpan file, int frame);
    woxBytes (*encode)(const Raster& source);
};

constexpr Codec kCodecs[] = {
    {Format::Bmp, "bmp", isBmp, decodeBmp, encodeBmp},
    {Format::Gif, "gif", [](woxByteSpan head) { return asText(head).starts_with("GIF8"); }, decodeGif, encodeGif},
    {Format::Jpeg, "jpeg", [](woxByteSpan head) { return asText(head).starts_with("\xFF\xD8\xFF"); }, nullptr, nullptr},
    {Format::Png, "png", [](woxByteSpan head) { return asText(head).starts_with("\x89PNG\r\n\x1A\n"); }, decodePng,
     encodePng},
    {Format::Pcx, "pcx", isPcx, decodePcx, encodePcx},
    {Format::Dib, "dib", CxImageDIB::matches, [](woxByteSpan file, int) { return Picture{CxImageDIB::Decode(file)}; },
     CxImageDIB::Encode},
};

const Codec* codecOf(Format format) {
    const Codec* codec = std::ranges::find(kCodecs, format, &Codec::format);
    return codec == std::end(kCodecs) ? nullptr : codec;
}

}  // namespace

Format detectFormat(woxByteSpan head) {
    for (const Codec& codec : kCodecs) {
        if (codec.matches(head)) return codec.format;
    }
    return Format::Unknown;
}

const char* formatName(Format format) {
    const Codec* codec = codecOf(format);
    return codec ? codec->name : nullptr;
}

Picture decode(woxByteSpan file, Format format, int frame) try {
    const Codec* codec = codecOf(format == Format::Unknown ? detectFormat(file) : format);
    if (!codec || !codec->decode) throw Error("Unknown or wrong image format");
    Picture picture = codec->decode(file, frame);
    if (frame < 0 || frame >= picture.frameCount) throw Error("The file has no such frame");
    picture.format = codec->format;
    return picture;
} catch (const std::bad_alloc&) {
    throw SizeError();
}

woxBytes encode(const Raster& source, Format format) try {
    const Codec* codec = codecOf(format);
    if (!codec || !codec->encode) throw Error("Unknown image format");
    return source.bits > 24 ? codec->encode(toRgb(source).raster()) : codec->encode(source);
} catch (const std::bad_alloc&) {
    throw SizeError();
}

CxImage transparencyMask(const Picture& picture) {
    if (picture.alphaMask) return CxImage::copyOf(picture.alphaMask->raster());

    const Raster& image = picture.image.raster();
    CxImage mask = CxImage::bilevel(image.width, image.height);
    woxBytes row(image.width);
    for (int y = 0; y < image.height; ++y) {
        if (image.isIndexed()) unpackIndexes(image.row(y), image.width, image.bits, row.data());
        for (uint8_t& pixel : row) pixel = pixel != picture.transparentIndex;
        packIndexes(row.data(), image.width, 1, mask.row(y));
    }
    return mask;
}

int toDotsPerInch(int64_t pixelsPerMetre) {
    return saturatingCast<int>(std::floor(0.5 + static_cast<double>(pixelsPerMetre) * kMetresPerInch));
}

uint32_t toPixelsPerMetre(int dotsPerInch) {
    return saturatingCast<int32_t>(0.5 + std::max(dotsPerInch, 0) / kMetresPerInch);
}

void checkEnoughData(uint64_t needed, uint64_t available) {
    if (needed > available) throw Error("The image data is cut short");
}

void setMaskRow(CxImage& mask, int y, const uint8_t* alpha, int step) {
    constexpr uint8_t kLeastOpaque = 128;
    uint8_t* row = mask.row(y);
    for (size_t x = 0, width = mask.raster().width; x < width; ++x) {
        if (alpha[x * step] >= kLeastOpaque) row[x / 8] |= 0x80 >> x % 8;
    }
}

}  // namespace wox::kit
