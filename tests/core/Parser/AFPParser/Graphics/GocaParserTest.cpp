#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"

namespace {

using namespace test;

std::string s16(int value) {
    return number(value, 2);
}
std::string point(int x, int y) {
    return s16(x) + s16(y);
}
std::string order(int code, std::string_view data = {}) {
    return (u8(code) + u8(data.size())).append(data);
}
std::string fixed(int code, int value) {
    return u8(code) + u8(value);
}
std::string graphicsData(std::string_view orders) {
    return field(FieldId::GraphicsData, orders);
}
/// A window with 240 units to the inch.
std::string window(int left, int right, int bottom, int top) {
    return hex("F6 12 50 00 00 00") + u16(2400) + u16(2400) + u16(2400) + s16(left) + s16(right) + s16(bottom) +
           s16(top);
}
std::string descriptor(std::string_view instructions) {
    return field(FieldId::GraphicsDataDescriptor, instructions);
}
std::string graphics(std::string_view content) {
    return enclosed(FieldId::BeginGraphicsObject, "G1", content);
}

/// What an object is, where it is, and how it looks, in one line.
std::string describe(woxGraphicObject& object) {
    const auto at = [](_woxFloatPoint p) {
        return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    };
    std::string text;
    switch (object.getType()) {
    case GraphObjectType::Line: {
        auto& line = static_cast<woxLineObject&>(object);
        text = "line " + at(line.getAbsolutePos()) + at(line.getLineTo());
        if (line.isConsecutive()) text += " consecutive";
        break;
    }
    case GraphObjectType::Box: {
        auto& box = static_cast<woxBoxObject&>(object);
        text = "box " + at(box.getFirstCorner()) + at(box.getDiagonalCorner());
        break;
    }
    case GraphObjectType::Marker: text = "marker " + at(object.getAbsolutePos()); break;
    case GraphObjectType::Fillet: {
        text = "fillet";
        for (const _woxFloatPoint p : static_cast<woxFilletObject&>(object).getPointsList()) text += " " + at(p);
        break;
    }
    case GraphObjectType::FullArc: text = "arc " + at(static_cast<woxFullArcObject&>(object).getCenterPoint()); break;
    case GraphObjectType::PartialArc: {
        auto& arc = static_cast<woxPartialArcObject&>(object);
        text = "partial " + at(arc.getCenterPoint()) + " " + std::to_string(int(arc.getStartAngle())) + "+" +
               std::to_string(int(arc.getEndAngle()));
        break;
    }
    case GraphObjectType::Text:
        text = "text " + at(object.getAbsolutePos()) + " " + static_cast<woxTextObject&>(object).getText();
        break;
    case GraphObjectType::Image: text = "image " + at(object.getAbsolutePos()); break;
    case GraphObjectType::Area: {
        text = "area [";
        if (auto* objects = static_cast<woxAreaObject&>(object).getObjectList()) {
            for (woxGraphicObject* inner : *objects) text += describe(*inner) + "; ";
        }
        text += "]";
        break;
    }
    default: text = "other";
    }
    return text;
}

class GocaParserTest : public PoolTest {
protected:
    ~GocaParserTest() override { woxParser::pmIOStream = nullptr; }

    woxGocaParser& parser() { return *woxGlobalDSPool::getSingleton()->getGOCAParser(); }

    /// Reads the graphics object with which the bytes begin.
    std::unique_ptr<woxResGOCA> parse(const std::string& bytes) {
        input_ = std::make_unique<woxIOStream>();
        input_->open(asBytes(bytes));
        woxParser::pmIOStream = input_.get();
        parser().setSFIBlock(input_->getSFIBlock());
        std::unique_ptr<woxRes> parsed = parser().parse("RES", woxResLocation::Inline, nullptr);
        return std::unique_ptr<woxResGOCA>(static_cast<woxResGOCA*>(parsed.release()));
    }

    std::vector<std::string> objectsOf(const std::string& bytes) {
        std::vector<std::string> objects;
        const std::unique_ptr<woxResGOCA> resource = parse(bytes);
        if (auto* list = resource->getObjectList()) {
            for (woxGraphicObject* object : *list) objects.push_back(describe(*object));
        }
        return objects;
    }

