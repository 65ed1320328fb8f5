#include <set>

#include "deplibs/wox/libimage/Converter/woxImgTransformer.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "tests/deplibs/wox/libimage/Kit/KitTestSupport.h"
#include "tests/support/AfpBuilder.h"

using namespace test;
using testing::StartsWith;
using Filter = WOXIMG_IPM;

namespace {

using Transformer = ImageTest;

std::string magickResult(const _woxImgDIB& dib, const std::string& operations) {
    return rgbSeenIn("ppm", ppmOf(dib), operations);
}

woxImgDIBPtr rose() {
    return bitmapOf(70, 46, 24, magick("rose: -depth 8 rgb:-"));
}

TEST_F(Transformer, FlipsEveryDepthAsImageMagickDoes) {
    for (const int bits : {1, 4, 8, 24, 32, 48}) {
        for (const auto& [flip, operations] : {std::pair(1, "-flip"), {2, "-flop"}, {3, "-flip -flop"}}) {
            const woxImgDIBPtr dib = scrambled(bits);
            const std::string expected = magickResult(*dib, operations);
            parameters.set(WOXIMG_PARAM::FlipImage, flip);
            EXPECT_EQ(woxImgTransformer::flip(dib.get(), &parameters), 0);
            EXPECT_TRUE(rgbOf(*dib) == expected) << bits << operations;
        }
    }
    parameters.set(WOXIMG_PARAM::FlipImage, 5);
    EXPECT_EQ(woxImgTransformer::flip(scrambled(8).get(), &parameters), -2);
}

TEST_F(Transformer, RotatesEveryDepthClockwise) {
    for (const int bits : {1, 4, 8, 24, 32, 48}) {
        const woxImgDIBPtr dib = scrambled(bits, kWidth, 75);
        for (const int angle : {90, 180, 270}) {
            const woxImgDIBPtr turned =
                woxImgTransformer::rotate(dib.get(), angle, bits == 8 ? Filter::Lanczos : Filter::None);
            EXPECT_TRUE(rgbOf(*turned) == magickResult(*dib, "-rotate " + std::to_string(angle)))
                << bits << " " << angle;
            EXPECT_EQ(turned->header().biXPelsPerMeter, angle == 180 ? 7874 : 3937);
        }
    }
}

TEST_F(Transformer, RotatesFreelyOnlyWithAFilter) {
    const woxImgDIBPtr dib = rose();
    EXPECT_TRUE(rgbOf(*woxImgTransformer::rotate(dib.get(), 30, Filter::None)) == rgbOf(*dib));
    EXPECT_GT(psnr(rgbOf(*woxImgTransformer::rotate(dib.get(), 30, Filter::Bilinear)),
                   magickResult(*dib, "-virtual-pixel white -distort SRT 30")),
              23);
}

// Columns that end inside a byte, from a column that starts inside one, at the depths whose pixels share bytes.
TEST_F(Transformer, CropsWithinTheBitmapToTheColumnsItKeeps) {
    for (const int bits : {1, 4, 8, 24}) {
        const woxImgDIBPtr dib = scrambled(bits);
        const woxImgDIBPtr cropped = woxImgTransformer::crop(dib.get(), 500, 14, 11, 5);
        EXPECT_EQ(cropped->width(), 26) << bits;
        EXPECT_TRUE(rgbOf(*cropped) == magickResult(*dib, "-crop 26x10+11+5")) << bits;
    }
    EXPECT_THAT(imageErrorOf([] { woxImgTransformer::crop(scrambled(32).get(), 0, 0, 1, 1); }), StartsWith("TIL058"));
}

TEST_F(Transformer, PaintsWhereTheMaskIsZero) {
    const woxImgDIBPtr mask = bitmapOf(2, 1, 1, hex("40"));
    const auto mixed = [&](woxImgDIBPtr dib, unsigned long color) {
        woxImgTransformer::transparentMix(dib.get(), mask.get(), color);
        return std::string(asText(dib->pixels()));
    };
    EXPECT_EQ(mixed(bitmapOf(3, 1, 24, {}), 0x030201), hex("010203 FFFFFF FFFFFF"));
    EXPECT_EQ(mixed(bitmapOf(3, 1, 8, {}), 0x070707), hex("07 FF FF"));
    EXPECT_EQ(mixed(bitmapOf(3, 2, 1, {}), 0xFFFFFF), hex("A0 E0"));
    EXPECT_EQ(mixed(bitmapOf(2, 1, 1, hex("FF")), 0), hex("7F"));
}

TEST_F(Transformer, ResizesAsImageMagickDoes) {
    const woxImgDIBPtr dib = rose();
    const std::pair<Filter, std::string> kFilters[] = {{Filter::Lanczos, "-filter Lanczos -resize"},
                                                       {Filter::Mitchell, "-filter Mitchell -resize"},
                                                       {Filter::Bilinear, "-filter Triangle -resize"},
                                                       {Filter::NearestNeighbour, "-filter Point -resize"}};
    for (const auto& [width, height] : {std::pair(157, 101), {31, 17}}) {
        std::set<std::string> results;
        for (const auto& [filter, operation] : kFilters) {
            const std::string result = rgbOf(*woxImgTransformer::resize("rose", dib.get(), width, height, filter));
            const std::string size = " " + std::to_string(width) + "x" + std::to_string(height) + "!";
            EXPECT_GT(psnr(result, magickResult(*dib, operation + size)), 35) << operation << size;
            results.insert(result);
        }
        EXPECT_EQ(results.size(), std::size(kFilters));
    }
}

TEST_F(Transformer, KeepsAFlatColourWithEveryFilterAndDepth) {
    for (const int bits : {1, 4, 8, 24, 32, 48}) {
        const woxImgDIBPtr dib = scrambled(bits);
        std::ranges::fill(dib->pixels(), bits == 1 ? 0xFF : 0x33);
        for (int filter = 0; filter <= 17; ++filter) {
            const woxImgDIBPtr result =
                woxImgTransformer::resize(nullptr, dib.get(), 3 * kWidth, kHeight / 3, Filter{filter});
            EXPECT_EQ(result->bitCount(), std::min(bits, 24));
            EXPECT_EQ(result->header().biXPelsPerMeter, dib->header().biXPelsPerMeter);
            EXPECT_TRUE(rgbOf(*result) == rgbOf(*dib)) << bits << " " << filter;
        }
    }
}

TEST_F(Transformer, InterpolatesColoursNotIndexes) {
    const woxImgDIBPtr dib = bitmapOf(2, 1, 4, hex("02"));
    dib->setPalette(woxImgPalette{{0, 0, 200}, {0, 255, 0}, {200, 0, 0}, {100, 0, 100}});
    EXPECT_EQ(rgbOf(*woxImgTransformer::resize("", dib.get(), 1, 1, Filter::Bilinear)), hex("640064"));
}

TEST_F(Transformer, RefusesImpossibleSizes) {
    const woxImgDIBPtr dib = scrambled(24);
    EXPECT_EQ(woxImgTransformer::resize("a", dib.get(), 0, 5, Filter::Box), nullptr);
    EXPECT_EQ(imageErrorOf([&] { woxImgTransformer::resize("a", dib.get(), 90000, 90000, Filter::Box); }),
              "TIL011: Image Resize Failed. ImageName=a NewWidth=90000, NewHeight=90000, ResizeFilter=BOX");
}

}  // namespace
