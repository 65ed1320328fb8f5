#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// A PDF text string of UTF-16BE, as producers write a text that PDFDocEncoding lacks, of the UTF-8 text given.
std::string utf16(std::string_view utf8) {
    std::string hex = "<FEFF";
    const auto unit = [&](unsigned value) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
        hex += digits;
    };
    for (size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        unsigned code = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (code < 0x10000) {
            unit(code);
        } else {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return hex + ">";
}

/// What a report says of itself, as PDF text strings, and as a reader shows it in UTF-8.
struct Described {
    const char* name;
    std::string title, author, introduction;
    std::string shownTitle, shownAuthor, shownIntroduction;
};

const std::vector<Described> kDescriptions = {
    {"in PDFDocEncoding", "(Quarterly Report)", "(Jane Doe)", "(Introduction)", "Quarterly Report", "Jane Doe",
     "Introduction"},
    // Letters beyond Latin-1, and one beyond the 16 bits of UTF-16, which reading in Latin-1 dropped.
    {"in UTF-16", utf16("Отчёт — Q3 € 𝄞"), utf16("Jürgen Ørsted"), utf16("Введение 𝄞"), "Отчёт — Q3 € 𝄞",
     "Jürgen Ørsted", "Введение 𝄞"},
};

/// Two pages of a report that names its title, author, subject and keywords, with an outline: the introduction leads
/// to page 1 and holds "Details", on page 2; "Results" leads to page 2.
std::string describedReport(const Described& described) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    for (const char* words : {"Page one", "Page two"}) {
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(pdf.next() + 1) +
                " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
        pdf.addStream("", std::string("BT /F1 24 Tf 72 700 Td (") + words + ") Tj ET");
    }
    pdf.add("<< /Type /Outlines /First 8 0 R /Last 9 0 R /Count 2 >>");
    pdf.add("<< /Title " + described.introduction +
            " /Parent 7 0 R /Next 9 0 R /First 10 0 R /Last 10 0 R /Dest [3 0 R /Fit] >>");
    pdf.add("<< /Title (Results) /Parent 7 0 R /Prev 8 0 R /Dest [5 0 R /Fit] >>");
    pdf.add("<< /Title (Details) /Parent 8 0 R /Dest [5 0 R /XYZ 0 700 0] >>");
    return pdf.text(pdf.add("<< /Title " + described.title + " /Author " + described.author +
                            " /Subject (Figures of the third quarter) /Keywords (sales q3) >>"));
}

// The output once replaced the input's title and subject by the program's and lost its author.
TEST(PDFInputDescription, KeepsTheTitleAuthorSubjectAndKeywordsOfTheInputOnEveryPDFOutput) {
    for (const Described& described : kDescriptions) {
        const std::string report = describedReport(described);
        for (const char* output : {"-PDF", "-PDFA", "-PDFUA"}) {
            SCOPED_TRACE(std::string(described.name) + ", " + output);
            test::Converter converter;
            ASSERT_EQ(converter.convert(report, {output}, "report.pdf").status, 0);
            const std::string info = test::outputOf({"pdfinfo", converter.onlyOutput()});
            EXPECT_THAT(info, HasSubstr("Title:           " + described.shownTitle + "\n"));
            EXPECT_THAT(info, HasSubstr("Author:          " + described.shownAuthor + "\n"));
            EXPECT_THAT(info, HasSubstr("Subject:         Figures of the third quarter\n"));
            EXPECT_THAT(info, HasSubstr("Keywords:        sales q3\n"));
            if (std::string(output) == "-PDFA") {
                EXPECT_EQ(test::pdfA1bFindings(converter.onlyOutput()), "");
            }
        }
    }
}

// The outline of a PDF input was read into bookmark tags, which no output wrote.
TEST(PDFInputDescription, WritesTheOutlineOfTheInputWithItsLevelsAndPagesWhereBookmarksAreAskedFor) {
    for (const Described& described : kDescriptions) {
        const std::string report = describedReport(described);
        for (const char* output : {"-PDF", "-PDFA"}) {
            SCOPED_TRACE(std::string(described.name) + ", " + output);
            test::Converter converter;
            ASSERT_EQ(converter.convert(report, {output, "-bm"}, "report.pdf").status, 0);
            const std::string outline = test::outputOf({"mutool", "show", converter.onlyOutput(), "outline"});
            const std::vector<std::string> lines = {"\"" + described.shownIntroduction + "\"\t#page=1",
                                                    "\t\"Details\"\t#page=2", "\"Results\"\t#page=2"};
            size_t at = 0;
            for (const std::string& line : lines) {
                at = outline.find(line, at);
                EXPECT_NE(at, std::string::npos) << line << " in\n" << outline;
            }
        }
    }
    const std::string report = describedReport(kDescriptions.front());
    test::Converter converter;
    ASSERT_EQ(converter.convert(report, {"-PDF"}, "report.pdf").status, 0);
    EXPECT_THAT(test::outputOf({"mutool", "show", converter.onlyOutput(), "outline"}), Not(HasSubstr("Results")));
}

}  // namespace
