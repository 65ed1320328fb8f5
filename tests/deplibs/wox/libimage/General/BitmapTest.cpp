#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"

using test::imageErrorOf;
using testing::Each;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

using Utils = woxImgDIBUtils;
constexpr auto gray = _woxRGBQuad::gray;

woxImgDIBPtr blank(int bits, WOXIMG_PHOTOMETRIC photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero) {
    return Utils::createDIB(13, 2, bits, 300, 300, {}, photometric);
}

TEST(Bitmap, RoundsTheDepthUpAndPadsRowsToBytesOnly) {
    for (const auto& [asked, stored, rowLength] :
         {std::tuple{1, 1, 2U}, {2, 4, 7U}, {8, 8, 13U}, {12, 24, 39U}, {32, 32, 52U}, {48, 48, 78U}}) {
        const woxImgDIBPtr dib = blank(asked);
        EXPECT_EQ(dib->bitCount(), stored);
        EXPECT_EQ(dib->rowLength(), rowLength);
        EXPECT_EQ(dib->block().size(), Utils::getDIBDataLength(stored, 13, 2));
        EXPECT_THAT(woxBytes(dib->pixels().begin(), dib->pixels().end()), Each(stored == 1 ? 0 : 255));
        EXPECT_EQ(dib->hasPalette(), stored == 1);
    }
    EXPECT_THAT(blank(1)->palette(), ElementsAre(_woxRGBQuad{255, 255, 255, 255}, _woxRGBQuad{}));
    EXPECT_THAT(blank(1, WOXIMG_PHOTOMETRIC::BlackIsZero)->palette(),
                ElementsAre(_woxRGBQuad{}, _woxRGBQuad{255, 255, 255, 255}));
    EXPECT_EQ(blank(8)->header().biClrUsed, 256U);
    EXPECT_EQ(blank(24)->header().biClrUsed, 0U);
    EXPECT_EQ(blank(24)->header().biXPelsPerMeter, 11811);
    static_assert(Utils::getByteAlignedWidth(3, 4) == 4 && Utils::getByteAlignedWidth(10, 8) == 10);
    static_assert(Utils::getDIBDataLength(8, 10, 2) == 20 + 1024 + 40);
}

TEST(Bitmap, MadeOfRowsIsTheBitmapThatIsFilledAfterwards) {
    // The rows are written in order into rows of the fill, whatever a header claims beyond them.
    for (const int bits : {1, 8, 24}) {
        for (const WOXIMG_PHOTOMETRIC photometric : {WOXIMG_PHOTOMETRIC::BlackIsZero, WOXIMG_PHOTOMETRIC::Palette}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, photometric " << static_cast<int>(photometric));
            tagBITMAPINFOHEADER header = Utils::createDIBHeader(13, 3, bits, 300, 300);
            header.biSizeImage += 5;
            const woxImgPalette colors = {gray(7), gray(9), gray(200)};
            const auto pattern = [](size_t y, size_t x) { return static_cast<uint8_t>(31 * y + 7 * x + 1); };
            std::vector<size_t> order;
            const woxImgDIBPtr made =
                Utils::createDIBOfRows(header, colors, photometric, [&](size_t y, std::span<uint8_t> row) {
                    order.push_back(y);
                    for (size_t x = 1; x < row.size(); ++x) row[x] = pattern(y, x);
                });
            const woxImgDIBPtr filled = Utils::createDIB(header, colors, photometric);
            for (size_t y = 0; y < 3; ++y) {
                for (size_t x = 1; x < filled->rowLength(); ++x) filled->row(y)[x] = pattern(y, x);
            }
            EXPECT_THAT(order, ElementsAre(0, 1, 2));
            EXPECT_TRUE(std::ranges::equal(made->block(), filled->block()));
            EXPECT_EQ(made->hasPalette(), filled->hasPalette());
        }
    }
}

