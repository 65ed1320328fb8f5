// Filled areas a fraction of a pixel thick, the rules of tables as many producers draw them, through the outputs.

#include <gmock/gmock.h>

#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// The frame of a table in rules a tenth of a point thick, filled by the even-odd rule inside a clip around the page,
/// which makes them areas rather than rules.
std::string tableFrame() {
    return PdfText::letterPage("",
                               "q 0 -0.3 612 792.3 re W* n 0 0 0 rg "
                               "56.7 495.4 485.6 0.1 re f* 56.7 469.5 485.6 0.1 re f* "
                               "56.7 469.5 0.1 26 re f* 299.5 469.5 0.1 26 re f* 542.2 469.5 0.1 26 re f* Q")
        .text();
}

// A reader fits the edges of a closed rectangle to its pixels, so a rule thinner than a pixel still shows one pixel
// wide; written as an open figure, it fades to a trace of grey.
TEST(ThinAreasRoad, RulesThinnerThanAPixelShowAsTheInputsDo) {
    TempDir dir;
    const std::string input = tableFrame();
    writeFile(dir / "input.pdf", input);
    const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
    ASSERT_GT(inkedSquares(wanted, 1).size(), 1000u);  // two long rules and three short ones

    for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road}) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = convertOn(road, input, converter);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_GE(inkScore(shownPage(converter, road.readBack), wanted), 0.95);
    }
}

}  // namespace
}  // namespace test
