// A PDF page keeps its content at every size that PDF allows, up to 200 inches a side, and where an output cannot
// hold a page the run fails and says so. Positions are judged by pdftotext and ImageMagick.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

namespace {

using ::testing::HasSubstr;

struct PageSize {
    const char* name;
    double width, height;  ///< In points.
    int tiffResolution;    ///< Low enough for the largest page to render quickly.
};

constexpr PageSize kSizes[] = {
    {"A4", 595, 842, 72},
    {"A3", 842, 1191, 72},
    {"A2", 1191, 1684, 72},
    {"A0", 2384, 3370, 72},
    {"200 x 200 in", 14400, 14400, 36},
};

struct Box {
    double left, top, right, bottom;  ///< In points, from the top left corner.
};

/// One page of that size in points, with the content and Helvetica as /F1.
std::string pdfOf(double width, double height, const std::string& content) {
    char page[256];
    std::snprintf(page, sizeof page,
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %g %g] /Resources << /Font << /F1 4 0 R >> >> "
                  "/Contents 5 0 R >>",
                  width, height);
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(page);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.addStream("", content);
    return pdf.text();
}

/// "Top left" near the top left corner, "Bottom right" near the bottom right one, and a blue box in the middle.
std::string pdfOf(const PageSize& size) {
    char content[256];
    std::snprintf(content, sizeof content,
                  "BT /F1 24 Tf 72 %g Td (Top left) Tj ET\nBT /F1 24 Tf %g 72 Td (Bottom right) Tj ET\n"
                  "0 0 1 rg %g %g 144 72 re f\n",
                  size.height - 72, size.width - 288, size.width / 2, size.height / 2);
    return pdfOf(size.width, size.height, content);
}

Box blueBoxOf(const PageSize& size) {
    return {size.width / 2, size.height / 2 - 72, size.width / 2 + 144, size.height / 2};
}

struct Word {
    std::string text;
    Box box;
};

std::vector<Word> wordsOf(const std::string& pdf) {
    static const std::regex kWord(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    const std::string text = test::outputOf({"pdftotext", "-bbox", pdf, "-"});
    std::vector<Word> words;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kWord); match != std::sregex_iterator(); ++match) {
        const auto at = [&](int group) { return std::stod((*match)[group]); };
        words.push_back({(*match)[5], {at(1), at(2), at(3), at(4)}});
    }
    return words;
}

/// The two lines of the page, each the union of its words.
std::vector<Box> linesOf(const std::vector<Word>& words) {
    std::vector<Box> lines;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        const Box& a = words[i].box;
        const Box& b = words[i + 1].box;
        lines.push_back({std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                         std::max(a.bottom, b.bottom)});
    }
    return lines;
}

/// The box of the ink that a part of a TIFF page holds, in points.
Box inkWithin(const std::string& tiff, int dpi, const Box& part) {
    const double pixel = 72.0 / dpi;
    const auto toPixels = [&](double points) { return static_cast<long>(points / pixel); };
    const long left = toPixels(part.left), top = toPixels(part.top);
    const std::string crop = std::to_string(toPixels(part.right) - left) + "x" +
                             std::to_string(toPixels(part.bottom) - top) + "+" + std::to_string(left) + "+" +
                             std::to_string(top);
    const std::string trimmed = test::outputOf({"convert", tiff, "-crop", crop, "+repage", "-format", "%@", "info:"});
    long width = 0, height = 0, x = 0, y = 0;
    if (std::sscanf(trimmed.c_str(), "%ldx%ld+%ld+%ld", &width, &height, &x, &y) != 4) {
        ADD_FAILURE() << "no ink box: " << trimmed;
    }
    return {static_cast<double>(left + x) * pixel, static_cast<double>(top + y) * pixel,
            static_cast<double>(left + x + width) * pixel, static_cast<double>(top + y + height) * pixel};
}

/// One converted page and the words of the page it came from.
class PageSizeTest : public ::testing::TestWithParam<PageSize> {
protected:
    void SetUp() override {
        input_ = converter_.dir.write("page.pdf", pdfOf(GetParam()));
        inputWords_ = wordsOf(input_);
        ASSERT_EQ(inputWords_.size(), 4U);
    }

    std::string convert(std::vector<std::string> options) {
        options.push_back(input_);
        const test::ProcessResult result = converter_.run(options);
        EXPECT_EQ(result.status, 0) << result.out << result.err << converter_.logs();
        return converter_.onlyOutput();
    }

    test::Converter converter_;
    std::string input_;
    std::vector<Word> inputWords_;
};

TEST_P(PageSizeTest, PdfOutputKeepsEveryWordWhereItWasAndTheBlueBox) {
    const std::string output = convert({"-PDF", "-c"});
    const std::vector<Word> words = wordsOf(output);
    ASSERT_EQ(words.size(), inputWords_.size());
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].text);
        EXPECT_EQ(words[i].text, inputWords_[i].text);
        EXPECT_NEAR(words[i].box.left, inputWords_[i].box.left, 1);
        EXPECT_NEAR(words[i].box.top, inputWords_[i].box.top, 1);
        EXPECT_NEAR(words[i].box.right, inputWords_[i].box.right, 1);
        EXPECT_NEAR(words[i].box.bottom, inputWords_[i].box.bottom, 1);
    }

    // About 400 pixels a side, whatever the size of the page.
    const PageSize& size = GetParam();
    const double dpi = 400 * 72 / std::max(size.width, size.height);
    const std::string ppm = test::outputOf({"pdftoppm", "-r", std::to_string(dpi), output});
    int width = 0, height = 0, header = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d 255%*c%n", &width, &height, &header), 2);
    const Box blue = blueBoxOf(size);
    const auto x = static_cast<size_t>((blue.left + blue.right) / 2 * dpi / 72);
    const auto y = static_cast<size_t>((blue.top + blue.bottom) / 2 * dpi / 72);
    const auto* pixel = reinterpret_cast<const unsigned char*>(ppm.data() + header) + (y * width + x) * 3;
    EXPECT_LT(pixel[0], 64);
    EXPECT_LT(pixel[1], 64);
    EXPECT_GT(pixel[2], 192);
}