TEST(Bitmap, BoundsTheSizesThatOutsideDataStates) {
    const auto refused = [](int64_t width, int64_t height, int bits) {
        return !imageErrorOf([&] { Utils::requireBoundedSize(width, height, bits); }).empty();
    };
    EXPECT_FALSE(refused(16384, 16384, 8));
    EXPECT_TRUE(refused(16384, 16385, 8));
    EXPECT_FALSE(refused(131'072, 16384, 1));
    EXPECT_TRUE(refused(131'073, 16384, 1));
    EXPECT_TRUE(refused(10'000, 10'000, 24));
    EXPECT_FALSE(refused(-1, 1, 8));
    EXPECT_THAT(imageErrorOf([] { Utils::requireBoundedSize(60'000, 60'000, 1); }), StartsWith("TIL021"));
}

TEST(Bitmap, RefusesSizesThatItsBlockCannotHold) {
    EXPECT_THAT(imageErrorOf([] { blank(64); }), StartsWith("TIL052"));
    EXPECT_THAT(imageErrorOf([] { Utils::createDIBHeader(65536, 65536, 8, 0, 0); }), StartsWith("TIL021"));
    EXPECT_THAT(imageErrorOf([] { Utils::createDIBHeader(-8, 1, 8, 0, 0); }), StartsWith("TIL021"));

    const woxImgDIBPtr dib = blank(8);
    dib->header().biHeight = 3;
    EXPECT_THAT(imageErrorOf([&] { Utils::copyDIB(*dib); }), StartsWith("TIL055"));
    EXPECT_THAT(imageErrorOf([] { Utils::copyDIB(woxBytes(39)); }), StartsWith("TIL055"));
}

TEST(Bitmap, PixelIndexesLeaveTheirNeighboursAlone) {
    const woxImgDIBPtr nibbles = blank(4);
    Utils::setPixelIndex(nibbles.get(), 2, 1, 0x13);
    Utils::setPixelIndex(nibbles.get(), 13, 0, 0);
    EXPECT_EQ(nibbles->row(1)[1], 0x3F);
    EXPECT_EQ(nibbles->row(0)[6], 0xFF);
    EXPECT_EQ(Utils::getPixelIndex(nibbles.get(), 2, 1), 3);

    const woxImgDIBPtr bits = blank(1);
    Utils::setPixelIndex(bits.get(), 9, 0, 1);
    EXPECT_THAT(bits->row(0), ElementsAre(0, 0x40));
}

TEST(Bitmap, MakesPalettes) {
    EXPECT_THAT(Utils::getGrayColorTable(4, false), ElementsAre(gray(255), gray(170), gray(85), gray(0)));
    EXPECT_THAT(Utils::getGradientColorTable(0x0000FF, 3, true),
                ElementsAre(_woxRGBQuad{0, 0, 255, 0}, _woxRGBQuad{127, 127, 255, 0}, gray(255)));
    EXPECT_EQ(Utils::getCMYKColorTableFor4BPP()[9], (_woxRGBQuad{255, 0, 0, 255}));
    EXPECT_EQ(Utils::getRGBColorTableFor4BPPCMYK()[8], (_woxRGBQuad{.blue = 255, .green = 255, .red = 0}));
    EXPECT_TRUE(Utils::isColorTableGray(Utils::getGrayColorTable(256, false)));
    EXPECT_FALSE(Utils::isColorTableGray(Utils::getGrayColorTable(2, true)));
    EXPECT_EQ(Utils::getGrayColorTable(16, true)[15], gray(255));
}

TEST(Bitmap, FindsAColourInThePaletteOrGivesTheFirstEntry) {
    const woxImgDIBPtr dib = blank(4);
    dib->setPalette(Utils::getRGBColorTableFor4BPPCMYK());
    EXPECT_EQ(Utils::getColorTableIndex(dib.get(), 0x00FFFF), 2);  // yellow: full red and green
    EXPECT_EQ(Utils::getColorTableIndex(dib.get(), 0x123456), 0);
    EXPECT_EQ(Utils::getColorTableIndex(blank(24).get(), 0), -1);
}

using AlphaBitmap = test::ImageLibraryTest;

TEST_F(AlphaBitmap, HoldsTheExtraSamplesAtTheNextDepthOfUpTo64Bits) {
    log.setLogLevel(WOXIMG_LOGLEVEL::Warn);
    _woxImgInfo info;
    info.width = 13;
    info.height = 2;
    info.extraSamples = 1;
    for (const auto& [asked, stored] : {std::pair{8, 8}, {40, 48}, {50, 64}}) {
        info.alphaBitsPerPixel = asked;
        const woxImgDIBPtr alpha = Utils::createAlphaData(&info);
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(alpha->bitCount(), stored);
        EXPECT_THAT(woxBytes(alpha->block().begin() + 40, alpha->block().end()), Each(0));
    }
    EXPECT_EQ(log.text, "");

    info.alphaBitsPerPixel = 65;
    EXPECT_EQ(Utils::createAlphaData(&info), nullptr);
    info.extraSamples = 0;
    EXPECT_EQ(Utils::createAlphaData(&info), nullptr);
    EXPECT_EQ(log.text,
              "Warning! \t\twoxImgDecoder::createAlphaData() Invalid BitsPerPixel: 65\n"
              "Warning! \t\twoxImgDecoder::createAlphaData() Invalid parameters\n");
}

TEST(ImageInfo, KeepsADecodeParameterOfZero) {
    _woxImgInfo info;
    info.addDecodeParm(WOXIMG_PARAM::DecodeEarlyChange, 0);
    info.addDecodeParm(WOXIMG_PARAM::ResizeHeight, 5);
    EXPECT_EQ(info.getDecodeParm(WOXIMG_PARAM::DecodeEarlyChange), 0);
    EXPECT_EQ(info.getDecodeParm(WOXIMG_PARAM::DecodeK), std::nullopt);
    EXPECT_EQ(info.getDecodeParm(WOXIMG_PARAM::ResizeHeight), std::nullopt);
}

}  // namespace
