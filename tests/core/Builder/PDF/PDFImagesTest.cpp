#include <gmock/gmock.h>

#include <filesystem>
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
    /// Settings are lines of the ini file's settings section.
    std::string converted(const std::string& object, const std::string& settings = {},
                          std::vector<std::string> options = {"-c"}) {
        // A page of whole pixels, so that the renderer rounds no edge.
        const std::string environment = afp::environment(afp::pageDescriptor(0, 2400, 1984, 2640));
        if (!settings.empty()) options.push_back("-if:" + converter.dir.write("run.ini", "[Settings]\n" + settings));
        const ProcessResult result =
            converter.convert(afp::document(enclosed(FieldId::BeginPage, "P1", environment + object)), options);
        EXPECT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        return result.status == 0 ? converter.onlyOutput() : std::string();
    }

    /// The first page, rendered in grey or in colour: rows of one or of three bytes a pixel. No pixels when the
    /// renderer made no such page.
    struct Rendered {
        int width = 0;
        int height = 0;
        std::string pixels;
    };
    Rendered render(const std::string& pdf, bool colour) const {
        const std::string rendered = converter.dir / (colour ? "page.ppm" : "page.pgm");
        outputOf({"mutool", "draw", "-q", "-r", std::to_string(kPixelsPerInch), "-c", colour ? "rgb" : "gray", "-A",
                  "0", "-o", rendered, pdf, "1"});
        std::istringstream pnm(readFile(rendered));
        std::string magic;
        int maximum = 0;
        Rendered page;
        pnm >> magic >> page.width >> page.height >> maximum;
        pnm.get();
        if (magic != (colour ? "P6" : "P5")) return {};
        page.pixels.assign(std::istreambuf_iterator<char>(pnm), {});
        return page;
    }
    /// The images' corner, in pixels.
    static constexpr int kCorner = kPosition * kPixelsPerInch / 240;

    std::string blackOf(const std::string& pdf, int width, int height) const {
        const Rendered page = render(pdf, false);
        if (page.pixels.empty() || std::ssize(page.pixels) < int64_t{page.width} * page.height) return "no page";
        std::string rows;
        for (int y = kCorner; y < kCorner + height; ++y) {
            for (int x = kCorner; x < kCorner + width; ++x) {
                rows += static_cast<uint8_t>(page.pixels[static_cast<size_t>(y) * page.width + x]) < 128 ? '#' : '.';
            }
            rows += '\n';
        }
        return rows;
    }

    /// Which of red, green and blue are bright at a pixel of the rendered page, from the images' corner: "RGB" for
    /// white, "R.." for red, "..." for black. Renderers may manage the inks' colours, but not that far.
    std::string lightsAt(const std::string& pdf, int x, int y) const {
        const Rendered page = render(pdf, true);
        const size_t at = 3 * (static_cast<size_t>(kCorner + y) * page.width + kCorner + x);
        if (page.pixels.empty() || page.pixels.size() < at + 3) return "no page";
        std::string lights;
        for (int channel = 0; channel < 3; ++channel) {
            lights += static_cast<uint8_t>(page.pixels[at + channel]) >= 128 ? "RGB"[channel] : '.';
        }
        return lights;
    }

    /// The grey of a pixel of the page rendered in grey, from the images' corner.
    int grayAt(const std::string& pdf, int x, int y) const {
        const Rendered page = render(pdf, false);
        const size_t at = static_cast<size_t>(kCorner + y) * page.width + kCorner + x;
        return at < page.pixels.size() ? static_cast<uint8_t>(page.pixels[at]) : -1;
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

/// Planes of 16 × 16 pixels whose left half, top half, right half or nothing is full, of one or of eight bits.
struct Halves {
    int bits;
    Picture left() const {
        return of([](int x, int) { return x < 8; });
    }
    Picture top() const {
        return of([](int, int y) { return y < 8; });
    }
    Picture right() const {
        return of([](int x, int) { return x >= 8; });
    }
    Picture none() const {
        return of([](int, int) { return false; });
    }

    Picture of(auto isFull) const {
        if (bits == 1) return ioca::bilevel(16, 16, isFull);
        Picture picture{16, 16, 8, std::string(256, '\0')};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) picture.pixels[y * 16 + x] = isFull(x, y) ? '\xFF' : '\0';
        }
        return picture;
    }
};

