#include <gd.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gdext/woxGDFreeType.h"

namespace {

const std::string kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
const std::string kFont = kFontDirectory + "DejaVuSans.ttf";

struct ImageDeleter {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};
using Image = std::unique_ptr<gdImage, ImageDeleter>;

struct Drawn {
    std::vector<int> pixels;
    std::array<int, 8> box;
};

/// Draws a text on a fresh palette page, as the raster output does, at a size and angle.
Drawn draw(const std::string& font, const char* text, double pointSize, double angle, int color) {
    const Image image(gdImageCreate(160, 80));
    gdImageColorAllocate(image.get(), 255, 255, 255);
    const int black = gdImageColorAllocate(image.get(), 0, 0, 0);
    gdFTStringExtra extra{};
    extra.flags = gdFTEX_RESOLUTION;
    extra.hdpi = extra.vdpi = 240;
    Drawn drawn{};
    const char* error = gdImageStringFTEx(image.get(), drawn.box.data(), color * black, font.c_str(), 8, 50, pointSize,
                                          angle, text, &extra, nullptr, 0, nullptr, 0, 0);
    EXPECT_EQ(error, nullptr) << (error ? error : "");
    for (int y = 0; y < gdImageSY(image.get()); ++y) {
        for (int x = 0; x < gdImageSX(image.get()); ++x) drawn.pixels.push_back(gdImageGetPixel(image.get(), x, y));
    }
    return drawn;
}

TEST(FreeTypeText, DrawsKeptGlyphsAsItRendersThemAfresh) {
    // One spelling of the font's path shares its rendered glyphs among all sizes, angles and modes; each other
    // spelling opens the face anew, with nothing kept, and so shows what a fresh rendering gives.
    std::string fresh = kFontDirectory;
    for (const int color : {1, -1}) {
        for (const double pointSize : {9.0, 14.0}) {
            for (const double angle : {0.0, 0.5}) {
                fresh += "./";
                const Drawn first = draw(kFont, "Agg Agg", pointSize, angle, color);
                const Drawn kept = draw(kFont, "Agg Agg", pointSize, angle, color);
                const Drawn renderedAfresh = draw(fresh + "DejaVuSans.ttf", "Agg Agg", pointSize, angle, color);
                EXPECT_EQ(first.pixels, renderedAfresh.pixels) << pointSize << " " << angle << " " << color;
                EXPECT_EQ(kept.pixels, renderedAfresh.pixels) << pointSize << " " << angle << " " << color;
                EXPECT_EQ(kept.box, renderedAfresh.box);
                EXPECT_GT(std::ranges::count_if(kept.pixels, [](int pixel) { return pixel != 0; }), 20);
            }
        }
    }
}

TEST(FreeTypeText, ThresholdsAGlyphAlikeWhereverTheClipCutsTheBytesOfItsBitmap) {
    // Unclipped, a glyph's bitmap is set eight pixels at a time; a clip that begins inside its bytes sets the pixels
    // of the cut byte one by one. Both must set the same pixels, and none left of the clip.
    const auto drawClipped = [](int clipLeft) {
        const Image image(gdImageCreate(160, 80));
        gdImageColorAllocate(image.get(), 255, 255, 255);
        const int black = gdImageColorAllocate(image.get(), 0, 0, 0);
        gdImageSetClip(image.get(), clipLeft, 0, gdImageSX(image.get()) - 1, gdImageSY(image.get()) - 1);
        gdFTStringExtra extra{};
        extra.flags = gdFTEX_RESOLUTION;
        extra.hdpi = extra.vdpi = 240;
        int box[8] = {};
        EXPECT_EQ(gdImageStringFTEx(image.get(), box, -black, kFont.c_str(), 8, 50, 14, 0, "WgM@", &extra, nullptr, 0,
                                    nullptr, 0, 0),
                  nullptr);
        std::vector<int> pixels;
        for (int y = 0; y < gdImageSY(image.get()); ++y) {
            for (int x = 0; x < gdImageSX(image.get()); ++x) pixels.push_back(gdImageGetPixel(image.get(), x, y));
        }
        return pixels;
    };
    const std::vector<int> whole = drawClipped(0);
    ASSERT_GT(std::ranges::count(whole, 1), 200);
    for (int left = 1; left < 48; ++left) {
        std::vector<int> expected = whole;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (static_cast<int>(i % 160) < left) expected[i] = 0;
        }
        EXPECT_EQ(drawClipped(left), expected) << "clip from x " << left;
    }
}

