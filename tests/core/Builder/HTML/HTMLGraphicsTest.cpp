// Lines of graphics objects through HTML output, whose script has every place and size in the page's units.

#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// A page of 240 units to the inch holding a graphics object of the given units per inch, one inch from the top left
/// and four inches square, with a rule across it: one inch long, half an inch in and a quarter of an inch down.
std::string pageWithRule(int unitsPerInch) {
    const int size = 4 * unitsPerInch;
    const int inch = unitsPerInch, half = unitsPerInch / 2, quarter = unitsPerInch / 4;
    const std::string window = hex("F6 12 50 00 00 00") + u16(10 * unitsPerInch) + u16(10 * unitsPerInch) +
                               u16(10 * unitsPerInch) + u16(0) + u16(size) + u16(0) + u16(size);
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor, hex("03 43 01 08 4B 00 00") + u16(10 * unitsPerInch) +
                                                 u16(10 * unitsPerInch) + hex("09 4C 02") + u24(size) + u24(size)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(240) + u24(240) + hex("0000 2D00 000000 000000 0000 2D00 00"));
    // y counts up from the bottom of the window.
    const std::string line = hex("C1 08") + u16(half) + u16(size - quarter) + u16(half + inch) + u16(size - quarter);
    const std::string object =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                     field(FieldId::GraphicsDataDescriptor, window) + field(FieldId::GraphicsData, line));
    return afp::document(
        enclosed(FieldId::BeginPage, "P1", afp::environment(afp::pageDescriptor(0, 2400, 1984, 2640)) + object));
}

/// The rule that HTML output draws for the page, as its element.
std::string ruleOf(const std::string& page, const std::vector<std::string>& options) {
    const Converter converter;
    const ProcessResult result = converter.convert(page, options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    std::smatch rule;
    const std::string html = readFile(converter.outputPath("input.html"));
    return std::regex_search(html, rule, std::regex("<div style=\"left:[^>]*>")) ? rule.str() : html;
}

TEST(HTMLOutputOfGraphics, DrawsARuleAtItsPlaceAndSizeWhateverTheObjectsUnits) {
    // In CSS pixels, 96 to the inch: an inch and a half in, above an inch and a quarter down, an inch long.
    EXPECT_THAT(ruleOf(pageWithRule(240), {"-HTML"}), testing::HasSubstr("left:144.00px;top:119.52px;width:96.00px"));
    // Lengths reach the script in whole units of its unit base, so each base is held to what it gives for a
    // graphics object in the page's own units.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-HTML"}, {"-HTML", "-sub:mm"}, {"-HTML", "-sub:inch"}}) {
        const std::string expected = ruleOf(pageWithRule(240), options);
        for (const int unitsPerInch : {300, 1440}) {
            SCOPED_TRACE(std::to_string(unitsPerInch) + " units to the inch, " + options.back());
            EXPECT_EQ(ruleOf(pageWithRule(unitsPerInch), options), expected);
        }
    }
}

/// The rules that HTML output draws for a letter page of PDF input, as their elements.
std::vector<std::string> rulesOfPdf(const std::string& content) {
    const Converter converter;
    const ProcessResult result = converter.convert(PdfText::letterPage("", content).text(), {"-HTML"}, "input.pdf");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    static const std::regex kRule("<div style=\"left:[^>]*>");
    const std::string html = readFile(converter.outputPath("input.html"));
    std::vector<std::string> rules;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kRule); it != std::sregex_iterator(); ++it) {
        rules.push_back(it->str());
    }
    return rules;
}

// A PDF may give a rectangle a negative height, as report libraries draw their table rows, and draw a rule upwards
// or leftwards: the box lies on the other side of its corner, and a browser draws no box of a negative size.
TEST(HTMLOutputOfGraphics, DrawsRulesOfNegativeSizeWhereThePageHasThem) {
    struct Case {
        const char* drawn;
        const char* upright;
    };
    const Case cases[] = {
        {"0 0 1 rg 72 700 144 -36 re f", "0 0 1 rg 72 664 144 36 re f"},
        {"0 0 1 rg 216 664 -144 36 re f", "0 0 1 rg 72 664 144 36 re f"},
        {"2 w 100 600 m 100 650 l S", "2 w 100 650 m 100 600 l S"},
        {"2 w 300 500 m 200 500 l S", "2 w 200 500 m 300 500 l S"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.drawn);
        const std::vector<std::string> rules = rulesOfPdf(test.drawn);
        ASSERT_EQ(rules.size(), 1U);
        EXPECT_THAT(rules[0], testing::Not(testing::HasSubstr(":-")));
        EXPECT_EQ(rules, rulesOfPdf(test.upright));
    }
}

}  // namespace
}  // namespace test
