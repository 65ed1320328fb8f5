#pragma once

#include <gmock/gmock.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Paths.h"

/// Pictures, their codings as libtiff and libjpeg make them, and IOCA segments around those.
namespace test::ioca {

using zioca::Compression;
using zioca::Field;

/// Rows padded to whole bytes. At 1 bit, 1 is black.
struct Picture {
    int width = 0;
    int height = 0;
    int bits = 1;
    std::string pixels;

    size_t rowBytes() const { return bytesPerRow(width, bits); }
    Picture rows(int first, int count) const {
        return {width, count, bits, pixels.substr(first * rowBytes(), count * rowBytes())};
    }
};

inline Picture bilevel(int width, int height, auto isBlack) {
    Picture picture{width, height, 1, std::string(bytesPerRow(width, 1) * height, '\0')};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isBlack(x, y)) picture.pixels[y * picture.rowBytes() + x / 8] |= static_cast<char>(0x80 >> x % 8);
        }
    }
    return picture;
}

/// Curved bands below a white first row, which takes every two-dimensional mode to code.
inline Picture rings(int width, int height) {
    return bilevel(width, height, [](int x, int y) { return y > 0 && (x * x + 3 * y * y) / 97 % 3 == 0; });
}

inline Picture noise(int width, int height) {
    return bilevel(width, height,
                   [state = 1u](int, int) mutable { return (state = state * 1103515245 + 12345) >> 31; });
}

/// Every pixel has these samples.
inline Picture flat(int width, int height, std::initializer_list<uint8_t> samples) {
    Picture picture{width, height, static_cast<int>(8 * samples.size()), {}};
    for (int i = 0; i < width * height; ++i) picture.pixels.append(samples.begin(), samples.end());
    return picture;
}

inline Picture gradient(int width, int height, int bits) {
    Picture picture{width, height, bits, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int sample = 0; sample < bits / 8; ++sample) picture.pixels += static_cast<char>(x + y + 60 * sample);
        }
    }
    return picture;
}

inline std::string reversedBits(std::string bytes) {
    TIFFReverseBits(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<tmsize_t>(bytes.size()));
    return bytes;
}

struct TiffCoding {
    int compression = COMPRESSION_CCITTFAX4;
    int g3Options = 0;
    int photometric = PHOTOMETRIC_MINISWHITE;
    int fillOrder = FILLORDER_MSB2LSB;
    int rowsPerStrip = 1 << 20;
};

inline void writeTiff(const std::string& path, Picture picture, TiffCoding coding = {}) {
    const woxHandle<TIFF, TIFFClose> file(TIFFOpen(path.c_str(), "w"));
    TIFF* tiff = file.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits == 1 ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, picture.bits == 24 ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, picture.bits == 24 ? PHOTOMETRIC_RGB : coding.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, coding.compression);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, coding.fillOrder);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, coding.rowsPerStrip);
    if (coding.g3Options) TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, coding.g3Options);
    for (int y = 0; y < picture.height; ++y) TIFFWriteScanline(tiff, &picture.pixels[y * picture.rowBytes()], y, 0);
}

inline std::string strip(const Picture& picture, TiffCoding coding = {}) {
    const TempDir dir;
    writeTiff(dir / "strip.tif", picture, coding);
    const woxHandle<TIFF, TIFFClose> tiff(TIFFOpen((dir / "strip.tif").c_str(), "r"));
    std::string data(TIFFRawStripSize(tiff.get(), 0), '\0');
    TIFFReadRawStrip(tiff.get(), 0, data.data(), static_cast<tmsize_t>(data.size()));
    return data;
}

/// Bytes from binary digits, filled up with zeros; blanks are skipped.
inline std::string fromBits(std::string digits) {
    std::erase(digits, ' ');
    std::string bytes((digits.size() + 7) / 8, '\0');
    for (size_t i = 0; i < digits.size(); ++i) bytes[i / 8] |= static_cast<char>((digits[i] - '0') << (7 - i % 8));
    return bytes;
}

inline std::string toBits(const std::string& bytes) {
    std::string digits;
    for (const char byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) digits += static_cast<char>('0' + (byte >> bit & 1));
    }
    return digits;
}

