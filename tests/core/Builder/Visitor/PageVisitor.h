#pragma once

#include <vector>

#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"

/// Keeps what every engine keeps: the page numbers and an A4 page at 300 units per inch.
struct PageVisitor : test::NullVisitor {
    PageVisitor() {
        pageWidth_ = 2480;
        pageHeight_ = 3508;
        pageResolution_ = 300;
        currentPageNo_ = 7;
        documentPageNo_ = 3;
        coordinateSystem_->setResolution(300);
        coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
    }

    void addCurvePoint(float x, float y, bool connect) override {
        curve.push_back({x, y});
        connected.push_back(connect);
    }

    std::vector<_woxFloatPoint> curve;
    std::vector<bool> connected;
};

struct VisitorTest : test::PoolTest {
    PageVisitor visitor;
};
