// Text of PDF input through HTML output, whose script writes each run as a span at its place.

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// A line of 12-point Helvetica: "Speex" with each letter a string of its own at the advances of the face, as
/// Ghostscript writes it, then "World" kerned within the word, two words that a move of a quarter of the size parts,
/// and "Version" with its first letter kerned closely.
std::string piecesOfWords() {
    const std::map<char, int> advances = {{'S', 667}, {'p', 556}, {'e', 556}, {'x', 500}};
    std::string content;
    double x = 72;
    for (const char letter : std::string("Speex")) {
        content += "BT /F1 12 Tf " + std::to_string(x) + " 700 Td (" + letter + ") Tj ET\n";
        x += advances.at(letter) * 12 / 1000.0;
    }
    content += "BT /F1 12 Tf 72 680 Td [(W) 60 (orld)] TJ ET\nBT /F1 12 Tf 72 660 Td [(Hello) -250 (there)] TJ ET\n";
    // Kerned as a TeX font kerns its capitals.
    content += "BT /F1 12 Tf 72 640 Td [(V) 150 (ersion)] TJ ET";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

/// The text of each span, in the order of the file.
std::vector<std::string> spansOf(const std::string& html) {
    static const std::regex kSpan("<span[^>]*>([^<]*)</span>");
    std::vector<std::string> spans;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kSpan); it != std::sregex_iterator(); ++it) {
        spans.push_back((*it)[1]);
    }
    return spans;
}

/// The page that HTML output writes of the PDF, from a run that ends with at most the given status.
std::string htmlOf(const std::string& pdf, int mostStatus = 0) {
    const Converter converter;
    const ProcessResult result = converter.convert(pdf, {"-HTML"}, "input.pdf");
    EXPECT_LE(result.status, mostStatus) << result.err;
    return readFile(converter.outputPath("input.html"));
}

// A string that begins where the one before it ended goes on in its span, so that searching and copying find the
// word; a move that parts two words begins a span of its own.
TEST(HTMLOutputOfText, WritesAWordOfSeveralStringsAsOneSpan) {
    EXPECT_EQ(spansOf(htmlOf(piecesOfWords())),
              (std::vector<std::string>{"Speex", "World", "Hello", "there", "Version"}));
}

// The sample sets every glyph of its TrueType font, which an object container holds, with a move of its own: the
// spans are its words all the same, as its twin has them.
TEST(HTMLOutputOfText, WritesTheWordsOfGlyphsOfAContainerFontPlacedOneByOne) {
    const Converter converter;
    ASSERT_LE(converter.run({"-HTML", samplePath("truetype.afp")}).status, 2);
    std::string spans;
    for (const std::string& span : spansOf(readFile(converter.outputPath("truetype.html")))) spans += span + "\n";
    EXPECT_EQ(sortedWordsOf(spans), sortedWordsOf(outputOf({"pdftotext", samplePath("truetype.pdf"), "-"})));
}

/// Ligatures of Helvetica, one character of the file for two or three letters: by glyph name alone (F1), and by a
/// ToUnicode map that gives their letters (F2).
std::string ligatures() {
    const std::string letters =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /L def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "3 beginbfchar <01> <00660069> <02> <0066006C> <03> <006600660069> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    const std::string font =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding "
        "/Differences [1 /fi /fl /ffi] >>";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R /F2 6 0 R >>",
                                      "BT /F1 24 Tf 72 700 Td (\\001nd the \\002ow) Tj ET "
                                      "BT /F2 24 Tf 72 600 Td (o\\003ce) Tj ET");
    pdf.add(font + " >>");
    pdf.add(font + " /ToUnicode 7 0 R >>");
    pdf.addStream("", letters);
    return pdf.text();
}

// The run keeps one character for each glyph of a ligature; the page must still read as its words.
TEST(HTMLOutputOfText, SpellsOutLigatures) {
    EXPECT_EQ(spansOf(htmlOf(ligatures())), (std::vector<std::string>{"find the flow", "office"}));
}

/// A line that reads "shalom 12" in Hebrew, set as a right-to-left layout sets it: its glyphs from left to right,
/// the number first. The ToUnicode map gives the letters of the codes.
std::string hebrewInVisualOrder() {
    const std::string letters =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /H def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "7 beginbfchar <01> <05E9> <02> <05DC> <03> <05D5> <04> <05DD> <20> <0020> <31> <0031> <32> <0032> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    PdfText pdf =
        PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td (12 \\004\\003\\002\\001) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>");
    pdf.addStream("", letters);
    return pdf.text();
}

// The page holds the glyphs in the order they stand; the browser wants the characters in the order they are read,
// and lays them out right to left itself.
TEST(HTMLOutputOfText, WritesRightToLeftTextInTheOrderItIsRead) {
    const std::string html = htmlOf(hebrewInVisualOrder(), 2);
    EXPECT_EQ(spansOf(html), (std::vector<std::string>{"\u05E9\u05DC\u05D5\u05DD 12"}));
    EXPECT_THAT(html, testing::HasSubstr("direction:rtl"));
}

// A browser's default face sets a run wider or narrower than the page does, so that the runs of a line overlap or
// part: each span takes the generic family, the weight and the slant of its typeface.
TEST(HTMLOutputOfText, SetsEachSpanInAFaceLikeItsFont) {
    const char* const faces[] = {"Courier", "Helvetica-Bold", "Times-Italic", "Times-Roman"};
    std::string resources = "/Font <<", content;
    for (int face = 0; face < 4; ++face) {
        resources += " /F" + std::to_string(face) + " " + std::to_string(5 + face) + " 0 R";
        content += "BT /F" + std::to_string(face) + " 12 Tf 72 " + std::to_string(700 - 20 * face) + " Td (" +
                   faces[face] + ") Tj ET\n";
    }
    PdfText pdf = PdfText::letterPage(resources + " >>", content);
    for (const char* face : faces) {
        pdf.add(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + face + " /Encoding /WinAnsiEncoding >>");
    }
    const std::string html = htmlOf(pdf.text());
    static const std::regex kSpan("<span style=\"[^\"]*font-size:[0-9.]+pt;([^\"]*);color:[^\"]*\">([^<]*)</span>");
    std::map<std::string, std::string> fonts;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kSpan); it != std::sregex_iterator(); ++it) {
        fonts[(*it)[2]] = (*it)[1];
    }
    EXPECT_EQ(fonts, (std::map<std::string, std::string>{
                         {"Courier", "font-family:monospace"},
                         {"Helvetica-Bold", "font-family:sans-serif;font-weight:bold"},
                         {"Times-Italic", "font-family:serif;font-style:italic"},
                         {"Times-Roman", "font-family:serif"},
                     }));
}

}  // namespace
}  // namespace test
