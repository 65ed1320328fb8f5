// Dashed lines of PDF and AFP input through the PDF outputs, judged by pdftoppm's rendering without smoothing.

#include <gmock/gmock.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

using namespace test;

/// The options that ask for each PDF output.
const char* const kOutputs[] = {"-PDF", "-PDFA", "-PDFUA"};

/// A grey page with the measures of this test.
class Pixels : public test::GreyPage {
public:
    using GreyPage::GreyPage;

    /// Whether each pixel of a row, from `left` up to `right`, has ink.
    std::vector<bool> row(int y, int left, int right) const {
        std::vector<bool> ink;
        for (int x = left; x < right; ++x) ink.push_back(isInk(x, y));
        return ink;
    }
};

Pixels rendered(const std::string& pdf, int dpi) {
    return Pixels(outputOf({"pdftoppm", "-gray", "-aa", "no", "-aaVector", "no", "-r", std::to_string(dpi), pdf}));
}

/// The lengths of the runs of ink and of paper in turn, beginning with ink.
std::vector<int> runsOf(const std::vector<bool>& row) {
    std::vector<int> runs{0};
    bool ink = true;
    for (const bool pixel : row) {
        if (pixel != ink) {
            runs.push_back(0);
            ink = pixel;
        }
        ++runs.back();
    }
    return runs;
}

/// The page that the output of that option makes of the input, rendered.
Pixels converted(const std::string& input, const char* output, const char* inputName, int dpi) {
    const Converter converter;
    const ProcessResult result = converter.convert(input, {output}, inputName);
    EXPECT_EQ(result.status, 0) << result.out << result.err << converter.logs();
    return rendered(converter.onlyOutput(), dpi);
}

TEST(PDFDashes, PathsOfPDFInputKeepTheirDashPatternAndPhase) {
    // Twice the size in user space, so that the lengths and the phase must both be scaled to the page. The path
    // with a curve is one line across several segments, whose dashes run on over the corners; the solid path after
    // it is drawn solid again.
    const std::string drawing =
        "2 0 0 2 0 0 cm "
        "1 w [6 3] 2 d 20 130 m 180 130 l S "
        "[4 2 1 2] 5 d 20 100 m 180 100 l S "
        "1.5 w [5] 0 d 20 40 m 100 70 l 140 20 180 60 180 40 c S "
        "0.5 w [] 0 d 20 10 m 100 14 l 180 10 l S";
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R >>");
    pdf.addStream("", drawing);
    const TempDir dir;
    const Pixels expected = rendered(dir.write("dashes.pdf", pdf.text()), 72);

    for (const char* output : kOutputs) {
        SCOPED_TRACE(output);
        const Pixels seen = converted(pdf.text(), output, "dashes.pdf", 72);
        ASSERT_EQ(seen.width(), expected.width());
        ASSERT_EQ(seen.height(), expected.height());
        // Rounding may move an edge by a pixel, a lost pattern moves half of them.
        int differing = 0, ink = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                ink += expected.isInk(x, y);
                differing += expected.isInk(x, y) != seen.isInk(x, y);
            }
        }
        EXPECT_GT(ink, 1000);
        EXPECT_LT(differing, ink / 10);
        // The rows through the middle of the two straight lines show the same dashes.
        for (const int y : {300 - 260, 300 - 200}) {
            EXPECT_EQ(runsOf(seen.row(y, 40, 360)), runsOf(expected.row(y, 40, 360))) << "row " << y;
        }
    }
}

/// A graphics object over the top left of the page, of 240 units to the inch, with y from its top downward.
std::string gocaObject(const std::string& orders) {
    constexpr int kSize = 1800;
    const std::string window =
        hex("F6 12 50 00 00 00") + u16(2400) + u16(2400) + u16(2400) + u16(0) + u16(kSize) + u16(0) + u16(kSize);
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01 08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(kSize) + u24(kSize)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(0) + u24(0) + hex("0000 2D00 000000 000000 0000 2D00 00"));
    return enclosed(FieldId::BeginGraphicsObject, "G1",
                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                        field(FieldId::GraphicsDataDescriptor, window) + field(FieldId::GraphicsData, orders));
}