    template <typename Object>
    Object& only(woxResGOCA& resource) {
        EXPECT_EQ(resource.getObjectList()->getCount(), 1);
        return static_cast<Object&>(*resource.getObjectList()->getElementAt(0));
    }

    std::unique_ptr<woxIOStream> input_;
};

using Objects = std::vector<std::string>;

TEST_F(GocaParserTest, NamesTheResourceAfterItsBeginField) {
    const std::unique_ptr<woxResGOCA> resource = parse(graphics(""));
    EXPECT_STREQ(resource->getName(), "G1");
    EXPECT_STREQ(resource->getPhysicalName(), "RES");
    EXPECT_EQ(resource->getResolution(), 240);

    const std::unique_ptr<woxResGOCA> unnamed =
        parse(field(FieldId::BeginGraphicsObject) + field(FieldId::EndGraphicsObject));
    EXPECT_STREQ(unnamed->getName(), "RES");
}

TEST_F(GocaParserTest, MapsPointsFromTheWindowsTopLeftWhereverTheWindowLies) {
    // The same triangle in three windows, shifted with its window, lands on the same points of the object area.
    for (const int shift : {0, -100, 100}) {
        SCOPED_TRACE(shift);
        const int s = shift;
        const std::string orders = order(
            0xC1, point(50 + s, 50 + s) + point(150 + s, 50 + s) + point(100 + s, 150 + s) + point(50 + s, 50 + s));
        EXPECT_EQ(objectsOf(graphics(descriptor(window(s, 200 + s, s, 200 + s)) + graphicsData(orders))),
                  (Objects{"line (50,150)(150,150)", "line (150,150)(100,50)", "line (100,50)(50,150)"}));
    }
}

TEST_F(GocaParserTest, FindsTheQuadrantsAndExtentOfAWindow) {
    parse(graphics(descriptor(window(-100, 100, -100, 100))));
    const woxGocaParser::Window& w = parser().getWindow();
    EXPECT_EQ(w.quadrant, 0);
    EXPECT_EQ(w.originQuadrant, 2);
    EXPECT_EQ(w.width, 200);
    EXPECT_EQ(w.height, 200);
}

TEST_F(GocaParserTest, ClampsAPointOutsideTheWindowBeforeMappingIt) {
    startLog("2");
    EXPECT_EQ(objectsOf(graphics(descriptor(window(0, 200, 0, 200)) +
                                 graphicsData(order(0xC1, point(10, 10) + point(300, -20))))),
              Objects{"line (10,190)(300,200)"});
    EXPECT_NE(finishLog().find("Warning! Point2 (300(0x12c), -20(0xffffffec)) is out of region"), std::string::npos);
}

TEST_F(GocaParserTest, LinesAtTheCurrentPositionContinueTheLastLineOfAnArea) {
    const std::string orders = fixed(0x68, 0x40) + order(0xC1, point(0, 0) + point(10, 0)) +
                               order(0x81, point(10, 10) + point(0, 10)) + order(0x60);
    EXPECT_EQ(
        objectsOf(graphics(descriptor(window(0, 100, 0, 100)) + graphicsData(orders))),
        Objects{"area [line (0,100)(10,100); line (10,100)(10,90) consecutive; line (10,90)(0,90) consecutive; ]"});
    EXPECT_EQ(parser().getCurrentPosition(), (_woxFloatPoint{0, 10}));
}

TEST_F(GocaParserTest, RelativeLinesAddTheirOffsetsOneAfterAnother) {
    EXPECT_EQ(objectsOf(graphics(descriptor(window(0, 100, 0, 100)) +
                                 graphicsData(order(0xE1, point(10, 10) + hex("05 00 00 FD"))))),
              (Objects{"line (10,90)(15,90)", "line (15,90)(15,93)"}));
    EXPECT_EQ(parser().getCurrentPosition(), (_woxFloatPoint{15, 7}));
}

TEST_F(GocaParserTest, DrawsEachKindOfShape) {
    const std::string orders = order(0x21, point(20, 20)) + order(0x80, hex("40 00") + point(30, 10)) +
                               order(0xC2, point(1, 1) + point(2, 2)) +
                               order(0xC5, point(0, 0) + point(5, 5) + point(10, 0)) +
                               order(0xC7, point(50, 50) + hex("02 00")) +
                               order(0xE3, point(60, 50) + point(50, 50) + hex("01 00") + u32(0) + u32(720 << 16));
    EXPECT_EQ(objectsOf(graphics(descriptor(window(0, 100, 0, 100)) + graphicsData(orders))),
              (Objects{"box (20,80)(30,90)", "marker (1,99)", "marker (2,98)", "fillet (0,100) (5,95) (10,100)",
                       "arc (50,50)", "partial (50,50) 0+360"}));
    // A whole turn ends where it began.
    EXPECT_EQ(parser().getCurrentPosition(), (_woxFloatPoint{51, 50}));
}

TEST_F(GocaParserTest, TakesTheYAxisOfAnAreaFromItsXAxisWhenItsOwnValueIsNoAngle) {
    // One producer writes X'B400' (360 degrees) for the Y axis of an area turned 270; the shapes must stay.
    const struct {
        int xCode, yCode, xDegrees, yDegrees;
    } cases[] = {
        {0x0000, 0x2D00, 0, 90},
        {0x8700, 0xB400, 270, 0},
        {0x8700, 0x0000, 270, 0},
        {0x5A00, 0xFFFF, 180, 270},
    };
    for (const auto& [xCode, yCode, xDegrees, yDegrees] : cases) {
        SCOPED_TRACE(xCode);
        const std::string position =
            field(FieldId::ObjectAreaPosition,
                  hex("01 17") + u24(50) + u24(60) + u16(xCode) + u16(yCode) + hex("00 000000 000000 0000 2D00 00"));
        const std::string environment = enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", position);
        const std::unique_ptr<woxResGOCA> resource =
            parse(graphics(environment + descriptor(window(0, 100, 0, 100)) +
                           graphicsData(order(0x21, point(20, 20)) + order(0x80, hex("40 00") + point(30, 10)))));
        woxGraphicObject& box = only<woxGraphicObject>(*resource);
        EXPECT_EQ(box.getIAxisRot(), xDegrees);
        EXPECT_EQ(box.getBAxisRot(), yDegrees);
    }
}

TEST_F(GocaParserTest, KeepsTheSignOfAWholeTurnAndReducesOtherAngles) {
    const auto sweep = [&](int start, int degrees) {
        const std::string orders =
            order(0xE3, point(0, 0) + point(0, 0) + hex("01 00") + u32(start * 65536) + u32(degrees * 65536));
        return objectsOf(graphics(graphicsData(orders)));
    };
    EXPECT_EQ(sweep(0, -720), Objects{"partial (0,0) 0+-360"});
    EXPECT_EQ(sweep(370, 90), Objects{"partial (0,0) 10+90"});
    EXPECT_EQ(sweep(0, 400), Objects{"partial (0,0) 0+40"});
}

TEST_F(GocaParserTest, SetsColoursAsTheColourOrdersSay) {
    struct Case {
        std::string colourOrder;
        long colour;
        woxColorSpace space;
    };
    const Case cases[] = {
        {fixed(0x0A, 0x07), 0xFF07, woxColorSpace::SOCA},
        {order(0x26, hex("00 07")), 7, woxColorSpace::SOCA},
        {order(0xB2, hex("00 01 00000000 08 08 08 00 11 22 33")), 0x332211, woxColorSpace::RGB},
        {order(0xB2, hex("00 04 00000000 08 08 08 08 01 02 03 04")), 0x01020304, woxColorSpace::CMYK},
        {order(0xB2, hex("00 40 00000000 10 00 00 00 00 05")), 5, woxColorSpace::SOCA},
        {order(0xB2, hex("00 01 00000000 04 08 08 00 FF 22 33")), 0x33220F, woxColorSpace::RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        const std::unique_ptr<woxResGOCA> resource =
            parse(graphics(graphicsData(c.colourOrder + order(0xC1, point(0, 0) + point(1, 1)))));
        const auto& line = only<woxLineObject>(*resource);
        EXPECT_EQ(line.getForeColor(), c.colour);
        EXPECT_EQ(line.getFGColorSpace(), c.space);
    }
}

TEST_F(GocaParserTest, DefaultsOfTheDescriptorServeOnlyALineWidthOfZero) {
    // Set Current Defaults for the line attributes, with the values following: line type 1, width 3.
    const std::string defaults = hex("21 06 01 C000 8F 01 03");
    const std::string orders =
        order(0xC1, point(0, 0) + point(1, 0)) + fixed(0x19, 0) + order(0xC1, point(0, 0) + point(1, 0));
    const std::unique_ptr<woxResGOCA> resource = parse(graphics(descriptor(defaults) + graphicsData(orders)));
    auto* first = static_cast<woxLineObject*>(resource->getObjectList()->getElementAt(0));
    auto* second = static_cast<woxLineObject*>(resource->getObjectList()->getElementAt(1));
    EXPECT_FLOAT_EQ(first->getLineWidth(), 2.4F);
    EXPECT_EQ(first->getLineType(), LineType::Solid);
    EXPECT_FLOAT_EQ(second->getLineWidth(), 7.2F);
    EXPECT_EQ(parser().getDefaults().lineType, 1);
}

// Producers that write one segment per shape set only what differs from the defaults in each, as every new
// segment starts from them; an appended segment goes on with what the segment before it set.
TEST_F(GocaParserTest, EachNewSegmentStartsFromTheAttributesTheObjectBeganWith) {
    const auto segment = [](int flags) {
        return order(0x70, ebcdic("SEG1") + u8(0) + u8(flags) + u16(0) + ebcdic("SEG0"));
    };
    const std::string red = order(0xB2, hex("00 01 00000000 08 08 08 00 FF 00 00"));
    const std::string wide = fixed(0x19, 4);
    const std::string line = order(0xC1, point(0, 0) + point(1, 1));
    struct Case {
        const char* name;
        int secondSegmentFlags;
        long secondColour;
        float secondWidth;
    };
    const Case cases[] = {{"new", 0x00, 0, 2.4F}, {"appended", 0x06, 0x0000FF, 9.6F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<woxResGOCA> resource =
            parse(graphics(graphicsData(segment(0x00) + red + wide + line + segment(c.secondSegmentFlags) + line)));
        ASSERT_EQ(resource->getObjectList()->getCount(), 2);
        auto* first = static_cast<woxLineObject*>(resource->getObjectList()->getElementAt(0));
        auto* second = static_cast<woxLineObject*>(resource->getObjectList()->getElementAt(1));
        EXPECT_EQ(first->getForeColor(), 0x0000FF);
        EXPECT_FLOAT_EQ(first->getLineWidth(), 9.6F);
        EXPECT_EQ(second->getForeColor(), c.secondColour);
        EXPECT_FLOAT_EQ(second->getLineWidth(), c.secondWidth);
    }
}

TEST_F(GocaParserTest, MapsPatternSymbolsAndAngles) {
    parse(graphics(graphicsData(fixed(0x28, 0x40) + order(0x34, point(0, -5)))));
    EXPECT_EQ(parser().getDrawingState().patternSymbol, 15);
    EXPECT_EQ(parser().getDrawingState().charAngle, 270);
    parse(graphics(graphicsData(fixed(0x28, 0x00) + order(0x34, point(3, 4)))));
    EXPECT_EQ(parser().getDrawingState().patternSymbol, 16);
    // Off the axes, as letters set along a curve are, the vector keeps its own angle.
    EXPECT_EQ(parser().getDrawingState().charAngle, 53);
}

TEST_F(GocaParserTest, AStringWithoutFontIsTranslatedFromEbcdicAndLeavesThePositionAlone) {
    const std::string orders =
        order(0x21, point(10, 20)) + order(0x34, point(0, 5)) + order(0x83, ebcdic("HELLO")) + order(0x83);
    const std::unique_ptr<woxResGOCA> resource =
        parse(graphics(descriptor(window(0, 100, 0, 100)) + graphicsData(orders)));
    auto& text = only<woxTextObject>(*resource);
    EXPECT_STREQ(text.getText(), "HELLO");
    EXPECT_EQ(text.getAbsolutePos(), (_woxFloatPoint{10, 80}));
    EXPECT_EQ(text.getIAxisRot(), 270);
    EXPECT_EQ(text.getContainerMedia(), woxGraphicObject::MediaType::Graphics);
    EXPECT_EQ(parser().getCurrentPosition(), (_woxFloatPoint{10, 20}));
}

TEST_F(GocaParserTest, AStringGoesOnAfterACodePointWithoutACharacter) {
    theIni().setCodePageDefaultCharacter("?");
    woxCodePage codePage(850, (programPath("afpcp") + "/").c_str());
    codePage.mapCodePage(false, theIni());
    woxPtocaPage page{theIni()};
    auto font = std::make_unique<woxMappedRes>(1, woxRes::ResType::Font, "X0FONT");
    font->setMappedCodePage(&codePage);
    page.setActiveMappedRes(font.get());
    page.addMappedRes(std::move(font));
    parser().setParentMediaReference(&page);

    // Code page 850 has no Windows-1252 character for its box-drawing X'B3'.
    const std::unique_ptr<woxResGOCA> resource = parse(graphics(graphicsData(order(0x83, "HE" + hex("B3") + "LO"))));
    parser().setParentMediaReference(nullptr);
    EXPECT_STREQ(only<woxTextObject>(*resource).getText(), "HE?LO");
}

TEST_F(GocaParserTest, AUnicodeStringKeepsTheCharactersThatItCanShow) {
    theIni().setCodePageDefaultCharacter("?");
    woxPtocaPage page{theIni()};
    auto mapping = std::make_unique<woxMapCodedFont>();
    mapping->setEncodingSchemeForUserData(0x7200);
    auto font = std::make_unique<woxMappedRes>(1, woxRes::ResType::Font, "X0FONT");
    font->setMapCodedFont(std::move(mapping));
    page.setActiveMappedRes(font.get());
    page.addMappedRes(std::move(font));
    parser().setParentMediaReference(&page);

    // One default character for the L with stroke, and one for the pair of surrogates.
    const std::unique_ptr<woxResGOCA> resource =
        parse(graphics(graphicsData(order(0x83, hex("0041 0141 0042 D83D DE00 0043")))));
    parser().setParentMediaReference(nullptr);
    EXPECT_STREQ(only<woxTextObject>(*resource).getText(), "A?B?C");
}

TEST_F(GocaParserTest, EachOrderEndsWhereItsLengthSays) {
    // A current position with two bytes too many, a comment and an empty line must not eat the marker.
    const std::string orders = order(0x21, point(5, 5) + hex("C2 04")) + order(0x01, ebcdic("note")) + order(0xC1) +
                               order(0x34, hex("00")) + fixed(0x0B, 0xC2) + order(0x82);
    EXPECT_EQ(objectsOf(graphics(graphicsData(orders))), Objects{"marker (5,-5)"});
}

TEST_F(GocaParserTest, ABeginAreaInsideAnAreaDropsTheFirst) {
    const std::string orders = fixed(0x68, 0) + order(0xC2, point(1, 1)) + fixed(0x68, 0) + order(0xC2, point(2, 2)) +
                               order(0x60) + order(0x60);
    EXPECT_EQ(objectsOf(graphics(graphicsData(orders))), Objects{"area [marker (2,-2); ]"});
}

TEST_F(GocaParserTest, AnAreaFillsByTheRuleItsBeginAreaNames) {
    using Fill = woxAreaObject::eFillType;
    const struct {
        int flags;
        Fill fill;
    } cases[] = {{0x00, Fill::EvenOdd},        {0x80, Fill::EvenOdd},        {0xC0, Fill::EvenOdd},
                 {0x20, Fill::NonZeroWinding}, {0xA0, Fill::NonZeroWinding}, {0xE0, Fill::NonZeroWinding}};
    for (const auto& [flags, fill] : cases) {
        SCOPED_TRACE(flags);
        const std::string orders =
            fixed(0x68, flags) + order(0xC1, point(0, 0) + point(10, 0) + point(0, 10)) + order(0x60);
        const std::unique_ptr<woxResGOCA> resource = parse(graphics(graphicsData(orders)));
        const auto& area = only<woxAreaObject>(*resource);
        EXPECT_EQ(area.getFillType(), fill);
        EXPECT_EQ(area.isDrawBoundary(), (flags & 0x40) != 0);
    }
}

TEST_F(GocaParserTest, AnOrderCutByItsFieldGoesOnInTheNextWhereverTheCutFalls) {
    const std::string orders = order(0x21, point(3, 4)) + fixed(0x0A, 2) + order(0xC1, point(0, 0) + point(10, 10)) +
                               order(0x81, point(20, 0)) + order(0x01, ebcdic("comment")) + order(0x82) +
                               hex("FE 01 00 02 AA BB") + order(0xC2, point(7, 7));
    const Objects whole = objectsOf(graphics(graphicsData(orders)));
    ASSERT_EQ(whole.size(), 4u);
    for (size_t cut = 1; cut < orders.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string front = orders.substr(0, cut);
        const std::string back = orders.substr(cut);
        EXPECT_EQ(objectsOf(graphics(graphicsData(front) + graphicsData(back))), whole);
        EXPECT_EQ(objectsOf(graphics(graphicsData(front) + graphicsData("") + graphicsData(back))), whole);
    }
}

TEST_F(GocaParserTest, AnOrderCutAtTheEndOfTheLastFieldIsDropped) {
    startLog("2");
    EXPECT_EQ(objectsOf(graphics(graphicsData(order(0xC2, point(1, 1)) + order(0xC1, point(0, 0)).substr(0, 4)))),
              Objects{"marker (1,-1)"});
    EXPECT_NE(finishLog().find("Error! Data missing for order 0xC1"), std::string::npos);
}

TEST_F(GocaParserTest, CountsWhatItCannotDrawForTheRunsStatus) {
    theIni().setQuiet("on");
    const std::string marker = order(0xC2, point(1, 1));
    const std::string bezier = order(0xE5, point(0, 0) + point(5, 5) + point(10, 0) + point(15, 5));
    const std::string image = order(0x91, hex("00 00") + u16(8) + u16(1)) + order(0x92, hex("FF"));
    struct Case {
        const char* what;
        std::string orders;
        int undrawn;
    };
    const Case cases[] = {
        {"everything drawn", marker + fixed(0x68, 0) + marker + order(0x60), 0},
        {"an unsupported order that draws nothing", order(0x24, hex("00 00 00 00")) + marker, 0},
        {"Bezier curves and a moved string, once for the object", bezier + bezier + order(0xF1, ebcdic("AB")), 1},
        {"an area inside an open area", fixed(0x68, 0) + marker + fixed(0x68, 0) + marker + order(0x60), 1},
        {"an area that never ends", fixed(0x68, 0) + marker, 1},
        {"an image that never ends", image, 1},
        {"an image begun inside another", image + image + order(0x93), 1},
        {"an order that the data cut", marker + order(0xC1, point(0, 0)).substr(0, 4), 1},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.what);
        const int before = theResources().getUndrawnObjectCount();
        parse(graphics(graphicsData(expected.orders)));
        EXPECT_EQ(theResources().getUndrawnObjectCount() - before, expected.undrawn);
    }
}

TEST_F(GocaParserTest, AnUnchainedSegmentIsSkippedAcrossFields) {
    const std::string skipped = order(0xC2, point(1, 1)) + order(0xC2, point(2, 2));
    const std::string segment = order(0x70, ebcdic("SEG1") + hex("00 80") + u16(skipped.size()) + ebcdic("SEG0"));
    const std::string orders = segment + skipped + order(0xC2, point(3, 3));
    EXPECT_EQ(objectsOf(graphics(graphicsData(orders.substr(0, segment.size() + 3)) +
                                 graphicsData(orders.substr(segment.size() + 3)))),
              Objects{"marker (3,-3)"});
}

TEST_F(GocaParserTest, GathersImageRowsInMemoryOrInAPrivateFile) {
    const std::string rows[] = {hex("F0 0F"), hex("AA 55"), hex("FF 00")};
    const std::string orders = order(0xD1, point(10, 10) + hex("00 00") + u16(16) + u16(3)) + order(0x92, rows[0]) +
                               order(0x92, rows[1]) + order(0x92, rows[2]) + order(0x93, hex("00"));
    const std::string spillDirectory = dir / "spill";
    std::filesystem::create_directory(spillDirectory);
    theIni().setTempPath(spillDirectory.c_str());
    for (const float cache : {5.0F, 0.000003F}) {
        SCOPED_TRACE(cache);
        theIni().setImageMaxCacheSize(cache);
        const std::unique_ptr<woxResGOCA> resource =
            parse(graphics(descriptor(window(0, 100, 0, 100)) + graphicsData(orders)));
        auto& image = only<woxImageObject>(*resource);
        EXPECT_TRUE(image.isGocaImage());
        EXPECT_EQ(image.getSize(), (tagSIZE{16, 3}));
        EXPECT_EQ(image.getAbsolutePos(), (_woxFloatPoint{10, 90}));
        EXPECT_EQ(asText(image.getImageBuffer()), rows[0] + rows[1] + rows[2]);
        EXPECT_TRUE(std::filesystem::is_empty(spillDirectory));
    }
}

TEST_F(GocaParserTest, ASpillFileThatCannotBeMadeEndsTheObjectWithE075) {
    theIni().setTempPath((dir / "missing").c_str());
    theIni().setImageMaxCacheSize(0.000001F);
    const std::string orders = order(0x91, hex("00 00") + u16(8) + u16(2)) + order(0x92, hex("01 02 03")) + order(0x93);
    EXPECT_NE(messageThrownBy([&] { parse(graphics(graphicsData(orders))); }).find("E075"), std::string::npos);
}

TEST_F(GocaParserTest, ACutObjectEndsWithAnErrorAndNoCrash) {
    const std::string object = graphics(
        descriptor(window(0, 100, 0, 100) + hex("21 06 01 C000 8F 01 03")) +
        graphicsData(fixed(0x68, 0) + order(0xC1, point(0, 0) + point(10, 10)) + order(0x92, hex("00")) + order(0x60)));
    for (size_t length = 1; length < object.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_NE(messageThrownBy([&] { parse(object.substr(0, length)); }), "");
    }
}

/// The graphics object of the sample chart, with or without the object area of its environment group.
std::string chartGraphics(bool withEnvironment) {
    const std::string file = readFile(samplePath("chart.afp"));
    std::string object;
    bool inObject = false;
    bool inEnvironment = false;
    for (size_t at = 0; at + 3 <= file.size();) {
        const size_t length = static_cast<uint8_t>(file[at + 1]) << 8 | static_cast<uint8_t>(file[at + 2]);
        const std::string type = file.substr(at + 3, 3);
        const std::string record = file.substr(at, length + 1);
        at += length + 1;
        if (type == hex("D3A8BB")) inObject = true;
        if (type == hex("D3A8C7")) inEnvironment = true;
        const bool isDescriptor = type == hex("D3A6BB");
        if (inObject && (withEnvironment || !inEnvironment || isDescriptor)) object += record;
        if (type == hex("D3A9C7")) inEnvironment = false;
        if (type == hex("D3A9BB")) break;
    }
    return object;
}

TEST_F(GocaParserTest, ReadsTheAreasLinesAndCurvesOfTheSampleChart) {
    const Objects objects = objectsOf(chartGraphics(false));
    ASSERT_EQ(objects.size(), 12u);
    EXPECT_EQ(objects[0], "area [box (100,620)(200,867); ]");
    EXPECT_EQ(objects[8], "line (67,67)(67,867)");
    EXPECT_EQ(objects[9], "line (67,867)(1400,867)");
    EXPECT_EQ(objects[10], "area [arc (437,1267); ]");
    EXPECT_EQ(objects[11].substr(0, 38), "area [fillet (767,1467) (804,1259) (88");
    EXPECT_NE(objects[11].find("line (1367,1467)(767,1467) consecutive"), std::string::npos);
}

TEST_F(GocaParserTest, ReadsTheSampleChartWithItsObjectArea) {
    const std::unique_ptr<woxResGOCA> resource = parse(chartGraphics(true));
    EXPECT_EQ(resource->getObjectList()->getCount(), 12);
    EXPECT_EQ(resource->getResolution(), 240);
    EXPECT_EQ(resource->getSize(), (tagSIZE{1467, 1567}));
    EXPECT_EQ(resource->getIncludePos(), (_woxFloatPoint{189, 270}));
}

}  // namespace
