// Text of a PDF in a Type 3 font whose glyphs paint images, as bitmap fonts are written, or paths in colours of their
// own, through the outputs that draw it.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

constexpr int kSamples = 16;

/// Three shapes of 16 x 16 samples, a set bit for each sample of ink: a corner, a ring and a slant.
std::string shapeOf(int glyph, bool inkIsZero) {
    std::string rows;
    for (int y = 0; y < kSamples; ++y) {
        uint16_t row = 0;
        for (int x = 0; x < kSamples; ++x) {
            const int distance = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            const bool ink = glyph == 0 ? x < 4 || y < 4 : glyph == 1 ? distance > 12 && distance < 40 : x - y <= 1;
            row = static_cast<uint16_t>(row << 1 | ((ink != inkIsZero) ? 1 : 0));
        }
        rows += static_cast<char>(row >> 8);
        rows += static_cast<char>(row);
    }
    return rows;
}

/// How a glyph procedure paints its shape, in glyph space units of a hundredth of the em, over 80 units square.
enum class Painting { InlineMaskInverted, InlineMask, InlineMaskAfterD0, MaskXObject, BilevelImageXObject };

struct Font {
    const char* name;
    Painting painting;
    /// Some producers give a box of zeros.
    const char* box = "0 0 100 100";
    /// Named as an AFP character set and code page, which AFP output builds again from the glyphs.
    bool characterSet = false;
    /// A blank below the letters that paints an empty image of one sample at a unit of glyph space, as PDFlib writes
    /// the space of a bitmap font.
    bool blankFirst = false;
};

/// The procedure of each glyph, and the images that the procedures draw.
struct Procedures {
    std::vector<std::string> streams;
    std::vector<std::string> images;
};

Procedures proceduresOf(Painting painting) {
    Procedures made;
    const std::string place = "q 80 0 0 80 0 0 cm ";
    for (int glyph = 0; glyph < 3; ++glyph) {
        const std::string image = "/G" + std::to_string(glyph) + " Do Q";
        switch (painting) {
        case Painting::InlineMaskInverted:
            made.streams.push_back("100 0 0 0 80 80 d1\n" + place +
                                   "BI\n/W 16\n/H 16\n/IM true\n/BPC 1\n/D [1 0]\nID " + shapeOf(glyph, false) +
                                   "\nEI\nQ");
            break;
        case Painting::InlineMask:
            made.streams.push_back("100 0 0 0 80 80 d1 " + place + "BI /W 16 /H 16 /IM true ID " +
                                   shapeOf(glyph, true) + "\nEI Q");
            break;
        case Painting::InlineMaskAfterD0:
            made.streams.push_back("100 0 d0 " + place + "BI /W 16 /H 16 /IM true /D [1 0] ID " +
                                   shapeOf(glyph, false) + "\nEI Q");
            break;
        case Painting::MaskXObject:
            made.streams.push_back("100 0 0 0 80 80 d1 " + place + image);
            made.images.push_back(
                pdfStream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ImageMask true /Decode [1 0]",
                          shapeOf(glyph, false)));
            break;
        case Painting::BilevelImageXObject:
            made.streams.push_back("100 0 d0 " + place + image);
            made.images.push_back(
                pdfStream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 1",
                          shapeOf(glyph, true)));
            break;
        }
    }
    return made;
}

/// How a text reaches the page: as it is, mirrored by a negative horizontal scale, or mirrored so and then turned
/// back by a negative size and a page turned upside down, as a conversion from AFP writes it.
enum class Layout { Upright, Mirrored, UprightAfterThreeTurns };