/// The record of a string routine at a resolution, with the advance list asked for.
gdFTStringExtra recordAt(int resolution) {
    gdFTStringExtra extra{};
    extra.flags = gdFTEX_RESOLUTION | gdFTEX_XSHOW;
    extra.hdpi = extra.vdpi = resolution;
    return extra;
}

TEST(FreeTypeText, MeasuresWithoutAnImageAsItDraws) {
    for (const double angle : {0.0, 1.5707963}) {
        SCOPED_TRACE(angle);
        gdFTStringExtra measured = recordAt(240);
        std::array<int, 8> box{};
        EXPECT_EQ(gdImageStringFTEx(nullptr, box.data(), 0, kFont.c_str(), 100, 200, 12, angle, "Hello World",
                                    &measured, nullptr, 0, nullptr, 0, 0),
                  nullptr);

        const Image image(gdImageCreateTrueColor(400, 400));
        gdFTStringExtra drawn = recordAt(240);
        std::array<int, 8> drawnBox{};
        EXPECT_EQ(gdImageStringFTEx(image.get(), drawnBox.data(), 0xFFFFFF, kFont.c_str(), 100, 200, 12, angle,
                                    "Hello World", &drawn, nullptr, 0, nullptr, 0, 0),
                  nullptr);
        EXPECT_EQ(box, drawnBox);
        ASSERT_TRUE(measured.xshow && drawn.xshow);
        EXPECT_STREQ(measured.xshow, drawn.xshow);
        gdFree(measured.xshow);
        gdFree(drawn.xshow);
    }
}

TEST(FreeTypeText, BoxesTheTextAsLibgdDoesWithAPixelOfTheMetricResolutionAround) {
    // libgd's own routine judges the box; ours lies a pixel at 300 dpi (3.75 pixels at 240) further out on
    // every side, for rounding.
    for (const double angle : {0.0, 1.5707963}) {
        SCOPED_TRACE(angle);
        gdFTStringExtra ours = recordAt(240);
        std::array<int, 8> box{};
        ASSERT_EQ(gdImageStringFTEx(nullptr, box.data(), 0, kFont.c_str(), 100, 200, 12, angle, "Hello World", &ours,
                                    nullptr, 0, nullptr, 0, 0),
                  nullptr);
        gdFree(ours.xshow);
        gdFTStringExtra theirs{};
        theirs.flags = gdFTEX_RESOLUTION;
        theirs.hdpi = theirs.vdpi = 240;
        std::array<int, 8> judged{};
        std::string font = kFont, text = "Hello World";
        ASSERT_EQ(gdImageStringFTEx(nullptr, judged.data(), 0, font.data(), 12, angle, 100, 200, text.data(), &theirs),
                  nullptr);
        // Out of the ink, corner by corner: lower left, lower right, upper right, upper left.
        constexpr double kUpright[8] = {-1, 1, 1, 1, 1, -1, -1, -1};
        constexpr double kTurned[8] = {1, 1, 1, -1, -1, -1, -1, 1};
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const double outward = angle == 0 ? kUpright[i] : kTurned[i];
            EXPECT_NEAR(box[i], judged[i] + outward * 3.75, 2);
        }
    }
}

