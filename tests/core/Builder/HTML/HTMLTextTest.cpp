// Text of PDF input through HTML output, whose script writes each run as a span at its place.

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// Lines of 12-point Helvetica: "Speex" with each letter a string of its own at the advances of the face, as
/// Ghostscript writes it, then "World" kerned within the word, two words that a move of a quarter of the size parts,
/// "Version" with its first letter kerned closely, "SMALL" in small capitals, "mc" squared, a word space made of
/// character spacing and a letter-spaced heading.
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
    content += "BT /F1 12 Tf 72 640 Td [(V) 150 (ersion)] TJ ET\n";
    // Small capitals as a browser makes them of smaller capitals, and a superscript, which is raised off the line.
    content +=
        "BT /F1 12 Tf 72 620 Td (S) Tj /F1 9.6 Tf (MALL) Tj ET\nBT /F1 12 Tf 72 600 Td (mc) Tj /F1 7 Tf 5 Ts (2) Tj "
        "ET\n";
    // The space between two words as Ghostscript writes it at times, by the character spacing of the string that
    // holds the last letter of one and the first of the next; and a heading whose letters all stand apart.
    content += "BT /F1 12 Tf 72 580 Td (a fee of fiv) Tj 55.368 0 Td 3.6 Tc (ee) Tj 0 Tc 16.944 0 Td (uros) Tj ET\n";
    content += "BT /F1 12 Tf 2 Tc 72 560 Td (SPACED) Tj 70 0 Td (OUT) Tj ET";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.text();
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
              (std::vector<std::string>{"Speex", "World", "Hello", "there", "Version", "SMALL", "mc", "2",
                                        "a fee of five euros", "SPACED", "OUT"}));
}

/// The TrueType sample with its letters spaced 8 units apart, 2.4 points: each text object begins by setting that
/// intercharacter increment. Every glyph of the sample, the spaces too, is placed with a move of its own at the advance
/// of the glyph alone, so that the box of each string holds the spacing after its glyph, which the glyph after it
/// does not keep: between the boxes a space is narrower than a tenth of the size.
std::string letterSpacedTrueTypeSample() {
    std::string file;
    for (const WalkedField& walked : walkAfp(readFile(samplePath("truetype.afp")))) {
        file += walked.id == FieldId::PresentationTextData ? field(walked.id, hex("2BD3 05C2 0008 00") + walked.data)
                                                           : field(walked.id, walked.data);
    }
    return file;
}

// The words of a line letter-spaced glyph by glyph stay whole and apart: each space of the input stays a space.
TEST(HTMLOutputOfText, KeepsTheSpacesOfALineLetterSpacedGlyphByGlyph) {
    const Converter converter;
    ASSERT_LE(converter.convert(letterSpacedTrueTypeSample(), {"-HTML"}).status, 2);
    EXPECT_EQ(sortedWordsOfSpans(readFile(converter.outputPath("input.html"))),
              sortedWordsOf(outputOf({"pdftotext", samplePath("truetype.pdf"), "-"})));

    // The same in PDF: 10-point Helvetica with a character spacing of 2 points, whose space is 2.78 points wide.
    const std::map<char, double> widths = {{'D', 722}, {'e', 556}, {'a', 556}, {'r', 333}, {'c', 500}, {'u', 556},
                                           {'s', 500}, {'t', 278}, {'o', 556}, {'m', 833}, {',', 278}, {' ', 278}};
    constexpr std::string_view kLine = "Dear customer, to us";
    std::string content;
    double x = 72;
    for (const char glyph : kLine) {
        content += "BT /F1 10 Tf 2 Tc " + std::to_string(x) + " 700 Td (" + glyph + ") Tj ET\n";
        x += widths.at(glyph) / 100;
    }
    EXPECT_EQ(spansOf(htmlOf(PdfText::helveticaLetterPage("F1", content).text())),
              (std::vector<std::string>{std::string(kLine)}));
}

