// The fill patterns of GOCA areas through PDF output and page images.

#include <gmock/gmock.h>

#include <bit>
#include <string>
#include <vector>

#include "core/Builder/woxPatternTiles.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"

namespace test {
namespace {

constexpr int kSymbols = 14;
/// The side of each filled square, and its place in a row of five, in units and pixels alike.
constexpr int kSide = 96, kPitch = 120;

/// A graphics object the size of the page whose areas, one for each pattern from the densest dots to the last
/// diagonal lines, fill squares of the page's default black.
std::string patternedSquares() {
    std::string orders;
    for (int symbol = 1; symbol <= kSymbols; ++symbol) {
        const int left = (symbol - 1) % 5 * kPitch, top = (symbol - 1) / 5 * kPitch;
        const int bottom = 1984 - top - kSide;  // the window's y goes up
        const std::string box = hex("C0 0A 20 00") + u16(left) + u16(bottom) + u16(left + kSide) + u16(bottom + kSide);
        orders += hex("28") + u8(symbol) + hex("68 00") + box + hex("60 00");
    }
    const std::string graphics = enclosed(
        FieldId::BeginGraphicsObject, "G1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(1984, 0, 0)) +
            field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(1984)) + field(FieldId::GraphicsData, orders));
    return afp::document(afp::page("P1", graphics));
}

/// The share of inked pixels inside each square, a margin in from its edges, where the tiles repeat whole.
std::vector<double> inkShares(const GreyPage& page) {
    constexpr int kMargin = 8;
    std::vector<double> shares;
    for (int symbol = 1; symbol <= kSymbols; ++symbol) {
        const int left = (symbol - 1) % 5 * kPitch, top = (symbol - 1) / 5 * kPitch;
        int inked = 0, all = 0;
        for (int y = top + kMargin; y < top + kSide - kMargin; ++y) {
            for (int x = left + kMargin; x < left + kSide - kMargin; ++x, ++all) inked += page.isInk(x, y);
        }
        shares.push_back(static_cast<double>(inked) / all);
    }
    return shares;
}

// Each pattern inks its share of the square and leaves the rest to what lies beneath, in PDF output as in page images,
// rather than cover the square in solid black.
TEST(PatternFillRoad, AreasAreFilledThroughTheirPatternInPdfOutputAndPageImages) {
    const std::string afp = patternedSquares();
    for (const char* road : {"-PDF", "-PNG", "-TIFF"}) {
        SCOPED_TRACE(road);
        Converter converter;
        const ProcessResult result = converter.convert(afp, {road, "-pr:240"});
        ASSERT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        // MuPDF draws a tiling pattern whole, where poppler leaves seams between its cells.
        const GreyPage picture = std::string(road) == "-PDF"
                                     ? GreyPage(outputOf({"mutool", "draw", "-q", "-r", "240", "-A", "0", "-c", "gray",
                                                          "-F", "pgm", "-o", "-", converter.onlyOutput()}))
                                     : greyPictureOf(converter.onlyOutput() + "[0]");
        const std::vector<double> shares = inkShares(picture);
        for (int symbol = 1; symbol <= kSymbols; ++symbol) {
            const woxPatternTile tile = patternTileOf(static_cast<PatternSymbolType>(symbol)).value();
            int dots = 0;
            for (const uint8_t row : tile) dots += std::popcount(row);
            EXPECT_NEAR(shares[symbol - 1], dots / 64.0, 0.02) << "pattern " << symbol;
            EXPECT_LT(shares[symbol - 1], 0.9) << "pattern " << symbol;
        }
    }
}

}  // namespace
}  // namespace test