inline const std::string kEol = "000000000001";

/// IBM MMR data of a picture whose first row is white, put together from libtiff's G3 and G4.
inline std::string ibmMmr(const Picture& picture) {
    const std::string twoRows = toBits(
        strip(bilevel(picture.width, 2, [](int, int) { return false; }), {.compression = COMPRESSION_CCITTFAX3}));
    const std::string firstRow = twoRows.substr(kEol.size(), twoRows.find(kEol, kEol.size()) - kEol.size());
    return fromBits(kEol + "1" + firstRow + kEol + "0" + toBits(strip(picture.rows(1, picture.height - 1))));
}

/// G4 data whose row `goodRows` begins with an uncompressed-mode code.
inline std::string damagedG4(const Picture& picture, int goodRows) {
    const std::string good = toBits(strip(picture.rows(0, goodRows)));
    return fromBits(good.substr(0, good.rfind(kEol + kEol)) + "0000001111" + std::string(400, '1'));
}

/// Zero bytes in the middle: an end-of-line code inside a row, which Group 4 data never holds.
inline std::string holedG4(const Picture& picture) {
    std::string data = strip(picture);
    return data.replace(data.size() / 2, 4, 4, '\0');
}

inline std::string jpeg(Picture picture) {
    jpeg_error_mgr errors;
    jpeg_compress_struct codec;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&codec, &bytes, &length);
    codec.image_width = picture.width;
    codec.image_height = picture.height;
    codec.input_components = picture.bits / 8;
    codec.in_color_space = picture.bits == 8 ? JCS_GRAYSCALE : picture.bits == 32 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 100, TRUE);
    jpeg_start_compress(&codec, TRUE);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<JSAMPROW>(&picture.pixels[y * picture.rowBytes()]);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    const woxMallocHandle<unsigned char> owner(bytes);
    return std::string(asText({bytes, length}));
}

inline Picture decodedJpeg(woxByteSpan data, int* dotsPerInch = nullptr) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct codec;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, data.data(), data.size());
    jpeg_read_header(&codec, TRUE);
    jpeg_start_decompress(&codec);
    Picture picture{
        static_cast<int>(codec.output_width), static_cast<int>(codec.output_height), 8 * codec.output_components, {}};
    picture.pixels.resize(picture.rowBytes() * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<JSAMPROW>(&picture.pixels[y * picture.rowBytes()]);
        jpeg_read_scanlines(&codec, &row, 1);
    }
    if (dotsPerInch) *dotsPerInch = codec.X_density;
    EXPECT_EQ(errors.num_warnings, 0);
    jpeg_destroy_decompress(&codec);
    return picture;
}

/// The greatest difference between two samples; 256 for different lengths.
inline int distance(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return 256;
    int greatest = 0;
    for (size_t i = 0; i < a.size(); ++i) greatest = std::max(greatest, std::abs(asBytes(a)[i] - asBytes(b)[i]));
    return greatest;
}

// Self-defining fields

inline std::string sdf(Field id, const std::string& parameters = {}) {
    const int size = zioca::isExtended(id) ? 2 : 1;
    return number(static_cast<int>(id), size) + number(static_cast<int64_t>(parameters.size()), size) + parameters;
}

inline std::string imageSize(int width, int height, int resolution = 3000, int unitBase = 0) {
    return sdf(Field::ImageSize, u8(unitBase) + u16(resolution) + u16(resolution) + u16(width) + u16(height));
}

inline std::string encoding(Compression id, bool rightToLeft = false,
                            zioca::Recording recording = zioca::Recording::UnpaddedRidic) {
    return sdf(Field::ImageEncoding, u8(static_cast<int>(id)) + u8(static_cast<int>(recording)) + u8(rightToLeft));
}

inline std::string imageData(const std::string& data, size_t pieceSize = 8000) {
    std::string fields;
    for (size_t at = 0; at < data.size(); at += pieceSize) fields += sdf(Field::ImageData, data.substr(at, pieceSize));
    return fields;
}

