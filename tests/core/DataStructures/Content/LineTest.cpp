#include <cmath>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "tests/support/PoolTest.h"

namespace {

using Line = test::PoolTest;
using Point = _woxFloatPoint;

woxLineObject dashedLine(Point start, Point end, const std::vector<float>& pattern, int phase = 0) {
    woxLineObject line(start, end, LineType::ExtendedWithStartPos, 1, 0, ColorMixType::Overpaint,
                       ColorMixType::LeaveAlone);
    line.setDashArray(pattern.data(), static_cast<int>(pattern.size()));
    line.setDashStartPos(phase);
    return line;
}

TEST_F(Line, GivesItsColourAsRGBWithTheNamedColoursOfTheSettings) {
    woxIni settings;
    settings.addAFPColorEntry("Blue,1,2,3");
    const struct {
        woxColorSpace space;
        long value;
        uint8_t coverage;
        unsigned long rgb;
    } cases[] = {
        {woxColorSpace::RGB, 0x123456, 0, 0x123456},
        {woxColorSpace::Gray, 0x140, 0, 0x404040},
        {woxColorSpace::SOCA, woxOCAColor::Red, 50, 0x0000FF},
        {woxColorSpace::SOCA, woxOCAColor::Blue, 0, 0x030201},
        {woxColorSpace::Highlight, woxOCAColor::Blue, 100, 0x030201},
        {woxColorSpace::Highlight, woxOCAColor::Red, 100, 0x0000FF},
        {woxColorSpace::Highlight, woxOCAColor::Red, 50, 0x7F7FFF},
        {woxColorSpace::CMYK, kWhiteCMYK, 0, kWhiteRGB},
    };
    for (const auto& c : cases) {
        woxLineObject rule({}, 1, 1, c.value, true);
        rule.setFGColorSpace(c.space);
        rule.setColorPercentage(c.coverage);
        EXPECT_EQ(rule.getColor(settings), c.rgb) << toNumber(c.space);
    }
}

TEST_F(Line, BoxExtendsLeftOrUpForNegativeMeasures) {
    EXPECT_EQ(*woxLineObject({100, 50}, 4, -30, 0, true).getBBox(), (_BBox{{70, 50}, {100, 54}}));
    EXPECT_EQ(*woxLineObject({10, 10}, -2, 20, 0, false).getBBox(), (_BBox{{8, 10}, {10, 30}}));
}

TEST_F(Line, RulePositionBecomesWholePageCoordinates) {
    theCoordinateSystem().setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
    woxLineObject rule({12.7f, 1976}, 1, 1, 0, true);
    rule.setIAxisRot(90);
    rule.setBAxisRot(180);
    rule.setIAbsolute(true);
    woxLineObject gocaLine = rule;
    gocaLine.setGOCALine(true);

    rule.fixAbsPosition(theCoordinateSystem());
    EXPECT_EQ(rule.getAbsolutePos(), (Point{65535, 12}));
    EXPECT_FALSE(rule.isIAbsolute());
    EXPECT_TRUE(rule.isBAbsolute());
    gocaLine.fixAbsPosition(theCoordinateSystem());
    EXPECT_EQ(gocaLine.getAbsolutePos(), (Point{12.7f, 1976}));
}

TEST_F(Line, FindsItsPlaceInADashPattern) {
    using Position = woxLineObject::DashPosition;
    const std::vector<float> pattern = {3, 2};
    EXPECT_EQ(woxLineObject::getDashLength(pattern, 4), (Position{1, 1}));
    EXPECT_EQ(woxLineObject::getDashLength(pattern, 5), (Position{3, 0}));
    EXPECT_EQ(woxLineObject::getDashLength(pattern, 2'000'000'003), (Position{2, 1}));
    EXPECT_FALSE(woxLineObject::getDashLength(pattern, -1));
    EXPECT_FALSE(woxLineObject::getDashLength(std::vector<float>{0, 0}, 1));
}

TEST_F(Line, CopyOwnsItsPatternAndTagging) {
    woxLineObject original = dashedLine({0, 0}, {10, 0}, {3, 2});
    original.setTagId(7);
    original.setAlternateText("rule");
    woxLineObject copy = original;
    original.setDashArray(static_cast<const float*>(nullptr), 0);
    original.setTagId(8);
    original.setAlternateText(nullptr);

    EXPECT_EQ(std::vector<float>(copy.getDashArray().begin(), copy.getDashArray().end()), (std::vector<float>{3, 2}));
    EXPECT_EQ(copy.getTagId(), 7);
    EXPECT_STREQ(copy.getAlternateText(), "rule");
    EXPECT_EQ(original.getDashArrayLength(), 0);
    EXPECT_EQ(original.getAlternateText(), nullptr);
    EXPECT_EQ(woxLineObject().getTagId(), woxGraphicObject::kNoId);
    EXPECT_EQ(woxLineObject().getActualText(), nullptr);
}

TEST_F(Line, CountsTwoOrdersForEachDashAndGap) {
    const struct {
        const char* what;
        woxLineObject line;
        woxGOCAOrderCount count;
    } cases[] = {
        {"solid", dashedLine({0, 0}, {10, 0}, {}), {1, 10}},
        {"horizontal", dashedLine({0, 0}, {10, 0}, {3, 2}), {8, 12}},
        {"backwards", dashedLine({10, 0}, {0, 0}, {3, 2}), {8, 12}},
        {"vertical, from within a gap", dashedLine({0, 0}, {0, 10}, {3, 2}, 4), {10, 12}},
        {"a diagonal must pass its end", dashedLine({6, 0}, {0, 8}, {3, 2}), {10, 12}},
        {"a length may be negative", dashedLine({0, 0}, {10, 0}, {5, -4}), {22, 12}},
        {"a pattern that never advances", dashedLine({0, 0}, {10, 0}, {0, 0}), {1, 10}},
        {"a billion steps", dashedLine({0, 0}, {1 << 20, 0}, {1.0f / 1024}), {int64_t{1} << 31, 12}},
        {"no end", dashedLine({0, 0}, {NAN, 0}, {3, 2}), {2, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line.getGOCAOrderCount(theIni()).orders, c.count.orders) << c.what;
        EXPECT_EQ(c.line.getGOCAOrderCount(theIni()).bytes, c.count.bytes) << c.what;
    }
}

TEST_F(Line, LogsEachStepWhenItsSettingsAreForDevelopers) {
    woxIni settings;
    startLog("1");
    dashedLine({4, 0}, {0, 0}, {3, 2}).getGOCAOrderCount(settings);
    settings.setDevTest(true);
    dashedLine({4, 0}, {0, 0}, {3, 2}).getGOCAOrderCount(settings);
    EXPECT_EQ(finishLog(),
              "\n\t@(4.00,0.00)> Hline, StartPos=(0.00,0.00), EndPos=(4.00,0.00), StartLine=Y, PointsSwapped=Y, RF=N"
              "\n\t\tDashArrayIndex=0, DashLen=3.00, NextPoint=3.00,0.00, LastPoint=N"
              "\n\t\tDashArrayIndex=1, DashLen=2.00, NextPoint=4.00,0.00, LastPoint=Y"
              "\n\t@(4.00,0.00)> Hline=Y, Vline=N, GOCA Order Count:4  StartPos=(4.00,0.00), EndPos=(0.00,0.00), RF=N");
}

}  // namespace
