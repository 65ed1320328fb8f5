#include "deplibs/wox/libimage/Kit/woxKitRows.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace wox::kit {
namespace {

template <int Bits>
void unpack(const uint8_t* packed, size_t width, uint8_t* indexes) {
    constexpr size_t kPerByte = 8 / Bits;
    for (size_t x = 0; x < width; ++x) {
        indexes[x] = packed[x / kPerByte] >> (8 - Bits - x % kPerByte * Bits) & ((1 << Bits) - 1);
    }
}

/// The 8 indexes of each byte of a 1-bit row.
constexpr std::array<std::array<uint8_t, 8>, 256> kBitIndexes = [] {
    std::array<std::array<uint8_t, 8>, 256> indexes{};
    for (size_t byte = 0; byte < indexes.size(); ++byte) {
        for (size_t bit = 0; bit < 8; ++bit) indexes[byte][bit] = byte >> (7 - bit) & 1;
    }
    return indexes;
}();

/// Whole bytes through the table: images of one bit are often page-sized.
template <>
void unpack<1>(const uint8_t* packed, size_t width, uint8_t* indexes) {
    size_t x = 0;
    for (; x + 8 <= width; x += 8) std::memcpy(indexes + x, kBitIndexes[packed[x / 8]].data(), 8);
    for (; x < width; ++x) indexes[x] = packed[x / 8] >> (7 - x % 8) & 1;
}

template <int Bits>
void pack(const uint8_t* indexes, size_t width, uint8_t* packed) {
    constexpr size_t kPerByte = 8 / Bits;
    size_t first = 0;
    for (; first + kPerByte <= width; first += kPerByte) {
        unsigned byte = 0;
        for (size_t x = first; x < first + kPerByte; ++x) byte = byte << Bits | indexes[x];
        *packed++ = static_cast<uint8_t>(byte);
    }
    if (first == width) return;
    unsigned byte = 0;
    for (size_t x = first; x < first + kPerByte; ++x) byte = byte << Bits | (x < width ? indexes[x] : 0);
    *packed = static_cast<uint8_t>(byte);
}

/// Reverses whole bytes, then shifts out the padding, which that has brought to the front.
void mirrorPacked(uint8_t* row, int width, int bits) {
    const size_t size = bytesPerRow(width, bits);
    const auto paddingBits = static_cast<int>(size * 8 - static_cast<size_t>(width) * bits);
    const auto padding = static_cast<uint8_t>(row[size - 1] << (8 - paddingBits));
    std::reverse(row, row + size);
    for (uint8_t& byte : std::span(row, size)) {
        byte = bits == 1 ? woxImgUtils::reverseByte(byte) : static_cast<uint8_t>(byte << 4 | byte >> 4);
    }
    for (size_t i = 0; i < size; ++i) {
        const uint8_t next = i + 1 < size ? row[i + 1] : padding;
        row[i] = static_cast<uint8_t>(row[i] << paddingBits | next >> (8 - paddingBits));
    }
}

}  // namespace

void unpackIndexes(const uint8_t* packed, int width, int bits, uint8_t* indexes) {
    switch (bits) {
    case 1: return unpack<1>(packed, width, indexes);
    case 2: return unpack<2>(packed, width, indexes);
    case 4: return unpack<4>(packed, width, indexes);
    default: std::copy_n(packed, width, indexes);
    }
}

void packIndexes(const uint8_t* indexes, int width, int bits, uint8_t* packed) {
    switch (bits) {
    case 1: return pack<1>(indexes, width, packed);
    case 2: return pack<2>(indexes, width, packed);
    case 4: return pack<4>(indexes, width, packed);
    default: std::copy_n(indexes, width, packed);
    }
}

void readRgbRow(const Raster& source, int y, uint8_t* rgb) {
    const uint8_t* row = source.row(y);
    switch (source.bits) {
    case 24: std::copy_n(row, source.rowSize(), rgb); break;
    case 32: woxImgDIBUtils::convertCMYKtoRGB(row, rgb, source.width); break;
    case 48:
        // The high bytes of little-endian samples.
        for (size_t i = 0, count = source.rowSize() / 2; i < count; ++i) rgb[i] = row[2 * i + 1];
        break;
    default: woxImgDIBUtils::changeDataAsRGB(row, source.bits, source.width, source.palette, rgb);
    }
}

void readGrayRow(const Raster& source, int y, uint8_t* gray) {
    GrayRowReader(source).read(y, gray);
}

GrayRowReader::GrayRowReader(const Raster& source) : source_(source) {
    if (!source.isIndexed()) return;
    std::ranges::transform(source.palette, levels_.begin(), [](const _woxRGBQuad& color) {
        return woxImgUtils::rgb2gs(color.red, color.green, color.blue);
    });
}

void GrayRowReader::read(int y, uint8_t* gray) const {
    // Locals, as the stores through `gray` could alias the members.
    const int width = source_.width;
    const uint8_t* pixels = source_.row(y);
    if (source_.isIndexed()) {
        if (source_.bits < 8) {
            unpackIndexes(pixels, width, source_.bits, gray);
            pixels = gray;
        }
        const GrayLevels levels = levels_;
        int x = 0;
#if defined(__SSE2__)
        // Pages are mostly blank: a run of 16 pixels of one index takes one look and one store.
        for (; x + 16 <= width; x += 16) {
            const __m128i indexes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
            const __m128i first = _mm_set1_epi8(static_cast<char>(pixels[x]));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(indexes, first)) != 0xFFFF) {
                for (int i = x; i < x + 16; ++i) gray[i] = levels[pixels[i]];
                continue;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(gray + x), _mm_set1_epi8(static_cast<char>(levels[pixels[x]])));
        }
#endif
        for (; x < width; ++x) gray[x] = levels[pixels[x]];
        return;
    }

    woxBytes converted;
    if (source_.bits != 24) {
        converted.resize(bytesPerRow(width, 24));
        readRgbRow(source_, y, converted.data());
        pixels = converted.data();
    }
    for (int x = 0; x < width; ++x, pixels += kRgbSize) gray[x] = woxImgUtils::rgb2gs(pixels[0], pixels[1], pixels[2]);
}

void fillPaddingBits(uint8_t* row, int width, bool withOnes) {
    if (width % 8 == 0) return;
    const uint8_t padding = 0xFF >> width % 8;
    row[width / 8] = withOnes ? row[width / 8] | padding : row[width / 8] & ~padding;
}

void mirrorRow(uint8_t* row, int width, int bits) {
    if (bits < 8) return mirrorPacked(row, width, bits);
    const size_t pixelSize = bits / 8;
    for (uint8_t *left = row, *right = row + (width - 1) * pixelSize; left < right;
         left += pixelSize, right -= pixelSize) {
        std::swap_ranges(left, left + pixelSize, right);
    }
}

CxImage toRgb(const Raster& source) {
    CxImage result(source.width, source.height, 24);
    result.setResolution(source.xDpi, source.yDpi);
    for (int y = 0; y < source.height; ++y) readRgbRow(source, y, result.row(y));
    return result;
}

}  // namespace wox::kit