TEST(FreeTypeText, StartsALineFeedOneLineLower) {
    const Image image(gdImageCreateTrueColor(300, 200));
    gdFTStringExtra extra = recordAt(96);
    extra.flags = gdFTEX_RESOLUTION | gdFTEX_LINESPACE;
    extra.linespacing = 2;
    ASSERT_EQ(gdImageStringFTEx(image.get(), nullptr, 0xFFFFFF, kFont.c_str(), 10, 40, 20, 0, "I\nI", &extra, nullptr,
                                0, nullptr, 0, 0),
              nullptr);
    const auto inkInRow = [&](int y) {
        int ink = 0;
        for (int x = 0; x < 300; ++x) ink += gdImageGetPixel(image.get(), x, y) != 0;
        return ink;
    };
    // Each "I" stands on its baseline at the left margin: the second 2 × 20 points lower, 53 pixels at 96 dpi.
    EXPECT_GT(inkInRow(35), 0);
    EXPECT_GT(inkInRow(35 + 53), 0);
    EXPECT_EQ(inkInRow(40 + 20), 0);
}

TEST(FreeTypeText, ReportsAFaceWithoutTheCharacterMapOfTheRoutine) {
    const uint16_t codes[] = {'A', 'B'};
    const unsigned char bytes[] = {'A', 'B'};
    std::array<int, 8> box{};
    gdFTStringExtra plain = recordAt(240);
    plain.flags = gdFTEX_RESOLUTION;
    // DejaVu has several maps and no Adobe custom one.
    EXPECT_STREQ(
        gdImageStringFTExDefEnc(nullptr, box.data(), 0, kFont.c_str(), 0, 0, 12, 0, bytes, 2, &plain, nullptr, 0),
        "No character set found");
    gdFTStringExtra namingAMap = plain;
    namingAMap.flags |= gdFTEX_CHARMAP;
    namingAMap.charmap = gdFTEX_Big5;
    EXPECT_STREQ(
        gdImageStringFTUnicodeEx(nullptr, box.data(), 0, kFont.c_str(), 0, 0, 12, 0, codes, 2, &namingAMap, nullptr, 0),
        "LibGD Error: Unicode encoding not found in font file.");
    EXPECT_EQ(
        gdImageStringFTUnicodeEx(nullptr, box.data(), 0, kFont.c_str(), 0, 0, 12, 0, codes, 2, &plain, nullptr, 0),
        nullptr);
    EXPECT_STREQ(gdImageStringFTUnicodeEx(nullptr, box.data(), 0, (kFontDirectory + "none.ttf").c_str(), 0, 0, 12, 0,
                                          codes, 2, &plain, nullptr, 0),
                 "Could not find/open font");
}

TEST(FreeTypeText, AdvancesAndDrawsAlikeWhetherTheBoxWasMeasuredFirst) {
    // A page's texts are boxed before they are drawn, hinted for grey for the box and for bilevel for the drawing;
    // each other spelling of the path opens the face anew. The codes are characters, or else glyph ids.
    const uint16_t characters[] = {'W', 'i', 'l', 'm', 'a'}, glyphs[] = {58, 76, 79, 80, 68};
    const auto set = [&](gdImagePtr image, int* box, int color, const std::string& font, bool byIds) {
        gdFTStringExtra extra = recordAt(300);
        const char* error = byIds ? gdImageStringFTIdentityEx(image, box, color, font.c_str(), 5, 40, 7, 0, glyphs, 5,
                                                              &extra, nullptr, 0)
                                  : gdImageStringFTUnicodeEx(image, box, color, font.c_str(), 5, 40, 7, 0, characters,
                                                             5, &extra, nullptr, 0);
        EXPECT_EQ(error, nullptr);
        std::string advances = extra.xshow ? extra.xshow : "";
        gdFree(extra.xshow);
        return advances;
    };
    std::string fresh = kFontDirectory;
    const auto drawn = [&](bool byIds, bool boxedFirst, bool drawnBoxed) {
        fresh += "./";
        const std::string font = fresh + "DejaVuSans.ttf";
        std::array<int, 8> box{};
        if (boxedFirst) set(nullptr, box.data(), 0, font, byIds);
        const Image image(gdImageCreate(200, 60));
        gdImageColorAllocate(image.get(), 255, 255, 255);
        const int black = gdImageColorAllocate(image.get(), 0, 0, 0);
        box = {};
        std::string result = set(image.get(), drawnBoxed ? box.data() : nullptr, -black, font, byIds) + "|";
        for (const int corner : box) result += std::to_string(corner) + " ";
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) result += static_cast<char>(gdImageGetPixel(image.get(), x, y));
        }
        return result;
    };
    for (const bool byIds : {false, true}) {
        for (const bool drawnBoxed : {false, true}) {
            const std::string alone = drawn(byIds, false, drawnBoxed);
            EXPECT_EQ(drawn(byIds, true, drawnBoxed), alone) << byIds << drawnBoxed;
            EXPECT_NE(alone.find('\1'), std::string::npos);
        }
    }
}

