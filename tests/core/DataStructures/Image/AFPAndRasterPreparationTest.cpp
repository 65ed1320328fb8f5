#include "tests/core/DataStructures/Image/ImageFixture.h"

namespace test {
namespace {

using testing::StartsWith;
using Coding = ioca::Compression;
using Compression = WOXIMG_COMPRESSION;
using FunctionSet = woxImageObject::FunctionSet;

class AFPPreparation : public ImageTest {
protected:
    /// The picture inside the IOCA data that is made of the image.
    Picture preparedPicture(const ImagePtr& image) const {
        image->createOPImageForAFP();
        woxImgProcessor reader(image->getOPImageBuffer());
        return decoded(*reader.getInfo(), reader.getEncodedData());
    }
};

// A width that is no whole number of bytes is stated as it is: padding is no part of the image.
TEST_F(AFPPreparation, PassesFaxDataOnAndStatesItsOwnWidth) {
    for (const int width : {1728, 1730}) {
        const Picture picture = ioca::rings(width, 10);
        const ImagePtr image = iocaImage(g4(picture), {width, 10});
        EXPECT_TRUE(preparedPicture(image).pixels == picture.pixels);
        EXPECT_EQ(image->getOPImgInfo()->width, width);
        EXPECT_EQ(image->getOPImgInfo()->compression, Compression::G4);
        EXPECT_EQ(image->getIOCA_FCNSET(), FunctionSet::Fs10);
    }
}

TEST_F(AFPPreparation, MakesJPEGOfEveryDeeperImage) {
    const std::string none = ioca::flat(16, 16, {0}).pixels;
    const std::string full = ioca::flat(16, 16, {255}).pixels;
    const std::string noDots = ioca::strip(ioca::bilevel(16, 16, [](int, int) { return false; }));
    const std::string dots = ioca::strip(ioca::bilevel(16, 16, [](int, int) { return true; }));
    for (const bool color : {true, false}) {
        configure({{"Color", color ? "on" : "off"}});
        const ImagePtr images[] = {
            iocaImage(ioca::planeImage(16, 16, 8, Coding::None, {none, full, full, none})),
            iocaImage(ioca::planeImage(16, 16, 1, Coding::G4, {noDots, dots, dots, noDots})),
            iocaImage(ioca::planeImage(16, 16, 8, Coding::None, {full, none, none})),
            fileImage(redAndBlue({"gif:-"})),
            fileImage(redAndBlue({"-define", "png:bit-depth=4", "-define", "png:color-type=3", "png:-"}), true),
            fileImage(redAndBlue({"-colorspace", "CMYK", "jpg:-"})),
            fileImage(redAndBlue({"-colorspace", "CMYK", "-alpha", "off", "-compress", "none", "tif:-"})),
        };
        for (const ImagePtr& image : images) {
            SCOPED_TRACE(&image - images);
            const Picture picture = preparedPicture(image);
            EXPECT_THAT(colorAt(picture, 4, 4), LooksLike(color ? "FF0000" : "4C4C4C"));
            EXPECT_EQ(image->getOPImgInfo()->bitsPerPixel, picture.bits);
            EXPECT_EQ(image->getIOCA_FCNSET(), FunctionSet::Fs11);
        }
    }
}

TEST_F(AFPPreparation, DithersForBlackAndWhite) {
    configure({{"Color", "off"}, {"FormatType", "BW"}});
    const ImagePtr image =
        fileImage(convert({"-size", "32x32", "xc:white", "-draw", "rectangle 0,0 31,15", "png24:-"}), true);
    EXPECT_EQ(preparedPicture(image).pixels, std::string(64, '\xFF') + std::string(64, '\0'));
    EXPECT_EQ(image->getIOCA_FCNSET(), FunctionSet::Fs10);
}

TEST_F(AFPPreparation, PaintsAnUncommonForegroundIntoThePixels) {
    const Picture half = ioca::bilevel(32, 32, [](int, int y) { return y < 16; });
    for (const char* level : {"modcap", "modcais2"}) {
        configure({{"AFPComplianceLevel", level}});
        theIni().processAFPColors();
        const ImagePtr image = iocaImage(uncompressed(half), {32, 32});
        image->setFGColorSpace(woxColorSpace::RGB);
        image->setForeColor(static_cast<long>(woxRGB{200, 60, 130}.pack()));
        const Picture picture = preparedPicture(image);
        if (level == std::string("modcap")) {
            EXPECT_THAT(colorAt(picture, 4, 4), LooksLike("C83C82"));
            EXPECT_THAT(colorAt(picture, 4, 27), LooksLike("FFFFFF"));
        } else {
            EXPECT_EQ(picture.pixels, half.pixels);
        }
    }
}

TEST_F(AFPPreparation, CropsResizesAndRotates) {
    const struct {
        std::vector<std::pair<const char*, const char*>> settings;
        tagSIZE size;
        int leftTrim;
        tagSIZE pixels, newSize;
        const char* topLeft;
    } cases[] = {
        {{}, {64, 64}, 16, {16, 32}, {32, 64}, "FFFFFF"},
        {{{"AFPComplianceLevel", "modcais2"}}, {64, 32}, 0, {64, 32}, {64, 32}, "FF0000"},
        {{{"AFPComplianceLevel", "modcais2"}}, {101, 100}, 0, {32, 32}, {101, 100}, "FF0000"},
        {{{"AFPComplianceLevel", "modcais2"}, {"PKEY", "NoImageResize"}}, {64, 32}, 0, {32, 32}, {64, 32}, "FF0000"},
        {{{"AutoRotateImage", "on"}}, {64, 32}, 0, {32, 32}, {32, 64}, "FFFFFF"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        configure(row.settings);
        const ImagePtr image = fileImage(redAndBlue({"png24:-"}), true);
        image->setSize(row.size);
        image->setLeftTrim(row.leftTrim);
        image->setIAxisRot(90);
        const Picture picture = preparedPicture(image);
        EXPECT_EQ((tagSIZE{picture.width, picture.height}), row.pixels);
        EXPECT_EQ(image->getSize(), row.newSize);
        EXPECT_THAT(colorAt(picture, 4, 4), LooksLike(row.topLeft));
    }
}

TEST_F(AFPPreparation, RefusesSixteenBits) {
    const ImagePtr image = iocaImage(uncompressed(ioca::gradient(8, 8, 16)));
    EXPECT_THAT(messageThrownBy([&] { image->createOPImageForAFP(); }), StartsWith("E019: 16 Bits/Pixel"));
}

using RasterPreparation = ImageTest;

TEST_F(RasterPreparation, GivesRowsAtTheDepthOfTheFormat) {
    const struct {
        const char *formatType, *color;
        int bits;
        const char* topLeft;
    } cases[] = {{"JPEG", "on", 24, "FF0000"},
                 {"G4D", "on", 24, "FF0000"},
                 {"G4D", "off", 8, "4C4C4C"},
                 {"G4", "on", 1, nullptr}};
    for (const auto& [formatType, color, bits, topLeft] : cases) {
        configure({{"FormatType", formatType}, {"Color", color}});
        const ImagePtr image = fileImage(redAndBlue({"png24:-"}), true);
        image->createOPImageForTIFF();
        const Picture picture = outputImage(*image);
        ASSERT_EQ(picture.bits, bits) << formatType;
        EXPECT_EQ(image->getColorTableSize(), bits == 24 ? 0 : 1 << bits);
        if (topLeft) {
            EXPECT_THAT(colorAt(picture, 4, 4, image->getColorTable()), LooksLike(topLeft));
        }
    }
}

TEST_F(RasterPreparation, TrimsToTheAreaAndKeepsThePalette) {
    configure({{"FormatType", "JPEG"}});
    const ImagePtr image = fileImage(redAndBlue({"-units", "PixelsPerInch", "-density", "240", "png8:-"}), true);
    image->setMappingOption(woxMappingOption::PositionAndTrim);
    image->setFullImageSize(tagSIZE{21, 40});
    image->createOPImageForTIFF();
    const Picture picture = outputImage(*image);
    EXPECT_EQ((tagSIZE{picture.width, picture.height}), (tagSIZE{21, 32}));
    EXPECT_EQ(colorAt(picture, 20, 31, image->getColorTable()), hex("0000FF"));
}

}  // namespace
}  // namespace test
