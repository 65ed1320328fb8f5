#include "core/Builder/PDF/woxPDFVisitor.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Builder/PDF/woxPDFAVisitor.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/skarvel.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"
#include "tests/core/Builder/PDF/PDFOutputTest.h"
#include "tests/support/PrinterFontMetrics.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using test::PDFOutput;

TEST_F(PDFOutput, WritesSearchableTextInAStandardFont) {
    loseCharacterSet();
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    test::outputOf({"qpdf", "--check", path});
    EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr("AB"));
    EXPECT_THAT(test::outputOf({"pdffonts", path}), HasSubstr("Helvetica"));
    EXPECT_THAT(test::outputOf({"pdfinfo", path}), HasSubstr("612 x 792"));
    EXPECT_EQ(visitor.getCurrentPageNo(), 1);
    EXPECT_FALSE(visitor.isInitialized());
}

TEST_F(PDFOutput, PlacesTextAtItsPositionInEveryOrientation) {
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    std::vector<std::unique_ptr<woxTextObject>> runs;
    for (const uint16_t rotation : {0, 90, 180, 270}) runs.push_back(placedRun(1020, 1320, rotation));
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) {
        for (auto& text : runs) v.writeTextObject(text.get());
    });
    // An inch from the left and two from the top: pdftotext gives the box of each word in points from the top.
    const std::string boxes = test::outputOf({"pdftotext", "-bbox", path, "-"});
    EXPECT_THAT(boxes, HasSubstr("xMin=\"306.")) << boxes;
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 'w') > 0, true);
    test::outputOf({"qpdf", "--check", path});
}

TEST_F(PDFOutput, TheTextAdvancesByTheWidthsOfTheAFPFont) {
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto first = placedRun(240, 480);
    auto second = run("\xC1", "A");  // placed where the first ends
    second->setCurrentFontHeight(120);
    second->fillCodePageUsedChar();
    writeOnePage(visitor, [&](woxVisitor& v) {
        v.writeTextObject(first.get());
        v.writeTextObject(second.get());
    });
    // A is 12 pels and B 20, at the character set's resolution.
    const float expected = 240 + (12.0f + 20.0f) * 240 / characterSet->getFontResolution();
    EXPECT_NEAR(theCoordinateSystem().getNativeXPos(), expected + 12.0f * 240 / characterSet->getFontResolution(),
                0.01);
}

TEST_F(PDFOutput, ATextInANamedFontAdvancesByTheWidthsOfTheStandardFontThatShowsIt) {
    // A character set that is named but not included has no metrics: its text takes those of the output font.
    struct Case {
        const char* typeface;
        bool bold;
        double widthOfAB;  // in thousandths of the em
    };
    for (const Case& c : {Case{"Helvetica", false, 667 + 667}, Case{"Helvetica", true, 722 + 722},
                          Case{"TimesNewRoman", false, 722 + 667}, Case{"Courier New", false, 600 + 600}}) {
        SCOPED_TRACE(c.typeface);
        woxAFPFont named("C0X20000", nullptr);
        named.setFontTypeFaceName(c.typeface);
        named.setBold(c.bold);
        woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
        auto text = placedRun(240, 480);
        text->setAfpFont(&named);
        writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
        // 12 points at 240 units per inch.
        EXPECT_NEAR(theCoordinateSystem().getNativeXPos(), 240 + c.widthOfAB / 1000 * 12 * 240 / 72, 0.01);
    }
}

TEST_F(PDFOutput, DrawsRulesAndBoxesInGrey) {
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxLineObject rule({240, 240}, 10, 480, woxOCAColor::Red, true);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    woxBoxObject box;
    box.setFirstCorner({240, 600});
    box.setDiagonalCorner({720, 900});
    box.setDrawControlFlags(0x40);
    box.setIAbsolute(true);
    box.setBAbsolute(true);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) {
        v.writeLineObject(&rule);
        v.writeBoxObject(&box);
    });
    const std::string content = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"});
    EXPECT_THAT(content, HasSubstr(" g\n"));
    EXPECT_THAT(content, Not(HasSubstr(" rg\n")));
    test::outputOf({"qpdf", "--check", path});
}

