#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Fonts that a PDF names without including them: a standard font, the usual stand-ins for the standard fonts, and
/// one that nothing stands for.
constexpr const char* kFonts[] = {"Helvetica-Bold", "ArialMT", "TimesNewRomanPS-ItalicMT", "CourierNewPSMT", "Verdana"};

std::string pageOfNamedFonts() {
    test::PdfPageFile pdf;
    std::string resources = "/Font <<", content = "BT";
    for (int i = 0; i < std::ssize(kFonts); ++i) {
        const int font = pdf.add(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + kFonts[i] +
                                 " /Encoding /WinAnsiEncoding >>");
        resources += " /F" + std::to_string(i) + " " + std::to_string(font) + " 0 R";
        content += " /F" + std::to_string(i) + " 10 Tf 1 0 0 1 10 " + std::to_string(180 - 20 * i) + " Tm (Line" +
                   std::to_string(i) + " Paid) Tj";
    }
    return pdf.text(resources + " >>", content + " ET");
}

TEST(NamedFonts, AreEmbeddedFromTheirFacesWhereThePDFOutputsNeedThem) {
    for (const char* format : {"-PDF", "-PDFA", "-PDFUA"}) {
        SCOPED_TRACE(format);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pageOfNamedFonts(), {format}, "named.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string pdf = converter.onlyOutput();
        const std::string text = test::outputOf({"pdftotext", pdf, "-"});
        for (int i = 0; i < std::ssize(kFonts); ++i) EXPECT_THAT(text, HasSubstr("Line" + std::to_string(i) + " Paid"));
        // Plain PDF names the standard font as it is.
        if (std::string(format) == "-PDF") {
            EXPECT_THAT(test::fontsNotEmbedded(pdf), ElementsAre("Helvetica-Bold"));
        } else {
            EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
        }
        if (std::string(format) == "-PDFA") {
            EXPECT_EQ(test::pdfA1bFindings(pdf), "");
        }
    }
}

}  // namespace
