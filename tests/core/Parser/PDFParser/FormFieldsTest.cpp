// The fields of an interactive form inherit from their parents, and a form may hang thousands of widgets under one
// parent. Such a page is drawn in about the time of one with a few fields, on every road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/Parser/PDFParser/woxPDFRenderer.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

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

/// Letter pages, each with its own content, a square of 20 points at its bottom right, and as many text fields as
/// `perPage` gives it, each a black square of 4 by 4 points; all of them, and `elsewhere` more on no page, are kids of
/// one parent without a name. A form lists the parent, or, with `inForm` false, the catalog has no form and the
/// library makes a field of each widget of a page.
std::string sharedParentPages(const std::vector<int>& perPage, int elsewhere, bool inForm) {
    constexpr int kFirstPage = 6;
    const int firstWidget = kFirstPage + static_cast<int>(perPage.size());
    const auto refs = [](int from, int count) {
        std::string text;
        for (int number = from; number < from + count; ++number) text += std::to_string(number) + " 0 R ";
        return text;
    };
    int widgets = elsewhere;
    for (const int count : perPage) widgets += count;

    test::PdfText pdf;
    pdf.add(inForm ? "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [3 0 R] >> >>"
                   : "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + refs(kFirstPage, static_cast<int>(perPage.size())) + "] /Count " +
            std::to_string(perPage.size()) + " >>");
    pdf.add("<< /FT /Tx /Kids [" + refs(firstWidget, widgets) + "] >>");
    pdf.addStream("", "0 g 560 20 20 20 re f");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 4 4]", "0 g 0 0 4 4 re f");
    int widget = firstWidget;
    for (const int count : perPage) {
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [" + refs(widget, count) +
                "] >>");
        widget += count;
    }
    for (int page = 0; page <= static_cast<int>(perPage.size()); ++page) {
        const int count = page < static_cast<int>(perPage.size()) ? perPage[page] : elsewhere;
        for (int index = 0; index < count; ++index) {
            const Square square = squareOf(index);
            const int bottom = 792 - square.top - 4;
            pdf.add("<< /Type /Annot /Subtype /Widget /Parent 3 0 R /Rect [" + std::to_string(square.x) + " " +
                    std::to_string(bottom) + " " + std::to_string(square.x + 4) + " " + std::to_string(bottom + 4) +
                    "] /F 4 /AP << /N 5 0 R >> >>");
        }
    }
    return pdf.text();
}

/// Two letter pages, each with its own content, a square of 20 points at its bottom right. The first has one text
/// field, a black square of 4 by 4 points, at the bottom of a tree of `depth` fields, each the only kid of the one
/// above; the second has no annotations.
std::string nestedFieldPages(int depth) {
    constexpr int kTop = 7;
    const int widget = kTop + depth;
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7 0 R] >> >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots [" + std::to_string(widget) +
            " 0 R] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>");
    pdf.addStream("", "0 g 560 20 20 20 re f");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 4 4]", "0 g 0 0 4 4 re f");
    for (int field = kTop; field < widget; ++field) {
        const std::string parent = field == kTop ? "/FT /Tx" : "/Parent " + std::to_string(field - 1) + " 0 R";
        pdf.add("<< " + parent + " /T (f" + std::to_string(field) + ") /Kids [" + std::to_string(field + 1) +
                " 0 R] >>");
    }
    const Square square = squareOf(0);
    const int bottom = 792 - square.top - 4;
    pdf.add("<< /Type /Annot /Subtype /Widget /Parent " + std::to_string(widget - 1) + " 0 R /Rect [" +
            std::to_string(square.x) + " " + std::to_string(bottom) + " " + std::to_string(square.x + 4) + " " +
            std::to_string(bottom + 4) + "] /F 4 /AP << /N 6 0 R >> >>");
    return pdf.text();
}

struct Road {
    std::vector<std::string> options;
    const char* output;
};

const Road kRoads[] = {
    {{"-PDF", "-c"}, "form.pdf"},
    {{"-AFP"}, "form.afp"},
    {{"-TIFF", "-G4", "-pr:72"}, "form.tif"},
    {{"-TIFF", "-G4", "-nco", "-pr:72"}, "form.tif"},
    {{"-ASCII"}, "form.txt"},
    {{"-of:HTML"}, "form.html"},
};

std::string traceOf(const char* fixture, const Road& road) {
    std::string trace = fixture;
    for (const std::string& option : road.options) trace += " " + option;
    return trace;
}

bool drawsPages(const Road& road) {
    return road.options[0] == "-PDF" || road.options[0] == "-AFP" || road.options[0] == "-TIFF";
}

bool drawsWhole(const Road& road) {
    return std::ranges::find(road.options, "-nco") != road.options.end();
}

/// The page of a road's output at 72 dpi, counted from 1; AFP is read back first.
test::GreyPage pageOf(const Road& road, const test::Converter& converter, int page) {
    std::string written = converter.outputPath(road.output);
    if (road.options[0] == "-TIFF") return test::greyPictureOf(written + "[" + std::to_string(page - 1) + "]");
    const test::Converter reader;
    if (road.options[0] == "-AFP") {
        EXPECT_EQ(reader.run({"-PDF", written}).status, 0);
        written = reader.onlyOutput();
    }
    const std::string number = std::to_string(page);
    return test::GreyPage(
        test::outputOf({"pdftoppm", "-gray", "-r", "72", "-f", number, "-l", number, "-singlefile", written}));
}

