// A clip set inside a saved state that another clip holds in, through the outputs: once the state is restored, what
// is drawn stays within the outer clip.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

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

struct Road {
    const char* name;
    std::vector<std::string> options;
    enum class Shown { Pdf, Picture, AfpReadBack } shown;
};

GreyPage shownPage(const Converter& converter, Road::Shown shown) {
    if (shown == Road::Shown::Picture) return greyPictureOf(converter.onlyOutput());
    if (shown == Road::Shown::Pdf) return greyPdfPageOf(converter.onlyOutput());
    Converter reader;
    const ProcessResult read = reader.run({"-PDF", converter.onlyOutput()});
    if (read.status != 0) throw std::runtime_error("the AFP output does not read back: " + read.out + read.err);
    return greyPdfPageOf(reader.onlyOutput());
}

TEST(NestedClipsRoad, TheOuterClipHoldsAgainOnceTheInnerClipsStateIsRestored) {
    const struct {
        const char* name;
        std::string input;
    } cases[] = {{"fill after an inner clip", fillAfterAnInnerClip()}};
    const Road roads[] = {{"PDF", {"-PDF"}, Road::Shown::Pdf},
                          {"AFP, read back", {"-AFP"}, Road::Shown::AfpReadBack},
                          {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::Shown::Picture}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "input.pdf", c.input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        ASSERT_GT(inkedSquares(wanted, 1).size(), 1000u);
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = converter.convert(c.input, road.options, "input.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_GE(inkScore(shownPage(converter, road.shown), wanted), 0.95);
        }
    }
}

}  // namespace
}  // namespace test
