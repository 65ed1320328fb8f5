#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

// The strokes of PDF pages in AFP: how many graphics objects hold them, and how they look read back to PDF.

namespace {

using namespace test;

/// A stroke from (x0, y) to (x1, y) within a clip of its own, as form producers write the frames of table cells; a
/// clip keeps the stroke from becoming a rule of the text.
std::string clippedStroke(int x0, int x1, int y, std::string_view settings = "") {
    const std::string box = std::to_string(x0) + " " + std::to_string(y - 5) + " " + std::to_string(x1 - x0) + " 10 re";
    return "q " + box + " W n " + std::string(settings) + " " + std::to_string(x0) + " " + std::to_string(y) + " m " +
           std::to_string(x1) + " " + std::to_string(y) + " l S Q ";
}

std::string helveticaPage(std::string_view content) {
    return PdfText::helveticaLetterPage("F1", content).text();
}

struct Written {
    size_t graphicsObjects = 0;
    std::string pdf;  ///< the print file read back to PDF
};

Written throughAFP(Converter& converter, Converter& reader, const std::string& input) {
    const ProcessResult result = converter.convert(input, {"-AFP", "-c"}, "strokes.pdf");
    EXPECT_EQ(result.status, 0) << result.err;
    const auto fields = walkAfp(readFile(converter.onlyOutput()));
    Written written;
    written.graphicsObjects =
        static_cast<size_t>(std::ranges::count(fields, FieldId::BeginGraphicsObject, &WalkedField::id));
    EXPECT_EQ(reader.run({"-PDF", "-c", converter.onlyOutput()}).status, 0);
    written.pdf = reader.onlyOutput();
    return written;
}

/// The page drawn in grey at 72 dots per inch: one byte a point, rows from the top.
struct GreyPage {
    explicit GreyPage(const std::string& pdf) {
        const std::string pgm = outputOf({"pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", pdf});
        // "P5", the width, the height and 255, each followed by one blank.
        std::istringstream header(pgm);
        std::string magic;
        header >> magic >> width >> height;
        size_t start = 0;
        for (int field = 0; field < 4; ++field) start = pgm.find_first_of(" \n", start) + 1;
        pixels = pgm.substr(start);
    }
    /// The grey of the point whose lower left corner is (x, y), y points above the bottom of the page.
    int at(int x, int y) const {
        return static_cast<unsigned char>(pixels.at(static_cast<size_t>((height - 1 - y) * width + x)));
    }
    /// Of the points from x0 to x1, those that are darker than the paper within a point of the height y: where a
    /// stroke of that height lands, as its conversions round it.
    int inkedAlong(int x0, int x1, int y) const {
        int inked = 0;
        for (int x = x0; x < x1; ++x) inked += std::min({at(x, y - 1), at(x, y), at(x, y + 1)}) < 200;
        return inked;
    }
    /// The darkest grey within a point of the height y at x.
    int darkestNear(int x, int y) const { return std::min({at(x, y - 1), at(x, y), at(x, y + 1)}); }
    int width = 0;
    int height = 0;
    std::string pixels;
};

TEST(AFPGraphics, StrokesShareAGraphicsObjectWhereDrawingThemBeneathTheTextBetweenLeavesThePageAsItIs) {
    const std::string aside = "BT /F1 12 Tf 100 500 Td (Aside) Tj ET ";
    const std::string across = "BT /F1 12 Tf 150 686 Td (Across) Tj ET ";
    const struct {
        const char* name;
        std::string content;
        size_t objects;
    } cases[] = {
        {"the four sides of a cell",
         clippedStroke(100, 300, 700) + clippedStroke(100, 300, 690) + clippedStroke(100, 300, 680) +
             clippedStroke(100, 300, 670),
         1},
        {"in other colours and widths",
         clippedStroke(100, 300, 700, "1 0 0 RG 2 w") + clippedStroke(100, 300, 690, "0 0 1 RG 1 w") +
             clippedStroke(100, 300, 680, "0 0 1 RG 1 w"),
         1},
        {"a text aside", clippedStroke(100, 300, 700) + aside + clippedStroke(100, 300, 690), 1},
        {"a text that the next stroke crosses", clippedStroke(100, 300, 700) + across + clippedStroke(100, 300, 690),
         2},
        // A graphics object begins with the default width, which no order of an object that set one gives back.
        {"a hairline after a wide one", clippedStroke(100, 300, 700, "2 w") + clippedStroke(100, 300, 690, "0 w"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Converter converter, reader;
        const Written written = throughAFP(converter, reader, helveticaPage(c.content));
        EXPECT_EQ(written.graphicsObjects, c.objects);
        EXPECT_GT(GreyPage(written.pdf).inkedAlong(100, 300, 690), 190) << "the second stroke is drawn";
    }
}

TEST(AFPGraphics, AStrokeOverAnEarlierTextStaysOverIt) {
    // A white stroke cuts through black letters drawn before it, after a stroke that opened a graphics object.
    const std::string content = clippedStroke(100, 300, 750) + "BT /F1 40 Tf 100 675 Td (HHHHHH) Tj ET " +
                                clippedStroke(100, 300, 698, "1 G 2 w");
    Converter converter, reader;
    const Written written = throughAFP(converter, reader, helveticaPage(content));
    const GreyPage page(written.pdf);
    int white = 0;
    for (int x = 105; x < 235; ++x) white += page.at(x, 698) > 200;  // through the stems, above the bars
    EXPECT_GT(white, 120) << "the letters show through the stroke drawn over them";
}

TEST(AFPGraphics, AStrokeThatSharesAGraphicsObjectIsDrawnInItsOwnColourAndSolidAfterADashedOne) {
    // The dashed stroke ends within a gap, and the red one is followed by one in the default black.
    const std::string content = clippedStroke(100, 300, 700, "[10 10] 0 d") + clippedStroke(100, 300, 680) +
                                clippedStroke(100, 300, 660, "1 0 0 RG") + clippedStroke(100, 300, 640, "0 G");
    Converter converter, reader;
    const Written written = throughAFP(converter, reader, helveticaPage(content));
    EXPECT_EQ(written.graphicsObjects, 1u);
    const GreyPage page(written.pdf);
    EXPECT_LT(page.inkedAlong(100, 300, 700), 120) << "the dashed stroke is dashed";
    EXPECT_GT(page.inkedAlong(100, 300, 680), 190) << "the stroke after it is solid";
    EXPECT_GT(page.darkestNear(200, 660), page.darkestNear(200, 640) + 40)
        << "red is drawn lighter in grey than the black after it";
}

}  // namespace
