#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitCodecs.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kShortOs2HeaderSize = 16;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kAlphaHeaderSize = 56;
constexpr uint32_t kLongestHeaderSize = 124;
/// The format sets no limit, as two bytes can end a blank row. This allows rows of 65,536 bytes.
constexpr uint64_t kBestRunLengthRatio = 32768;

enum class Compression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

/// What follows a count of 0 in run-length data; any higher value is a number of literal pixels.
enum class Escape : uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

/// The bits of a 16- or 32-bit pixel that hold one colour.
class Channel {
public:
    Channel(uint32_t mask = 0) : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0) {}

    bool exists() const { return mask_ != 0; }

    uint8_t of(uint32_t pixel) const {
        const uint64_t highest = mask_ >> shift_;
        const uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<uint8_t>(highest == 255 || highest == 0 ? value : (value * 255 + highest / 2) / highest);
    }

private:
    uint32_t mask_;
    int shift_;
};

struct Header {
    uint32_t pixelOffset = 0;
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int bits = 0;
    Compression compression = Compression::None;
    int xDpi = 0;
    int yDpi = 0;
    uint32_t colorsUsed = 0;
    std::array<Channel, kRgbSize> colors;
    Channel alpha;

    bool isRunLength() const { return compression == Compression::Rle8 || compression == Compression::Rle4; }
    int imageBits() const { return bits > 8 ? 24 : bits == 2 ? 4 : bits; }
    int imageRow(int64_t storedRow) const { return static_cast<int>(topDown ? storedRow : height - 1 - storedRow); }
};

uint64_t paddedRowSize(uint64_t width, int bits) {
    return (bytesPerRow(width, bits) + 3) / 4 * 4;
}

void readChannels(woxByteReader& reader, Header& header) {
    if (header.compression == Compression::BitFields || header.compression == Compression::AlphaBitFields) {
        for (Channel& color : header.colors) color = reader.littleEndian<uint32_t>();
        if (header.size >= kAlphaHeaderSize || header.compression == Compression::AlphaBitFields) {
            header.alpha = reader.littleEndian<uint32_t>();
        }
    } else if (header.bits == 16) {
        header.colors = {0x7C00, 0x03E0, 0x001F};
    } else {
        header.colors = {0xFF0000, 0x00FF00, 0x0000FF};
    }
}

bool isSupported(const Header& header) {
    constexpr int kDepths[] = {1, 2, 4, 8, 16, 24, 32};
    switch (header.compression) {
    case Compression::None: return std::ranges::count(kDepths, header.bits) != 0;
    case Compression::Rle8: return header.bits == 8;
    case Compression::Rle4: return header.bits == 4;
    case Compression::BitFields:
    case Compression::AlphaBitFields: return header.bits == 16 || header.bits == 32;
    }
    return false;
}

Header readHeader(woxByteSpan file) {
    if (!isBmp(file)) throw Error("Not a BMP file");
    woxByteReader reader(file);
    Header header;
    reader.seek(kFileHeaderSize - 4);
    header.pixelOffset = reader.littleEndian<uint32_t>();
    header.size = reader.littleEndian<uint32_t>();
    const bool core = header.size == kCoreHeaderSize;
    header.width = core ? reader.littleEndian<uint16_t>() : reader.littleEndian<int32_t>();
    header.height = core ? reader.littleEndian<uint16_t>() : reader.littleEndian<int32_t>();
    header.topDown = header.height < 0;
    header.height = std::abs(header.height);
    reader.skip(2);
    header.bits = reader.littleEndian<uint16_t>();
    if (header.size >= kInfoHeaderSize) {
        header.compression = Compression{reader.littleEndian<uint32_t>()};
        reader.skip(4);
        header.xDpi = toDotsPerInch(reader.littleEndian<int32_t>());
        header.yDpi = toDotsPerInch(reader.littleEndian<int32_t>());
        header.colorsUsed = reader.littleEndian<uint32_t>();
        reader.skip(4);
    }
    readChannels(reader, header);
    if (reader.overran()) throw Error("The BMP header is cut short");
    if (!isSupported(header)) throw Error("This BMP depth or compression is not supported");
    return header;
}

/// Gives the offset behind the palette.
size_t readPalette(woxByteSpan file, const Header& header, CxImage& image) {
    woxByteReader reader(file);
    reader.seek(kFileHeaderSize + header.size);
    const size_t entrySize = header.size == kCoreHeaderSize ? 3 : 4;
    size_t count = header.bits <= 8 ? size_t{1} << header.bits : 0;
    if (header.colorsUsed != 0) count = std::min<size_t>(count, header.colorsUsed);
    if (header.pixelOffset > reader.offset())
        count = std::min(count, (header.pixelOffset - reader.offset()) / entrySize);
    for (size_t i = 0; i < count; ++i) {
        const woxByteSpan entry = reader.take(entrySize);
        if (entry.empty()) throw Error("The BMP palette is cut short");
        image.palette()[i] = colorOf(entry[2], entry[1], entry[0]);
    }
    return reader.offset();
}