// A heading letter-spaced and kerned between its strings, as a word processor writes it: each word is one span, for
// the spacing after a string's last letter is where the next string of the word goes on.
TEST(HTMLOutputOfText, WritesALetterSpacedWordOfSeveralStringsAsOneSpan) {
    const std::string content =
        "BT /F1 14 Tf 72 700 Td 1.5725 Tc [(HUM)10(AN)-20( R)10(ESOUR)20(CES)]TJ ET\n"
        "BT /F1 10 Tf 72 650 Td 2 Tc [(DEP)15(ARTMENT)-10( OF)30( LAB)10(OR)]TJ ET\n"
        "BT /F1 10 Tf 72 600 Td 2 Tc [(WIDE)-400(APART)]TJ ET\n";
    EXPECT_EQ(spansOf(htmlOf(PdfText::helveticaLetterPage("F1", content).text())),
              (std::vector<std::string>{"HUMAN RESOURCES", "DEPARTMENT OF LABOR", "WIDE", "APART"}));
}

// Ghostscript writes the space after a comma at times as the character spacing of a string of the comma and the
// first letter of the next word, which the next string goes on from where that letter ends. The script is told that
// the spacing stands for a space, but the string is measured by its own two glyphs, or the word would part there.
TEST(HTMLOutputOfText, WritesAWordThatGoesOnAfterASpaceOfCharacterSpacingAsOneSpan) {
    const std::string content =
        "BT /F1 10 Tf 72 700 Td 0.254 Tw (open the file in the current directory)Tj 2.754 Tc 144.734 0 Td (,a)Tj "
        "0 Tc 9.69414 0 Td 0.253 Tw (nd, if no file is found)Tj ET";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    EXPECT_EQ(spansOf(htmlOf(pdf.text())),
              (std::vector<std::string>{"open the file in the current directory, and, if no file is found"}));
}

// The cells of a table clip what overflows them; what they hide must not show beside them, on a page turned any way.
TEST(HTMLOutputOfText, LeavesOutWhatAClipHides) {
    const std::string content = clippedInvoiceCells();
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const PdfText pdf = PdfText::helveticaLetterPage("F1", content, "/Rotate " + std::to_string(rotation));
        EXPECT_EQ(spansOf(htmlOf(pdf.text())),
                  (std::vector<std::string>{"Bill", "Due", "Amount", "2640657", "0", "1207631 Cr.", "2640657", "12",
                                            "65154 Cr.", "1234567", "2640657614426156 whole", "INN", "1234 shown"}));
    }
}

