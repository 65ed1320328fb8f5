#include <string>
#include <vector>

#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "tests/core/Builder/Visitor/PageVisitor.h"

namespace {

using Point = _woxFloatPoint;

struct VisitorGeometry : VisitorTest {
    VisitorGeometry() { visitor.setPageOffset({1, 2}); }

    /// One unit of the object makes two of the output.
    static void place(woxGraphicObject& object) {
        object.setUnitsPerInch(150);
        object.setAbsolutePos(10, 20);
        object.setIncludePos(100, 200);
        object.setIAbsolute(true);
        object.setBAbsolute(true);
    }

    woxLineObject line;
};

TEST_F(VisitorGeometry, MovesToAnObjectAndUsesUpItsIncludePosition) {
    place(line);
    line.setIAxisRot(90);
    line.setBAxisRot(180);
    line.setIRelative(true);
    line.setRelativeXPos(5);
    visitor.moveAbsolutePosition(&line);
    EXPECT_EQ(theCoordinateSystem().getNativePos(), (Point{121, 252}));
    EXPECT_EQ(line.getIncludePos(), Point());
}

TEST_F(VisitorGeometry, PlacesAPointAlongTheObjectsAxes) {
    const struct {
        uint16_t i, b;
        Point native;
    } cases[] = {{0, 90, {107, 210}}, {90, 180, {91, 208}}, {180, 270, {93, 190}}, {270, 0, {109, 192}}};
    place(line);
    for (const auto& c : cases) {
        line.setIAxisRot(c.i);
        line.setBAxisRot(c.b);
        EXPECT_EQ(visitor.getAbsolutePosition(&line, {3, 4}), c.native) << c.i;
    }

    theCoordinateSystem().setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::BottomLeft);
    theCoordinateSystem().setBExtent(1000);
    EXPECT_EQ(visitor.getAbsolutePosition(&line, {3, 4}), (Point{109, 808}));
}

TEST_F(VisitorGeometry, MeasuresAContainerAndItsImage) {
    woxContainerObject container{theIni()};
    place(container);
    container.setSize({50, 60});

    Point objectEnd;
    Point imageEnd;
    visitor.getObjImgEndPt(&container, &objectEnd, &imageEnd);
    EXPECT_EQ(objectEnd, (Point{201, 322}));
    EXPECT_EQ(imageEnd, (Point{221, 362}));
    EXPECT_EQ(visitor.calculateNativePos(&container, true), (Point{121, 362}));
    EXPECT_EQ(visitor.calculateNativePos(&container, {5, 6}, false), (Point{21, 42}));
}

TEST_F(VisitorGeometry, LogsOnlyWhatLeavesThePage) {
    startLog("2");
    visitor.outOfPageBounds({0, 0}, {2480, 3508}, 360, "fits", GraphObjectType::Image);
    visitor.outOfPageBounds({-1, 0}, {9, 9}, 45, "slanted", GraphObjectType::Image);
    visitor.outOfPageBounds({10, 10}, {-5.9f, 20}, 180, "logo", GraphObjectType::Image);
    const std::string log = finishLog();
    EXPECT_EQ(log.substr(log.find("Warning!")),
              "Warning! logo ImageObject is Out Of Page Bounds St.pos:(10,10)  End.pos:(-5,20)");

    Point point = {-1, 4000};
    EXPECT_TRUE(visitor.chkAndAdjustPoint(&point));
    EXPECT_EQ(point, (Point{0, 3508}));
    EXPECT_FALSE(visitor.chkAndAdjustPoint(&point));
}

TEST_F(VisitorGeometry, SamplesABezierCurveFromEndToEnd) {
    visitor.computeBezierCurvePoints({0, 0}, {0, 8}, {8, 8}, {8, 0}, 3, false);
    visitor.computeBezierCurvePoints({1, 1}, {0, 8}, {8, 8}, {8, 0}, 1, true);
    EXPECT_EQ(visitor.curve, (std::vector<Point>{{0, 0}, {4, 6}, {8, 0}, {1, 1}}));
    EXPECT_EQ(visitor.connected, (std::vector<bool>{false, true, true, true}));
}

TEST_F(VisitorGeometry, RecognisesQuarterTurnsOfAnEllipse) {
    const struct {
        Point p, q;
        int rotation;
        Point axes;
    } cases[] = {{{5, 0}, {0, 3}, 0, {5, 3}},
                 {{0.9f, -5}, {-3, 0}, 90, {-5, -3}},
                 {{-5, 0}, {0, -3}, 180, {-5, -3}},
                 {{0, 5}, {3, 0}, 270, {5, 3}},
                 {{4, 4}, {-2, 2}, 0, {4, 2}}};
    for (const auto& c : cases) {
        Point axes;
        int rotation = -1;
        woxVisitor::findArcRotationAndMajorMinorAxes(c.p, c.q, &axes.x, &axes.y, &rotation);
        EXPECT_EQ(rotation, c.rotation);
        EXPECT_EQ(axes, c.axes) << c.rotation;
    }
}

TEST_F(VisitorGeometry, TurnsTheInlineDirection) {
    EXPECT_EQ(woxVisitor::getInlineDirection(CharacterDirection::Default, 270), 2);
    EXPECT_EQ(woxVisitor::getInlineDirection(CharacterDirection::RightToLeft, 90), 2);
    EXPECT_EQ(woxVisitor::getInlineDirection(CharacterDirection::RightToLeft, 270), 1);
    EXPECT_EQ(woxVisitor::getInlineDirection(CharacterDirection::BottomToTop, 360), 4);
}

}  // namespace
