#include "core/Builder/PDFRaster/woxXPDFSplashVisitor.h"

#include <Error.h>
#include <gmock/gmock.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/Builder/Composite/woxCodedVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Program/Reports/woxStatistic.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "pdfext/xpdfLibrary.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using PageBMPType = woxXPDFSplashVisitor::PageBMPType;

/// A DIB image object as a reader of its header, palette and rows sees it.
struct SeenDIB {
    tagBITMAPINFOHEADER header;
    const _woxRGBQuad* palette = nullptr;
    const uint8_t* rows = nullptr;
    size_t rowLength = 0;

    explicit SeenDIB(const woxImageObject& image) {
        const woxByteSpan block = image.getImageBuffer();
        std::memcpy(&header, block.data(), sizeof header);
        const int colors = header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
        palette = reinterpret_cast<const _woxRGBQuad*>(block.data() + sizeof header);
        rows = block.data() + sizeof header + sizeof(_woxRGBQuad) * static_cast<size_t>(colors);
        rowLength = (static_cast<size_t>(header.biWidth) * header.biBitCount + 7) / 8;
    }

    bool bit(int x, int y) const { return rows[y * rowLength + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8)); }
    uint8_t byte(int x, int y) const { return rows[y * rowLength + static_cast<size_t>(x)]; }
    /// R, G, B of a 24-bit pixel.
    std::string rgb(int x, int y) const {
        return std::string(reinterpret_cast<const char*>(rows + y * rowLength + 3 * static_cast<size_t>(x)), 3);
    }
};

/// An A4 page at 72 points per inch: a black square at (100, 100) to (200, 200) and a red one at (300, 100) to
/// (400, 200), both from the top left, and a grey bar along the bottom edge.
class PDFRaster : public test::PoolTest {
protected:
    PDFRaster() {
        woxImgProcessor::initializeLibrary();
        theIni().setCodePagePath((test::programPath("afpcp") + "/").c_str());
        theIni().setPageResolution(240);
        pdf = dir / "page.pdf";
        test::outputOf({"gs", "-q", "-o", pdf, "-sDEVICE=pdfwrite", "-dDEVICEWIDTHPOINTS=595",
                        "-dDEVICEHEIGHTPOINTS=842", "-dFIXEDMEDIA", "-c",
                        "0 setgray 100 642 100 100 rectfill 1 0 0 setrgbcolor 300 642 100 100 rectfill "
                        "0.5 setgray 0 0 595 10 rectfill showpage"});
        parser.setStreamType(woxStream::TYPE_FILE);
        parser.setFileName(pdf.c_str());
        parser.initialize();
        page.setPDFDocumentRef(parser.getPDFDocument());
        page.setParseId(1);
        document.setId(7);
    }
    ~PDFRaster() override { woxImgProcessor::finalizeLibrary(); }

    woxXPDFSplashVisitor& started() {
        visitor.initialize();
        visitor.initializeDoc(&document);
        visitor.initializePage(&page);
        return visitor;
    }

    std::unique_ptr<woxImageObject> pageImage() {
        auto images = started().processAndFetchPageAsImage(&page, true);
        EXPECT_TRUE(images && images->getCount() == 1);
        if (!images || images->getCount() != 1) return nullptr;
        images->setDeleteInfoMode(false);
        return std::unique_ptr<woxImageObject>(static_cast<woxImageObject*>(images->getFirst()->getInfo()));
    }

    void addBlock(_BBox box, bool oneColour = false, unsigned long color = 0) {
        if (!page.getRasterBlocks()) page.setRasterBlocks(std::make_unique<woxPage::RasterBlockList>(true));
        auto* block = new _RBBox;
        block->bbox = box;
        block->uniqueColor = block->socaColor = oneColour;
        block->colorSpace = woxColorSpace::RGB;
        block->colorValue = color;
        page.getRasterBlocks()->add(block);
    }