TEST(FreeTypeText, AdvancesByTheSameWidthsWhetherOrNotTheBoxIsAskedFor) {
    // Without the box the glyphs are measured unhinted; the advances that a string takes are unhinted either way, in
    // TrueType, Type 1 and CFF faces, hinted by the font or by FreeType, for grey and for bilevel drawing.
    const uint16_t characters[] = {'W', 'i', 'l', 'm', 'a', ' ', 'f', 'y'};
    const std::string type1 = "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1";
    const std::string cff = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
    for (const std::string& font : {kFont, type1, cff}) {
        for (const int hinting : {0, 2}) {
            for (const int color : {1, -1}) {
                const auto drawn = [&](bool boxed) {
                    const Image image(gdImageCreate(200, 60));
                    gdImageColorAllocate(image.get(), 255, 255, 255);
                    const int black = gdImageColorAllocate(image.get(), 0, 0, 0);
                    std::array<int, 8> box{};
                    gdFTStringExtra extra = recordAt(200);
                    EXPECT_EQ(
                        gdImageStringFTUnicodeEx(image.get(), boxed ? box.data() : nullptr, color * black, font.c_str(),
                                                 5, 40, 9.3, 0, characters, 8, &extra, nullptr, hinting),
                        nullptr);
                    std::string result = extra.xshow ? extra.xshow : "";
                    gdFree(extra.xshow);
                    for (int y = 0; y < 60; ++y) {
                        for (int x = 0; x < 200; ++x) result += static_cast<char>(gdImageGetPixel(image.get(), x, y));
                    }
                    return result;
                };
                const std::string boxed = drawn(true);
                EXPECT_EQ(drawn(false), boxed) << font << " hinting " << hinting << " colour " << color;
                EXPECT_NE(boxed.find('\1'), std::string::npos);
            }
        }
    }
}

TEST(FreeTypeText, DrawsEveryGlyphAtItsOwnSizeWhateverTheWidths) {
    const uint16_t codes[] = {'W', 'i', 'W'};
    const auto drawWith = [&](double* widths) {
        const Image image(gdImageCreateTrueColor(200, 60));
        gdFTStringExtra extra = recordAt(240);
        extra.flags = gdFTEX_RESOLUTION;
        EXPECT_EQ(gdImageStringFTUnicodeEx(image.get(), nullptr, 0xFFFFFF, kFont.c_str(), 5, 40, 10, 0, codes, 3,
                                           &extra, widths, 0),
                  nullptr);
        std::vector<int> pixels;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) pixels.push_back(gdImageGetTrueColorPixel(image.get(), x, y));
        }
        return pixels;
    };
    double zero[] = {0, 0, 0}, wide[] = {5000, 5000, 5000};
    const std::vector<int> plain = drawWith(nullptr);
    EXPECT_EQ(drawWith(zero), plain);
    EXPECT_EQ(drawWith(wide), plain);
}

}  // namespace
