#include "deplibs/wox/libimage/Converter/woxImgColorQuantizer.h"
#include "deplibs/wox/libimage/Converter/woxImgColorUtils.h"
#include "deplibs/wox/libimage/Converter/woxImgConverters.h"
#include "deplibs/wox/libimage/Converter/woxImgGrayscaleConverter.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgCxEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgDIBEncoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"
#include "tests/deplibs/wox/libimage/Kit/KitTestSupport.h"
#include "tests/support/AfpBuilder.h"

using namespace test;
using testing::StartsWith;

namespace {

class Converter : public ImageTest {
protected:
    /// The rows of the bitmap form, which those of the streaming form must equal.
    std::string convertedRows(woxImgConverter&& converter, const _woxImgDIB& dib) {
        const std::string rows(asText(converter.convert(&dib, &parameters)->pixels()));
        woxImgDIBDecoder decoder(dib.block());
        decoder.setDIBRef(&dib);
        woxImgDIBEncoder encoder(&stream);
        encoder.initialize(&parameters, decoder.getInfo());
        EXPECT_GE(converter.convert(&decoder, &encoder, &parameters), 0);
        EXPECT_TRUE(asText(stream.takeData()).ends_with(rows));
        return rows;
    }

    const std::string primaries = hex("FF0000 00FF00 0000FF FFFFFF");
};

TEST_F(Converter, Dithers) {
    using enum WOXIMG_DITHER;
    const struct {
        WOXIMG_DITHER method;
        int gray;
        int width;
        const char* rows;
    } kCases[] = {
        {FloydSteinberg, 128, 8, "55 AA"},
        {FloydSteinberg, 100, 4, "40"},
        {FloydSteinberg, 255, 10, "FFC0"},
        {Bayer, 0, 8, "00 00 00 00"},
        {Bayer, 128, 8, "AA 55 AA 55"},
        {Bayer, 241, 8, "FF FF FF FF"},
        {ClusteredDot, 0, 8, "00 00 00 00 00 00 00 00"},
        {ClusteredDot, 8, 8, "00 02 00 00 00 20 00 00"},
        {ClusteredDot, 255, 8, "FF FF FF FF FF FF FF FF"},
        {Default, 127, 8, "0F 0F 0F 0F F0 F0 F0 F0"},
    };
    for (const auto& [method, gray, width, rows] : kCases) {
        const auto height = static_cast<int>(hex(rows).size() / bytesPerRow(width, 1));
        const woxImgDIBPtr dib = bitmapOf(width, height, 8, std::string(width * height, static_cast<char>(gray)));
        parameters.set(WOXIMG_PARAM::DitherMethod, method);
        EXPECT_EQ(convertedRows(woxImg1BPPConverter(), *dib), hex(rows)) << rows;
    }
    EXPECT_EQ(rgbOf(*woxImg1BPPConverter().convert(bitmapOf(1, 1, 8, {}).get(), &parameters)), hex("FFFFFF"));
    EXPECT_THAT(imageErrorOf([&] { woxImg1BPPConverter().convert(scrambled(24).get(), &parameters); }),
                StartsWith("TIL034"));
}

TEST_F(Converter, DithersWideRowsAsItDoesNarrowOnes) {
    // An ordered pattern repeats every 8 pixels, so a wide row must dither as its 8-pixel slices do alone.
    constexpr int kWidth = 43, kHeight = 8, kSlice = 8;
    const auto levels = [](int x, int y) { return static_cast<uint8_t>((x * 37 + y * 91) % 256); };
    const auto ramp = [&](int left, int width) {
        woxImgDIBPtr dib = bitmapOf(width, kHeight, 8, {});
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < width; ++x) dib->row(y)[x] = levels(left + x, y);
        }
        return dib;
    };
    for (const WOXIMG_DITHER method : {WOXIMG_DITHER::Bayer, WOXIMG_DITHER::ClusteredDot}) {
        parameters.set(WOXIMG_PARAM::DitherMethod, method);
        const woxImgDIBPtr wide = ramp(0, kWidth);
        convertedRows(woxImg1BPPConverter(), *wide);
        const std::string dithered = rgbOf(*woxImg1BPPConverter().convert(wide.get(), &parameters));
        std::string expected(dithered.size(), '?');
        for (int left = 0; left < kWidth; left += kSlice) {
            const int width = std::min(kSlice, kWidth - left);
            const std::string slice = rgbOf(*woxImg1BPPConverter().convert(ramp(left, width).get(), &parameters));
            for (int y = 0; y < kHeight; ++y) {
                slice.copy(&expected[(y * kWidth + left) * 3], width * 3, y * width * 3);
            }
        }
        EXPECT_EQ(dithered, expected) << static_cast<int>(method);
    }
}