/// A run, and the seconds it took.
struct TimedRun {
    test::ProcessResult result;
    double seconds;
};

TimedRun timedConvert(const test::Converter& converter, const std::string& input,
                      const std::vector<std::string>& options) {
    const auto start = std::chrono::steady_clock::now();
    test::ProcessResult result = converter.convert(input, options, "form.pdf");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {std::move(result), took.count()};
}

/// How many of the first `widgets` squares have ink, on a page drawn at 72 dpi; the page's own content must be drawn.
int inkedWidgets(const test::GreyPage& page, int widgets) {
    EXPECT_TRUE(page.isInk(570, 762)) << "the page's own content";
    EXPECT_FALSE(page.isInk(squareOf(0).x + 6, squareOf(0).top + 2)) << "between two squares";
    int inked = 0;
    for (int widget = 0; widget < widgets; ++widget) {
        const Square square = squareOf(widget);
        if (page.isInk(square.x + 2, square.top + 2)) ++inked;
    }
    return inked;
}

// Ten seconds of an ordinary build, allowing for the sanitizers.
constexpr double kMostSeconds = std::chrono::duration<double>(test::runTimeBound(std::chrono::seconds(10))).count();
constexpr std::string_view kDrawnWithout = "is drawn without its annotations and form fields";

// Read anew for every lookup of every kid, a parent of 4,000 kids kept the library busy for half a minute before it
// drew the page, four times as long for twice the kids; the roads each take well under a second.
TEST(FormFields, ThousandsOfWidgetsUnderOneParentAreDrawnAtOnceOnEveryRoad) {
    constexpr int kWidgets = 4000;
    for (const bool inForm : {true, false}) {
        const std::string input = sharedParentPages({kWidgets}, 0, inForm);
        for (const Road& road : kRoads) {
            SCOPED_TRACE(traceOf(inForm ? "in the form:" : "no form:", road));
            const test::Converter converter;
            const TimedRun run = timedConvert(converter, input, road.options);
            // The coded roads say that they leave out the form, or the widgets that no form holds.
            EXPECT_EQ(run.result.status, drawsWhole(road) ? 0 : 2) << run.result.out << run.result.err;
            EXPECT_LT(run.seconds, kMostSeconds);
            EXPECT_THAT(run.result.out + run.result.err, testing::Not(testing::HasSubstr(kDrawnWithout)));
            // Outside page images drawn whole, a widget is drawn only as a field of the document's form.
            if (!drawsPages(road) || (!drawsWhole(road) && !inForm)) continue;
            EXPECT_EQ(inkedWidgets(pageOf(road, converter, 1), kWidgets), kWidgets);
        }
    }
}

// What is left of the library's work grows with the widgets of a page times those of the form, and with how deep
// the fields nest: where that comes to more than a page should take, the page is drawn without its fields, with a
// warning that names it, and the pages of ordinary size around it keep theirs.
TEST(FormFields, APageWhoseFieldsTheLibraryCannotSetUpInTimeIsDrawnWithoutThemAndTheRunGoesOn) {
    const struct {
        const char* name;
        std::string input;
        std::vector<int> widgets;      // by page
        std::vector<bool> withFields;  // by page
    } cases[] = {
        // 10,000 widgets on a page of a form of 30,500, then a page of 500 of them.
        {"crowded:", sharedParentPages({10000, 500}, 20000, true), {10000, 500}, {false, true}},
        // The library builds the form for the first page whose annotations it reads, one without any too.
        {"nested 4,000 deep:", nestedFieldPages(4000), {1, 0}, {false, true}},
    };
    for (const auto& [name, input, widgets, withFields] : cases) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(traceOf(name, road));
            const test::Converter converter;
            const TimedRun run = timedConvert(converter, input, road.options);
            EXPECT_EQ(run.result.status, 2) << run.result.out << run.result.err;
            EXPECT_LT(run.seconds, kMostSeconds);
            for (size_t page = 0; page < widgets.size(); ++page) {
                const std::string told =
                    "Warning! Page " + std::to_string(page + 1) + " of the PDF " + std::string(kDrawnWithout);
                EXPECT_EQ(test::toldOnce(run.result, told), !withFields[page]) << told;
                if (!drawsPages(road)) continue;
                const int drawn = inkedWidgets(pageOf(road, converter, static_cast<int>(page) + 1), widgets[page]);
                EXPECT_EQ(drawn, withFields[page] ? widgets[page] : 0) << "page " << page + 1;
            }
        }
    }
}

class FormFieldsOfAContainer : public test::PoolTest {};

// A PDF that AFP input holds as an object container is drawn by a renderer of its own, widgets and all.
TEST_F(FormFieldsOfAContainer, ThousandsOfWidgetsUnderOneParentAreDrawnAtOnce) {
    constexpr int kWidgets = 4000;
    const std::string pdf = dir.write("form.pdf", sharedParentPages({kWidgets}, 0, true));
    const std::string png = dir / "page.png";
    const auto start = std::chrono::steady_clock::now();
    woxPDFRenderer renderer(theIni());
    renderer.setBitsPerPixel(8);
    ASSERT_EQ(renderer.open(pdf.c_str()), 0) << renderer.getErrorMessage();
    ASSERT_EQ(renderer.renderPageAsPNG(1, png.c_str(), 72), 0) << renderer.getErrorMessage();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), kMostSeconds);
    EXPECT_EQ(inkedWidgets(test::greyPictureOf(png), kWidgets), kWidgets);
}

}  // namespace
