#include "core/Base/woxIni.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "tests/core/Builder/Visitor/PageVisitor.h"

namespace {

using VisitorBitmaps = VisitorTest;
using Point = _woxFloatPoint;

_woxImgDIB greyBitmap(int width, int height) {
    tagBITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    return _woxImgDIB(header, 0x80);
}

TEST_F(VisitorBitmaps, SizeAndRotationFollowThePagesOrientation) {
    theIni().setOutputSize("2480,3508");
    EXPECT_EQ(visitor.getResizeInfo(20, 10), (Point{3508, 2480}));
    EXPECT_EQ(visitor.getResizeInfo(10, 20), (Point{2480, 3508}));

    theIni().setPageRotation("landscape");
    EXPECT_EQ(visitor.getOutputRotation(10, 20), 90);
    EXPECT_EQ(visitor.getOutputRotation(20, 10), 0);
}

TEST_F(VisitorBitmaps, ScalesALandscapePageToTheTurnedTarget) {
    const _woxImgDIB page = greyBitmap(200, 50);
    _ScaleSize scale;
    scale.width = 30;
    scale.height = 40;
    scale.condition = _ScaleSize::Condition::GreaterThan;
    for (const bool keepProportions : {true, false}) {
        scale.enabled = keepProportions;
        const auto scaled = visitor.scalePageBitmap(&page, &scale);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->width(), 40);
        EXPECT_EQ(scaled->height(), keepProportions ? 10 : 30);
    }

    const _woxImgDIB small = greyBitmap(4, 3);
    EXPECT_FALSE(visitor.scalePageBitmap(&small, &scale));
}

TEST_F(VisitorBitmaps, ThresholdsOnlyWithAThreshold) {
    const _woxImgDIB page = greyBitmap(16, 16);
    theIni().setBWSamplerThresholdLimit(0);
    EXPECT_FALSE(visitor.thresholdPageBitmap(&page, 0));
    for (const int threshold : {50, woxVisitor::kAdaptiveThreshold}) {
        const auto result = visitor.thresholdPageBitmap(&page, threshold);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->bitCount(), 1);
    }
}

TEST_F(VisitorBitmaps, PassesOnlyBilevelImagesOfAListedCompression) {
    using enum WOXIMG_COMPRESSION;
    const struct {
        const char* setting;
        WOXIMG_COMPRESSION compression;
        int bitsPerPixel;
        bool passes;
    } cases[] = {
        {" G3 , fLATE", G3_2D, 1, true}, {" G3 , fLATE", AdobeDeflate, 1, true},
        {" G3 , fLATE", G4, 1, false},   {"ALL", PackBits, 1, true},
        {"all", Lzw, 8, false},          {"none", G4, 1, false},
    };
    for (const auto& c : cases) {
        theIni().setImagePassThrough(c.setting);
        _woxImgInfo info;
        info.compression = c.compression;
        info.bitsPerPixel = c.bitsPerPixel;
        EXPECT_EQ(visitor.isImagePassable(&info), c.passes) << c.setting << toNumber(c.compression);
    }
}

TEST_F(VisitorBitmaps, FitsAnImageIntoABox) {
    EXPECT_EQ(woxVisitor::getImageFitSize({200, 100}, {100, 100}), (Point{100, 50}));
    EXPECT_EQ(woxVisitor::getImageFitSize({200, 100}, {100, 10}), (Point{20, 10}));
    EXPECT_EQ(woxVisitor::getImageFitSize({100, 200}, {100, 100}), (Point{50, 100}));
    EXPECT_EQ(woxVisitor::getImageFitSize({100, 200}, {10, 100}), (Point{10, 20}));
}

TEST_F(VisitorBitmaps, TrimsToWholeBytesOfTheRowsThatAreThere) {
    const woxBytes bits = {1, 2, 3, 4, 5, 6};
    tagSIZE size = {24, 5};
    EXPECT_EQ(woxVisitor::trimDIBImage(bits, &size, {23, 9}), (woxBytes{1, 2, 4, 5}));
    EXPECT_EQ(size, (tagSIZE{16, 2}));
}

}  // namespace
