#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

// Curves of PDF input whose points would make a rectangle if they were corners.

namespace {

/// The grey page of a PDF or of a page image, at 72 pixels per inch.
test::GreyPage greyPageOf(const std::string& path) {
    return path.ends_with(".pdf") ? test::greyPdfPageOf(path) : test::greyPictureOf(path);
}

TEST(Curves, WhosePointsLieOnABoxStayCurvesOnEveryCodedRoad) {
    // An arch: its control points and ends are the corners of a square, so only the curve flags tell it from one.
    const std::string arch = "3 w 0 G 0 g 300 300 m 300 400 400 400 400 300 c ";
    for (const std::string& content : {arch + "S", arch + "f", arch + "b", arch + "B", arch + "h S",
                                       "q " + arch + "h W n 0 g 250 250 200 200 re f Q"}) {
        SCOPED_TRACE(content);
        const std::string input = test::PdfText::helveticaLetterPage("F1", content).text();
        const test::TempDir dir;
        const test::GreyPage original = greyPageOf(dir.write("input.pdf", input));
        for (const std::vector<std::string>& road :
             {std::vector<std::string>{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4", "-pr:72"}}) {
            SCOPED_TRACE(road.front());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(input, road, "arch.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            std::string output = converter.onlyOutput();
            if (road.front() == "-AFP") {
                std::filesystem::create_directories(converter.dir / "back");
                ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
                output = converter.dir / "back/arch.pdf";
            }
            const test::GreyPage page = greyPageOf(output);
            ASSERT_EQ(page.width(), original.width());
            // The square that the points make inks its corners and its top edge, which the arch never reaches.
            EXPECT_GT(test::inkScore(page, original), 0.9);
        }
    }
}

}  // namespace
