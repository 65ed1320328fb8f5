// Graphics objects whose object area is turned, through the outputs that draw them.

#include <gmock/gmock.h>

#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"

namespace test {
namespace {

/// A page with a black box of half an inch in a graphics object whose area is turned 270 degrees two inches from
/// the top left, its Y axis written as the code given.
std::string turnedBox(int yAxisCode) {
    const std::string window = afp::graphicsWindow(240);
    const std::string environment = afp::objectArea(240, 480, 480, 0x8700, yAxisCode);
    // A filled area holding a box from (60, 60) to (180, 180).
    const std::string box = hex("6840") + hex("C00A 2000") + u16(60) + u16(60) + u16(180) + u16(180) + hex("6000");
    const std::string graphics =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                     field(FieldId::GraphicsDataDescriptor, window) + field(FieldId::GraphicsData, box));
    return afp::document(afp::page("P1", graphics));
}

TEST(TurnedGraphicsRoad, AnAreaTurned270WithItsYAxisWrittenAs360IsDrawnAsWithZero) {
    // 360 degrees is no orientation of the architecture, but a producer writes it for an area turned 270.
    for (const char* output : {"-PDF", "-PNG"}) {
        SCOPED_TRACE(output);
        Converter written360;
        Converter written0;
        const ProcessResult result = written360.convert(turnedBox(0xB400), {output});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        ASSERT_EQ(written0.convert(turnedBox(0x0000), {output}).status, 0);
        const bool pdf = std::string(output) == "-PDF";
        const auto page = [&](const Converter& converter) {
            return pdf ? greyPdfPageOf(converter.onlyOutput()) : greyPictureOf(converter.onlyOutput());
        };
        const GreyPage drawn = page(written360);
        EXPECT_EQ(differingSquares(drawn, page(written0)), 0);
        EXPECT_FALSE(inkedSquares(drawn).empty());
    }
}

}  // namespace
}  // namespace test