/// A letter page that shows "ABCABC" at 48 points in the font, scaled horizontally by `scale` percent: left to right
/// from (72, 600), or mirrored by a negative scale, right to left from (400, 600).
std::string pageShowing(const Font& font, int scale, Layout layout = Layout::Upright) {
    const bool mirrored = scale < 0;
    const Procedures procedures = proceduresOf(font.painting);
    const std::string shown = layout == Layout::UprightAfterThreeTurns
                                  ? "1 0 0 -1 0 792 cm BT /" + std::string(font.name) + " -48 Tf " +
                                        std::to_string(scale) + " Tz 72 192 Td (ABCABC) Tj ET"
                                  : "BT /" + std::string(font.name) + " 48 Tf " + std::to_string(scale) +
                                        (mirrored ? " Tz 400 600 Td" : " Tz 72 600 Td") + " (ABCABC) Tj ET";
    PdfText pdf = PdfText::letterPage("/Font << /" + std::string(font.name) + " 5 0 R >>", shown);
    const int firstProcedure = 6, firstImage = firstProcedure + 3;
    std::string images;
    for (size_t i = 0; i < procedures.images.size(); ++i) {
        images += "/G" + std::to_string(i) + " " + std::to_string(firstImage + static_cast<int>(i)) + " 0 R ";
    }
    const std::string blank = std::to_string(firstImage + static_cast<int>(procedures.images.size()));
    pdf.add("<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [" + std::string(font.box) +
            (font.blankFirst ? "] /FirstChar 64 /LastChar 67 /Widths [28 100 100 100] /Encoding << /Type /Encoding "
                               "/Differences [64 /blank /a65 /a66 /a67] >> /CharProcs << /blank " +
                                   blank + " 0 R"
                             : "] /FirstChar 65 /LastChar 67 /Widths [100 100 100] /Encoding << /Type /Encoding "
                               "/Differences [65 /a65 /a66 /a67] >> /CharProcs <<") +
            " /a65 6 0 R /a66 7 0 R /a67 8 0 R >> /Resources << /XObject << " + images + ">> >> >>");
    for (const std::string& procedure : procedures.streams) pdf.add(pdfStream("", procedure));
    for (const std::string& image : procedures.images) pdf.add(image);
    if (font.blankFirst)
        pdf.add(pdfStream("", std::string("28 0 0 0 0 1 d1 BI /W 1 /H 1 /IM true /D [1 0] ID ") + '\0' + "\nEI"));
    return pdf.text();
}

/// AFP output draws the text as an image and says that its words are gone.
const Road kAfpRoadDrawingText = {"AFP, read back", {"-AFP"}, ReadBack::Afp, 2};

/// A letter page that shows "ABCABC" after `textSetUp`, in a Type 3 font F1 of three glyphs under the box, each
/// painted by its procedure; `fontScale` is d of the font matrix, whose a is 0.01.
std::string pageOfThreeGlyphs(const std::string& textSetUp, const std::string& fontScale, const std::string& box,
                              const std::vector<std::string>& procedures) {
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", textSetUp + " (ABCABC) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 " + fontScale + " 0 0] /FontBBox [" + box +
            "] /FirstChar 65 /LastChar 67 /Widths [100 100 100] /Encoding << /Type /Encoding /Differences [65 /a65 "
            "/a66 /a67] >> /CharProcs << /a65 6 0 R /a66 7 0 R /a67 8 0 R >> /Resources << >> >>");
    for (const std::string& procedure : procedures) pdf.add(pdfStream("", procedure));
    return pdf.text();
}

/// Converts `input` on each road, which must end with the status that `statusOn` gives, and scores the page that it
/// shows against the page that the input draws, which must hold more than `inkedAtLeast` squares of ink.
void expectRoadsDrawTheInput(
    const std::string& input, std::span<const Road> roads, size_t inkedAtLeast, double leastScore,
    const std::function<int(const Road&)>& statusOn = [](const Road& road) { return road.status; }) {
    Converter source;
    writeFile(source.dir / "input.pdf", input);
    const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
    ASSERT_GT(inkedSquares(wanted).size(), inkedAtLeast);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = convertOn(road, input, converter);
        ASSERT_EQ(result.status, statusOn(road)) << result.out << result.err;
        EXPECT_GE(inkScore(shownPage(converter, road.readBack), wanted), leastScore);
    }
}