TEST_F(PDFOutput, DrawsEachRuleAsOneRectangleWhereItsAxesMeetSquarely) {
    const struct {
        uint16_t inlineAxis, baselineAxis;
        bool alongInline;
        const char* drawn;  // the operator that begins the rule's path
    } cases[] = {
        {0, 90, true, " re\n"},   {0, 90, false, " re\n"},   {90, 180, true, " re\n"},
        {270, 0, false, " re\n"}, {180, 270, true, " re\n"}, {0, 0, true, " m\n"},  // axes along one line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inlineAxis << "/" << c.baselineAxis << (c.alongInline ? " I" : " B"));
        woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
        woxLineObject rule({480, 480}, 12, 240, woxOCAColor::Black, c.alongInline);
        rule.setIAbsolute(true);
        rule.setBAbsolute(true);
        rule.setIAxisRot(c.inlineAxis);
        rule.setBAxisRot(c.baselineAxis);
        const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeLineObject(&rule); });
        const std::string content = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"});
        EXPECT_THAT(content, HasSubstr(c.drawn));
        EXPECT_THAT(content, Not(HasSubstr(std::string_view(c.drawn) == " re\n" ? " m\n" : " re\n")));
        EXPECT_THAT(content, HasSubstr("\nf\n"));
    }
}

TEST_F(PDFOutput, DrawsArcsOnTheEllipseThatTheirAxisVectorsAndMultiplierGive) {
    // The axis points are vectors from the centre, y up, that the multiplier stretches: here 72 by 36 points about
    // the middle of the sheet, (306, 396).
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxFullArcObject full({1020, 1320}, {0, 60}, {120, 0}, 2, LineType::Solid, 1, 0, {}, {});
    woxPartialArcObject quarter({1020, 1320}, {0, 60}, {120, 0}, {240, 240}, 0, 90, 2, LineType::Solid, 1, 0, {}, {});
    for (woxGraphicObject* arc : {static_cast<woxGraphicObject*>(&full), static_cast<woxGraphicObject*>(&quarter)}) {
        arc->setIAbsolute(true);
        arc->setBAbsolute(true);
    }
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) {
        v.writeFullArcObject(&full);
        v.writePartialArcObject(&quarter);
    });
    const std::string content = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"});
    EXPECT_THAT(content, HasSubstr("378 396 m\n")) << content;  // the end of the major axis
    EXPECT_THAT(content, HasSubstr(" 306 432 c\n"));            // the end of the minor axis
    EXPECT_THAT(content, HasSubstr("72 720 m\n378 396 l\n"));   // the partial arc's line from its start point
    test::outputOf({"qpdf", "--check", path});
}

TEST_F(PDFOutput, AnAbortedRunLeavesNoFile) {
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    visitor.initializeDoc(&document);
    visitor.initializePage(&page);
    visitor.writeTextObject(text.get());
    visitor.finalizePage();
    const std::string path = orEmpty(visitor.getOutputFileName());
    visitor.setExceptionProcess(true);
    visitor.cleanup();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PDFOutput, HandsTheFileOverInMemory) {
    theIni().setMemoryOutputStream(true);
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::string bytes(visitor.getOutputBuffer(), visitor.getOutputBufferLength());
    EXPECT_TRUE(bytes.starts_with("%PDF-1."));
    EXPECT_THAT(test::outputOf({"pdftotext", "-", "-"}, bytes), HasSubstr("AB"));
}

/// The black pels of a one-bit PNM image, as rows of '#' and '.' around the smallest box that holds them.
std::vector<std::string> inkOf(const std::string& pbm) {
    std::istringstream in(pbm);
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    in.get();
    const int rowBytes = (width + 7) / 8;
    std::vector<std::string> rows;
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        std::string bytes(static_cast<size_t>(rowBytes), '\0');
        in.read(bytes.data(), rowBytes);
        std::string& row = rows.emplace_back(static_cast<size_t>(width), '.');
        for (int x = 0; x < width; ++x) {
            if (!(static_cast<uint8_t>(bytes[x / 8]) & (0x80 >> (x % 8)))) continue;
            row[x] = '#';
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
    }
    std::vector<std::string> ink;
    for (int y = top; y <= bottom; ++y) ink.push_back(rows[y].substr(left, right - left + 1));
    return ink;
}

TEST_F(PDFOutput, DrawsARasterCharacterSetAsAType3FontWithItsExactBitmaps) {
    const std::vector<std::string> picture = {"##..##", "#.##.#", ".####.", "#....#", "######"};
    load(test::AfpFontBuilder::raster("C0H20000", {{"LA020000", 8, picture, "A"}, {"SP010000", 7, {"."}}}));
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = run("\xC1\x40\xC1", "A A");
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setAbsolutePos(240, 480);
    text->setCurrentFontHeight(100);
    text->fillCodePageUsedChar();
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    test::outputOf({"qpdf", "--check", path});
    EXPECT_THAT(test::outputOf({"pdffonts", path}), HasSubstr("Type 3"));
    EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr("A A"));
    // At the character set's resolution a pel is a pixel: A advances 8 pels and the space 7.
    const std::vector<std::string> ink = inkOf(test::outputOf({"pdftoppm", "-mono", "-r", "240", path}));
    ASSERT_EQ(ink.size(), picture.size());
    for (size_t row = 0; row < picture.size(); ++row) {
        EXPECT_EQ(ink[row], picture[row] + std::string(8 - 6 + 7, '.') + picture[row]) << row;
    }
}

