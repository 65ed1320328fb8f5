#include <tiffio.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "deplibs/wox/libimage/Decoder/woxImgG4Decoding.h"
#include "deplibs/wox/libimage/Encoder/woxImgG4Coder.h"
#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"
#include "deplibs/wox/libioca/General/woxFaxCodes.h"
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
    // Rows in pairs, which the padding must not tell apart.
    const Rows rows = rowsOf(13, 8, [](int x, int y) { return x > y / 2; });
    Rows padded = rows;
    for (size_t y = 0; y < padded.size(); y += 2) padded[y].back() |= 0x07;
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

/// What libtiff and our decoder make of each strip of a file: both give the same pixels, or ours gives up.
class G4Decoding : public G4Coder {
protected:
    struct Strip {
        woxBytes data;
        woxBytes pixels;  ///< as libtiff decodes them
        uint32_t rows = 0;
    };

    std::vector<Strip> stripsOf(const std::string& file, uint32_t& width, bool& leastSignificantFirst) {
        const woxTIFFHandle tiff(TIFFOpen(file.c_str(), "r"));
        uint32_t height = 0;
        uint32_t rowsPerStrip = 0;
        uint16_t fillOrder = FILLORDER_MSB2LSB;
        TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_FILLORDER, &fillOrder);
        leastSignificantFirst = fillOrder == FILLORDER_LSB2MSB;
        std::vector<Strip> strips;
        for (uint32_t number = 0; number < TIFFNumberOfStrips(tiff.get()); ++number) {
            Strip strip;
            strip.rows = std::min(rowsPerStrip, height - number * rowsPerStrip);
            strip.data.resize(TIFFRawStripSize(tiff.get(), number));
            TIFFReadRawStrip(tiff.get(), number, strip.data.data(), std::ssize(strip.data));
            strip.pixels.resize(strip.rows * ((width + 7) / 8));
            EXPECT_EQ(TIFFReadEncodedStrip(tiff.get(), number, strip.pixels.data(), std::ssize(strip.pixels)),
                      std::ssize(strip.pixels));
            strips.push_back(std::move(strip));
        }
        return strips;
    }

    /// Our pixels, where we decode the data.
    static std::optional<woxBytes> ours(woxByteSpan data, bool leastSignificantFirst, uint32_t width, uint32_t rows,
                                        uint64_t* group3Bits = nullptr, uint64_t enough = UINT64_MAX) {
        woxBytes pixels(rows * ((width + 7) / 8), 0x5A);
        if (!decodeG4Strip(data, leastSignificantFirst, width, rows, pixels, group3Bits, enough)) return std::nullopt;
        return pixels;
    }

    /// The code bits of the runs of one-dimensional Group 3 rows, counted pixel by pixel.
    static uint64_t group3RunBits(woxByteSpan pixels, uint32_t width) {
        const size_t rowSize = (width + 7) / 8;
        uint64_t bits = 0;
        for (size_t start = 0; start < pixels.size(); start += rowSize) {
            bool black = false;
            uint32_t run = 0;
            for (uint32_t x = 0; x < width; ++x) {
                if (((pixels[start + x / 8] >> (7 - x % 8) & 1) != 0) != black) {
                    bits += zioca::runCodeBits(black, run);
                    black = !black;
                    run = 0;
                }
                ++run;
            }
            bits += zioca::runCodeBits(black, run);
        }
        return bits;
    }
};

TEST_F(G4Decoding, DecodesOtherProducersStripsAsLibtiffDoes) {
    const std::string clouds = picture(kBilevel, "613x97");
    const std::string wide = picture(kBilevel, "2480x40");
    const Words files = {
        tiffcp(clouds, {"-c", "g4"}),
        tiffcp(clouds, {"-c", "g4", "-f", "lsb2msb"}),
        tiffcp(clouds, {"-c", "g4", "-r", "7"}),
        tiffcp(wide, {"-c", "g4"}),
    };
    for (const std::string& file : files) {
        uint32_t width = 0;
        bool leastSignificantFirst = false;
        for (const Strip& strip : stripsOf(file, width, leastSignificantFirst)) {
            uint64_t group3Bits = 0;
            const std::optional<woxBytes> pixels =
                ours(strip.data, leastSignificantFirst, width, strip.rows, &group3Bits);
            ASSERT_TRUE(pixels) << file;
            EXPECT_TRUE(*pixels == strip.pixels) << file;
            EXPECT_EQ(group3Bits, group3RunBits(strip.pixels, width)) << file;
        }
    }
}

