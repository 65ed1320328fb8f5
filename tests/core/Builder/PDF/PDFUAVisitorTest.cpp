#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/PDF/woxPDFAVisitor.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "core/Program/Reports/woxStatistic.h"
#include "tests/core/Builder/PDF/PDFOutputTest.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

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
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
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
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeTaggedPage(visitor);
    EXPECT_THAT(test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"}),
                Not(HasSubstr("StructTreeRoot")));
}

TEST_F(PDFUAOutput, PDFAWithUniversalAccessibilityIsTaggedAndStaysPDFA) {
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.setUniversalAccessibility(true);
    const std::string path = writeTaggedPage(visitor);
    EXPECT_THAT(test::outputOf({"pdfinfo", "-struct-text", path}), HasSubstr("H1"));
    EXPECT_EQ(pdfA1bFindings(path), "");
}

/// The language and the title of a PDF/UA file that the program made of the input, in the locale.
std::pair<std::string, std::string> languageAndTitle(const test::Converter& converter, const std::string& locale,
                                                     std::vector<std::string> arguments) {
    std::vector<std::string> command = {"env",
                                        "-u",
                                        "LC_ALL",
                                        "-u",
                                        "LC_MESSAGES",
                                        "LANG=" + locale,
                                        test::programPath("skarvel"),
                                        "-q",
                                        "-PDFUA",
                                        "-op:" + converter.dir / "out",
                                        "-lp:" + converter.dir / "log"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(test::run(command).status, 0);
    const std::string pdf = converter.onlyOutput();
    const std::string objects = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"});
    const size_t language = objects.find("/Lang (");
    const std::string info = test::outputOf({"pdfinfo", pdf});
    const size_t title = info.find("Title:");
    std::filesystem::remove(pdf);
    if (language == std::string::npos || title == std::string::npos) return {};
    return {objects.substr(language + 7, objects.find(')', language) - language - 7),
            info.substr(info.find_first_not_of(' ', title + 6),
                        info.find('\n', title) - info.find_first_not_of(' ', title + 6))};
}

TEST(PDFUAProgram, TakesLanguageAndTitleFromTheInputThenTheSettingsThenTheLocale) {
    test::Converter converter;
    test::PdfText stated;
    stated.add("<< /Type /Catalog /Pages 2 0 R /Lang (de-DE) >>");
    stated.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    stated.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
    stated.addStream("", "BT /F1 12 Tf 72 720 Td (Hallo) Tj ET");
    const std::string pdf = converter.dir.write("stated.pdf", stated.text(stated.add("<< /Title (Rechnung 7) >>")));
    const std::string afp = test::samplePath("letter.afp");

    using Result = std::pair<std::string, std::string>;
    EXPECT_EQ(languageAndTitle(converter, "fr_FR.UTF-8", {"-olang:nl", pdf}), Result("de-DE", "Rechnung 7"));
    EXPECT_EQ(languageAndTitle(converter, "fr_FR.UTF-8", {"-olang:nl", afp}), Result("nl", "letter.afp"));
    EXPECT_EQ(languageAndTitle(converter, "nb_NO.UTF-8", {afp}), Result("nb-NO", "letter.afp"));
    EXPECT_EQ(languageAndTitle(converter, "C", {afp}), Result("en", "letter.afp"));
}

}  // namespace
