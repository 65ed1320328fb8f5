// Filled paths, curves and dashed lines of PDF pages in page images drawn object by object, judged against the
// rendering of the same page by poppler's own program.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

constexpr int kDotsPerInch = 100;
/// The squares in which ink is counted, in pixels, and how many pixels of one may differ.
constexpr int kCell = 6;
constexpr int kCellTolerance = 12;

/// A filled circle, a ring whose hole the even-odd rule leaves white, a triangle, a thick dashed line, a thick open
/// curve and a dashed triangle outline, all black.
const std::string kShapes =
    "0 g 200 600 m 200 655 155 700 100 700 c 45 700 0 655 0 600 c 0 545 45 500 100 500 c 155 500 200 545 200 600 c "
    "f "
    "400 600 m 400 655 355 700 300 700 c 245 700 200 655 200 600 c 200 545 245 500 300 500 c 355 500 400 545 400 600 c "
    "h 350 600 m 350 628 328 650 300 650 c 272 650 250 628 250 600 c 250 572 272 550 300 550 c 328 550 350 572 "
    "350 600 c h f* "
    "450 500 m 550 690 l 600 500 l h f "
    "6 w [18 12] 0 d 50 420 m 550 420 l S "
    "[] 0 d 8 w 50 250 m 150 400 300 100 450 300 c S "
    "2 w [9 6] 3 d 300 50 m 400 200 l 500 50 l h S";

/// How many squares of a third of an inch have about as much ink in both pictures, and how many have ink at all.
struct Likeness {
    int unlike = 0;
    int inked = 0;
};

Likeness compare(const GreyPage& expected, const GreyPage& actual) {
    Likeness likeness;
    for (int top = 0; top + kCell <= expected.height(); top += kCell) {
        for (int left = 0; left + kCell <= expected.width(); left += kCell) {
            int wanted = 0, found = 0;
            for (int y = top; y < top + kCell; ++y) {
                for (int x = left; x < left + kCell; ++x) {
                    wanted += expected.isInk(x, y);
                    found += actual.isInk(x, y);
                }
            }
            if (wanted > 0) ++likeness.inked;
            if (std::abs(wanted - found) > kCellTolerance) ++likeness.unlike;
        }
    }
    return likeness;
}

GreyPage renderingOf(const Converter& converter, const std::string& pdf) {
    const std::string rendered = converter.dir / "rendering";
    outputOf({"pdftoppm", "-gray", "-r", std::to_string(kDotsPerInch), "-singlefile", pdf, rendered});
    return GreyPage(readFile(rendered + ".pgm"));
}

/// The picture of the one output: a page image as it stands, PDF output as poppler renders it, and AFP output as
/// poppler renders the PDF that this program makes of it.
GreyPage pictureOf(const Converter& converter, const std::string& road) {
    if (road == "-PDF") return renderingOf(converter, converter.onlyOutput());
    if (road != "-AFP") return greyPictureOf(converter.onlyOutput());
    Converter again;
    const ProcessResult result = again.convert(readFile(converter.onlyOutput()), {"-PDF"}, "page.afp");
    if (result.status != 0) ADD_FAILURE() << result.out << result.err << again.logs();
    return renderingOf(again, again.onlyOutput());
}

/// The width, height, left and top of the ink of a picture, in pixels.
std::vector<int> inkBoxOf(const std::string& picture) {
    std::istringstream box(
        outputOf({"convert", picture, "-threshold", "50%", "-negate", "-format", "%w %h %X %Y", "-trim", "info:"}));
    std::vector<int> values;
    for (std::string value; box >> value;) values.push_back(std::stoi(value));
    return values;
}

/// A graphics object of square extent in page units, placed at (at, at), that draws the orders.
std::string graphicsObject(int extent, int at, const std::string& orders) {
    return enclosed(FieldId::BeginGraphicsObject, "G1",
                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(extent, at, at)) +
                        field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(extent)) +
                        field(FieldId::GraphicsData, orders));
}

