#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

using test::PdfPageFile;
using Param = WOXIMG_PARAM;

constexpr const char* kDraw = "q 100 0 0 100 50 50 cm /Im1 Do Q";

/// A grey picture of 16 x 8 samples as JPEG data.
std::string jpegBytes() {
    std::string pgm = "P5\n16 8\n255\n";
    for (int i = 0; i < 16 * 8; ++i) pgm += static_cast<char>(i * 2);
    return test::outputOf({"cjpeg", "-grayscale"}, pgm);
}

/// A 16 x 8 bilevel picture as CCITT Group 4 data.
std::string g4Bytes(const test::TempDir& dir) {
    std::string pbm = "P4\n16 8\n";
    for (int i = 0; i < 16; ++i) pbm += static_cast<char>(i % 2 ? 0xF0 : 0x3C);
    const std::string in = dir / "picture.pbm", out = dir / "picture.g4";
    std::ofstream(in, std::ios::binary) << pbm;
    test::outputOf({"convert", in, "group4:" + out});
    return test::readFile(out);
}

/// LZW codes of 9 bits, each byte a literal; a clear code every 200 bytes keeps the code width.
std::string lzwBytes(const std::string& data) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    const auto put = [&](int code) {
        buffer = buffer << 9 | static_cast<uint32_t>(code);
        bits += 9;
        while (bits >= 8) {
            out += static_cast<char>(buffer >> (bits - 8));
            bits -= 8;
        }
    };
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 200 == 0) put(256);
        put(static_cast<unsigned char>(data[i]));
    }
    put(257);
    if (bits > 0) out += static_cast<char>(buffer << (8 - bits));
    return out;
}

class PassThrough : public test::PdfPageTest {
protected:
    /// The image object of a page that draws one image XObject of the given entries and stored data.
    woxImageObject* imageOf(const std::string& entries, const std::string& data, int width = 16, int height = 8) {
        PdfPageFile file;
        file.addStream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                           std::to_string(height) + " " + entries,
                       data);
        if (!parse("image.pdf", file.text("/XObject << /Im1 5 0 R >>", kDraw))) return nullptr;
        return sharedImage();
    }

    woxImageObject* sharedImage() const {
        const std::vector<woxGraphicObject*> all = objects();
        auto* reference = all.size() == 1 ? dynamic_cast<woxReferenceObject*>(all[0]) : nullptr;
        return reference ? dynamic_cast<woxImageObject*>(reference->getObject()) : nullptr;
    }

    static std::string stored(const woxImageObject& image) {
        const woxByteSpan data = image.getCompressedData();
        return {data.begin(), data.end()};
    }
};

TEST_F(PassThrough, JPEGImageHandsOverItsStoredBytes) {
    const std::string jpeg = jpegBytes();
    woxImageObject* image = imageOf("/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", jpeg);
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->getInputCompression(), "DCTDecode");
    EXPECT_EQ(stored(*image), jpeg);
    const _woxImgInfo* info = image->getCompressedDataInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->compression, WOXIMG_COMPRESSION::Jpeg);
    EXPECT_EQ(info->width, 16);
    EXPECT_EQ(info->height, 8);
    EXPECT_EQ(info->bitsPerPixel, 8);
    EXPECT_EQ(info->predictor, -1);
    EXPECT_FALSE(info->getDecodeParm(Param::DecodeColorTransform));

    image = imageOf(
        "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode /DecodeParms "
        "<< /ColorTransform 0 >>",
        jpeg);
    ASSERT_TRUE(image && image->getCompressedDataInfo());
    EXPECT_EQ(image->getCompressedDataInfo()->predictor, 0);
    EXPECT_EQ(image->getCompressedDataInfo()->getDecodeParm(Param::DecodeColorTransform), 0);
}

