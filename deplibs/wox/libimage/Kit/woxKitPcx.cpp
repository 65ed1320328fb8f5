#include <algorithm>
#include <cstring>

#include "deplibs/wox/libimage/Kit/woxKitCodecs.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

constexpr uint8_t kSignature = 0x0A;
constexpr uint8_t kVersionWithoutPalette = 3;
constexpr uint8_t kLatestVersion = 5;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr size_t kHeaderSize = 128;
constexpr size_t kHeaderColors = 16;
constexpr uint8_t kPaletteMark = 0x0C;
constexpr size_t kTrailingColors = 256;
constexpr uint8_t kRunMark = 0xC0;
constexpr int kLongestRun = 63;

constexpr uint8_t kEgaColors[kHeaderColors * kRgbSize] = {
    0,  0,  0,  0,  0,  170, 0,  170, 0,  0,  170, 170, 170, 0,  0,  170, 0,  170, 170, 85,  0,  170, 170, 170,
    85, 85, 85, 85, 85, 255, 85, 255, 85, 85, 255, 255, 255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255};

struct Header {
    uint8_t version = 0;
    bool runLength = false;
    int bits = 0;  ///< Per pixel in one plane.
    int width = 0;
    int height = 0;
    int xDpi = 0;
    int yDpi = 0;
    woxByteSpan colors;
    int planes = 0;
    size_t planeSize = 0;

    bool isTrueColor() const { return bits == 8 && planes >= kRgbSize; }
    int imageBits() const { return isTrueColor() ? 24 : bits == 8 ? 8 : bits * planes == 1 ? 1 : 4; }
};

Header readHeader(woxByteSpan file) {
    if (!isPcx(file)) throw Error("Not a PCX file");
    woxByteReader reader(file.subspan(1));
    Header header;
    header.version = reader.u8();
    header.runLength = reader.u8() == kRunLengthEncoding;
    header.bits = reader.u8();
    const int left = reader.littleEndian<uint16_t>();
    const int top = reader.littleEndian<uint16_t>();
    header.width = reader.littleEndian<uint16_t>() - left + 1;
    header.height = reader.littleEndian<uint16_t>() - top + 1;
    header.xDpi = reader.littleEndian<uint16_t>();
    header.yDpi = reader.littleEndian<uint16_t>();
    header.colors = reader.take(kHeaderColors * kRgbSize);
    reader.skip(1);
    header.planes = reader.u8();
    header.planeSize = reader.littleEndian<uint16_t>();

    const bool supported = header.planes == 1 || (header.bits == 1 && header.planes >= 2 && header.planes <= 4) ||
                           (header.isTrueColor() && header.planes <= 4);
    if (!supported) throw Error("This PCX depth is not supported");
    checkSize(header.width, header.height, header.imageBits());
    if (header.planeSize < bytesPerRow(header.width, header.bits)) throw Error("The PCX rows are too short");
    return header;
}

/// Expands the pixel data. A run may reach from one row into the next.
class RunReader {
public:
    RunReader(woxByteSpan data, bool runLength) : reader_(data), runLength_(runLength) {}

    void read(std::span<uint8_t> line) {
        for (uint8_t& byte : line) {
            while (count_ == 0) startRun();
            --count_;
            byte = value_;
        }
    }

    woxByteSpan rest() const { return reader_.rest(); }

private:
    void startRun() {
        value_ = next();
        count_ = 1;
        if (runLength_ && value_ >= kRunMark) {
            count_ = value_ - kRunMark;
            value_ = next();
        }
    }

    uint8_t next() {
        checkEnoughData(1, reader_.remaining());
        return reader_.u8();
    }

    woxByteReader reader_;
    bool runLength_;
    int count_ = 0;
    uint8_t value_ = 0;
};

void setColors(CxImage& image, woxByteSpan rgb) {
    for (_woxRGBQuad& color : image.palette()) {
        color = colorOf(rgb[0], rgb[1], rgb[2]);
        rgb = rgb.subspan(kRgbSize);
    }
}

void readPalette(const Header& header, woxByteSpan trailer, CxImage& image) {
    constexpr size_t kTrailingSize = kTrailingColors * kRgbSize;
    if (header.imageBits() == 8) {
        if (trailer.size() > kTrailingSize && trailer[trailer.size() - kTrailingSize - 1] == kPaletteMark) {
            setColors(image, trailer.last(kTrailingSize));
        } else if (!trailer.empty() && trailer.front() == kPaletteMark) {
            checkEnoughData(kTrailingSize + 1, trailer.size());
            setColors(image, trailer.subspan(1));
        } else {
            image.setGrayPalette(kTrailingColors);
        }
    } else if (header.imageBits() == 4) {
        setColors(image, header.version == kVersionWithoutPalette ? kEgaColors : header.colors);
    } else if (header.imageBits() == 1) {
        const bool stated =
            header.version != kVersionWithoutPalette &&
            !std::ranges::equal(header.colors.first(kRgbSize), header.colors.subspan(kRgbSize, kRgbSize));
        stated ? setColors(image, header.colors) : image.setGrayPalette(2);
    }
}