// The same kerned line read up, down and upside down: its words are as whole as upright.
TEST(HTMLOutputOfText, WritesAWordOfSeveralStringsAsOneSpanWhicheverWayItReads) {
    std::string content;
    for (const char* turn : {"0 1 -1 0 400 100", "0 -1 1 0 100 700", "-1 0 0 -1 500 500"}) {
        content += std::string("q ") + turn +
                   " cm BT /F1 12 Tf 72 100 Td [(T) 80 (ransfer) -250 (movements) -250 (Wo) 60 (rd)] TJ ET Q\n";
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<std::string> expected;
    for (int turn = 0; turn < 3; ++turn) expected.insert(expected.end(), {"Transfer", "movements", "Word"});
    EXPECT_EQ(spansOf(htmlOf(pdf.text())), expected);
}

// A character set that the file does not hold, Helvetica by its name, 10-point: the strings are measured by the face's
// advances, so a word kerned into two strings is one span and a quarter of the size keeps two words apart.
TEST(HTMLOutputOfText, MeasuresTheStringsOfACharacterSetNotAtHandByItsFace) {
    const std::string texts = afp::text("movements", 100, 200) + afp::text("Wo", 281, 200) + afp::text("rd", 331, 200);
    const Converter converter;
    const ProcessResult result = converter.convert(afp::document(afp::page("P1", texts)), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(spansOf(readFile(converter.outputPath("input.html"))), (std::vector<std::string>{"movements", "Word"}));
}

// Each letter placed by a move of its own, as tools that make AFP of PDF write them, in an outline character set of
// the library that the Map Coded Font field gives no size: a span of its own for each letter, its box unknown, where
// the other outputs set the letters in the font's own size.
TEST(HTMLOutputOfText, WritesTheWordsOfLettersPlacedOneByOneInAnOutlineFontWithoutASize) {
    const std::map<char, int> advances = {{'S', 667}, {'t', 278}, {'a', 556}, {'e', 556}, {'m', 833},
                                          {'n', 556}, {'B', 667}, {'l', 222}, {'c', 500}};
    // 10 points at 240 pels to the inch, and a space of Helvetica between the words.
    constexpr double kPelsPerEm = 10 * 240 / 72.0;
    std::string sequences = hex("2BD3 03F1 01 04D3") + u16(480);
    double x = 240;
    for (const char letter : std::string("Statement Balance")) {
        if (letter != ' ')
            sequences += hex("04C7") + u16(std::lround(x)) + hex("03DB") + ebcdic(std::string(1, letter));
        x += (letter == ' ' ? 278 : advances.at(letter)) * kPelsPerEm / 1000;
    }
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    const std::string environment = afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "CZH200", "T1V10500"));
    const Converter converter;
    const ProcessResult result =
        converter.convert(afp::document(enclosed(FieldId::BeginPage, "P1", environment + text)), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(spansOf(readFile(converter.outputPath("input.html"))),
              (std::vector<std::string>{"Statement", "Balance"}));
}

// A move narrower than the font's space goes on in the word, one at least as wide parts words, whatever the font: one
// that the file holds and one that it names. Each string was placed where the one before it began: "Grof | ff". A
// kerning wider than a tenth of the size, but nearer none than a space, parted the word: "do | cument".
TEST(HTMLOutputOfText, WritesTheWordsOfStringsThatKerningMovesSetApartAsOneSpanEach) {
    const std::vector<afp::KernedLineCase> cases = afp::kernedLineCases();
    const std::string fonts = afp::kernedLineFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page =
            enclosed(FieldId::BeginPage, "P1",
                     afp::environment(afp::pageDescriptor() + c.font) + afp::kernedLine(c.space, c.kerning));
        const Converter converter;
        const ProcessResult result = converter.convert(fonts + afp::document(page), {"-HTML"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(spansOf(readFile(converter.outputPath("input.html"))),
                  (std::vector<std::string>{"the groff", "document", "software"}));
    }
}

/// Each letter placed by an Absolute Move Inline of its own at the advance of the one before, in a character set of the
/// file that the Map Coded Font field names with its code page, and no space written: the gap of a space is the only
/// break between words.
std::string lettersOfACharacterSetPlacedOneByOne() {
    const std::string words = "Home Equity Line of Credit";
    const std::string page =
        enclosed(FieldId::BeginPage, "P1",
                 afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0TEST00", "T1001140")) +
                     afp::lettersPlacedOneByOne(words, afp::sansAdvance, 12));
    return afp::resourceGroup(AfpFontBuilder::rasterLetters("C0TEST00", words, afp::sansAdvance, 12).build()) +
           afp::document(page);
}

// The model did not measure such runs, and each letter was a span of its own.
TEST(HTMLOutputOfText, WritesTheWordsOfLettersPlacedOneByOneInACharacterSetOfTheFile) {
    const Converter converter;
    const ProcessResult result = converter.convert(lettersOfACharacterSetPlacedOneByOne(), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(spansOf(readFile(converter.outputPath("input.html"))),
              (std::vector<std::string>{"Home", "Equity", "Line", "of", "Credit"}));
}

// Every span of short words whose width is known carries it, for the page to draw it that wide, and the widths make
// the spans less than a tenth larger.
TEST(HTMLOutputOfText, GivesEachSpanItsWidthForLessThanATenthOfItsSize) {
    const Converter converter;
    const ProcessResult result = converter.convert(lettersOfACharacterSetPlacedOneByOne(), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string html = readFile(converter.outputPath("input.html"));
    const std::regex span("<span [^>]*>[^<]*</span>"), width(";--[a-z]+:[0-9.]+(px)?\\b");
    size_t spans = 0, widths = 0, bytes = 0, plain = 0;
    for (auto found = std::sregex_iterator(html.begin(), html.end(), span); found != std::sregex_iterator(); ++found) {
        const std::string written = found->str();
        const std::string without = std::regex_replace(written, width, "");
        ++spans;
        widths += without.size() < written.size() ? 1 : 0;
        bytes += written.size() - without.size();
        plain += without.size();
    }
    ASSERT_EQ(spans, 5U);
    EXPECT_EQ(widths, spans);
    EXPECT_LT(static_cast<double>(bytes), 0.1 * static_cast<double>(plain));
}

// A merge keeps its one output and its script to the end of the run: the pages of every input are in the file.
TEST(HTMLOutputOfText, MergesThePagesOfEveryInputIntoOneFile) {
    const Converter converter;
    const ProcessResult result =
        converter.run({"-of:HTML", "-DOC_MERGE", samplePath("letter.afp"), samplePath("letter.afp")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string html = readFile(converter.onlyOutput());
    size_t pages = 0;
    for (size_t at = html.find("class=\"page\""); at != std::string::npos; at = html.find("class=\"page\"", at + 1)) {
        ++pages;
    }
    EXPECT_EQ(pages, 4U);
    EXPECT_THAT(html, testing::EndsWith("</html>\n"));
}

// The sample sets every glyph of its TrueType font, which an object container holds, with a move of its own: the
// spans are its words all the same, as its twin has them.
TEST(HTMLOutputOfText, WritesTheWordsOfGlyphsOfAContainerFontPlacedOneByOne) {
    const Converter converter;
    ASSERT_LE(converter.run({"-HTML", samplePath("truetype.afp")}).status, 2);
    EXPECT_EQ(sortedWordsOfSpans(readFile(converter.outputPath("truetype.html"))),
              sortedWordsOf(outputOf({"pdftotext", samplePath("truetype.pdf"), "-"})));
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

/// The angle of each span's rotation by its text; 0 for an upright one.
std::map<std::string, int> anglesOf(const std::string& html) {
    static const std::regex kSpan("<span style=\"([^\"]*)\">([^<]*)</span>");
    static const std::regex kTurn("rotate\\(-([0-9]+)deg\\)");
    std::map<std::string, int> angles;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kSpan); it != std::sregex_iterator(); ++it) {
        const std::string style = (*it)[1];
        std::smatch turn;
        angles[(*it)[2]] = std::regex_search(style, turn, kTurn) ? std::stoi(turn[1]) : 0;
    }
    return angles;
}

// A watermark across the page is turned by no right angle, which the axes of a run cannot hold: its span is turned by
// its own angle, as a turned line is by its right angle.
TEST(HTMLOutputOfText, TurnsEachSpanByTheAngleOfItsText) {
    std::string content;
    for (const int degrees : {0, 30, 45, 90, 135}) {
        const double radians = degrees * std::acos(-1.0) / 180;
        const double cosine = std::cos(radians), sine = std::sin(radians);
        content += "BT /F1 24 Tf " + std::to_string(cosine) + " " + std::to_string(sine) + " " + std::to_string(-sine) +
                   " " + std::to_string(cosine) + " 300 400 Tm (At" + std::to_string(degrees) + ") Tj ET\n";
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // The page that turned text lies on is drawn as an image as well.
    EXPECT_EQ(anglesOf(htmlOf(pdf.text(), 2)),
              (std::map<std::string, int>{{"At0", 0}, {"At30", 30}, {"At45", 45}, {"At90", 90}, {"At135", 135}}));
}

// A character string of graphics has no size of its own, only its font's: 8-point Helvetica, by the name of a raster
// character set that is not at hand.
TEST(HTMLOutputOfText, WritesTheTextOfGraphicsInTheSizeOfItsFont) {
    const std::string data = u16(20) + u16(100) + ebcdic("Jan");
    const std::string window = field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(2400));
    const std::string graphics =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 window + field(FieldId::GraphicsData, hex("38 01 C3") + u8(data.size()) + data));
    const std::string environment = afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20080"));
    const Converter converter;
    const ProcessResult result =
        converter.convert(afp::document(enclosed(FieldId::BeginPage, "P1", environment + graphics)), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(readFile(converter.outputPath("input.html")), testing::HasSubstr("font-size:8.0pt;"));
}

}  // namespace
}  // namespace test
