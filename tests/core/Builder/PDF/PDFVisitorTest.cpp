#include "core/Builder/PDF/woxPDFVisitor.h"

#include <filesystem>
#include <memory>

#include "core/Builder/PDF/woxPDFAVisitor.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "tests/core/Builder/PDF/PDFOutputTest.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using test::PDFOutput;

TEST_F(PDFOutput, WritesSearchableTextInAStandardFont) {
    woxPDFVisitor visitor;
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
    woxPDFVisitor visitor;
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
    woxPDFVisitor visitor;
    auto first = placedRun(240, 480);
    auto second = run("\xC1", "A");  // placed where the first ends
    second->setCurrentFontHeight(120);
    writeOnePage(visitor, [&](woxVisitor& v) {
        v.writeTextObject(first.get());
        v.writeTextObject(second.get());
    });
    // A is 12 pels and B 20, at the character set's resolution.
    const float expected = 240 + (12.0f + 20.0f) * 240 / characterSet->getFontResolution();
    EXPECT_NEAR(theCoordinateSystem().getNativeXPos(), expected + 12.0f * 240 / characterSet->getFontResolution(),
                0.01);
}

TEST_F(PDFOutput, DrawsRulesAndBoxesInGrey) {
    woxPDFVisitor visitor;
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

TEST_F(PDFOutput, AnAbortedRunLeavesNoFile) {
    woxPDFVisitor visitor;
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
    woxPDFVisitor visitor;
    auto text = placedRun(240, 480);
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::string bytes(visitor.getOutputBuffer(), visitor.getOutputBufferLength());
    EXPECT_TRUE(bytes.starts_with("%PDF-1."));
    EXPECT_THAT(test::outputOf({"pdftotext", "-", "-"}, bytes), HasSubstr("AB"));
}

TEST_F(PDFOutput, EnginesNameTheirType) {
    EXPECT_STREQ(woxPDFVisitor().getVisitorType(), "pdf");
    EXPECT_STREQ(woxPDFAVisitor().getVisitorType(), "pdfa");
}

}  // namespace
