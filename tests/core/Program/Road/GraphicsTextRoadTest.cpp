// Character strings of graphics objects through the outputs that read their extent.

#include <gmock/gmock.h>

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

namespace test {
namespace {

/// A page whose graphics object labels two bars of a chart, "Jan" and "Feb" an inch apart, one letter to a string as
/// a producer of charts sets them: each letter where the one before it ends at the advances of 8-point Helvetica. The
/// font, a raster character set named for its size, is not at hand, so the letters are measured in a font file like it.
std::string labelsOfAChart() {
    constexpr double kUnitsPerEm = 240 * 8 / 72.0;
    const std::vector<std::pair<char, int>> advances = {{'J', 500}, {'a', 556}, {'n', 556},
                                                        {'F', 611}, {'e', 556}, {'b', 556}};
    std::string orders = u8(0x38) + u8(1);
    double x = 20;
    for (const auto& [letter, advance] : advances) {
        if (letter == 'F') x = 260;
        const std::string data = number(std::lround(x), 2) + number(100, 2) + ebcdic(std::string(1, letter));
        orders += u8(0xC3) + u8(data.size()) + data;
        x += advance * kUnitsPerEm / 1000;
    }
    const std::string graphics = enclosed(
        FieldId::BeginGraphicsObject, "G1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(480, 240, 240)) +
            field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(480)) + field(FieldId::GraphicsData, orders));
    const std::string page = enclosed(
        FieldId::BeginPage, "P1", afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20080")) + graphics);
    return afp::document(page);
}

// Each letter has the extent it covers on the page, so the letters of a label read as its word, and labels apart
// stay apart.
TEST(GraphicsTextRoad, LettersSetOneByOneInAGraphicsObjectReadAsTheirWords) {
    const Converter converter;
    const ProcessResult result = converter.convert(labelsOfAChart(), {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string html = readFile(converter.outputPath("input.html"));
    std::vector<std::string> words;
    static const std::regex kSpanText("<span[^>]*>([^<]*)</span>");
    for (std::sregex_iterator it(html.begin(), html.end(), kSpanText), end; it != end; ++it) words.push_back((*it)[1]);
    EXPECT_THAT(words, testing::ElementsAre("Jan", "Feb"));
}

}  // namespace
}  // namespace test