    std::string pdf;
    woxPDFDocumentParser parser;
    woxPDFPage page{theIni(), 0, 0, 0};
    woxDocument document{theIni()};
    woxXPDFSplashVisitor visitor{theIni(), woxStatistic::outputCounts()};
};

TEST_F(PDFRaster, RendersASliceOnePixelLargerThanItsRectangle) {
    woxXPDFSplashVisitor& rasteriser = started();
    woxSplashOutputDev* device = rasteriser.createSplashOutputDevice(&page, PageBMPType::Grey);
    ASSERT_TRUE(device);
    SplashBitmap* bitmap = rasteriser.createSplashBMP(&page, device, {0, 0}, {595, 842}, 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 1984);
    EXPECT_EQ(bitmap->getHeight(), 2808);
}

TEST_F(PDFRaster, PageImageHasThePixelsOfPdftoppm) {
    const std::unique_ptr<woxImageObject> image = pageImage();
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->getImgName(), "R0000001");
    EXPECT_TRUE(image->isRasterizedBlock());
    const SeenDIB seen(*image);
    ASSERT_EQ(seen.header.biBitCount, 8);
    EXPECT_EQ(seen.header.biXPelsPerMeter, 9449);

    // The reference, as plain PGM rows: "P5\n<w> <h>\n255\n".
    const std::string pgm = test::outputOf({"pdftoppm", "-r", "240", "-gray", pdf});
    size_t at = 0;
    for (int lines = 0; lines < 3; ++lines) at = pgm.find('\n', at) + 1;
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d", &width, &height), 2);
    // One pixel more, where the reference rounds its size down.
    EXPECT_LE(seen.header.biWidth - width, 1);
    EXPECT_EQ(seen.header.biHeight, height + 1);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int reference = static_cast<uint8_t>(pgm[at + static_cast<size_t>(y * width + x)]);
            if (std::abs(reference - seen.byte(x, y)) > 2) ++differing;
        }
    }
    EXPECT_LT(differing, width);
}

