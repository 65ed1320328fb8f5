#include <string>
#include <vector>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgMetaUtils.h"
#include "deplibs/wox/libimage/Encoder/woxImgJPEGEncoder.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "tests/deplibs/wox/libimage/Kit/KitTestSupport.h"
#include "tests/support/AfpBuilder.h"

using namespace test;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class JpegDecoder : public ImageTest {
protected:
    JpegDecoder() { ignoreErrors(false); }
    ~JpegDecoder() override { EXPECT_EQ(woxImgErrorHandler::getCurrentException(), nullptr); }

    static void ignoreErrors(bool ignore) {
        woxImgProcessor::setGlobalParameter(WOXIMG_PARAM::IgnoreDecompressionError, int{ignore});
    }
};

using JpegEncoder = JpegDecoder;

std::string photo(const std::string& options = {}) {
    return magick("rose: -strip " + options + " jpg:-");
}

std::string withDensity(std::string jpeg, int unit, int x, int y) {
    return jpeg.replace(13, 5, u8(unit) + u16(x) + u16(y));
}

std::string decodedRgb(const std::string& jpeg) {
    woxImgJPEGDecoder decoder(asBytes(jpeg));
    decoder.decode(nullptr);
    decoder.finalize();
    return rgbOf(*decoder.getDIBBuffer());
}

/// A photograph whose EXIF block states 118 dots per centimetre, and 72 per inch for its thumbnail.
std::string withExif(bool bigEndian) {
    const auto n = [&](int64_t value, int size) {
        const std::string bytes = number(value, size);
        return bigEndian ? bytes : std::string(bytes.rbegin(), bytes.rend());
    };
    const auto entry = [&](int tag, int type, int count, std::string value) {
        value.resize(4);
        return n(tag, 2) + n(type, 2) + n(count, 4) + value;
    };
    const std::string tiff =
        (bigEndian ? "MM" : "II") + n(42, 2) + n(8, 4) +  //
        n(5, 2) + entry(0x010F, 2, 4, "Cam") + entry(0x011A, 5, 1, n(158, 4)) + entry(0x011B, 5, 1, n(158, 4)) +
        entry(0x0128, 3, 1, n(3, 2)) + entry(0x8769, 4, 1, n(74, 4)) + n(104, 4) +            // main directory
        n(2, 2) + entry(0x8827, 3, 1, n(2, 2)) + entry(0x9286, 7, 12, n(174, 4)) + n(0, 4) +  // EXIF, at 74
        n(4, 2) + entry(0x011A, 5, 1, n(166, 4)) + entry(0x0128, 3, 1, n(2, 2)) + entry(0x0201, 4, 1, n(182, 4)) +
        entry(0x0202, 4, 1, n(2, 4)) + n(0, 4) +  // thumbnail, at 104
        n(236, 4) + n(2, 4) + n(72, 4) + n(1, 4) + "ASCII" + u24(0) + "Hi  ";
    return withDensity(photo(), 0, 1, 1).insert(20, hex("FFE1") + u16(tiff.size() + 8) + "Exif" + u16(0) + tiff);
}

TEST_F(JpegDecoder, SeesThePixelsThatImageMagickSees) {
    for (const char* options : {"-colorspace gray", "-sampling-factor 2x2", "-interlace jpeg"}) {
        const std::string jpeg = photo(options);
        EXPECT_TRUE(decodedRgb(jpeg) == rgbSeenIn("jpg", jpeg)) << options;
    }
}

