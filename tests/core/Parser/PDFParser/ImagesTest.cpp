#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

class Images : public test::PoolTest {
protected:
    Images() {
        theIni().setCodePagePath(codePages.c_str());
        theIni().setIPSPageResolution(720);
    }

    /// One grey image of the given size and depth, drawn 200 x 150 points large with its lower left corner at
    /// (100, 500), unless another corner is given, on a letter page. Small images are written inline, larger ones as an
    /// image object of the file.
    std::unique_ptr<woxDocument> parseImagePage(const std::string& name, int width, int height, int bits = 8,
                                                const std::string& corner = "100 500") {
        const std::string path = dir / name;
        const int bytes = (width * bits + 7) / 8 * height;
        test::outputOf({"gs", "-q", "-o", path, "-sDEVICE=pdfwrite", "-c",
                        "<</PageSize [612 792]>> setpagedevice /s " + std::to_string(bytes) + " string def 0 1 " +
                            std::to_string(bytes - 1) + " { s exch dup 7 mul 256 mod put } for " + corner +
                            " translate 200 150 scale " + std::to_string(width) + " " + std::to_string(height) + " " +
                            std::to_string(bits) + " [" + std::to_string(width) + " 0 0 -" + std::to_string(height) +
                            " 0 " + std::to_string(height) + "] { s } image showpage"});
        parser = std::make_unique<woxPDFDocumentParser>();
        parser->setStreamType(woxStream::TYPE_FILE);
        parser->setFileName(path.c_str());
        parser->initialize();
        return parser->parseFirst(nullptr);
    }

    static woxPDFPage* firstPage(const woxDocument& document) {
        if (!document.getPageList() || document.getPageList()->getCount() == 0) return nullptr;
        return dynamic_cast<woxPDFPage*>(*document.getPageList()->begin());
    }

    static woxGraphicObject* onlyObject(woxPDFPage* page) {
        if (!page || !page->getObjectList() || page->getObjectList()->getCount() != 1) return nullptr;
        return *page->getObjectList()->begin();
    }

    const std::string codePages = test::programPath("afpcp") + "/";
    std::unique_ptr<woxPDFDocumentParser> parser;
};

// At 720 units per inch the image's corner (100, 500) lies at x 1000 and, counted from the top, y 2920; its
// extent of 2000 x 1500 units is drawn up to one unit larger on each side, so the top left corner is (1000, 1418).
constexpr float kX = 1000, kY = 1418;
constexpr long kWidth = 2002, kHeight = 1502;

void expectBitmap(woxImageObject& image, int width, int height) {
    EXPECT_EQ(image.getImageType(), WOXIMG_IMGTYPE::Dib);
    const _woxImgInfo* info = image.getIPImgInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, width);
    EXPECT_EQ(info->height, height);
    EXPECT_EQ(info->bitsPerPixel, 8);
    // 40 header bytes, 256 palette entries and one byte per sample.
    EXPECT_EQ(image.getImageDataLength(), 40U + 1024U + static_cast<size_t>(width) * height);
    // The palette holds the grey of each sample value.
    const auto palette = image.getImageBuffer().subspan(40, 1024);
    EXPECT_EQ(palette[4 * 200], 200);
    EXPECT_EQ(palette[4 * 200 + 2], 200);
}

TEST_F(Images, InlineImageBecomesAnImageObjectOfThePage) {
    const std::unique_ptr<woxDocument> document = parseImagePage("inline.pdf", 64, 48);
    ASSERT_TRUE(document);
    auto* image = dynamic_cast<woxImageObject*>(onlyObject(firstPage(*document)));
    ASSERT_TRUE(image);
    EXPECT_FLOAT_EQ(image->getAbsoluteXPos(), kX);
    EXPECT_FLOAT_EQ(image->getAbsoluteYPos(), kY);
    EXPECT_EQ(image->getSize().cx, kWidth);
    EXPECT_EQ(image->getSize().cy, kHeight);
    EXPECT_EQ(image->getIAxisRot(), 0);
    EXPECT_EQ(image->getFlip(), woxImgFlip::None);
    expectBitmap(*image, 64, 48);
    EXPECT_EQ(parser->getUnsupportedObjectCount(), 0);
}

TEST_F(Images, SharedImageIsRegisteredOnceAndPlacedByReference) {
    const std::unique_ptr<woxDocument> document = parseImagePage("shared.pdf", 128, 96);
    ASSERT_TRUE(document);
    auto* reference = dynamic_cast<woxReferenceObject*>(onlyObject(firstPage(*document)));
    ASSERT_TRUE(reference);
    EXPECT_FLOAT_EQ(reference->getIncludePos().x, kX);
    EXPECT_FLOAT_EQ(reference->getIncludePos().y, kY);
    EXPECT_FLOAT_EQ(reference->getObjectSize().x, kWidth);
    EXPECT_FLOAT_EQ(reference->getObjectSize().y, kHeight);
    EXPECT_EQ(reference->getLeftTrim(), 0);
    EXPECT_EQ(reference->getTopTrim(), 0);

    auto* image = dynamic_cast<woxImageObject*>(reference->getObject());
    ASSERT_TRUE(image);
    // Filed under the number of its PDF object, where it stays at the origin for every use.
    ASSERT_GT(image->getObjectId(), 0);
    EXPECT_EQ(theResources().getImage(std::to_string(image->getObjectId()).c_str()), image);
    EXPECT_FLOAT_EQ(image->getAbsoluteXPos(), 0);
    expectBitmap(*image, 128, 96);
    EXPECT_EQ(parser->getUnsupportedObjectCount(), 0);
}

