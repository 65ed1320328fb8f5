#include "deplibs/wox/libpdf/Filters.h"

#include <gmock/gmock.h>
#include <tiffio.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "deplibs/wox/libpdf/Error.h"
#include "tests/support/Paths.h"

namespace zpdf {
namespace {

/// Samples that repeat enough for long codes and, past some thousand strings, for the coder to clear its table.
woxBytes samples(size_t size) {
    woxBytes bytes(size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        bytes[i] = i % 7 == 0 ? static_cast<uint8_t>(state >> 16) : static_cast<uint8_t>(i / 64);
    }
    return bytes;
}

/// The data as libtiff codes it with LZW: one strip of a grey image of 256 pixels across.
woxBytes lzwOf(const woxBytes& data, const std::string& path) {
    constexpr uint32_t kWidth = 256;
    const uint32_t rows = static_cast<uint32_t>(data.size() / kWidth);
    {
        const std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
        if (!tiff) throw std::runtime_error("cannot write " + path);
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, rows);
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, rows);
        woxBytes copy = data;
        TIFFWriteEncodedStrip(tiff.get(), 0, copy.data(), static_cast<tmsize_t>(copy.size()));
    }
    const std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
    uint64_t* counts = nullptr;
    TIFFGetField(tiff.get(), TIFFTAG_STRIPBYTECOUNTS, &counts);
    woxBytes coded(counts[0]);
    TIFFReadRawStrip(tiff.get(), 0, coded.data(), static_cast<tmsize_t>(coded.size()));
    return coded;
}

TEST(Filters, DecodeLZWAsLibtiffCodesIt) {
    test::TempDir dir;
    for (const size_t size : {256U, 64U * 1024}) {
        SCOPED_TRACE(size);
        const woxBytes data = samples(size);
        const woxBytes coded = lzwOf(data, dir / "strip.tif");
        EXPECT_TRUE(decodeLZW(coded, data.size()) == data);
        // No more than the caller asks for, whatever the data holds.
        EXPECT_TRUE(decodeLZW(coded, 100) == woxBytes(data.begin(), data.begin() + 100));
        // Data cut short gives what it holds.
        EXPECT_LT(decodeLZW(woxByteSpan(coded).first(coded.size() / 2), data.size()).size(), data.size());
    }
}

TEST(Filters, RefuseACodeThatTheTableDoesNotHold) {
    // The nine-bit code 300 first, before any string was added.
    const woxBytes damaged{0x96, 0x00, 0x00};
    EXPECT_THROW(decodeLZW(damaged, 100), Error);
}

}  // namespace
}  // namespace zpdf
