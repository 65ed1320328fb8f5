#include <vector>

#include "core/Builder/PDF/woxPDFAVisitor.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "tests/core/Builder/PDF/PDFOutputTest.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class PDFUAOutput : public test::PDFOutput {
protected:
    PDFUAOutput() {
        theIni().setTitle("Statement");
        theIni().setOutputLanguage("en-GB");
        box.setFirstCorner({240, 1200});
        box.setDiagonalCorner({720, 1500});
        box.setDrawControlFlags(0x40);
        box.setIAbsolute(true);
        box.setBAbsolute(true);
    }

    /// Two untagged runs on one line and one below, a tagged heading and a tagged box; then the blocks that tag them.
    std::string writeTaggedPage(woxPDFVisitor& visitor) {
        auto first = placedRun(240, 480);
        auto second = placedRun(960, 480);
        auto below = placedRun(240, 720);
        auto heading = placedRun(240, 240);
        heading->setTagId(5);
        heading->setActualText("Account statement");
        box.setTagId(6);
        return writeOnePage(visitor, [&](woxVisitor& v) {
            for (auto* text : {heading.get(), first.get(), second.get(), below.get()}) v.writeTextObject(text);
            v.writeBoxObject(&box);

            woxContentBlock paragraph;
            woxGraphicObject* headingObjects[] = {heading.get()};
            const int headingIds[] = {5};
            v.writeBeginContentBlock(&paragraph);
            v.tagBeginParagraph();
            v.tagParagraphObjects("H1", headingObjects, headingIds);
            v.tagEndParagraph();
            v.writeEndContentBlock();

            woxContentBlock illustration;
            illustration.addProperty("HeaderLevel", "H2");
            illustration.addProperty("AlternateText", "Company logo");
            woxGraphicObject* figureObjects[] = {&box};
            const int figureIds[] = {-1, 6};
            v.writeBeginContentBlock(&illustration);
            v.tagBeginIllustration();
            v.tagIllustrationObjects("", figureObjects, figureIds);
            v.tagEndIllustration();
            v.writeEndContentBlock();
        });
    }

    woxBoxObject box;
};

TEST_F(PDFUAOutput, BuildsTheStructureFromTheTagsAndTurnsUntaggedTextIntoParagraphs) {
    woxPDFVisitor visitor;
    visitor.setUniversalAccessibility(true);
    const std::string path = writeTaggedPage(visitor);
    test::outputOf({"qpdf", "--check", path});

    // In page order: the heading, a paragraph for the line of two runs and one for the line below, the figure
    // under the heading that its block asks for.
    EXPECT_EQ(test::outputOf({"pdfinfo", "-struct-text", path}),
              "Document\n  Part\n    H1 (block)\n      \"AB\"\n"
              "    P (block)\n      \"AB\"\n      \"AB\"\n    P (block)\n      \"AB\"\n"
              "    H2 (block)\n      Figure\n        \"\"\n");

    const std::string objects = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"});
    EXPECT_THAT(objects, HasSubstr("/Alt (Company logo)"));
    EXPECT_THAT(objects, HasSubstr("/ActualText (Account statement)"));
    EXPECT_THAT(objects, HasSubstr("/Artifact BMC"));  // the watermark
    EXPECT_THAT(objects, HasSubstr("/Lang (en-GB)"));
    EXPECT_THAT(objects, HasSubstr("/DisplayDocTitle true"));
    EXPECT_THAT(test::outputOf({"pdfinfo", "-meta", path}), HasSubstr("<pdfuaid:part>1</pdfuaid:part>"));
    EXPECT_THAT(test::outputOf({"pdffonts", path}), Not(HasSubstr("Helvetica")));
}

TEST_F(PDFUAOutput, AnUntaggedDocumentHasNoStructure) {
    woxPDFVisitor visitor;
    const std::string path = writeTaggedPage(visitor);
    EXPECT_THAT(test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"}),
                Not(HasSubstr("StructTreeRoot")));
}

TEST_F(PDFUAOutput, PDFAWithUniversalAccessibilityIsTaggedAndStaysPDFA) {
    woxPDFAVisitor visitor;
    visitor.setUniversalAccessibility(true);
    const std::string path = writeTaggedPage(visitor);
    EXPECT_THAT(test::outputOf({"pdfinfo", "-struct-text", path}), HasSubstr("H1"));
    EXPECT_EQ(pdfA1bFindings(path), "");
}

}  // namespace
