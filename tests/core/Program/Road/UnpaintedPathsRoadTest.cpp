// A path that no painting operator ends paints nothing, whatever follows it, through the outputs that draw pages.

#include <gmock/gmock.h>

#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

TEST(UnpaintedPathsRoad, LeaveThePageAsTheInputShowsIt) {
    const char* const helvetica = "/Font << /F1 5 0 R >>";
    const struct {
        const char* name;
        const char* resources;
        const char* content;
    } cases[] = {
        {"a colour after it, at the end of the content", "", "100 100 50 50 re f 0 0 600 800 re 0.3 g"},
        {"text after it", helvetica, "0 0 600 800 re 0.3 g BT /F1 24 Tf 72 700 Td (After) Tj ET"},
        {"a state restored after it", helvetica, "q 0 0 600 800 re 0.3 g Q BT /F1 24 Tf 72 700 Td (After) Tj ET"},
        {"a curve, closed", helvetica, "100 100 m 500 100 l 500 700 l h 0.3 g BT /F1 24 Tf 72 700 Td (After) Tj ET"},
    };
    TempDir dir;
    for (const auto& [name, resources, content] : cases) {
        SCOPED_TRACE(name);
        PdfText pdf = PdfText::letterPage(resources, content);
        if (*resources) pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const std::string input = pdf.text();
        writeFile(dir / "input.pdf", input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        // The marks after the path show, and the middle of the page stays paper.
        ASSERT_FALSE(inkedSquares(wanted).empty());
        ASSERT_FALSE(wanted.isInk(wanted.width() / 2, wanted.height() / 2));
        for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road}) {
            SCOPED_TRACE(road.name);
            const Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage drawn = shownPage(converter, road.readBack);
            EXPECT_FALSE(drawn.isInk(drawn.width() / 2, drawn.height() / 2));
            EXPECT_GE(inkScore(drawn, wanted), 0.95);
        }
    }
}

}  // namespace
}  // namespace test
