// The fields of an interactive form inherit from their parents, and a form may hang thousands of widgets under one
// parent. Such a page is drawn in about the time of one with a few fields, on every road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

namespace {

constexpr int kPerRow = 60;
constexpr int kSpacing = 8;

/// Where a widget's 4 by 4 point square lies on a letter page: its left edge and its top edge counted down the page.
struct Square {
    int x, top;
};

Square squareOf(int widget) {
    return {20 + widget % kPerRow * kSpacing, 40 + widget / kPerRow * kSpacing};
}

/// A letter page of `widgets` text fields, each a black square of 4 by 4 points, that are all kids of one parent
/// without a name; a form lists the parent, or, with `inForm` false, the catalog has no form and the library makes
/// a field of each widget of the page. The page's own content is a square of 20 points at its bottom right.
std::string sharedParentPage(int widgets, bool inForm) {
    constexpr int kFirstWidget = 7;
    std::string refs;
    for (int widget = 0; widget < widgets; ++widget) refs += std::to_string(kFirstWidget + widget) + " 0 R ";
    test::PdfText pdf;
    pdf.add(inForm ? "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>"
                   : "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [" + refs + "] >>");
    pdf.addStream("", "0 g 560 20 20 20 re f");
    pdf.add("<< /FT /Tx /Kids [" + refs + "] >>");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 4 4]", "0 g 0 0 4 4 re f");
    for (int widget = 0; widget < widgets; ++widget) {
        const Square square = squareOf(widget);
        const int bottom = 792 - square.top - 4;
        pdf.add("<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [" + std::to_string(square.x) + " " +
                std::to_string(bottom) + " " + std::to_string(square.x + 4) + " " + std::to_string(bottom + 4) +
                "] /P 3 0 R /F 4 /AP << /N 6 0 R >> >>");
    }
    return pdf.text();
}

/// A run, and the seconds it took.
struct TimedRun {
    test::ProcessResult result;
    double seconds;
};

TimedRun timedConvert(const test::Converter& converter, const std::string& input,
                      const std::vector<std::string>& options, const char* name) {
    const auto start = std::chrono::steady_clock::now();
    test::ProcessResult result = converter.convert(input, options, name);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {std::move(result), took.count()};
}

/// Whether each widget's square and none of the gaps between them has ink, on a page drawn at 72 dpi.
void expectSquares(const test::GreyPage& page, int widgets) {
    int missing = 0;
    for (int widget = 0; widget < widgets; ++widget) {
        const Square square = squareOf(widget);
        if (!page.isInk(square.x + 2, square.top + 2)) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << widgets << " widgets";
    EXPECT_FALSE(page.isInk(squareOf(0).x + 6, squareOf(0).top + 2));
    EXPECT_TRUE(page.isInk(570, 762)) << "the page's own content";
}

// Read anew for every lookup of every kid, a parent of 3,000 kids took the library over half a minute before it drew
// the page (over two hours for 20,000); the roads each take well under a second.
TEST(FormFields, ThousandsOfWidgetsUnderOneParentAreDrawnAtOnceOnEveryRoad) {
    constexpr int kWidgets = 3000;
    constexpr double kMostSeconds = 20;
    const struct {
        std::vector<std::string> options;
        const char* output;
    } roads[] = {
        {{"-PDF", "-c"}, "form.pdf"},
        {{"-AFP"}, "form.afp"},
        {{"-TIFF", "-G4", "-pr:72"}, "form.tif"},
        {{"-TIFF", "-G4", "-nco", "-pr:72"}, "form.tif"},
        {{"-ASCII"}, "form.txt"},
        {{"-of:HTML"}, "form.html"},
    };
    for (const bool inForm : {true, false}) {
        const std::string input = sharedParentPage(kWidgets, inForm);
        for (const auto& [options, output] : roads) {
            std::string trace = inForm ? "in the form:" : "no form:";
            for (const std::string& option : options) trace += " " + option;
            SCOPED_TRACE(trace);
            const test::Converter converter;
            const TimedRun run = timedConvert(converter, input, options, "form.pdf");
            // The coded roads say that they leave out the form, or the widgets that no form holds.
            const bool leftOut = std::ranges::find(options, "-nco") == options.end();
            EXPECT_EQ(run.result.status, leftOut ? 2 : 0) << run.result.out << run.result.err;
            EXPECT_LT(run.seconds, kMostSeconds);
            // Outside page images drawn whole, a widget is drawn only as a field of the document's form.
            if (leftOut && !inForm) continue;
            const std::string written = converter.outputPath(output);
            if (options[0] == "-PDF") {
                expectSquares(test::greyPdfPageOf(written), kWidgets);
            } else if (options[0] == "-TIFF") {
                expectSquares(test::greyPictureOf(written), kWidgets);
            } else if (options[0] == "-AFP") {
                const test::Converter reader;
                ASSERT_EQ(reader.run({"-PDF", written}).status, 0);
                expectSquares(test::greyPdfPageOf(reader.onlyOutput()), kWidgets);
            }
        }
    }
}

}  // namespace
