#include <gtest/gtest.h>

#include <string>

#include "core/Base/woxUtils.h"
#include "tests/support/Process.h"

TEST(PaperSize, IsFoundByItsWholeNameInAnyCase) {
    EXPECT_EQ(woxUtils::getPaperSize("a4"), (_woxFloatPoint{8.27F, 11.69F}));
    EXPECT_EQ(woxUtils::getPaperSize("B4"), (_woxFloatPoint{9.87F, 13.90F}));
    for (const char* name : {"A11", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(woxUtils::getPaperSize(name), _woxFloatPoint{});
    }
}

TEST(TrimSize, KeepsWhatFitsButAtLeastOnePixel) {
    const auto trimmed = [](tagSIZE area, uint16_t offsetX = 0, int resolution = 300, int degrees = 90) {
        return woxUtils::getTrimSize({2400, 3300}, resolution, area, 240, woxOrientation{degrees}, offsetX, 0);
    };
    EXPECT_EQ(trimmed({1440, 2000}), (tagSIZE{1800, 2500}));
    EXPECT_EQ(trimmed({1920, 2640}), tagSIZE{});
    EXPECT_EQ(trimmed({1920, 2640}, 240), (tagSIZE{2100, 3300}));
    EXPECT_EQ(trimmed({1920, 2640}, 5000), (tagSIZE{1, 3300}));
    EXPECT_EQ(trimmed({1440, 2000}, 0, 0), tagSIZE{});
    EXPECT_EQ(trimmed({1440, 2000}, 0, 300, 45), tagSIZE{});
}

TEST(TrimBitmap, GivesTheRowsThatImageMagickCrops) {
    const struct {
        const char* format;
        int bitsPerPixel;
        long reportedWidth;
    } cases[] = {{"pbm:-", 1, 16}, {"ppm:-", 24, 10}};
    for (const auto& [format, bitsPerPixel, reportedWidth] : cases) {
        const std::string whole = test::outputOf({"convert", "rose:", "-resize", "17x5!", format});
        const std::string cropped = test::outputOf({"convert", "-", "-crop", "10x3+0+0", format}, whole);
        const auto rowsOf = [bits = bitsPerPixel](const std::string& file, size_t width, size_t height) {
            return asBytes(file).last((width * bits + 7) / 8 * height);
        };

        tagSIZE size{17, 5};
        const woxBytes rows = woxUtils::trimDIBImage(rowsOf(whole, 17, 5), bitsPerPixel, &size, {10, 3});
        EXPECT_EQ(asText(rows), asText(rowsOf(cropped, 10, 3))) << format;
        EXPECT_EQ(size, (tagSIZE{reportedWidth, 3}));
    }
}

TEST(TrimBitmap, NeverGrowsNorReadsBeyondItsSource) {
    for (const tagSIZE requested : {tagSIZE{0, 0}, tagSIZE{-1, -1}, tagSIZE{9, 9}}) {
        tagSIZE size{2, 2};
        EXPECT_EQ(woxUtils::trimDIBImage(woxBytes{1, 2, 3}, 8, &size, requested), (woxBytes{1, 2, 3, 0}));
        EXPECT_EQ(size, (tagSIZE{2, 2}));
    }
}