std::string coded(const Picture& picture, Coding coding) {
    return coding == Coding::TiffLzw ? ioca::strip(picture, {.compression = COMPRESSION_LZW}) : ioca::strip(picture);
}

/// The centres of the quarters of a picture of 16 × 16 pixels, shown at its size.
constexpr std::pair<int, int> kQuarters[] = {{4, 4}, {12, 4}, {4, 12}, {12, 12}};

/// Cyan on the left, magenta on top and black on the right: blue, black, cyan, black.
std::string inkPlanes(int bits, Coding coding) {
    const Halves halves{bits};
    return ioca::planeImage(16, 16, bits, coding,
                            {coded(halves.left(), coding), coded(halves.top(), coding), coded(halves.none(), coding),
                             coded(halves.right(), coding)});
}

class PDFColorPlanes : public PDFImages, public testing::WithParamInterface<const char*> {
protected:
    static bool isBestMatch() { return std::string_view(GetParam()) == "on"; }

    /// With either way of preparing images.
    std::string convertedPlanes(const std::string& segment, const std::string& settings,
                                std::vector<std::string> options = {"-c"}) {
        return converted(iocaObject(segment, 16, 16, 16, 16, 0x20),
                         settings + "\nImageProcessFlags=" + GetParam() + "\n", std::move(options));
    }