TEST_F(PDFRaster, ChoosesTheBitmapKindFromTheSettings) {
    struct Case {
        const char* name;
        const char* color;
        const char* switches;
        const char* sampler;
        bool threshold;
        int bitsPerPixel;
    };
    const Case cases[] = {
        {"colour", "on", "", "", false, 24},
        {"grey", "off", "", "", false, 8},
        {"page threshold in grey", "off", "", "", true, 24},
        {"MonoPDFRenderer", "on", "MonoPDFRenderer", "", false, 1},
        {"dithering sampler", "off", "", "dither", false, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        theIni().setColor(test.color);
        theIni().setPrivateKey(test.switches);
        if (*test.sampler) theIni().setBWSampler(test.sampler, true);
        page.setThreshold(test.threshold);
        const std::unique_ptr<woxImageObject> image = pageImage();
        ASSERT_TRUE(image);
        const SeenDIB seen(*image);
        EXPECT_EQ(seen.header.biBitCount, test.bitsPerPixel);
        EXPECT_EQ(seen.header.biPlanes, test.bitsPerPixel == 24 ? 3 : 1);
        if (test.bitsPerPixel == 1) {
            // Black on white: the black square's bits are clear and index 0 is black.
            EXPECT_EQ(seen.palette[0], _woxRGBQuad::gray(0));
            EXPECT_FALSE(seen.bit(500, 500));
            EXPECT_TRUE(seen.bit(10, 10));
        }
        if (test.bitsPerPixel == 24) {
            EXPECT_EQ(seen.rgb(1166, 500), std::string("\xFF\0\0", 3));
        }
    }
}

TEST_F(PDFRaster, DithersTheGreyPageForBilevelAFPOutputWithoutCodedOutput) {
    theIni().setOutputFormat(OutputFormat::AFP);
    theIni().setFormatType("BW");
    for (const auto& [coded, bitsPerPixel] : {std::pair{"off", 1}, std::pair{"on", 8}}) {
        SCOPED_TRACE(coded);
        theIni().setCodedOutput(coded);
        const std::unique_ptr<woxImageObject> image = pageImage();
        ASSERT_TRUE(image);
        const SeenDIB seen(*image);
        EXPECT_EQ(seen.header.biBitCount, bitsPerPixel);
        EXPECT_EQ(seen.header.biWidth, 1984);
    }
}

/// A letter page of hairlines a quarter of a point wide: one across at 392 points from the top, from 100 to 500
/// points, and one that falls from (100, 300) to (500, 340), from the top left.
class Hairlines : public PDFRaster {
protected:
    Hairlines() {
        const std::string hairlines = dir / "hairlines.pdf";
        test::writeFile(hairlines,
                        test::PdfText::letterPage("", "0 G 0.25 w 100 400 m 500 400 l S 100 492 m 500 452 l S").text());
        lines.setStreamType(woxStream::TYPE_FILE);
        lines.setFileName(hairlines.c_str());
        lines.initialize();
        page.setPDFDocumentRef(lines.getPDFDocument());
        theIni().setPageResolution(72);
        theIni().setOutputFormat(OutputFormat::AFP);
    }

    /// Whether a pixel of the image holds any ink: black in a bilevel image, not white in a grey one, dark in a
    /// colour one.
    static bool inked(const SeenDIB& seen, int x, int y) {
        if (seen.header.biBitCount == 8) return seen.byte(x, y) < 255;
        if (seen.header.biBitCount == 24) return static_cast<uint8_t>(seen.rgb(x, y)[1]) < 128;
        return seen.palette[seen.bit(x, y) ? 1 : 0].green < 128;
    }

    /// The columns from `first` to `last` of the image where fewer than both hairlines leave ink.
    static int gapsIn(const SeenDIB& seen, int first, int last) {
        const int height = std::abs(seen.header.biHeight);
        int gaps = 0;
        for (int x = first; x < last; ++x) {
            int marks = 0;
            for (int y = 0; y < height; ++y) marks += inked(seen, x, y);
            gaps += marks < 2;
        }
        return gaps;
    }

    woxPDFDocumentParser lines;
};

// Black and white AFP output makes a grey block bilevel, which breaks an anti-aliased hairline into dots, so the
// coded road draws the block bilevel; grey output keeps its grey block.
TEST_F(Hairlines, StaySolidInBlocksForBilevelAFPOutput) {
    theIni().setCodedOutput("on");
    for (const auto& [format, bitsPerPixel] : {std::pair{"BW", 1}, std::pair{"", 8}}) {
        SCOPED_TRACE(format);
        theIni().setFormatType(format);
        page.setRasterBlocks(nullptr);
        addBlock({{90, 280}, {510, 410}});  // both hairlines
        const auto images = started().processAndFetchRasterBlocksAsImage(&page);
        ASSERT_TRUE(images && images->getCount() == 1);
        const SeenDIB seen(*static_cast<woxImageObject*>(images->getFirst()->getInfo()));
        ASSERT_EQ(seen.header.biBitCount, bitsPerPixel);
        EXPECT_EQ(gapsIn(seen, 12, 408), 0) << "columns where a hairline left no ink";
    }
}

// A page that a threshold makes black and white is drawn without anti-aliasing: the grey edge of a hairline would
// fall below the threshold, and the whole line with it. Other pages keep their anti-aliased greys.
TEST_F(Hairlines, StayDarkOnPagesMadeBlackAndWhiteByAThreshold) {
    theIni().setOutputFormat(OutputFormat::PNG);
    theIni().setColor("on");
    for (const auto& [level, dark] : {std::pair{woxVisitor::kAdaptiveThreshold, true}, std::pair{0, false}}) {
        SCOPED_TRACE(level);
        page.setThreshold(level != 0);
        page.setThresholdLevel(level);
        const std::unique_ptr<woxImageObject> image = pageImage();
        ASSERT_TRUE(image);
        const SeenDIB seen(*image);
        ASSERT_EQ(seen.header.biBitCount, 24);
        if (dark) {
            EXPECT_EQ(gapsIn(seen, 102, 498), 0) << "columns where a hairline is not dark";
        } else {
            EXPECT_GT(gapsIn(seen, 102, 498), 0);
        }
    }
}

TEST_F(PDFRaster, AnEnlargingScaleToSizeKeepsTheWholePage) {
    // A3 at 240 units per inch: the page grows by the square root of two.
    theIni().setScaleToSize("2808,3969,lt,0,on");
    const std::unique_ptr<woxImageObject> image = pageImage();
    ASSERT_TRUE(image);
    const SeenDIB seen(*image);
    EXPECT_NEAR(seen.header.biWidth, 2806, 3);
    EXPECT_NEAR(seen.header.biHeight, 3970, 3);
    // The grey bar along the bottom edge is still there.
    EXPECT_LT(seen.byte(seen.header.biWidth / 2, seen.header.biHeight - 5), 200);
}

TEST_F(PDFRaster, HandsAPageOfOneImageAtTheRenderingResolutionOverAsThatImage) {
    // A scan of 2480 by 3508 pixels fills the A4 page at about 300 dots per inch. Its bytes are JPEG's, which know
    // nothing of a DIB header.
    auto scan = std::make_unique<woxImageObject>(theIni());
    scan->setImageType(WOXIMG_IMGTYPE::Jpeg);
    scan->setSize(2480, 3508);
    scan->setUnitsPerInch(300);
    const woxBytes jpeg(64, 0xD8);
    scan->setImageBuffer(woxBytes(jpeg));
    _woxImgInfo info;
    info.width = 2480;
    info.height = 3508;
    info.bitsPerPixel = 1;
    scan->setIPImgInfo(&info);
    woxImageObject* image = scan.get();
    page.addObject(std::move(scan));

    for (const int resolution : {300, 240}) {
        SCOPED_TRACE(resolution);
        theIni().setPageResolution(resolution);
        const auto images = started().processAndFetchPageAsImage(&page, false);
        ASSERT_TRUE(images && images->getCount() == 1);
        const auto* handed = static_cast<woxImageObject*>(images->getFirst()->getInfo());
        if (resolution == 300) {
            EXPECT_EQ(handed, image);
            EXPECT_EQ(image->getXResol(), 3000);
            EXPECT_TRUE(std::ranges::equal(image->getImageBuffer(), jpeg));
        } else {
            // Rendered, in monochrome like the scan.
            EXPECT_STREQ(handed->getImgName(), "R0000001");
            EXPECT_EQ(SeenDIB(*handed).header.biBitCount, 1);
        }
    }
}

TEST_F(PDFRaster, CutsEachBlockFromOneRenderingOfTheirArea) {
    addBlock({{90, 90}, {210, 210}});
    addBlock({{290, 90}, {410, 210}}, true, 0x0000FF);
    const auto images = started().processAndFetchRasterBlocksAsImage(&page);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->getCount(), 2);
    const auto* first = static_cast<woxImageObject*>(images->getFirst()->getInfo());
    const auto* second = static_cast<woxImageObject*>(images->getNext(images->getFirst())->getInfo());
    EXPECT_STREQ(first->getImgName(), "R0000001");
    EXPECT_STREQ(second->getImgName(), "R0000002");
    EXPECT_EQ(first->getAbsolutePos(), (_woxFloatPoint{300, 300}));
    EXPECT_EQ(second->getAbsolutePos().x, 966);  // the pixel that its corner at 966.67 falls in

    const SeenDIB grey(*first);
    EXPECT_EQ(grey.header.biWidth, 401);
    EXPECT_EQ(grey.byte(200, 200), 0);
    EXPECT_EQ(grey.byte(5, 5), 255);

    // The red block is a mask of the pixels near red, drawn in the block's colour.
    const SeenDIB mask(*second);
    ASSERT_EQ(mask.header.biBitCount, 1);
    EXPECT_EQ(mask.palette[0], _woxRGBQuad::gray(255));
    EXPECT_TRUE(mask.bit(200, 200));
    EXPECT_FALSE(mask.bit(5, 5));
    EXPECT_EQ(second->getFGColorSpace(), woxColorSpace::RGB);
    EXPECT_EQ(second->getForeColor(), 0x0000FF);
}

