// Text in Type 3 fonts of PDF input, read back from the coded outputs that keep it as text.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

/// A line in a Type 3 font, each glyph a string of its own that the font's widths place, as browsers write the faces
/// they cannot embed and the bold they make up, over a line in Helvetica. Every letter draws the same outline; its
/// width is its own. A browser draws its pages upside down, in a font of 2048 units whose matrix is flipped too.
std::string pageWithType3GlyphStrings(bool browser) {
    constexpr std::string_view kLine = "Synthesised bold";
    constexpr char kFirst = ' ', kLast = 'y';
    constexpr double kSize = 13.33;
    const int units = browser ? 2048 : 1000, up = browser ? -1 : 1;
    const auto widthOf = [units](char c) { return units * (c == ' ' ? 25 : 30 + c % 7 * 5) / 100; };
    std::string widths, differences;
    for (char code = kFirst; code <= kLast; ++code) {
        const bool used = kLine.find(code) != std::string_view::npos;
        widths += std::to_string(used ? widthOf(code) : 0) + " ";
        if (used) differences += std::to_string(code) + (code == ' ' ? " /s " : " /g ");
    }
    std::string content =
        browser ? "1 0 0 -1 0 792 cm BT /T 13.33 Tf 1 0 0 -1 72 100 Tm " : "BT /T 13.33 Tf 72 692 Td ";
    for (size_t i = 0; i < kLine.size(); ++i) {
        if (i > 0) content += std::to_string(widthOf(kLine[i - 1]) * kSize / units) + " 0 Td ";
        content += "(" + std::string(1, kLine[i]) + ") Tj ";
    }
    content +=
        "ET BT /H 12 Tf 1 0 0 " + std::to_string(up) + " 72 " + (browser ? "200" : "592") + " Tm (Plain words) Tj ET";
    test::PdfText pdf = test::PdfText::letterPage("/Font << /T 5 0 R /H 6 0 R >>", content);
    const std::string height = std::to_string(up * units * 7 / 10);
    pdf.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 " + std::to_string(units) + " " + height +
            "] /FontMatrix [" + std::to_string(1.0 / units) + " 0 0 " + std::to_string(up * 1.0 / units) +
            " 0 0] /CharProcs << /g 7 0 R /s 8 0 R >> /Encoding << /Type /Encoding /Differences [" + differences +
            "] >> /FirstChar 32 /LastChar 121 /Widths [" + widths + "] /Resources << >> /ToUnicode 9 0 R >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string width = std::to_string(units / 4);
    pdf.add(test::pdfStream("", width + " 0 0 0 " + width + " " + height + " d1 0 0 m " + width + " 0 l " +
                                    std::to_string(units / 8) + " " + height + " l h f"));
    pdf.add(test::pdfStream("", width + " 0 d0"));
    std::string cmap;
    for (const char c : std::string_view("Sbdehilnosty ")) {
        char pair[16];
        std::snprintf(pair, sizeof pair, "<%02X> <%04X> ", c, c);
        cmap += pair;
    }
    pdf.add(test::pdfStream("",
                            "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T def "
                            "1 begincodespacerange <00> <FF> endcodespacerange 13 beginbfchar " +
                                cmap + "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"));
    return pdf.text();
}

// The strings go on one another where the font's widths end each, and make the words of the line, in ASCII output
// and in the spans of HTML output, whichever way up the page and the font are drawn.
TEST(Type3Text, OfAGlyphToEachStringMakesTheWordsOfTheLine) {
    for (const bool browser : {false, true}) {
        const test::Converter converter;
        const std::string pdf = converter.dir.write("type3.pdf", pageWithType3GlyphStrings(browser));
        ASSERT_EQ(test::linesOfWords(test::outputOf({"pdftotext", "-layout", pdf, "-"})),
                  (std::vector<std::string>{"Synthesised bold", "Plain words"}));
        for (const char* road : {"-ASCII", "-HTML"}) {
            SCOPED_TRACE(std::string(road) + (browser ? " browser" : " upright"));
            const test::Converter output;
            const test::ProcessResult result = output.run({road, pdf});
            const bool html = std::string_view(road) == "-HTML";
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const std::string text = test::readFile(html ? output.outputEndingIn(".html") : output.onlyOutput());
            EXPECT_EQ(html ? test::sortedWordsOfSpans(text) : test::sortedWordsOf(text),
                      (std::vector<std::string>{"Plain", "Synthesised", "bold", "words"}));
        }
    }
}

// A Type 3 font has no name of its own: the warning that its glyphs have no characters names it as the page does.
TEST(Type3Text, WhoseGlyphsHaveNoCharactersIsNamedByItsResourceWhenSaidToLoseThem) {
    test::PdfText pdf =
        test::PdfText::letterPage("/Font << /Shapes 5 0 R >>", "BT /Shapes 12 Tf 72 692 Td (abab) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs "
        "<< /square 6 0 R /triangle 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /square /triangle] >> "
        "/FirstChar 97 /LastChar 98 /Widths [1000 1000] /Resources << >> >>");
    pdf.add(test::pdfStream("", "1000 0 0 0 750 750 d1 0 0 750 750 re f"));
    pdf.add(test::pdfStream("", "1000 0 0 0 750 750 d1 0 0 m 375 750 l 750 0 l f"));
    for (const char* road : {"-ASCII", "-HTML"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf.text(), {road}, "shapes.pdf");
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.out + result.err, testing::HasSubstr("The font Shapes names glyphs"));
    }
}

}  // namespace
