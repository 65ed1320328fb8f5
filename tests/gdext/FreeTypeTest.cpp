#include <gd.h>
#include <gmock/gmock.h>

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

}  // namespace