TEST_F(Converter, DithersPaletteIndexesAsTheirGreyLevels) {
    // Runs of one index over whole blocks of 64 and of 8 pixels, blocks that differ in one pixel, mixed pixels and a
    // row that ends inside a byte, over more rows than either pattern has.
    constexpr int kWide = 157, kHigh = 19;
    woxImgDIBPtr indexed = scrambled(8, kWide, kHigh);
    for (int y = 0; y < kHigh; ++y) {
        const std::span<uint8_t> row = indexed->row(y);
        std::fill_n(row.begin(), 64, static_cast<uint8_t>(y * 13));
        std::fill_n(row.begin() + 64, 64, static_cast<uint8_t>(y % 2 ? 255 : 0));
        row[64 + y * 3] = static_cast<uint8_t>(y * 29);
        std::fill_n(row.begin() + 128, 8, static_cast<uint8_t>(y + 100));
    }
    const woxImgPaletteSpan palette = indexed->palette();
    woxImgDIBPtr gray = bitmapOf(kWide, kHigh, 8, {});
    for (int y = 0; y < kHigh; ++y) {
        const wox::kit::Raster row = {
            .width = kWide, .height = 1, .bits = 8, .pixels = indexed->row(y).data(), .palette = palette};
        wox::kit::readGrayRow(row, 0, gray->row(y).data());
    }

    for (const WOXIMG_DITHER method :
         {WOXIMG_DITHER::Bayer, WOXIMG_DITHER::ClusteredDot, WOXIMG_DITHER::FloydSteinberg}) {
        parameters.set(WOXIMG_PARAM::DitherMethod, method);
        parameters.set(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
        const std::string expected(asText(woxImg1BPPConverter().convert(gray.get(), &parameters)->pixels()));
        woxImgDIBDecoder decoder(indexed->block());
        decoder.setParameters(&parameters);
        ASSERT_EQ(decoder.getDecodeBPS(), 8);
        woxImgDIBEncoder encoder(&stream);
        encoder.initialize(&parameters, decoder.getInfo());
        woxImg1BPPConverter converter;
        converter.readIndexesInto(palette);
        EXPECT_GE(converter.convert(&decoder, &encoder, &parameters), 0);
        EXPECT_TRUE(asText(stream.takeData()).ends_with(expected)) << static_cast<int>(method);
    }
}

TEST(GrayRows, UnpackIndexesOfEachDepthUpToTheLastPixel) {
    const struct {
        int bits, width;
        woxBytes packed;
        std::vector<uint8_t> indexes;
    } kCases[] = {
        {1, 21, {0xA6, 0x1D, 0xF7}, {1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
        {1, 3, {0x60}, {0, 1, 1}},
        {2, 6, {0x1B, 0x20}, {0, 1, 2, 3, 0, 2}},
        {4, 5, {0x12, 0x34, 0x5F}, {1, 2, 3, 4, 5}},
    };
    for (const auto& [bits, width, packed, indexes] : kCases) {
        // One index more than the row, which must stay as it was.
        std::vector<uint8_t> unpacked(indexes.size() + 1, 0xEE);
        wox::kit::unpackIndexes(packed.data(), width, bits, unpacked.data());
        EXPECT_EQ(std::vector<uint8_t>(unpacked.begin(), unpacked.end() - 1), indexes) << bits << " bits";
        EXPECT_EQ(unpacked.back(), 0xEE) << bits << " bits";
    }
}

TEST(GrayRows, GreyRunsOfOneIndexAsSinglePixels) {
    std::vector<_woxRGBQuad> palette(256);
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0};
    }
    // A run of one index, then a block that differs only in its last pixel, then mixed pixels and a tail.
    woxBytes indexes(37, 200);
    indexes[31] = 9;
    for (size_t x = 32; x < indexes.size(); ++x) indexes[x] = static_cast<uint8_t>(x * 11);
    const wox::kit::Raster row = {.width = 37, .height = 1, .bits = 8, .pixels = indexes.data(), .palette = palette};
    woxBytes gray(indexes.size()), expected(indexes.size());
    wox::kit::GrayRowReader(row).read(0, gray.data());
    for (size_t x = 0; x < indexes.size(); ++x) {
        const wox::kit::Raster pixel = {.width = 1, .height = 1, .bits = 8, .pixels = &indexes[x], .palette = palette};
        wox::kit::readGrayRow(pixel, 0, &expected[x]);
    }
    EXPECT_EQ(gray, expected);
}

TEST_F(Converter, KeepsFewColoursExactlyInAPalette) {
    const woxImgDIBPtr rgb = bitmapOf(4, 1, 24, primaries);
    const woxImgDIBPtr eightBits = woxImg8BPPConverter().convert(rgb.get(), &parameters);
    EXPECT_EQ(eightBits->bitCount(), 8);
    EXPECT_EQ(rgbOf(*eightBits), primaries);
    EXPECT_EQ(rgbOf(*woxImg4BPPConverter().convert(rgb.get(), &parameters)), primaries);
    EXPECT_EQ(rgbOf(*woxImg4BPPConverter().convert(eightBits.get(), &parameters)), primaries);
    EXPECT_EQ(convertedRows(woxImg4BPPConverter(), *rgb).size(), 2U);
    EXPECT_THROW(woxImg4BPPConverter().convert(scrambled(48).get(), &parameters), const char*);
}

TEST_F(Converter, ReducesAPhotographFaithfully) {
    const woxImgDIBPtr rose = bitmapOf(70, 46, 24, magick("rose: -depth 8 rgb:-"));
    EXPECT_GT(psnr(rgbOf(*woxImg8BPPConverter().convert(rose.get(), &parameters)), rgbOf(*rose)), 32);
    EXPECT_GT(psnr(rgbOf(*woxImg4BPPConverter().convert(rose.get(), &parameters)), rgbOf(*rose)), 20);
}

TEST_F(Converter, TurnsDeepPixelsIntoRgb) {
    EXPECT_EQ(convertedRows(woxImg24BPPConverter(), *bitmapOf(2, 1, 32, hex("00FFFF00 000000FF"))),
              hex("FF0000 000000"));
    EXPECT_EQ(convertedRows(woxImg24BPPConverter(), *bitmapOf(1, 1, 48, hex("0102 0304 0506"))), hex("020406"));
    EXPECT_EQ(woxImg24BPPConverter().convert(scrambled(8).get(), &parameters), nullptr);
}

TEST_F(Converter, GivesGrayLevelsUnderARisingPalette) {
    const woxImgDIBPtr rgb = bitmapOf(4, 1, 24, primaries);
    const woxImgDIBPtr fourBits = woxImg4BPPConverter().convert(rgb.get(), &parameters);
    const woxImgDIBPtr eightBits = woxImg8BPPConverter().convert(rgb.get(), &parameters);
    const woxImgGrayscaleConverter converter(&parameters);
    for (const int photometric : {0, 1}) {
        parameters.set(WOXIMG_PARAM::Photometric, photometric);
        for (const _woxImgDIB* source : {rgb.get(), fourBits.get(), eightBits.get()}) {
            const woxImgDIBPtr gray = converter.convert(source);
            EXPECT_THAT(gray->pixels(), testing::ElementsAre(77, 150, 28, 255));
            EXPECT_EQ(magick("png:- gray:-", encodeWith(woxImgCxEncoder(&stream), *gray)), asText(gray->pixels()));
        }
    }
    EXPECT_EQ(asText(converter.convert(bitmapOf(2, 1, 1, hex("40")).get())->pixels()), hex("00 FF"));

    parameters.set(WOXIMG_PARAM::FillDataWithGrayscaleValue, false);
    const woxImgDIBPtr kept = converter.convert(eightBits.get());
    EXPECT_EQ(asText(kept->pixels()), asText(eightBits->pixels()));
    EXPECT_EQ(rgbOf(*kept), hex("4D4D4D 969696 1C1C1C FFFFFF"));
    // CMYK and 16-bit samples give the grey of their RGB.
    EXPECT_THAT(converter.convert(bitmapOf(3, 1, 32, hex("00FFFF00 000000FF 00000000")).get())->pixels(),
                testing::ElementsAre(77, 0, 255));
    EXPECT_THAT(converter.convert(bitmapOf(1, 1, 48, hex("00FF 0000 0000")).get())->pixels(), testing::ElementsAre(77));
}

TEST_F(Converter, LeavesDebugFilesAtTheMostDetailedLevel) {
    log.setLogLevel(WOXIMG_LOGLEVEL::Debug);
    woxImg8BPPConverter().convert(bitmapOf(4, 1, 24, primaries).get(), &parameters);
    EXPECT_EQ(rgbSeenIn("png", readFile(dir / "8bpp.cximg.png")), primaries);
    EXPECT_EQ(readFile(dir / "8bpp.dib").size(), 1068U);
}

TEST(Quantizer, MergesLeavesByTheirPixelCounts) {
    woxImgColorQuantizer quantizer(1, 4);
    EXPECT_FALSE(quantizer.processImage(scrambled(32).get()));
    EXPECT_TRUE(quantizer.processImage(bitmapOf(4, 1, 24, hex("F00000 F80000 F40000 000040")).get()));
    EXPECT_EQ(quantizer.getColorCount(), 2U);
    woxImgPalette palette(1);
    quantizer.setColorTable(palette);
    EXPECT_EQ(palette[0], (_woxRGBQuad{.blue = 16, .red = 183}));
}

TEST(Quantizer, KeepsAHugeWhiteImageWhite) {
    woxImgColorQuantizer quantizer(16, 4);
    quantizer.processImage(bitmapOf(5000, 4000, 8, {}).get());
    woxImgPalette palette(1);
    quantizer.setColorTable(palette);
    EXPECT_EQ(palette[0], _woxRGBQuad::gray(255));
}

TEST(Threshold, CutsAtAShareOfFullBrightness) {
    const woxImgDIBPtr dib = bitmapOf(4, 1, 24, hex("7F7F7F 808080 FF0000 0000FF"));
    EXPECT_EQ(asText(woxImgColorUtils::threshold(dib.get(), 50)->pixels()), hex("4F"));
    EXPECT_EQ(rgbOf(*woxImgColorUtils::threshold(dib.get(), 20)), hex("FFFFFF FFFFFF FFFFFF 000000"));
    EXPECT_EQ(woxImgColorUtils::threshold(dib.get(), 0), nullptr);
    EXPECT_EQ(woxImgColorUtils::threshold(dib.get(), 101), nullptr);
}

TEST(Threshold, AdaptsToUnevenLighting) {
    // The ink at the right edge is lighter than the paper at the left, so no single level would do.
    const auto isInk = [](int x, int y) { return (x + y) % 2 == 0; };
    const woxImgDIBPtr page = bitmapOf(500, 70, 8, {});
    for (int y = 0; y < page->height(); ++y) {
        for (int x = 0; x < page->width(); ++x)
            page->row(y)[x] = static_cast<uint8_t>((isInk(x, y) ? 10 : 110) + x / 4);
    }
    const woxImgDIBPtr result = woxImgColorUtils::adaptiveThreshold(page.get());
    int wrong = 0;
    for (int y = 0; y < page->height(); ++y) {
        for (int x = 0; x < page->width(); ++x)
            wrong += woxImgDIBUtils::getPixelIndex(result.get(), x, y) == isInk(x, y);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rgbOf(*woxImgColorUtils::adaptiveThreshold(bitmapOf(1, 1, 8, {}).get())), hex("FFFFFF"));
}

}  // namespace
