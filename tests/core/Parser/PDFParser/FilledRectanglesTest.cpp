#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

// Filled rectangles of PDF input, which coded output draws as rules.

namespace {

/// "12345678" in Interleaved 2 of 5, as report and label programs draw it: each bar a filled rectangle, the narrow
/// ones a point wide and as far apart, with the default pen of a point, which a fill does not use.
std::string pageWithBarCode() {
    constexpr std::array<const char*, 10> kDigits = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                     "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    constexpr double kNarrow = 1, kWide = 2.5;
    std::vector<std::pair<bool, double>> elements = {
        {true, kNarrow}, {false, kNarrow}, {true, kNarrow}, {false, kNarrow}};
    const std::string digits = "12345678";
    for (size_t i = 0; i < digits.size(); i += 2) {
        const char* bars = kDigits[digits[i] - '0'];
        const char* spaces = kDigits[digits[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            elements.emplace_back(true, bars[k] == 'w' ? kWide : kNarrow);
            elements.emplace_back(false, spaces[k] == 'w' ? kWide : kNarrow);
        }
    }
    elements.insert(elements.end(), {{true, kWide}, {false, kNarrow}, {true, kNarrow}});
    std::string content = "0 g ";
    double x = 100;
    char bar[64];
    for (const auto& [isBar, width] : elements) {
        if (isBar) {
            std::snprintf(bar, sizeof bar, "%.2f 600 %.2f 50 re f ", x, width);
            content += bar;
        }
        x += width;
    }
    return test::PdfText::helveticaLetterPage("F", content + "BT /F 10 Tf 100 580 Td (12345678) Tj ET").text();
}

/// What zbarimg reads from a page image.
std::string barCodeIn(const std::string& picture) {
    return test::run({"zbarimg", "-q", "--raw", "--nodbus", picture}).out;
}

TEST(FilledRectangles, KeepTheGapsBetweenTheBarsOfABarCodeOnEveryCodedRoad) {
    const test::Converter reference;
    const std::string input = reference.dir.write("bars.pdf", pageWithBarCode());
    ASSERT_EQ(test::run({"pdftoppm", "-png", "-r", "300", "-singlefile", input, reference.dir / "bars"}).status, 0);
    ASSERT_EQ(barCodeIn(reference.dir / "bars.png"), "12345678\n");

    for (const std::vector<std::string>& road :
         {std::vector<std::string>{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4", "-pr:300"}, {"-PNG", "-c", "-pr:300"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(test::readFile(input), road, "bars.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::string output = converter.onlyOutput();
        if (road.front() == "-AFP") {
            std::filesystem::create_directories(converter.dir / "back");
            ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
            output = converter.dir / "back/bars.pdf";
        }
        if (output.ends_with(".pdf")) {
            ASSERT_EQ(
                test::run({"pdftoppm", "-png", "-r", "300", "-singlefile", output, converter.dir / "page"}).status, 0);
            output = converter.dir / "page.png";
        }
        EXPECT_EQ(barCodeIn(output), "12345678\n");
    }
}

}  // namespace
