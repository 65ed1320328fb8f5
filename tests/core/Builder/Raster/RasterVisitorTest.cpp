#include "core/Builder/Raster/woxRasterVisitor.h"

#include <gd.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/General/Reports/woxStatistic.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/core/DataStructures/Text/TextTest.h"
#include "tests/support/Process.h"

namespace {

using testing::HasSubstr;

/// A letter-size page at 240 units per inch, written as page images into the test's directory at 300 dpi.
class RasterOutput : public test::TextTest {
protected:
    RasterOutput() {
        woxStatistic::reInitialize();
        theIni().setOutputFilePath((dir.path() + "/").c_str());
        theIni().setOPFileCreationMode("DOC");
        theIni().setPageResolution(300);
        page.getMedia().setSize(2040, 2640);
        page.getMedia().setResolution(240);
    }

    std::unique_ptr<woxTextObject> placedRun(float x, float y) {
        auto made = run("\xC1\xC2", "AB");
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(x, y);
        made->setIAxisRot(0);
        made->setBAxisRot(90);
        made->setCurrentFontHeight(240);
        return made;
    }

    template <typename Draw>
    std::string writePages(woxRasterVisitor& visitor, int pages, Draw draw) {
        visitor.initializeDoc(&document);
        visitor.setPageCount(pages);
        for (int i = 0; i < pages; ++i) {
            visitor.initializePage(&page);
            visitor.setCoordinateSystemAxisOrigin();
            draw(visitor);
            visitor.finalizePage();
        }
        visitor.finalizeDoc();
        visitor.setExceptionProcess(false);
        visitor.cleanup();
        return orEmpty(visitor.getOutputFileName());
    }

    woxDocument document{"bills", woxDocument::kParsedDocType};
    woxPtocaPage page;
};

TEST_F(RasterOutput, WritesAWhiteLetterPageOfTheConfiguredSizeAndCompression) {
    struct Case {
        const char* formatType;
        const char* compression;
    };
    for (const Case& c : {Case{"G4", "CCITT Group 4"}, Case{"LZW", "LZW"}, Case{"PACK", "PackBits"}}) {
        theIni().setFormatType(c.formatType);
        woxRasterVisitor visitor;
        const std::string path = writePages(visitor, 3, [](woxVisitor&) {});
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const std::string info = test::outputOf({"tiffinfo", path});
        EXPECT_THAT(info, HasSubstr("Image Width: 2550 Image Length: 3300")) << c.formatType;
        EXPECT_THAT(info, HasSubstr(c.compression)) << c.formatType;
        // Three pages, each white within the rounding of the grey conversion.
        EXPECT_EQ(test::outputOf({"identify", "-format", "%[fx:mean>0.99] ", path}), "1 1 1 ") << c.formatType;
        std::filesystem::remove(path);
    }
}

TEST_F(RasterOutput, DrawsRulesAndTextInk) {
    theIni().setFormatType("PNG");
    woxRasterVisitor visitor;
    woxLineObject rule({240, 240}, 24, 480, woxOCAColor::Black, true);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    auto text = placedRun(240, 600);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
        v.writeLineObject(&rule);
        v.writeTextObject(text.get());
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // The rule: two inches long, a tenth of an inch thick, one inch from the top left: 600 x 30 pixels at 300 dpi.
    EXPECT_EQ(test::outputOf({"convert", path, "-crop", "600x30+300+300", "-format", "%[fx:maxima]", "info:"}), "0");
    EXPECT_EQ(test::outputOf({"convert", path, "-crop", "600x4+300+331", "-format", "%[fx:minima]", "info:"}), "1");
    // Some ink above the baseline of the text, none below its descenders.
    EXPECT_NE(test::outputOf({"convert", path, "-crop", "200x60+300+690", "-format", "%[fx:minima]", "info:"}), "1");
}

TEST(GDBackEnd, ImageDataShorterThanItsRowsLeavesTheMissingRowsWhite) {
    const unsigned char row[] = {0xFF};  // one row of eight set pixels, of the four announced
    const _woxRGBQuad colours[] = {{255, 255, 254, 0}, {0, 0, 0, 0}};
    const auto handle = woxGDImplementor::createImageHandle(8, 4, 1, 2, colours, row, sizeof row, -1, false);
    ASSERT_TRUE(handle);
    gdImageStruct* image = handle->getHandle();
    EXPECT_EQ(gdImageRed(image, gdImageGetPixel(image, 3, 0)), 0);
    EXPECT_EQ(gdImageGetPixel(image, 3, 3), 0);
}

TEST(GDBackEnd, ATurnedImageKeepsItsColours) {
    const unsigned char pixels[] = {1, 0, 0, 0, 0, 0};  // 3 x 2, 8-bit palette, one red pixel top left
    const _woxRGBQuad colours[] = {{255, 255, 255, 0}, {0, 0, 255, 0}};
    const auto handle = woxGDImplementor::createImageHandle(3, 2, 8, 2, colours, pixels, sizeof pixels, -1, true);
    ASSERT_TRUE(handle);
    const woxGDImagePtr turned = woxGDImplementor::rotateImage(handle->getHandle(), 0, 0, 3, 2, 90);
    ASSERT_TRUE(turned);
    EXPECT_EQ(gdImageSX(turned.get()), 2);
    EXPECT_EQ(gdImageSY(turned.get()), 3);
    // Counter-clockwise, the top-left corner goes to the bottom left, and stays red.
    const int pixel = gdImageGetTrueColorPixel(turned.get(), 0, 2);
    EXPECT_EQ(gdTrueColorGetRed(pixel), 255);
    EXPECT_EQ(gdTrueColorGetBlue(pixel), 0);
}

}  // namespace
