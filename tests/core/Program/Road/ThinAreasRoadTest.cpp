// Filled areas a fraction of a pixel thick, the rules of tables as many producers draw them, through the outputs.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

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

    struct Road {
        const char* name;
        std::vector<std::string> options;
        enum class Shown { Pdf, Picture, AfpReadBack } shown;
    };
    const Road roads[] = {{"PDF", {"-PDF"}, Road::Shown::Pdf},
                          {"AFP, read back", {"-AFP"}, Road::Shown::AfpReadBack},
                          {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::Shown::Picture}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = converter.convert(input, road.options, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        if (road.shown == Road::Shown::Picture) {
            EXPECT_GE(inkScore(greyPictureOf(converter.onlyOutput()), wanted), 0.95);
            continue;
        }
        if (road.shown == Road::Shown::Pdf) {
            EXPECT_GE(inkScore(greyPdfPageOf(converter.onlyOutput()), wanted), 0.95);
            continue;
        }
        Converter reader;
        const ProcessResult read = reader.run({"-PDF", converter.onlyOutput()});
        ASSERT_EQ(read.status, 0) << read.out << read.err;
        EXPECT_GE(inkScore(greyPdfPageOf(reader.onlyOutput()), wanted), 0.95);
    }
}

}  // namespace
}  // namespace test