TEST(Type3ImageGlyphsRoad, EveryGlyphOfTheRunIsDrawnWhereTheInputDrawsIt) {
    const Font fonts[] = {
        {"F1", Painting::InlineMaskInverted},
        {"F1", Painting::InlineMask},
        {"F1", Painting::InlineMaskAfterD0},
        {"F1", Painting::MaskXObject},
        {"F1", Painting::BilevelImageXObject},
        {"F1", Painting::InlineMaskInverted, "0 0 0 0"},
        {"C0H200A0_T1V10500", Painting::InlineMaskInverted, "0 0 100 100", true},
        {"F1", Painting::MaskXObject, "0 0 0 0", false, true},
    };
    const Road roads[] = {kPdfRoad, kAfpRoadDrawingText, kTiffG4Road};
    for (const Font& font : fonts) {
        for (const Layout layout : {Layout::Upright, Layout::Mirrored, Layout::UprightAfterThreeTurns}) {
            SCOPED_TRACE(std::string(font.name) + " painting " + std::to_string(static_cast<int>(font.painting)) +
                         " in [" + font.box + "], layout " + std::to_string(static_cast<int>(layout)));
            const bool mirrored = layout != Layout::Upright;
            // Glyphs that AFP output builds a character set from are text, but mirrored ones are an image; the three
            // turns stand them upright again.
            const auto statusOn = [&font, layout](const Road& road) {
                const bool text = road.readBack == ReadBack::Afp && font.characterSet && layout != Layout::Mirrored;
                return text ? 0 : road.status;
            };
            // Six glyphs of about five squares of eight pixels each way; a run that loses glyphs, or draws them
            // elsewhere or in another font, scores 0.6 or less.
            ASSERT_NO_FATAL_FAILURE(
                expectRoadsDrawTheInput(pageShowing(font, mirrored ? -100 : 100, layout), roads, 60, 0.9, statusOn));
        }
    }
}

// Page images stretch the glyphs of a text scaled horizontally, and their advances, by the amount of the scale,
// mirrored or not.
TEST(Type3ImageGlyphsRoad, PageImagesStretchGlyphsByTheHorizontalScale) {
    const Road roads[] = {kPdfRoad, kTiffG4Road};
    for (int scale : {-50, 50, -150, 150}) {
        SCOPED_TRACE(std::to_string(scale) + " Tz");
        const std::string input = pageShowing({"F1", Painting::InlineMaskInverted}, scale);
        // Glyphs drawn at the width of an unscaled text cover a span half again or twice as long: 0.6 or less.
        ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 30, 0.85));
    }
}

// Glyphs that set their own colours, one of them showing text in a second Type 3 font, as a text in a colour of its
// own would: the page image of such text keeps every colour the glyphs paint, in colour and in grey.
TEST(Type3ImageGlyphsRoad, GlyphsPaintedInColoursOfTheirOwnKeepThem) {
    PdfText pdf = PdfText::letterPage("/Font << /A 5 0 R >>", "BT /A 48 Tf 72 600 Td (ab) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] /FirstChar 97 "
        "/LastChar 98 /Widths [100 100] /Encoding << /Type /Encoding /Differences [97 /square /wedge] >> "
        "/CharProcs << /square 6 0 R /wedge 7 0 R >> /Resources << /Font << /B 8 0 R >> >> >>");
    pdf.add(pdfStream("", "100 0 d0 1 0 0 rg 0 0 80 80 re f BT /B 1 Tf 0 0 1 rg (c) Tj ET"));
    pdf.add(pdfStream("", "100 0 d0 0 0 1 RG 8 w 10 10 m 40 70 l 70 10 l s"));
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [10 0 0 10 0 0] /FontBBox [0 0 4 4] /FirstChar 99 /LastChar 99 "
        "/Widths [4] /Encoding << /Type /Encoding /Differences [99 /bar] >> /CharProcs << /bar 9 0 R >> "
        "/Resources << >> >>");
    pdf.add(pdfStream("", "4 0 d0 0 0.5 0 rg 1 8 2 2 re f"));
    const std::string input = pdf.text();
    const Road roads[] = {{"PDF in colour", {"-PDF", "-c"}, ReadBack::Pdf},
                          {"PDF in grey", {"-PDF"}, ReadBack::Pdf},
                          {"AFP in colour, read back", {"-AFP", "-c"}, ReadBack::Afp},
                          kTiffG4Road};
    ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 40, 0.9));
}

