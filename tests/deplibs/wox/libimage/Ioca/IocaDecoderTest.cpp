#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/deplibs/wox/libimage/Ioca/IocaChecks.h"
#include "tests/support/Process.h"

using namespace test;
using namespace test::ioca;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::string pixelsOf(const _woxImgDIB* bitmap) {
    return std::string(asText(bitmap->pixels()));
}

class IocaDecoder : public testing::Test {
protected:
    IocaDecoder() {
        parameters.set(WOXIMG_PARAM::IgnoreDecompressionError, false);
        parameters.set(WOXIMG_PARAM::JpegQuality, 100);
    }

    woxImgDIBPtr decode(const std::string& segment) {
        woxImgIOCADecoder decoder(asBytes(segment));
        decoder.decode(&parameters);
        return decoder.takeDIB();
    }

    std::string pixels(const std::string& segment) { return pixelsOf(decode(segment).get()); }

    std::string failure(const std::string& segment) {
        return failureOf([&] { decode(segment); });
    }

    woxImgParams parameters = woxImgParams::defaults();
};

TEST_F(IocaDecoder, DecodesTheSampleImagesToThePicturesOfTheirPdfTwin) {
    const TempDir dir;
    outputOf({"pdfimages", samplePath("images.pdf"), dir / "page"});
    const std::string afp = readFile(samplePath("images.afp"));
    const std::vector<std::string> segments = segmentsOf(fieldsOf(asBytes(afp)));
    ASSERT_EQ(segments.size(), 4u);

    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        woxImgProcessor processor(asBytes(segments[i]));
        const _woxImgDIB& bitmap = *processor.getDIBData();
        ASSERT_EQ(std::pair(bitmap.width(), bitmap.height()), std::pair(403, 301));

        // In a PBM file 1 is black too; every other picture comes as RGB.
        const bool bilevel = bitmap.bitCount() == 1;
        const std::string file = readFile(dir / ("page-00" + std::to_string(i) + (bilevel ? ".pbm" : ".ppm")));
        std::string pixels = pixelsOf(&bitmap);
        if (bitmap.bitCount() == 8) {
            woxBytes rgb(3 * pixels.size());
            woxImgDIBUtils::changeDataAsRGB(bitmap.pixels().data(), 8, 403 * 301, bitmap.palette(), rgb.data());
            pixels = asText(rgb);
        }
        EXPECT_EQ(distance(pixels, file.substr(file.size() - pixels.size())), 0);
    }
}

TEST_F(IocaDecoder, DecodesEveryBilevelCompression) {
    const Picture picture = rings(403, 60);
    const std::pair<Compression, std::string> codings[] = {
        {Compression::None, picture.pixels},
        {Compression::IbmMmr, ibmMmr(picture)},
        {Compression::G3Huffman, strip(picture, {.compression = COMPRESSION_CCITTFAX3})},
        {Compression::G3Read,
         strip(picture, {.compression = COMPRESSION_CCITTFAX3, .g3Options = GROUP3OPT_2DENCODING})},
        {Compression::G4, strip(picture)},
    };
    for (const auto& [id, data] : codings) {
        SCOPED_TRACE(static_cast<int>(id));
        const woxImgDIBPtr bitmap = decode(image(picture, id, data));
        EXPECT_EQ(bitmap->width(), 403);
        EXPECT_EQ(pixelsOf(bitmap.get()), picture.pixels);
        EXPECT_EQ(bitmap->palette()[0].red, 255);
        EXPECT_EQ(bitmap->palette()[1].red, 0);
        EXPECT_EQ(pixels(segment(imageSize(403, 60) + encoding(id, true) + imageData(reversedBits(data)))),
                  picture.pixels);
    }
}

