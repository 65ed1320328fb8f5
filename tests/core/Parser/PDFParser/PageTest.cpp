#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PDFPage : public test::PoolTest {
protected:
    PDFPage() { theIni().setCodePagePath(codePages.c_str()); }

    /// An image of that many pixels, shown that large in units of 72 per inch.
    static std::unique_ptr<woxImageObject> image(long width, long height, uint16_t columns = 100, uint16_t rows = 100) {
        auto made = std::make_unique<woxImageObject>(theIni());
        made->setSize({width, height});
        made->setXSize(columns);
        made->setYSize(rows);
        made->setUnitsPerInch(72);
        return made;
    }

    /// A clip over the box, with nothing yet inside.
    static std::unique_ptr<woxBeginControlObject> clip(_BBox box, bool rectangle = true) {
        auto path = std::make_unique<woxAreaObject>();
        path->setMinPoint(box.min);
        path->setMaxPoint(box.max);
        path->setSubPathCount(1);
        path->setPathRectangle(rectangle);
        auto begin = std::make_unique<woxBeginControlObject>();
        begin->setFlags(ControlFlag::ClipBegin | ControlFlag::OnlyImages);
        begin->setClipObject(std::move(path));
        return begin;
    }

    static std::unique_ptr<woxEndControlObject> clipEnd() {
        auto end = std::make_unique<woxEndControlObject>();
        end->setFlags(ControlFlag::ClipEnd);
        return end;
    }

    /// An area of the box that counts as a shape of its own.
    static std::unique_ptr<woxAreaObject> area(_BBox box) {
        auto made = std::make_unique<woxAreaObject>();
        made->setMinPoint(box.min);
        made->setMaxPoint(box.max);
        made->setBBox(box.min, box.max);
        made->setFGColorSpace(woxColorSpace::RGB);
        return made;
    }

    const std::string codePages = test::programPath("afpcp") + "/";
    woxPDFPage page{theIni(), 300, 100, 100};
};

TEST_F(PDFPage, StartsAsAnA4PageInPoints) {
    EXPECT_EQ(page.getWidth(), 595);
    EXPECT_EQ(page.getHeight(), 842);
    EXPECT_EQ(page.getResolution(), 72);
    EXPECT_EQ(page.getPageRotation(), 0);
    EXPECT_EQ(page.getSubType(), woxPage::Type::PDF);
    EXPECT_EQ(page.getMediaType(), woxMedia::mediaType::PDFPage);
    EXPECT_EQ(page.getGOCAObjectCount(), 0U);
    const _woxFloatPoint origin{0, 0};
    EXPECT_EQ(page.getMinRaster(), origin);
    EXPECT_EQ(page.getMaxRaster(), origin);

    // The device fills the matrix through the pointer; the setter keeps it.
    const double matrix[6] = {1, 2, 3, 4, 5, 6};
    page.setDefaultCTM(matrix);
    EXPECT_EQ(page.getDefaultCTM()[0], 0);
    page.getDefaultCTM()[4] = 7;
    EXPECT_EQ(page.getDefaultCTM()[4], 7);
    EXPECT_FALSE(page.isBounded());
}

TEST_F(PDFPage, FindsFontsByNameIgnoringCaseAndByExactHeight) {
    woxAFPFont font;
    EXPECT_EQ(page.createPDFFont("F1", 12, &font)->id, 1);
    EXPECT_EQ(page.createPDFFont("f1", 12.5F, nullptr)->id, 2);
    ASSERT_TRUE(page.getPDFFont("f1", 12));
    EXPECT_EQ(page.getPDFFont("f1", 12)->id, 1);
    EXPECT_EQ(page.getPDFFont("F1", 12)->afpFont, &font);
    EXPECT_EQ(page.getPDFFont("F1", 12.5F)->id, 2);
    EXPECT_FALSE(page.getPDFFont("F1", 12.0001F));
    EXPECT_FALSE(page.getPDFFont(nullptr, 12));

    page.deleteObjects(_obj_category::Records);
    EXPECT_TRUE(page.getPDFFont("F1", 12));
    page.deleteObjects(_obj_category::Content);
    EXPECT_FALSE(page.getPDFFont("F1", 12));
}