TEST_F(JpegDecoder, HandsOutAdobeCmykAsStored) {
    const std::string jpeg = magick("-size 8x8 xc:red -colorspace cmyk -quality 100 jpg:-");
    woxImgJPEGDecoder decoder(asBytes(jpeg));
    decoder.decode(nullptr);
    EXPECT_EQ(decoder.getInfo()->photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
    EXPECT_GT(psnr(asText(decoder.getDIBBuffer()->pixels().first(4)), hex("FF0000FF")), 45);
}

TEST_F(JpegDecoder, DecodesAFileWholeAfterRowsWereRead) {
    const std::string jpeg = photo();
    woxImgJPEGDecoder decoder(dir.write("a.jpg", jpeg).c_str());
    EXPECT_EQ(decoder.getWidthFromData(), 70);
    decoder.decode(nullptr);
    EXPECT_TRUE(rgbOf(*decoder.getDIBBuffer()) == decodedRgb(jpeg));
    EXPECT_TRUE(asText(decoder.getEncodedData()) == jpeg);
}

TEST_F(JpegDecoder, FindsAResolution) {
    const auto resolutionOf = [](const std::string& jpeg) {
        const _woxImgInfo info = *woxImgJPEGDecoder(asBytes(jpeg)).getInfo();
        EXPECT_EQ(info.xResolution, info.yResolution);
        return info.xResolution;
    };
    const std::string page = withDensity(magick("-size 827x1169 xc:white jpg:-"), 0, 1, 1);
    EXPECT_EQ(resolutionOf(withDensity(page, 2, 118, 118)), 299);
    EXPECT_EQ(resolutionOf(withDensity(page, 1, 0, 300)), 300);
    EXPECT_EQ(resolutionOf(withExif(true)), 299);
    EXPECT_EQ(resolutionOf(page), 100);

    const int listed[] = {72, 600, 150};
    const woxScopeExit forget([] { woxImgProcessor::setInputResolutionsRef(nullptr); });
    woxImgProcessor::setInputResolutionsRef(listed);
    woxImgProcessor::setInputResolutionsCount(3);
    EXPECT_EQ(resolutionOf(page), 600);
}

TEST_F(JpegDecoder, KeepsWhatCutDataHolds) {
    const std::string jpeg = photo("-resize 400%");
    const std::string whole = decodedRgb(jpeg);
    for (const bool ignore : {false, true}) {
        ignoreErrors(ignore);
        const std::string cut = decodedRgb(jpeg.substr(0, jpeg.size() / 2));
        EXPECT_TRUE(cut.substr(0, cut.size() / 4) == whole.substr(0, whole.size() / 4));
        EXPECT_EQ(cut.back(), ignore ? '\x80' : '\xFF');

        const std::string progressive = photo("-resize 400% -interlace jpeg");
        EXPECT_GT(psnr(decodedRgb(progressive.substr(0, progressive.size() - 500)), whole), 30);
    }
}

TEST_F(JpegDecoder, TellsOfTheRowsThatCutDataLeaveBlank) {
    static std::vector<std::string> told;
    told.clear();
    woxImgProcessor::setPartialImageHandler([](const char* warning) { told.emplace_back(warning); });
    const std::string jpeg = photo("-resize 400%");
    const std::string progressive = photo("-resize 400% -interlace jpeg");
    for (const bool ignore : {false, true}) {
        ignoreErrors(ignore);
        decodedRgb(jpeg);
        // Without its end marker, or without refinements, the picture is still whole.
        decodedRgb(jpeg.substr(0, jpeg.size() - 2));
        decodedRgb(progressive.substr(0, progressive.size() - 500));
        decodedRgb(jpeg.substr(0, jpeg.size() / 2));
    }
    woxImgProcessor::setPartialImageHandler(nullptr);
    EXPECT_THAT(told, testing::ElementsAre(HasSubstr("of 184"), HasSubstr("of 184")));
}

TEST_F(JpegDecoder, ReportsDamage) {
    const std::string jpeg = photo("-resize 400%");
    const auto errorWith = [&](size_t position, const std::string& bytes) {
        return imageErrorOf([&] { decodedRgb(std::string(jpeg).replace(position, bytes.size(), bytes)); });
    };
    const size_t frame = jpeg.find(hex("FFC0"));
    EXPECT_THAT(errorWith(frame + 2, u16(9)),
                testing::AllOf(StartsWith("TIL044"), HasSubstr("readHeader()->jpeg_read_header()")));
    EXPECT_THAT(errorWith(frame + 5, u16(65000) + u16(65000)), StartsWith("TIL021"));
    EXPECT_THAT(errorWith(frame + 5, u16(20000) + u16(20000)), StartsWith("TIL021"));
    EXPECT_THAT(errorWith(4, u16(65000)), HasSubstr("E1007: Reading bytes beyond the bounds"));
    EXPECT_THAT(errorWith(jpeg.size() / 2, hex("FFD9")), StartsWith("TIL044"));
    ignoreErrors(true);
    EXPECT_EQ(errorWith(jpeg.size() / 2, hex("FFD9")), "");
}

TEST(Exif, ReadsBothByteOrders) {
    for (const bool bigEndian : {false, true}) {
        const auto exif = woxImgMetaUtils::readEXIF(asBytes(withExif(bigEndian)));
        ASSERT_TRUE(exif);
        EXPECT_EQ(exif->cameraMake, "Cam");
        EXPECT_EQ(exif->width, 70);
        EXPECT_TRUE(exif->isColor);
        EXPECT_EQ(exif->xResolution, 118);
        EXPECT_FLOAT_EQ(exif->resolutionUnit, 0.3937007874F);
        EXPECT_EQ(exif->isoEquivalent, 400);
        EXPECT_EQ(exif->comments.view(), "Hi");
        EXPECT_EQ(asText(exif->thumbnail), "Hi");
    }
}

TEST(Exif, GivesNothingForAMissingOrUnsoundBlock) {
    EXPECT_FALSE(woxImgMetaUtils::readEXIF(asBytes(photo())));
    constexpr size_t kTiffStart = 30;
    const std::pair<size_t, std::string> kDamages[] = {
        {0, "XX"},       // byte order
        {8, u16(5000)},  // entry count
        {12, u16(13)},   // value type
        {30, u32(-1)},   // value offset
        {70, u32(8)},    // a directory that links to itself
    };
    const std::string jpeg = withExif(true);
    for (const auto& [offset, bytes] : kDamages) {
        const std::string damaged = std::string(jpeg).replace(kTiffStart + offset, bytes.size(), bytes);
        EXPECT_FALSE(woxImgMetaUtils::readEXIF(asBytes(damaged))) << offset;
    }
}

TEST_F(JpegEncoder, WritesTheQualityAndDensityAskedFor) {
    const woxImgDIBPtr dib = bitmapOf(280, 184, 24, magick("rose: -resize 400% -depth 8 rgb:-"));
    parameters.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::YCbCr);
    const std::string jpeg = encodeWith(woxImgJPEGEncoder(&stream), *dib);
    EXPECT_EQ(magick("jpg:- -format %Q,%x,%U info:", jpeg), "50,300,PixelsPerInch");
    EXPECT_GT(psnr(rgbSeenIn("jpg", jpeg), rgbOf(*dib)), 30);
}

