// Chinese text in a font that the PDF names without its program, through the outputs that draw it as an image of its
// place: the image must hold every character of the line.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// "目录：账户明细" in a Chinese font of the GB1 collection that only its name gives, coded in UTF-16, with no widths
/// of its own: each character is as wide as the font's default width of 1000.
std::string namedChinesePage() {
    PdfText pdf =
        PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td <76EE5F55FF1A8D266237660E7EC6> Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /AdobeHeitiStd-Regular /Encoding /UniGB-UTF16-H "
        "/DescendantFonts [6 0 R] >>");
    pdf.add(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /AdobeHeitiStd-Regular /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (GB1) /Supplement 4 >> /FontDescriptor 7 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /AdobeHeitiStd-Regular /Flags 32 /FontBBox [-163 -283 1087 967] "
        "/ItalicAngle 0 /Ascent 967 /Descent -283 /CapHeight 763 /StemV 56 >>");
    return pdf.text();
}

/// The columns of a page's leftmost and rightmost ink.
std::pair<int, int> inkedColumns(const GreyPage& page) {
    int left = page.width(), right = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!page.isInk(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {left, right};
}

TEST(NamedChineseFontRoad, TheImageOfTheLineHoldsEachCharacterWhole) {
    const std::string input = namedChinesePage();
    TempDir dir;
    writeFile(dir / "input.pdf", input);
    const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
    const auto [left, right] = inkedColumns(wanted);
    ASSERT_GT(right - left, 6 * 24);  // seven characters of 24 points

    // AFP output says that the words are lost in the image.
    Converter converter;
    const ProcessResult result = converter.convert(input, {"-AFP"}, "input.pdf");
    ASSERT_EQ(result.status, 2) << result.out << result.err;
    Converter reader;
    const ProcessResult read = reader.run({"-PDF", converter.onlyOutput()});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    const GreyPage shown = greyPdfPageOf(reader.onlyOutput());
    const auto [shownLeft, shownRight] = inkedColumns(shown);
    EXPECT_NEAR(shownLeft, left, 2);
    EXPECT_NEAR(shownRight, right, 2);
    // Each character cut to a slice of its width leaves half the squares of the line bare.
    EXPECT_LT(lostSquares(wanted, shown, 4), static_cast<long>(inkedSquares(wanted, 4).size()) / 10);
}

}  // namespace
}  // namespace test
