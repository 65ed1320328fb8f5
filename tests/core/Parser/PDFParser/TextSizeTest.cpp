#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

// Text set at a size between whole points, as groff sets it, on the roads that place each string of a line where the
// page does.

namespace {

using test::boxedWords;

constexpr int kBaseline = 700;

/// A line at 9.5 points with word spacing, whose TJ array kerns within a word, so that the string after the kerning
/// begins where the page puts it, however wide the one before it came out.
std::string lineAtNineAndAHalfPoints() {
    test::PdfText pdf = test::PdfText::letterPage(
        "/Font << /F1 5 0 R >>", "BT /F1 9.5 Tf 72 " + std::to_string(kBaseline) +
                                     " Td 0.117 Tw [(The ter) -25 (m of the loan is twelve months)] TJ ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Oblique /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

/// The rightmost inked column about the baseline of the line.
int rightmostInkOfTheLine(const test::GreyPage& page) {
    const int baseline = 792 - kBaseline;
    for (int x = page.width() - 1; x >= 0; --x) {
        for (int y = baseline - 10; y <= baseline + 3; ++y) {
            if (page.isInk(x, y)) return x;
        }
    }
    return -1;
}

TEST(TextSize, KeepsTenthsOfAPointSoThatAWordEndsWhereTheNextStringGoesOn) {
    const std::string input = lineAtNineAndAHalfPoints();
    const test::TempDir dir;
    const std::string original = dir.write("original.pdf", input);
    const auto expected = boxedWords(original);
    ASSERT_EQ(expected.size(), 8u);
    const auto sameWords = [&](const std::string& pdf) {
        const auto read = boxedWords(pdf);
        ASSERT_EQ(read.size(), expected.size()) << test::outputOf({"pdftotext", pdf, "-"});
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].first, expected[i].first);
            // Set half a point small, the line's last word would end five points short.
            EXPECT_NEAR(read[i].second[2], expected[i].second[2], 0.5) << read[i].first;
        }
    };
    {
        SCOPED_TRACE("PDF");
        const test::Converter converter;
        ASSERT_EQ(converter.convert(input, {"-PDF"}, "line.pdf").status, 0);
        sameWords(converter.onlyOutput());
    }
    {
        SCOPED_TRACE("AFP read back");
        const test::Converter writer, reader;
        ASSERT_EQ(writer.convert(input, {"-AFP"}, "line.pdf").status, 0);
        ASSERT_EQ(reader.run({"-PDF", writer.outputPath("line.afp")}).status, 0);
        sameWords(reader.onlyOutput());
    }
    {
        SCOPED_TRACE("PNG");
        const test::Converter converter;
        ASSERT_EQ(converter.convert(input, {"-PNG", "-pr:72"}, "line.pdf").status, 0);
        EXPECT_NEAR(rightmostInkOfTheLine(test::greyPictureOf(converter.onlyOutput())),
                    rightmostInkOfTheLine(test::greyPdfPageOf(original)), 2);
    }
}

/// Lines whose glyphs are wider or narrower than the font draws them: stretched by a transformation, as browsers
/// stretch text by a transform, and narrowed by the horizontal scaling; each word a string of its own, placed by the
/// page, as browsers place their glyphs.
std::string stretchedLines() {
    test::PdfText pdf = test::PdfText::letterPage(
        "/Font << /F1 5 0 R >>",
        "q 1.8 0 0 1 0 0 cm BT /F1 12 Tf 40 600 Td (Stretched) Tj ET BT /F1 12 Tf 100 600 Td (words) Tj ET Q "
        "BT /F1 12 Tf 50 Tz 72 500 Td (Narrowed) Tj ET BT /F1 12 Tf 50 Tz 130 500 Td (letters) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

// Each word keeps its width, so that it neither runs into the next nor leaves a gap inside it.
TEST(TextSize, KeepsTheWidthOfStretchedAndNarrowedGlyphsInPdfOutput) {
    const test::Converter converter;
    const std::string input = converter.dir.write("stretched.pdf", stretchedLines());
    const auto expected = boxedWords(input);
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(converter.run({"-PDF", input}).status, 0);
    const auto read = boxedWords(converter.onlyOutput());
    ASSERT_EQ(read.size(), expected.size()) << test::outputOf({"pdftotext", converter.onlyOutput(), "-"});
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, expected[i].first);
        EXPECT_NEAR(read[i].second[0], expected[i].second[0], 0.5) << read[i].first;
        EXPECT_NEAR(read[i].second[2], expected[i].second[2], 0.5) << read[i].first;
    }
}