TEST_F(PDFPage, BindsFontsOnlyOnceThereAreAny) {
    page.bindFontRes();
    EXPECT_FALSE(page.isFontResListBounded());
    page.createPDFFont("F1", 12, nullptr);
    page.bindFontRes();
    EXPECT_TRUE(page.isFontResListBounded());
}

TEST_F(PDFPage, TakesTheStyleOfAFontFromItsCharacterSetName) {
    struct Case {
        const char* charSet;
        bool bold, italic, outline;
    };
    const Case cases[] = {
        {"C0H20000", false, false, false}, {"C0H40000", true, false, false}, {"C0H50000", true, true, false},
        {"C0H30000", false, true, false},  {"CZH20000", false, false, true}, {"C0H400000", false, false, false},
        {"CzH4", true, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.charSet);
        woxAFPFont font(WOX_RT_PDF);
        font.setPhysicalFileName(10, nullptr, test.charSet, "T1V10500", nullptr, nullptr, nullptr, nullptr, nullptr,
                                 woxAFPFont::PhysicalFile::Origin::Mapped);
        page.bindFont(&font);
        EXPECT_EQ(font.isBold(), test.bold);
        EXPECT_EQ(font.isItalic(), test.italic);
        EXPECT_EQ(font.isOutlineFont(), test.outline);

        // The missing resources are stood in for by placeholders, and the entry counts as bound.
        const woxAFPFont::PhysicalFile* entry = font.getPhysicalFileName(10);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->flag);
        EXPECT_TRUE(entry->codePage);
        EXPECT_STREQ(entry->characterSetName.get(), test.charSet);
    }
}

TEST_F(PDFPage, BuildsTheGlyphBitmapsOfAType3FontOnlyForCodedPageImages) {
    struct Case {
        const char* codedOutput;
        OutputFormat format;
        bool glyphsBuilt;
    };
    const Case cases[] = {
        {"on", OutputFormat::TIFF, true},
        {"on", OutputFormat::PNG, true},
        {"on", OutputFormat::AFP, false},
        {"off", OutputFormat::TIFF, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.format));
        theIni().setCodedOutput(test.codedOutput);
        theIni().setOutputFormat(test.format);
        auto metrics = std::make_unique<woxAFPFontMetrics>();
        metrics->setCharMetricsCount(1);
        metrics->setCharMetricsAt(0, std::make_unique<woxAFPCharMetrics>());
        auto glyphs = std::make_unique<woxType3FontRepresentation>();
        glyphs->setFontMetrics(std::move(metrics));
        woxAFPFont type3;
        type3.setIPFontRepresentation(std::move(glyphs));
        type3.setPhysicalFileName(10, nullptr, "C0H20000", "T1V10500", nullptr, nullptr, nullptr, nullptr, nullptr,
                                  woxAFPFont::PhysicalFile::Origin::Mapped);
        woxPDFPage fresh(theIni(), 0, 0, 0);
        fresh.createPDFFont("T3", 10, &type3);

        fresh.bindFontRes();
        EXPECT_TRUE(fresh.isFontResListBounded());
        EXPECT_EQ(type3.getIPFontRepresentation()->hasGlyphStrip(), test.glyphsBuilt);
        EXPECT_FALSE(type3.getPhysicalFileName(10)->flag);  // left unbound
    }
}