TEST_F(PDFOutput, EnginesNameTheirType) {
    EXPECT_STREQ(woxPDFVisitor(theIni(), woxStatistic::outputCounts()).getVisitorType(), "pdf");
    EXPECT_STREQ(woxPDFAVisitor(theIni(), woxStatistic::outputCounts()).getVisitorType(), "pdfa");
}

}  // namespace

namespace {

using test::PDFOutput;

TEST_F(PDFOutput, EmbedsTheDocumentsAttachments) {
    const std::string terms = dir.write("terms.txt", "Terms and conditions");
    document.addAttachment(terms.c_str(), "Our terms", "Supplement", "text/plain");
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) {
        v.writeTextObject(text.get());
        v.writeAttachments(&document);
    });
    const std::string list = test::outputOf({"pdfdetach", "-list", path});
    EXPECT_THAT(list, HasSubstr("1 embedded files"));
    EXPECT_THAT(list, HasSubstr("terms.txt"));
    test::outputOf({"pdfdetach", "-save", "1", "-o", dir / "back.txt", path});
    EXPECT_EQ(test::readFile(dir / "back.txt"), "Terms and conditions");
    test::outputOf({"qpdf", "--check", path});
}

TEST_F(PDFOutput, AnAttachmentThatCannotBeReadFailsTheFile) {
    document.addAttachment((dir / "missing.txt").c_str(), "Gone", nullptr, nullptr);
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.initializeDoc(&document);
    EXPECT_THAT(test::messageThrownBy([&] { visitor.writeAttachments(&document); }), HasSubstr("E098"));
    visitor.setExceptionProcess(true);
    visitor.cleanup();
    EXPECT_FALSE(std::filesystem::exists(orEmpty(visitor.getOutputFileName())));
}

TEST_F(PDFOutput, SignsTheFileWithADetachedSignature) {
    const std::string key = dir / "key.pem", certificate = dir / "cert.pem", store = dir / "signer.p12";
    test::outputOf({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                    "-days", "2", "-subj", "/CN=Skarvel Test"});
    test::outputOf(
        {"openssl", "pkcs12", "-export", "-inkey", key, "-in", certificate, "-out", store, "-passout", "pass:secret"});
    woxPDFOutConfig& config = *theIni().getPDFOutConfig();
    config.setSign("on");
    config.setSignCerficateFile(store.c_str());
    const std::unique_ptr<char[]> stored(skarvel_encryptPassword("secret"));
    config.setSignEncryptedPassword(stored.get());
    config.setSignReason("Issued");

    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    const std::string signatures = test::run({"pdfsig", path}).out;
    EXPECT_THAT(signatures, HasSubstr("Skarvel Test"));
    EXPECT_THAT(signatures, HasSubstr("SHA-512"));
    EXPECT_THAT(signatures, HasSubstr("Signature is Valid"));
    EXPECT_THAT(signatures, HasSubstr("Total document signed"));
    EXPECT_STREQ(config.getSignDecryptedPassword(), "secret");
}

}  // namespace

namespace {

using test::PDFOutput;

const std::string kNimbusSans = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

TEST_F(PDFOutput, EmbedsTheType1FilesThatStandForANamedFont) {
    // A at 65 and B at 66 are 667 wide in Nimbus Sans; the metrics give them other widths, which the text takes.
    std::vector<int16_t> widths(224, 500);
    widths[65 - 32] = 600;
    widths[66 - 32] = 700;
    dir.write("fonts/Brand.pfm", test::printerFontMetrics("NimbusSans-Regular", 32, widths));
    dir.write("fonts/Brand.pfb", test::readFile(kNimbusSans));
    theIni().setExtFontDir((dir / "fonts/").c_str());
    woxAFPFont named("C0X20000", nullptr);
    named.setAfpFontName("Brand");
    named.setFontTypeFaceName("Brand");
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    text->setAfpFont(&named);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    test::outputOf({"qpdf", "--check", path});
    const std::string fonts = test::outputOf({"pdffonts", path});
    EXPECT_THAT(fonts, testing::ContainsRegex("NimbusSans-Regular +Type 1 +WinAnsi +yes")) << fonts;
    EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr("AB"));
    EXPECT_NEAR(theCoordinateSystem().getNativeXPos(), 240 + (600.0 + 700.0) / 1000 * 12 * 240 / 72, 0.01);
}

