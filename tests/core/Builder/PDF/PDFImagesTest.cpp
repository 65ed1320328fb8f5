#include <gmock/gmock.h>

#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

namespace test {
namespace {

using ioca::Picture;
using Coding = ioca::Compression;

constexpr int kPixelsPerInch = 300;
/// Where the images stand on the page, in its units of 240 to the inch: one inch from the top left.
constexpr int kPosition = 240;

/// An IOCA object on the page whose area, in pixels of 300 to the inch, is shown under a mapping option.
std::string iocaObject(const std::string& segment, int pixelsAcross, int pixelsDown, int areaWidth, int areaHeight,
                       int mapping) {
    const std::string resolution = u16(10 * kPixelsPerInch) + u16(10 * kPixelsPerInch);
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + resolution + hex("09 4C 02") + u24(areaWidth) + u24(areaHeight)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(kPosition) + u24(kPosition) + hex("0000 2D00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04") + u8(mapping)) +
        field(FieldId::ImageDataDescriptor,
              hex("00") + resolution + u16(pixelsAcross) + u16(pixelsDown) + hex("F7 02 01 0A"));
    std::string pictures;
    for (size_t at = 0; at < segment.size(); at += 8000) {
        pictures += field(FieldId::ImagePictureData, segment.substr(at, 8000));
    }
    return enclosed(FieldId::BeginImageObject, "IMG1",
                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) + pictures);
}

std::string g4Image(const Picture& picture) {
    return ioca::image(picture, Coding::G4, ioca::strip(picture));
}

/// The black pixels of a part of the first page, rendered at 300 dpi without smoothing, as rows of '#' and '.'.
class PDFImages : public testing::Test {
protected:
    std::string converted(const std::string& object) {
        // A page of whole pixels, so that the renderer rounds no edge.
        const std::string environment = afp::environment(afp::pageDescriptor(0, 2400, 1984, 2640));
        const ProcessResult result =
            converter.convert(afp::document(enclosed(FieldId::BeginPage, "P1", environment + object)), {"-c"});
        EXPECT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        return result.status == 0 ? converter.onlyOutput() : std::string();
    }

    std::string blackOf(const std::string& pdf, int width, int height) const {
        const std::string rendered = converter.dir / "page.pgm";
        outputOf({"mutool", "draw", "-q", "-r", std::to_string(kPixelsPerInch), "-c", "gray", "-A", "0", "-o", rendered,
                  pdf, "1"});
        std::istringstream pgm(readFile(rendered));
        std::string magic;
        int pageWidth = 0, pageHeight = 0, maximum = 0;
        pgm >> magic >> pageWidth >> pageHeight >> maximum;
        pgm.get();
        const std::string pixels(std::istreambuf_iterator<char>(pgm), {});
        if (magic != "P5" || std::ssize(pixels) < int64_t{pageWidth} * pageHeight) return "no page";

        std::string rows;
        const int corner = kPosition * kPixelsPerInch / 240;
        for (int y = corner; y < corner + height; ++y) {
            for (int x = corner; x < corner + width; ++x) {
                rows += static_cast<uint8_t>(pixels[static_cast<size_t>(y) * pageWidth + x]) < 128 ? '#' : '.';
            }
            rows += '\n';
        }
        return rows;
    }

    /// Renderers round the edges of placed pictures a pixel either way, so up to one in `share` pixels may differ: too
    /// few for a missing, misplaced or inverted piece.
    static void expectAlike(const std::string& rendered, const std::string& expected, long share) {
        ASSERT_EQ(rendered.size(), expected.size()) << rendered;
        const auto differing = std::inner_product(rendered.begin(), rendered.end(), expected.begin(), 0L, std::plus<>(),
                                                  std::not_equal_to<>());
        EXPECT_LE(differing, std::ssize(expected) / share) << "rendered:\n" << rendered << "expected:\n" << expected;
    }

    /// The same rows of what a picture function says.
    static std::string expected(int width, int height, auto isBlack) {
        std::string rows;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) rows += isBlack(x, y) ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }

    static bool isBlack(const Picture& picture, int x, int y) {
        return (static_cast<uint8_t>(picture.pixels[y * picture.rowBytes() + x / 8]) & (0x80 >> x % 8)) != 0;
    }

    Converter converter;
};

TEST_F(PDFImages, RepeatsAReplicatedTileOverItsAreaAndCutsItAtTheEdges) {
    const Picture tile = ioca::rings(40, 30);
    // 100 × 70 is two tiles and a half across and two and a third down.
    const std::string pdf = converted(iocaObject(g4Image(tile), 40, 30, 100, 70, 0x50));
    ASSERT_FALSE(pdf.empty());
    expectAlike(blackOf(pdf, 110, 80),
                expected(110, 80, [&](int x, int y) { return x < 100 && y < 70 && isBlack(tile, x % 40, y % 30); }),
                25);
}

TEST_F(PDFImages, PlacesEachTileAndShowsAMaskedTileOnlyWhereItsMaskIsSet) {
    const Picture rings = ioca::rings(16, 16);
    const Picture black = ioca::bilevel(16, 16, [](int, int) { return true; });
    const Picture mask = ioca::noise(16, 16);
    const std::string g4 = ioca::encoding(Coding::G4);
    const std::string segment = ioca::segment(
        ioca::emptyToc() + ioca::tile(0, 0, rings, g4 + ioca::imageData(ioca::strip(rings))) +
        ioca::tile(16, 0, black,
                   ioca::mask(mask, Coding::G4, ioca::strip(mask)) + g4 + ioca::imageData(ioca::strip(black))));
    const std::string pdf = converted(iocaObject(segment, 32, 16, 32, 16, 0x20));
    ASSERT_FALSE(pdf.empty());
    expectAlike(blackOf(pdf, 40, 20),
                expected(40, 20,
                         [&](int x, int y) {
                             if (y >= 16 || x >= 32) return false;
                             return x < 16 ? isBlack(rings, x, y) : isBlack(mask, x - 16, y);
                         }),
                8);
}

TEST_F(PDFImages, ShowsOnlyThePartOfATrimmedImageThatLiesInItsArea) {
    const Picture picture = ioca::noise(64, 40);
    const std::string pdf = converted(iocaObject(g4Image(picture), 64, 40, 40, 30, 0x10));
    ASSERT_FALSE(pdf.empty());
    expectAlike(blackOf(pdf, 70, 45),
                expected(70, 45, [&](int x, int y) { return x < 40 && y < 30 && isBlack(picture, x, y); }), 25);
}

}  // namespace
}  // namespace test