TEST_F(PDFPage, WarnsOnlyInTheFullLogWhenTheCodePageGivesATextOtherBytes) {
    woxAFPFont font(WOX_RT_PDF);
    font.setPhysicalFileName(10, nullptr, "C0H20000", "T1V10500", nullptr, nullptr, nullptr,
                             theResources().getCodePage("WinAnsi"), nullptr, woxAFPFont::PhysicalFile::Origin::Mapped);
    woxTextObject text{theIni()};
    text.setAfpFont(&font);
    text.setCurrentFontHeight(10);
    text.setText("Zahlbar");
    const int unicode[] = {'Z', 0xE4, 'h', 'l', 'b', 'a', 'r'};
    text.setUnicodeText(unicode);

    for (const char* level : {"PDFINFO", "ALL"}) {
        SCOPED_TRACE(level);
        startLog(level);
        page.verifyASCIITextWithCodePage(&text);
        const std::string log = finishLog();
        if (std::string_view(level) == "ALL") {
            EXPECT_THAT(log,
                        HasSubstr("\nWarning! Unicode to ASCII conversion using code page WinAnsi does not match "
                                  "with original ASCII Text\n\tOrgASCIIText: >Zahlbar< UnicodeToASCII: >Z\xE4hlbar<"));
        } else {
            EXPECT_THAT(log, Not(HasSubstr("Warning!")));
        }
    }
    EXPECT_STREQ(text.getText(), "Zahlbar");
}

TEST_F(PDFPage, DescribesObjectsInOneLine) {
    woxTextObject text{theIni()};
    text.setText("Total");
    text.setAbsolutePos(10, 20);
    EXPECT_EQ(page.getObjectLogInfo(&text), "@(10.00,20.00)>Total< RF=N");

    woxAreaObject oddFill;
    oddFill.setFillType(static_cast<woxAreaObject::eFillType>(3));
    oddFill.setRasterize(true);
    oddFill.setForeColor(0);
    EXPECT_EQ(page.getObjectLogInfo(&oddFill), "@(0.00,0.00)>Area< Color=0, FT=, RectWithMinSize=N, RF=Y");

    auto box = area({{1, 2}, {3, 4}});
    box->setFillType(woxAreaObject::eFillType::EvenOdd);
    box->setForeColor(0xFF00);
    EXPECT_EQ(page.getObjectLogInfo(box.get()),
              "@(0.00,0.00)>Area< Color=FF00, FT=E0, RectWithMinSize=N, TL=(1.00,2.00), BR=(3.00,4.00), RF=N");

    // A text of any length is described whole.
    const std::string longText(3000, 'x');
    text.setText(longText.c_str());
    EXPECT_THAT(page.getObjectLogInfo(&text), HasSubstr(longText + "< RF=N"));
    EXPECT_EQ(page.getObjectLogInfo(nullptr), "");
    woxEndControlObject end;
    EXPECT_EQ(page.getObjectLogInfo(&end), "");
}

// ---- The page as a whole

TEST_F(PDFPage, IsOneImageOnlyWhenItHoldsNothingButAnUnflippedImageOfItsSize) {
    EXPECT_TRUE(page.assertToBeRasterized());  // nothing to stand for it

    // 8.27 x 11.69 inches on a page of 8.26 x 11.69.
    auto sheet = image(595, 842);
    woxImageObject* shown = sheet.get();
    page.addObject(std::move(sheet));
    EXPECT_FALSE(page.assertToBeRasterized());

    struct Case {
        int rotation;
        bool rasterised;
    };
    for (const Case& test : {Case{90, true}, Case{45, true}, Case{180, false}}) {
        page.setPageRotation(test.rotation);
        EXPECT_EQ(page.assertToBeRasterized(), test.rasterised) << test.rotation;
    }
    page.setPageRotation(0);
    shown->setFlip(woxImgFlip::Vertical);
    EXPECT_TRUE(page.assertToBeRasterized());
    shown->setFlip(woxImgFlip::None);
    shown->setSize({595 + 37, 842});  // more than half an inch wider
    EXPECT_TRUE(page.assertToBeRasterized());
    shown->setSize({595 + 36, 842 - 36});
    EXPECT_FALSE(page.assertToBeRasterized());

    page.addObject(std::make_unique<woxTextObject>(theIni()));
    EXPECT_TRUE(page.assertToBeRasterized());
}

TEST_F(PDFPage, LandscapeImageStandsForAPageTurnedBy90) {
    auto sheet = image(842, 595);
    page.addObject(std::move(sheet));
    EXPECT_TRUE(page.assertToBeRasterized());
    page.setPageRotation(270);
    EXPECT_FALSE(page.assertToBeRasterized());
}

