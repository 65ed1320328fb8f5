#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

// Text that coded output draws in the image of the part of the page it lies on.

namespace {

using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

/// A gradient, with a string over it or beside it, and words away from both. The string is in a font of an encoding
/// of its own, as producers write spaces between words.
std::string pageWithShading(bool wordsOverIt, const std::string& shown = "(Shaded share)") {
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F 5 0 R /G 7 0 R >> /Shading << /Sh1 6 0 R >>",
                                                  std::string("q 100 500 300 200 re W n /Sh1 sh Q BT /G 24 Tf ") +
                                                      (wordsOverIt ? "150 600" : "150 420") + " Td " + shown +
                                                      " Tj ET BT /F 24 Tf 100 200 Td (Plain words) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 0 400 0] /Function << /FunctionType 2 /Domain [0 1] "
        "/C0 [1 1 0] /C1 [0 0.5 0] /N 1 >> >>");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /Differences [1 /space] "
        ">> >>");
    return pdf.text();
}

const char* const kWarning = "drawn as an image";

/// A statement line, a line that a watermark stamped across the page at 30 degrees lies over, and the watermark,
/// which coded output other than PDF draws as an image.
std::string pageWithWatermark() {
    return test::PdfText::helveticaLetterPage("F",
                                              "BT /F 14 Tf 72 600 Td (Balance due 42.00) Tj ET BT /F 12 Tf 150 360 Td "
                                              "(Interest 1.25) Tj ET BT 1 0 0 rg /F 40 Tf 0.866 0.5 -0.5 0.866 100 "
                                              "300 Tm (PAID COPY) Tj ET")
        .text();
}

/// The text of the PDF that AFP output reads back as.
std::string textOfAFP(const test::Converter& converter) {
    const test::Converter reader;
    const test::ProcessResult read = reader.convert(test::readFile(converter.onlyOutput()), {"-PDF"}, "back.afp");
    return read.status == 0 ? test::outputOf({"pdftotext", reader.onlyOutput(), "-"}) : read.out + read.err;
}

/// The words of the spans of the HTML page of a conversion.
std::vector<std::string> htmlWordsOf(const test::Converter& converter) {
    std::vector<std::string> pages;
    for (const std::string& name : converter.outputs()) {
        if (name.ends_with(".html")) pages.push_back(name);
    }
    if (pages.size() != 1) return {};
    return test::sortedWordsOfSpans(test::readFile(converter.outputPath(pages.front())));
}

// PDF output keeps the words searchable as invisible text over the image. AFP output keeps the words that are not
// themselves drawn as an image as text beneath it, but the slanted watermark's own words only in the image.
TEST(TextInImages, IsSaidAndCountedWhereTheOutputLosesItsWords) {
    const struct {
        std::vector<std::string> road;
        bool watermark;
        bool wordsLost;
    } cases[] = {{{"-PDF"}, false, false},  {{"-PDFA"}, false, false}, {{"-PDFUA"}, false, false},
                 {{"-AFP"}, false, false},  {{"-AFP"}, true, true},    {{"-ASCII"}, false, false},
                 {{"-HTML"}, false, false}, {{"-HTML"}, true, false},  {{"-PNG"}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road.front() + (c.watermark ? " watermark" : " shading"));
        const std::string input = c.watermark ? pageWithWatermark() : pageWithShading(true);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, c.road, "shaded.pdf");
        const std::string said = result.out + result.err;
        EXPECT_EQ(result.status, c.wordsLost ? 2 : 0) << said;
        EXPECT_EQ(said.find(kWarning) != std::string::npos, c.wordsLost) << said;
        if (c.road.front().starts_with("-PDF")) {
            const std::string pdf = converter.onlyOutput();
            EXPECT_THAT(test::outputOf({"pdftotext", pdf, "-"}),
                        AllOf(HasSubstr("Plain words"), HasSubstr("Shaded share")));
            // The image shows the words once: the text over it is invisible.
            EXPECT_THAT(test::outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"}), HasSubstr("\n3 Tr\n"));
        }
        if (c.road.front() == "-HTML") {
            EXPECT_THAT(htmlWordsOf(converter), c.watermark ? IsSupersetOf({"PAID", "COPY", "Balance", "Interest"})
                                                            : IsSupersetOf({"Plain", "Shaded", "share"}));
        }
        if (c.road.front() == "-AFP") {
            const std::string text = textOfAFP(converter);
            EXPECT_THAT(text, c.watermark ? AllOf(HasSubstr("Balance due 42.00"), HasSubstr("Interest 1.25"))
                                          : AllOf(HasSubstr("Plain words"), HasSubstr("Shaded share")));
            if (c.watermark) {
                EXPECT_THAT(text, Not(HasSubstr("PAID")));
            }
        }
    }
}

