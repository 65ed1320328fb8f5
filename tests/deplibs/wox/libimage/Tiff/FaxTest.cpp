#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "deplibs/gpl/libtiff/contrib/wox/tif_padded.h"
#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"
#include "deplibs/wox/libimage/General/woxImgTIFFIOStreamProcessor.h"
#include "deplibs/wox/libimage/General/woxImgTIFFProcessor.h"
#include "tests/deplibs/wox/libimage/Tiff/TiffFixture.h"

namespace {

class Fax : public TiffFixture {
protected:
    woxBytes coded(const std::string& source, const char* compression) {
        woxImgTIFFDecoder decoder(tiffcp(source, {"-c", compression, "-r", "1000"}).c_str());
        info = *decoder.getInfo();
        return decoder.getEncodedData();
    }

    _woxImgInfo info;
};

using SyntheticHeader = Fax;

woxBytes group3File(int height, bool twoDimensional, std::string_view bits) {
    woxBytes data;
    size_t count = 0;
    for (const char bit : bits) {
        if (bit == ' ') continue;
        if (count % 8 == 0) data.push_back(0);
        data.back() |= (bit == '1') << (7 - count++ % 8);
    }
    woxBytes file = makeTIFFG3Header({.width = 8, .height = height, .dataLength = data.size()}, twoDimensional, false);
    appendBytes(file, data);
    return file;
}

TEST_F(Fax, ProbesHowTheSecondRowBegins) {
    const std::string eol = "00000000000 1 ";
    const std::string white8 = "10011 ";
    const std::string white4 = "1011 ";
    const struct {
        int height;
        bool twoDimensional;
        std::string bits;
        int padded;
    } cases[] = {
        {2, false, eol + white8 + eol + white8, 1},
        {2, false, eol + white4 + eol + white8, 0},
        {2, false, eol + white4 + "000" + eol + white8, 1},
        {2, false, eol, 0},
        {1, false, eol + white8, 0},
        {1, false, eol + white8 + eol + eol, 1},
        {2, true, eol + "0 1" + eol + "0 1", 1},
        {2, true, eol + "0 001" + white4 + "10" + eol + "0 1", 0},
    };
    for (const auto& [height, twoDimensional, bits, padded] : cases) {
        const woxImgTIFFGuard guard;
        const woxBytes file = group3File(height, twoDimensional, bits);
        const woxTIFFHandle tiff(woxImg_openTIFFMemoryToRead(file.data(), std::ssize(file)));
        EXPECT_EQ(TIFFIsDataPadded(tiff.get()), padded) << bits;
    }
    EXPECT_EQ(TIFFIsDataPadded(woxTIFFHandle(TIFFOpen(tiffcp(picture(kBilevel), {"-c", "g4"}).c_str(), "r")).get()),
              -1);
}

TEST_F(Fax, RaisesTheHooksBeforeTheWarnings) {
    static Words events;
    const auto oldWarning =
        TIFFSetWarningHandler([](const char*, const char*, va_list) { events.push_back("warning"); });
    TIFFSetScanlineBadLengthHandler([](TIFF*, const char* module, uint32_t line, uint32_t actual, uint32_t expected) {
        events.push_back(formatText("%s %u: %u of %u", module, line, actual, expected));
    });
    TIFFSetScanlinePrematureEOFHandler([](TIFF*, const char*, uint32_t line, uint32_t actual) {
        events.push_back(formatText("end %u: %u", line, actual));
    });

    const woxBytes file = group3File(2, false, "000000000001 10011 000000000001 1011 0000000");
    const woxTIFFHandle tiff(woxImg_openTIFFMemoryToRead(file.data(), std::ssize(file)));
    events.clear();
    uint8_t rows[2];
    TIFFReadEncodedStrip(tiff.get(), 0, rows, sizeof rows);
    EXPECT_EQ(events, (Words{"Fax3Decode1D 1: 4 of 8", "warning"}));

    EXPECT_NE(TIFFSetScanlineBadLengthHandler(nullptr), nullptr);
    TIFFSetScanlinePrematureEOFHandler(nullptr);
    TIFFSetWarningHandler(oldWarning);
}

TEST_F(Fax, MeasuresTheWidthWithoutKeepingIt) {
    const std::string source = picture(kBilevel, "1700x4");
    const woxBytes data = coded(source, "g3:1d");
    info.width = 1728;
    woxImgTIFFDecoder decoder(info, data);
    EXPECT_EQ(decoder.getWidthFromData(), 1700);
    decoder.decode(&parameters);
    EXPECT_EQ(decoder.getDIBBuffer()->width(), 1728);
    EXPECT_TRUE(std::ranges::equal(decoder.getDIBBuffer()->row(3).first(212), decoded(source)->row(3).first(212)));
}

TEST_F(Fax, ShortRowsDoNotSpoilTheNextStrip) {
    woxBytes data = coded(picture(kBilevel, "1700x4"), "g3:1d");
    const auto firstLength = static_cast<uint32_t>(data.size());
    const std::string second = picture(kBilevel, "1728x4");
    appendBytes(data, coded(second, "g3:1d"));
    const woxBytes file = handMadeTiff(data, {{256, {1728}},
                                              {257, {8}},
                                              {259, {3}},
                                              {273, {kDataOffset, kDataOffset + firstLength}},
                                              {278, {4}},
                                              {279, {firstLength, static_cast<uint32_t>(data.size()) - firstLength}}});
    EXPECT_TRUE(
        std::ranges::equal(decoded(woxImgTIFFDecoder(file))->pixels().last(4 * 216), decoded(second)->pixels()));
}

TEST_F(Fax, CutDataIsAnError) {
    for (const char* compression : {"g3:1d", "g4"}) {
        woxBytes data = coded(picture(kBilevel), compression);
        data.resize(data.size() / 2);
        EXPECT_THAT(errorOf([&] { decoded(woxImgTIFFDecoder(info, data)); }), StartsWith("TIL020")) << compression;

        woxImgTIFFDecoder decoder(info, data);
        woxBytes row(decoder.getScanLineSize());
        int rows = 0;
        errorOf([&] {
            while (decoder.decodeLine(rows, row) == woxImgRowStatus::Delivered) ++rows;
        });
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, kHeight - 5);
    }
}