TEST_P(PageSizeTest, AsciiOutputKeepsEveryLineInItsColumn) {
    const std::string text = test::readFile(convert({"-ASCII"}));
    std::vector<std::pair<size_t, size_t>> found;  // line and column of "Top left", then of "Bottom right"
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size(); ++lineNumber) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        for (const char* phrase : {"Top left", "Bottom right"}) {
            if (const size_t column = line.find(phrase); column != std::string::npos) {
                found.emplace_back(lineNumber, column);
            }
        }
        start = end + 1;
    }
    ASSERT_EQ(found.size(), 2U) << text.substr(0, 2000);
    EXPECT_LT(found[0].first, found[1].first);
    // "Top" stands 72 points from the left edge, which gives the width of a column.
    ASSERT_GT(found[0].second, 0U);
    const double column = inputWords_[0].box.left / static_cast<double>(found[0].second);
    EXPECT_NEAR(static_cast<double>(found[1].second) * column, inputWords_[2].box.left, column);
}

TEST_P(PageSizeTest, RenderedTiffOutputHasTheInkOfEveryLineWhereItWas) {
    const PageSize& size = GetParam();
    const int dpi = size.tiffResolution;
    const std::string tiff = convert({"-TIFF", "-nco", "-pr:" + std::to_string(dpi)});
    const double tolerance = 1 + 72.0 / dpi;
    for (const Box& line : linesOf(inputWords_)) {
        SCOPED_TRACE(line.left);
        // A margin around the line that reaches neither the other line nor the blue box.
        constexpr double kMargin = 24;
        const Box ink =
            inkWithin(tiff, dpi,
                      {std::max(0.0, line.left - kMargin), std::max(0.0, line.top - kMargin),
                       std::min(size.width, line.right + kMargin), std::min(size.height, line.bottom + kMargin)});
        EXPECT_GE(ink.left, line.left - tolerance);
        EXPECT_GE(ink.top, line.top - tolerance);
        EXPECT_LE(ink.right, line.right + tolerance);
        EXPECT_LE(ink.bottom, line.bottom + tolerance);
        // Glyphs stand a little inside their advances, and far inside the height of the font.
        EXPECT_GT(ink.right - ink.left, (line.right - line.left) * 0.9);
        EXPECT_GT(ink.bottom - ink.top, (line.bottom - line.top) * 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageSizeTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<PageSize>& info) {
                             std::string name = info.param.name;
                             std::ranges::replace_if(
                                 name, [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(PageSize, AnOutputThatCannotHoldThePageFailsTheRunAndSaysWhy) {
    const struct {
        const char* name;
        PageSize size;
        std::vector<std::string> options;
        int status;  ///< As the shell shows it.
        const char* message;
    } cases[] = {
        // At 240 dots per inch, 15 bits reach 136 inches; at 1440, not quite 23.
        {"A0 as AFP", kSizes[3], {"-AFP"}, 0, nullptr},
        {"200 x 200 in as AFP", kSizes[4], {"-AFP"}, 55, "E201: AFP library Error: Page Page0001 of 48000 x 48000"},
        {"A2 as AFP at 1440", kSizes[2], {"-AFP", "-pr:1440"}, 55, "exceeds the 32767 units that an AFP page can hold"},
        // Two thousand million grey pixels are more than the renderer can hold in one bitmap; a bilevel page of as
        // many pixels would fit.
        {"200 x 200 in rendered in grey at 240",
         kSizes[4],
         {"-TIFF", "-LZW", "-nco"},
         156,
         "E100: Memory allocation error: Unable to create page image of 48001 x 48001 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdfOf(c.size), c.options, "page.pdf");
        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        if (c.message) {
            EXPECT_THAT(result.out + result.err + converter.logs(), HasSubstr(c.message));
        } else {
            EXPECT_EQ(converter.outputs().size(), 1U);
        }
    }
}

TEST(PageSize, CodedTiffOutputDrawsARuleLongerThanSixteenBitsOfPageUnits) {
    // PDF pages count 2880 units an inch, so 16 bits end at 11.38 inches; this rule is 15.5 inches long.
    const test::Converter converter;
    const test::ProcessResult result =
        converter.convert(pdfOf(1191, 842, "4 w 36 421 m 1155 421 l S\n"), {"-TIFF", "-pr:72"}, "rule.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const Box ink = inkWithin(converter.onlyOutput(), 72, {0, 400, 1191, 442});
    EXPECT_NEAR(ink.left, 36, 2);
    EXPECT_NEAR(ink.right, 1155, 2);
    EXPECT_NEAR(ink.top, 419, 2);
    EXPECT_NEAR(ink.bottom, 423, 2);
}

}  // namespace
