// Text of a PDF that a text matrix or a transformation sets at a slant, as producers make an oblique face of an
// upright one, through the outputs that draw it.

#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A run of "Leaning" at 40 points from (72, 600), its glyphs set at a slant: the content that shows it in a font.
struct Slant {
    const char* name;
    const char* before;  ///< what the content sets before the text object
    const char* matrix;  ///< the text matrix, of a font size of 1
};

/// Leaning forward, as an oblique face does, by a third of the height, and in other ways that producers write.
constexpr Slant kSlants[] = {
    {"forward by the text matrix", "", "40 0 13.3 40 72 600"},
    {"back by half the height by the text matrix", "", "40 0 -20 40 72 600"},
    {"mirrored and forward by the text matrix", "", "40 0 13.3 -40 72 600"},
    {"turned a quarter and forward by the text matrix", "", "0 40 -40 13.3 300 450"},
    // The transformation moves the run along by a third of its height over the page's foot.
    {"forward by the transformation", "1 0 0.333 1 0 0 cm ", "40 0 0 40 -128 600"},
};
constexpr Slant kUpright = {"upright", "", "40 0 0 40 72 600"};

std::string runOf(const std::string& font, const Slant& slant) {
    return "q " + std::string(slant.before) + "BT /" + font + " 1 Tf " + slant.matrix + " Tm (Leaning) Tj ET Q";
}

/// The faces that a run is set in: Helvetica, which the PDF names but does not hold, a TrueType font that it embeds,
/// and a Type 3 font whose glyphs paint an image, as bitmap fonts do.
enum class Face { Standard, EmbeddedTrueType, Type3Images };

std::string pageShowing(Face face, const Slant& slant) {
    if (face == Face::Standard) return PdfText::helveticaLetterPage("F1", runOf("F1", slant)).text();
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", runOf("F1", slant));
    if (face == Face::Type3Images) {
        // Every letter of the run is a bar over a stem, 16 samples square, whose slant is plain to see.
        std::string samples;
        for (int row = 0; row < 16; ++row) samples += row < 4 ? std::string(2, '\xff') : std::string("\xf0\x00", 2);
        pdf.add(
            "<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] /FirstChar 76 "
            "/LastChar 110 /Widths [" +
            [] {
                std::string widths;
                for (int code = 76; code <= 110; ++code) widths += "100 ";
                return widths;
            }() +
            "] /Encoding << /Type /Encoding /Differences [76 /bar 97 /bar 101 /bar 103 /bar 105 /bar 110 /bar] >> "
            "/CharProcs << /bar 6 0 R >> /Resources << >> >>");
        pdf.add(pdfStream(
            "", "100 0 0 0 80 80 d1 q 80 0 0 80 0 0 cm BI /W 16 /H 16 /IM true /D [1 0] ID " + samples + "\nEI Q"));
        return pdf.text();
    }
    pdf.add(
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+LiberationSans /FirstChar 32 /LastChar 126 /Widths [" +
        std::string(
            "278 278 355 556 556 889 667 191 333 333 389 584 278 333 278 278 556 556 556 556 556 556 556 556 556 556 "
            "278 278 584 584 584 556 1015 667 667 722 722 667 611 778 722 278 500 667 556 833 722 778 667 778 722 667 "
            "611 722 667 944 667 667 611 278 278 278 469 556 333 556 556 500 556 556 278 556 556 222 222 500 222 833 "
            "556 556 556 556 333 500 278 556 500 722 500 500 500 334 260 334 584") +
        "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+LiberationSans /Flags 32 /FontBBox [-203 -303 1050 910] "
        "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 /FontFile2 7 0 R >>");
    pdf.add(pdfStream("", readFile(programPath("extfont/LiberationSans-Regular.ttf"))));
    return pdf.text();
}

TEST(SlantedTextRoad, EveryOutputDrawsTheGlyphsAtTheSlantOfTheInput) {
    // AFP text has no slant: AFP output draws the text as an image and says that its words are gone.
    const Road roads[] = {kPdfRoad, {"AFP, read back", {"-AFP"}, ReadBack::Afp, 2}, kTiffG4Road, kPngRoad};
    const std::pair<Face, const char*> faces[] = {{Face::Standard, "Helvetica, "},
                                                  {Face::EmbeddedTrueType, "embedded TrueType, "},
                                                  {Face::Type3Images, "Type 3 of images, "}};
    for (const auto& [face, faceName] : faces) {
        for (const Slant& slant : kSlants) {
            SCOPED_TRACE(faceName + std::string(slant.name));
            Converter source;
            const std::string input = pageShowing(face, slant);
            writeFile(source.dir / "input.pdf", input);
            const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
            writeFile(source.dir / "upright.pdf", pageShowing(face, kUpright));
            // The same letters upright miss much of the slanted ones: the judge below tells the two apart.
            ASSERT_LT(inkScore(greyPdfPageOf(source.dir / "upright.pdf"), wanted), 0.8);
            for (const Road& road : roads) {
                SCOPED_TRACE(road.name);
                Converter converter;
                const ProcessResult result = convertOn(road, input, converter);
                EXPECT_EQ(result.status, road.status) << result.out << result.err;
                const GreyPage drawn = shownPage(converter, road.readBack);
                EXPECT_GE(inkScore(drawn, wanted), 0.95);
                // A run drawn as an image whose box leaves out where its glyphs lean past their advances loses the
                // top of its first or last glyph, by ten pixels or more when they lean back by half their height,
                // which the score above hardly sees; the rasteriser of the image, and the advances of glyph images,
                // may place an edge a few pixels from where poppler does.
                EXPECT_NEAR(leftmostInk(drawn), leftmostInk(wanted), 3);
                EXPECT_NEAR(rightmostInk(drawn), rightmostInk(wanted), 3);
            }
        }
    }
}

// The browser slants the letters of a span in an italic or oblique face; the run upright beside it stays upright,
// although both are set in one font of the page.
TEST(SlantedTextRoad, HtmlOutputSetsSlantedTextInAnItalicFace) {
    for (const Slant& slant : kSlants) {
        SCOPED_TRACE(slant.name);
        const std::string input =
            PdfText::helveticaLetterPage("F1", runOf("F1", slant) + " BT /F1 40 Tf 72 300 Td (Upright) Tj ET").text();
        Converter converter;
        const ProcessResult result = converter.convert(input, {"-HTML"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::string html = readFile(converter.outputPath("input.html"));
        ASSERT_THAT(spansOf(html), testing::ElementsAre("Leaning", "Upright"));
        const size_t leaning = html.find(">Leaning<"), upright = html.find(">Upright<");
        const auto styleBefore = [&html](size_t at) {
            const size_t span = html.rfind("<span", at);
            return html.substr(span, at - span);
        };
        EXPECT_THAT(styleBefore(leaning), testing::HasSubstr("font-style:italic"));
        EXPECT_THAT(styleBefore(upright), testing::Not(testing::HasSubstr("font-style:italic")));
    }
}

}  // namespace
}  // namespace test
