#include "tests/core/DataStructures/Image/ImageFixture.h"

namespace test {
namespace {

using testing::StartsWith;
using Coding = ioca::Compression;
using Compression = WOXIMG_COMPRESSION;

std::string lzw(const Picture& picture) {
    return ioca::strip(picture, {.compression = COMPRESSION_LZW});
}

/// Full magenta and yellow, which is red.
std::string redInks(Coding coding, std::string (*encode)(const Picture&)) {
    const std::string none = encode(ioca::flat(16, 16, {0}));
    const std::string full = encode(ioca::flat(16, 16, {255}));
    return ioca::planeImage(16, 16, 8, coding, {none, full, full, none});
}

std::string pixelsOf(const Picture& picture) {
    return picture.pixels;
}

std::string jpegOf(const Picture& picture) {
    return ioca::jpeg(picture);
}

/// What must hold for the fixed rules (false) and for the search (true) alike.
class EitherPreparation : public ImageTest, public testing::WithParamInterface<bool> {
protected:
    static const woxImageObject& prepared(const ImagePtr& image) {
        GetParam() ? image->createOPImageForPDFWithBestCompression() : image->createOPImageForPDF();
        return *image;
    }

    static std::string cropped(const Picture& picture, int width, int height) {
        const char* magic = picture.bits == 1 ? "P4" : picture.bits == 8 ? "P5" : "P6";
        const std::string header =
            formatText("%s %d %d%s\n", magic, picture.width, picture.height, picture.bits == 1 ? "" : " 255");
        const char* format = picture.bits == 1 ? "pbm:-" : picture.bits == 8 ? "pgm:-" : "ppm:-";
        const std::string file =
            convert({"-", "-crop", formatText("%dx%d+0+0", width, height), format}, header + picture.pixels);
        return textOf(asBytes(file).last(bytesPerRow(width, picture.bits) * height));
    }
};

INSTANTIATE_TEST_SUITE_P(PDF, EitherPreparation, testing::Bool());

TEST_P(EitherPreparation, KeepsEveryBitOfABilevelImage) {
    const Picture picture = ioca::rings(203, 60);
    const std::string reversed = ioca::segment(ioca::imageSize(203, 60) + ioca::encoding(Coding::G4, true) +
                                               ioca::imageData(ioca::reversedBits(ioca::strip(picture))));
    ioca::writeTiff(dir / "plain.tif", picture, {.compression = COMPRESSION_NONE});
    for (const char* switches : {"", "ENC_FLATE", "ENC_JPEG"}) {
        configure({{"PKEY", switches}});
        const ImagePtr images[] = {
            simpleImage(picture),
            iocaImage(g4(picture)),
            iocaImage(reversed),
            iocaImage(ioca::image(picture, Coding::IbmMmr, ioca::ibmMmr(picture))),
            iocaImage(
                ioca::image(picture, Coding::G3Huffman, ioca::strip(picture, {.compression = COMPRESSION_CCITTFAX3}))),
            fileImage(readFile(dir / "plain.tif")),
        };
        for (const ImagePtr& image : images) {
            EXPECT_TRUE(outputImage(prepared(image)).pixels == picture.pixels) << switches << &image - images;
        }
    }
}

TEST_P(EitherPreparation, KeepsRedRedOrTurnsItGray) {
    const std::string jpegPlanes[] = {jpegOf(ioca::flat(16, 16, {255})), jpegOf(ioca::flat(16, 16, {0}))};
    const Picture red = ioca::flat(16, 16, {255, 0, 0});
    for (const char* switches : {"", "ENC_FLATE", "ENC_JPEG"}) {
        for (const bool color : {true, false}) {
            configure({{"PKEY", switches}, {"Color", color ? "on" : "off"}, {"CMYKTORGB", "on"}});
            const ImagePtr images[] = {
                iocaImage(uncompressed(red)),
                iocaImage(ioca::image(red, Coding::Jpeg, jpegOf(red))),
                iocaImage(ioca::planeImage(16, 16, 8, Coding::Jpeg, {jpegPlanes[0], jpegPlanes[1], jpegPlanes[1]})),
                iocaImage(redInks(Coding::None, pixelsOf)),
                iocaImage(redInks(Coding::Jpeg, jpegOf)),
                iocaImage(redInks(Coding::TiffLzw, lzw)),
                fileImage(redAndBlue({"png24:-"}), true),
                fileImage(redAndBlue({"png8:-"}), true),
                fileImage(redAndBlue({"-define", "png:bit-depth=4", "-define", "png:color-type=3", "png:-"}), true),
                fileImage(
                    redAndBlue({"-type", "TrueColor", "-compress", "zip", "-define", "tiff:predictor=1", "tif:-"})),
            };
            for (const ImagePtr& image : images) {
                SCOPED_TRACE(formatText("image %td, switches '%s', colour %d", &image - images, switches, color));
                const Picture picture = outputImage(prepared(image));
                const std::string pixel = colorAt(picture, 4, 4, image->getColorTable());
                // The fixed rule for inks as Flate does not heed the colour setting.
                if (color || (!GetParam() && picture.bits == 24)) {
                    EXPECT_THAT(pixel, LooksLike("FF0000"));
                } else {
                    EXPECT_THAT(pixel, LooksLike("4C4C4C"));
                }
            }
        }
    }
}

TEST_P(EitherPreparation, MakesAPaletteImageOfBilevelInks) {
    const Picture none = ioca::bilevel(16, 8, [](int, int) { return false; });
    const Picture left = ioca::bilevel(16, 8, [](int x, int) { return x < 8; });
    const std::string planes = ioca::planeImage(
        16, 8, 1, Coding::G4, {ioca::strip(none), ioca::strip(none), ioca::strip(none), ioca::strip(left)});
    for (const bool color : {true, false}) {
        configure({{"CMYKTORGB", "on"}, {"Color", color ? "on" : "off"}});
        const ImagePtr image = iocaImage(planes);
        EXPECT_EQ(outputImage(prepared(image)).rows(0, 1).pixels, hex("11111111 00000000"));
        ASSERT_EQ(image->getColorTableSize(), 16);
        EXPECT_EQ(image->getColorTable()[1], color ? (_woxRGBQuad{0, 0, 0, 255}) : _woxRGBQuad::gray(0));
        EXPECT_EQ(image->getColorTable()[0], _woxRGBQuad::gray(color ? 0 : 255));
    }
}

TEST_P(EitherPreparation, GivesEachTileItsPlanesAndItsMask) {
    const Picture mask = ioca::rings(21, 16);
    const Picture smooth = ioca::gradient(21, 16, 8);
    const Picture full = ioca::flat(21, 16, {255});
    const Picture dots = ioca::noise(21, 16);
    const std::string segment = ioca::segment(
        ioca::emptyToc() +
        inkTile(0, smooth, Coding::TiffLzw, {lzw(smooth), lzw(full), lzw(smooth), lzw(full)},
                ioca::mask(mask, Coding::G4, ioca::strip(mask))) +
        inkTile(21, mask, Coding::G4, {ioca::strip(mask), ioca::strip(dots), ioca::strip(mask), ioca::strip(dots)},
                ioca::mask(mask, Coding::IbmMmr, ioca::ibmMmr(mask))) +
        inkTile(42, smooth, Coding::Jpeg, {jpegOf(smooth), jpegOf(full), jpegOf(smooth), jpegOf(full)}));
    // The bit-depth optimisation must not make one bitmap of the first tile.
    configure({{"CMYKTORGB", "off"}, {"ImageProcessFlags", "on,on,on,on"}, {"JPEGQuality", "90"}});
    const ImagePtr image = iocaImage(segment);
    prepared(image);
    ASSERT_EQ(prepared(image).getOPImageSegmentList()->getCount(), 3);

    for (const woxImageSegment* tile : *image->getOPImageSegmentList()) {
        SCOPED_TRACE(tile->getNr());
        EXPECT_EQ(tile->getOPImgInfo()->tileX, 21 * (tile->getNr() - 1));
        const _woxImgBandData& data = *tile->getImgBandData();
        ASSERT_EQ(data.bandCount(), 4);
        for (int band = 0; band < 4; ++band) {
            _woxImgInfo plane = *tile->getOPImgInfo();
            plane.bitsPerPixel /= 4;
            if (GetParam()) plane.compression = data.compressions.at(band);
            const Picture& source = plane.bitsPerPixel == 1 ? (band % 2 ? dots : mask) : (band % 2 ? full : smooth);
            const int tolerance = plane.compression == Compression::Jpeg ? 4 : 0;
            EXPECT_LE(ioca::distance(decoded(plane, data.bands[band]).pixels, source.pixels), tolerance) << band;
        }
        if (tile->getNr() == 3) {
            EXPECT_EQ(tile->getOPMaskInfo(), nullptr);
        } else {
            EXPECT_EQ(decoded(*tile->getOPMaskInfo(), tile->getOPMaskBuffer()).pixels, mask.pixels);
        }
    }
}

TEST_P(EitherPreparation, FailsAgainRatherThanKeepTheTilesBeforeABadOne) {
    const Picture picture = ioca::rings(16, 16);
    const std::string fields = ioca::encoding(Coding::G4) + ioca::imageData(ioca::strip(picture));
    const ImagePtr image =
        iocaImage(ioca::segment(ioca::emptyToc() + ioca::tile(0, 0, picture, fields) +
                                ioca::tile(16, 0, picture, ioca::mask(picture, Coding::Jpeg, "x") + fields)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(messageThrownBy([&] { prepared(image); }),
                  "E016: \"JPEG\" compressed IOCA image mask is not supported.");
    }
}

TEST_P(EitherPreparation, CutsTheEdgeCellsOfAReplicatedImage) {
    for (const Picture& picture : {ioca::noise(301, 20), ioca::gradient(301, 20, 8), ioca::gradient(301, 20, 24)}) {
        const ImagePtr image = iocaImage(picture.bits == 1 ? g4(picture) : uncompressed(picture), {1000, 70},
                                         woxMappingOption::ReplicateAndTrim);
        EXPECT_TRUE(outputImage(prepared(image)).pixels == picture.pixels);
        EXPECT_TRUE(textOf(image->getHTrimCell()->data) == cropped(picture, 97, 20)) << picture.bits;
        EXPECT_TRUE(textOf(image->getVTrimCell()->data) == cropped(picture, 301, 10)) << picture.bits;
        EXPECT_TRUE(textOf(image->getCTrimCell()->data) == cropped(picture, 97, 10)) << picture.bits;
        EXPECT_NE(image->getHTrimCell()->uniqueName, image->getCTrimCell()->uniqueName);
    }
    const ImagePtr fitting = iocaImage(g4(ioca::rings(32, 20)), {96, 60}, woxMappingOption::ReplicateAndTrim);
    EXPECT_FALSE(prepared(fitting).getHTrimCell() || fitting->getVTrimCell() || fitting->getCTrimCell());
}

TEST_P(EitherPreparation, TrimsAnImageAnewForEachArea) {
    for (const Picture& picture : {ioca::noise(301, 20), ioca::gradient(101, 20, 8), ioca::gradient(101, 20, 24)}) {
        const ImagePtr image =
            iocaImage(picture.bits == 1 ? g4(picture) : uncompressed(picture), {}, woxMappingOption::PositionAndTrim);
        for (const long width : {400, 77, 77, 50, 400}) {
            SCOPED_TRACE(formatText("%d bits, width %ld", picture.bits, width));
            image->setFullImageSize(tagSIZE{width, 30});
            const _woxImgInfo* trim = prepared(image).getTrimImgInfo();
            ASSERT_EQ(trim != nullptr, width != 400);
            if (!trim) continue;
            EXPECT_EQ(trim->compression != Compression::Uncompressed, GetParam());
            EXPECT_LE(ioca::distance(decoded(*trim, image->getTrimImageBuffer()).pixels,
                                     cropped(picture, static_cast<int>(width), 20)),
                      trim->compression == Compression::Jpeg ? 8 : 0);
        }
    }
}

TEST_P(EitherPreparation, CutsTheMaskWithTheImage) {
    const Picture picture = ioca::gradient(40, 20, 8);
    const Picture mask = ioca::noise(40, 20);
    const std::string masked =
        ioca::segment(ioca::imageSize(40, 20) + ioca::sdf(ioca::Field::IdeSize, u8(8)) +
                      ioca::mask(mask, Coding::G4, ioca::strip(mask)) + ioca::imageData(picture.pixels));
    const ImagePtr trimmed = iocaImage(masked, {13, 7}, woxMappingOption::PositionAndTrim);
    EXPECT_EQ(textOf(prepared(trimmed).getTrimMaskBuffer()), cropped(mask, 13, 7));
    const ImagePtr replicated = iocaImage(masked, {53, 27}, woxMappingOption::ReplicateAndTrim);
    EXPECT_EQ(textOf(prepared(replicated).getCTrimCell()->mask.bytes), cropped(mask, 13, 7));
}

TEST_P(EitherPreparation, DownSamplesAndReducesWhenAsked) {
    configure({{"PKEY", "DownSampleImage"}});
    const ImagePtr large = iocaImage(uncompressed(ioca::gradient(226, 10, 8)));
    EXPECT_EQ(outputImage(prepared(large)).width, 113);

    configure({{"ImageProcessFlags", "on,on,on,on"}});
    const ImagePtr image = iocaImage(uncompressed(ioca::flat(16, 16, {255, 0, 0})));
    const Picture picture = outputImage(prepared(image));
    EXPECT_EQ(image->getIPImgInfo()->bitsPerPixel, 4);
    EXPECT_THAT(colorAt(picture, 4, 4, image->getColorTable()), LooksLike("FF0000"));
}

using FixedRules = ImageTest;

TEST_F(FixedRules, PassJPEGOnUnlessAQualityIsSet) {
    const std::string file = convert({"rose:", "jpg:-"});
    const ImagePtr kept = fileImage(file);
    kept->createOPImageForPDF();
    EXPECT_TRUE(textOf(kept->getOPImageBuffer()) == file);

    configure({{"JPEGQuality", "30"}});
    const ImagePtr encoded = fileImage(file);
    encoded->createOPImageForPDF();
    EXPECT_EQ(outputOf({"identify", "-format", "%Q", "-"}, textOf(encoded->getOPImageBuffer())), "30");
}

TEST_F(FixedRules, UseYCbCrOnlyInPlainPDF) {
    for (const auto& [format, level, yCbCr] :
         {std::tuple{"PDF", "R", true}, {"PDF", "", false}, {"PDFA", "R", false}}) {
        configure({{"OutputFormat", format}, {"PDFUALevel", level}, {"Colorspace", "YCbCr"}});
        const ImagePtr image = iocaImage(uncompressed(ioca::gradient(16, 16, 24)));
        image->createOPImageForPDF();
        EXPECT_EQ(textOf(image->getOPImageBuffer()).find("JFIF") != std::string::npos, yCbCr) << format << level;
    }
}

TEST_F(FixedRules, ReduceSixteenBitSamplesToJPEG) {
    const ImagePtr image = fileImage(redAndBlue({"-type", "TrueColor", "-depth", "16", "-compress", "none", "tif:-"}));
    ASSERT_EQ(image->getColorDepth(), 48);
    image->createOPImageForPDF();
    EXPECT_THAT(colorAt(outputImage(*image), 4, 4), LooksLike("FF0000"));
}

TEST_F(FixedRules, NameWhatTheyCannotHandle) {
    _woxImgInfo info;
    info.compression = Compression::G4;
    info.bitsPerPixel = 8;
    EXPECT_EQ(messageThrownBy([&] { iocaImage("")->chkHandled(info); }),
              "E019: 8 Bits/Pixel \"IOCA G4\" image is not supported");
    const ImagePtr packed = fileImage(redAndBlue({"-type", "TrueColor", "-compress", "RLE", "tif:-"}));
    EXPECT_THAT(messageThrownBy([&] { packed->createOPImageForPDF(); }), StartsWith("E018: \"PACK BITS\""));
}

using BestMatch = ImageTest;

TEST_F(BestMatch, TakesJPEGOnlyWhereItIsSmallerAndNoIndexIsTransparent) {
    const std::string photo = convert({"rose:", "-resize", "300%", "-colors", "256", "gif:-"});
    const ImagePtr opaque = fileImage(photo);
    const ImagePtr transparent = fileImage(photo);
    transparent->setTransparent(true);
    transparent->setTransparencyType(WOXIMG_TRANSPARENCY_TYPE::Binary);
    const ImagePtr drawing =
        fileImage(redAndBlue({"-define", "png:bit-depth=4", "-define", "png:color-type=3", "png:-"}));
    for (const ImagePtr* image : {&opaque, &transparent, &drawing}) (*image)->createOPImageForPDFWithBestCompression();

    EXPECT_EQ(opaque->getOPImgInfo()->compression, Compression::Jpeg);
    EXPECT_EQ(transparent->getOPImgInfo()->compression, Compression::Deflate);
    EXPECT_LT(opaque->getOPImageLength(), transparent->getOPImageLength());
    EXPECT_EQ(drawing->getOPImgInfo()->compression, Compression::Deflate);
    EXPECT_EQ(colorAt(outputImage(*drawing), 27, 27, drawing->getColorTable()), hex("0000FF"));
}

TEST_F(BestMatch, DescribesInksAsTheyWereEncoded) {
    for (const auto& [switches, pixel] : {std::pair{"", "FF0000"}, std::pair{"ENC_FLATE", "00FFFF00"}}) {
        configure({{"CMYKTORGB", "off"}, {"PKEY", switches}});
        const ImagePtr image = iocaImage(redInks(Coding::TiffLzw, lzw));
        image->createOPImageForPDFWithBestCompression();
        EXPECT_THAT(outputImage(*image).pixels.substr(0, image->getOPImgInfo()->samplesPerPixel), LooksLike(pixel));
    }
}

}  // namespace
}  // namespace test