// Other producers pad the rows of an image 60 pixels wide to 64 and code them so. The padding is no part of it.
TEST_F(IocaDecoder, DecodesRowsPaddedToWholeBytesAtTheImageSize) {
    const auto isBlack = [](int x, int y) { return y > 0 && (x >= 54 || x % 7 == 0); };
    const Picture picture = bilevel(60, 20, isBlack);
    const Picture padded = bilevel(64, 20, [&](int x, int y) { return x < 60 && isBlack(x, y); });
    const TiffCoding g3{.compression = COMPRESSION_CCITTFAX3, .g3Options = GROUP3OPT_FILLBITS};
    const std::pair<Compression, std::string> codings[] = {
        {Compression::None, picture.pixels},
        {Compression::IbmMmr, ibmMmr(padded)},
        {Compression::G3Huffman, strip(padded, g3)},
        {Compression::G3Read,
         strip(padded, {.compression = g3.compression, .g3Options = GROUP3OPT_FILLBITS | GROUP3OPT_2DENCODING})},
        {Compression::G4, strip(padded)},
    };
    const woxScopeExit restore(
        [was = woxImgProcessor::isGetWidthFromData()] { woxImgProcessor::setGetWidthFromData(was); });
    for (const bool measured : {true, false}) {
        woxImgProcessor::setGetWidthFromData(measured);
        for (const auto& [id, data] : codings) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(id) << (measured ? ", measured" : ""));
            // The decoder reads the bytes in place, so they must outlive it.
            const std::string bytes =
                segment(imageSize(60, 20) + encoding(id, false, zioca::Recording::Ridic) + imageData(data));
            woxImgIOCADecoder decoder(asBytes(bytes));
            EXPECT_EQ(decoder.getInfo()->width, 60);
            decoder.decode(&parameters);
            EXPECT_EQ(decoder.getDIBBuffer()->width(), 60);
            EXPECT_EQ(pixelsOf(decoder.getDIBBuffer()), picture.pixels);
        }
        // A transparency mask of fax data the same.
        const std::string mask = sdf(Field::BeginTransparencyMask) + imageSize(60, 20) +
                                 encoding(Compression::G4, false, zioca::Recording::Ridic) + imageData(strip(padded)) +
                                 sdf(Field::EndTransparencyMask);
        const std::string bytes =
            segment(mask + imageSize(60, 20) + encoding(Compression::None) + imageData(picture.pixels));
        woxImgIOCADecoder decoder(asBytes(bytes));
        decoder.decodeMask(&parameters);
        EXPECT_EQ(decoder.getMaskDIBBuffer()->width(), 60);
        EXPECT_EQ(pixelsOf(decoder.getMaskDIBBuffer()), picture.pixels);
    }
}

TEST_F(IocaDecoder, DecodesGreyAndColourInOneBand) {
    for (const Picture& picture : {gradient(37, 20, 8), gradient(37, 20, 24)}) {
        SCOPED_TRACE(picture.bits);
        const std::pair<std::string, std::string> cases[] = {
            {image(picture, Compression::None, picture.pixels), picture.pixels},
            {image(picture, Compression::TiffLzw, strip(picture, {.compression = COMPRESSION_LZW})), picture.pixels},
            {image(picture, Compression::Jpeg, jpeg(picture)), decodedJpeg(asBytes(jpeg(picture))).pixels},
        };
        for (const auto& [bytes, expected] : cases) {
            const woxImgDIBPtr bitmap = decode(bytes);
            EXPECT_EQ(distance(pixelsOf(bitmap.get()), expected), 0);
            EXPECT_TRUE(picture.bits == 24 || bitmap->palette()[200] == _woxRGBQuad::gray(200));
        }
    }
    const Picture cmyk = flat(3, 2, {255, 128, 0, 0});
    EXPECT_EQ(pixels(image(cmyk, Compression::None, cmyk.pixels)), flat(3, 2, {0, 127, 255}).pixels);
}

// Sixteen levels of grey, two pixels to a byte; a row of an odd width ends with half a byte unused. The outputs
// take them as the same grey of a byte a pixel.
TEST_F(IocaDecoder, DecodesGreyOfFourBits) {
    Picture packed{37, 3, 4, {}};
    Picture spread{37, 3, 8, {}};
    for (int y = 0; y < packed.height; ++y) {
        for (int x = 0; x < packed.width; x += 2) {
            const int right = x + 1 < packed.width ? (x + 1 + y) % 16 : 0;
            packed.pixels += static_cast<char>((x + y) % 16 << 4 | right);
        }
        for (int x = 0; x < spread.width; ++x) spread.pixels += static_cast<char>((x + y) % 16 * 17);
    }
    const std::string bytes = image(packed, Compression::None, packed.pixels);
    woxImgIOCADecoder decoder(asBytes(bytes));
    decoder.decode(&parameters);
    const _woxImgDIB& bitmap = *decoder.getDIBBuffer();
    EXPECT_EQ(bitmap.width(), 37);
    EXPECT_EQ(bitmap.bitCount(), 8);
    EXPECT_EQ(decoder.getDecodeBPS(), 8);
    EXPECT_EQ(pixelsOf(&bitmap), spread.pixels);
    EXPECT_EQ(bitmap.palette()[255], _woxRGBQuad::gray(255));
}