TEST_F(Images, UseInAnotherOrientationGetsAnImageOfItsOwn) {
    // One image object of the file, drawn upright, turned, and upright again.
    const std::string path = dir / "twice.pdf";
    const std::string draw = "128 96 8 [128 0 0 -96 0 96] { s } image grestore ";
    test::outputOf({"gs", "-q", "-o", path, "-sDEVICE=pdfwrite", "-c",
                    "<</PageSize [612 792]>> setpagedevice /s 12288 string def 0 1 12287 { s exch dup 7 mul 256 mod "
                    "put } for gsave 100 500 translate 200 150 scale " +
                        draw + "gsave 400 100 translate 90 rotate 200 150 scale " + draw +
                        "gsave 300 600 translate 200 150 scale " + draw + "showpage"});
    parser = std::make_unique<woxPDFDocumentParser>();
    parser->setStreamType(woxStream::TYPE_FILE);
    parser->setFileName(path.c_str());
    parser->initialize();
    const std::unique_ptr<woxDocument> document = parser->parseFirst(nullptr);
    ASSERT_TRUE(document);
    woxPDFPage* page = firstPage(*document);
    ASSERT_TRUE(page && page->getObjectList());
    std::vector<woxReferenceObject*> uses;
    for (woxGraphicObject* object : *page->getObjectList()) uses.push_back(dynamic_cast<woxReferenceObject*>(object));
    ASSERT_EQ(uses.size(), 3U);
    ASSERT_TRUE(uses[0] && uses[1] && uses[2]);
    auto* upright = static_cast<woxImageObject*>(uses[0]->getObject());
    auto* turned = static_cast<woxImageObject*>(uses[1]->getObject());
    ASSERT_NE(upright, turned);
    EXPECT_EQ(uses[2]->getObject(), upright);
    const std::string key = std::to_string(upright->getObjectId());
    EXPECT_STREQ(upright->getUniqueImgName(), key.c_str());
    EXPECT_STREQ(turned->getUniqueImgName(), (key + "_1").c_str());
    EXPECT_EQ(upright->getIAxisRot(), 0);
    EXPECT_EQ(turned->getIAxisRot(), 270);
    EXPECT_EQ(uses[1]->getIAxisRot(), 270);
}

TEST_F(Images, DepthsTheBitmapCannotHoldGoThroughTheColourMap) {
    // Two-bit grey samples are widened to indexes into a table of their four greys.
    const std::unique_ptr<woxDocument> document = parseImagePage("two-bits.pdf", 64, 48, 2);
    ASSERT_TRUE(document);
    auto* image = dynamic_cast<woxImageObject*>(onlyObject(firstPage(*document)));
    ASSERT_TRUE(image);
    const _woxImgInfo* info = image->getIPImgInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bitsPerPixel, 8);
    EXPECT_EQ(info->width, 64);
    const auto bytes = image->getImageBuffer();
    ASSERT_EQ(bytes.size(), 40U + 1024U + 64U * 48U);
    for (int index = 0; index < 4; ++index) EXPECT_EQ(bytes[40 + 4 * index], 85 * index) << index;
    // The first byte 0 gives samples 0, 0, 0, 0; the second, 7 (binary 00 00 01 11), gives 0, 0, 1, 3.
    const auto rows = bytes.subspan(40 + 1024);
    EXPECT_EQ(rows[5], 0);
    EXPECT_EQ(rows[6], 1);
    EXPECT_EQ(rows[7], 3);
}

TEST_F(Images, ImageWhollyOffThePageAddsNothing) {
    // Left of the page, it would otherwise be pulled onto it at position 0.
    const std::unique_ptr<woxDocument> document = parseImagePage("off-page.pdf", 64, 48, 8, "-300 500");
    ASSERT_TRUE(document);
    woxPDFPage* page = firstPage(*document);
    ASSERT_TRUE(page);
    EXPECT_TRUE(!page->getObjectList() || page->getObjectList()->getCount() == 0);
}