/// Converts the PDF by each road at our resolution and compares every picture with poppler's rendering.
void expectLikeRendering(const std::string& pdf, const std::vector<std::vector<std::string>>& roads, int inkedAtLeast) {
    Converter reference;
    const std::string rendered = reference.dir / "reference";
    outputOf({"pdftoppm", "-gray", "-r", std::to_string(kDotsPerInch), "-singlefile",
              reference.dir.write("page.pdf", pdf), rendered});
    const GreyPage expected(readFile(rendered + ".pgm"));

    for (const std::vector<std::string>& road : roads) {
        SCOPED_TRACE(road.front());
        Converter converter;
        std::vector<std::string> options = road;
        options.push_back("-pr:" + std::to_string(kDotsPerInch));
        const ProcessResult result = converter.convert(pdf, options, "page.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        const GreyPage actual = pictureOf(converter, road.front());
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        const Likeness likeness = compare(expected, actual);
        EXPECT_GT(likeness.inked, inkedAtLeast);
        EXPECT_LE(likeness.unlike, likeness.inked / 50) << "of " << likeness.inked << " squares with ink";
    }
}

/// Converts the PDF by each road at our resolution and compares the box of its ink with that of poppler's rendering,
/// side by side within the tolerance in pixels.
void expectInkBoxLikeRendering(const std::string& pdf, const std::vector<std::vector<std::string>>& roads,
                               int tolerance) {
    Converter reference;
    const std::string rendered = reference.dir / "reference";
    outputOf({"pdftoppm", "-gray", "-r", std::to_string(kDotsPerInch), "-singlefile",
              reference.dir.write("page.pdf", pdf), rendered});
    const std::vector<int> expected = inkBoxOf(rendered + ".pgm");
    ASSERT_EQ(expected.size(), 4U);
    for (std::vector<std::string> road : roads) {
        SCOPED_TRACE(road.back());
        road.push_back("-pr:" + std::to_string(kDotsPerInch));
        Converter converter;
        const ProcessResult result = converter.convert(pdf, road, "page.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        const std::vector<int> drawn = inkBoxOf(converter.onlyOutput());
        ASSERT_EQ(drawn.size(), 4U);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(drawn[i], expected[i], tolerance) << i;
    }
}

TEST(RasterPaths, PageImagesOfAPdfPageFillItsPathsAndDrawItsCurvesAndDashesAtTheirWidth) {
    expectLikeRendering(PdfText::letterPage("", kShapes).text(),
                        {{"-TIFF:G4"}, {"-TIFF:LZW"}, {"-TIFF:PACK"}, {"-PNG"}, {"-JPEG"}, {"-GIF"}}, 500);
}

// Dotted lines as office programs write them: dashes of no length whose round ends make the dots, along an axis and
// at a slant, and a pattern of odd length; as drawing programs write them, dashes a little longer than none; and
// short dashes with square ends. Each line keeps about the ink of its dots on every road, though the dots are drawn
// square.
TEST(RasterPaths, DottedLinesOfDashesWithoutLengthKeepTheirDots) {
    const std::string pdf = PdfText::letterPage("",
                                                "0 g 6 w 1 J [0 12] 0 d 100 600 m 500 600 l S [0 15] 0 d 100 400 m "
                                                "400 550 l S [0 10 5] 0 d 100 200 m 500 200 l S [0.5 12] 0 d 100 700 "
                                                "m 500 700 l S 2 J [3 12] 0 d 100 100 m 500 100 l S")
                                .text();
    // The rows of pixels in which each line lies.
    constexpr std::pair<int, int> kBands[] = {{250, 285}, {310, 550}, {805, 840}, {110, 145}, {945, 980}};
    const auto inkOf = [](const GreyPage& page, std::pair<int, int> rows) {
        int ink = 0;
        for (int y = rows.first; y < rows.second; ++y) {
            for (int x = 0; x < page.width(); ++x) ink += page.isInk(x, y);
        }
        return ink;
    };
    Converter reference;
    const GreyPage expected = renderingOf(reference, reference.dir.write("page.pdf", pdf));
    for (const char* road : {"-PDF", "-PNG", "-TIFF:G4", "-AFP"}) {
        SCOPED_TRACE(road);
        Converter converter;
        const ProcessResult result = converter.convert(pdf, {road, "-pr:" + std::to_string(kDotsPerInch)}, "page.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        const GreyPage actual = pictureOf(converter, road);
        for (const auto& band : kBands) {
            const int wanted = inkOf(expected, band), found = inkOf(actual, band);
            ASSERT_GT(wanted, 500);
            EXPECT_GT(found, wanted * 0.8) << "rows from " << band.first;
            EXPECT_LT(found, wanted * 1.6) << "rows from " << band.first;
        }
    }
}

TEST(RasterPaths, APdfPageWithAClipOrAShadingIsDrawnWholeInPageImages) {
    // A black square of which a triangle shows, and a gradient from black to white cut to a rectangle.
    PdfText pdf = PdfText::letterPage(
        "/Shading << /Sh1 5 0 R >>",
        "q 100 500 m 300 500 l 200 700 l h W n 0 g 50 450 300 300 re f Q q 350 450 200 250 re W n /Sh1 sh Q");
    pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [350 0 550 0] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [0] /C1 [1] /N 1 >> /Extend [true true] >>");
    // Grey is only like itself in pictures of grey.
    expectLikeRendering(pdf.text(), {{"-TIFF:LZW"}, {"-TIFF:JPG"}, {"-PNG"}, {"-JPEG"}, {"-GIF"}}, 200);
}

// A rectangular clip with content that reaches beyond it: as the clip operator may stand before its path or after
// it, with either fill rule, over a fill or a wide stroke. Only what lies inside the clip may ink a page image.
TEST(RasterPaths, ContentReachingBeyondARectangularClipIsCutToItOnEveryRoad) {
    const std::string clip = "100 300 m 500 300 l 500 600 l 100 600 l h";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"clip before its path", "W " + clip + " n 0 g 50 250 500 400 re f"},
        {"even-odd clip before its path", "W* " + clip + " n 0 g 50 250 500 400 re f"},
        {"clip after its path", "q " + clip + " W n 0 g 50 250 500 400 re f Q"},
        {"clip before its path, stroked", "W " + clip + " n 0 G 40 w 50 250 m 550 650 l 50 650 l S"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectLikeRendering(PdfText::letterPage("", test.content).text(), {{"-TIFF:G4"}, {"-PNG"}, {"-PDF"}, {"-AFP"}},
                            150);
    }
}

TEST(RasterPaths, ASoftMaskedImageShowsWhatLiesBeneathItsClearPixels) {
    // A black square and a small one, and over both an image of which only the middle is opaque.
    const std::string clearRim = std::string(2 * 8, '\0');
    const std::string row = std::string(2, '\0') + std::string(4, '\xff') + std::string(2, '\0');
    PdfText pdf = PdfText::letterPage("/XObject << /Im1 5 0 R >>",
                                      "0 g 100 400 200 200 re f 330 560 20 20 re f q 200 0 0 300 200 300 cm /Im1 Do Q");
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
        "/SMask 6 0 R",
        std::string(8 * 8 * 3, '\0'));
    pdf.addStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  clearRim + row + row + row + row + clearRim);
    expectLikeRendering(pdf.text(), {{"-TIFF:G4"}, {"-PNG"}, {"-JPEG"}, {"-GIF"}, {"-PDF"}, {"-AFP"}}, 1000);
}