TEST_F(PDFPage, ReferenceToAnImageOfThePageSizeStandsForThePage) {
    auto sheet = image(595, 842);
    auto reference = std::make_unique<woxReferenceObject>();
    reference->setObject(sheet.get());
    page.addObject(std::move(reference));
    EXPECT_FALSE(page.assertToBeRasterized());
}

// ---- One object

TEST_F(PDFPage, RasterisesImagesThatCodedOutputCannotShow) {
    struct Case {
        const char* what;
        std::unique_ptr<woxImageObject> image;
        bool rasterised;
    };
    std::vector<Case> cases;
    cases.push_back({"plain", image(100, 100), false});
    cases.push_back({"a pixel wide over 80 % of the page", image(476, 10, 1, 10), false});
    cases.push_back({"a pixel high over 80 % of the page", image(10, 674, 10, 1), false});
    cases.push_back({"a gradient strip half the page wide", image(298, 10, 1, 10), true});
    cases.push_back({"a gradient strip one row high", image(10, 10, 10, 1), true});
    cases.push_back({"a single pixel", image(10, 10, 1, 1), false});
    auto pattern = image(100, 100);
    pattern->setFGColorSpace(woxColorSpace::Pattern);
    cases.push_back({"filled with a pattern", std::move(pattern), true});
    auto keyed = image(100, 100);
    keyed->setMaskType(woxImageObject::MaskType::ColorKey);
    cases.push_back({"with a colour key", std::move(keyed), true});

    for (Case& test : cases) {
        EXPECT_EQ(page.hasTobeRasterized(test.image.get()), test.rasterised) << test.what;

        // A reference is judged by its image's colour and mask alone.
        woxReferenceObject reference;
        reference.setObject(test.image.get());
        const bool byReference = test.image->getFGColorSpace() == woxColorSpace::Pattern ||
                                 test.image->getMaskType() == woxImageObject::MaskType::ColorKey;
        EXPECT_EQ(page.hasTobeRasterized(&reference), byReference) << test.what;
    }
    woxReferenceObject empty;
    EXPECT_FALSE(page.hasTobeRasterized(&empty));
}

TEST_F(PDFPage, RasterisesTextWhoseGlyphsOrFontCannotBeWritten) {
    // The text outlives neither of its fonts.
    woxAFPFont outline(WOX_RT_PDF);
    woxAFPFont type3;
    woxTextObject text{theIni()};
    text.setText("abc");
    EXPECT_FALSE(page.hasTextTobeRasterized(&text));  // no font
    text.setGlyphNamesExist(false);
    EXPECT_TRUE(page.hasTextTobeRasterized(&text));
    text.setGlyphNamesExist(true);

    text.setAfpFont(&outline);
    text.setRotation(30, woxGraphicObject::rotation::CounterClockwise);
    EXPECT_TRUE(page.hasTextTobeRasterized(&text));

    type3.setIPFontRepresentation(std::make_unique<woxType3FontRepresentation>());
    text.setAfpFont(&type3);
    text.setRotation(0, woxGraphicObject::rotation::CounterClockwise);
    EXPECT_FALSE(page.hasTextTobeRasterized(&text));  // no name, no vector glyphs
    // A font named as an AFP character set stays text where the output builds the character set from its glyphs;
    // PDF output has no such character set, unless the resources hold it.
    struct Case {
        const char* name;
        bool rasterised;
        bool rasterisedOnPDF;
    };
    for (const Case& test : {Case{"C0ABCDEF_T1", false, true}, Case{"C0ABCDEF_T1234567", false, true},
                             Case{"C0ABCDEF_T12345678", true, true}, Case{"X0ABCDEF_T1", true, true},
                             Case{"C0ABCDEF_X1", true, true}, Case{"Wingdings", true, true}}) {
        type3.setAfpFontName(test.name);
        theIni().setOutputFormat(OutputFormat::AFP);
        EXPECT_EQ(page.hasTextTobeRasterized(&text), test.rasterised) << test.name;
        theIni().setOutputFormat(OutputFormat::PDF);
        EXPECT_EQ(page.hasTextTobeRasterized(&text), test.rasterisedOnPDF) << test.name;
    }
}

