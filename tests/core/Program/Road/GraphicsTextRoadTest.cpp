// Character strings of graphics objects through the outputs that read their extent.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

namespace test {
namespace {

/// A page whose graphics object labels two bars of a chart, "Jan" and "Feb" an inch apart, one letter to a string as
/// a producer of charts sets them: each letter where the one before it ends at the advances of 8-point Helvetica. The
/// font, a raster character set named for its size, is not at hand, so the letters are measured in a font file like it.
std::string labelsOfAChart() {
    constexpr double kUnitsPerEm = 240 * 8 / 72.0;
    const std::vector<std::pair<char, int>> advances = {{'J', 500}, {'a', 556}, {'n', 556},
                                                        {'F', 611}, {'e', 556}, {'b', 556}};
    std::string orders = u8(0x38) + u8(1);
    double x = 20;
    for (const auto& [letter, advance] : advances) {
        if (letter == 'F') x = 260;
        const std::string data = number(std::lround(x), 2) + number(100, 2) + ebcdic(std::string(1, letter));
        orders += u8(0xC3) + u8(data.size()) + data;
        x += advance * kUnitsPerEm / 1000;
    }
    const std::string graphics = enclosed(
        FieldId::BeginGraphicsObject, "G1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(480, 240, 240)) +
            field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(480)) + field(FieldId::GraphicsData, orders));
    const std::string page = enclosed(
        FieldId::BeginPage, "P1", afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20080")) + graphics);
    return afp::document(page);
}

// Each letter has the extent it covers on the page, so the letters of a label read as its word, and labels apart
// stay apart.
TEST(GraphicsTextRoad, LettersSetOneByOneInAGraphicsObjectReadAsTheirWords) {
    const Converter converter;
    const ProcessResult result = converter.convert(labelsOfAChart(), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(spansOf(readFile(converter.outputPath("input.html"))), testing::ElementsAre("Jan", "Feb"));
}

/// A page with a graphics object of five inches square an inch from its top left corner, that draws the orders.
std::string pageOfGraphics(const std::string& orders) {
    const std::string graphics = enclosed(
        FieldId::BeginGraphicsObject, "G1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(1200, 240, 240)) +
            field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(1200)) + field(FieldId::GraphicsData, orders));
    return afp::document(afp::page("P1", graphics));
}

/// A page whose graphics object sets one letter at each quarter turn of the character angle, an inch apart.
std::string lettersAtEachQuarterTurn() {
    const std::vector<std::pair<int, int>> directions = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::string orders = u8(0x38) + u8(1);
    for (size_t i = 0; i < directions.size(); ++i) {
        const auto [x, y] = directions[i];
        orders += hex("34 04") + number(x, 2) + number(y, 2);
        const std::string data = number(120 + static_cast<int>(i) * 240, 2) + number(240, 2) + ebcdic("F");
        orders += u8(0xC3) + u8(data.size()) + data;
    }
    return pageOfGraphics(orders);
}

// Each letter stands upright on its turned baseline in PDF output as in page images: none is flattened to nothing or
// mirrored where it should be turned.
TEST(GraphicsTextRoad, LettersTurnedByTheCharacterAngleAreDrawnInPdfOutputAsInPageImages) {
    const std::string afp = lettersAtEachQuarterTurn();
    Converter pdf;
    ASSERT_EQ(pdf.convert(afp, {"-PDF"}).status, 0);
    const GreyPage rendered(outputOf({"pdftoppm", "-gray", "-r", "240", "-singlefile", pdf.onlyOutput()}));
    Converter png;
    ASSERT_EQ(png.convert(afp, {"-PNG", "-pr:240"}).status, 0);
    const GreyPage drawn = greyPictureOf(png.onlyOutput());
    // Set in the middle of an inch each, the letters have a column of squares of an inch each.
    for (int letter = 0; letter < 4; ++letter) {
        SCOPED_TRACE(letter);
        const auto inInch = [&](const std::set<std::pair<int, int>>& squares) {
            return std::ranges::count_if(squares, [&](auto square) { return square.first == 1 + letter; });
        };
        EXPECT_GT(inInch(inkedSquares(rendered, 240)), 0);
    }
    EXPECT_LE(differingSquares(rendered, drawn), 4);
}

/// A page whose graphics object sets one string of letters along the direction (x, y) of the character angle.
std::string lettersAlong(int x, int y) {
    const std::string data = number(300, 2) + number(300, 2) + ebcdic("FFFFFFFFFF");
    const std::string orders =
        u8(0x38) + u8(1) + hex("34 04") + number(x, 2) + number(y, 2) + u8(0xC3) + u8(data.size()) + data;
    return pageOfGraphics(orders);
}

// Letters set along a curve each take the angle of their own vector, off the axes too, in PDF output as in page
// images, rather than all run straight.
TEST(GraphicsTextRoad, LettersAtAnAngleOffTheAxesRunAlongIt) {
    const struct {
        int x, y;
        double rise;  ///< The height of the string's ink to its width.
    } cases[] = {{1, 1, 1}, {2, -1, 0.5}, {-1, 3, 3}};
    for (const auto& [x, y, rise] : cases) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const std::string afp = lettersAlong(x, y);
        Converter pdf;
        ASSERT_EQ(pdf.convert(afp, {"-PDF"}).status, 0);
        const std::string rendered = pdf.dir / "rendered";
        outputOf({"pdftoppm", "-gray", "-r", "240", "-singlefile", pdf.onlyOutput(), rendered});
        Converter png;
        ASSERT_EQ(png.convert(afp, {"-PNG", "-pr:240"}).status, 0);
        for (const std::string& picture : {rendered + ".pgm", png.onlyOutput()}) {
            std::istringstream box(
                outputOf({"convert", picture, "-threshold", "50%", "-negate", "-format", "%w %h", "-trim", "info:"}));
            double width = 0, height = 0;
            box >> width >> height;
            ASSERT_GT(width, 0) << picture;
            // The glyphs' own height stands out of the line at a slant and widens it.
            EXPECT_NEAR(height / width, rise, rise * 0.35) << picture;
        }
        const GreyPage drawn = greyPictureOf(png.onlyOutput());
        EXPECT_LE(differingSquares(GreyPage(readFile(rendered + ".pgm")), drawn), inkedSquares(drawn).size() / 5);
    }
}

}  // namespace
}  // namespace test
