#include <gmock/gmock.h>
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "deplibs/wox/libimage/Encoder/woxImgG4Coder.h"
#include "tests/support/Paths.h"

namespace {

/// A bilevel picture, rows packed from the most significant bit, a set bit black.
struct Bitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    woxBytes bits;

    size_t rowBytes() const { return (width + 7) / 8; }
    woxByteSpan row(uint32_t y) const { return woxByteSpan(bits).subspan(y * rowBytes(), rowBytes()); }
    void set(uint32_t x, uint32_t y) { bits[y * rowBytes() + x / 8] |= static_cast<uint8_t>(0x80 >> x % 8); }
};

Bitmap blank(uint32_t width, uint32_t height) {
    return {width, height, woxBytes((width + 7) / 8 * height, 0)};
}

/// Runs of random lengths up to `longest` in both colours; the bits past the width are random too.
Bitmap runs(uint32_t width, uint32_t height, uint32_t longest, unsigned seed) {
    Bitmap bitmap = blank(width, height);
    std::mt19937 random(seed);
    for (uint8_t& byte : bitmap.bits) byte = static_cast<uint8_t>(random());
    for (uint32_t y = 0; y < height; ++y) {
        bool black = random() % 2;
        for (uint32_t x = 0; x < width;) {
            const uint32_t end = std::min<uint32_t>(width, x + 1 + random() % longest);
            for (; x < end; ++x) {
                auto& byte = bitmap.bits[y * bitmap.rowBytes() + x / 8];
                byte = static_cast<uint8_t>(black ? byte | 0x80 >> x % 8 : byte & ~(0x80 >> x % 8));
            }
            black = !black;
        }
    }
    return bitmap;
}

/// Text-like rows: each row a slightly moved copy of the one above, now and then a new one.
Bitmap strokes(uint32_t width, uint32_t height, unsigned seed) {
    Bitmap bitmap = blank(width, height);
    std::mt19937 random(seed);
    std::vector<uint32_t> edges;
    for (uint32_t y = 0; y < height; ++y) {
        if (y % 13 == 0) {
            edges.clear();
            for (uint32_t x = random() % 40; x + 1 < width; x += 1 + random() % 40) edges.push_back(x);
        }
        for (uint32_t& edge : edges) edge = std::min<uint32_t>(width - 1, edge + random() % 7 - std::min(edge, 3u));
        for (size_t i = 0; i + 1 < edges.size(); i += 2) {
            for (uint32_t x = edges[i]; x < edges[i + 1]; ++x) bitmap.set(x, y);
        }
    }
    return bitmap;
}

/// The strip that libtiff writes for the bitmap as Group 4.
woxBytes libtiffStrip(const Bitmap& bitmap) {
    const test::TempDir dir;
    const std::string path = dir / "page.tif";
    {
        const std::unique_ptr<TIFF, decltype(&TIFFClose)> out(TIFFOpen(path.c_str(), "w"), TIFFClose);
        TIFFSetField(out.get(), TIFFTAG_IMAGEWIDTH, bitmap.width);
        TIFFSetField(out.get(), TIFFTAG_IMAGELENGTH, bitmap.height);
        TIFFSetField(out.get(), TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(out.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(out.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(out.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(out.get(), TIFFTAG_ROWSPERSTRIP, bitmap.height);
        TIFFSetField(out.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        woxBytes row(bitmap.rowBytes());
        for (uint32_t y = 0; y < bitmap.height; ++y) {
            const woxByteSpan source = bitmap.row(y);
            row.assign(source.begin(), source.end());
            EXPECT_EQ(TIFFWriteScanline(out.get(), row.data(), y, 0), 1);
        }
    }
    const std::unique_ptr<TIFF, decltype(&TIFFClose)> in(TIFFOpen(path.c_str(), "r"), TIFFClose);
    woxBytes strip(static_cast<size_t>(TIFFRawStripSize(in.get(), 0)));
    EXPECT_EQ(TIFFReadRawStrip(in.get(), 0, strip.data(), std::ssize(strip)), std::ssize(strip));
    return strip;
}

woxBytes ourStrip(const Bitmap& bitmap, woxImgG4Coder& coder) {
    for (uint32_t y = 0; y < bitmap.height; ++y) coder.addRow(bitmap.row(y));
    return coder.finish();
}

// libtiff's Group 4 coder is the reference: for every kind of row the bytes are the same, so no reader can tell.
TEST(G4Coder, CodesEveryRowAsLibtiffDoes) {
    Bitmap allBlack = blank(70, 3);
    for (uint8_t& byte : allBlack.bits) byte = 0xFF;
    const struct {
        const char* name;
        Bitmap bitmap;
    } cases[] = {
        {"blank", blank(1985, 20)},
        {"all black, with a part byte", allBlack},
        {"one pixel wide", runs(1, 9, 2, 1)},
        {"a word wide", runs(64, 40, 5, 2)},
        {"past a word", runs(65, 40, 5, 3)},
        {"short runs", runs(1985, 60, 4, 4)},
        {"every run length of the code tables", runs(2700, 80, 2700, 5)},
        {"runs longer than the longest make-up code", runs(9000, 12, 9000, 6)},
        {"strokes of text", strokes(1985, 200, 7)},
        {"strokes, narrow and odd", strokes(333, 120, 8)},
    };
    for (const auto& [name, bitmap] : cases) {
        SCOPED_TRACE(name);
        woxImgG4Coder coder(bitmap.width);
        EXPECT_TRUE(ourStrip(bitmap, coder) == libtiffStrip(bitmap));
    }
}

TEST(G4Coder, StartsEachStripAfreshAndTakesShortRowsAsWhite) {
    const Bitmap page = strokes(500, 50, 9);
    woxImgG4Coder coder(page.width);
    const woxBytes first = ourStrip(page, coder);
    EXPECT_TRUE(ourStrip(page, coder) == first);

    Bitmap cut = page;
    for (uint32_t y = 0; y < cut.height; y += 2) {
        for (size_t x = 10; x < cut.rowBytes(); ++x) cut.bits[y * cut.rowBytes() + x] = 0;
    }
    for (uint32_t y = 0; y < page.height; ++y) coder.addRow(y % 2 ? page.row(y) : page.row(y).first(10));
    EXPECT_TRUE(coder.finish() == libtiffStrip(cut));
}

}  // namespace