TEST(TextInImages, WordsBesideAPartDrawnAsAnImageOrBlanksOverItAreNoCause) {
    for (const std::string& page : {pageWithShading(false), pageWithShading(true, "( \\001 )")}) {
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(page, {"-PDF"}, "shaded.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr(kWarning)));
        EXPECT_THAT(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("Plain words"));
    }
}

// A clip around the page's content, as browsers print a page, with a margin note that reaches out of it. A clip
// along the page's axes cuts only what reaches beyond it, so only that is drawn as an image; any other clip may cut
// anything inside its box, so all it holds is.
TEST(TextInImages, InAClipOnlyWhatTheClipMayCutIsDrawnAsAnImage) {
    const std::string inside =
        " BT /F 14 Tf 100 600 Td (Balance due 42.00) Tj ET BT /F 14 Tf 40 300 Td (Cut note) Tj ET Q";
    const struct {
        const char* name;
        const char* clip;
        bool balanceKept;
    } cases[] = {
        {"rectangle", "q 72 72 468 648 re W n", true},
        {"rectangle with a corner cut off", "q 72 72 m 540 72 l 540 720 l 120 720 l 72 672 l h W n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::Converter converter;
        const test::ProcessResult result =
            converter.convert(test::PdfText::helveticaLetterPage("F", c.clip + inside).text(), {"-AFP"}, "clip.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr(kWarning));
        const std::string text = textOfAFP(converter);
        EXPECT_EQ(text.find("Balance due 42.00") != std::string::npos, c.balanceKept) << text;
        EXPECT_THAT(text, Not(HasSubstr("Cut note")));
    }
}

/// A shape filled by the winding rule with words over it, and words away from it.
std::string pageWithWindingFill(const std::string& path) {
    return test::PdfText::helveticaLetterPage(
               "F", "0.3 g " + path +
                        " h f 1 g BT /F 24 Tf 150 600 Td (Listed words) Tj ET 0 g BT /F 24 Tf 100 200 Td "
                        "(Plain words) Tj ET")
        .text();
}

// A box with rounded corners, as Prawn frames a code listing, is convex and fills alike by either rule. A star that
// crosses itself fills its middle only by the winding rule, which GOCA lacks: AFP output draws it as an image, over
// the words on it, which stay text, while PDF output fills by the rule itself.
TEST(TextInImages, OverAFillByTheWindingRuleKeepTheirWordsWhereTheOutputCanFillItSo) {
    const std::string box =
        "110 500 m 390 500 l 395.5 500 400 504.5 400 510 c 400 690 l 400 695.5 395.5 700 390 700 c 110 700 l "
        "104.5 700 100 695.5 100 690 c 100 510 l 100 504.5 104.5 500 110 500 c";
    const std::string star = "250 700 m 191.2 519.1 l 345.1 630.9 l 154.9 630.9 l 308.8 519.1 l";
    const struct {
        const char* shape;
        const std::string& path;
        const char* road;
    } cases[] = {{"box", box, "-PDF"},
                 {"box", box, "-PDFA"},
                 {"box", box, "-AFP"},
                 {"star", star, "-PDF"},
                 {"star", star, "-AFP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pageWithWindingFill(c.path), {c.road}, "listing.pdf");
        const std::string said = result.out + result.err;
        EXPECT_EQ(result.status, 0) << said;
        EXPECT_THAT(said, Not(HasSubstr(kWarning)));
        if (std::string_view(c.road) == "-AFP") {
            EXPECT_THAT(textOfAFP(converter), AllOf(HasSubstr("Listed words"), HasSubstr("Plain words")));
            continue;
        }
        const std::string output = converter.onlyOutput();
        EXPECT_THAT(test::outputOf({"pdftotext", output, "-"}),
                    AllOf(HasSubstr("Listed words"), HasSubstr("Plain words")));
        EXPECT_LT(
            test::differingSquares(test::greyPdfPageOf(output), test::greyPdfPageOf(converter.dir / "listing.pdf")), 4);
    }
}

/// Words in a Type 3 font whose one glyph is a bitmap, as TeX writes the fonts that it has only as bitmaps, or an
/// outline, as browsers write the faces whose programs they cannot embed and the bold they make up. A word of a
/// second font, set as browsers set it (in 2048ths of the em, upside down, its glyph twice as wide), shows an "a" of
/// another width.
std::string pageWithType3Words(bool outline) {
    const std::string glyph =
        outline ? "500 0 0 0 400 600 d1 0 0 m 400 0 l 200 600 l h f"
                : "500 0 0 0 400 600 d1 q 400 0 0 600 0 0 cm BI /W 8 /H 8 /IM true /BPC 1 /D [1 0] ID "
                  "\xff\x81\x81\x81\x81\x81\x81\xff EI Q";
    test::PdfText pdf =
        test::PdfText::letterPage("/Font << /F 5 0 R /T 6 0 R /U 10 0 R >>",
                                  "BT /F 24 Tf 100 200 Td (Plain words) Tj ET BT /T 24 Tf 100 400 Td (ab ba) Tj ET "
                                  "BT /U 24 Tf 1 0 0 -1 100 300 Tm (aa) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string unused;  // the widths of the codes between the space and the letters
    for (int code = ' ' + 1; code < 'a'; ++code) unused += "0 ";
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 600] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /g 7 0 R /s 9 0 R >> /Encoding << /Type /Encoding /Differences [32 /s 97 /g /g] >> "
        "/FirstChar 32 /LastChar 98 /Widths [250 " +
        unused + "500 500] /Resources << >> /ToUnicode 8 0 R >>");
    pdf.add(test::pdfStream("", glyph));
    pdf.add(test::pdfStream("",
                            "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T def "
                            "1 begincodespacerange <00> <FF> endcodespacerange 3 beginbfchar <20> <0020> <61> <0061> "
                            "<62> <0062> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"));
    pdf.add(test::pdfStream("", "250 0 d0"));
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 -1228 2048 0] /FontMatrix [0.00048828125 0 0 -0.00048828125 0 0] "
        "/CharProcs << /w 11 0 R >> /Encoding << /Type /Encoding /Differences [97 /w] >> /FirstChar 97 "
        "/LastChar 97 /Widths [2048] /Resources << >> /ToUnicode 8 0 R >>");
    pdf.add(test::pdfStream("", "2048 0 d0 0 0 m 1800 0 l 900 -1228 l h f"));
    return pdf.text();
}

// PDF output keeps the words searchable over the image, in a font of blank glyphs; AFP output loses them, and says so.
TEST(TextInImages, InAType3FontOfAnotherProducerAreKeptInPdfOutputAndElseSaidAndCounted) {
    for (const bool outline : {false, true}) {
        for (const char* road : {"-PDF", "-PDFA", "-HTML", "-AFP"}) {
            SCOPED_TRACE(std::string(road) + (outline ? " outline" : " bitmap"));
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(pageWithType3Words(outline), {road}, "type3.pdf");
            const bool afp = std::string_view(road) == "-AFP";
            EXPECT_EQ(result.status, afp ? 2 : 0) << result.out << result.err;
            EXPECT_EQ((result.out + result.err).find(kWarning) != std::string::npos, afp) << result.out << result.err;
            if (afp) continue;
            const std::vector<std::string> words =
                std::string_view(road) == "-HTML"
                    ? htmlWordsOf(converter)
                    : test::sortedWordsOf(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}));
            EXPECT_EQ(words, (std::vector<std::string>{"Plain", "aa", "ab", "ba", "words"}));
        }
    }
}