std::string point(int x, int y) {
    constexpr int kTop = 1800;
    return u16(x) + u16(kTop - y);
}
/// A line through the points, each (x, y).
std::string gocaLine(std::initializer_list<std::pair<int, int>> points) {
    std::string data;
    for (const auto& [x, y] : points) data += point(x, y);
    return u8(0xC1) + u8(data.size()) + data;
}
std::string gocaArea(uint8_t flags, const std::string& orders) {
    return u8(0x68) + u8(flags) + orders + hex("60 00");
}
constexpr uint8_t kBoundary = 0x40;
constexpr uint8_t kSetLineType = 0x18, kSetLineWidth = 0x19, kSetPatternSymbol = 0x28, kNoFill = 0x0F;

TEST(PDFDashes, GOCALineTypesAreDashedInLineWidthsWithADotOneWidthLong) {
    struct Case {
        int lineType;
        std::vector<int> widths;  ///< One period of dashes and gaps, in line widths; none for a solid line.
    };
    const std::vector<Case> cases = {
        {0, {}}, {1, {1, 1}}, {2, {3, 3}}, {3, {6, 4, 1, 3}}, {4, {1, 2, 1, 6}}, {5, {8, 3}}, {6, {6, 3, 1, 2, 1, 2}},
        {7, {}}, {8, {}},
    };
    // Each line type draws a line on its own at the left and the boundary of an area at the right. Four standard
    // widths of a hundredth of an inch are 9.6 pixels at 240 dpi, where a pixel is a page unit.
    constexpr double kWidth = 9.6;
    constexpr int kLength = 750, kLeft = 100, kRight = 950, kFirstRow = 100, kRowStep = 150;
    std::string orders = u8(kSetLineWidth) + u8(4) + u8(kSetPatternSymbol) + u8(kNoFill);
    int y = kFirstRow;
    for (const Case& c : cases) {
        orders += u8(kSetLineType) + u8(c.lineType) + gocaLine({{kLeft, y}, {kLeft + kLength, y}}) +
                  gocaArea(kBoundary, gocaLine({{kRight, y}, {kRight + kLength, y}}));
        y += kRowStep;
    }
    // Neither filled nor outlined, an area shows nothing.
    const int square = y;
    orders += gocaArea(0, gocaLine({{kLeft, square},
                                    {kLeft + 200, square},
                                    {kLeft + 200, square + 200},
                                    {kLeft, square + 200},
                                    {kLeft, square}}));
    const std::string input = afp::document(afp::page("P1", gocaObject(orders)));

    for (const char* output : kOutputs) {
        SCOPED_TRACE(output);
        const Pixels page = converted(input, output, "lines.afp", 240);
        y = kFirstRow;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.lineType);
            for (const int left : {kLeft, kRight}) {
                SCOPED_TRACE(left == kLeft ? "line" : "area");
                const std::vector<int> runs = runsOf(page.row(y, left, left + kLength));
                if (c.lineType == 8) {
                    EXPECT_THAT(runs, testing::ElementsAre(0, kLength));
                    continue;
                }
                if (c.widths.empty()) {
                    EXPECT_THAT(runs, testing::ElementsAre(kLength));
                    continue;
                }
                EXPECT_GT(runs.size(), c.widths.size() * 2);
                // The last run is cut by the end of the line.
                for (size_t i = 0; i + 1 < runs.size(); ++i) {
                    EXPECT_NEAR(runs[i], c.widths[i % c.widths.size()] * kWidth, 1.5) << "run " << i;
                }
            }
            y += kRowStep;
        }
        for (int row = square + 20; row < square + 180; row += 40) {
            EXPECT_THAT(runsOf(page.row(row, kLeft + 20, kLeft + 180)), testing::ElementsAre(0, 160));
        }
    }
}

}  // namespace