void readRuns(woxByteSpan data, const Header& header, CxImage& image) {
    woxByteReader reader(data);
    int64_t x = 0;
    int64_t y = 0;
    // Pixels 0, 2, 4 ... of a 4-bit run take the high half of their byte.
    const auto put = [&](uint8_t byte, int position) {
        if (x < header.width) {
            uint8_t* row = image.row(header.imageRow(y));
            if (header.bits == 8) {
                row[x] = byte;
            } else {
                row[x / 2] |= (position % 2 ? byte & 0x0F : byte >> 4) << (x % 2 ? 0 : 4);
            }
        }
        ++x;
    };
    while (y < header.height && (y < header.height - 1 || x < header.width)) {
        checkEnoughData(2, reader.remaining());
        const uint8_t count = reader.u8();
        const uint8_t value = reader.u8();

        if (count > 0) {
            for (int i = 0; i < count; ++i) put(value, i);
        } else if (Escape{value} == Escape::EndOfBitmap) {
            return;
        } else if (Escape{value} == Escape::EndOfLine) {
            x = 0;
            ++y;
        } else if (Escape{value} == Escape::Delta) {
            x += reader.u8();
            y += reader.u8();
        } else {
            const uint64_t size = (bytesPerRow(value, header.bits) + 1) / 2 * 2;
            checkEnoughData(size, reader.remaining());
            const woxByteSpan literal = reader.take(size);
            for (int i = 0; i < value; ++i) put(literal[i * header.bits / 8], i);
        }
    }
}

void readChannelRow(const uint8_t* stored, const Header& header, uint8_t* rgb, uint8_t* alpha) {
    for (int64_t x = 0; x < header.width; ++x, stored += header.bits / 8) {
        const uint32_t pixel =
            header.bits == 16 ? loadLittleEndian<uint16_t>(stored) : loadLittleEndian<uint32_t>(stored);
        for (const Channel& color : header.colors) *rgb++ = color.of(pixel);
        alpha[x] = header.alpha.of(pixel);
    }
}

void readRows(woxByteSpan data, const Header& header, Picture& picture) {
    const auto width = static_cast<int>(header.width);
    const uint64_t stride = paddedRowSize(width, header.bits);
    checkEnoughData(stride * (header.height - 1) + bytesPerRow(width, header.bits), data.size());
    if (header.alpha.exists()) picture.alphaMask = CxImage::bilevel(width, picture.image.raster().height);

    woxBytes samples(width);
    bool anyAlpha = false;
    for (int64_t storedRow = 0; storedRow < header.height; ++storedRow) {
        const uint8_t* stored = data.data() + storedRow * stride;
        const int y = header.imageRow(storedRow);
        uint8_t* row = picture.image.row(y);
        if (header.bits == 2) {
            unpackIndexes(stored, width, 2, samples.data());
            packIndexes(samples.data(), width, 4, row);
        } else if (header.bits == 16 || header.bits == 32) {
            readChannelRow(stored, header, row, samples.data());
        } else {
            std::memcpy(row, stored, picture.image.raster().rowSize());
            if (header.bits == 24) woxImgDIBUtils::swapRedAndBlue({row, bytesPerRow(width, 24)});
        }
        if (picture.alphaMask) {
            setMaskRow(*picture.alphaMask, y, samples.data(), 1);
            anyAlpha = anyAlpha || std::ranges::max(samples) != 0;
        }
    }
    // Many writers declare an alpha channel and leave it zero.
    if (!anyAlpha) picture.alphaMask.reset();
}

}  // namespace

bool isBmp(woxByteSpan head) {
    const std::string_view signature = asText(head).substr(0, 2);
    const uint32_t size = readLittleEndian<uint32_t>(head, kFileHeaderSize).value_or(0);
    return (signature == "BM" || signature == "IC" || signature == "PT") &&
           (size == kCoreHeaderSize || (size >= kShortOs2HeaderSize && size <= kLongestHeaderSize));
}

Picture decodeBmp(woxByteSpan file, int) {
    const Header header = readHeader(file);
    checkSize(header.width, header.height, header.imageBits());
    checkEnoughData(bytesPerRow(header.width, header.bits) * header.height,
                    file.size() * (header.isRunLength() ? kBestRunLengthRatio : 1));

    Picture picture{CxImage(header.width, header.height, header.imageBits())};
    picture.image.setResolution(header.xDpi, header.yDpi);
    const size_t paletteEnd = readPalette(file, header, picture.image);
    const woxByteSpan data = clampedSpan(file, std::max<size_t>(header.pixelOffset, paletteEnd));
    if (header.isRunLength()) {
        readRuns(data, header, picture.image);
    } else {
        readRows(data, header, picture);
    }
    return picture;
}

woxBytes encodeBmp(const Raster& source) {
    const uint64_t stride = paddedRowSize(source.width, source.bits);
    const uint64_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + source.palette.size_bytes();
    const uint64_t fileSize = pixelOffset + stride * source.height;
    if (fileSize > UINT32_MAX) throw Error("The image is too large for BMP");

    woxBytes file = {'B', 'M'};
    file.reserve(fileSize);
    appendLittleEndian<4>(file, fileSize);
    appendLittleEndian<4>(file, 0);
    appendLittleEndian<4>(file, pixelOffset);
    appendLittleEndian<4>(file, kInfoHeaderSize);
    appendLittleEndian<4>(file, source.width);
    appendLittleEndian<4>(file, source.height);
    appendLittleEndian<2>(file, 1);
    appendLittleEndian<2>(file, source.bits);
    appendLittleEndian<4>(file, toNumber(Compression::None));
    appendLittleEndian<4>(file, fileSize - pixelOffset);
    appendLittleEndian<4>(file, toPixelsPerMetre(source.xDpi));
    appendLittleEndian<4>(file, toPixelsPerMetre(source.yDpi));
    appendLittleEndian<4>(file, source.palette.size());
    appendLittleEndian<4>(file, 0);
    for (const _woxRGBQuad& color : source.palette) file.insert(file.end(), {color.blue, color.green, color.red, 0});

    file.resize(fileSize);
    for (int y = 0; y < source.height; ++y) {
        uint8_t* stored = file.data() + pixelOffset + (source.height - 1 - y) * stride;
        std::memcpy(stored, source.row(y), source.rowSize());
        if (source.bits == 24) woxImgDIBUtils::swapRedAndBlue({stored, source.rowSize()});
    }
    return file;
}

}  // namespace wox::kit
