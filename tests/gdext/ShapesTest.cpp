#include <gd.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "gdext/woxGDShapes.h"

namespace {

struct ImageDeleter {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};

/// The rectangle that the ink of a drawing covers on a white page of 100 by 100 pixels; all -1 without ink.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool atCentre = false;

    bool operator==(const Ink&) const = default;
};

Ink inkOf(const std::function<void(gdImagePtr, int)>& draw) {
    const std::unique_ptr<gdImage, ImageDeleter> image(gdImageCreate(100, 100));
    const int white = gdImageColorAllocate(image.get(), 255, 255, 255);
    draw(image.get(), gdImageColorAllocate(image.get(), 0, 0, 0));
    Ink ink;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (gdImageGetPixel(image.get(), x, y) == white) continue;
            if (ink.left < 0) ink = {x, y, x, y};
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    }
    ink.atCentre = gdImageGetPixel(image.get(), 50, 50) != white;
    return ink;
}

TEST(Shapes, DrawMarkersAndCurvesAtTheirSizes) {
    struct Case {
        const char* name;
        std::function<void(gdImagePtr, int)> draw;
        Ink ink;
    };
    const Case cases[] = {
        // Type 9 fills an ellipse of half the marker's size, type 10 outlines one of its full size.
        {"filled ellipse",
         [](gdImagePtr image, int c) { gdImageMarker(image, 9, 50, 50, 40, 20, c); },
         {40, 45, 60, 55, true}},
        {"ellipse outline",
         [](gdImagePtr image, int c) { gdImageMarker(image, 10, 50, 50, 40, 20, c); },
         {30, 40, 70, 60, false}},
        {"filled rectangle",
         [](gdImagePtr image, int c) { gdImageMarker(image, 8, 50, 50, 40, 20, c); },
         {30, 40, 70, 60, true}},
        {"cross", [](gdImagePtr image, int c) { gdImageMarker(image, 2, 50, 50, 40, 20, c); }, {30, 40, 70, 60, true}},
        {"unknown marker", [](gdImagePtr image, int c) { gdImageMarker(image, 11, 50, 50, 40, 20, c); }, {}},
        {"curve of one point",
         [](gdImagePtr image, int c) { gdImageBezierCurve(image, 1, c, 10, 10, 90, 0, 0, 90, 90, 50); },
         {}},
        // Two points are the ends alone, whatever the control points.
        {"curve of two points",
         [](gdImagePtr image, int c) { gdImageBezierCurve(image, 2, c, 10, 10, 90, 0, 0, 90, 90, 50); },
         {10, 10, 90, 50, false}},
        {"rounded rectangle",
         [](gdImagePtr image, int c) { gdImageRoundedRectangle(image, 80, 70, 20, 30, 10, 5, c); },
         {20, 30, 80, 70, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(inkOf(test.draw), test.ink);
    }
}

}  // namespace
