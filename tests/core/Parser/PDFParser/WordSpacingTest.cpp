#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

// Word spacing that takes more than the width of a space: groff sets the leader dots of a table of contents apart
// by the character spacing and pulls the page number back to them by a negative word spacing.

namespace {

using test::boxedWords;
using BoxedWords = decltype(boxedWords(""));

/// Lines of a table of contents: the second with its page number in two strings, as groff writes a number that reaches
/// into the margin; the third with word spacing that leaves a space no width at all.
std::string tableOfContents() {
    test::PdfText pdf = test::PdfText::letterPage(
        "/Font << /F1 5 0 R /F2 6 0 R >>",
        "BT /F1 10 Tf 72 700 Td (Introduction) Tj 60 0 Td 10 Tc -7.5 Tw (. . . . 7) Tj ET "
        "BT /F1 10 Tf 72 680 Td 0 Tc 0 Tw (Destinations) Tj 60 0 Td 10 Tc -7.5 Tw (. . . . 1) Tj "
        "0 Tc 0 Tw 77.8 0 Td (0) Tj ET "
        "BT /F2 10 Tf 72 660 Td 0 Tc 0 Tw (Conclusion) Tj 60 0 Td 10 Tc -2.5 Tw (. . . . 9) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

void expectWordsWhereTheInputHasThem(const std::string& pdf, const BoxedWords& expected) {
    const auto read = boxedWords(pdf);
    ASSERT_EQ(read.size(), expected.size()) << test::outputOf({"pdftotext", pdf, "-"});
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, expected[i].first);
        EXPECT_NEAR(read[i].second[0], expected[i].second[0], 0.5) << read[i].first;
    }
}

TEST(WordSpacing, TakingTheWholeSpaceOrMoreKeepsEachWordInItsPlace) {
    const std::string input = tableOfContents();
    const test::TempDir dir;
    const auto expected = boxedWords(dir.write("original.pdf", input));
    // The number closes up to "10"; set as wide as a space, its "1" lands past the "0" and reads "01".
    ASSERT_TRUE(std::ranges::any_of(expected, [](const auto& word) { return word.first == "10"; }));
    for (const char* road : {"-PDF", "-PDFA"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        ASSERT_EQ(converter.convert(input, {road}, "contents.pdf").status, 0);
        expectWordsWhereTheInputHasThem(converter.onlyOutput(), expected);
    }
}

}  // namespace