TEST_F(PDFPage, SpendsTheVectorBudgetOnAreasInPageOrder) {
    auto rectangle = area({{0, 0}, {10, 10}});
    rectangle->addObject(std::make_unique<woxBeginControlObject>());
    rectangle->setSubPathCount(1);
    rectangle->setPathRectangle(true);

    theIni().setMaxVectorObjects(-1);
    EXPECT_FALSE(page.hasTobeRasterized(rectangle.get()));
    const int own = rectangle->getGOCAObjectCount(theIni());
    theIni().setMaxVectorObjects(own);
    EXPECT_FALSE(page.hasTobeRasterized(rectangle.get()));
    page.setGOCAObjectCount(1);  // an area before it stayed vector
    EXPECT_TRUE(page.hasTobeRasterized(rectangle.get()));
    theIni().setMaxVectorObjects(0);
    page.setGOCAObjectCount(0);
    EXPECT_TRUE(page.hasTobeRasterized(rectangle.get()));
}

TEST_F(PDFPage, DecidesMarkersByKind) {
    woxBeginControlObject begin;
    woxEndControlObject end;
    EXPECT_FALSE(page.hasTobeRasterized(&begin));
    EXPECT_TRUE(page.hasTobeRasterized(&end));
    EXPECT_FALSE(page.hasTobeRasterized(nullptr));
}

// ---- Clips

TEST_F(PDFPage, RasterisesAClipOnlyWhereItCutsItsContent) {
    page.setSize(2000, 3000);
    page.setResolution(240);
    theIni().setPageResolution(240);
    theIni().setClipTolerance(5);
    const _BBox path{{100, 100}, {200, 200}};
    struct Case {
        const char* what;
        _BBox content;
        bool rectangle;
        bool rasterised;
    };
    const Case cases[] = {
        {"content inside", {{120, 120}, {180, 180}}, true, false},
        {"content 5 units beyond", {{95, 120}, {205, 180}}, true, false},
        {"content 10 units beyond", {{90, 120}, {210, 180}}, true, true},
        {"content beside the clip", {{300, 300}, {400, 400}}, true, false},
        {"content without width", {{90, 120}, {90, 180}}, true, false},
    };
    for (const Case& test : cases) {
        auto begin = clip(path, test.rectangle);
        EXPECT_EQ(page.hasClipAreaTobeRasterized(&test.content, begin.get()), test.rasterised) << test.what;
    }

    auto flat = clip({{100, 100}, {100, 200}});
    const _BBox wide{{0, 0}, {500, 500}};
    EXPECT_FALSE(page.hasClipAreaTobeRasterized(&wide, flat.get()));

    auto wholePage = clip({{0, 0}, {2000, 3000}});
    const _BBox larger{{-50, -50}, {2100, 3100}};
    EXPECT_FALSE(page.hasClipAreaTobeRasterized(&larger, wholePage.get()));
    auto wholePageCurve = clip({{0, 0}, {2000, 3000}}, false);
    EXPECT_TRUE(page.hasClipAreaTobeRasterized(&larger, wholePageCurve.get()));

    auto twoSubpaths = clip(path);
    twoSubpaths->getClipObject()->setFillType(woxAreaObject::eFillType::NonZeroWinding);
    twoSubpaths->getClipObject()->setSubPathCount(2);
    const _BBox inside{{120, 120}, {180, 180}};
    EXPECT_TRUE(page.hasClipAreaTobeRasterized(&inside, twoSubpaths.get()));
}

