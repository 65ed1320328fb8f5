#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

namespace {

/// A ligature is one character of the PDF for two or three letters: by its glyph name (F1), by a ToUnicode entry
/// of its letters (F2), or by one of Unicode's ligature characters (F3). Standard fonts have no glyph for them.
std::string ligaturesPdf() {
    const std::string letters =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /L def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "3 beginbfchar <01> <00660069> <02> <0066006C> <03> <006600660069> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    const std::string characters =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "2 beginbfchar <01> <FB01> <02> <FB02> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    const std::string encoding = "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [1 /fi /fl /ffi] >>";
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >> >>");
    pdf.addStream("",
                  "BT /F1 24 Tf 72 700 Td (\\001nd the \\002ow) Tj ET "
                  "BT /F2 24 Tf 72 600 Td (o\\003ce \\002ow) Tj ET "
                  "BT /F3 24 Tf 72 500 Td (af\\002uent \\001eld) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica " + encoding + " >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica " + encoding + " /ToUnicode 8 0 R >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica " + encoding + " /ToUnicode 9 0 R >>");
    pdf.addStream("", letters);
    pdf.addStream("", characters);
    return pdf.text();
}

struct Case {
    const char* name;
    const char* format;
};

class Ligatures : public testing::TestWithParam<Case> {};

// Each output shows their letters; AFP output is judged once more converted to PDF.
TEST_P(Ligatures, KeepTheirLetters) {
    test::Converter converter;
    const std::string path = converter.dir.write("ligatures.pdf", ligaturesPdf());
    // The reader keeps Unicode's ligature characters, where the outputs spell them out.
    std::vector<std::string> read = {"af\uFB02uent", "\uFB01eld", "find", "flow", "flow", "office", "the"};
    std::ranges::sort(read);
    ASSERT_EQ(test::sortedWordsOf(test::outputOf({"pdftotext", path, "-"})), read);
    const std::vector<std::string> words = {"affluent", "field", "find", "flow", "flow", "office", "the"};

    const test::ProcessResult result = converter.run({std::string("-") + GetParam().format, path});
    ASSERT_EQ(result.status, 0) << result.err;
    const bool afp = std::string_view(GetParam().format) == "AFP";
    // AFP output keeps its resources in a file beside it.
    std::string output = afp ? converter.outputPath("ligatures.afp") : converter.onlyOutput();
    const test::Converter back;
    if (afp) {
        const test::ProcessResult read = back.run({"-PDF", output});
        ASSERT_EQ(read.status, 0) << read.err;
        output = back.onlyOutput();
    }
    const std::string text = std::string_view(GetParam().format) == "ASCII"
                                 ? test::readFile(output)
                                 : test::outputOf({"pdftotext", output, "-"});
    EXPECT_EQ(test::sortedWordsOf(text), words);
    EXPECT_EQ(converter.logs().find("has no glyph"), std::string::npos) << converter.logs();
}

INSTANTIATE_TEST_SUITE_P(Outputs, Ligatures,
                         testing::Values(Case{"Ascii", "ASCII"}, Case{"Pdf", "PDF"}, Case{"PdfA", "PDFA"},
                                         Case{"Afp", "AFP"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