// A Type 3 font whose glyphs are image masks of one pixel to a unit of glyph space, as bitmap fonts of TeX are
// written, drawn at a size other than one point: each glyph takes the size that the font matrix and the size give it,
// not a pixel of the page for each pixel of the mask.
TEST(RasterPaths, TheBitmapGlyphsOfAType3FontTakeTheSizeOfTheText) {
    PdfText pdf = PdfText::letterPage("/Font << /T3 5 0 R >>", "BT /T3 24 Tf 72 600 Td (AAAA) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 12] /FontMatrix [0.1 0 0 0.1 0 0] /CharProcs << /A 6 0 R >> "
        "/Encoding << /Type /Encoding /Differences [65 /A] >> /FirstChar 65 /LastChar 65 /Widths [12] >>");
    pdf.addStream("", "12 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm BI /IM true /W 10 /H 12 /BPC 1 ID " +
                          std::string(2 * 12, '\0') + " EI Q");
    expectLikeRendering(pdf.text(), {{"-TIFF:G4"}, {"-PNG"}}, 100);
}

// A Type 3 font whose glyphs are filled paths, as browsers write the glyphs of fonts that they cannot embed (CJK and
// colour fonts): page images have no bitmap to draw such a glyph from, so the page is drawn whole, glyphs and all.
TEST(RasterPaths, TheGlyphsOfAType3FontDrawnWithPathsAreDrawnInPageImages) {
    PdfText pdf =
        PdfText::letterPage("/Font << /T3 5 0 R >>", "BT /T3 36 Tf 72 600 Td (ABAB) Tj ET 0 g 72 400 100 20 re f");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /A "
        "6 0 R /B 7 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] >> /FirstChar 65 /LastChar 66 "
        "/Widths [1000 1000] >>");
    pdf.addStream("", "1000 0 0 0 800 800 d1 0 0 800 800 re f");
    pdf.addStream("", "1000 0 0 0 800 800 d1 400 0 m 800 800 l 0 800 l h f");
    expectLikeRendering(pdf.text(), {{"-TIFF:G4"}, {"-TIFF:LZW"}, {"-PNG"}, {"-JPEG"}, {"-GIF"}}, 100);
}

