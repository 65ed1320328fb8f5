#include <gd.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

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

std::vector<gdPathPoint> square(double left, double top, double size, bool clockwise) {
    std::vector<gdPathPoint> points = {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
    if (!clockwise) std::swap(points[1], points[3]);
    return points;
}

TEST(Shapes, FillPathsByTheirRuleAndStrokeThemAtTheirWidth) {
    struct Case {
        const char* name;
        std::function<void(gdImagePtr, int)> draw;
        Ink ink;
    };
    // A square of 60 pixels with one of 20 inside it, run the same way or the other way round.
    const auto ring = [](bool evenOdd, bool sameWay) {
        return [=](gdImagePtr image, int c) {
            const std::vector<gdPathPoint> figures[] = {square(20, 20, 60, true), square(40, 40, 20, sameWay)};
            gdImageFilledPath(image, figures, evenOdd, c);
        };
    };
    const double pattern[] = {10, 10};
    const Case cases[] = {
        {"even-odd leaves the hole", ring(true, true), {20, 20, 79, 79, false}},
        {"non-zero fills inner figures that run the same way", ring(false, true), {20, 20, 79, 79, true}},
        {"non-zero leaves those that run the other way", ring(false, false), {20, 20, 79, 79, false}},
        {"a figure of two points has no inside",
         [](gdImagePtr image, int c) {
             const std::vector<gdPathPoint> figures[] = {{{10, 10}, {90, 90}}};
             gdImageFilledPath(image, figures, false, c);
         },
         {}},
        {"a wide line covers its width about the path",
         [](gdImagePtr image, int c) {
             const gdPathPoint line[] = {{10, 50}, {90, 50}};
             gdImageWidePolyline(image, line, false, 10, {}, 0, c);
         },
         {10, 45, 89, 54, true}},
        // From far beyond the image, the pattern begins again at its phase where the line enters: on at 0 to 10.
        {"a dashed line from far away",
         [&](gdImagePtr image, int c) {
             const gdPathPoint line[] = {{-1e12, 50}, {55, 50}};
             gdImageWidePolyline(image, line, false, 4, pattern, 5, c);
         },
         {0, 48, 54, 51, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(inkOf(test.draw), test.ink);
    }
}

// A shape narrower than a pixel that lies between the centres of two pixels still inks the pixel it lies in, as
// the rule of page descriptions has it (every pixel that the shape touches is painted): hairline rules of tables
// are drawn as such fills, and sampling at the centres alone would leave them out.
TEST(Shapes, FillShapesNarrowerThanAPixelThatMissEveryCentre) {
    const auto fill = [](std::vector<std::vector<gdPathPoint>> figures) {
        return [figures](gdImagePtr image, int c) { gdImageFilledPath(image, figures, false, c); };
    };
    const auto box = [](double left, double top, double right, double bottom) {
        return std::vector<gdPathPoint>{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    };
    const struct {
        const char* name;
        std::function<void(gdImagePtr, int)> draw;
        Ink ink;
    } cases[] = {
        {"an upright rule between two column centres", fill({box(50.6, 20, 50.9, 80)}), {50, 20, 50, 79, true}},
        {"a level rule between two row centres", fill({box(20, 50.6, 80, 50.9)}), {20, 50, 79, 50, true}},
        {"a speck inside one pixel", fill({box(50.1, 50.2, 50.3, 50.4)}), {50, 50, 50, 50, true}},
        {"one figure of a path of rules",
         fill({box(10, 10, 90, 12), box(40.6, 40, 40.8, 60)}),
         {10, 10, 89, 59, false}},
        {"a rule beyond the image", fill({box(120.6, 20, 120.9, 80)}), {}},
        {"a figure with a point at no place", fill({{{50.2, 50.6}, {50.4, std::nan("")}, {50.4, 50.9}}}), {}},
        // A wider shape keeps the rule of centres: its edges do not grow by the pixels they only touch.
        {"a wider shape", fill({box(20.6, 20.6, 30.4, 30.4)}), {21, 21, 29, 29, false}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(inkOf(test.draw), test.ink);
    }
}

std::vector<int> pixelsOf(gdImagePtr image) {
    std::vector<int> pixels;
    for (int y = 0; y < gdImageSY(image); ++y) {
        for (int x = 0; x < gdImageSX(image); ++x) pixels.push_back(gdImageGetPixel(image, x, y));
    }
    return pixels;
}

// Lines of every thickness, in and beyond the image and its clip, on both kinds of image.
TEST(Shapes, DrawLinesAlongAnAxisPixelForPixelAsLibgdDoes) {
    std::mt19937 random(7);
    const auto any = [&](int from, int to) { return std::uniform_int_distribution(from, to)(random); };
    for (int round = 0; round < 4000; ++round) {
        const bool trueColour = round % 2 == 1, clipped = round % 3 == 0;
        const std::unique_ptr<gdImage, ImageDeleter> ours(trueColour ? gdImageCreateTrueColor(40, 30)
                                                                     : gdImageCreate(40, 30));
        const int colour = gdImageColorAllocate(ours.get(), 200, 20, 20);
        if (trueColour) gdImageAlphaBlending(ours.get(), round % 4 == 1);
        if (clipped) gdImageSetClip(ours.get(), any(0, 20), any(0, 15), any(20, 39), any(15, 29));
        const std::unique_ptr<gdImage, ImageDeleter> theirs(trueColour ? gdImageCreateTrueColor(40, 30)
                                                                       : gdImageCreate(40, 30));
        gdImagePaletteCopy(theirs.get(), ours.get());
        gdImageCopy(theirs.get(), ours.get(), 0, 0, 0, 0, 40, 30);
        gdImageAlphaBlending(theirs.get(), ours->alphaBlendingFlag);
        int left = 0, top = 0, right = 0, bottom = 0;
        gdImageGetClip(ours.get(), &left, &top, &right, &bottom);
        gdImageSetClip(theirs.get(), left, top, right, bottom);

        const int thickness = any(1, 9);
        gdImageSetThickness(ours.get(), thickness);
        gdImageSetThickness(theirs.get(), thickness);
        int x1 = any(-10, 50), y1 = any(-10, 40), x2 = any(-10, 50), y2 = any(-10, 40);
        if (round % 5 == 0) {
            x2 = x1;
        } else {
            y2 = y1;
        }
        ASSERT_TRUE(gdImageAxisLine(ours.get(), x1, y1, x2, y2, colour));
        gdImageLine(theirs.get(), x1, y1, x2, y2, colour);
        ASSERT_EQ(pixelsOf(ours.get()), pixelsOf(theirs.get()))
            << x1 << "," << y1 << " " << x2 << "," << y2 << " thick " << thickness << " true colour " << trueColour
            << " clip " << left << "," << top << " " << right << "," << bottom;
    }
}

/// The indexes of a palette image as stored, beyond its clip too, which `gdImageGetPixel` reads as 0.
std::vector<int> storedIndexesOf(gdImagePtr image) {
    std::vector<int> indexes;
    for (int y = 0; y < gdImageSY(image); ++y)
        indexes.insert(indexes.end(), image->pixels[y], image->pixels[y] + gdImageSX(image));
    return indexes;
}

/// The palette entries in use, each as red, green, blue and alpha.
std::vector<int> paletteOf(gdImagePtr image) {
    std::vector<int> entries;
    for (int i = 0; i < gdImageColorsTotal(image); ++i) {
        entries.insert(entries.end(), {image->red[i], image->green[i], image->blue[i], image->alpha[i]});
    }
    return entries;
}

// Images larger and smaller than their place and of its width, partly beyond the page and its clip, clipped themselves,
// with a transparent index or none, onto pages whose palettes hold some of their colours, are filling up or are full.
TEST(Shapes, CopyScaledPaletteImagesPixelForPixelAsLibgdDoes) {
    std::mt19937 random(11);
    const auto any = [&](int from, int to) { return std::uniform_int_distribution(from, to)(random); };
    for (int round = 0; round < 3000; ++round) {
        const int width = any(1, 24), height = any(1, 24);
        const std::unique_ptr<gdImage, ImageDeleter> source(gdImageCreate(width, height));
        const int colours = any(1, 12);
        for (int i = 0; i < colours; ++i)
            gdImageColorAllocateAlpha(source.get(), any(0, 3) * 85, any(0, 255), 0, any(0, 1) * 60);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) gdImageSetPixel(source.get(), x, y, any(0, colours - 1));
        }
        if (round % 2 == 0) gdImageColorTransparent(source.get(), any(0, colours - 1));
        if (round % 7 == 0) gdImageSetClip(source.get(), any(0, width - 1), any(0, height - 1), width - 1, height - 1);

        const std::unique_ptr<gdImage, ImageDeleter> ours(gdImageCreate(40, 30));
        const int taken = round % 5 == 0 ? gdMaxColors : any(1, 8);
        for (int i = 0; i < taken; ++i) gdImageColorAllocate(ours.get(), (i * 37) % 256, (i * 91) % 256, i % 256);
        if (round % 3 == 0) gdImageSetClip(ours.get(), any(0, 20), any(0, 15), any(20, 39), any(15, 29));
        const std::unique_ptr<gdImage, ImageDeleter> theirs(gdImageCreate(40, 30));
        gdImagePaletteCopy(theirs.get(), ours.get());
        theirs->colorsTotal = ours->colorsTotal;
        int left = 0, top = 0, right = 0, bottom = 0;
        gdImageGetClip(ours.get(), &left, &top, &right, &bottom);
        gdImageSetClip(theirs.get(), left, top, right, bottom);

        // Every fourth image at its own width, as page parts drawn at the page's resolution are.
        const int x = any(-15, 35), y = any(-15, 25), toWidth = round % 4 == 1 ? width : any(0, 60),
                  toHeight = any(0, 60);
        ASSERT_TRUE(gdImageCopyScaledPalette(ours.get(), source.get(), x, y, toWidth, toHeight));
        gdImageCopyResized(theirs.get(), source.get(), x, y, 0, 0, toWidth, toHeight, width, height);
        ASSERT_EQ(storedIndexesOf(ours.get()), storedIndexesOf(theirs.get()))
            << width << "x" << height << " to " << toWidth << "x" << toHeight << " at " << x << "," << y;
        ASSERT_EQ(paletteOf(ours.get()), paletteOf(theirs.get()));
    }
    const std::unique_ptr<gdImage, ImageDeleter> page(gdImageCreate(10, 10)), colour(gdImageCreateTrueColor(4, 4));
    EXPECT_FALSE(gdImageCopyScaledPalette(page.get(), colour.get(), 0, 0, 8, 8));
    EXPECT_FALSE(gdImageCopyScaledPalette(colour.get(), page.get(), 0, 0, 8, 8));
}

TEST(Shapes, LeaveLinesOfOtherColoursToLibgd) {
    const std::unique_ptr<gdImage, ImageDeleter> image(gdImageCreateTrueColor(10, 10));
    gdImageAlphaBlending(image.get(), 1);
    EXPECT_FALSE(gdImageAxisLine(image.get(), 0, 5, 9, 5, gdStyled));
    EXPECT_FALSE(gdImageAxisLine(image.get(), 0, 5, 9, 5, gdTrueColorAlpha(0, 0, 0, 64)));
    EXPECT_FALSE(gdImageAxisLine(image.get(), 0, 0, 9, 5, gdTrueColor(0, 0, 0)));
}

}  // namespace
