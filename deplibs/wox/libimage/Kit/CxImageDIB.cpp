#include "deplibs/wox/libimage/Kit/CxImageDIB.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "deplibs/wox/libimage/Kit/woxKitCodecs.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

/// A header that states this size is followed by palette entries of three bytes.
constexpr uint32_t kCoreHeaderSize = 12;

tagBITMAPINFOHEADER requireHeader(woxByteSpan file) {
    const std::optional<tagBITMAPINFOHEADER> header = CxImageDIB::DibReadBitmapInfo(file);
    if (!header) throw Error("Error reading DIB Header info");
    return *header;
}

woxImgPalette readPalette(const tagBITMAPINFOHEADER& header, woxByteReader& reader) {
    if (header.biBitCount > 8) return {};
    const uint64_t entrySize = header.biSize == kCoreHeaderSize ? 3 : 4;
    const woxByteSpan stored = reader.take(entrySize * header.biClrUsed);
    woxImgPalette palette(size_t{1} << header.biBitCount);
    for (size_t i = 0; i < std::min(palette.size(), stored.size() / entrySize); ++i) {
        const uint8_t* entry = &stored[i * entrySize];
        palette[i] = colorOf(entry[2], entry[1], entry[0]);
    }
    return palette;
}

}  // namespace

bool CxImageDIB::matches(woxByteSpan head) {
    const std::optional<tagBITMAPINFOHEADER> header = DibReadBitmapInfo(head);
    return header && header->biSize == sizeof *header && header->biWidth > 0 && isKnownDepth(header->biBitCount);
}

std::optional<tagBITMAPINFOHEADER> CxImageDIB::DibReadBitmapInfo(woxByteSpan file) {
    tagBITMAPINFOHEADER header;
    if (file.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, file.data(), sizeof header);
    if (header.biSizeImage == 0) {
        const int64_t paddedRowSize = (int64_t{header.biBitCount} * header.biWidth + 31) / 32 * 4;
        header.biSizeImage = checkedProduct<uint32_t>(paddedRowSize, std::abs(int64_t{header.biHeight})).value_or(0);
    }
    if (header.biClrUsed == 0 && header.biBitCount <= 8) header.biClrUsed = 1U << header.biBitCount;
    return header;
}

CxImageDIB::Size CxImageDIB::probe(woxByteSpan file) {
    const tagBITMAPINFOHEADER header = requireHeader(file);
    return {header.biWidth, std::abs(int64_t{header.biHeight})};
}

CxImage CxImageDIB::Decode(woxByteSpan file) {
    const tagBITMAPINFOHEADER header = requireHeader(file);
    const auto [width, height] = probe(file);
    if (!isKnownDepth(header.biBitCount)) throw Error("This DIB depth is not supported");
    checkSize(width, height, header.biBitCount);

    woxByteReader reader(file.subspan(sizeof header));
    const woxImgPalette palette = readPalette(header, reader);
    const Raster stored = {.width = static_cast<int>(width),
                           .height = static_cast<int>(height),
                           .bits = header.biBitCount,
                           .pixels = reader.rest().data(),
                           .palette = palette,
                           .xDpi = toDotsPerInch(header.biXPelsPerMeter),
                           .yDpi = toDotsPerInch(header.biYPelsPerMeter)};
    checkEnoughData(stored.size(), reader.remaining());

    CxImage image = stored.bits > 24 ? toRgb(stored) : CxImage::copyOf(stored);
    if (header.biHeight < 0) {
        for (int y = 0; y < stored.height / 2; ++y) {
            std::swap_ranges(image.row(y), image.row(y + 1), image.row(stored.height - 1 - y));
        }
    }
    return image;
}

woxBytes CxImageDIB::Encode(const Raster& source) {
    const woxImgDIBPtr bitmap = CxImage::copyOf(source).releaseBitmap();
    return {bitmap->block().begin(), bitmap->block().end()};
}

}  // namespace wox::kit