TEST_F(IocaDecoder, DescribesTheTile) {
    const std::string bytes =
        segment(imageSize(1001, 2, 1181, 1) + encoding(Compression::G4, true, zioca::Recording::Ridic) +
                imageData(reversedBits(strip(rings(1001, 2)))));
    const woxScopeExit restore(
        [was = woxImgProcessor::isGetWidthFromData()] { woxImgProcessor::setGetWidthFromData(was); });
    woxImgProcessor::setGetWidthFromData(false);
    woxImgIOCADecoder decoder(asBytes(bytes));
    const _woxImgInfo& info = *decoder.getInfo();
    // Padded rows are coded at the width that fills their last bytes, but the padding is no part of the image.
    EXPECT_EQ(std::pair(info.width, info.codedWidth), std::pair(1001, 1008));
    EXPECT_EQ(info.xResolution, 299);
    EXPECT_FALSE(info.isPositionedTile());
    EXPECT_EQ(info.fillOrder, WOXIMG_FILLORDER::LsbFirst);
    EXPECT_EQ(asText(decoder.getEncodedData()), strip(rings(1001, 2)));
    EXPECT_EQ(info.fillOrder, WOXIMG_FILLORDER::MsbFirst);
}

std::string threeTiles() {
    const Picture picture = rings(20, 6);
    return segment(emptyToc() + hex("F6 01 00  FE77 0001 00") + tile(0, 0, picture, imageData(picture.pixels, 5)) +
                   tile(20, 0, picture,
                        encoding(Compression::G4) + mask(picture, Compression::IbmMmr, ibmMmr(rings(20, 6))) +
                            imageData(strip(picture), 3)) +
                   tile(0, 6, picture, encoding(Compression::IbmMmr) + imageData(ibmMmr(picture))));
}

TEST_F(IocaDecoder, WalksTilesWithTheirMasks) {
    const std::string bytes = threeTiles();
    woxImgIOCADecoder decoder(asBytes(bytes));
    EXPECT_EQ(decoder.getSegmentCount(), 3);
    for (const auto& position : {std::pair(0L, 0L), {20, 0}, {0, 6}}) {
        ASSERT_TRUE(decoder.hasMoreSegments());
        decoder.readNextSegment();
        EXPECT_EQ(std::pair(decoder.getInfo()->tileX, decoder.getInfo()->tileY), position);
        decoder.decode(&parameters);
        decoder.decodeMask(&parameters);
        EXPECT_EQ(pixelsOf(decoder.getDIBBuffer()), rings(20, 6).pixels);
        ASSERT_EQ(decoder.hasMask(), position.first == 20);
        if (!decoder.hasMask()) continue;
        EXPECT_EQ(decoder.getMaskDIBBuffer()->width(), 24);
        EXPECT_EQ(pixelsOf(decoder.getMaskDIBBuffer()), rings(20, 6).pixels);
    }
    EXPECT_FALSE(decoder.hasMoreSegments());
}

TEST_F(IocaDecoder, EndsEveryTruncationInPixelsOrItsOwnError) {
    const std::string bytes = threeTiles();
    for (size_t length = 0; length < bytes.size(); ++length) {
        const woxBytes cut(bytes.begin(), bytes.begin() + length);
        const std::string message = failureOf([&] {
            for (woxImgIOCADecoder decoder(cut); decoder.hasMoreSegments();) {
                decoder.readNextSegment();
                decoder.decode(&parameters);
                decoder.decodeMask(&parameters);
                ASSERT_NE(decoder.getDIBBuffer(), nullptr);
            }
        });
        EXPECT_TRUE(message.empty() || message.starts_with("TIL0")) << message;
    }
}

