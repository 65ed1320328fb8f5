// A filled path whose sub-paths nest or cross keeps its fill rule through every output, and through AFP read back.

#include <gmock/gmock.h>

#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

// Every shape is centred on the letter page, so the middle of the page tells a hole from a solid fill.
constexpr const char* kOuter = "156 246 300 300 re ";
constexpr const char* kInnerSameWay = "256 346 100 100 re ";
constexpr const char* kInnerOtherWay = "256 346 m 256 446 l 356 446 l 356 346 l h ";
constexpr const char* kStar = "306 596 m 188.4 234.2 l 496.2 457.8 l 115.8 457.8 l 423.6 234.2 l h ";

struct Shape {
    const char* name;
    std::string content;
    bool solidMiddle;
};

const Shape kShapes[] = {
    {"nested the same way round, non-zero", std::string(kOuter) + kInnerSameWay + "f", true},
    {"nested the other way round, non-zero", std::string(kOuter) + kInnerOtherWay + "f", false},
    {"nested the same way round, even-odd", std::string(kOuter) + kInnerSameWay + "f*", false},
    {"a star, non-zero", std::string(kStar) + "f", true},
    {"a star, even-odd", std::string(kStar) + "f*", false},
    {"nested the same way round, non-zero and stroked", std::string("4 w ") + kOuter + kInnerSameWay + "B", true},
    {"nested the same way round, even-odd and stroked", std::string("4 w ") + kOuter + kInnerSameWay + "B*", false},
    {"a star, non-zero and stroked", std::string("4 w ") + kStar + "B", true},
};

TEST(FillRulesRoad, OverlappingSubpathsFillAsTheInputShowsThem) {
    TempDir dir;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const std::string input = PdfText::letterPage("", shape.content).text();
        writeFile(dir / "input.pdf", input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        ASSERT_EQ(wanted.isInk(wanted.width() / 2, wanted.height() / 2), shape.solidMiddle);
        for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road, kPngRoad}) {
            SCOPED_TRACE(road.name);
            const Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage drawn = shownPage(converter, road.readBack);
            EXPECT_EQ(drawn.isInk(drawn.width() / 2, drawn.height() / 2), shape.solidMiddle);
            EXPECT_GE(inkScore(drawn, wanted), 0.95);
            if (road.readBack != ReadBack::Afp) continue;
            // Coded page images of the AFP read the fill rule too.
            const GreyPage picture = shownPage(converter, ReadBack::AfpTiffG4);
            EXPECT_EQ(picture.isInk(picture.width() / 2, picture.height() / 2), shape.solidMiddle);
            EXPECT_GE(inkScore(picture, wanted), 0.95);
        }
    }
}

/// A GOCA line through the corners of a square of the window, whose y goes up, anticlockwise or not.
std::string squareLine(int left, int bottom, int side, bool anticlockwise) {
    const int right = left + side, top = bottom + side;
    const std::string corners = anticlockwise ? u16(right) + u16(bottom) + u16(right) + u16(top) + u16(left) + u16(top)
                                              : u16(left) + u16(top) + u16(right) + u16(top) + u16(right) + u16(bottom);
    return hex("C1 14") + u16(left) + u16(bottom) + corners + u16(left) + u16(bottom);
}

/// A page whose graphics object fills one area of two nested squares, centred on (900, 900) of a window of 1984
/// units at 240 to the inch that covers the top of the page.
std::string nestedSquaresPage(int beginAreaFlags, bool innerAnticlockwise) {
    const std::string orders = hex("68") + u8(beginAreaFlags) + squareLine(400, 400, 1000, true) +
                               squareLine(700, 700, 400, innerAnticlockwise) + hex("60 00");
    const std::string graphics = enclosed(
        FieldId::BeginGraphicsObject, "G1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(1984, 0, 0)) +
            field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(1984)) + field(FieldId::GraphicsData, orders));
    return afp::document(afp::page("P1", graphics));
}

// An area with the winding flag of its Begin Area fills by the non-zero rule; without it, as print files have always
// been read, by the alternate rule.
TEST(FillRulesRoad, GraphicsAreasOfPrintFilesFillByTheRuleTheirBeginAreaNames) {
    const struct {
        const char* name;
        int flags;
        bool innerAnticlockwise;
        bool solidMiddle;
    } cases[] = {
        {"alternate", 0x80, true, false},
        {"alternate, with a boundary", 0xC0, true, false},
        {"winding, nested the same way round", 0xA0, true, true},
        {"winding, nested the other way round", 0xA0, false, false},
    };
    for (const auto& [name, flags, innerAnticlockwise, solidMiddle] : cases) {
        SCOPED_TRACE(name);
        const std::string afp = nestedSquaresPage(flags, innerAnticlockwise);
        for (const char* road : {"-PDF", "-PNG", "-TIFF"}) {
            SCOPED_TRACE(road);
            const Converter converter;
            const ProcessResult result = converter.convert(afp, {road, "-pr:240"});
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const std::string output = converter.onlyOutput();
            const GreyPage page = std::string(road) == "-PDF"
                                      ? GreyPage(outputOf({"pdftoppm", "-gray", "-r", "240", "-singlefile", output}))
                                      : greyPictureOf(output + "[0]");
            constexpr int kMiddleRow = 1984 - 900;
            EXPECT_TRUE(page.isInk(550, kMiddleRow)) << "the ring between the squares";
            EXPECT_EQ(page.isInk(900, kMiddleRow), solidMiddle);
        }
    }
}

}  // namespace
}  // namespace test