    void expectQuarters(const std::string& pdf, const std::vector<std::string>& lights) {
        ASSERT_FALSE(pdf.empty());
        for (size_t quarter = 0; quarter < std::size(kQuarters); ++quarter) {
            const auto [x, y] = kQuarters[quarter];
            EXPECT_EQ(lightsAt(pdf, x, y), lights[quarter]) << "quarter " << quarter;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(BestMatchOrFixedRules, PDFColorPlanes, testing::Values("on", "off"));

TEST_P(PDFColorPlanes, JoinsInkPlanesIntoOneCMYKPictureOrShowsThemAsRGB) {
    for (const auto& [bits, coding] : {std::pair{1, Coding::G4}, {8, Coding::TiffLzw}}) {
        for (const char* toRgb : {"off", "on"}) {
            SCOPED_TRACE(formatText("%d-bit planes, CMYKTORGB %s", bits, toRgb));
            const std::string pdf = convertedPlanes(inkPlanes(bits, coding), std::string("CMYKTORGB=") + toRgb);
            expectQuarters(pdf, {"..B", "...", ".GB", "..."});
            // Inks that are not turned into RGB stay inks, but a search for the best compression encodes deep
            // inks of an image that is no tile in RGB.
            const bool keepsInks = std::string_view(toRgb) == "off" && (bits == 1 || !isBestMatch());
            if (keepsInks && !pdf.empty()) {
                EXPECT_THAT(outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"}),
                            testing::HasSubstr("/DeviceCMYK"));
            }
        }
    }
}

TEST_P(PDFColorPlanes, GivesPDFAInksAsRGB) {
    // PDF/A output states an RGB output intent, so no picture may be in CMYK. The profile lies beside the ini file.
    std::filesystem::create_symlink(programPath("icc"), converter.dir / "icc");
    const std::string pdf = convertedPlanes(inkPlanes(1, Coding::G4), "CMYKTORGB=off", {"-c", "-PDFA"});
    expectQuarters(pdf, {"..B", "...", ".GB", "..."});
    if (!pdf.empty()) {
        EXPECT_THAT(outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"}),
                    testing::Not(testing::HasSubstr("/DeviceCMYK")));
    }
}

TEST_P(PDFColorPlanes, JoinsTheInkPlanesOfEachTile) {
    const Halves bilevel{1}, deep{8};
    const auto tile = [](int x, const Picture& plane, Coding coding, const std::vector<std::string>& planes) {
        const std::string sizes(4, static_cast<char>(plane.bits));
        std::string fields = ioca::encoding(coding) + ioca::sdf(ioca::Field::IdeSize, u8(4 * plane.bits)) +
                             ioca::sdf(ioca::Field::BandImage, u8(4) + sizes) +
                             ioca::sdf(ioca::Field::IdeStructure, u8(0) + u8(4) + u24(0) + sizes);
        for (int band = 0; band < 4; ++band) fields += ioca::bandData(band + 1, planes[band]);
        return ioca::tile(x, 0, plane, fields);
    };
    // Yellow on the left of the first tile, magenta and yellow (red) on top of the second.
    const std::string none = coded(bilevel.none(), Coding::G4), deepNone = coded(deep.none(), Coding::TiffLzw);
    const std::string segment = ioca::segment(
        ioca::emptyToc() + tile(0, bilevel.none(), Coding::G4, {none, none, coded(bilevel.left(), Coding::G4), none}) +
        tile(16, deep.none(), Coding::TiffLzw,
             {deepNone, coded(deep.top(), Coding::TiffLzw), coded(deep.top(), Coding::TiffLzw), deepNone}));
    const std::string pdf = converted(iocaObject(segment, 32, 16, 32, 16, 0x20),
                                      std::string("CMYKTORGB=off\nImageProcessFlags=") + GetParam() + "\n");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(lightsAt(pdf, 4, 4), "RG.");
    EXPECT_EQ(lightsAt(pdf, 12, 4), "RGB");
    EXPECT_EQ(lightsAt(pdf, 20, 4), "R..");
    EXPECT_EQ(lightsAt(pdf, 20, 12), "RGB");
}

TEST_P(PDFColorPlanes, JoinsLightPlanesIntoOneRGBPicture) {
    // Red everywhere, green on the left, blue on top.
    const Halves deep{8};
    const Picture full = deep.of([](int, int) { return true; });
    const std::string segment = ioca::planeImage(
        16, 16, 8, Coding::TiffLzw,
        {coded(full, Coding::TiffLzw), coded(deep.left(), Coding::TiffLzw), coded(deep.top(), Coding::TiffLzw)});
    expectQuarters(convertedPlanes(segment, "CMYKTORGB=off"), {"RGB", "R.B", "RG.", "R.."});
}

TEST_P(PDFColorPlanes, ShowsJoinedPlanesInGreyWithoutColor) {
    // Magenta and yellow make red, whose grey is that of red light.
    const Halves deep{8};
    const Picture full = deep.of([](int, int) { return true; });
    const std::string none = coded(deep.none(), Coding::TiffLzw);
    const std::string segment = ioca::planeImage(
        16, 16, 8, Coding::TiffLzw, {none, coded(full, Coding::TiffLzw), coded(full, Coding::TiffLzw), none});
    const std::string pdf = convertedPlanes(segment, "CMYKTORGB=off\nColor=off", {});
    ASSERT_FALSE(pdf.empty());
    EXPECT_NEAR(grayAt(pdf, 8, 8), 0x4C, 8);
    EXPECT_THAT(outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"}),
                testing::Not(testing::HasSubstr("/DeviceCMYK")));
}

TEST_P(PDFColorPlanes, EmbedsTheOneBandOfAnImageInItsOwnCoding) {
    // Dark on the left, light on the right.
    const Picture picture = Halves{8}.of([](int x, int) { return x >= 8; });
    const std::string pdf =
        convertedPlanes(ioca::image(picture, Coding::TiffLzw, coded(picture, Coding::TiffLzw)), "CMYKTORGB=off");
    ASSERT_FALSE(pdf.empty());
    EXPECT_LT(grayAt(pdf, 4, 8), 16);
    EXPECT_GT(grayAt(pdf, 12, 8), 240);
    if (!isBestMatch()) {
        EXPECT_THAT(outputOf({"qpdf", "--qdf", "--stream-data=preserve", pdf, "-"}), testing::HasSubstr("/LZWDecode"));
    }

    // PDF/A forbids LZW. The profile lies beside the ini file.
    std::filesystem::create_symlink(programPath("icc"), converter.dir / "icc");
    const std::string archive = convertedPlanes(ioca::image(picture, Coding::TiffLzw, coded(picture, Coding::TiffLzw)),
                                                "CMYKTORGB=off", {"-c", "-PDFA"});
    ASSERT_FALSE(archive.empty());
    EXPECT_LT(grayAt(archive, 4, 8), 16);
    EXPECT_GT(grayAt(archive, 12, 8), 240);
    EXPECT_THAT(outputOf({"qpdf", "--qdf", "--stream-data=preserve", archive, "-"}),
                testing::Not(testing::HasSubstr("/LZWDecode")));
    EXPECT_EQ(pdfA1bFindings(archive), "");
}

TEST_P(PDFColorPlanes, RefusesAnImageWithAPlaneMissing) {
    const Halves bilevel{1};
    const std::string none = coded(bilevel.none(), Coding::G4);
    const std::string segment = ioca::planeImage(16, 16, 1, Coding::G4, {none, none, none, ""});
    const std::string environment = afp::environment(afp::pageDescriptor(0, 2400, 1984, 2640));
    const std::string settings = converter.dir.write(
        "run.ini", std::string("[Settings]\nCMYKTORGB=off\nImageProcessFlags=") + GetParam() + "\n");
    const ProcessResult result = converter.convert(
        afp::document(enclosed(FieldId::BeginPage, "P1", environment + iocaObject(segment, 16, 16, 16, 16, 0x20))),
        {"-c", "-if:" + settings});
    EXPECT_NE(result.status, 0) << converter.logs();
}

TEST_F(PDFImages, TurnAndLieAlikeWhereverTheyAreIncluded) {
    // A frame with a block in its top left corner, so that every turn shows.
    const Picture picture = ioca::bilevel(
        120, 60, [](int x, int y) { return x < 3 || y < 3 || x >= 117 || y >= 57 || (x < 40 && y < 20); });
    const std::string image = g4Image(picture);
    const std::string environment = afp::environment(afp::pageDescriptor(0, 2400, 1984, 2640));
    const auto blackOfPage = [&](const std::string& input) {
        const ProcessResult result = converter.convert(input, {"-c"});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const Rendered page = render(converter.onlyOutput(), false);
        std::string black(page.pixels.size(), '.');
        for (size_t i = 0; i < black.size(); ++i) {
            if (static_cast<uint8_t>(page.pixels[i]) < 128) black[i] = '#';
        }
        return black;
    };

    for (const int degrees : {0, 90, 180, 270}) {
        const std::string resources = afp::resourceGroup(
            ioca::turnedObject(image, picture, 0, 0, 0) +
            enclosed(FieldId::BeginOverlay, "O1", environment + ioca::includeOf(picture, 120, 120, degrees)));
        const std::string placed = blackOfPage(afp::document(
            enclosed(FieldId::BeginPage, "P1", environment + ioca::turnedObject(image, picture, 600, 600, degrees))));
        ASSERT_NE(placed.find('#'), std::string::npos) << degrees;

        const std::string byPage =
            blackOfPage(resources + afp::document(enclosed(FieldId::BeginPage, "P1",
                                                           environment + ioca::includeOf(picture, 600, 600, degrees))));
        const std::string byOverlay = blackOfPage(
            resources + afp::document(enclosed(FieldId::BeginPage, "P1",
                                               environment + field(FieldId::IncludePageOverlay,
                                                                   name("O1") + u24(480) + u24(480) + u16(0)))));
        for (const std::string* included : {&byPage, &byOverlay}) {
            ASSERT_EQ(included->size(), placed.size()) << degrees;
            const auto differing = std::inner_product(included->begin(), included->end(), placed.begin(), 0L,
                                                      std::plus<>(), std::not_equal_to<>());
            EXPECT_EQ(differing, 0) << degrees << (included == &byPage ? " on the page" : " in the overlay");
        }
    }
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