// A font drawn upside down by its matrix, as some producers of CJK pages write it, whose glyphs turn their images
// upright again and lie outside the font's own box, which readers draw all the same: each glyph's own box of d1 holds
// it, and every road draws it whole.
TEST(Type3ImageGlyphsRoad, AGlyphOutsideTheBoxOfItsFontIsDrawnWhole) {
    // The clip marks the glyphs as drawn by paths, whose text is drawn as an image of its place.
    std::vector<std::string> procedures;
    for (int glyph = 0; glyph < 3; ++glyph) {
        procedures.push_back(
            "100 0 0 -80 80 0 d1 q 0 -80 80 80 re W n 80 0 0 -80 0 0 cm BI /IM true /W 16 /H 16 /D [1 0] ID " +
            shapeOf(glyph, false) + "\nEI Q");
    }
    const std::string input = pageOfThreeGlyphs("BT /F1 48 Tf 72 600 Td", "-0.01", "0 0 100 100", procedures);
    const Road roads[] = {kPdfRoad, kAfpRoadDrawingText, kTiffG4Road};
    // The image of a box below the baseline holds none of the glyphs: 0.1 or less.
    ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 60, 0.9));
}

// Bitmap fonts whose matrices turn their glyphs over, and their images back again or not: Ghostscript turns each glyph
// over by the font's matrix and its image back by the image's, under a box that is flipped and a unit high; producers
// that lay out their pages downwards turn the page over first; others turn each image a quarter. Every road draws each
// glyph where, and the way up, that the input draws it.
TEST(Type3ImageGlyphsRoad, GlyphsTurnedOverByTheirMatricesStandAsTheInputDrawsThem) {
    struct Layout {
        const char* name;
        const char* page;
        const char* fontScale;  ///< d of the font matrix, whose a is 0.01
        const char* box;
        /// What each procedure draws before its image, and the image's place.
        const char* procedure;
        const char* imagePlace;
    };
    constexpr const char* kTurnedOver = "1 0 0 -1 0 792 cm BT /F1 48 Tf 72 192 Td";
    const Layout layouts[] = {
        {"as Ghostscript writes it", "BT /F1 48 Tf 72 600 Td", "-0.01", "0 0 1 -1",
         "100 0 0 -80 80 1 d1 0.01 0 0 0.01 0 0 cm", "8000 0 0 -8000 0 0"},
        {"on a page turned over, upright by the text matrix", "1 0 0 -1 0 792 cm BT /F1 48 Tf 1 0 0 -1 72 192 Tm",
         "0.01", "0 0 100 100", "100 0 d0", "80 0 0 80 0 0"},
        {"on a page turned over, upright by the font matrix", kTurnedOver, "-0.01", "0 0 100 100", "100 0 d0",
         "80 0 0 80 0 -80"},
        {"on a page turned over, the image turned over", kTurnedOver, "-0.01", "0 0 100 100", "100 0 d0",
         "80 0 0 -80 0 0"},
        {"on a page turned over, upside down", kTurnedOver, "0.01", "0 0 100 100", "100 0 d0", "80 0 0 80 0 0"},
        {"mirrored by the image", "BT /F1 48 Tf 72 600 Td", "0.01", "0 0 100 100", "100 0 d0", "-80 0 0 80 80 0"},
        {"turned a quarter by the image", "BT /F1 48 Tf 72 600 Td", "0.01", "0 0 100 100", "100 0 d0",
         "0 80 -80 0 80 0"},
    };
    const Road roads[] = {kPngRoad, kTiffG4Road, {"PDF in colour", {"-PDF", "-c"}, ReadBack::Pdf}, kAfpRoadDrawingText};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<std::string> procedures;
        for (int glyph = 0; glyph < 3; ++glyph) {
            procedures.push_back(std::string(layout.procedure) + " q " + layout.imagePlace +
                                 " cm BI /W 16 /H 16 /IM true /D [1 0] ID " + shapeOf(glyph, false) + "\nEI Q");
        }
        const std::string input = pageOfThreeGlyphs(layout.page, layout.fontScale, layout.box, procedures);
        // Glyphs turned the other way up, drawn one over another or cut off by the box score 0.5 or less.
        ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 60, 0.9));
    }
}