TEST_F(IocaDecoder, KeepsTheRowsBeforeG4DamageOnlyWhenAsked) {
    const Picture picture = rings(80, 100);
    const std::string bytes = segment(emptyToc() +
                                      tile(0, 0, picture,
                                           encoding(Compression::G4) + mask(picture, Compression::G4, strip(picture)) +
                                               imageData(damagedG4(picture, 40))) +
                                      tile(80, 0, picture, imageData(picture.pixels)));
    EXPECT_THAT(failure(bytes), StartsWith("TIL020"));

    parameters.set(WOXIMG_PARAM::IgnoreDecompressionError, true);
    woxImgIOCADecoder decoder(asBytes(bytes));
    decoder.readNextSegment();
    decoder.decode(&parameters);
    decoder.decodeMask(&parameters);
    EXPECT_EQ(pixelsOf(decoder.getDIBBuffer()), picture.rows(0, 40).pixels);
    EXPECT_EQ(pixelsOf(decoder.getMaskDIBBuffer()), picture.pixels);
    EXPECT_EQ(decoder.getDecodeResults()->iStatus, _woxDecodeResults::Status::Partial);
    EXPECT_THAT(decoder.getDecodeResults()->szWarning, HasSubstr("Image Height=100, Rows decoded=40 Error:900TIL020"));

    decoder.readNextSegment();
    decoder.decode(&parameters);
    EXPECT_EQ(decoder.getDecodeResults(), nullptr);
    EXPECT_EQ(decoder.getDIBBuffer()->height(), 100);
    EXPECT_THAT(failure(image(picture, Compression::G4, fromBits("0000001111 1111"))), StartsWith("TIL020"));
}

TEST_F(IocaDecoder, SaysWhyItCannotDecode) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "TIL012"},
        {hex("7000 7100"), "Rc:0 Msg:Image Content Object is null"},
        {hex("7000 9101FF") + imageData("x"), "Rc:-10 Msg:Image Properties object is null"},
        {segment(imageSize(1, 1, 1, 2)), "TIL037"},
        {image({1, 1, 2, {}}, Compression::None, "x"), "of 2 Bits/Pixel \"Uncompressed IOCA\""},
        {image({1, 1, 4, {}}, Compression::TiffLzw, "x"), "of 4 Bits/Pixel"},
        {image({1, 1, 1, {}}, Compression::Abic, "x"), "\"IOCA\" \"ABIC (Bilevel Q-Coder)\""},
        {image({1, 1, 1, {}}, Compression{0x55}, "x"), "\"IOCA\" \"Unknown\""},
        {image({65535, 65535, 24, {}}, Compression::None, "x"), "TIL021"},
        {segment(tile(0, 0, {-8, 1, 1, {}}, encoding(Compression::G4) + imageData("x"))), "TIL021"},
        {segment(tile(0, 0, {1 << 27, 1, 1, {}}, encoding(Compression::G4) + imageData("x"))), "TIL021"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_THAT(failure(bytes), HasSubstr(text));

    const std::string twoContents = content(imageSize(1, 1)) + content(imageSize(1, 1));
    EXPECT_THAT(failureOf([&] { woxImgIOCADecoder(asBytes(twoContents)).getInfo(); }), StartsWith("TIL005"));
    const std::string jpegMask = segment(imageSize(1, 1) + mask({1, 1, 1, {}}, Compression::Jpeg, "x"));
    EXPECT_THAT(failureOf([&] { woxImgIOCADecoder(asBytes(jpegMask)).decodeMask(nullptr); }), StartsWith("TIL062"));
}

TEST_F(IocaDecoder, IsClosedByALibraryFailure) {
    const std::string bytes = segment(imageSize(8, 1) + bandData(3, "x"));
    woxImgIOCADecoder decoder(asBytes(bytes));
    EXPECT_THAT(failureOf([&] { decoder.getEncodedData(); }), HasSubstr("Rc:-14"));
    EXPECT_THAT(failureOf([&] { decoder.getEncodedData(); }), StartsWith("TIL014"));
    EXPECT_THAT(failureOf([&] { decoder.decode(nullptr); }), StartsWith("TIL014"));
    EXPECT_EQ(decoder.getInfo()->width, 8);
}

// Colour planes

using IocaPlanes = IocaDecoder;

std::string flatPlanes(Compression id, std::initializer_list<uint8_t> samples) {
    std::vector<std::string> planes;
    for (const uint8_t sample : samples) {
        const Picture plane = flat(9, 4, {sample});
        planes.push_back(id == Compression::Jpeg      ? jpeg(plane)
                         : id == Compression::TiffLzw ? strip(plane, {.compression = COMPRESSION_LZW})
                                                      : plane.pixels);
    }
    return planeImage(9, 4, 8, id, planes);
}

