#include <random>

#include "deplibs/wox/libimage/Decoder/woxImgCxDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgCxEncoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/Kit/CxImageDIB.h"
#include "tests/deplibs/wox/libimage/Kit/KitTestSupport.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Process.h"

using namespace test;
using testing::StartsWith;
using Type = WOXIMG_IMGTYPE;

namespace {

using KitDecoder = ImageTest;
using KitEncoder = ImageTest;
using DibDecoder = ImageTest;

constexpr std::pair<Type, const char*> kFormats[] = {
    {Type::Bmp, "bmp"}, {Type::Png, "png"}, {Type::Gif, "gif"}, {Type::Pcx, "pcx"}};

const _woxImgDIB& decoded(woxImgDecoder& decoder) {
    decoder.decode(nullptr);
    return *decoder.getDIBBuffer();
}

std::string fileOf(const std::string& format, int bits, const std::string& options = {}) {
    return magick("ppm:- " + options + " " + format + ":-", ppmOf(*scrambled(bits)));
}

TEST_F(KitDecoder, SeesThePixelsThatImageMagickSees) {
    const struct {
        const char* format;
        int sourceBits;
        const char* options;
        int bits;
    } kCases[] = {
        {"bmp", 1, "-type bilevel", 1},
        {"bmp", 4, "-type palette", 4},
        {"bmp", 8, "-type palette -compress none", 8},
        {"bmp", 8, "-type palette -compress rle", 8},
        {"bmp", 24, "", 24},
        {"bmp", 24, "-alpha on", 24},
        {"bmp2", 4, "-type palette", 4},
        {"bmp3", 24, "", 24},
        {"png", 1, "", 1},
        {"png", 4, "-colors 4", 4},
        {"png", 4, "-colors 12 -interlace png", 4},
        {"png", 8, "", 8},
        {"png", 24, "-colorspace gray", 8},
        {"png", 24, "-interlace png", 24},
        {"png48", 24, "", 24},
        {"gif", 1, "", 8},
        {"gif", 8, "-interlace gif", 8},
        {"pcx", 8, "-type palette", 8},
        {"pcx", 24, "", 24},
    };
    for (const auto& [format, sourceBits, options, bits] : kCases) {
        SCOPED_TRACE(std::string(format) + " " + std::to_string(sourceBits) + " " + options);
        const std::string file = fileOf(format, sourceBits, options);
        woxImgCxDecoder decoder(asBytes(file), Type::Unknown);
        EXPECT_EQ(decoder.getInfo()->bitsPerPixel, bits);
        EXPECT_TRUE(rgbOf(decoded(decoder)) == rgbSeenIn(std::string_view(format, 3), file));
    }
}

TEST_F(KitDecoder, ReadsPcxOfOneAndFourBitsAsGhostscriptWritesIt) {
    for (const std::string device : {"pcxmono", "pcx16"}) {
        const std::string file =
            outputOf({"gs", "-q", "-sDEVICE=" + device, "-g2x1", "-o", "-", "-"}, "0 0 0.9 1 rectfill showpage");
        woxImgCxDecoder decoder(asBytes(file), Type::Pcx);
        EXPECT_EQ(rgbOf(decoded(decoder)), hex("000000 FFFFFF")) << device;
    }
}

TEST_F(KitDecoder, KeepsTheColoursOfAOneBitImage) {
    const woxImgDIBPtr dib = bitmapOf(2, 1, 1, hex("40"));
    dib->setPalette(woxImgPalette{{.red = 255}, {.blue = 255}});
    const std::string file = encodeWith(woxImgCxEncoder(&stream), *dib);
    woxImgCxDecoder decoder(asBytes(file), Type::Png);
    EXPECT_EQ(rgbOf(decoded(decoder)), hex("FF0000 0000FF"));
}

TEST_F(KitDecoder, WidensSixteenBitBmp) {
    const std::string file = fileOf("bmp", 24, "-define bmp:subtype=RGB565");
    woxImgCxDecoder decoder(asBytes(file), Type::Bmp);
    EXPECT_GT(psnr(rgbOf(decoded(decoder)), rgbSeenIn("bmp", file)), 45);
}

TEST_F(KitDecoder, ReadsFourBitRunsLiteralsAndJumps) {
    std::string file = encodeWith(woxImgCxEncoder(&stream, Type::Bmp), *bitmapOf(5, 2, 4, {}));
    file[30] = 2;
    file = file.substr(0, 118) + hex("0002 0100 0412 0000  0003 3450 0267 0001");
    woxImgCxDecoder decoder(asBytes(file), Type::Bmp);
    EXPECT_EQ(asText(decoded(decoder).pixels()), hex("345670 012120"));
}

TEST_F(KitDecoder, GivesGifFramesAsPages) {
    const std::string file = magick("-size 2x2 xc:red ( xc:lime -transparent lime ) -size 3x1 xc:blue gif:-");
    woxImgCxDecoder decoder(asBytes(file), Type::Gif);
    EXPECT_EQ(decoder.getInfo()->compression, WOXIMG_COMPRESSION::Lzw);
    EXPECT_TRUE(decoder.doesPageExist(2));
    EXPECT_FALSE(decoder.doesPageExist(3));

    decoder.setPageNumber(1);
    EXPECT_EQ(decoder.getInfo()->transparencyType, WOXIMG_TRANSPARENCY_TYPE::Binary);
    decoder.decode(nullptr);
    EXPECT_EQ(asText(decoder.getMaskDIBBuffer()->pixels()), hex("00 00"));

    decoder.setPageNumber(2);
    EXPECT_EQ(rgbOf(decoded(decoder)), hex("0000FF 0000FF 0000FF"));
    EXPECT_EQ(decoder.getMaskDIBBuffer(), nullptr);
    EXPECT_THAT(imageErrorOf([&] { decoder.setPageNumber(3); }), StartsWith("TIL017"));
}

TEST_F(KitDecoder, TurnsAlphaIntoAMaskAndKeepsThePalette) {
    const std::string file =
        magick("-size 2x2 -depth 8 rgba:- -define png:color-type=4 png:-", hex("101010FF 2020207F 30303000 40404080"));
    woxImgCxDecoder decoder(asBytes(file), Type::Png);
    ASSERT_TRUE(decoder.hasMask());
    EXPECT_EQ(decoder.getMaskInfo()->colorCount, 2);
    EXPECT_EQ(decoder.getColorTableSize(), 256);
    EXPECT_EQ(rgbOf(decoded(decoder)), hex("101010 202020 303030 404040"));
    EXPECT_EQ(rgbOf(*decoder.getMaskDIBBuffer()), hex("FFFFFF 000000 000000 FFFFFF"));
}

TEST_F(KitDecoder, RefusesCutDataAndSurvivesDamage) {
    std::mt19937 random(1);
    for (const auto& [type, format] : kFormats) {
        for (const int bits : {1, 4, 8, 24}) {
            const std::string file = fileOf(format, bits, bits < 24 ? "-type palette" : "");
            const auto errorOf = [kind = type](const std::string& data) {
                return imageErrorOf([&] { woxImgCxDecoder(asBytes(data), kind).decode(nullptr); });
            };
            EXPECT_THAT(errorOf(file.substr(0, file.size() / 2)), StartsWith("TIL017")) << format << bits;
            for (int round = 0; round < 100; ++round) {
                std::string damaged = file;
                damaged[random() % std::min<size_t>(file.size(), round % 2 ? 70 : 700)] ^= 1 << random() % 7;
                EXPECT_THAT(errorOf(damaged), testing::AnyOf("", StartsWith("TIL017"), StartsWith("TIL021")));
            }
        }
    }
}

TEST_F(KitDecoder, RefusesASizeThatNoBitmapCanHave) {
    std::string file = fileOf("bmp", 24);
    file.replace(18, 8, hex("00001000 00001000"));
    EXPECT_THAT(imageErrorOf([&] { woxImgCxDecoder(asBytes(file), Type::Bmp); }), StartsWith("TIL021"));
}

TEST_F(KitDecoder, DetectsAndOpensFiles) {
    for (const auto& [type, format] : kFormats) {
        const std::string path = dir.write("image", fileOf(format, 24));
        EXPECT_EQ(woxImgCxDecoder::getFormat(path.c_str()), type);
        EXPECT_EQ(woxImgCxDecoder(path.c_str(), type).getInfo()->width, kWidth);
    }
    EXPECT_EQ(woxImgCxDecoder::getFormat(dir.write("dib", asText(scrambled(8)->block())).c_str()), Type::Dib);
    EXPECT_EQ(woxImgCxDecoder::getFormat(dir.write("text", "\n" + std::string(200, 'a')).c_str()), Type::Unknown);
    EXPECT_THAT(imageErrorOf([&] { woxImgCxDecoder((dir / "none").c_str(), Type::Png); }), StartsWith("TIL018"));
}

TEST_F(KitEncoder, WritesFilesThatImageMagickAndOurDecoderReadBack) {
    parameters.set(WOXIMG_PARAM::SwapRgbToBgr, true);
    for (const auto& [type, format] : kFormats) {
        for (const int bits : {1, 4, 8, 24, 32, 48}) {
            SCOPED_TRACE(format + std::to_string(bits));
            const woxImgDIBPtr dib = scrambled(bits, kWidth, 6);  // Few enough colours for GIF.
            const std::string file = encodeWith(woxImgCxEncoder(&stream, type), *dib);
            // ImageMagick shows every 1-bit PCX file as a negative, whatever its palette says; netpbm does not.
            const bool negative = type == Type::Pcx && bits == 1;
            EXPECT_TRUE(rgbSeenIn(format, file, negative ? "-negate" : "") == rgbOf(*dib));
            if (type == Type::Pcx) {
                EXPECT_TRUE(test::outputOf({"pcxtoppm"}, file) == ppmOf(*dib));
            }

            woxImgCxDecoder decoder(asBytes(file), type);
            EXPECT_TRUE(rgbOf(decoded(decoder)) == rgbOf(*dib));
            EXPECT_EQ(decoder.getInfo()->yResolution, type == Type::Gif ? 300 : 100);
        }
    }
}

/// Rows as a drawn page has them: blank rows, and strokes that go on from the row above with a few bytes changed,
/// so that both ways of coding a row and every borrow between bytes are used.
woxImgDIBPtr drawn(int bits, bool grey) {
    std::mt19937 random(bits);
    const auto next = [&] { return static_cast<uint8_t>(random()); };
    woxImgDIBPtr dib = bitmapOf(203, 40, bits, {});
    if (!grey && bits <= 8) {
        woxImgPalette palette(dib->palette().size());
        for (_woxRGBQuad& color : palette) color = {next(), next(), next(), 0};
        dib->setPalette(palette);
    }
    for (int y = 4; y < dib->height() - 4; ++y) {
        const std::span<uint8_t> row = dib->row(y);
        if (y % 12 == 4) {
            std::ranges::generate(row, next);
        } else {
            std::ranges::copy(dib->row(y - 1), row.begin());
            for (int change = 0; change < 3; ++change) row[next() % row.size()] = next();
        }
    }
    return dib;
}

TEST_F(KitEncoder, WritesPngOfEveryKindWithThePixelsDrawn) {
    constexpr uint8_t kGrey = 0, kRgb = 2, kPalette = 3;
    const struct {
        int bits;
        bool grey;
        uint8_t colorType;
    } kCases[] = {{1, true, kGrey},     {4, true, kGrey},     {8, true, kGrey}, {1, false, kPalette},
                  {4, false, kPalette}, {8, false, kPalette}, {24, false, kRgb}};
    parameters.set(WOXIMG_PARAM::SwapRgbToBgr, true);
    for (const auto& [bits, grey, colorType] : kCases) {
        SCOPED_TRACE(std::to_string(bits) + (grey ? " grey" : ""));
        const woxImgDIBPtr dib = drawn(bits, grey);
        const std::string file = encodeWith(woxImgCxEncoder(&stream, Type::Png), *dib);
        constexpr size_t kColorTypeAt = 25;
        ASSERT_GT(file.size(), kColorTypeAt);
        EXPECT_EQ(static_cast<uint8_t>(file[kColorTypeAt]), colorType);
        EXPECT_TRUE(rgbSeenIn("png", file) == rgbOf(*dib));
        woxImgCxDecoder decoder(asBytes(file), Type::Png);
        EXPECT_TRUE(rgbOf(decoded(decoder)) == rgbOf(*dib));
    }
}

TEST_F(KitEncoder, WritesTheColoursOfOneBitPcxWhereNetpbmSeesThem) {
    for (const woxImgPalette& palette : {woxImgPalette{{0, 0, 255, 0}, {255, 0, 0, 0}},  // red and blue
                                         woxImgPalette{{255, 255, 255, 0}, {0, 0, 0, 0}}}) {
        const woxImgDIBPtr dib = bitmapOf(10, 2, 1, hex("A5C0 0F40"));
        dib->setPalette(palette);
        const std::string file = encodeWith(woxImgCxEncoder(&stream, Type::Pcx), *dib);
        EXPECT_TRUE(test::outputOf({"pcxtoppm"}, file) == ppmOf(*dib));
    }
}

TEST_F(KitEncoder, TakesPixelsAsBlueFirstByDefaultAndLeavesTheBitmapAlone) {
    const woxImgDIBPtr dib = bitmapOf(1, 2, 24, hex("FF0000 00FF00"));
    const std::string before(asText(dib->block()));
    EXPECT_EQ(rgbSeenIn("png", encodeWith(woxImgCxEncoder(&stream), *dib)), hex("0000FF 00FF00"));
    EXPECT_EQ(asText(dib->block()), before);
}

TEST_F(KitEncoder, ReportsFailures) {
    FullStream full;
    EXPECT_EQ(imageErrorOf([&] { encodeWith(woxImgCxEncoder(&full), *scrambled(8)); }),
              "TIL039: Error while writing file (full)");
    EXPECT_THAT(imageErrorOf([&] { encodeWith(woxImgCxEncoder(&stream, Type::Raw), *scrambled(8)); }),
                StartsWith("TIL017"));
}

TEST_F(DibDecoder, DeliversRowsAsStoredOrAsRgb) {
    const woxImgDIBPtr bilevel = bitmapOf(10, 1, 1, hex("A500"));
    woxImgDIBDecoder rows(bilevel->block());
    rows.setPageNumber(0);
    woxBytes row(rows.getScanLineSize());
    EXPECT_EQ(rows.readNextLine(row), woxImgRowStatus::Delivered);
    EXPECT_EQ(asText(row), hex("A53F"));
    EXPECT_EQ(rows.readNextLine(row), woxImgRowStatus::End);
    EXPECT_EQ(rows.getInfo()->xResolution, 200);

    parameters.set(WOXIMG_PARAM::DecodePaletteAsRgb, true);
    parameters.set(WOXIMG_PARAM::ConvertCmykToRgb, true);
    for (const int bits : {1, 4, 8, 24, 32}) {
        const woxImgDIBPtr dib = scrambled(bits);
        woxImgDIBDecoder decoder(dib->block());
        decoder.decode(&parameters);
        EXPECT_TRUE(asText(decoder.getDIBBuffer()->pixels()) == rgbOf(*dib)) << bits;
        EXPECT_TRUE(asText(decoder.getEncodedData()) == asText(dib->pixels())) << bits;
    }
}

TEST_F(DibDecoder, RefusesShortDataAndImpossibleSizes) {
    std::string block(asText(scrambled(8)->block()));
    const auto errorOf = [](std::string_view data) {
        return imageErrorOf([&] { woxImgDIBDecoder(asBytes(data)).decode(nullptr); });
    };
    EXPECT_EQ(errorOf(block.substr(0, 39)), "TIL055: Insufficient data read from \"\". ExpectedBytes=40 ReadBytes=-1");
    EXPECT_THAT(errorOf(block.substr(0, 100)), testing::HasSubstr("ExpectedBytes=1024"));
    EXPECT_THAT(errorOf(block.substr(0, block.size() - 1)), testing::HasSubstr("ExpectedBytes=37"));
    EXPECT_THAT(errorOf(block.replace(8, 4, hex("FFFFFFFF"))), StartsWith("TIL021"));
}

TEST(KitDibFormat, ReadsCmykAndNegativeHeightsAndItsOwnOutput) {
    using wox::kit::CxImageDIB;
    std::string block(asText(bitmapOf(1, 2, 32, hex("000000FF 00FFFF00"))->block()));
    block.replace(8, 4, hex("FEFFFFFF"));
    EXPECT_EQ(CxImageDIB::probe(asBytes(block)).height, 2);
    EXPECT_EQ(rgbOf(*CxImageDIB::Decode(asBytes(block)).releaseBitmap()), hex("FF0000 000000"));

    const woxImgDIBPtr dib = scrambled(4);
    EXPECT_EQ(rgbOf(*CxImageDIB::Decode(CxImageDIB::Encode(wox::kit::rasterOf(*dib))).releaseBitmap()), rgbOf(*dib));
}

}  // namespace