TEST_F(PassThrough, CCITTPhotometricTurnsWithExactlyOneOfBlackIs1AndAnInvertedDecode) {
    const std::string g4 = g4Bytes(dir);
    struct Case {
        bool blackIs1;
        bool inverted;
        WOXIMG_PHOTOMETRIC photometric;
    };
    const Case cases[] = {
        {false, false, WOXIMG_PHOTOMETRIC::WhiteIsZero},
        {false, true, WOXIMG_PHOTOMETRIC::BlackIsZero},
        {true, false, WOXIMG_PHOTOMETRIC::BlackIsZero},
        // Each turns the image round; both together leave it as it is.
        {true, true, WOXIMG_PHOTOMETRIC::WhiteIsZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blackIs1) + std::to_string(c.inverted));
        const std::string parms =
            std::string("/DecodeParms << /K -1 /Columns 16") + (c.blackIs1 ? " /BlackIs1 true" : "") + " >>";
        woxImageObject* image = imageOf("/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode " + parms +
                                            (c.inverted ? " /Decode [1 0]" : ""),
                                        g4);
        ASSERT_TRUE(image);
        EXPECT_EQ(stored(*image), g4);
        const _woxImgInfo* info = image->getCompressedDataInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->compression, WOXIMG_COMPRESSION::G4);
        EXPECT_EQ(info->photometric, c.photometric);
        EXPECT_EQ(info->getDecodeParm(Param::DecodeK), -1);
        EXPECT_EQ(info->getDecodeParm(Param::DecodeColumns), 16);
        EXPECT_EQ(info->getDecodeParm(Param::DecodeBlackIs1), c.blackIs1 ? std::optional<int>(1) : std::nullopt);
        EXPECT_FALSE(info->getDecodeParm(Param::DecodeRows));
    }
}

TEST_F(PassThrough, LZWAndFlateKeepTheParametersTheFileGave) {
    const std::string samples(16 * 8, '\x55');
    woxImageObject* image =
        imageOf("/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /LZWDecode", lzwBytes(samples));
    ASSERT_TRUE(image && image->getCompressedDataInfo());
    EXPECT_EQ(image->getCompressedDataInfo()->compression, WOXIMG_COMPRESSION::Lzw);
    EXPECT_EQ(image->getCompressedDataInfo()->predictor, -1);
    EXPECT_FALSE(image->getCompressedDataInfo()->getDecodeParm(Param::DecodePredictor));
    EXPECT_FALSE(image->getCompressedDataInfo()->getDecodeParm(Param::DecodeEarlyChange));

    // Two RGB rows of two samples, each row led by its PNG filter byte.
    std::string rows;
    for (int row = 0; row < 2; ++row) rows += std::string(1, '\0') + std::string(6, '\x20');
    const std::string flate = test::deflated(rows);
    image = imageOf(
        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << /Predictor 15 "
        "/Colors 3 /Columns 2 >>",
        flate, 2, 2);
    ASSERT_TRUE(image && image->getCompressedDataInfo());
    const _woxImgInfo& info = *image->getCompressedDataInfo();
    EXPECT_EQ(stored(*image), flate);
    EXPECT_EQ(info.compression, WOXIMG_COMPRESSION::AdobeDeflate);
    EXPECT_EQ(info.getDecodeParm(Param::DecodePredictor), 15);
    EXPECT_EQ(info.getDecodeParm(Param::DecodeColumns), 2);
    EXPECT_EQ(info.getDecodeParm(Param::DecodeColors), 3);
    EXPECT_FALSE(info.getDecodeParm(Param::DecodeBitsPerComponent));
    EXPECT_EQ(info.predictor, -1);
}