// Bitmap glyphs of a Type 3 font, shaped so that a mirror or a shift shows and reaching below the baseline, set under
// text matrices that mirror glyph space: each glyph lies on the side of the baseline and faces the way the matrix
// puts it, as lists drawn by figure programs set their bullets.
TEST(RasterPaths, TheBitmapGlyphsOfAType3FontAreMirroredAndPlacedAsTheTextMatrixSays) {
    // A column on the left of the top half and the whole bottom half.
    std::string mask;
    for (int row = 0; row < 12; ++row) mask += row < 6 ? std::string("\x0f\xff", 2) : std::string(2, '\0');
    for (const char* matrix :
         {"1 0 0 1 150 600", "1 0 0 -1 150 600", "-1 0 0 1 450 500", "0 1 1 0 300 300", "0 -1 -1 0 300 400"}) {
        SCOPED_TRACE(matrix);
        PdfText pdf = PdfText::letterPage("/Font << /T3 5 0 R >>",
                                          "BT /T3 24 Tf " + std::string(matrix) + " Tm <00000000> Tj ET");
        pdf.add(
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 -4 10 8] /FontMatrix [0.1 0 0 0.1 0 0] /CharProcs << /a0 6 0 "
            "R >> /Encoding << /Type /Encoding /Differences [0 /a0] >> /FirstChar 0 /LastChar 0 /Widths [12] >>");
        pdf.addStream("", "12 0 0 -4 10 8 d1 q 10 0 0 12 0 -4 cm BI /IM true /W 10 /H 12 /BPC 1 ID " + mask + " EI Q");
        expectLikeRendering(pdf.text(), {{"-TIFF:G4"}, {"-PNG"}, {"-GIF"}}, 60);
    }
}

// Text of a standard font under text matrices that mirror it across its baseline, along it, or turn it half round,
// as producers write it beneath a page matrix that flips the page: each run faces the way the matrix puts it. Page
// images draw the font from another file than poppler does, so there the run's ink is judged by where it lies.
TEST(RasterPaths, TextUnderAMirroringTextMatrixIsDrawnMirrored) {
    for (const char* matrix : {"1 0 0 -1 100 500", "-1 0 0 1 400 500", "-1 0 0 -1 400 500", "1 0 0 1 100 500"}) {
        SCOPED_TRACE(matrix);
        const std::string pdf =
            PdfText::letterPage("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
                                "BT /F1 72 Tf " + std::string(matrix) + " Tm (FLPJ) Tj ET")
                .text();
        expectLikeRendering(pdf, {{"-PDF"}}, 40);
        expectInkBoxLikeRendering(pdf, {{"-PNG"}, {"-TIFF:G4"}, {"-PNG", "-nco"}}, 6);
    }
}

// A Type 3 font whose space draws nothing, and a font that gives each drawn glyph no advance and moves the pen with
// codes of its own that draw nothing, as figure programs write the text of their figures: the pen moves on over
// every code, drawn or not, so that the glyphs after it do not pile up.
TEST(RasterPaths, TheCodesOfAType3FontThatDrawNothingStillMoveThePen) {
    for (const char* advances : {"12 30", "0 30"}) {
        SCOPED_TRACE(advances);
        const std::string glyphAdvance = std::string(advances).substr(0, std::string(advances).find(' '));
        PdfText pdf = PdfText::letterPage("/Font << /T3 5 0 R >>", "BT /T3 24 Tf 100 600 Td <0001000100010001> Tj ET");
        pdf.add(
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 12] /FontMatrix [0.1 0 0 0.1 0 0] /CharProcs << /a0 6 0 "
            "R "
            "/a1 7 0 R >> /Encoding << /Type /Encoding /Differences [0 /a0 /a1] >> /FirstChar 0 /LastChar 1 /Widths [" +
            std::string(advances) + "] >>");
        pdf.addStream("", glyphAdvance + " 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm BI /IM true /W 10 /H 12 /BPC 1 ID " +
                              std::string(2 * 12, '\0') + " EI Q");
        pdf.addStream("", "30 0 d0");
        expectLikeRendering(pdf.text(), {{"-TIFF:G4"}, {"-PNG"}}, 60);
    }
}