inline std::string bandData(int band, const std::string& data) {
    return sdf(Field::BandImageData, u8(band) + u16(0) + data);
}

inline std::string content(const std::string& fields) {
    return sdf(Field::BeginImageContent, hex("FF")) + fields + sdf(Field::EndImageContent);
}

inline std::string segment(const std::string& fields) {
    return sdf(Field::BeginSegment) + content(fields) + sdf(Field::EndSegment);
}

inline std::string image(const Picture& picture, Compression id, const std::string& data) {
    return segment(imageSize(picture.width, picture.height) + encoding(id) + sdf(Field::IdeSize, u8(picture.bits)) +
                   imageData(data));
}

/// An image of one band for each coded plane.
inline std::string planeImage(int width, int height, int planeBits, Compression id,
                              const std::vector<std::string>& planes, bool rightToLeft = false) {
    const int count = static_cast<int>(planes.size());
    const std::string sizes(count, static_cast<char>(planeBits));
    std::string fields = imageSize(width, height) + encoding(id, rightToLeft) +
                         sdf(Field::IdeSize, u8(count * planeBits)) + sdf(Field::BandImage, u8(count) + sizes) +
                         sdf(Field::IdeStructure, u8(0) + u8(count == 4 ? 4 : 1) + u24(0) + sizes);
    for (int band = 0; band < count; ++band) fields += bandData(band + 1, planes[band]);
    return segment(fields);
}

inline std::string tile(int x, int y, const Picture& picture, const std::string& fields) {
    return sdf(Field::BeginTile) + sdf(Field::TilePosition, u32(x) + u32(y)) +
           sdf(Field::TileSize, u32(picture.width) + u32(picture.height) + u8(1)) + fields + sdf(Field::EndTile);
}

inline std::string mask(const Picture& picture, Compression id, const std::string& data) {
    return sdf(Field::BeginTransparencyMask) + imageSize(picture.width, picture.height) + encoding(id) +
           imageData(data) + sdf(Field::EndTransparencyMask);
}

inline std::string emptyToc() {
    return sdf(Field::TileToc, u16(0));
}

// Image objects around those, as pages, overlays and resource groups hold them

inline constexpr int kObjectPixelsPerInch = 300;

/// An IOCA object of 300 pixels to the inch at (x, y), turned by `degrees`, on a page or in a resource of 240 units.
inline std::string turnedObject(const std::string& segment, const Picture& picture, int x, int y, int degrees) {
    const std::string resolution = u16(10 * kObjectPixelsPerInch) + u16(10 * kObjectPixelsPerInch);
    const auto turn = [](int angle) { return u16(angle % 360 * 128); };
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor, hex("03 43 01") + hex("08 4B 00 00") + resolution + hex("09 4C 02") +
                                                 u24(picture.width) + u24(picture.height)) +
        field(FieldId::ObjectAreaPosition, hex("01 17") + u24(x) + u24(y) + turn(degrees) + turn(degrees + 90) +
                                               hex("00 000000 000000 0000 2D00 01")) +
        field(FieldId::ImageDataDescriptor,
              hex("00") + resolution + u16(picture.width) + u16(picture.height) + hex("F7 02 01 0A"));
    return enclosed(FieldId::BeginImageObject, "IMG1",
                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                        field(FieldId::ImagePictureData, segment));
}

/// An Include Object of that image at (x, y) of its holder, turned by `degrees`, in an area of its own size.
inline std::string includeOf(const Picture& picture, int x, int y, int degrees) {
    const auto turn = [](int angle) { return u16(angle % 360 * 128); };
    const auto units = [](int pixels) { return u24(pixels * 240 / kObjectPixelsPerInch); };
    return field(FieldId::IncludeObject, name("IMG1") + hex("00 FB") + u24(x) + u24(y) + turn(degrees) +
                                             turn(degrees + 90) + hex("FFFFFF FFFFFF 01") + hex("09 4C 02") +
                                             units(picture.width) + units(picture.height) +
                                             hex("08 4B 0000 0960 0960") + hex("03 04 20"));
}

}  // namespace test::ioca
