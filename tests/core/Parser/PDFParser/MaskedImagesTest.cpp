#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Process.h"

namespace {

using test::PdfPageFile;

constexpr const char* kDraw = "q 100 0 0 100 50 50 cm /Im1 Do Q";

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

std::string repeated(const std::string& row, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += row;
    return out;
}

class SoftMasks : public test::PdfPageTest {
protected:
    /// An image XObject of the given dictionary entries and samples with an 8-bit grey soft mask of the same size,
    /// unless the mask's samples are fewer: then they are one row.
    woxImageObject* compositeOf(const std::string& image, const std::string& samples, int width, int height,
                                const std::string& maskSamples, const std::string& content = kDraw,
                                const std::string& resources = "") {
        PdfPageFile file;
        const std::string size = " /Width " + std::to_string(width) + " /Height " + std::to_string(height);
        const bool sameSize = maskSamples.size() == static_cast<size_t>(width) * height;
        const std::string maskSize = sameSize ? size : " /Width " + std::to_string(maskSamples.size()) + " /Height 1";
        const int mask = file.addStream("/Type /XObject /Subtype /Image" + maskSize +
                                            " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                        test::deflated(maskSamples));
        file.addStream(
            "/Type /XObject /Subtype /Image" + size + " " + image + " /SMask " + std::to_string(mask) + " 0 R",
            samples);
        if (!parse("soft.pdf", file.text("/XObject << /Im1 6 0 R >> " + resources, content))) return nullptr;
        const std::vector<woxGraphicObject*> all = objects();
        return all.size() == 1 ? dynamic_cast<woxImageObject*>(all[0]) : nullptr;
    }

    static std::vector<int> rowsOf(woxImageObject& image, size_t paletteBytes) {
        const auto buffer = image.getImageBuffer();
        return {buffer.begin() + 40 + static_cast<long>(paletteBytes), buffer.end()};
    }

    static int header16(woxImageObject& image, size_t offset) {
        const auto buffer = image.getImageBuffer();
        return buffer[offset] | buffer[offset + 1] << 8;
    }
};

TEST_F(SoftMasks, GreyImageShowsWhitePaperWhereTheMaskIsClear) {
    woxImageObject* image = compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8", std::string(8, '\x40'), 4, 2,
                                        repeated(bytes({0, 0, 255, 255}), 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getMaskType(), woxImageObject::MaskType::Soft);
    EXPECT_EQ(image->getPhotometric(), WOXIMG_PHOTOMETRIC::WhiteIsZero);
    EXPECT_EQ(header16(*image, 14), 8);
    // A plain grey palette, so that each byte is its own grey level.
    const auto buffer = image->getImageBuffer();
    EXPECT_EQ(buffer[40 + 4 * 0x40], 0x40);
    EXPECT_EQ(buffer[40 + 4 * 200 + 1], 200);
    EXPECT_THAT(rowsOf(*image, 1024), testing::ElementsAre(255, 255, 0x40, 0x40, 255, 255, 0x40, 0x40));
    EXPECT_EQ(unsupported(), 0);

    // A smaller mask is stretched over the image.
    image = compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8", std::string(8, '\x40'), 4, 2, bytes({0, 255}));
    ASSERT_TRUE(image);
    EXPECT_THAT(rowsOf(*image, 1024), testing::ElementsAre(255, 255, 0x40, 0x40, 255, 255, 0x40, 0x40));
}

TEST_F(SoftMasks, EachSpaceIsCompositedInColoursOfItsOwnKind) {
    struct Case {
        const char* name;
        std::string image;
        std::string samples;
        int bitsPerPixel;
        size_t paletteBytes;
        WOXIMG_PHOTOMETRIC photometric;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"rgb",
         "/ColorSpace /DeviceRGB /BitsPerComponent 8",
         bytes({255, 0, 0, 0, 0, 255}),
         24,
         0,
         WOXIMG_PHOTOMETRIC::BlackIsZero,
         {255, 0, 0, 0, 0, 255}},
        // The palette's colours, not its indexes taken as grey levels.
        {"indexed",
         "/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 8",
         bytes({0, 1}),
         24,
         0,
         WOXIMG_PHOTOMETRIC::BlackIsZero,
         {255, 0, 0, 0, 255, 0}},
        // The decode array is applied once.
        {"inverted",
         "/ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]",
         bytes({0x40, 0xFF}),
         8,
         1024,
         WOXIMG_PHOTOMETRIC::WhiteIsZero,
         {0xBF, 0}},
        {"cmyk",
         "/ColorSpace /DeviceCMYK /BitsPerComponent 8",
         bytes({10, 20, 30, 40, 50, 60, 70, 80}),
         32,
         0,
         WOXIMG_PHOTOMETRIC::BlackIsZero,
         {10, 20, 30, 40, 50, 60, 70, 80}},
        // A depth the rasters do not know is composited in RGB from the high bytes.
        {"sixteen",
         "/ColorSpace /DeviceGray /BitsPerComponent 16",
         bytes({0x80, 0x11, 0xFF, 0x22}),
         24,
         0,
         WOXIMG_PHOTOMETRIC::BlackIsZero,
         {0x80, 0x80, 0x80, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        woxImageObject* image = compositeOf(c.image, c.samples, 2, 1, bytes({255, 255}));
        ASSERT_TRUE(image);
        EXPECT_EQ(header16(*image, 14), c.bitsPerPixel);
        EXPECT_EQ(header16(*image, 12), c.bitsPerPixel / 8 > 1 ? c.bitsPerPixel / 8 : 1);
        EXPECT_EQ(image->getPhotometric(), c.photometric);
        EXPECT_EQ(rowsOf(*image, c.paletteBytes), c.rows);
    }
}

TEST_F(SoftMasks, CompositeHasTheColoursThePageShowsWhenRendered) {
    // Four samples of 20 points each in the top left corner, under a mask from clear to opaque.
    const std::string samples = bytes({200, 30, 30, 30, 200, 30, 30, 30, 200, 10, 10, 10});
    woxImageObject* image = compositeOf("/ColorSpace /DeviceRGB /BitsPerComponent 8", samples, 4, 1,
                                        bytes({0, 85, 170, 255}), "q 80 0 0 20 0 180 cm /Im1 Do Q");
    ASSERT_TRUE(image);
    const std::vector<int> ours = rowsOf(*image, 0);
    ASSERT_EQ(ours.size(), 12U);
    for (int sample = 0; sample < 4; ++sample) {
        // The middle of the sample's square, away from the rasteriser's smoothing at its edges.
        const std::string ppm = test::outputOf({"pdftoppm", "-r", "72", "-x", std::to_string(20 * sample + 10), "-y",
                                                "10", "-W", "1", "-H", "1", dir / "soft.pdf"});
        ASSERT_GE(ppm.size(), 3U);
        for (int channel = 0; channel < 3; ++channel) {
            const auto rendered = static_cast<unsigned char>(ppm[ppm.size() - 3 + channel]);
            EXPECT_NEAR(ours[static_cast<size_t>(3 * sample + channel)], rendered, 2) << sample << "," << channel;
        }
    }
}

TEST_F(SoftMasks, CMYKPaperHasNoInk) {
    woxImageObject* image = compositeOf("/ColorSpace /DeviceCMYK /BitsPerComponent 8",
                                        bytes({10, 20, 30, 40, 50, 60, 70, 80}), 2, 1, bytes({0, 255}));
    ASSERT_TRUE(image);
    EXPECT_EQ(rowsOf(*image, 0), (std::vector<int>{0, 0, 0, 0, 50, 60, 70, 80}));
}

TEST_F(SoftMasks, OneBitImageKeepsOneBitWhiteFirst) {
    // 0 is black in a grey space: four black samples, then four white.
    woxImageObject* image =
        compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 1", bytes({0x0F}), 8, 1, std::string(8, '\xFF'));
    ASSERT_TRUE(image);
    EXPECT_EQ(header16(*image, 14), 1);
    const auto buffer = image->getImageBuffer();
    EXPECT_THAT(std::vector<int>(buffer.begin() + 40, buffer.begin() + 48),
                testing::ElementsAre(255, 255, 255, 0, 0, 0, 0, 0));
    EXPECT_THAT(rowsOf(*image, 8), testing::ElementsAre(0xF0));
}

TEST_F(SoftMasks, FillOpacityScalesTheMask) {
    woxImageObject* image =
        compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8", bytes({0}), 1, 1, bytes({255}),
                    "/Half gs q 100 0 0 100 50 50 cm /Im1 Do Q", "/ExtGState << /Half << /ca 0.5 >> >>");
    ASSERT_TRUE(image);
    const std::vector<int> rows = rowsOf(*image, 1024);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_NEAR(rows[0], 127, 1);
}

TEST_F(SoftMasks, EncodedBytesAreNotHandedOver) {
    // The composite is not what the stored bytes show.
    woxImageObject* image = compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                        test::deflated(std::string(8, '\x40')), 4, 2, std::string(8, '\x80'));
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->getInputCompression(), "FlateDecode");
    EXPECT_EQ(image->getCompressedDataLen(), 0U);
}