TEST_F(IocaPlanes, CombineInTheColourSpaceAskedFor) {
    for (const Compression id : {Compression::None, Compression::TiffLzw, Compression::Jpeg}) {
        SCOPED_TRACE(static_cast<int>(id));
        const std::string cmyk = flatPlanes(id, {255, 128, 0, 51});
        const std::string rgb = flatPlanes(id, {10, 100, 200});

        parameters.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::YCbCr);
        EXPECT_EQ(pixels(cmyk), flat(9, 4, {0, 102, 204}).pixels);
        EXPECT_EQ(pixels(rgb), flat(9, 4, {10, 100, 200}).pixels);

        parameters.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::Cmyk);
        EXPECT_EQ(pixels(cmyk), flat(9, 4, {255, 128, 0, 51}).pixels);
        EXPECT_THAT(failure(rgb), StartsWith("TIL029: Cannot convert IOCA RGB"));

        parameters.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
        for (const auto& white : {flatPlanes(id, {0, 0, 0, 0}), flatPlanes(id, {255, 255, 255})}) {
            const woxImgDIBPtr bitmap = decode(white);
            EXPECT_EQ(bitmap->palette()[bitmap->pixels()[0]], _woxRGBQuad::gray(255));
        }
    }
}

TEST_F(IocaPlanes, PassThroughJpegBelowFullQuality) {
    const Picture ink = gradient(16, 16, 8);
    const std::string bytes = planeImage(16, 16, 8, Compression::None, std::vector(4, ink.pixels));
    const std::string exact = pixels(bytes);
    parameters.set(WOXIMG_PARAM::JpegQuality, 50);
    EXPECT_THAT(distance(pixels(bytes), exact), testing::AllOf(testing::Gt(0), testing::Lt(10)));
}

TEST_F(IocaPlanes, OfOneBitMakeFourBitPixels) {
    // Below the white first row, pixel x has the ink bits of x + 1.
    std::vector<std::string> raw, g4, reversedG4, mmr;
    for (const int ink : {8, 4, 2, 1}) {
        const Picture plane = bilevel(11, 2, [ink](int x, int y) { return y == 1 && ((x + 1) & ink); });
        raw.push_back(plane.pixels);
        g4.push_back(strip(plane));
        reversedG4.push_back(reversedBits(strip(plane)));
        mmr.push_back(ibmMmr(plane));
    }
    for (const auto& bytes :
         {planeImage(11, 2, 1, Compression::None, raw), planeImage(11, 2, 1, Compression::G4, g4),
          planeImage(11, 2, 1, Compression::G4, reversedG4, true), planeImage(11, 2, 1, Compression::IbmMmr, mmr)}) {
        const woxImgDIBPtr bitmap = decode(bytes);
        EXPECT_EQ(pixelsOf(bitmap.get()), hex("000000000000 123456789AB0"));
        EXPECT_EQ(bitmap->palette()[8], (_woxRGBQuad{255, 255, 0, 0}));
    }
}

TEST_F(IocaPlanes, AreCroppedAndFilledToTheImageSize) {
    const auto plane = [](int width, int height) { return jpeg(flat(width, height, {0})); };
    EXPECT_EQ(pixels(planeImage(2, 2, 8, Compression::Jpeg, {plane(2, 1), plane(300, 9), plane(1, 2)})),
              hex("000000 0000FF  FFFFFF FFFFFF"));
    EXPECT_THAT(failure(planeImage(2, 2, 8, Compression::Jpeg, {plane(2, 2), plane(2, 1), plane(2, 2)})),
                StartsWith("TIL051"));
    EXPECT_THAT(failure(planeImage(2, 2, 8, Compression::Jpeg, {plane(2, 2), jpeg(gradient(2, 2, 24)), plane(2, 2)})),
                StartsWith("TIL051"));
}

TEST_F(IocaPlanes, WithCutBlackFailUnlessErrorsAreIgnored) {
    const Picture plane = bilevel(2, 4, [](int, int y) { return y > 0; });
    const std::string bytes = planeImage(2, 4, 1, Compression::IbmMmr,
                                         {ibmMmr(plane), ibmMmr(plane), ibmMmr(plane), ibmMmr(plane.rows(0, 2))});
    EXPECT_EQ(failure(bytes), "TIL051: Error while decompressing IOCA CMYK Image data");
    parameters.set(WOXIMG_PARAM::IgnoreDecompressionError, true);
    EXPECT_EQ(pixels(bytes), hex("00 FF 00 00"));
}

}  // namespace
