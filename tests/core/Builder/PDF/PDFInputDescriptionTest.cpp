#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// Two pages of a report that names its title, author, subject and keywords, with an outline: "Introduction" leads to
/// page 1 and holds "Details", on page 2; "Results" leads to page 2.
std::string describedReport() {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    for (const char* words : {"Page one", "Page two"}) {
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(pdf.next() + 1) +
                " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
        pdf.addStream("", std::string("BT /F1 24 Tf 72 700 Td (") + words + ") Tj ET");
    }
    pdf.add("<< /Type /Outlines /First 8 0 R /Last 9 0 R /Count 2 >>");
    pdf.add("<< /Title (Introduction) /Parent 7 0 R /Next 9 0 R /First 10 0 R /Last 10 0 R /Dest [3 0 R /Fit] >>");
    pdf.add("<< /Title (Results) /Parent 7 0 R /Prev 8 0 R /Dest [5 0 R /Fit] >>");
    pdf.add("<< /Title (Details) /Parent 8 0 R /Dest [5 0 R /XYZ 0 700 0] >>");
    return pdf.text(
        pdf.add("<< /Title (Quarterly Report) /Author (Jane Doe) /Subject (Figures of the third quarter) "
                "/Keywords (sales q3) >>"));
}

// The output once replaced the input's title and subject by the program's and lost its author.
TEST(PDFInputDescription, KeepsTheTitleAuthorSubjectAndKeywordsOfTheInputOnEveryPDFOutput) {
    const std::string report = describedReport();
    for (const char* output : {"-PDF", "-PDFA", "-PDFUA"}) {
        SCOPED_TRACE(output);
        test::Converter converter;
        ASSERT_EQ(converter.convert(report, {output}, "report.pdf").status, 0);
        const std::string info = test::outputOf({"pdfinfo", converter.onlyOutput()});
        EXPECT_THAT(info, HasSubstr("Title:           Quarterly Report\n"));
        EXPECT_THAT(info, HasSubstr("Author:          Jane Doe\n"));
        EXPECT_THAT(info, HasSubstr("Subject:         Figures of the third quarter\n"));
        EXPECT_THAT(info, HasSubstr("Keywords:        sales q3\n"));
    }
}

// The outline of a PDF input was read into bookmark tags, which no output wrote.
TEST(PDFInputDescription, WritesTheOutlineOfTheInputWithItsLevelsAndPagesWhereBookmarksAreAskedFor) {
    const std::string report = describedReport();
    for (const char* output : {"-PDF", "-PDFA"}) {
        SCOPED_TRACE(output);
        test::Converter converter;
        ASSERT_EQ(converter.convert(report, {output, "-bm"}, "report.pdf").status, 0);
        const std::string outline = test::outputOf({"mutool", "show", converter.onlyOutput(), "outline"});
        const std::vector<std::string> lines = {"\"Introduction\"\t#page=1", "\t\"Details\"\t#page=2",
                                                "\"Results\"\t#page=2"};
        size_t at = 0;
        for (const std::string& line : lines) {
            at = outline.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << " in\n" << outline;
        }
    }
    test::Converter converter;
    ASSERT_EQ(converter.convert(report, {"-PDF"}, "report.pdf").status, 0);
    EXPECT_THAT(test::outputOf({"mutool", "show", converter.onlyOutput(), "outline"}), Not(HasSubstr("Results")));
}

}  // namespace
