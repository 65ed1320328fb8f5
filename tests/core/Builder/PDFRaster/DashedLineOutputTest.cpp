// Dashed lines that a PDF page draws far beyond itself, through every output of PDF input.

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

std::string pageDrawing(const std::string& content) {
    return test::PdfText::letterPage("", content).text();
}

/// Dashes of three points and dashes of a thousandth, on lines that reach millions of points beyond the page.
const std::string kFar = pageDrawing(
    "[3 2] 0 d -300000000.37 400.3 m 300000000.37 400.3 l S "
    "[0.001 0.001] 0 d -3000000 -3000000 m 3000000 3000000 l S");
/// The same lines from a whole number of dash periods nearer.
const std::string kNear =
    pageDrawing("[3 2] 0 d -20000.37 400.3 m 20000.37 400.3 l S [0.001 0.001] 0 d -20000 -20000 m 20000 20000 l S");

/// Pixels in which two pictures differ, as ImageMagick counts them.
std::string differingPixels(const std::string& a, const std::string& b) {
    return test::run({"compare", "-quiet", "-metric", "AE", a, b, "null:"}).err;
}

struct Road {
    std::vector<std::string> options;
    bool pdf;      ///< the output is a PDF, judged by its rendering
    bool picture;  ///< the output is a picture itself
};

TEST(DashedLineOutput, ALineFarBeyondThePageConvertsQuicklyWithItsDashesWhereTheyWere) {
    const Road roads[] = {
        {{"-PDF"}, true, false},
        {{"-AFP"}, false, false},
        {{"-ASCII"}, false, false},
        {{"-PNG"}, false, true},
        {{"-TIFF", "-G4"}, false, true},
        {{"-PNG", "-nco"}, false, true},
        {{"-PNG", "-c", "-nco"}, false, true},
        {{"-TIFF", "-G4", "-nco"}, false, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(testing::PrintToString(road.options));
        test::Converter far;
        test::Converter near;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(far.convert(kFar, road.options, "far.pdf").status, 0) << far.logs();
        EXPECT_LT(std::chrono::steady_clock::now() - started, test::runTimeBound(std::chrono::seconds(10)));
        ASSERT_EQ(near.convert(kNear, road.options, "near.pdf").status, 0) << near.logs();
        if (road.picture) {
            EXPECT_EQ(differingPixels(far.onlyOutput(), near.onlyOutput()), "0");
        }
        if (!road.pdf) continue;
        const std::string farPage = far.dir / "far";
        const std::string nearPage = near.dir / "near";
        test::outputOf({"pdftoppm", "-r", "100", "-png", "-singlefile", far.onlyOutput(), farPage});
        test::outputOf({"pdftoppm", "-r", "100", "-png", "-singlefile", near.onlyOutput(), nearPage});
        EXPECT_EQ(differingPixels(farPage + ".png", nearPage + ".png"), "0");
    }
}

}  // namespace