// Glyphs of paths, set by d0, under a font box that says nothing of them: [0 0 1 -1] of a font turned over by its
// matrix, as a test file of a JavaScript reader has it, or a box of zeros. The text is drawn as an image of its place,
// which the paths that the glyphs paint tell.
TEST(Type3ImageGlyphsRoad, PathGlyphsUnderABoxThatMissesThemAreDrawnWhole) {
    struct Font {
        const char* fontScale;  ///< d of the font matrix, whose a is 0.01
        const char* box;
        /// The way up of the glyph space, in which each glyph paints a bar, a frame or a wedge.
        int up;
    };
    const Font fonts[] = {{"-0.01", "0 0 1 -1", -1}, {"0.01", "0 0 0 0", 1}};
    const Road roads[] = {
        {"PDF in colour", {"-PDF", "-c"}, ReadBack::Pdf}, kPdfRoad, kAfpRoadDrawingText, kPngRoad, kTiffG4Road};
    for (const Font& font : fonts) {
        SCOPED_TRACE(std::string("box [") + font.box + "]");
        const auto y = [&font](int up) { return std::to_string(up * font.up); };
        const std::string paths[] = {
            "10 " + y(70) + " m 90 " + y(70) + " l 90 " + y(80) + " l 10 " + y(80) + " l f 45 " + y(10) + " 10 60 re f",
            "10 " + y(10) + " m 90 " + y(10) + " l 90 " + y(80) + " l 10 " + y(80) + " l h 25 " + y(25) + " m 25 " +
                y(65) + " l 75 " + y(65) + " l 75 " + y(25) + " l h f*",
            "10 " + y(10) + " m 50 " + y(80) + " l 90 " + y(10) + " l f"};
        std::vector<std::string> procedures;
        for (const std::string& path : paths) procedures.push_back("100 0 d0 " + path);
        const std::string input = pageOfThreeGlyphs("BT /F1 48 Tf 72 600 Td", font.fontScale, font.box, procedures);
        // An image of the box alone, a strip a few pixels high, holds none of the glyphs: 0.1 or less.
        ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 60, 0.9));
    }
}

// Glyphs that show a letter of another font, as a producer writes a font of fixed pitch from the letters of a page's
// font: no bitmap holds them, and page images draw them as the glyphs of paths are drawn.
TEST(Type3ImageGlyphsRoad, GlyphsThatShowTextInAnotherFontAreDrawn) {
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R /H 6 0 R >>", "BT /F1 48 Tf 72 600 Td (ABCABC) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [1 0 0 1 0 0] /FontBBox [-1 -2 1 2] /FirstChar 65 /LastChar 67 "
        "/Widths [0.8 0.8 0.8] /Encoding << /Type /Encoding /Differences [65 /A /B /C] >> /CharProcs << /A 7 0 R /B 8 "
        "0 R /C 9 0 R >> /Resources << /Font << /H 6 0 R >> >> >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (const char* letter : {"H", "O", "W"}) {
        pdf.add(pdfStream("", "0.8 0 -0.1 -0.3 0.9 1 d1 BT /H 1 Tf (" + std::string(letter) + ") Tj ET"));
    }
    const std::string input = pdf.text();
    const Road roads[] = {kPngRoad, kTiffG4Road, kPdfRoad};
    // A page without the letters scores 0.
    ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 60, 0.9));
}