// Rules a fifth of a point thick, each a little further off the grid of pixels than the one before, filled as the
// figures of one path as a spreadsheet draws the lines of its table: every one is drawn, whether or not it covers
// the centre of a pixel.
TEST(RasterPaths, RulesThinnerThanAPixelAreDrawnInPageImages) {
    constexpr double kPixelsPerPoint = kDotsPerInch / 72.0, kPageHeight = 792;
    constexpr int kRules = 10;
    const auto along = [](int i) { return 100 + 30 * i + 0.1 * i; };
    const auto up = [](int i) { return 600 + 10 * i + 0.1 * i; };
    const auto figure = [](double left, double bottom, double right, double top) {
        const std::string l = std::to_string(left), b = std::to_string(bottom), r = std::to_string(right),
                          t = std::to_string(top);
        return l + " " + b + " m " + r + " " + b + " l " + r + " " + t + " l " + l + " " + t + " l h ";
    };
    std::string upright, level;
    for (int i = 0; i < kRules; ++i) {
        upright += figure(along(i), 300, along(i) + 0.2, 500);
        level += figure(100, up(i), 500, up(i) + 0.2);
    }
    const std::string content = "0 g " + upright + "f " + level + "f";
    const auto inkNear = [](const GreyPage& page, int x, int y, bool acrossX) {
        for (int d = -2; d <= 2; ++d) {
            if (page.isInk(acrossX ? x + d : x, acrossX ? y : y + d)) return true;
        }
        return false;
    };
    for (const char* road : {"-TIFF:G4", "-TIFF:LZW", "-PNG", "-GIF"}) {
        SCOPED_TRACE(road);
        Converter converter;
        const ProcessResult result = converter.convert(PdfText::letterPage("", content).text(),
                                                       {road, "-pr:" + std::to_string(kDotsPerInch)}, "page.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        const GreyPage page = greyPictureOf(converter.onlyOutput());
        for (int i = 0; i < kRules; ++i) {
            SCOPED_TRACE(i);
            const int middleRow = static_cast<int>((kPageHeight - 400) * kPixelsPerPoint);
            EXPECT_TRUE(inkNear(page, static_cast<int>(along(i) * kPixelsPerPoint), middleRow, true));
            const int middleColumn = static_cast<int>(300 * kPixelsPerPoint);
            EXPECT_TRUE(inkNear(page, middleColumn, static_cast<int>((kPageHeight - up(i)) * kPixelsPerPoint), false));
        }
    }
}

// A wide curve of a graphics object is as wide all round as its line width says: a ring of a tenth of an inch about a
// circle of two thirds of an inch, whole and smooth, drawn as a whole arc, a partial arc that turns once and a box
// rounded into a circle.
TEST(RasterPaths, AWideCurveIsAsWideAllRound) {
    constexpr int kCentre = 720, kRadius = 160, kHalfWidth = 12;  // pixels at 240 dpi, as page units are
    const auto s16 = [](int value) { return u16(value & 0xFFFF); };
    // P and Q stretch the unit circle along x and y; R and S would shear it.
    const std::string parameters = hex("22 08") + s16(kRadius) + s16(kRadius) + s16(0) + s16(0);
    const std::string wide = hex("19 0A");  // ten times the standard line width of a hundredth of an inch
    const std::string centre = s16(240) + s16(240);
    struct Case {
        const char* kind;
        std::string orders;
    };
    const Case cases[] = {
        {"full arc", parameters + hex("C7 06") + centre + hex("01 00")},
        {"partial arc",
         parameters + hex("E3 12") + s16(240 + kRadius) + s16(240) + centre + hex("01 00") + u32(0) + u32(360 << 16)},
        // A box whose corners are rounded by half its side.
        {"rounded box", hex("C0 0E 0000") + s16(240 - kRadius) + s16(240 + kRadius) + s16(240 + kRadius) +
                            s16(240 - kRadius) + s16(kRadius) + s16(kRadius)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string graphics = graphicsObject(480, 480, wide + c.orders);
        Converter converter;
        const ProcessResult result =
            converter.convert(afp::document(afp::page("P1", graphics)), {"-PNG", "-c", "-pr:240"});
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        const GreyPage page = greyPictureOf(converter.onlyOutput());
        int thin = 0, spilt = 0;
        for (int degrees = 0; degrees < 360; degrees += 3) {
            const double angle = degrees * std::numbers::pi / 180;
            const auto at = [&](int radius) {
                return page.isInk(kCentre + static_cast<int>(std::lround(radius * std::cos(angle))),
                                  kCentre + static_cast<int>(std::lround(radius * std::sin(angle))));
            };
            for (const int radius : {kRadius - kHalfWidth + 3, kRadius, kRadius + kHalfWidth - 3}) thin += !at(radius);
            for (const int radius : {kRadius - kHalfWidth - 4, kRadius + kHalfWidth + 4}) spilt += at(radius);
        }
        EXPECT_EQ(thin, 0);
        EXPECT_EQ(spilt, 0);
    }
}

// Wide slanted lines and a wide curve of a graphics object are drawn as PDF output draws them: a line ends square to
// its own direction, steep or flat, not cut along the axis its pixels run on, and a curve's edges stay smooth where
// the short lines it is drawn with turn.
TEST(RasterPaths, WideSlantedLinesAndCurvesOfGraphicsAreDrawnAsPdfOutputDrawsThem) {
    const auto s16 = [](int value) { return u16(value & 0xFFFF); };
    const std::string wide = hex("19 28");  // forty times the standard line width of a hundredth of an inch
    const auto line = [&](int x, int y) { return hex("C1 08") + s16(60) + s16(60) + s16(x) + s16(y); };
    struct Case {
        const char* kind;
        std::string orders;
        int unlikePerCent;  // the round ends of a curve differ a little from the square ones of PDF output
    };
    const Case cases[] = {
        {"line down", line(900, 700), 1},
        {"steep line", line(300, 900), 1},
        {"flat line", line(900, 200), 1},
        {"fillet",
         hex("C5 10") + s16(60) + s16(600) + s16(300) + s16(1100) + s16(700) + s16(100) + s16(1100) + s16(600), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string afp = afp::document(afp::page("P1", graphicsObject(1200, 240, wide + c.orders)));
        Converter pdf;
        ASSERT_EQ(pdf.convert(afp, {"-PDF"}, "page.afp").status, 0);
        const GreyPage expected = renderingOf(pdf, pdf.onlyOutput());
        Converter converter;
        const ProcessResult result =
            converter.convert(afp, {"-PNG", "-pr:" + std::to_string(kDotsPerInch)}, "page.afp");
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        // Ends cut along an axis differ from square ones by a corner on each side of each end.
        const Likeness likeness = compare(expected, greyPictureOf(converter.onlyOutput()));
        EXPECT_GT(likeness.inked, 400);
        EXPECT_LE(likeness.unlike, likeness.inked * c.unlikePerCent / 100)
            << "of " << likeness.inked << " squares with ink";
    }
}

// Text of a PDF page that runs at an angle other than a right one is drawn at that angle, its characters placed along
// it, whether the font places them or the spacing of the text does.
TEST(RasterPaths, TextOfAPdfPageAtAnAngleRunsAlongThatAngle) {
    for (const char* spacing : {"0 Tc", "3 Tc"}) {
        SCOPED_TRACE(spacing);
        const std::string pdf =
            PdfText::letterPage(
                "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
                std::string("BT /F1 40 Tf ") + spacing + " 0.866 0.5 -0.5 0.866 100 300 Tm (IIIIIIIIIIII) Tj ET")
                .text();
        expectInkBoxLikeRendering(pdf, {{"-PNG"}}, 5);
    }
}

// A text matrix or a horizontal scale that makes the glyphs wider or narrower than they are high draws them so in page
// images, their advances with them, as PDF output and other readers draw them.
TEST(RasterPaths, TextStretchedOrNarrowedAlongItsBaselineIsDrawnSo) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"wide matrix", "BT /F1 1 Tf 20 0 0 10 60 500 Tm (Wide words) Tj ET"},
        {"narrow matrix", "BT /F1 1 Tf 10 0 0 20 60 500 Tm (Tall words) Tj ET"},
        {"horizontal scale", "BT /F1 10 Tf 2 0 0 1 60 500 Tm 200 Tz (Scaled words) Tj ET"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const std::string pdf =
            PdfText::letterPage("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>", text).text();
        expectInkBoxLikeRendering(pdf, {{"-PNG"}}, 4);
    }
}

}  // namespace
}  // namespace test
