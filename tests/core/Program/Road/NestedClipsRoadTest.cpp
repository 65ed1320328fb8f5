// A clip set inside a saved state that another clip holds in, through the outputs: once the state is restored, what
// is drawn stays within the outer clip.

#include <gmock/gmock.h>

#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A triangle clip, a band across its foot clipped inside it and filled, then the whole page filled once the band's
/// state is restored: the triangle alone is inked.
std::string fillAfterAnInnerClip() {
    return PdfText::letterPage("",
                               "q 100 100 m 500 100 l 300 600 l h W n "
                               "q 80 80 440 200 re W n 0 0 0 rg 0 0 612 792 re f Q "
                               "0 0 0 rg 0 0 612 792 re f Q")
        .text();
}

TEST(NestedClipsRoad, TheOuterClipHoldsAgainOnceTheInnerClipsStateIsRestored) {
    const struct {
        const char* name;
        std::string input;
    } cases[] = {{"fill after an inner clip", fillAfterAnInnerClip()}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "input.pdf", c.input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        ASSERT_GT(inkedSquares(wanted, 1).size(), 1000u);
        for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road}) {
            EXPECT_GE(inkScoreOn(road, c.input, wanted), 0.95) << road.name;
        }
    }
}

}  // namespace
}  // namespace test