TEST_F(PDFPage, JudgesTheContentOfAClipTogetherAndCutsItToTheClip) {
    page.setSize(2000, 3000);
    page.setResolution(240);
    theIni().setPageResolution(240);
    theIni().setMaxVectorObjects(-1);

    auto begin = clip({{100, 100}, {200, 200}});
    woxBeginControlObject* marker = begin.get();
    page.addObject(std::move(begin));
    auto across = area({{50, 150}, {150, 250}});
    woxAreaObject* crossing = across.get();
    page.addObject(std::move(across));
    auto away = area({{500, 500}, {600, 600}});
    woxAreaObject* outside = away.get();
    page.addObject(std::move(away));
    page.addObject(clipEnd());
    page.addObject(area({{0, 0}, {1, 1}}));

    woxPDFPage::ObjectNode* node = page.getObjectList()->getFirst();
    EXPECT_TRUE(page.hasClipAreaTobeRasterized(&node));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getInfo()->getType(), GraphObjectType::EndControl);
    EXPECT_TRUE(outside->isSuppressed());
    EXPECT_FALSE(crossing->isSuppressed());
    EXPECT_TRUE(crossing->hasTobeRasterized());  // an area without a path
    const _BBox cut{{100, 150}, {150, 200}};
    ASSERT_TRUE(marker->getBBox());
    EXPECT_EQ(*marker->getBBox(), cut);
}

TEST_F(PDFPage, GivesUpOnAClipWhoseContentHasNoBox) {
    page.addObject(clip({{100, 100}, {200, 200}}));
    page.addObject(std::make_unique<woxTextObject>(theIni()));  // no font, so no box
    page.addObject(clipEnd());
    woxPDFPage::ObjectNode* node = page.getObjectList()->getFirst();
    EXPECT_FALSE(page.hasClipAreaTobeRasterized(&node));
    EXPECT_EQ(node, page.getObjectList()->getFirst());
}

TEST_F(PDFPage, MarksTheSkippedObjectsInsideAFinishedBlock) {
    auto inside = area({{10, 10}, {20, 20}});
    inside->setForeColor(0xFF);
    auto beside = area({{10, 10}, {60, 20}});
    page.addToSkipObjects(inside.get());
    page.addToSkipObjects(beside.get());
    page.addToSkipObjects(nullptr);

    _RBBox block;
    block.bbox = _BBox{{0, 0}, {50, 50}};
    block.uniqueColor = true;
    block.colorSpace = woxColorSpace::RGB;
    page.chkSkipObjects(&block);
    EXPECT_TRUE(inside->hasTobeRasterized());
    EXPECT_FALSE(beside->hasTobeRasterized());
    EXPECT_FALSE(block.uniqueColor);

    // The list is forgotten with the block.
    inside->setRasterize(false);
    page.chkSkipObjects(&block);
    EXPECT_FALSE(inside->hasTobeRasterized());
}

TEST_F(PDFPage, ABlockThatAnObjectOfAnotherColourReachesIntoHasNoColourOfItsOwn) {
    // The block's image is cut from a rendering of the page, which holds the part of the object within the block.
    for (const auto& [box, color, unique] :
         {std::tuple{_BBox{{40, 40}, {90, 60}}, 0xFFL, false}, std::tuple{_BBox{{40, 40}, {90, 60}}, 0L, true},
          std::tuple{_BBox{{60, 60}, {90, 90}}, 0xFFL, true}}) {
        auto object = area(box);
        object->setForeColor(color);
        page.addToSkipObjects(object.get());
        _RBBox block;
        block.bbox = _BBox{{0, 0}, {50, 50}};
        block.uniqueColor = true;
        block.colorSpace = woxColorSpace::RGB;
        page.chkSkipObjects(&block);
        EXPECT_EQ(block.uniqueColor, unique) << box.min.x << " " << color;
        EXPECT_FALSE(object->hasTobeRasterized());
    }
}

}  // namespace

// ---- Pages that the parser makes

/// A one-page PDF of 612 x 792 points with the content, the font F1 of the given dictionary, and a stream 6 that a
/// font may name as its program.
std::string onePagePDF(const std::string& content, const std::string& font) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>");
    pdf.addStream("", content);
    pdf.add(font);
    pdf.addStream("/Subtype /CIDFontType0C", "a program");
    return pdf.text();
}