TEST_F(PDFRaster, RendersEachBlockOnItsOwnWithSlices) {
    theIni().setPrivateKey("SLICE");
    addBlock({{90, 90}, {210, 210}}, true, 0);
    addBlock({{290, 90}, {410, 210}});
    const auto images = started().processAndFetchRasterBlocksAsImage(&page);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->getCount(), 2);

    // The monochrome slice of a one-colour block marks its black pixels.
    const SeenDIB mask(*static_cast<woxImageObject*>(images->getFirst()->getInfo()));
    ASSERT_EQ(mask.header.biBitCount, 1);
    EXPECT_TRUE(mask.bit(200, 200));
    EXPECT_FALSE(mask.bit(5, 5));

    const SeenDIB grey(*static_cast<woxImageObject*>(images->getNext(images->getFirst())->getInfo()));
    EXPECT_EQ(grey.header.biBitCount, 8);
    EXPECT_LT(grey.byte(200, 200), 128);
}

TEST_F(PDFRaster, NumbersTheBlocksInListOrderWhetherOrNotTheyGiveAnImage) {
    for (const char* switches : {"", "SLICE"}) {
        SCOPED_TRACE(switches);
        theIni().setPrivateKey(switches);
        page.setRasterBlocks(nullptr);
        addBlock({{90, 90}, {210, 210}});
        addBlock({{90, 90}, {210, 210}});
        page.getRasterBlocks()->getNext(page.getRasterBlocks()->getFirst())->getInfo()->bbox.reset();
        addBlock({{290, 90}, {410, 210}});
        const auto images = started().processAndFetchRasterBlocksAsImage(&page);
        ASSERT_TRUE(images);
        ASSERT_EQ(images->getCount(), 2);
        EXPECT_STREQ(static_cast<woxImageObject*>(images->getFirst()->getInfo())->getImgName(), "R0000001");
        EXPECT_STREQ(static_cast<woxImageObject*>(images->getNext(images->getFirst())->getInfo())->getImgName(),
                     "R0000003");
    }
}

