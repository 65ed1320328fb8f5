#include "deplibs/wox/libimage/Decoder/woxImgRawDataDecoder.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/deplibs/wox/libimage/Tiff/TiffFixture.h"

namespace {

using TiffDecoder = TiffFixture;

const Words kAlpha = {"(",      "-size", "37x29",    "gradient:",   ")",
                      "-alpha", "off",   "-compose", "CopyOpacity", "-composite"};

std::string rowsOf(woxImgDecoder& decoder) {
    std::string rows;
    woxBytes row(decoder.getScanLineSize());
    while (decoder.readNextLine(row) == woxImgRowStatus::Delivered) rows += asText(row);
    return rows;
}

TEST_F(TiffDecoder, DecodesEveryDepthAndCompressionToImageMagicksPixels) {
    const std::vector<Words> anyDepth = {
        {"-c", "none"}, {"-c", "lzw", "-r", "7"}, {"-c", "packbits", "-B"}, {"-c", "zip", "-8"}};
    const std::vector<Words> fax = {
        {"-c", "g3:1d"}, {"-c", "g3:2d:fill", "-r", "1"}, {"-c", "g4", "-f", "lsb2msb", "-r", "7"}};
    const std::vector<Words> differenced = {{"-c", "lzw:2"}};
    const std::pair<Words, std::vector<Words>> kinds[] = {
        {kBilevel + Words{"-define", "quantum:polarity=min-is-white"}, fax},
        {kBilevel + Words{"-define", "quantum:polarity=min-is-black"}, fax},
        {{"-colors", "2", "-type", "Palette", "-depth", "1"}, {}},
        {{"-colorspace", "Gray", "-depth", "4"}, {}},
        {kPalette4, {}},
        {kPalette, {}},
        {kGray, differenced},
        {kRgb, differenced},
        {kAlpha + Words{"-depth", "8"}, differenced},
        // Samples of 16 bits whose high bytes are the levels of 8.
        {kGray + Words{"-depth", "16"}, differenced},
        {kRgb + Words{"-depth", "16"}, differenced},
        {kAlpha + Words{"-depth", "8", "-depth", "16"}, {}},
    };
    for (auto [kind, codings] : kinds) {
        const std::string source = picture(kind);
        const std::string expected = rgbOf(source);
        codings.insert(codings.end(), anyDepth.begin(), anyDepth.end());
        for (const Words& coding : codings) {
            SCOPED_TRACE(testing::PrintToString(kind + coding));
            const std::string file = test::readFile(tiffcp(source, coding));
            woxImgTIFFDecoder decoder(asBytes(file));
            decoder.decode(&parameters);
            EXPECT_TRUE(rgbOf(*decoder.getDIBBuffer()) == expected);
            EXPECT_TRUE(rowsOf(decoder) == asText(decoder.getDIBBuffer()->pixels()));
        }
    }
}

TEST_F(TiffDecoder, SplitsAlphaOffIntoTheMask) {
    for (const Words& kind : {Words{"-depth", "8"}, kGray, kCmyk}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        const std::string file = tiffcp(picture(kAlpha + kind), {"-r", "7"});
        woxImgTIFFDecoder decoder(file.c_str());
        ASSERT_TRUE(decoder.hasMask());
        EXPECT_EQ(decoder.getInfo()->transparencyType, WOXIMG_TRANSPARENCY_TYPE::Mask);
        EXPECT_EQ(decoder.getMaskInfo()->bitsPerPixel, 8);
        decoder.decode(&parameters);
        EXPECT_TRUE(asText(decoder.getMaskDIBBuffer()->pixels()) ==
                    test::outputOf({"convert", file, "-alpha", "extract", "-depth", "8", "gray:-"}));
    }
}

TEST_F(TiffDecoder, ConvertsPaletteAndCmykToRgbOnlyWhenAsked) {
    const std::string cmyk = picture(kCmyk);
    EXPECT_TRUE(asText(decoded(cmyk)->pixels()) == test::outputOf({"convert", cmyk, "cmyk:-"}));

    parameters.set(WOXIMG_PARAM::DecodePaletteAsRgb, true);
    EXPECT_LT(meanDifference(rgbOf(*decoded(cmyk, &parameters)), rgbOf(cmyk, {"-colorspace", "sRGB"})), 1);

    const std::string source = picture(kPalette4);
    const std::string mirrored = tiffcp(source, {"-r", "7"});
    test::outputOf({"tiffset", "-s", "274", "3", mirrored});
    const woxImgDIBPtr dib = decoded(mirrored, &parameters);
    EXPECT_EQ(dib->bitCount(), 24);
    EXPECT_TRUE(rgbOf(*dib) == rgbOf(source));
}

TEST_F(TiffDecoder, DecodesTiles) {
    parameters.set(WOXIMG_PARAM::DecodePaletteAsRgb, true);
    for (const Words& kind : {kBilevel, kPalette, kAlpha + Words{"-depth", "8"}}) {
        const std::string source = picture(kind);
        woxImgTIFFDecoder decoder(tiffcp(source, {"-t", "-w", "16", "-l", "16", "-c", "lzw"}).c_str());
        const _woxImgInfo& info = *decoder.getInfo();
        EXPECT_EQ(std::tie(info.tileCount, info.tilesAcross, info.tilesDown, info.edgeTileWidth, info.edgeTileHeight),
                  std::tuple(6, 3, 2, 5, 13));
        decoder.decodeTileImage(&parameters, 1);
        EXPECT_TRUE(rgbOf(*decoder.getDIBBufferForTile(1)) == rgbOf(source, {"-crop", "16x16+16+0"}));
        EXPECT_TRUE(decoder.getEncodedData().empty());
        EXPECT_THAT(errorOf([&] { decoder.decodeTileImage(&parameters, 6); }), StartsWith("TIL020"));
    }
}

TEST_F(TiffDecoder, DecodesSubsampledYCbCrAndFourSampleRgb) {
    const uint8_t block[] = {0, 255, 255, 0, 128, 128};
    const woxBytes yCbCr = handMadeTiff(
        block, {{256, {2}}, {257, {2}}, {258, {8}}, {262, {6}}, {273, {kDataOffset}}, {277, {3}}, {279, {6}}});
    EXPECT_THAT(decoded(woxImgTIFFDecoder(yCbCr))->pixels(),
                testing::ElementsAre(0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0));

    const uint8_t pixels[] = {1, 2, 3, 0, 4, 5, 6, 0};
    const woxBytes rgbx = handMadeTiff(
        pixels, {{256, {2}}, {257, {1}}, {258, {8}}, {262, {2}}, {273, {kDataOffset}}, {277, {4}}, {279, {8}}});
    EXPECT_FALSE(woxImgTIFFDecoder(rgbx).hasMask());
    EXPECT_THAT(decoded(woxImgTIFFDecoder(rgbx))->pixels(), testing::ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(TiffDecoder, FindsTheResolution) {
    const auto resolutionOf = [](const std::string& file) {
        const _woxImgInfo info = *woxImgTIFFDecoder(file.c_str()).getInfo();
        return std::pair(info.xResolution, info.yResolution);
    };
    EXPECT_EQ(resolutionOf(picture({"-units", "PixelsPerInch", "-density", "204x98"})), std::pair(204, 98));
    // To the nearest dot: 118.11 dots per centimetre are 300 per inch.
    EXPECT_EQ(resolutionOf(picture({"-units", "PixelsPerCentimeter", "-density", "118.11"})), std::pair(300, 300));

    const woxBytes data(4);
    const std::string bare = dir.write(
        "bare.tif",
        asText(handMadeTiff(data, {{256, {1728}}, {257, {2200}}, {259, {4}}, {273, {kDataOffset}}, {279, {4}}})));
    EXPECT_EQ(resolutionOf(bare), std::pair(209, 209));
    static constexpr int kListed[] = {100, 600, 300};
    woxImgProcessor::setInputResolutionsRef(kListed);
    woxImgProcessor::setInputResolutionsCount(3);
    EXPECT_EQ(resolutionOf(bare), std::pair(600, 600));
    woxImgProcessor::setInputResolutionsRef(nullptr);
}

TEST_F(TiffDecoder, MovesBetweenPages) {
    const Words pages = {picture(kAlpha + Words{"-depth", "8"}), picture(kGray, "9x5"), picture(kBilevel, "50x3")};
    for (const char* format : {"-L", "-B", "-8"}) {
        const std::string file = newPath();
        test::outputOf(Words{"tiffcp", format} + pages + Words{file});
        woxImgTIFFDecoder decoder(file.c_str());
        EXPECT_EQ(decoder.getPageCount(), 3);
        for (const int page : {2, 0, 1}) {
            decoder.setPageNumber(page);
            EXPECT_TRUE(decoder.doesPageExist(2));
            EXPECT_FALSE(decoder.doesPageExist(3));
            decoder.decode(&parameters);
            EXPECT_EQ(decoder.hasMask(), page == 0);
            EXPECT_EQ(decoder.getMaskDIBBuffer() != nullptr, page == 0);
            EXPECT_TRUE(rgbOf(*decoder.getDIBBuffer()) == rgbOf(pages[page]));
        }
        EXPECT_THAT(errorOf([&] { decoder.setPageNumber(5); }), HasSubstr("TIFFSetDirectory failed"));
        EXPECT_THAT(errorOf([&] { decoder.decode(&parameters); }), StartsWith("TIL046"));
    }
}

TEST_F(TiffDecoder, SaysWhyItCannotDecode) {
    const woxBytes data(64);
    const auto page = [&](uint32_t size, uint32_t bits, uint32_t compression, uint32_t photometric, uint32_t samples) {
        return std::string(asText(handMadeTiff(data, {{256, {size}},
                                                      {257, {size}},
                                                      {258, {bits}},
                                                      {259, {compression}},
                                                      {262, {photometric}},
                                                      {273, {kDataOffset}},
                                                      {277, {samples}},
                                                      {279, {64}}})));
    };
    const std::pair<std::string, const char*> cases[] = {
        {"", "TIL012"},
        {"no TIFF at all", "TIL020"},
        {page(2, 8, 5, 1, 1), "TIL020"},
        {page(1'000'000, 8, 5, 1, 1), "TIL021"},
        {page(20'000, 8, 1, 1, 1), "TIL021"},
        {page(60'000, 1, 4, 0, 1), "TIL021"},
        {page(2, 8, 19, 1, 1), "TIL038"},
        {page(2, 32, 1, 1, 1), "TIL052"},
        {page(2, 2, 1, 5, 4), "TIL052"},
        {page(2, 1, 1, 4, 1), "TIL053"},
        {test::readFile(tiffcp(picture(kRgb), {"-p", "separate"})), "TIL057"},
    };
    for (const auto& [file, code] : cases) {
        EXPECT_THAT(errorOf([&] { decoded(woxImgTIFFDecoder(asBytes(file))); }), StartsWith(code));
    }
}

TEST_F(TiffDecoder, SurvivesDamageToAnyByteOfTheDirectory) {
    const std::string rgb = picture(kRgb);
    for (const std::string& path :
         {tiffcp(picture(kBilevel), {"-c", "g3:2d", "-r", "8"}), tiffcp(rgb, {"-c", "jpeg", "-r", "16"}),
          tiffcp(picture(kAlpha + kGray), {"-c", "lzw", "-t", "-w", "16", "-l", "16"})}) {
        std::string file = test::readFile(path);
        int refused = 0;
        for (size_t at = *readLittleEndian<uint32_t>(asBytes(file), 4); at < file.size(); ++at) {
            file[at] ^= 0x11;
            refused += "no error" != errorOf([&] {
                           woxImgTIFFDecoder decoder(asBytes(file));
                           const _woxImgInfo& info = *decoder.getInfo();
                           decoder.getEncodedData();
                           if (std::max({info.width, info.height, info.tileWidth, info.tileHeight}) > 100'000) return;
                           info.tiled ? decoder.decodeTileImage(&parameters, 0) : decoder.decode(&parameters);
                       });
            file[at] ^= 0x11;
        }
        EXPECT_GT(refused, 0);
    }
}

TEST_F(TiffDecoder, DecodesTheBareDataThatItHandsOut) {
    const std::pair<Words, Words> cases[] = {{kBilevel, {"-c", "g3:2d"}},
                                             {kBilevel, {"-c", "g4", "-f", "lsb2msb"}},
                                             {kPalette, {"-c", "lzw"}},
                                             {{"-colors", "2", "-type", "Palette", "-depth", "1"}, {"-c", "none"}},
                                             {kRgb, {"-c", "lzw:2"}}};
    for (const auto& [kind, coding] : cases) {
        SCOPED_TRACE(testing::PrintToString(coding));
        const std::string source = picture(kind);
        woxImgTIFFDecoder page(tiffcp(source, coding).c_str());
        const woxBytes data = page.getEncodedData();
        EXPECT_EQ(page.getInfo()->fillOrder, WOXIMG_FILLORDER::MsbFirst);
        EXPECT_EQ(page.getEncodedData(), data);
        EXPECT_TRUE(rgbOf(*decoded(woxImgTIFFDecoder(*page.getInfo(), data, page.getColorTable()))) == rgbOf(source));
    }
}

TEST(RawDataDecoder, DeliversRowsAndRefusesAShortOne) {
    _woxImgInfo info;
    info.width = 10;
    info.height = 3;
    woxImgRawDataDecoder whole(info, asBytes("abcdef"));
    EXPECT_EQ(rowsOf(whole), "abcdef");

    woxImgRawDataDecoder cut(info, asBytes("abcde"));
    EXPECT_THAT(errorOf([&] { cut.decode(nullptr); }), HasSubstr("ExpectedBytes=2 ReadBytes=-1"));
}

TEST(RawDataDecoder, ExpandsThePaletteWhenAsked) {
    _woxImgInfo info;
    info.width = 3;
    info.height = 1;
    info.bitsPerPixel = info.bitsPerSample = 4;
    info.colorCount = 2;
    const _woxRGBQuad palette[] = {{3, 2, 1}, {6, 5, 4}};
    const uint8_t data[] = {0x10, 0x10};

    woxImgRawDataDecoder indexed(info, data, palette);
    indexed.decode(nullptr);
    EXPECT_EQ(indexed.getDIBBuffer()->palette()[1], palette[1]);

    woxImgParams parameters;
    parameters.set(WOXIMG_PARAM::DecodePaletteAsRgb, true);
    woxImgRawDataDecoder expanded(info, data, palette);
    expanded.decode(&parameters);
    EXPECT_THAT(expanded.getDIBBuffer()->pixels(), testing::ElementsAre(4, 5, 6, 1, 2, 3, 4, 5, 6));
}

}  // namespace