TEST_F(SoftMasks, AreSharedOnlyWhenImagesAreForcedToPageSegments) {
    const std::string twice = "q 50 0 0 50 10 10 cm /Im1 Do Q q 50 0 0 50 100 100 cm /Im1 Do Q";
    ASSERT_FALSE(compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8", bytes({1, 2}), 2, 1, bytes({9, 9}), twice));
    std::vector<woxGraphicObject*> all = objects();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_NE(dynamic_cast<woxImageObject*>(all[0]), nullptr);
    EXPECT_NE(dynamic_cast<woxImageObject*>(all[1]), nullptr);

    theIni().setAFPOutputFlags("on,off,on,on,on");
    ASSERT_FALSE(compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8", bytes({1, 2}), 2, 1, bytes({9, 9}), twice));
    all = objects();
    ASSERT_EQ(all.size(), 2U);
    auto* first = dynamic_cast<woxReferenceObject*>(all[0]);
    auto* second = dynamic_cast<woxReferenceObject*>(all[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getObject(), second->getObject());
    auto* shared = static_cast<woxImageObject*>(first->getObject());
    EXPECT_EQ(shared->getMaskType(), woxImageObject::MaskType::Soft);
    EXPECT_EQ(theResources().getImage("6"), shared);
}

TEST_F(SoftMasks, LogLinesTheMaskUpUnderTheImage) {
    startLog("PDFINFO");
    ASSERT_TRUE(compositeOf("/ColorSpace /DeviceGray /BitsPerComponent 8 /Name /Photo", bytes({1}), 1, 1, bytes({7})));
    const std::string log = finishLog();
    // The image's line begins "  @(50.00, 150.00)", eighteen characters.
    EXPECT_THAT(log, testing::HasSubstr("\n  @(50.00, 150.00)Img(Photo), OID=6"));
    EXPECT_THAT(log, testing::HasSubstr("\n" + std::string(18, ' ') +
                                        "smk(null), F=FlateDecode, W=1, H=1, BPC=8, CPP=1, BPP=8, S=Gray\r\n"));
}

class ExplicitMasks : public test::PdfPageTest {};

TEST_F(ExplicitMasks, AreCompositedOverPaperOnTheFinerGridAsOpacitiesOfNoneAndFull) {
    struct Case {
        const char* name;
        int width;
        std::string samples;
        std::string mask;  ///< Entries of the mask's dictionary.
        std::string maskRow;
        std::vector<int> rows;
    };
    // A stencil sample of 0 paints, so that the image shows there.
    const Case cases[] = {
        {"finer mask", 2, bytes({10, 20}), "/Width 8", bytes({0xF0}), {255, 255, 255, 255, 20, 20, 20, 20}},
        {"finer mask, decode [1 0]",
         2,
         bytes({10, 20}),
         "/Width 8 /Decode [1 0]",
         bytes({0xF0}),
         {10, 10, 10, 10, 255, 255, 255, 255}},
        {"coarser mask", 4, bytes({10, 20, 30, 40}), "/Width 2", bytes({0x80}), {255, 255, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPageFile file;
        const int mask =
            file.addStream("/Type /XObject /Subtype /Image /Height 1 /ImageMask true " + c.mask, c.maskRow);
        file.addStream("/Type /XObject /Subtype /Image /Width " + std::to_string(c.width) +
                           " /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Mask " + std::to_string(mask) +
                           " 0 R",
                       c.samples);
        ASSERT_TRUE(parse("masked.pdf", file.text("/XObject << /Im1 6 0 R >>", kDraw)));
        const std::vector<woxGraphicObject*> all = objects();
        ASSERT_EQ(all.size(), 1U);
        auto* image = dynamic_cast<woxImageObject*>(all[0]);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getMaskType(), woxImageObject::MaskType::Soft);
        const auto buffer = image->getImageBuffer();
        EXPECT_EQ(std::vector<int>(buffer.begin() + 40 + 1024, buffer.end()), c.rows);
        EXPECT_EQ(image->getXSize(), c.rows.size());
        EXPECT_EQ(unsupported(), 0);
    }
}

}  // namespace
