#include <gmock/gmock.h>

#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

// Invisible text (render mode 3), which scanners and recognition lay over the image of a scanned page so that its
// words can be searched and copied.

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

/// A page whose balance lies as invisible text over a grey panel, and a visible line below it.
std::string scannedStatement() {
    return test::PdfText::helveticaLetterPage(
               "F1",
               "0.8 g 60 600 300 80 re f BT 3 Tr /F1 14 Tf 72 640 Td (Balance due 42.00) Tj ET "
               "BT 0 g 0 Tr /F1 14 Tf 72 500 Td (Visible words) Tj ET")
        .text();
}

/// The same page as recognition lays its words over a scan that lay a little askew: each line turned by its slant,
/// in a form of its own.
std::string askewScannedStatement() {
    test::PdfText pdf = test::PdfText::letterPage(
        "/Font << /F1 5 0 R >> /XObject << /OCR 6 0 R >>",
        "0.8 g 60 600 300 80 re f /OCR Do BT 0 g 0 Tr /F1 14 Tf 72 500 Td (Visible words) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add(test::pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>",
                            "BT 3 Tr /F1 14 Tf .999968 -0.008 .008 .999968 72 640 Tm (Balance due 42.00) Tj ET"));
    return pdf.text();
}

TEST(InvisibleText, StaysSearchableAndUnseenOnEveryPDFRoad) {
    for (const bool askew : {false, true}) {
        const std::string input = askew ? askewScannedStatement() : scannedStatement();
        const test::TempDir dir;
        const test::GreyPage original(test::greyPdfPageOf(dir.write("original.pdf", input)));
        for (const char* road : {"-PDF", "-c", "-PDFA", "-PDFUA"}) {
            SCOPED_TRACE(std::string(road) + (askew ? " askew" : ""));
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(input, {road}, "scanned.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const std::string pdf = converter.onlyOutput();
            EXPECT_THAT(test::outputOf({"pdftotext", pdf, "-"}),
                        AllOf(HasSubstr("Balance due 42.00"), HasSubstr("Visible")));
            EXPECT_EQ(test::differingSquares(test::GreyPage(test::greyPdfPageOf(pdf)), original), 0);
        }
    }
}

TEST(InvisibleText, IsWrittenToTheTextFile) {
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(scannedStatement(), {"-ASCII"}, "scanned.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(test::readFile(converter.onlyOutput()),
                AllOf(HasSubstr("Balance due 42.00"), HasSubstr("Visible words")));
}

// AFP and HTML output have no invisible text; page images show it as the page does, which is not at all.
TEST(InvisibleText, IsSaidToBeLeftOutOnlyWhereTheOutputLeavesItOut) {
    const struct {
        const char* road;
        bool leftOut;
    } cases[] = {{"-AFP", true}, {"-HTML", true}, {"-PNG", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(scannedStatement(), {c.road}, "scanned.pdf");
        EXPECT_EQ(result.status, c.leftOut ? 2 : 0) << result.out << result.err;
        EXPECT_EQ(test::toldOnce(result, "invisible text"), c.leftOut) << result.out << result.err;
    }
}

}  // namespace