// A negative font size turns the glyphs half a turn, a negative horizontal scaling mirrors them along the baseline, a
// text matrix that mirrors across the baseline hangs them from it, and all three together stand them upright again.
// AFP text has no mirrored glyphs: AFP output draws mirrored text as an image of its place, which must hold the glyphs
// on whichever side of the baseline they hang, and says that its words are lost; upright glyphs it writes as text.
TEST(TextSize, TurnsAndMirrorsGlyphsByTheSignsOfTheSizeAndTheScaling) {
    struct Case {
        const char* name;
        const char* state;
        int afpStatus;
    };
    const Case cases[] = {
        {"negative size", "/F1 -40 Tf 1 0 0 1 300 400 Tm", 0},
        {"negative scaling", "/F1 40 Tf -100 Tz 1 0 0 1 300 400 Tm", 2},
        {"both", "/F1 -40 Tf -100 Tz 1 0 0 1 300 400 Tm", 2},
        {"a matrix that mirrors", "/F1 40 Tf 1 0 0 -1 100 400 Tm", 2},
        {"negative size and a matrix that mirrors", "/F1 -40 Tf 1 0 0 -1 300 400 Tm", 2},
        {"both, and a matrix that mirrors", "/F1 -80 Tf 0.5 0 0 -0.5 100 400 Tm -100 Tz", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input =
            test::PdfText::helveticaLetterPage("F1", std::string("BT 0 g ") + c.state + " (Turned) Tj ET").text();
        const test::TempDir dir;
        const test::GreyPage original = test::greyPdfPageOf(dir.write("input.pdf", input));
        // Page images draw what the model holds as PDF output does.
        const std::vector<std::string> roads[] = {{"-PDF"}, {"-TIFF", "-G4", "-pr:72"}, {"-AFP"}};
        for (const std::vector<std::string>& road : roads) {
            SCOPED_TRACE(road.front());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(input, road, "turned.pdf");
            ASSERT_EQ(result.status, road.front() == "-AFP" ? c.afpStatus : 0) << result.out << result.err;
            std::string output = converter.onlyOutput();
            if (road.front() == "-AFP") {
                std::filesystem::create_directories(converter.dir / "back");
                ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
                output = converter.dir / "back/turned.pdf";
            }
            const test::GreyPage page =
                output.ends_with(".pdf") ? test::greyPdfPageOf(output) : test::greyPictureOf(output);
            // Glyphs drawn the other way up share little ink with the original beyond their middle line.
            EXPECT_LT(test::differingSquares(page, original, 4),
                      static_cast<long>(test::inkedSquares(original, 4).size()) / 4);
        }
    }
}

/// Text shown by `shown` at the size of a face that TeX scales, in the embedded Type 1 program of Times, whose /Widths
/// give the program's widths of "Helo" in tenths of a unit, as TeX writes them; the width of `e` as given.
std::string inScaledTimes(const std::string& shown, const std::string& widthOfE = "444.4") {
    const std::map<char, std::string> widths = {{'H', "722.2"}, {'e', widthOfE}, {'l', "277.8"}, {'o', "500.3"}};
    std::string widthArray;
    for (char code = 'H'; code <= 'o'; ++code) {
        const auto known = widths.find(code);
        widthArray += (known == widths.end() ? "0" : known->second) + " ";
    }
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 10.9091 Tf " + shown + " ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Times-Roman /FirstChar 72 /LastChar 111 /Widths [" +
            widthArray + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+Times-Roman /Flags 34 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile 7 0 R >>");
    pdf.add(test::type1Stream(test::readFile(test::programPath("extfont/NimbusRoman-Regular.t1"))));
    return pdf.text();
}

// The output sets the text at the input's size and gives its font the input's widths where they refine the
// program's, so that no glyph needs a correction of its advance; a width that the program contradicts gives way to
// the program's, as PDF/A asks, and that glyph alone is corrected.
TEST(TextSize, KeepsTheSizeAndWidthsThatTheInputGivesSoThatGlyphsNeedNoCorrection) {
    const struct {
        const char* name;
        std::string widthOfE;
        std::vector<std::string> widths;
        const char* shown;
    } cases[] = {
        {"widths within a unit of the program's", "444.4", {"722.2", "444.4", "277.8", "500.3"}, "\\(Hello\\)Tj"},
        {"a width ten units off", "454", {"722.2", "444", "277.8", "500.3"}, "\\[\\(He\\)-10\\(llo\\)\\]TJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::Converter converter;
        ASSERT_EQ(converter.convert(inScaledTimes("72 700 Td (Hello) Tj", c.widthOfE), {"-PDF"}, "hello.pdf").status,
                  0);
        const std::string output =
            test::outputOf({"qpdf", "--qdf", "--object-streams=disable", converter.onlyOutput(), "-"});
        EXPECT_THAT(output, testing::ContainsRegex("/F[0-9]+ 10\\.9091 Tf"));
        EXPECT_THAT(output, testing::ContainsRegex(c.shown));
        for (const std::string& width : c.widths) {
            EXPECT_THAT(output, testing::ContainsRegex("\\s" + width + "\\s")) << width;
        }
    }
}

// The words of a line that the input kerns by whole numbers, from a place between thousandths of a point, where
// every matrix is rounded when it is written: the numbers were worked out from the rounded places and came out a
// tenth off, 27.9 for 28.
TEST(TextSize, KernsALineByTheWholeNumbersOfTheInputFromAPlaceBetweenThousandths) {
    for (const char* road : {"-c", "-PDF", "-PDFA"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        ASSERT_EQ(converter
                      .convert(inScaledTimes("90.1234 700 Td [(He) 28 (l) -333 (lo) 27 (Hello) -28 (o)] TJ"), {road},
                               "kerned.pdf")
                      .status,
                  0);
        const std::string output =
            test::outputOf({"qpdf", "--qdf", "--object-streams=disable", converter.onlyOutput(), "-"});
        const size_t end = output.find("TJ\n");
        ASSERT_NE(end, std::string::npos);
        const size_t start = output.rfind('\n', end) + 1;
        EXPECT_EQ(output.substr(start, end + 2 - start), "[(He)28(l)-333(lo)27(Hello)-28(o)]TJ");
    }
}

}  // namespace