TEST_F(Fax, AnEndOfLineInsideAGroup4RowIsAnError) {
    // Group 4 has no end-of-line codes, and libtiff would leave the rows after one blank and call the strip read.
    woxBytes data = coded(picture(kBilevel), "g4");
    std::fill_n(data.begin() + std::ssize(data) / 2, 4, 0);
    EXPECT_THAT(errorOf([&] { decoded(woxImgTIFFDecoder(info, data)); }), StartsWith("TIL020"));
}

TEST_F(SyntheticHeader, HoldsLargeValuesAndThePalette) {
    const woxImgPalette palette(256, {3, 2, 1});
    const woxTIFFHeaderFields fields{.width = 70000,
                                     .height = 1,
                                     .bitsPerSample = 8,
                                     .photometric = PHOTOMETRIC_PALETTE,
                                     .xResolution = 7000,
                                     .yResolution = 98,
                                     .dataLength = 70000};
    EXPECT_EQ(makeTIFFHeader(fields, COMPRESSION_NONE).size(), 194u);
    EXPECT_EQ(makeTIFFG3Header(fields, true, true).size(), 206u);
    woxBytes file = makeTIFFHeader(fields, COMPRESSION_NONE, palette.data());
    EXPECT_EQ(file.size(), 1742u);

    file.resize(file.size() + 70000);
    const test::ProcessResult shown = test::run({"tiffinfo", "-D", "-c", dir.write("wide.tif", asText(file))});
    EXPECT_EQ(shown.err, "");
    EXPECT_THAT(shown.out, HasSubstr("Image Width: 70000 Image Length: 1"));
    EXPECT_THAT(shown.out, HasSubstr("Resolution: 7000, 98"));
    EXPECT_THAT(shown.out, HasSubstr("255:   257   514   771"));
}

TEST_F(SyntheticHeader, CanStandApartFromItsData) {
    const std::string source = picture(kBilevel);
    const woxBytes data = coded(source, "g4");
    const woxMallocHandle<unsigned char> header(woxImg_getG4Header_notused());
    const woxTIFFHandle tiff(woxImg_openTIFFHdrSepMemoryToRead(header.get(), &info, data.data(), std::ssize(data)));
    woxBytes pixels(TIFFStripSize(tiff.get()));
    ASSERT_EQ(TIFFReadEncodedStrip(tiff.get(), 0, pixels.data(), -1), 5 * kHeight);
    EXPECT_TRUE(std::ranges::equal(std::span(pixels).last(5).first(4), decoded(source)->row(kHeight - 1).first(4)));
}

TEST(TiffClient, HandlesTakeTheLowestOf256Slots) {
    std::vector<woxTIFFHandle> handles;
    for (int i = 0; i < 256; ++i) handles.emplace_back(woxImg_openTIFFMemoryToWrite());
    EXPECT_THAT(errorOf(woxImg_openTIFFMemoryToWrite), HasSubstr("Maximum TIFF Buffer Context limit"));
    woxImgBufferIOStream stream("other table", WOXIMG_SRM_OPRN_TYPE::Write);
    EXPECT_NE(woxTIFFHandle(woxImg_iosrm_openTIFFIOStreamToWrite(&stream)), nullptr);

    handles[3].reset();
    handles[3].reset(woxImg_openTIFFMemoryToWrite());
    EXPECT_EQ(TIFFFileno(handles[3].get()), -4);
    EXPECT_EQ(woxImg_TIFF_MEM_R_Size(nullptr), static_cast<toff_t>(-2));
}

TEST(TiffClient, HandlesOutliveAReset) {
    woxTIFFHandle forgotten(woxImg_openTIFFMemoryToWrite());
    testing::internal::CaptureStderr();
    resetTIFFContextArray();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TIFF Context Array entry(0) is not null.");

    const woxTIFFHandle successor(woxImg_openTIFFMemoryToWrite());
    forgotten.reset();
    EXPECT_EQ(TIFFFileno(woxTIFFHandle(woxImg_openTIFFMemoryToWrite()).get()), -2);
}

}  // namespace
