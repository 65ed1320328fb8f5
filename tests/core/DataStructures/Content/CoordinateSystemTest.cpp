#include <gtest/gtest.h>

#include "core/DataStructures/Content/woxCoordinateSystem.h"

namespace {

using Origin = woxCoordinateSystem::nativeAxisOrigin;
using Point = _woxFloatPoint;

TEST(CoordinateSystem, TranslatesEveryPairOfAxesToBothLeftHandOrigins) {
    const struct {
        uint16_t i, b;
        Point bottomLeft, topLeft;
    } cases[] = {
        {0, 90, {100, 2606}, {100, 200}},      {90, 0, {200, 2706}, {200, 100}},
        {90, 180, {1775, 2706}, {1775, 100}},  {180, 90, {1875, 2606}, {1875, 200}},
        {180, 270, {1875, 200}, {1875, 2606}}, {270, 180, {1775, 100}, {1775, 2706}},
        {270, 0, {200, 100}, {200, 2706}},     {0, 270, {100, 200}, {100, 2606}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << ", " << c.b);
        woxCoordinateSystem coordinates;
        coordinates.setAxisRotations(c.i, c.b);
        EXPECT_EQ(coordinates.translatePoint(100, 200), c.bottomLeft);
        coordinates.setNativeAxisOrgin(Origin::TopLeft);
        EXPECT_EQ(coordinates.translatePoint(100, 200), c.topLeft);

        coordinates.absoluteMoveBaseline(200);
        coordinates.absoluteMoveInline(100);
        EXPECT_EQ(coordinates.getNativePos(), c.topLeft);
        EXPECT_EQ(woxCoordinateSystem::fixPositionWithinContainer({100, 200}, {1975, 2806}, woxOrientation{c.i},
                                                                  woxOrientation{c.b}),
                  c.topLeft);
    }
}

TEST(CoordinateSystem, MovesAlongTheAxesFromAllFourCorners) {
    const struct {
        Origin origin;
        Point moved;
    } cases[] = {{Origin::BottomLeft, {3, -4}},
                 {Origin::BottomRight, {-3, -4}},
                 {Origin::TopLeft, {3, 4}},
                 {Origin::TopRight, {-3, 4}}};
    for (const auto& c : cases) {
        woxCoordinateSystem coordinates;
        coordinates.setNativeAxisOrgin(c.origin);
        EXPECT_EQ((Point{coordinates.translateRelIValue(3), coordinates.translateRelBValue(4)}), c.moved);
        coordinates.relativeMoveTo(3, 4);
        EXPECT_EQ(coordinates.getNativePos(), c.moved);

        coordinates.setAxisRotations(270, 180);
        coordinates.relativeMoveTo(4, 3);
        EXPECT_EQ(coordinates.getNativePos(), Point());
    }
}

TEST(CoordinateSystem, CannotTranslateParallelAxesOrToARightHandOrigin) {
    woxCoordinateSystem coordinates;
    coordinates.setNativeAxisOrgin(Origin::TopRight);
    EXPECT_EQ(coordinates.translatePoint(1, 2), Point());

    coordinates.setNativeAxisOrgin(Origin::TopLeft);
    coordinates.setAxisRotations(0, 0);
    EXPECT_EQ(coordinates.translatePoint(1, 2), Point());
    EXPECT_EQ(coordinates.translatePointAxis({1, 2}), Point());
    coordinates.incrementIValue(5);
    coordinates.absoluteMoveInline(9);
    EXPECT_EQ(coordinates.getNativePos(), (Point{5, 0}));
}

TEST(CoordinateSystem, KeepsTheExtentsOfAPageOfTwoHundredInches) {
    // 200 inches at 2880 units an inch, and an A2 page, which 16 bits would wrap.
    for (const int64_t extent : {int64_t{576000}, int64_t{67363}}) {
        SCOPED_TRACE(extent);
        woxCoordinateSystem coordinates;
        coordinates.setIExtent(extent);
        coordinates.setBExtent(extent);
        EXPECT_EQ(coordinates.getBExtent(), extent);
        EXPECT_EQ(coordinates.translatePoint(100, 200), (Point{100, static_cast<float>(extent - 200)}));
        coordinates.setAxisRotations(180, 270);
        EXPECT_EQ(coordinates.translatePoint(100, 200), (Point{static_cast<float>(extent - 100), 200}));
    }
    woxCoordinateSystem coordinates;
    coordinates.setBExtent(-5);
    EXPECT_EQ(coordinates.getBExtent(), 0U);
}

}  // namespace
