// Rules and graphics in process (CMYK) colours, on the page images.

#include <gmock/gmock.h>

#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// A cyan text rule, an inch from the top left, two inches long, and under it a thick magenta GOCA line from
/// (1, 5) to (5, 5) inches, both in CMYK.
std::string cmykRuleAndLine() {
    const std::string cyan = hex("1081 00 04 00000000 08080808 FF000000");
    const std::string rule =
        hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + cyan + hex("07E4") + u16(480) + u16(24) + u8(0);
    const std::string text = enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, rule));

    const std::string window = afp::graphicsWindow(1800);
    const std::string environment = afp::objectArea(1800, 0, 0);
    const std::string magenta = hex("B20E 00 04 00000000 08080808 00FF0000");
    const std::string line = hex("1908") + hex("C108") + u16(240) + u16(1200) + u16(1200) + u16(1200);
    const std::string graphics =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                     field(FieldId::GraphicsDataDescriptor, window) + field(FieldId::GraphicsData, magenta + line));
    return afp::document(afp::page("P1", text + graphics));
}

TEST(ProcessColourRoad, RulesAndLinesKeepTheirColourInPageImages) {
    for (const char* output : {"-PNG", "-TIFF:LZW"}) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(cmykRuleAndLine(), {output, "-c", "-pr:60"});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string page = converter.outputPath(converter.outputs().front()) + "[0]";
        // At 60 pixels to the inch: inside the rule, and inside the line.
        EXPECT_EQ(outputOf({"convert", page, "-format", "%[pixel:p{90,62}] %[pixel:p{150,151}]", "info:"}),
                  "srgb(0,255,255) srgb(255,0,255)");
    }
}

}  // namespace
}  // namespace test
