// Text of PDF fonts whose codes are not the characters that they show, through the outputs: a PDF font gives the
// widths of its codes, so each letter keeps the place that its code's width gives it.

#include <gmock/gmock.h>

#include <map>
#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A line in a TrueType subset as office suites and document servers write it: its glyphs numbered from 1 in the order
/// the text first uses them, under WinAnsiEncoding, with a map of the codes to Unicode. Readers find each glyph through
/// that map; the codes themselves are no letters.
std::string subsetPage() {
    const std::string line = "Journal Statement";
    const std::map<char, int> widths = {{'J', 500}, {'o', 556}, {'u', 556}, {'r', 333}, {'n', 556}, {'a', 556},
                                        {'l', 222}, {' ', 278}, {'S', 667}, {'t', 278}, {'e', 556}, {'m', 833}};
    std::map<char, int> codes;
    std::string shown, widthArray, unicode;
    for (const char c : line) {
        const auto [code, added] = codes.try_emplace(c, static_cast<int>(codes.size()) + 1);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X", code->second);
        shown += hex;
        if (!added) continue;
        widthArray += std::to_string(widths.at(c)) + " ";
        std::snprintf(hex, sizeof hex, "<%02X> <%04X> ", code->second, static_cast<unsigned>(c));
        unicode += hex;
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td <" + shown + "> Tj ET");
    pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /BAAAAA+LiberationSans /FirstChar 1 /LastChar " +
            std::to_string(codes.size()) + " /Widths [" + widthArray +
            "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R /ToUnicode 8 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /BAAAAA+LiberationSans /Flags 32 /FontBBox [-200 -200 1000 900] "
        "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>");
    const std::string program = readFile("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    pdf.addStream("/Length1 " + std::to_string(program.size()), program);
    pdf.addStream("",
                  "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
                  "/Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def 1 begincodespacerange <00> "
                  "<FF> endcodespacerange " +
                      std::to_string(codes.size()) + " beginbfchar " + unicode +
                      "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
    return pdf.text();
}

/// A French line in an embedded Times under MacRomanEncoding, whose accented letters have other codes than in
/// Windows-1252: "é" is X'8E'. The font gives widths only for the codes that the line uses, as subsets do.
std::string macRomanPage() {
    const std::map<int, int> widths = {{' ', 250}, {'G', 722},  {'R', 667},  {'d', 500},  {'e', 444},
                                       {'l', 278}, {'n', 500},  {'p', 500},  {'t', 278},  {'u', 500},
                                       {'v', 500}, {0x88, 444}, {0x8E, 444}, {0x8F, 444}, {0x99, 500}};
    std::string widthArray;
    for (int code = 32; code < 256; ++code) {
        const auto known = widths.find(code);
        widthArray += std::to_string(known == widths.end() ? 0 : known->second) + " ";
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>",
                                      "BT /F1 24 Tf 72 700 Td (Relev\\216 du d\\216p\\231t \\210 Gen\\217ve) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Times-Roman /FirstChar 32 /LastChar 255 /Widths [" +
            widthArray + "] /Encoding /MacRomanEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+Times-Roman /Flags 34 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile 7 0 R >>");
    pdf.add(type1Stream(readFile(programPath("extfont/NimbusRoman-Regular.t1"))));
    return pdf.text();
}

TEST(FontCodesRoad, EachLetterStandsWhereTheWidthOfItsCodePutsIt) {
    const struct {
        const char* name;
        std::string input;
    } cases[] = {{"subset numbered from 1, mapped to Unicode", subsetPage()},
                 {"accents and a quote of MacRoman", macRomanPage()}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "input.pdf", c.input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        ASSERT_GT(inkedSquares(wanted, 1).size(), 500u);
        for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road}) {
            EXPECT_GE(inkScoreOn(road, c.input, wanted), 0.95) << road.name;
        }
    }
}

}  // namespace
}  // namespace test