/// Runs of four glyphs of a Type 3 font whose advance is wider than its glyphs: upright alone and over a guide line,
/// mirrored and turned over lines, as figure programs set the labels of their axes; and a run spaced out between its
/// characters and after its spaces.
std::string pageWithType3RunsOverLines() {
    std::string mask;
    for (int row = 0; row < 12; ++row) mask += row < 6 ? std::string("\x0f\xff", 2) : std::string(2, '\0');
    std::string content = "1 w 0 G 50 550 m 560 550 l S 100 450 m 500 450 l S 300 150 m 300 350 l S ";
    for (const char* matrix : {"1 0 0 1 150 680", "1 0 0 1 150 550", "-1 0 0 1 450 450", "0 1 -1 0 300 150"}) {
        content += std::string("BT /T3 36 Tf ") + matrix + " Tm (AAAA) Tj ET ";
    }
    content += "BT /T3 36 Tf 5 Tc 30 Tw 100 60 Td (AA A) Tj ET";
    test::PdfText pdf = test::PdfText::letterPage("/Font << /T3 5 0 R >>", content);
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 -4 10 8] /FontMatrix [0.1 0 0 0.1 0 0] /CharProcs << /A 6 0 R >> "
        "/Encoding << /Type /Encoding /Differences [65 /A] >> /FirstChar 65 /LastChar 65 /Widths [12] >>");
    pdf.add(test::pdfStream(
        "", "12 0 0 -4 10 8 d1 q 10 0 0 12 0 -4 cm BI /IM true /W 10 /H 12 /BPC 1 ID " + mask + " EI Q"));
    return pdf.text();
}

