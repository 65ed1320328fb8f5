#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/Builder/ASCII/woxTextGrid.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

using namespace test;

/// The page is 1984 by 2806 units, so this grid has cells 24 units wide and 42 high, and lets one blank row pass
/// before an empty line stands for two.
const std::vector<std::string> kGrid = {"-ASCII", "-mc:80", "-mr:66"};

std::string asText(const std::string& document, std::vector<std::string> options = kGrid) {
    Converter converter;
    const ProcessResult result = converter.convert(document, options);
    EXPECT_EQ(result.status, 0) << result.err;
    return readFile(converter.onlyOutput());
}

/// A text object with one run whose inline and baseline axes are turned as `axes` gives them, and whose words are set
/// apart by a variable space of 12 units.
std::string turnedText(std::string_view axes, std::string_view words, int inlinePosition, int baselinePosition) {
    const std::string sequences = hex("2BD3 06F7") + hex(axes) + hex("03F1 01 04C5 000C 04C7") + u16(inlinePosition) +
                                  hex("04D3") + u16(baselinePosition) + u8(words.size() + 2) + hex("DA") +
                                  ebcdic(words);
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

constexpr std::string_view kDownward = "2D00 5A00";
constexpr std::string_view kUpsideDown = "5A00 8700";
constexpr std::string_view kUpward = "8700 0000";

/// A text object with one run that reads down the page: its inline axis turned by 90 degrees.
std::string downwardText(std::string_view words, int inlinePosition, int baselinePosition) {
    return turnedText(kDownward, words, inlinePosition, baselinePosition);
}

/// A text object with one run whose words are set apart by a variable space of `spaceWidth` units.
std::string spacedText(std::string_view words, int spaceWidth, int inlinePosition, int baselinePosition) {
    const std::string sequences = hex("2BD3 03F1 01 04C5") + u16(spaceWidth) + hex("04C7") + u16(inlinePosition) +
                                  hex("04D3") + u16(baselinePosition) + u8(words.size() + 2) + hex("DA") +
                                  ebcdic(words);
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

std::string at(int column, std::string_view text) {
    return std::string(column, ' ').append(text).append("\n");
}

std::string emptyLines(int count) {
    return std::string(count, '\n');
}

size_t occurrences(std::string_view text, std::string_view piece) {
    size_t found = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
    return found;
}

constexpr std::string_view kLostLetter = "Warning! The code page has no character U+";

TEST(ASCIIOutput, PutsRunsIntoTheCellsOfTheirPositions) {
    const std::string first =
        afp::page("P1", afp::text("Hello", 100, 100) +
                            // Printed over it again, as a bold, it shows once.
                            afp::text("Hello", 101, 101) +
                            // Near enough to the baseline above to share its row, but other letters: after them.
                            afp::text("XXXXXXX", 100, 110) +
                            // Starts in the last column and goes on beyond it.
                            afp::text("ABCDEFGH", 1900, 300) + afp::text("Last", 480, 840) +
                            // Across the run above, which keeps its letters: it reads along a row after them.
                            downwardText("A-B", 200, 1000));
    const std::string second = afp::page("P2", afp::text("Two", 240, 100));

    // Every second blank row in a run of them becomes an empty line, but none stands above the first text.
    const std::string expected = at(4, "Hello XXXXXXX") + emptyLines(2) + at(79, "ABCDEFGH") + emptyLines(6) +
                                 at(20, "Last") + emptyLines(22) + at(8, "A-B") + "- Page 1 - \n" + at(10, "Two") +
                                 emptyLines(31) + "- Page 2 - \n";
    EXPECT_EQ(asText(afp::document(first + second)), expected);
}

// The cells are the size of the common text, so a line in a smaller size takes a cell for each of its letters, twice
// its own width: the string beside it starts after it rather than among its letters.
// A run past the end of its row widened the grid by just that run, copying every row: a line set one glyph at a time
// past the page's edge took twelve seconds for 20,000 glyphs, and hours for the million that a page may draw.
TEST(ASCIIOutput, WidensTheGridForRunsPastTheEdgeInTimeInProportionToThem) {
    woxTextGrid grid;
    grid.reset(80, 200);
    ASSERT_TRUE(grid.write("Left", {0, 5}));
    ASSERT_TRUE(grid.write("ab", {2, 6, woxOrientation::Deg270}));
    constexpr int kGlyphs = 20'000;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kGlyphs; ++i) ASSERT_TRUE(grid.write("x", {80 + i, 9}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, runTimeBound(std::chrono::seconds(1)));
    ASSERT_TRUE(grid.write("ab", {4, 6, woxOrientation::Deg270}));

    std::string text;
    grid.appendLines(text, 200);
    EXPECT_EQ(text, "Left\n  a a\n  b b\n" + std::string(80, ' ') + std::string(kGlyphs, 'x') + "\n");
    EXPECT_EQ(grid.columns(), 80);
}

// Blank cells are passed over a word at a time, from the end of the row.
TEST(ASCIIOutput, EndsEachLineAtItsLastCharacterWhereverInTheRowItFalls) {
    struct Case {
        int column;
        const char* written;
        const char* line;
    };
    const Case cases[] = {
        {0, "ab", "ab"},           {6, "ab", "ab"},
        {7, "ab", "ab"},           {8, "ab", "ab"},
        {14, "a b", "a b"},        {70, "ab", "ab"},
        {78, "ab", "ab"},          {5, "a\t\t", "a"},
        {20, "a \r        ", "a"}, {30, "        a", "        a"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.column) + " " + test.written);
        woxTextGrid grid;
        grid.reset(80, 3);
        ASSERT_TRUE(grid.write(test.written, {test.column, 1}));
        std::string text;
        grid.appendLines(text, 10);
        EXPECT_EQ(text, std::string(static_cast<size_t>(test.column), ' ') + test.line + "\n");
    }
}

TEST(ASCIIOutput, StartsARunThatMeetsOtherTextAfterIt) {
    const std::string content =
        "BT /F1 10 Tf 72 720 Td (Body text in the common size sets the cells of the grid.) Tj 0 -12 Td (Another line "
        "of body text in the same size.) Tj ET BT /F1 5 Tf 72 690 Td (for the last quarter of the year) Tj ET "
        "BT /F1 10 Tf 150 690 Td (Interest 4.25) Tj ET";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    Converter converter;
    ASSERT_EQ(converter.convert(pdf.text(), {"-ASCII"}, "input.pdf").status, 0);
    EXPECT_THAT(readFile(converter.onlyOutput()),
                testing::HasSubstr(" for the last quarter of the year Interest 4.25\n"));
}

// The cells are 24 units wide, so a space of 3 units would not reach the next cell, and neither would the double
// space whose second half the run leaves at its end.
TEST(ASCIIOutput, KeepsTheWordsOfARunApartWhereItsSpaceIsNarrowerThanACell) {
    const std::string page = afp::page("P1", spacedText("ab cd  ef ", 3, 96, 100) + spacedText("Table", 3, 960, 100));
    EXPECT_EQ(asText(afp::document(page)),
              at(4, "ab cd ef" + std::string(28, ' ') + "Table") + emptyLines(31) + "- Page 1 - \n");
}

// A heading's space of 36 units reaches a cell and a half beyond the word, whose letters take a cell each: the words
// keep as many blanks between them as the run has spaces, and the next run keeps its own place.
TEST(ASCIIOutput, KeepsOneBlankForEachSpaceOfARunWhereItsSpaceIsWiderThanACell) {
    const std::string page = afp::page(
        "P1", spacedText("A chart in graphics, two  spaces", 36, 96, 100) + spacedText("Table", 3, 1440, 100));
    EXPECT_EQ(asText(afp::document(page)), at(4, "A chart in graphics, two  spaces" + std::string(24, ' ') + "Table") +
                                               emptyLines(31) + "- Page 1 - \n");
}

// A block turned on the page, in each of the three ways, with two lines of several words each.
TEST(ASCIIOutput, KeepsTheWordsAndLinesOfTurnedTextInReadingOrder) {
    std::string runs;
    for (const std::string_view axes : {kDownward, kUpsideDown, kUpward}) {
        runs += turnedText(axes, "Dear customer, the", 300, 400) + turnedText(axes, "balance is due", 300, 450);
    }
    const std::string page = afp::page("P1", afp::text("Upright", 100, 100) + runs);
    const std::string text = asText(afp::document(page));
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        if (const size_t first = line.find_first_not_of(' '); first != line.npos) lines.push_back(line.substr(first));
    }
    // Each block after the upright text, its first line above its second.
    std::vector<std::string> expected = {"Upright"};
    for (int turn = 0; turn < 3; ++turn) expected.insert(expected.end(), {"Dear customer, the", "balance is due"});
    expected.push_back("- Page 1 - ");
    EXPECT_THAT(lines, testing::ElementsAreArray(expected)) << text;
}