TEST_F(JpegEncoder, ExpandsEveryDepthToRgbWhenAsked) {
    parameters.set(WOXIMG_PARAM::DecodePaletteAsRgb, true);
    parameters.set(WOXIMG_PARAM::JpegQuality, 100);
    for (const int bits : {1, 4, 8, 24, 32}) {
        const woxImgDIBPtr dib = scrambled(bits, 101, 60);
        EXPECT_GT(psnr(rgbSeenIn("jpg", encodeWith(woxImgJPEGEncoder(&stream), *dib)), rgbOf(*dib)), 45) << bits;
    }

    const std::string gray = photo("-colorspace gray");
    woxImgJPEGDecoder decoder(asBytes(gray));
    woxImgJPEGEncoder encoder(&stream);
    encoder.initialize(&parameters, decoder.getInfo());
    encoder.encode(&decoder);
    encoder.finalize();
    EXPECT_GT(psnr(rgbSeenIn("jpg", asText(stream.view())), decodedRgb(gray)), 45);
}

TEST_F(JpegEncoder, FillsALargerOutputWithWhite) {
    parameters.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
    parameters.set(WOXIMG_PARAM::OutputWidth, 16);
    parameters.set(WOXIMG_PARAM::OutputHeight, 16);
    const std::string jpeg = encodeWith(woxImgJPEGEncoder(&stream), *bitmapOf(8, 8, 8, std::string(64, 0)));
    EXPECT_EQ(rgbSeenIn("jpg", jpeg, "-sample 2x2"), hex("000000 FFFFFF FFFFFF FFFFFF"));
}

TEST_F(JpegEncoder, StopsSoonAfterTheSizeLimitAndKeepsAResultShortOfIt) {
    const woxImgDIBPtr dib = scrambled(24, 400, 400);
    const std::string whole = encodeWith(woxImgJPEGEncoder(&stream), *dib);
    ASSERT_GT(whole.size(), 100'000u);

    const auto limited = [&](uint64_t limit) {
        woxImgBufferIOStream output("limited", WOXIMG_SRM_OPRN_TYPE::Write);
        output.setSizeLimit(limit);
        woxImgJPEGEncoder encoder(&output);
        const _woxImgInfo info = woxImgUtils::getImgInfo(dib->header());
        encoder.initialize(&parameters, &info);
        encoder.encode(dib.get());
        encoder.finalize();
        const bool reached = output.reachedSizeLimit();
        return std::pair(reached, std::string(asText(output.takeData())));
    };
    const auto [reached, part] = limited(whole.size() / 4);
    EXPECT_TRUE(reached);
    EXPECT_LT(part.size(), whole.size() / 2);
    // A limit within the first block that the coder hands on: it counts what the block holds, and stops before.
    const auto [reachedInTheFirstBlock, handedOn] = limited(1000);
    EXPECT_TRUE(reachedInTheFirstBlock);
    EXPECT_EQ(handedOn.size(), 0u);
    EXPECT_EQ(limited(whole.size() + 1), std::pair(false, whole));
}

TEST_F(JpegEncoder, ReportsFailures) {
    const auto errorOf = [&](woxImgIOStream* output, int bits) {
        return imageErrorOf([&] { encodeWith(woxImgJPEGEncoder(output), *scrambled(bits, 200, 200)); });
    };
    FullStream full;
    EXPECT_THAT(errorOf(&full, 24), HasSubstr("E1004: Error occured while writing Jpeg data"));
    EXPECT_THAT(errorOf(nullptr, 24), StartsWith("TIL064: JPEG"));
    EXPECT_THAT(errorOf(&stream, 1), HasSubstr("One bit per pixel image can not be compressed using jpeg "));
    EXPECT_EQ(errorOf(&stream, 8),
              "TIL025: JPEG compression failed: Invalid bits per pixel (8) given for RGB colorSpace");
}

}  // namespace
