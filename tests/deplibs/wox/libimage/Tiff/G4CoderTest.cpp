#include <tiffio.h>

#include <functional>
#include <random>
#include <vector>

#include "deplibs/wox/libimage/Encoder/woxImgG4Coder.h"
#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"
#include "tests/deplibs/wox/libimage/Tiff/TiffFixture.h"

namespace {

using Rows = std::vector<woxBytes>;

class G4Coder : public TiffFixture {
protected:
    /// The strip that libtiff codes of the rows, in a file of its own.
    woxBytes libtiffStrip(uint32_t width, const Rows& rows) {
        const std::string path = newPath();
        {
            const woxTIFFHandle tiff(TIFFOpen(path.c_str(), "w"));
            TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, width);
            TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rows.size()));
            TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 1);
            TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
            TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
            TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rows.size()));
            for (size_t y = 0; y < rows.size(); ++y) {
                woxBytes row = rows[y];
                EXPECT_EQ(TIFFWriteScanline(tiff.get(), row.data(), static_cast<uint32_t>(y), 0), 1);
            }
        }
        const woxTIFFHandle tiff(TIFFOpen(path.c_str(), "r"));
        woxBytes strip(TIFFRawStripSize(tiff.get(), 0));
        EXPECT_EQ(TIFFReadRawStrip(tiff.get(), 0, strip.data(), std::ssize(strip)), std::ssize(strip));
        return strip;
    }

    static woxBytes ourStrip(uint32_t width, const Rows& rows) {
        woxImgG4Coder coder(width);
        for (const woxBytes& row : rows) coder.codeRow(row);
        return coder.finish();
    }

    static Rows rowsOf(uint32_t width, int height, const std::function<bool(int, int)>& black) {
        Rows rows(height, woxBytes((width + 7) / 8));
        for (int y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                if (black(static_cast<int>(x), y)) rows[y][x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
            }
        }
        return rows;
    }
};

TEST_F(G4Coder, CodesEveryRowAsLibtiffDoes) {
    std::mt19937 random(3);
    const auto noise = [&random](double share) {
        return [&random, share](int, int) { return std::bernoulli_distribution(share)(random); };
    };
    // Glyph-like blocks whose edges move by a few pixels from row to row, so that every mode is met.
    const auto blocks = [](int x, int y) { return (x + (y / 3) % 5) % 23 < 9 && (y % 17) < 12; };
    const auto shifted = [](int x, int y) { return (x + 7 * y) % 97 < 40; };
    const struct {
        const char* name;
        uint32_t width;
        int height;
        std::function<bool(int, int)> black;
    } cases[] = {
        {"blank", 1728, 20, [](int, int) { return false; }},
        {"black", 1728, 20, [](int, int) { return true; }},
        {"one pixel wide", 1, 9, [](int, int y) { return y % 3 == 1; }},
        {"checks", 37, 29, [](int x, int y) { return (x + y) % 2 == 1; }},
        {"blocks", 1984, 60, blocks},
        {"shifting bars", 211, 80, shifted},
        {"dense noise", 203, 40, noise(0.5)},
        {"sparse noise", 640, 30, noise(0.03)},
        {"long runs", 6003, 6, [](int x, int y) { return x >= 2623 + y && x < 5300 - 64 * y; }},
        {"edges at the end", 130, 12, [](int x, int y) { return x >= 126 - y % 4; }},
        {"repeated rows", 300, 30, [](int x, int y) { return y < 10 || y > 20 ? x % 50 < 20 : x % 7 == 0; }},
    };
    for (const auto& [name, width, height, black] : cases) {
        const Rows rows = rowsOf(width, height, black);
        EXPECT_TRUE(ourStrip(width, rows) == libtiffStrip(width, rows)) << name;
    }
}

TEST_F(G4Coder, IgnoresPaddingBitsAndStartsEachStripOnWhite) {
    const Rows rows = rowsOf(13, 8, [](int x, int y) { return x > y; });
    Rows padded = rows;
    for (woxBytes& row : padded) row.back() |= 0x07;
    Rows cut = rows;
    cut[5].resize(1);
    cut[5][0] = rows[5][0];
    Rows whiteEnd = rows;
    whiteEnd[5][1] = 0;

    woxImgG4Coder coder(13);
    for (const woxBytes& row : padded) coder.codeRow(row);
    EXPECT_TRUE(coder.finish() == libtiffStrip(13, rows));
    for (const woxBytes& row : cut) coder.codeRow(row);
    EXPECT_TRUE(coder.finish() == libtiffStrip(13, whiteEnd));
}

}  // namespace