// A font named as an AFP character set and code page joined, as a conversion from AFP writes it with glyph units of
// its bitmaps' pels, or as other producers write it with units of their own: AFP output and page images show its own
// glyphs at the size drawn, and no output stands another font in for it where the resources hold no such character
// set.
TEST(Type3ImageGlyphsRoad, AFontNamedAsAnAFPCharacterSetShowsItsOwnGlyphs) {
    struct Units {
        const char* name;
        const char* matrix;
        const char* size;
        int advance;
        int square;  ///< the glyph units over which a glyph's 16 samples are drawn
    };
    const Units unitsOfFonts[] = {{"pels at 30 per inch", "2.4", "1", 20, 16},
                                  {"hundredths of the em", "0.01", "48", 100, 80}};
    for (const Units& units : unitsOfFonts) {
        const std::string advance = std::to_string(units.advance), square = std::to_string(units.square);
        PdfText pdf =
            PdfText::letterPage("/Font << /C0H200A0_T1V10500 5 0 R >>",
                                "BT /C0H200A0_T1V10500 " + std::string(units.size) + " Tf 72 600 Td (ABCABC) Tj ET");
        pdf.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 " + advance + " " + square + "] /FontMatrix [" +
                units.matrix + " 0 0 " + units.matrix +
                " 0 0] /CharProcs << /a65 6 0 R /a66 7 0 R /a67 8 0 R >> /Encoding << /Type /Encoding /Differences "
                "[65 /a65 /a66 /a67] >> /FirstChar 65 /LastChar 67 /Widths [" +
                advance + " " + advance + " " + advance + "] /Resources << >> >>");
        for (int glyph = 0; glyph < 3; ++glyph) {
            pdf.add(pdfStream("", advance + " 0 0 0 " + square + " " + square + " d1 q " + square + " 0 0 " + square +
                                      " 0 0 cm BI /IM true /W 16 /H 16 /D [1 0] ID " + shapeOf(glyph, false) +
                                      "\nEI Q"));
        }
        SCOPED_TRACE(units.name);
        const std::string input = pdf.text();
        const Road roads[] = {kPdfRoad, kAfpRoad, kTiffG4Road};
        ASSERT_NO_FATAL_FAILURE(expectRoadsDrawTheInput(input, roads, 60, 0.9));
    }
}

// The code page that a Type 3 font of a form gets is named after the form and the font, "T11008.A" for form 1008:
// no code page file of an AFP id stands behind it.
TEST(Type3ImageGlyphsRoad, AFontDrawnInAFormOfAFourDigitNumberIsLookedUpInNoCodePageFile) {
    const std::string glyph =
        pdfStream("", "100 0 0 0 80 80 d1 q 80 0 0 80 0 0 cm BI /W 16 /H 16 /IM true /D [1 0] ID " + shapeOf(0, false) +
                          "\nEI Q");
    PdfText pdf = PdfText::letterPage("/XObject << /X1 1008 0 R >>", "/X1 Do");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] /FirstChar 65 "
        "/LastChar 65 /Widths [100] /Encoding << /Type /Encoding /Differences [65 /a65] >> /CharProcs << /a65 6 0 "
        "R >> /Resources << >> >>");
    pdf.add(glyph);
    while (pdf.next() < 1008) pdf.add("null");
    pdf.add(pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /T 5 0 R >> >>",
                      "BT /T 48 Tf 72 600 Td (AAA) Tj ET"));
    for (const char* output : {"-PDF", "-AFP"}) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(pdf.text(), {output}, "input.pdf");
        EXPECT_THAT(result.err, testing::Not(testing::HasSubstr("Unable to load codepage"))) << result.err;
        EXPECT_THAT(result.out, testing::Not(testing::HasSubstr("Unable to load codepage"))) << result.out;
    }
}

}  // namespace
}  // namespace test