TEST_F(PDFOutput, DrawsEachChunkOfACIDKeyedCharacterSetWithTheProgramOfItsSubset) {
    load(test::AfpFontBuilder::type1("C0H20000", {{"LA020000", 600, {"."}, "A"}, {"LB020000", 700, {"."}, "B"}},
                                     "program"));
    woxAFPFontRepresentation& glyphs = *characterSet->getAFPRepresentation();
    glyphs.setPatTechId(woxPatternTechnology::CIDKeyed);
    glyphs.setCIDFontData(std::make_unique<woxAFPCIDFontData>());
    woxAFPCIDFontData& data = *glyphs.getCIDFontData();
    const std::string description =
        "%ADOStartRearrangedFont\n/Mixed\n[\n/Template\n/FontA\n] beginrearrangedfont\n"
        "1 usefont\n1 beginbfrange\n<4141> <4142> 65\nendbfrange\nendrearrangedfont\n";
    const std::string program = test::readFile(kNimbusSans);
    data.addCIDFontEntity(CID_ENTITY_RAF, "Mixed", woxBytes(description.begin(), description.end()));
    data.addCIDFontEntity(CID_ENTITY_PFB, "FontA", woxBytes(program.begin(), program.end()));
    ASSERT_EQ(data.processRearrangedFont(), 0);

    woxCodePage doubleByte{"T1CID000", nullptr};
    doubleByte.createAndInitMappingTable(0x10000);
    doubleByte.setCharName(0x4141, "LA020000");
    doubleByte.setCharName(0x4142, "LB020000");
    doubleByte.setFound(true);
    mapped.setMappedCodePage(&doubleByte);
    mapped.setCodePageName("T1CID000");
    woxGlobalDSPool::getSingleton()->setGCGID2UnicodeDef(std::make_unique<woxGCGID2UnicodeDef>());
    woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef()->add("LA020000", 'A');
    woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef()->add("LB020000", 'B');

    const std::string raw = "\x41\x41\x41\x42\x41\x41";
    auto text = run(raw, "ABA");
    text->setCodePointLength(2);
    text->setTextChunks({{woxBytes(raw.begin(), raw.end()), "ABA", 1, data.getFontRangeCollection(1)->getEntity()}});
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setAbsolutePos(240, 480);
    text->setCurrentFontHeight(120);
    text->fillCodePageUsedChar();
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    test::outputOf({"qpdf", "--check", path});
    const std::string fonts = test::outputOf({"pdffonts", path});
    // The codes are those of the program's own encoding.
    EXPECT_THAT(fonts, testing::ContainsRegex("NimbusSans-Regular +Type 1 +Builtin +yes")) << fonts;
    EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr("ABA"));
    // The widths are those of the character set's metrics.
    EXPECT_NEAR(theCoordinateSystem().getNativeXPos(), 240 + (600.0 + 700 + 600) / 1000 * 12 * 240 / 72, 0.01);
    text->setFontSubsetId(1);
    EXPECT_EQ(woxVisitor::getCodePageUsedCharObj(text.get(), characterSet, true)->outputFontType,
              WOX_OP_FONT_TYPE::CIDOutline);
}

TEST_F(PDFOutput, WritesTheCommentsOfTheDocumentAndItsPagesAsCommentsOfTheFile) {
    document.addComment(std::make_unique<woxComment>("Run 7 of the night"));
    page.addComment(std::make_unique<woxComment>("First line\nstartxref 0"));
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    const std::string bytes = test::readFile(path);
    EXPECT_THAT(bytes, HasSubstr("\n% Run 7 of the night\n"));
    // A line break in a comment cannot let its text pass for the file's own structure.
    EXPECT_THAT(bytes, HasSubstr("\n% First line\n% startxref 0\n"));
    EXPECT_EQ(test::run({"qpdf", "--check", path}).status, 0);
}

}  // namespace