// Wherever a block's corner falls within a pixel, its image lies on the pixels it was cut from, so that what it
// holds stands where the page draws it, to the pixel.
TEST_F(PDFRaster, PlacesEachBlockImageOnThePixelsItWasCutFrom) {
    const std::unique_ptr<woxImageObject> whole = pageImage();
    ASSERT_TRUE(whole);
    const SeenDIB page1(*whole);
    for (const char* switches : {"", "SLICE"}) {
        SCOPED_TRACE(switches);
        theIni().setPrivateKey(switches);
        page.setRasterBlocks(nullptr);
        addBlock({{95.2f, 95.9f}, {205.5f, 205.1f}});
        addBlock({{290.6f, 97.45f}, {410, 210}});
        const auto images = started().processAndFetchRasterBlocksAsImage(&page);
        ASSERT_TRUE(images);
        ASSERT_EQ(images->getCount(), 2);
        for (const woxGraphicObject* object : *images) {
            const auto& image = static_cast<const woxImageObject&>(*object);
            const _woxFloatPoint at = image.getAbsolutePos();
            ASSERT_EQ(at.x, std::round(at.x));
            ASSERT_EQ(at.y, std::round(at.y));
            EXPECT_NEAR(image.getNativeAbsPos().x * 240 / 72, at.x, 0.01);
            EXPECT_NEAR(image.getNativeAbsPos().y * 240 / 72, at.y, 0.01);
            const SeenDIB seen(image);
            long differing = 0;
            for (int y = 0; y < seen.header.biHeight; ++y) {
                for (int x = 0; x < seen.header.biWidth; ++x) {
                    differing += seen.byte(x, y) != page1.byte(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
                }
            }
            EXPECT_EQ(differing, 0) << image.getImgName();
        }
    }
}

/// A colour bitmap of 20 by 10 pixels: red, then (153, 102, 102), then (152, 0, 0), then (255, 103, 0) in each
/// block of five columns.
class BitmapCut : public PDFRaster {
protected:
    BitmapCut() {
        static constexpr uint8_t kColors[4][3] = {{255, 0, 0}, {153, 102, 102}, {152, 0, 0}, {255, 103, 0}};
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) pixels.insert(pixels.end(), kColors[x / 5], kColors[x / 5] + 3);
        }
        bitmap.width = 20;
        bitmap.height = 10;
        bitmap.rowSize = 60;
        bitmap.bitsPerPixel = 24;
        bitmap.data = pixels.data();
        // At 72 units per inch and a rendering resolution of 72, a unit is a pixel.
        theIni().setPageResolution(72);
        started();
    }

    woxBytes cut(_BBox box, bool soca, unsigned long color = 0) {
        _RBBox block;
        block.bbox = box;
        return visitor.getDIBFromPageBMP(&page, bitmap, {0, 0}, &block, 1, soca, color);
    }

    woxBytes pixels;
    woxSplashPageBitmap bitmap;
};

