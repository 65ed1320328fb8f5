// What the outputs make of the parts of PDF input that only a rendering can show, judged by pdftoppm and ImageMagick.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

/// Makes a PDF page with PostScript drawing.
std::string pdfOf(const test::TempDir& dir, const std::string& name, const std::string& drawing) {
    const std::string pdf = dir / name;
    test::outputOf({"gs", "-q", "-o", pdf, "-sDEVICE=pdfwrite", "-dDEVICEWIDTHPOINTS=400", "-dDEVICEHEIGHTPOINTS=300",
                    "-dFIXEDMEDIA", "-c", drawing + " showpage"});
    return pdf;
}

std::string axialShading(const char* from, const char* to) {
    return std::string(
               "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 0 350 0] /Function << /FunctionType 2 "
               "/Domain [0 1] /C0 [") +
           from + "] /C1 [" + to + "] /N 1 >> /Extend [true true] >> shfill";
}

/// A font directory in which Liberation stands in for the standard fonts that PDFs name without embedding them.
std::string standInFonts(const test::TempDir& dir) {
    const std::string liberation = "/usr/share/fonts/truetype/liberation/";
    test::outputOf({"cp", liberation + "LiberationSans-Regular.ttf", dir / "Helvetica.ttf"});
    test::outputOf({"cp", liberation + "LiberationMono-Regular.ttf", dir / "Courier.ttf"});
    return "-fp:" + dir.path() + "/";
}

/// A PNG of the first page at 30 dpi: pdftoppm for a PDF, the program itself for AFP.
std::string pageImage(const std::string& output, const std::string& png) {
    if (output.ends_with(".afp")) {
        test::Converter reader;
        const test::ProcessResult read = reader.run({"-PNG", "-c", "-pr:30", output});
        if (read.status != 0) return {};
        test::outputOf({"cp", reader.onlyOutput(), png});
        return png;
    }
    test::outputOf({"pdftoppm", "-r", "30", "-png", "-singlefile", output, png.substr(0, png.size() - 4)});
    return png;
}

/// The root mean square difference of two pictures of one size, from 0 (alike) to 1.
double difference(const std::string& a, const std::string& b) {
    const test::ProcessResult compared = test::run({"compare", "-metric", "RMSE", a, b, "null:"});
    const size_t open = compared.err.find('(');
    return open == std::string::npos ? 1.0 : std::strtod(compared.err.c_str() + open + 1, nullptr);
}

struct Gradient {
    const char* name;
    const char* from;
    const char* to;
};

constexpr Gradient kGradients[] = {{"red to blue", "1 0 0", "0 0 1"}, {"white to black", "1 1 1", "0 0 0"}};

TEST(RasterBlockOutput, AShadingKeepsItsGradientInEveryOutput) {
    const std::vector<std::vector<std::string>> outputs = {{"-c"}, {"-c", "-PDFA"}, {"-c", "-AFP"}, {"-c", "-nco"}};
    test::TempDir dir;
    for (const Gradient& gradient : kGradients) {
        const std::string pdf = pdfOf(dir, "shading.pdf", axialShading(gradient.from, gradient.to));
        const std::string expected = dir / "expected.png";
        test::outputOf({"pdftoppm", "-r", "30", "-png", "-singlefile", pdf, dir / "expected"});
        for (const std::vector<std::string>& options : outputs) {
            const std::string label = std::string(gradient.name) + " with " + options.back();
            test::Converter converter;
            std::vector<std::string> arguments = options;
            arguments.push_back(pdf);
            ASSERT_EQ(converter.run(arguments).status, 0) << label << converter.logs();
            const std::string seen = pageImage(converter.onlyOutput(), dir / "seen.png");
            ASSERT_FALSE(seen.empty()) << label;
            // A blank page is 0.76 away from the red to blue gradient; the rendering at another resolution 0.02.
            EXPECT_LT(difference(seen, expected), 0.05) << label;
        }
    }
}

TEST(RasterBlockOutput, ARasterisedShapeOfOneColourKeepsItsColourThroughAFP) {
    test::TempDir dir;
    const std::string pdf = pdfOf(dir, "shapes.pdf",
                                  "0 0 1 setrgbcolor 100 150 60 0 360 arc fill "
                                  "1 0 0 setrgbcolor 200 100 moveto 230 200 260 200 290 100 curveto fill");
    test::Converter toAFP;
    ASSERT_EQ(toAFP.run({"-c", "-AFP", pdf}).status, 0) << toAFP.logs();
    test::Converter toPDF;
    ASSERT_EQ(toPDF.run({"-c", toAFP.onlyOutput()}).status, 0) << toPDF.logs();
    const std::string png = dir / "seen.png";
    test::outputOf({"pdftoppm", "-r", "72", "-png", "-singlefile", toPDF.onlyOutput(), dir / "seen"});
    // The middle of the circle and of the arch, from the top left.
    EXPECT_EQ(test::outputOf({"identify", "-format",
                              "%[fx:p{100,150}.b > 0.9 && p{100,150}.r < 0.1 && p{245,170}.r > 0.9 && "
                              "p{245,170}.b < 0.1]",
                              png}),
              "1");
}

TEST(RasterBlockOutput, TheCurvedAreasOfTheChartTwinKeepTheirColoursThroughAFP) {
    test::TempDir fonts;
    test::Converter toAFP;
    ASSERT_EQ(toAFP.run({"-c", "-AFP", standInFonts(fonts), test::samplePath("chart.pdf")}).status, 0) << toAFP.logs();
    test::Converter toPDF;
    ASSERT_EQ(toPDF.run({"-c", toAFP.onlyOutput()}).status, 0) << toPDF.logs();
    const std::string png = fonts / "chart.png";
    test::outputOf({"pdftoppm", "-r", "72", "-png", "-singlefile", toPDF.onlyOutput(), fonts / "chart"});
    // The middle of the blue circle and of the red arch.
    EXPECT_EQ(test::outputOf({"identify", "-format",
                              "%[fx:p{187,461}.b > 0.9 && p{187,461}.r < 0.1 && p{374,480}.r > 0.9 && "
                              "p{374,480}.b < 0.1]",
                              png}),
              "1");
}

TEST(RasterBlockOutput, CodedPDFOutputDrawsARasterisedObjectOnceAndKeepsTheRestVector) {
    test::TempDir dir;
    // A text over the shading joins its block and stays searchable as invisible text over it; the one below it stays
    // text.
    const std::string pdf = pdfOf(dir, "text.pdf",
                                  "gsave 50 150 300 100 rectclip " + axialShading("1 0 0", "0 0 1") +
                                      " grestore /Courier findfont 20 scalefont setfont 0 setgray "
                                      "60 200 moveto (Inside) show 60 50 moveto (Outside) show");
    test::Converter converter;
    ASSERT_EQ(converter.run({"-c", standInFonts(dir), pdf}).status, 0) << converter.logs();
    const std::string text = test::outputOf({"pdftotext", converter.onlyOutput(), "-"});
    EXPECT_THAT(text, testing::HasSubstr("Outside"));
    EXPECT_THAT(text, testing::HasSubstr("Inside"));
    const std::string images = test::outputOf({"pdfimages", "-list", converter.onlyOutput()});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;
}

}  // namespace