TEST_F(G4Decoding, CountsTheGroup3CodeBitsOfTheRowsOnTheWay) {
    // Rows that start black, rows like the one above (the first like the white row before it) and long runs.
    std::mt19937 random(4);
    const auto noise = [&](int, int y) { return y % 5 != 0 && std::bernoulli_distribution(0.2)(random); };
    const auto bars = [](int x, int y) { return y > 0 && (x < 3000 || (x > 3100 && x < 4990)) && (y / 4) % 2 == 0; };
    const struct {
        const char* name;
        uint32_t width;
        Rows rows;
    } cases[] = {
        {"noise", 301, rowsOf(301, 40, noise)},
        {"bars", 5000, rowsOf(5000, 30, bars)},
    };
    for (const auto& [name, width, rows] : cases) {
        const auto height = static_cast<uint32_t>(rows.size());
        uint64_t bits = 0;
        const std::optional<woxBytes> pixels = ours(libtiffStrip(width, rows), false, width, height, &bits);
        ASSERT_TRUE(pixels) << name;
        const uint64_t all = group3RunBits(*pixels, width);
        EXPECT_EQ(bits, all) << name;

        // Asked for no more than half, it stops soon after.
        uint64_t half = 0;
        ASSERT_TRUE(ours(libtiffStrip(width, rows), false, width, height, &half, all / 2)) << name;
        EXPECT_GE(half, all / 2) << name;
        EXPECT_LT(half, all) << name;
    }
}

TEST_F(G4Decoding, DecodesWhatWeCode) {
    std::mt19937 random(9);
    for (const double share : {0.02, 0.3, 0.5}) {
        const Rows rows = rowsOf(1001, 23, [&](int, int) { return std::bernoulli_distribution(share)(random); });
        const std::optional<woxBytes> pixels = ours(ourStrip(1001, rows), false, 1001, 23);
        ASSERT_TRUE(pixels);
        for (size_t y = 0; y < rows.size(); ++y) {
            EXPECT_TRUE(std::ranges::equal(rows[y], std::span(*pixels).subspan(y * rows[y].size(), rows[y].size())));
        }
    }
}

TEST_F(G4Decoding, FillsRunsThatStartOrEndAtEveryBitOfAWord) {
    // Each row holds one black run; over the rows its ends take every position of two 64-pixel words and beyond.
    constexpr uint32_t kWidth = 200;
    const Rows rows = rowsOf(kWidth, 190, [](int x, int y) { return x >= y / 3 && x < 1 + y; });
    const std::optional<woxBytes> pixels = ours(libtiffStrip(kWidth, rows), false, kWidth, 190);
    ASSERT_TRUE(pixels);
    for (size_t y = 0; y < rows.size(); ++y) {
        EXPECT_TRUE(std::ranges::equal(rows[y], std::span(*pixels).subspan(y * rows[y].size(), rows[y].size())))
            << "row " << y;
    }
}

TEST_F(G4Decoding, LeavesAllButPlainCodingToLibtiff) {
    const Rows rows = rowsOf(64, 6, [](int x, int y) { return (x / 5 + y) % 3 == 0; });
    const woxBytes coded = ourStrip(64, rows);
    ASSERT_TRUE(ours(coded, false, 64, 6));
    const auto changed = [&](auto change) {
        woxBytes data = coded;
        change(data);
        return data;
    };
    const struct {
        const char* name;
        woxBytes data;
        uint32_t width;
        uint32_t rows;
    } cases[] = {
        {"cut inside a row", woxBytes(coded.begin(), coded.begin() + std::ssize(coded) / 2), 64, 6},
        {"a row more than the data hold", coded, 64, 7},
        {"rows of another width", coded, 65, 6},
        {"an end of line first", changed([](woxBytes& data) {
             data.insert(data.begin(), {0x00, 0x10});
         }),
         64, 6},
        {"the switch to uncompressed mode", changed([](woxBytes& data) { data.insert(data.begin(), 0x02); }), 64, 6},
        {"no data", {}, 64, 1},
    };
    for (const auto& [name, data, width, height] : cases) {
        EXPECT_FALSE(ours(data, false, width, height)) << name;
    }
}

}  // namespace