TEST_F(BitmapCut, CutsABlockToTheBitmap) {
    struct Case {
        _BBox box;
        int width;
        int height;
    };
    const Case cases[] = {
        {{{2, 1}, {11, 4}}, 10, 4}, {{{10, 0}, {29, 9}}, 10, 10},  // reaching 10 pixels past the right edge
        {{{0, 8}, {4, 19}}, 5, 2},  {{{20, 0}, {25, 5}}, 0, 0},    // beside the bitmap
        {{{0, 10}, {5, 12}}, 0, 0},                                // below it
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.width);
        const woxBytes dib = cut(test.box, false);
        if (test.width == 0) {
            EXPECT_TRUE(dib.empty());
            continue;
        }
        ASSERT_FALSE(dib.empty());
        tagBITMAPINFOHEADER header;
        std::memcpy(&header, dib.data(), sizeof header);
        EXPECT_EQ(header.biWidth, test.width);
        EXPECT_EQ(header.biHeight, test.height);
        EXPECT_EQ(dib.size(), sizeof header + header.biSizeImage);
        EXPECT_EQ(header.biSizeImage, 3u * test.width * test.height);
    }
}

TEST_F(BitmapCut, MasksThePixelsWithinTheColourMapPercentageOfTheColour) {
    const woxBytes dib = cut({{0, 0}, {19, 0}}, true, 0x0000FF);
    ASSERT_EQ(dib.size(), 40u + 8 + 3);
    // Red lies in 153..255, green and blue in 0..102.
    EXPECT_EQ(dib[48], 0xFF);
    EXPECT_EQ(dib[49], 0xC0);
    EXPECT_EQ(dib[50], 0x00);
}