/// "Margin note" in 9-point Helvetica set one glyph to a string, as browsers set a turned label, each where the one
/// before ends, the "a" kerned closer to the "M"; turned by the matrix of `turn`, from (300, 400).
std::string labelGlyphByGlyph(const std::array<int, 4>& turn) {
    const std::map<char, int> advances = {{'M', 833}, {'a', 556}, {'r', 333}, {'g', 556}, {'i', 222},
                                          {'n', 556}, {' ', 278}, {'o', 556}, {'t', 278}, {'e', 556}};
    std::string content;
    double along = 0;
    for (const char glyph : std::string("Margin note")) {
        if (glyph == 'a') along -= 0.3;
        const double x = 300 + turn[0] * along, y = 400 + turn[1] * along;
        content += "BT /F1 9 Tf " + std::to_string(turn[0]) + " " + std::to_string(turn[1]) + " " +
                   std::to_string(turn[2]) + " " + std::to_string(turn[3]) + " " + std::to_string(x) + " " +
                   std::to_string(y) + " Tm (" + glyph + ") Tj ET\n";
        along += advances.at(glyph) * 9 / 1000.0;
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

// The cells are no measure of where a glyph ends: each glyph goes on where the one before it ends, as on an upright
// line.
TEST(ASCIIOutput, KeepsTheWordsOfTurnedTextSetOneGlyphToAString) {
    for (const auto& turn : {std::array{0, 1, -1, 0}, std::array{0, -1, 1, 0}, std::array{-1, 0, 0, -1}}) {
        SCOPED_TRACE(turn[1]);
        Converter converter;
        const ProcessResult result = converter.convert(labelGlyphByGlyph(turn), {"-ASCII"}, "input.pdf");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(readFile(converter.onlyOutput()), testing::HasSubstr(" Margin note\n"));
    }
}

/// Three lines of words in 10-point Helvetica, each word placed by a text matrix of its own, as the invisible text of
/// a scanned page is, 60 points apart along lines 14 points apart, all turned `degrees` counter-clockwise about
/// (300, 400).
std::string wordsTurnedBy(double degrees, const std::vector<std::string>& lines) {
    const double angle = degrees * std::numbers::pi / 180, cos = std::cos(angle), sin = std::sin(angle);
    std::string content;
    for (size_t row = 0; row < lines.size(); ++row) {
        std::istringstream split(lines[row]);
        double along = 0;
        const double across = -14.0 * static_cast<double>(row);
        for (std::string word; split >> word; along += 60) {
            const double x = 300 + cos * along - sin * across, y = 400 + sin * along + cos * across;
            content += "BT /F1 10 Tf " + std::to_string(cos) + " " + std::to_string(sin) + " " + std::to_string(-sin) +
                       " " + std::to_string(cos) + " " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + word +
                       ") Tj ET\n";
        }
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

// A word further along a line turned a little rises or falls by a fraction of a point, and so may round to the row
// beside that of the words before it: it stays on their row, on an upright page and on a turned one alike.
TEST(ASCIIOutput, KeepsTheWordsOfALineTurnedALittleOffARightAngleInOneRow) {
    const std::vector<std::string> lines{"alpha beta gamma", "delta epsilon zeta", "eta theta iota"};
    for (const double degrees : {0.7, 89.3, 90.7, 180.7, 270.7, 359.3}) {
        SCOPED_TRACE(degrees);
        Converter converter;
        const ProcessResult result = converter.convert(wordsTurnedBy(degrees, lines), {"-ASCII"}, "input.pdf");
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string text = readFile(converter.onlyOutput());
        EXPECT_EQ(linesOfWords(text), lines) << text;
    }
}

TEST(ASCIIOutput, ShowsTheTextOfAnOverlay) {
    const std::string overlay = afp::overlay("O1", afp::text("Overlaid", 100, 2700));
    const std::string page = afp::page(
        "P1", afp::text("Page", 100, 100) + field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0)));
    EXPECT_EQ(asText(afp::resourceGroup(overlay) + afp::document(page)),
              at(4, "Page") + emptyLines(30) + at(4, "Overlaid") + "- Page 1 - \n");
}

// The page's 2806 units are 66 rows and 34 units over, so a baseline in the last 63 units rounds to a row below the
// grid: it is kept in the last row, where a run beyond the page is not. A run that passes the end of a row, here the
// last one, goes on beyond it.
TEST(ASCIIOutput, KeepsTheTextAtTheFootOfThePage) {
    const std::string page = afp::page("P1", afp::text("Top", 100, 100) + afp::text("Bottom", 100, 2790) +
                                                 afp::text("Total due", 1900, 2800) + afp::text("Beyond", 100, 2900));
    const std::string text = asText(afp::document(page));
    EXPECT_THAT(text, testing::EndsWith("\n" + at(4, "Bottom" + std::string(69, ' ') + "Total due") + "- Page 1 - \n"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Beyond")));
}

TEST(ASCIIOutput, LeavesOutTheFootersWhenAskedAndThenPagesWithoutText) {
    const std::string document = afp::document(afp::page("P1", afp::text("Text", 100, 100)) + afp::page("P2"));
    std::vector<std::string> options = kGrid;
    options.push_back("-pk:TIMBRELL");
    EXPECT_EQ(asText(document, options), at(4, "Text") + emptyLines(31));
    EXPECT_THAT(asText(document), testing::EndsWith("- Page 1 - \n- Page 2 - \n"));
}

// A code point whose character single-byte text lacks must not end the run: the rest follows its stand-in.
TEST(ASCIIOutput, KeepsTheTextAfterACodePointWithoutACharacter) {
    // Code page 850 has no Windows-1252 character for its box-drawing X'B3'.
    const std::string codePoints = "AB" + hex("B3") + "CD";
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(100) + hex("04D3") + u16(100) +
                                  u8(codePoints.size() + 2) + hex("DA") + codePoints;
    const std::string run =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20000", "T1000850"));
    const std::string page = enclosed(FieldId::BeginPage, "P1", environment + run);
    Converter converter;
    const ProcessResult result = converter.convert(afp::document(page), kGrid);
    // The box-drawing character is named, and counted for the status.
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_THAT(result.err, testing::HasSubstr(std::string(kLostLetter) + "2502"));
    EXPECT_EQ(readFile(converter.onlyOutput()), at(4, "AB CD") + emptyLines(31) + "- Page 1 - \n");
}

// The sample ends with "Łódź Ελλάδα Москва": thirteen different letters beyond Windows-1252, but not the "ó". PDF input
// gives the run its characters, AFP input its UTF-16 bytes.
TEST(ASCIIOutput, WarnsOnceInTheRunOfEachLetterThatItCannotCode) {
    for (const std::string sample : {"truetype.pdf", "truetype.afp"}) {
        SCOPED_TRACE(sample);
        Converter converter;
        const std::string again =
            converter.dir.write("again" + sample.substr(sample.find('.')), readFile(samplePath(sample)));
        const ProcessResult result = converter.run({"-ASCII", "-ll:FONT", samplePath(sample), again});
        EXPECT_EQ(result.status, 2) << result.err;

        const std::string console = result.out + result.err;
        EXPECT_EQ(occurrences(console, kLostLetter), 13u) << console;
        EXPECT_THAT(console,
                    testing::HasSubstr(
                        "\n==>CP=Windows-1252 Warning! The code page has no character U+0141; it is not printed"));
        EXPECT_EQ(occurrences(console, "U+03BB"), 1u) << "the second lambda of the same word";
        EXPECT_EQ(occurrences(console, "U+00F3"), 0u);
        EXPECT_EQ(occurrences(converter.logs(), kLostLetter), 13u);
        // The lost letters are still written as blanks: of the last line only the "ód" is left, "\363" being the "ó".
        std::string text = readFile(converter.outputPath("truetype.txt"));
        std::erase(text, ' ');
        EXPECT_THAT(text, testing::HasSubstr(".\n\n\363d\n\n"));
    }
}

/// A text object that places each letter of a word with its own Absolute Move Inline, each at the advance of the
/// one before.
std::string letterByLetter(std::string_view word, const std::map<char, int>& advances, int x, int y) {
    std::string sequences = hex("2BD3 03F1 01 04D3") + u16(y);
    for (size_t i = 0; i < word.size(); ++i) {
        // The last control sequence ends the chain.
        sequences += hex("04C7") + u16(x) + hex(i + 1 < word.size() ? "03DB" : "03DA") + ebcdic(word.substr(i, 1));
        x += advances.at(word[i]);
    }
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

// Letters that a producer places one by one, narrower and wider than a cell of the grid, make words: the runs know
// their width by their font, by a raster character set's increments or by a TrueType font's advances.
TEST(ASCIIOutput, MakesWordsOfLettersPlacedOneByOne) {
    const std::map<char, int> advances = {{'m', 30}, {'i', 8}, {'n', 20}, {'u', 20}, {'l', 8}, {'a', 18}};
    const std::vector<FontCharacter> glyphs = {{"LM010000", 30, {"#"}}, {"LI010000", 8, {"#"}}, {"LN010000", 20, {"#"}},
                                               {"LU010000", 20, {"#"}}, {"LL010000", 8, {"#"}}, {"LA010000", 18, {"#"}},
                                               {"SP010000", 12, {"."}}};
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0TEST00", "T1001140"));
    const std::string page = enclosed(
        FieldId::BeginPage, "P1",
        environment + letterByLetter("minimal", advances, 100, 100) + letterByLetter("animal", advances, 600, 100));
    Converter converter;
    const ProcessResult result = converter.convert(
        afp::resourceGroup(AfpFontBuilder::raster("C0TEST00", glyphs).build()) + afp::document(page), kGrid);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(converter.onlyOutput()),
              at(4, "minimal" + std::string(14, ' ') + "animal") + emptyLines(31) + "- Page 1 - \n");

    // An outline character set of the library that the Map Coded Font field gives no size is set in the size that
    // the other outputs draw it in, 10 points, by the face's advances: it read "m in im a l".
    const std::map<char, int> helvetica = {{'m', 28}, {'i', 7}, {'n', 19}, {'u', 19}, {'l', 7}, {'a', 19}};
    const std::string unsized =
        enclosed(FieldId::BeginPage, "P1",
                 afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "CZH200", "T1V10500")) +
                     letterByLetter("minimal", helvetica, 100, 100) + letterByLetter("animal", helvetica, 600, 100));
    Converter outline;
    ASSERT_EQ(outline.convert(afp::document(unsized), {"-ASCII"}).status, 0);
    EXPECT_THAT(readFile(outline.onlyOutput()), testing::ContainsRegex("minimal +animal\n"));

    // The sample sets every letter of its TrueType font on its own; its twin has the same words on each line.
    Converter trueType;
    EXPECT_EQ(trueType.run({"-ASCII", samplePath("truetype.afp")}).status, 2);
    const std::string text =
        outputOf({"iconv", "-f", "WINDOWS-1252", "-t", "UTF-8", trueType.outputPath("truetype.txt")});
    const std::string twin = outputOf({"pdftotext", "-layout", samplePath("truetype.pdf"), "-"});
    const auto firstParagraph = [](const std::string& page) {
        const size_t start = page.find_first_not_of(" \n");
        const std::string words =
            std::regex_replace(page.substr(start, page.find("\n\n", start) - start), std::regex(" +"), " ");
        return std::regex_replace(words, std::regex(" ?\n ?"), "\n");
    };
    EXPECT_EQ(firstParagraph(text), firstParagraph(twin));
}

// A move narrower than the font's space goes on in the word, one at least as wide parts words, whatever the font: one
// that the file holds, measured by its increments, and one that it names, measured by the face that stands in for it.
// The strings were set where the cells of the grid would have them end: "the grof fdocument". A kerning wider than a
// tenth of the size, but nearer none than a space, parted the word: "do cument".
TEST(ASCIIOutput, KeepsTheWordsOfStringsThatKerningMovesSetApart) {
    const std::vector<afp::KernedLineCase> cases = afp::kernedLineCases();
    const std::string fonts = afp::kernedLineFonts();
    // Cells of the page's smallest font, and cells wider than the letters.
    for (const std::vector<std::string>& grid : {std::vector<std::string>{"-ASCII"}, kGrid}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in cells of " + (grid.size() > 1 ? "80 columns" : "the font"));
            const std::string page =
                enclosed(FieldId::BeginPage, "P1",
                         afp::environment(afp::pageDescriptor() + c.font) + afp::kernedLine(c.space, c.kerning));
            Converter converter;
            const ProcessResult result = converter.convert(fonts + afp::document(page), grid);
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(linesOfWords(readFile(converter.onlyOutput())),
                      (std::vector<std::string>{"the groff document software"}));
        }
    }
}

/// Graphics that place each letter of the words with its own character string, as a chart producer does, at the
/// advances of the font: 14-point Helvetica by its name, which no resource of the file holds.
std::string graphicsLetterByLetter(std::string_view words, int x, int y) {
    const std::map<char, int> advances = {{'S', 31}, {'h', 26}, {'a', 26}, {'r', 16}, {'e', 26},
                                          {' ', 13}, {'o', 26}, {'f', 13}, {'s', 26}};
    const std::string window =
        hex("F6 12 50 00 00 00") + u16(2400) + u16(2400) + u16(2400) + u16(0) + u16(1984) + u16(0) + u16(2806);
    std::string orders = hex("38 01");
    for (const char letter : words) {
        const std::string string = u16(x) + u16(2806 - y) + ebcdic(std::string(1, letter));
        orders += hex("C3") + u8(string.size()) + string;
        x += advances.at(letter);
    }
    const std::string graphics =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 field(FieldId::GraphicsDataDescriptor, window) + field(FieldId::GraphicsData, orders));
    return enclosed(FieldId::BeginPage, "P1",
                    afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H200D0", "T1V10500")) + graphics);
}

// A character string of graphics is as wide as its letters in its font, so letters placed one by one join into words,
// and the words stay apart.
TEST(ASCIIOutput, MakesWordsOfTheLettersOfGraphicsPlacedOneByOne) {
    Converter converter;
    converter.convert(afp::document(graphicsLetterByLetter("Share of areas", 100, 100)), kGrid);
    EXPECT_THAT(readFile(converter.onlyOutput()), testing::StartsWith(at(4, "Share of areas")));
}

/// A page of a heading in the body size and one line below it in a smaller font.
std::string headingAndLine(std::string_view font, std::string_view line) {
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R /F2 6 0 R >>",
                                      "BT /F2 12 Tf 72 720 Td (Welcome) Tj ET BT " + std::string(line) + " ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(font) + " /Encoding /WinAnsiEncoding >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

// The cells are those of a 10-point font, wider than the letters of the small line, so each word takes more of them
// than its width. A word keeps a blank before it all the same: where a TJ array parts the words by moves of a
// quarter of the size, as a typesetter writes them without spaces, and where each string ends in its space and the
// next follows it by a kerning. A kerning within a word adds none.
TEST(ASCIIOutput, KeepsABlankBeforeEachWordOfStringsThatTheSmallerFontSetsCloser) {
    const struct {
        const char* name;
        const char* font;
        const char* line;
    } cases[] = {
        {"words parted by moves", "Times-Italic",
         "/F1 7.97 Tf 72 700 Td [(The)-241(text)-240(below)-241(is)-241(a)-241(slightly)-240(modi)-20(fied)] TJ"},
        {"strings that end in a space", "Helvetica",
         "/F1 7.97 Tf 72 700 Td 0.117 Tw [(The text below ) -0.105 (is ) -0.105 (a ) -0.105 (slightly ) -0.105 (modi) "
         "-20 (fied)] TJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Converter converter;
        const ProcessResult result = converter.convert(headingAndLine(c.font, c.line), {"-ASCII"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(sortedWordsOf(readFile(converter.onlyOutput())),
                  (std::vector<std::string>{"The", "Welcome", "a", "below", "is", "modified", "slightly", "text"}));
    }
}

/// A page in Helvetica (F1) and Times-Roman (F2) whose lines are `lines`, the inside of text objects.
std::string linesOfStrings(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += "BT " + line + " ET\n";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R /F2 6 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

// Strings that a gap of a space's width parts, a move in a TJ array of a fifth of the size or more, or a space that
// begins the second of them are two words; a gap of a tenth of the size or less, or a kerning that pulls a letter
// back, joins the pieces of one word, whatever the size against the cells. Strings that end in their spaces keep one
// blank each, also where justification widens them.
TEST(ASCIIOutput, KeepsABlankWhereAGapOfASpaceSetsStringsApart) {
    const std::vector<std::string> lines = {
        // "NMEA" is 28.89 points wide in Helvetica, its space 2.78.
        "/F1 10 Tf 72 700 Td (NMEA) Tj 31.67 0 Td (0183) Tj",
        // The next string begins with its space, where the one before it ends.
        "/F1 10 Tf 72 690 Td (NMEA) Tj 0.3 Tw 28.89 0 Td ( 0183 Protocol) Tj",
        "/F2 10 Tf 72 680 Td [(a) -250 (D)] TJ",
        "/F2 10 Tf 72 660 Td [(is) -200 (set)] TJ",
        "/F2 10 Tf 72 640 Td [(modi) -20 (fied)] TJ",
        "/F2 10 Tf 72 620 Td [(W) 80 (ave)] TJ",
        "/F1 10 Tf 72 600 Td (kern) Tj 20.3 0 Td (ed) Tj",
        // A space of a small font is narrower than half a cell.
        "/F1 4 Tf 72 590 Td (NMEA) Tj 12.668 0 Td (0183) Tj",
        "/F2 4 Tf 72 585 Td [(a) -250 (D)] TJ",
        "/F2 4 Tf 72 580 Td [(W) 80 (ave) -20 (s)] TJ",
        // Character spacing that draws the glyphs closer parts no words, after a string drawn closer still.
        "/F1 10 Tf 72 550 Td -1.2 Tc (s.) Tj -0.07 Tc ( The format) Tj",
        // A justified line whose strings end in their spaces.
        "/F2 12 Tf 72 560 Td [(hibit ) -120 (the ) -119 (use ) -120 (of)] TJ",
    };
    const Converter converter;
    const ProcessResult result = converter.convert(linesOfStrings(lines), {"-ASCII"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(linesOfWords(readFile(converter.onlyOutput())),
              (std::vector<std::string>{"NMEA 0183", "NMEA 0183 Protocol", "a D", "is set", "modified", "Wave",
                                        "kerned", "NMEA 0183", "a D", "Waves", "hibit the use of", "s. The format"}));
    // Its strings go on one after the other rather than at cells of their own positions, which the grid spreads.
    EXPECT_THAT(readFile(converter.onlyOutput()), testing::HasSubstr("hibit the use of\n"));
}

// The cells of a table clip what overflows them, and what they hide must not run into the next cell, nor show.
TEST(ASCIIOutput, LeavesOutWhatAClipHides) {
    const std::string content = clippedInvoiceCells();
    // The page turned each way shows the same cells, and the runs within them turned with it.
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const PdfText pdf = PdfText::helveticaLetterPage("F1", content, "/Rotate " + std::to_string(rotation));
        const Converter converter;
        const ProcessResult result = converter.convert(pdf.text(), {"-ASCII"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(linesOfWords(readFile(converter.onlyOutput())),
                  (std::vector<std::string>{"Bill Due Amount", "2640657 0 1207631 Cr.", "2640657 12 65154 Cr.",
                                            "1234567", "2640657614426156 whole", "1234 shown", "INN"}));
    }
}

// A matrix that flips the text space, a negative size and a negative horizontal scale undo each other: the page shows
// upright lines, which keep their order and their letters.
TEST(ASCIIOutput, ReadsUprightTextThatFlipsCancelOut) {
    std::string content;
    for (const auto& [x, y, words] :
         std::vector<std::tuple<int, int, std::string>>{{72, 700, "First line at the top"},
                                                        {72, 670, "Second line below it"},
                                                        {300, 670, "Partner's name"},
                                                        {72, 100, "Last line at the bottom"}}) {
        content += "BT /F1 -12 Tf -100 Tz 1 0 0 -1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + words +
                   ") Tj ET\n";
    }
    const std::string pdf = PdfText::helveticaLetterPage("F1", content).text();
    const Converter converter;
    const ProcessResult result = converter.convert(pdf, {"-ASCII"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string path = converter.dir.write("flipped.pdf", pdf);
    EXPECT_EQ(linesOfWords(readFile(converter.onlyOutput())),
              linesOfWords(outputOf({"pdftotext", "-layout", path, "-"})));
    EXPECT_EQ(linesOfWords(readFile(converter.onlyOutput())),
              (std::vector<std::string>{"First line at the top", "Second line below it Partner's name",
                                        "Last line at the bottom"}));
}

// Letter spacing sets each glyph of a string apart, and the last one from the string after it: a small kerning
// between two such strings is no word's gap.
TEST(ASCIIOutput, KeepsTheWordsOfLetterSpacedStringsWhole) {
    const std::string content =
        "BT /F1 14 Tf 72 700 Td 1.5725 Tc [(HUM)10(AN)-20( R)10(ESOUR)20(CES)]TJ ET\n"
        "BT /F1 10 Tf 72 650 Td 2 Tc [(DEP)15(ARTMENT)-10( OF)30( LAB)10(OR)]TJ ET\n"
        "BT /F1 10 Tf 72 600 Td 2 Tc [(WIDE)-400(APART)]TJ ET\n";
    const Converter converter;
    const ProcessResult result =
        converter.convert(PdfText::helveticaLetterPage("F1", content).text(), {"-ASCII"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(linesOfWords(readFile(converter.onlyOutput())),
              (std::vector<std::string>{"HUMAN RESOURCES", "DEPARTMENT OF LABOR", "WIDE APART"}));
}

// The TrueType sample places every glyph, the spaces too, with a move of its own at the advance of the glyph alone.
// Letter-spaced as a producer of AFP writes such text, by an intercharacter increment of 7 units and a variable space
// widened by as much, each space reaches past the place of the word after it: the words keep one blank between them,
// as they do without the spacing.
TEST(ASCIIOutput, KeepsOneBlankBetweenTheWordsOfALineLetterSpacedGlyphByGlyph) {
    std::string file;
    for (WalkedField& walked : walkAfp(readFile(samplePath("truetype.afp")))) {
        if (walked.id == FieldId::PresentationTextData) {
            // The sample's variable space is 11 units.
            const std::string space = hex("04C5") + u16(11);
            for (size_t at = walked.data.find(space); at != std::string::npos; at = walked.data.find(space, at + 1)) {
                walked.data.replace(at, space.size(), hex("04C5") + u16(18));
            }
            walked.data.insert(0, hex("2BD3 05C2 0007 00"));
        }
        file += field(walked.id, walked.data);
    }
    const Converter converter;
    EXPECT_EQ(converter.convert(file, {"-ASCII"}).status, 2);
    const std::string text = outputOf({"iconv", "-f", "WINDOWS-1252", "-t", "UTF-8", converter.onlyOutput()});
    const std::string twin = outputOf({"pdftotext", samplePath("truetype.pdf"), "-"});
    // The first paragraph, line for line.
    std::vector<std::string> lines, twinLines;
    std::istringstream textLines(text), twinStream(twin);
    for (std::string line; lines.size() < 8 && std::getline(textLines, line);) {
        if (const size_t start = line.find_first_not_of(' '); start != std::string::npos)
            lines.push_back(line.substr(start));
    }
    for (std::string line; twinLines.size() < 8 && std::getline(twinStream, line);) twinLines.push_back(line);
    EXPECT_EQ(lines, twinLines);
}

TEST(ASCIIOutput, WarnsOfNoLetterOfLatinText) {
    for (const char* sample : {"letter.afp", "letter.pdf", "statements.afp", "statements.pdf", "rotated.afp",
                               "rotated.pdf", "chart.afp", "chart.pdf", "images.afp", "images.pdf"}) {
        SCOPED_TRACE(sample);
        Converter converter;
        const ProcessResult result = converter.run({"-ASCII", "-ll:FONT", samplePath(sample)});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(occurrences(result.out + result.err + converter.logs(), kLostLetter), 0u);
    }
}

// Without text no grid is ever too coarse, so the search for one must stop by itself.
TEST(ASCIIOutput, SuggestsAGridOncePerDocumentAlsoWithoutText) {
    for (const std::string& content : {afp::text("Some words", 100, 100), std::string()}) {
        SCOPED_TRACE(content.empty() ? "no text" : "text");
        Converter converter;
        const ProcessResult result = converter.convert(afp::document(afp::page("P1", content)), {"-iASCII"});
        EXPECT_EQ(result.status, 0) << result.err;
        static const std::regex kSuggestion(R"(Ascii Info MaxCol : \d+ MaxRow : \d+ \n)");
        const std::string console = result.out + result.err;
        EXPECT_EQ(std::distance(std::sregex_iterator(console.begin(), console.end(), kSuggestion), {}), 1) << console;
    }
}

}  // namespace

namespace {

/// Line data in ASCII with carriage control, records of up to 133 bytes, to ASCII output.
std::string lineDataIni() {
    const std::string bin = test::programPath("");
    return "[Settings]\nInputFormat=LPD\nSpoolFileType=Report\nFileCreationMode=DOC_COLD\nOutputFormat=ASCII\n"
           "ScriptProcedure=" +
           bin + "skarvel.pm\nCpPath=" + bin + "afpcp\nExtFontPath=" + bin + "extfont\nAFPFontPath=" + bin +
           "samples/resource\n[Report]\nDEF=ASA,ASCII,LF,133\nBODY=Report\n";
}

// A long record makes the page set its lines in a small font, and so closer together than rows of the default
// height: each line keeps a row of its own all the same. The grid has a column for each character of the longest
// record, but the script sets the lines in from the edge: the longest still ends on its own row.
TEST(ASCIIOutput, KeepsEachLineOfLineDataInARowOfItsOwnWhateverTheLongestRecord) {
    for (const size_t longest : {10, 127}) {
        SCOPED_TRACE(longest);
        const std::string spool = "1PAGE ONE\n\n LINE AFTER AN EMPTY RECORD\n LINE WITH ITS OWN ROW\n LAST " +
                                  std::string(longest, 'X') + "\n";
        Converter converter;
        const std::string ini = converter.dir.write("lines.ini", lineDataIni());
        const ProcessResult result = converter.convert(spool, {"-if:" + ini}, "report.txt");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::vector<std::string> lines = linesOfWords(readFile(converter.onlyOutput()));
        ASSERT_GE(lines.size(), 4U);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                  (std::vector<std::string>{"PAGE ONE", "LINE AFTER AN EMPTY RECORD", "LINE WITH ITS OWN ROW"}));
        EXPECT_EQ(lines[3], "LAST " + std::string(longest, 'X'));
    }
}

// A double or triple space of the carriage control leaves one or two blank lines, as on paper; an overprint of the same
// letters leaves the line as it was. Lines set closer than a point apart, as a page of long records sets them, too.
TEST(ASCIIOutput, KeepsTheBlankLinesThatTheCarriageControlOfLineDataLeaves) {
    for (const size_t longest : {10, 120}) {
        SCOPED_TRACE(longest);
        const std::string spool =
            "1FIRST\n SECOND\n0FOURTH\n-LAST " + std::string(longest, 'X') + "\n EIGHTH\n+EIGHTH\n NINTH\n";
        Converter converter;
        const std::string ini = converter.dir.write("lines.ini", lineDataIni());
        const ProcessResult result = converter.convert(spool, {"-if:" + ini}, "report.txt");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::vector<std::string> lines;
        std::istringstream text(readFile(converter.onlyOutput()));
        for (std::string line; std::getline(text, line) && !line.starts_with("- Page");) {
            const size_t first = line.find_first_not_of(' ');
            lines.push_back(first == std::string::npos ? ""
                                                       : line.substr(first, line.find_last_not_of(' ') - first + 1));
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"FIRST", "SECOND", "", "FOURTH", "", "",
                                                   "LAST " + std::string(longest, 'X'), "EIGHTH", "NINTH"}));
    }
}

}  // namespace
