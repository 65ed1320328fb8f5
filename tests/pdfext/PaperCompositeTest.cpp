#include <gmock/gmock.h>
#include <splash/Splash.h>
#include <splash/SplashBitmap.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "pdfext/woxPaperComposite.h"

namespace {

/// Pixels and alpha of the bitmap, top row first, for comparing two bitmaps.
std::vector<uint8_t> contentOf(SplashBitmap& bitmap) {
    std::vector<uint8_t> content;
    const size_t rowBytes = static_cast<size_t>(std::abs(bitmap.getRowSize()));
    for (int y = 0; y < bitmap.getHeight(); ++y) {
        const uint8_t* row = bitmap.getDataPtr() + static_cast<ptrdiff_t>(y) * bitmap.getRowSize();
        content.insert(content.end(), row, row + rowBytes);
    }
    const uint8_t* alpha = bitmap.getAlphaPtr();
    content.insert(content.end(), alpha, alpha + static_cast<size_t>(bitmap.getWidth()) * bitmap.getHeight());
    return content;
}

/// Rows 0 to 255 have the alpha of their number, so that every pixel value meets every alpha; the rows below mix
/// runs of blank, opaque and random alpha. The width leaves a tail that is no whole run of 16.
std::unique_ptr<SplashBitmap> paintedBitmap(SplashColorMode mode, bool topDown) {
    constexpr int kWidth = 16 * 20 + 7;
    constexpr int kHeight = 256 + 64;
    auto bitmap = std::make_unique<SplashBitmap>(kWidth, kHeight, 1, mode, true, topDown);
    std::mt19937 random(7);
    const int channels = mode == splashModeMono8 ? 1 : 3;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bitmap->getDataPtr() + static_cast<ptrdiff_t>(y) * bitmap->getRowSize();
        uint8_t* alpha = bitmap->getAlphaPtr() + static_cast<ptrdiff_t>(y) * kWidth;
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < channels; ++c) row[channels * x + c] = static_cast<uint8_t>(x + 85 * c);
            if (y < 256) {
                alpha[x] = static_cast<uint8_t>(y);
                continue;
            }
            switch (x / 16 % 4) {
            case 0: alpha[x] = 0; break;
            case 1: alpha[x] = 255; break;
            default: alpha[x] = static_cast<uint8_t>(random());
            }
        }
    }
    return bitmap;
}

TEST(PaperComposite, MatchesTheLibraryToTheBit) {
    const SplashColor papers[] = {{255, 255, 255}, {200, 100, 30}};
    for (const SplashColorMode mode : {splashModeMono8, splashModeRGB8}) {
        for (const bool topDown : {true, false}) {
            for (const auto& paper : papers) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << ", top-down " << topDown << ", paper " << int{paper[0]});
                const std::unique_ptr<SplashBitmap> ours = paintedBitmap(mode, topDown);
                const std::unique_ptr<SplashBitmap> library = paintedBitmap(mode, topDown);
                ASSERT_TRUE(compositesOnPaper(mode));
                compositeOnPaper(*ours, paper);
                Splash(library.get(), false).compositeBackground(paper);
                EXPECT_EQ(contentOf(*ours), contentOf(*library));
            }
        }
    }
}

TEST(PaperComposite, LeavesOtherModesAlone) {
    EXPECT_FALSE(compositesOnPaper(splashModeMono1));
    EXPECT_FALSE(compositesOnPaper(splashModeXBGR8));
    SplashBitmap bitmap(9, 2, 1, splashModeMono1, true);
    std::memset(bitmap.getDataPtr(), 0x5A, static_cast<size_t>(bitmap.getRowSize()) * 2);
    std::memset(bitmap.getAlphaPtr(), 0, 18);
    const SplashColor white = {255, 255, 255};
    compositeOnPaper(bitmap, white);
    EXPECT_EQ(bitmap.getDataPtr()[0], 0x5A);
}

}  // namespace