TEST_F(PassThrough, OnlyASingleStoredStreamOfAKnownFilterIsHandedOver) {
    const std::string jpeg = jpegBytes();
    struct Case {
        const char* name;
        std::string entries;
        std::string data;
        const char* compression;
    };
    std::string runs(1, '\x7F');
    runs += std::string(128, '\x33') + "\x7F" + std::string(128, '\x33');
    runs += '\x80';
    const Case cases[] = {
        {"two filters", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter [/FlateDecode /DCTDecode]",
         test::deflated(jpeg), "FlateDecode"},
        {"run length", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /RunLengthDecode", runs, "RunLengthDecode"},
        // Samples the bitmap cannot hold are converted, and the stored bytes no longer show them.
        {"two bits", "/ColorSpace /DeviceGray /BitsPerComponent 2 /Filter /FlateDecode",
         test::deflated(std::string(32, '\x1B')), "FlateDecode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        woxImageObject* image = imageOf(c.entries, c.data);
        ASSERT_TRUE(image);
        EXPECT_STREQ(image->getInputCompression(), c.compression);
        EXPECT_EQ(image->getCompressedDataLen(), 0U);
    }
}

TEST_F(PassThrough, ADecodeArrayTurnsTheBitmapAndKeepsTheStoredBytesBack) {
    // Two RGB pixels, dark red and light blue.
    const std::string samples = std::string("\x40\x00\x00\xC0\xC0\xFF", 6);
    const std::string flate = "/BitsPerComponent 8 /Filter /FlateDecode";
    const struct {
        const char* name;
        std::string entries;
        std::vector<int> pixels;  // the bitmap's rows, after a palette of that many bytes
        size_t paletteBytes;
        bool handedOver;
    } cases[] = {
        {"RGB", "/ColorSpace /DeviceRGB " + flate, {0x40, 0, 0, 0xC0, 0xC0, 0xFF}, 0, true},
        {"RGB inverted",
         "/ColorSpace /DeviceRGB /Decode [1 0 1 0 1 0] " + flate,
         {0xBF, 0xFF, 0xFF, 0x3F, 0x3F, 0},
         0,
         false},
        {"CMYK inverted", "/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0] " + flate, {}, 0, false},
        // The palette takes the decode array, and the samples stay as they are.
        {"grey inverted",
         "/ColorSpace /DeviceGray /Decode [1 0] " + flate,
         {0x40, 0, 0, 0xC0, 0xC0, 0xFF},
         1024,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = c.name[0] == 'g' ? 6 : c.name[0] == 'C' ? 1 : 2;
        const std::string data = c.name[0] == 'C' ? samples.substr(0, 4) : samples;
        woxImageObject* image = imageOf(c.entries, test::deflated(data), width, 1);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getCompressedDataLen() > 0, c.handedOver);
        const auto buffer = image->getImageBuffer();
        if (!c.pixels.empty()) {
            EXPECT_EQ(std::vector<int>(buffer.begin() + 40 + static_cast<long>(c.paletteBytes), buffer.end()),
                      c.pixels);
        } else {
            // CMYK (0.25, 0, 0, 0.75) turned round is (0.75, 1, 1, 0.25): a dark colour, read as RGB.
            ASSERT_EQ(buffer.size(), 40U + 3);
            EXPECT_LT(buffer[40] + buffer[41] + buffer[42], 3 * 0x80);
        }
    }
}

TEST_F(PassThrough, EncryptedImageIsNotHandedOver) {
    const std::string jpeg = jpegBytes();
    PdfPageFile file;
    file.addStream(
        "/Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Filter /DCTDecode",
        jpeg);
    const std::string plain = dir / "plain.pdf", locked = dir / "locked.pdf";
    std::ofstream(plain, std::ios::binary) << file.text("/XObject << /Im1 5 0 R >>", kDraw);
    test::outputOf({"qpdf", "--encrypt", "", "owner", "256", "--", plain, locked});
    ASSERT_TRUE(parse("again.pdf", test::readFile(locked)));
    woxImageObject* image = sharedImage();
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->getInputCompression(), "DCTDecode");
    EXPECT_EQ(image->getCompressedDataLen(), 0U);
}

// A TIFF page image is the image's own JPEG data when the page holds nothing else and the image has the output
// resolution; with anything more on the page, the page is drawn.
TEST(PassThroughPages, PageOfOneImageIsWrittenFromItsEncodedData) {
    // 200 points at 240 dots per inch, rounded up.
    std::string pgm = "P5\n667 667\n255\n";
    for (int i = 0; i < 667 * 667; ++i) pgm += static_cast<char>(i % 251);
    const std::string jpeg = test::outputOf({"cjpeg", "-grayscale"}, pgm);
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone);
        PdfPageFile file;
        file.addStream(
            "/Type /XObject /Subtype /Image /Width 667 /Height 667 /ColorSpace /DeviceGray "
            "/BitsPerComponent 8 /Filter /DCTDecode",
            jpeg);
        const std::string content = std::string("q 200 0 0 200 0 0 cm /Im1 Do Q") + (alone ? "" : " 0 0 9 9 re f");
        test::Converter converter;
        ASSERT_EQ(
            converter.convert(file.text("/XObject << /Im1 5 0 R >>", content), {"-TIFF", "-JPG", "-c"}, "page.pdf")
                .status,
            0);
        const std::string tiff = test::readFile(converter.onlyOutput());
        const std::string info = test::outputOf({"tiffinfo", converter.onlyOutput()});
        EXPECT_EQ(tiff.find(jpeg.substr(jpeg.size() / 2)) != std::string::npos, alone);
        EXPECT_THAT(info, testing::HasSubstr("Image Width: 667 Image Length: 667"));
    }
}

}  // namespace