void storeLine(const Header& header, const woxBytes& line, int y, Picture& picture) {
    uint8_t* row = picture.image.row(y);
    if (header.isTrueColor()) {
        for (int x = 0; x < header.width; ++x) {
            for (int plane = 0; plane < kRgbSize; ++plane) *row++ = line[plane * header.planeSize + x];
        }
        if (picture.alphaMask) setMaskRow(*picture.alphaMask, y, &line[kRgbSize * header.planeSize], 1);
    } else if (header.bits == header.imageBits()) {
        std::memcpy(row, line.data(), picture.image.raster().rowSize());
    } else {
        woxBytes indexes(header.width);
        woxBytes samples(header.width);
        for (int plane = 0; plane < header.planes; ++plane) {
            unpackIndexes(&line[plane * header.planeSize], header.width, header.bits, samples.data());
            for (int x = 0; x < header.width; ++x) indexes[x] |= samples[x] << plane;
        }
        packIndexes(indexes.data(), header.width, header.imageBits(), row);
    }
}

void appendRuns(woxBytes& file, woxByteSpan plane) {
    while (!plane.empty()) {
        const uint8_t value = plane.front();
        size_t count = 1;
        while (count < kLongestRun && count < plane.size() && plane[count] == value) ++count;
        if (count > 1 || value >= kRunMark) file.push_back(static_cast<uint8_t>(kRunMark + count));
        file.push_back(value);
        plane = plane.subspan(count);
    }
}

void appendColors(woxBytes& file, woxImgPaletteSpan colors, size_t count) {
    const size_t end = file.size() + count * kRgbSize;
    for (const _woxRGBQuad& color : colors) file.insert(file.end(), {color.red, color.green, color.blue});
    file.resize(end);
}

woxBytes headerFor(const Raster& source, int bits, int planes, size_t planeSize) {
    constexpr uint16_t kColorPalette = 1;
    woxBytes header = {kSignature, kLatestVersion, kRunLengthEncoding, static_cast<uint8_t>(bits)};
    for (const int value : {0, 0, source.width - 1, source.height - 1, source.xDpi, source.yDpi}) {
        appendLittleEndian<2>(header, std::clamp(value, 0, UINT16_MAX));
    }
    appendColors(header, source.palette, kHeaderColors);
    header.insert(header.end(), {0, static_cast<uint8_t>(planes)});
    appendLittleEndian<2>(header, planeSize);
    appendLittleEndian<2>(header, kColorPalette);
    header.resize(kHeaderSize);
    return header;
}

/// Most readers ignore the palette of a 1-bit file and show 1 as white.
std::optional<CxImage> withWhiteAsOne(const Raster& source) {
    const auto brightness = [](const _woxRGBQuad& color) { return color.red + color.green + color.blue; };
    if (source.bits != 1 || brightness(source.palette[0]) <= brightness(source.palette[1])) return std::nullopt;
    CxImage inverted = CxImage::copyOf(source);
    std::ranges::reverse(inverted.palette());
    for (uint8_t& byte : std::span(inverted.row(0), source.size())) byte = ~byte;
    return inverted;
}

}  // namespace

bool isPcx(woxByteSpan head) {
    return head.size() >= kHeaderSize && head[0] == kSignature && head[1] <= kLatestVersion &&
           head[2] <= kRunLengthEncoding && (head[3] == 1 || head[3] == 2 || head[3] == 4 || head[3] == 8);
}

Picture decodePcx(woxByteSpan file, int) {
    const Header header = readHeader(file);
    woxBytes line(header.planeSize * header.planes);
    checkEnoughData(line.size() * header.height, file.size() * kLongestRun / 2);

    Picture picture{CxImage(header.width, header.height, header.imageBits())};
    picture.image.setResolution(header.xDpi, header.yDpi);
    if (header.isTrueColor() && header.planes > kRgbSize)
        picture.alphaMask = CxImage::bilevel(header.width, header.height);
    RunReader runs(file.subspan(kHeaderSize), header.runLength);
    for (int y = 0; y < header.height; ++y) {
        runs.read(line);
        storeLine(header, line, y, picture);
    }
    readPalette(header, runs.rest(), picture.image);
    return picture;
}

woxBytes encodePcx(const Raster& source) {
    if (source.width >= UINT16_MAX || source.height > UINT16_MAX) throw Error("The image is too large for PCX");
    if (const std::optional<CxImage> inverted = withWhiteAsOne(source)) return encodePcx(inverted->raster());

    const int bits = source.bits >= 8 ? 8 : 1;
    const int planes = source.bits / bits;
    woxBytes plane((bytesPerRow(source.width, bits) + 1) / 2 * 2);
    woxBytes samples(source.width);
    woxBytes file = headerFor(source, bits, planes, plane.size());
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* row = source.row(y);
        for (int index = 0; index < planes; ++index) {
            if (source.bits == 24) {
                for (int x = 0; x < source.width; ++x) plane[x] = row[x * kRgbSize + index];
            } else if (source.bits == 4) {
                unpackIndexes(row, source.width, 4, samples.data());
                for (uint8_t& sample : samples) sample = sample >> index & 1;
                packIndexes(samples.data(), source.width, 1, plane.data());
            } else {
                std::memcpy(plane.data(), row, source.rowSize());
            }
            appendRuns(file, plane);
        }
    }
    if (source.bits == 8) {
        file.push_back(kPaletteMark);
        appendColors(file, source.palette, kTrailingColors);
    }
    return file;
}

}  // namespace wox::kit