/// A composite font whose encoding the device does not write as text: one that the PDF embeds. (One that it only
/// names is drawn by its character ids.)
constexpr char kJapaneseFont[] =
    "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /90ms-RKSJ-H /DescendantFonts [<< /Type /Font "
    "/Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
    "/Supplement 2 >> /FontDescriptor << /Type /FontDescriptor /FontName /Ryumin-Light /Flags 4 /FontBBox [0 -141 "
    "1000 859] /ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 /FontFile3 6 0 R >> >>] >>";

class ParsedPDFPage : public test::PoolTest {
protected:
    ParsedPDFPage() {
        theIni().setCodePagePath(codePages.c_str());
        theIni().setIPSPageResolution(720);
    }

    woxPDFPage* parse(const std::string& content, const std::string& font = kJapaneseFont) {
        const std::string path = dir.write("page.pdf", onePagePDF(content, font));
        parser = std::make_unique<woxPDFDocumentParser>();
        parser->setStreamType(woxStream::TYPE_FILE);
        parser->setFileName(path.c_str());
        parser->initialize();
        document = parser->parseFirst(nullptr);
        if (!document || !document->getPageList() || document->getPageList()->getCount() != 1) return nullptr;
        return dynamic_cast<woxPDFPage*>(*document->getPageList()->begin());
    }

    static std::vector<woxGraphicObject*> objectsOf(woxPDFPage* page) {
        std::vector<woxGraphicObject*> objects;
        if (page && page->getObjectList()) {
            for (woxGraphicObject* object : *page->getObjectList()) objects.push_back(object);
        }
        return objects;
    }

    const std::string codePages = test::programPath("afpcp") + "/";
    std::unique_ptr<woxPDFDocumentParser> parser;
    std::unique_ptr<woxDocument> document;
};

TEST_F(ParsedPDFPage, StringInAFontThatIsNotWrittenAsTextBecomesARasterisedArea) {
    woxPDFPage* page = parse("BT /F1 24 Tf 100 700 Td <8240824182428243> Tj ET");
    ASSERT_TRUE(page);
    const std::vector<woxGraphicObject*> objects = objectsOf(page);
    ASSERT_EQ(objects.size(), 1U);
    ASSERT_EQ(objects[0]->getType(), GraphObjectType::Area);
    EXPECT_TRUE(objects[0]->hasTobeRasterized());
    // The page shows it, but its words are no longer text, which the run must not report as a whole conversion.
    EXPECT_EQ(parser->getUnsupportedObjectCount(), 1);

    // Four full-width characters of 24 points from (100, 700), between the font's descent and ascent, at 720 units
    // per inch counted from the top of the page.
    const auto* area = static_cast<woxAreaObject*>(objects[0]);
    EXPECT_NEAR(area->getMinPoint().x, 1000, 2);
    EXPECT_NEAR(area->getMaxPoint().x, 1000 + 4 * 240, 2);
    EXPECT_NEAR(area->getMinPoint().y, (792 - 700 - 24 * 0.859) * 10, 2);
    EXPECT_NEAR(area->getMaxPoint().y, (792 - 700 + 24 * 0.141) * 10, 2);
    ASSERT_TRUE(objects[0]->getBBox());
    EXPECT_EQ(objects[0]->getBBox()->min, area->getMinPoint());
}

TEST_F(ParsedPDFPage, InvisibleStringAddsNothing) {
    woxPDFPage* page = parse("BT 3 Tr /F1 24 Tf 100 700 Td <82408241> Tj ET");
    ASSERT_TRUE(page);
    EXPECT_TRUE(objectsOf(page).empty());
}

TEST_F(ParsedPDFPage, PageRenderedWholeKeepsNoObjectsForNonCodedOutput) {
    theIni().setCodedOutput("off");
    woxPDFPage* page = parse("BT /F1 24 Tf 100 700 Td <82408241> Tj ET");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->getObjectList());
}