TEST_F(PDFRaster, CodedAFPOutputShowsTheRasterBlocksAsImages) {
    woxStatistic::reInitialize();
    theIni().setOutputFilePath((dir.path() + "/").c_str());
    theIni().setOPFileCreationMode("DOC");
    theIni().setOutputFormat(OutputFormat::AFP);
    theIni().setCodedOutput("on");
    theIni().setColor("on");
    addBlock({{290, 90}, {410, 210}});
    woxDocument named(theIni(), "page", woxDocument::kParsedDocType);

    woxCodedVisitor coded{theIni(), woxStatistic::outputCounts()};
    coded.setOutputEngine(std::make_unique<woxAFPVisitor>(theIni(), woxStatistic::outputCounts()));
    coded.setRasterEngine(std::make_unique<woxXPDFSplashVisitor>(theIni(), woxStatistic::outputCounts()));
    coded.initialize();
    coded.initializeDoc(&named);
    coded.initializePage(&page);
    coded.setCoordinateSystemAxisOrigin();
    coded.finalizePage();
    coded.finalizeDoc();
    coded.setExceptionProcess(false);
    coded.cleanup();
    const std::string afp = orEmpty(coded.getOutputFileName());
    const std::vector<test::WalkedField> fields = test::walkAfp(test::readFile(afp));
    EXPECT_EQ(std::ranges::count(fields, FieldId::BeginImageObject, &test::WalkedField::id), 1);

    // Read back, the image stands where the red square was.
    test::Converter converter;
    ASSERT_EQ(converter.run({"-PNG", "-c", "-pr:72", afp}).status, 0) << converter.logs();
    const std::string png = converter.onlyOutput();
    EXPECT_EQ(test::outputOf({"identify", "-format",
                              "%[fx:p{350,150}.r > 0.95 && p{350,150}.g < 0.05 && p{150,150}.g > 0.95]", png}),
              "1");
}

TEST_F(PDFRaster, KeepsTheFirstLibraryErrorAndWarnsOfTheOthers) {
    std::string longMessage(1500, 'x');
    woxXPDFSplashVisitor::pdfrendererErrorHandler(nullptr, errSyntaxError, 5, "damaged");
    EXPECT_FALSE(woxXPDFSplashVisitor::isErrorTriggered());
    EXPECT_THAT(console.take(), HasSubstr("PDFRenderer: LibXPDF Warning! damaged, rc=5"));

    woxXPDFSplashVisitor::pdfrendererErrorHandler(nullptr, errIO, 9, longMessage.c_str());
    woxXPDFSplashVisitor::pdfrendererErrorHandler(nullptr, errInternal, 10, "later");
    EXPECT_TRUE(woxXPDFSplashVisitor::isErrorTriggered());
    EXPECT_EQ(woxXPDFSplashVisitor::getErrorCode(), 9);
    EXPECT_EQ(std::strlen(woxXPDFSplashVisitor::getErrorMessage()), 1023u);

    // From now on every rendering fails, and the previous callback is back afterwards.
    const XPDFErrorHandler before = xpdf_getErrorHandler();
    EXPECT_THAT(test::messageThrownBy([&] { started().processAndFetchPageAsImage(&page, true); }),
                StartsWith("E231: libXPDF Error (rc=9): xxx"));
    EXPECT_EQ(xpdf_getErrorHandler(), before);
    woxXPDFSplashVisitor::resetErrorState();
}

TEST_F(PDFRaster, DumpsTheRenderedBitmapForDevelopersInsideTheTemporaryDirectory) {
    std::filesystem::create_directory(dir / "tmp");
    theIni().setTempPath((dir / "tmp/").c_str());
    theIni().setDevTest(true);
    document.setDocName("../up");
    ASSERT_TRUE(pageImage());
    const std::string dump = test::readFile(dir / "tmp/.._up_p1_r1_sbmp.dib");
    ASSERT_GE(dump.size(), sizeof(tagBITMAPINFOHEADER));
    tagBITMAPINFOHEADER header;
    std::memcpy(&header, dump.data(), sizeof header);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(dump.size(), sizeof header + 1024 + header.biSizeImage);
    EXPECT_FALSE(std::filesystem::exists(dir / "up_p1_r1_sbmp.dib"));
}

TEST_F(PDFRaster, RendersNothingForPagesOfOtherInput) {
    woxPtocaPage afpPage{theIni()};
    started();
    EXPECT_EQ(visitor.createSplashOutputDevice(&afpPage, PageBMPType::Grey), nullptr);
    EXPECT_EQ(visitor.processAndFetchPageAsImage(&afpPage, true), nullptr);
    EXPECT_EQ(visitor.processAndFetchRasterBlocksAsImage(&page), nullptr);
}

}  // namespace