TEST_F(Images, ImageReachingLeftOfThePageIsCutForEveryOutput) {
    // Drawn from x -1000 to 1002: of its 64 columns the 32 left of the page are cut off, whether the image is
    // inline or shared, and what stays starts at the edge of the page, half as wide.
    for (const auto& [name, width, height] : {std::tuple{"small.pdf", 64, 48}, std::tuple{"large.pdf", 64, 480}}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<woxDocument> document = parseImagePage(name, width, height, 8, "-100 500");
        ASSERT_TRUE(document);
        auto* image = dynamic_cast<woxImageObject*>(onlyObject(firstPage(*document)));
        ASSERT_TRUE(image);
        const _woxImgInfo* info = image->getIPImgInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->width, 32);
        EXPECT_EQ(info->height, height);
        EXPECT_EQ(image->getLeftTrim(), 0);
        EXPECT_EQ(image->getTopTrim(), 0);
        EXPECT_FLOAT_EQ(image->getAbsolutePos().x, 0);
        EXPECT_FLOAT_EQ(image->getAbsolutePos().y, kY);
        EXPECT_EQ(image->getSize().cx, kWidth / 2);
        EXPECT_EQ(image->getSize().cy, kHeight);
        // The stored bytes hold the whole image.
        EXPECT_EQ(image->getCompressedDataLen(), 0U);
        // Column 0 of what stays is column 32 of the samples, each the sample's index times 7.
        EXPECT_EQ(image->getImageBuffer()[40 + 1024], 32 * 7 % 256);
    }
}

}  // namespace

namespace {

// Each depth that a bitmap holds, in an image of an odd width so that rows of 1 and 4 bits end inside a byte: the
// sample at column x of row y of the result is the source's at column W-1-y of row H-1-x, the pad bits are clear,
// and turning the result over again gives the source back.
TEST(ImageTransposition, TurnsEveryDepthOverTheImagesDiagonal) {
    constexpr int kWidth = 5, kHeight = 3;
    for (const int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const auto rowBytes = [&](int pixels) { return static_cast<size_t>((pixels * bits + 7) / 8); };
        const auto valueAt = [&](int x, int y) { return (7 * x + 3 * y + 1) & (bits < 8 ? (1 << bits) - 1 : 0xFF); };
        const auto put = [&](woxBytes& rows, int width, int x, int y, int value) {
            uint8_t* row = rows.data() + rowBytes(width) * static_cast<size_t>(y);
            if (bits >= 8) {
                for (int i = 0; i < bits / 8; ++i) row[x * bits / 8 + i] = static_cast<uint8_t>(value + i);
            } else {
                row[x * bits / 8] |= static_cast<uint8_t>(value << (8 - bits - x * bits % 8));
            }
        };
        woxBytes source(rowBytes(kWidth) * kHeight, 0), expected(rowBytes(kHeight) * kWidth, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) put(source, kWidth, x, y, valueAt(x, y));
        }
        for (int y = 0; y < kWidth; ++y) {
            for (int x = 0; x < kHeight; ++x) put(expected, kHeight, x, y, valueAt(kWidth - 1 - y, kHeight - 1 - x));
        }
        const std::optional<woxBytes> turned = pdfimage::transposedRows(source, kWidth, kHeight, bits);
        ASSERT_TRUE(turned);
        EXPECT_EQ(*turned, expected);
        EXPECT_EQ(pdfimage::transposedRows(*turned, kHeight, kWidth, bits), source);
        // Rows that fall short of the height give nothing rather than samples from beyond them.
        EXPECT_FALSE(pdfimage::transposedRows(woxByteSpan(source).first(source.size() - 1), kWidth, kHeight, bits));
    }
}

TEST(ImagePlacement, PositionSizeAndTrimsFollowTheTransformation) {
    struct Case {
        double ctm[6];
        int rotation;
        double x, y;
        float width, height;
    };
    const Case cases[] = {
        {{50, 0, 0, -40, 100, 300}, 0, 100, 258, 52, 42},
        {{50, 0, 0, -40, 100.5, 300.5}, 0, 100.5, 259.5, 51, 41},
        {{50, 0, 0, -40, -20, 30}, 0, -20, -12, 52, 42},
        // Mirrored left to right: the corner given is the right one.
        {{-50, 0, 0, -40, 150, 300}, 0, 98, 258, 52, 42},
        {{0, 100, 50, 0, 10, 200}, 90, 62, 200, 102, 52},
    };
    woxIPSOutputDev device(theIni());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctm[4]);
        double x = 0, y = 0;
        float width = 0, height = 0;
        device.getPosAndPresentationSize(c.ctm, c.rotation, &x, &y, &width, &height);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_FLOAT_EQ(width, c.width);
        EXPECT_FLOAT_EQ(height, c.height);
    }

    int left = -1, top = -1;
    woxIPSOutputDev::findImageTrimValues(50, 40, -20, -12, 52, 42, &left, &top);
    EXPECT_EQ(left, 19);
    EXPECT_EQ(top, 11);
    // Less than a whole unit before the page cuts nothing, and a cut of the whole image is not made.
    left = top = -1;
    woxIPSOutputDev::findImageTrimValues(50, 40, -0.5F, 10, 52, 42, &left, &top);
    woxIPSOutputDev::findImageTrimValues(50, 40, -60, 10, 52, 42, &left, &top);
    EXPECT_EQ(left, -1);
    EXPECT_EQ(top, -1);
}

}  // namespace