namespace {

using test::PDFOutput;

TEST_F(PDFOutput, BookmarksPointAtThePageThatHoldsThemAndNestIndexRecordsByLevel) {
    theIni().setPDFBookMark("on");
    woxPtocaPage second{theIni()};
    second.getMedia().setSize(2040, 2640);
    second.getMedia().setResolution(240);
    auto bookmarks = std::make_unique<woxBookMarkList>(true);
    bookmarks->add(std::make_unique<woxPDFBookMark>("Summary", 7));  // a page id of the input, not of the file
    second.setBookmarkList(std::move(bookmarks));
    for (const auto& [name, value, level] : {std::tuple{"Account", "AC1", 1}, {"Holder", "Smith", 2}}) {
        auto record = std::make_unique<woxAttributeElement>();
        record->setAttributeName(name);
        record->setAttributeValue(value);
        record->setLevelNumber(level);
        second.addIndex(std::move(record));
    }
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.initializeDoc(&document);
    for (woxPage* each : {static_cast<woxPage*>(&page), static_cast<woxPage*>(&second)}) {
        visitor.initializePage(each);
        visitor.finalizePage();
    }
    visitor.finalizeDoc();
    visitor.cleanup();
    const std::string path = orEmpty(visitor.getOutputFileName());

    const std::string outline = test::outputOf({"mutool", "show", path, "outline"});
    EXPECT_THAT(outline, HasSubstr("\"Summary\"\t#page=2"));
    EXPECT_THAT(outline, HasSubstr("\t\"Account: AC1\"\t#page=2"));
    EXPECT_THAT(outline, HasSubstr("\t\t\"Holder: Smith\"\t#page=2")) << outline;  // one level deeper
    test::outputOf({"qpdf", "--check", path});
}

}  // namespace

namespace {

using test::PDFOutput;

TEST_F(PDFOutput, EncryptsWithTheKeyLengthAndPermissionsOfTheSettings) {
    struct Case {
        const char* setting;
        const char* revision;
    };
    for (const Case& c : {Case{"owner,user,40,1|3", "R = 2"}, Case{"owner,user,128,1|3", "R = 4"},
                          Case{"owner,user,256,1|3", "R = 6"}, Case{"owner,user,,1|3", "R = 6"}}) {
        SCOPED_TRACE(c.setting);
        theIni().resetPDFSecurity();
        theIni().loadPDFSecurityOptions(c.setting);
        woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
        auto text = placedRun(240, 480);
        const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
        const std::string shown = test::outputOf({"qpdf", "--password=user", "--show-encryption", path});
        EXPECT_THAT(shown, HasSubstr(c.revision));
        EXPECT_THAT(shown, HasSubstr("print low resolution: allowed"));
        EXPECT_THAT(shown, HasSubstr("extract for any purpose: allowed"));
        EXPECT_THAT(shown, HasSubstr("modify anything: not allowed")) << shown;
        EXPECT_THAT(test::outputOf({"pdftotext", "-upw", "user", path, "-"}), HasSubstr("AB"));
    }
}

}  // namespace

namespace {

using test::PDFOutput;

TEST_F(PDFOutput, LogsTheFontOfATextOnceAndEachText) {
    loseCharacterSet();
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto first = placedRun(240, 480);
    auto second = placedRun(240, 720);
    const std::string log = logOf("FONT", [&] {
        writeOnePage(visitor, [&](woxVisitor& v) {
            v.writeTextObject(first.get());
            v.writeTextObject(second.get());
        });
    });
    EXPECT_THAT(log, HasSubstr("\n==>CS=C0H20000"));
    EXPECT_THAT(log, HasSubstr("\n-->UsedFont=Helvetica, TF=Helvetica(D)"));  // a default typeface
    EXPECT_THAT(log, HasSubstr("@(240.00,480.00)>AB<"));
    EXPECT_THAT(log, HasSubstr("@(240.00,720.00)>AB<"));
    EXPECT_EQ(log.find("-->"), log.rfind("-->")) << "the font is logged once";
}

}  // namespace

namespace {

using test::PDFOutput;

TEST_F(PDFOutput, ARenderingRuleOfTheMappingPutsAMappedFontInThePlaceOfTheCharacterSet) {
    // Without the rule this character set is drawn as a Type 3 font with its own bitmaps.
    theMappingDef().add(tagCHARSET_RENDERING{"C0H*", WOX_MD_CSR_FLAG::Embed});
    load(test::AfpFontBuilder::raster("C0H20000", {{"LA020000", 8, {"##"}, "A"}, {"LB020000", 8, {"##"}, "B"}}));
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    const std::string fonts = test::outputOf({"pdffonts", path});
    EXPECT_THAT(fonts, Not(HasSubstr("Type 3")));
    EXPECT_THAT(fonts, HasSubstr("Helvetica"));
    EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr("AB"));
}

}  // namespace