/// The inked pixels of the original that have no ink within two pixels on the copy: what the copy lost, whatever
/// the rounding of edges.
long lostInk(const test::GreyPage& original, const test::GreyPage& copy) {
    constexpr int kReach = 2;
    long lost = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; ++dy) {
                for (int dx = -kReach; dx <= kReach && !near; ++dx) near = copy.isInk(x + dx, y + dy);
            }
            if (original.isInk(x, y) && !near) ++lost;
        }
    }
    return lost;
}

TEST(TextInImages, InAType3FontKeepEveryGlyphWholeAndTheLinesBeneath) {
    const std::string input = pageWithType3RunsOverLines();
    for (const char* road : {"-PDF", "-AFP"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, {road}, "runs.pdf");
        ASSERT_EQ(result.status, 2) << result.out << result.err;
        std::string output = converter.onlyOutput();
        const test::Converter reader;
        if (std::string_view(road) == "-AFP") {
            ASSERT_EQ(reader.convert(test::readFile(output), {"-PDF"}, "runs.afp").status, 0);
            output = reader.onlyOutput();
        }
        EXPECT_EQ(lostInk(test::greyPdfPageOf(converter.dir / "runs.pdf"), test::greyPdfPageOf(output)), 0);
    }
}

/// A table as Ghostscript writes one: each rule a mask of one pixel that paints, stretched over the rule, the sample
/// 0 by the default decode and 1 by an inverted one.
std::string pageWithRulesOfOnePixel() {
    const auto rule = [](const char* placement, bool inverted) {
        return std::string("q ") + placement + " cm BI /IM true /W 1 /H 1 /BPC 1" + (inverted ? " /D [1 0]" : "") +
               " ID " + (inverted ? std::string(1, '\xff') : std::string(1, '\0')) + " EI Q ";
    };
    return test::PdfText::helveticaLetterPage(
               "F", "q 0.1 0 0 0.1 0 0 cm " + rule("3000 0 0 -5 1000 6000", false) +
                        rule("3000 0 0 -5 1000 5700", true) + rule("5 0 0 -300 1000 6000", false) +
                        rule("5 0 0 -300 4000 6000", true) +
                        "Q BT /F 12 Tf 110 580 Td (Cell words) Tj ET BT /F 12 Tf 100 200 Td (Plain words) "
                        "Tj ET")
        .text();
}

TEST(TextInImages, InATableOfRulesDrawnAsMasksOfOnePixelKeepTheirWords) {
    const std::string input = pageWithRulesOfOnePixel();
    for (const char* road : {"-PDF", "-AFP"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, {road}, "table.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr(kWarning)));
        if (std::string_view(road) != "-PDF") continue;
        const std::string output = converter.onlyOutput();
        EXPECT_THAT(test::outputOf({"pdftotext", output, "-"}),
                    AllOf(HasSubstr("Cell words"), HasSubstr("Plain words")));
        EXPECT_LT(test::differingSquares(test::greyPdfPageOf(output), test::greyPdfPageOf(converter.dir / "table.pdf")),
                  4);
    }
}

// Text at a slant is drawn in an image of its part of the page; PDF output keeps it searchable where it lies.
TEST(TextInImages, AtASlantKeepTheirWordsWhereThePageHasThemInPDFOutput) {
    const std::string input = pageWithWatermark();
    const test::TempDir dir;
    const auto expected = test::boxedWords(dir.write("original.pdf", input));
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(input, {"-PDF"}, "watermark.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto kept = test::boxedWords(converter.onlyOutput());
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].first, expected[i].first);
        for (size_t edge = 0; edge < 4; ++edge) EXPECT_NEAR(kept[i].second[edge], expected[i].second[edge], 0.5);
    }
}

}  // namespace
