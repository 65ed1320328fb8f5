#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

// Page segments included at each orientation, on the page and within an overlay, go through every output. Other
// programs render what came out at 240 dpi, so that a page unit is a pixel, and tell where the ink lies.

namespace {

using namespace test;

/// A black bar whose top left 8 by 8 pels are white, so that any turn or flip of it shows.
std::string notchedRows(int width, int height) {
    constexpr int kNotch = 8;
    const int rowBytes = (width + 7) / 8;
    std::string rows;
    for (int y = 0; y < height; ++y) {
        std::string row(rowBytes, '\0');
        for (int x = y < kNotch ? kNotch : 0; x < width; ++x) row[x / 8] |= static_cast<char>(0x80 >> x % 8);
        rows += row;
    }
    return rows;
}

/// An IM image of 240 units to the inch, at its own place within what holds it.
std::string imBar(int width, int height, int x, int y) {
    const std::string control =
        field(FieldId::ImageOutputControl,
              u24(x) + u24(y) + hex("0000 2D00 0000 0000 0000 0000") + u16(1000) + u16(1000) + hex("FFFF"));
    const std::string descriptor =
        field(FieldId::ImageInputDescriptor, hex("0000 0960 0960 0000 0000 0000 0000") + u16(2400) + u16(2400) +
                                                 u16(width) + u16(height) + hex("0000 0000 2D00 0000 0000 0001"));
    return enclosed(FieldId::BeginIMImage, "IM1",
                    control + descriptor + field(FieldId::ImageRasterData, notchedRows(width, height)));
}

std::string orientation(int degrees) {
    return u16(degrees % 360 * 0x80);
}

/// An Include Object of a page segment, its object area turned by the degrees.
std::string includeSegment(std::string_view segment, int x, int y, int degrees) {
    return field(FieldId::IncludeObject, name(segment) + hex("00 5F") + u24(x) + u24(y) + orientation(degrees) +
                                             orientation(degrees + 90) + u24(0xFFFFFF) + u24(0xFFFFFF) + u8(1));
}

/// Graphics of one thin line 160 units to the right from the origin and one 40 units down: an L on its back.
std::string graphicsL() {
    const auto point = [](int x, int y) { return u16(x) + u16(y); };
    const std::string window =
        hex("F6 12 50 00 00 00") + u16(2400) + u16(2400) + u16(2400) + u16(0) + u16(200) + u16(0) + u16(200);
    const std::string lines = point(0, 200) + point(160, 200) + point(0, 200) + point(0, 160);
    return enclosed(FieldId::BeginGraphicsObject, "G1",
                    field(FieldId::GraphicsDataDescriptor, window) +
                        field(FieldId::GraphicsData, hex("C1") + u8(lines.size()) + lines));
}

/// A text object with a rule of 480 by 24 units below its words.
std::string textAndRule(std::string_view words, int x, int y) {
    const std::string rule = hex("2BD3 04C7") + u16(x) + hex("04D3") + u16(y + 160) + hex("07E5") + u16(480) + u16(24) +
                             u8(0) + hex("03F1 01 04C7") + u16(x) + hex("04D3") + u16(y) + u8(words.size() + 2) +
                             hex("DA") + ebcdic(words);
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, rule));
}

/// The overlay holds text, a rule, an image and a page segment at the rotation; the page includes the overlay with
/// that orientation, and a page segment at that rotation. Each image stands off the origin of its segment.
std::string rotatedIncludes(int degrees) {
    const std::string overlay = afp::overlay(
        "O1", textAndRule("OVERLAID", 240, 240) + imBar(96, 32, 240, 560) + includeSegment("S2", 960, 240, degrees));
    const std::string segments = enclosed(FieldId::BeginPageSegment, "S1", imBar(96, 32, 48, 24)) +
                                 enclosed(FieldId::BeginPageSegment, "S2", imBar(64, 24, 0, 0)) +
                                 enclosed(FieldId::BeginPageSegment, "S3", graphicsL());
    const std::string page = afp::page(
        "P1", afp::text("PAGE", 100, 100) +
                  field(FieldId::IncludePageOverlay, name("O1") + u24(480) + u24(960) + orientation(degrees)) +
                  includeSegment("S1", 1200, 2000, degrees) + includeSegment("S3", 600, 2400, degrees));
    return afp::resourceGroup(overlay + segments) + afp::document(page);
}

/// Where ink lies, in pixels.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

/// A grey page with the measures of this test.
class Pixels : public test::GreyPage {
public:
    using GreyPage::GreyPage;

    /// The smallest box around the ink within the region.
    Box inkWithin(const Box& region) const {
        int left = region.x + region.width, top = region.y + region.height, right = region.x - 1, bottom = region.y - 1;
        for (int y = region.y; y < region.y + region.height; ++y) {
            for (int x = region.x; x < region.x + region.width; ++x) {
                if (!isInk(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return right < left ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
    }
    /// The corners of the box that are white a few pixels in.
    std::vector<Corner> whiteCorners(const Box& box) const {
        constexpr int kIn = 3;
        const std::pair<Corner, std::pair<int, int>> corners[] = {
            {Corner::TopLeft, {box.x + kIn, box.y + kIn}},
            {Corner::TopRight, {box.x + box.width - 1 - kIn, box.y + kIn}},
            {Corner::BottomRight, {box.x + box.width - 1 - kIn, box.y + box.height - 1 - kIn}},
            {Corner::BottomLeft, {box.x + kIn, box.y + box.height - 1 - kIn}},
        };
        std::vector<Corner> white;
        for (const auto& [corner, at] : corners) {
            if (!isInk(at.first, at.second)) white.push_back(corner);
        }
        return white;
    }
};

/// Anti-aliased edges and the width of a line's last point may add a pixel or two of ink.
MATCHER_P(IsAbout, expected, "") {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    *result_listener << arg.width << "x" << arg.height << "+" << arg.x << "+" << arg.y;
    return near(arg.x, expected.x) && near(arg.y, expected.y) && near(arg.width, expected.width) &&
           near(arg.height, expected.height);
}

/// What lands where for one orientation of the includes.
struct Case {
    int degrees;
    Box pageSegment;  ///< S1, on the page at (1200, 2000), its image 96 by 32 at (48, 24) within it.
    Corner pageSegmentNotch;
    Box overlaySegment;  ///< S2, within the overlay at (960, 240), which the page places at (480, 960).
    Corner overlaySegmentNotch;
    Box graphics;  ///< S3, on the page at (600, 2400).
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.degrees << " degrees";
}

// clang-format off
constexpr Case kCases[] = {
    {0,   {1248, 2024, 96, 32}, Corner::TopLeft,     {1440, 1200, 64, 24}, Corner::TopLeft,     {600, 2400, 160, 40}},
    {90,  {1144, 2048, 32, 96}, Corner::TopRight,    {1416, 1200, 24, 64}, Corner::TopRight,    {560, 2400, 40, 160}},
    {180, {1056, 1944, 96, 32}, Corner::BottomRight, {1376, 1176, 64, 24}, Corner::BottomRight, {440, 2360, 160, 40}},
    {270, {1224, 1856, 32, 96}, Corner::BottomLeft,  {1440, 1136, 24, 64}, Corner::BottomLeft,  {600, 2240, 40, 160}},
};
// clang-format on

// The orientation of an Include Page Overlay is not applied, so the overlay's own content stands upright at every
// orientation.
constexpr Box kRule{720, 1360, 480, 24};
constexpr Box kOverlayImage{720, 1520, 96, 32};

constexpr Box kRuleRegion{600, 1300, 700, 120};
constexpr Box kOverlayImageRegion{600, 1480, 400, 120};
constexpr Box kOverlaySegmentRegion{1300, 1050, 300, 250};
constexpr Box kPageSegmentRegion{1000, 1800, 400, 400};
constexpr Box kGraphicsRegion{400, 2200, 400, 400};

void expectPlaced(const Pixels& page, const Case& c) {
    EXPECT_THAT(page.inkWithin(kRuleRegion), IsAbout(kRule));
    const Box overlayImage = page.inkWithin(kOverlayImageRegion);
    EXPECT_THAT(overlayImage, IsAbout(kOverlayImage));
    EXPECT_THAT(page.whiteCorners(overlayImage), testing::ElementsAre(Corner::TopLeft));

    const Box overlaySegment = page.inkWithin(kOverlaySegmentRegion);
    EXPECT_THAT(overlaySegment, IsAbout(c.overlaySegment));
    EXPECT_THAT(page.whiteCorners(overlaySegment), testing::ElementsAre(c.overlaySegmentNotch));
    const Box pageSegment = page.inkWithin(kPageSegmentRegion);
    EXPECT_THAT(pageSegment, IsAbout(c.pageSegment));
    EXPECT_THAT(page.whiteCorners(pageSegment), testing::ElementsAre(c.pageSegmentNotch));
    EXPECT_THAT(page.inkWithin(kGraphicsRegion), IsAbout(c.graphics));
}

/// The first page, turned back by the page's rotation.
Pixels renderedPDF(const std::string& pdf, int pageRotation = 0) {
    const std::string pgm = outputOf({"pdftoppm", "-r", "240", "-gray", "-f", "1", "-l", "1", pdf});
    if (pageRotation == 0) return Pixels(pgm);
    return Pixels(outputOf({"convert", "pgm:-", "-rotate", std::to_string(-pageRotation), "pgm:-"}, pgm));
}

Pixels renderedTIFF(const std::string& tiff, int pageRotation = 0) {
    return Pixels(outputOf({"convert", tiff, "-rotate", std::to_string(-pageRotation), "-depth", "8", "pgm:-"}));
}

/// The overlay's words stand at (720, 1200) whatever the orientation, at 72 points to the inch.
void expectOverlaidWordsInPlace(const std::string& pdf) {
    const std::string words = outputOf({"pdftotext", "-bbox", pdf, "-"});
    EXPECT_THAT(words, testing::ContainsRegex(R"(xMin="216\.[0-9]+" yMin="35[0-9]\.[0-9]+" xMax="[0-9.]+" )"
                                              R"(yMax="36[0-9]\.[0-9]+">OVERLAID<)"));
}

class IncludeRotation : public testing::TestWithParam<Case> {
protected:
    std::string converted(const std::vector<std::string>& options) {
        const ProcessResult result = converter.convert(rotatedIncludes(GetParam().degrees), options);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        return converter.onlyOutput();
    }
    /// Converts to AFP and reads the print file back to PDF, with its resource file.
    std::string throughAFP(const std::string& complianceLevel, int statusOfReading = 0, int statusOfWriting = 0) {
        const ProcessResult result =
            converter.convert(rotatedIncludes(GetParam().degrees), {"-AFP", "-acl:" + complianceLevel});
        EXPECT_EQ(result.status, statusOfWriting) << result.out << result.err;
        std::vector<std::string> options = {"-PDF", converter.outputPath("input.afp")};
        if (std::filesystem::exists(converter.outputPath("input.rgp"))) {
            options.push_back("-rf:" + converter.outputPath("input.rgp"));
        }
        const ProcessResult back = reader.run(options);
        EXPECT_EQ(back.status, statusOfReading) << back.out << back.err;
        return reader.onlyOutput();
    }

    Converter converter;
    Converter reader;
};

TEST_P(IncludeRotation, LandsInPlaceInPDFAndPDFA) {
    for (const char* format : {"-PDF", "-PDFA"}) {
        SCOPED_TRACE(format);
        const std::string pdf = converted({format});
        expectPlaced(renderedPDF(pdf), GetParam());
        expectOverlaidWordsInPlace(pdf);
        std::filesystem::remove(pdf);
    }
}

TEST_P(IncludeRotation, LandsInPlaceOnARotatedPDFPage) {
    expectPlaced(renderedPDF(converted({"-PDF", "-r:90"}), 90), GetParam());
}

TEST_P(IncludeRotation, LandsInPlaceInTIFFAlsoOnARotatedPage) {
    for (int pageRotation : {0, 90}) {
        SCOPED_TRACE(pageRotation);
        const std::string tiff = converted({"-TIFF", "-r:" + std::to_string(pageRotation)});
        expectPlaced(renderedTIFF(tiff, pageRotation), GetParam());
        std::filesystem::remove(tiff);
    }
}

TEST_P(IncludeRotation, KeepsItsPlaceThroughAFP) {
    const std::string pdf = throughAFP("modcap");
    expectPlaced(renderedPDF(pdf), GetParam());
    expectOverlaidWordsInPlace(pdf);
}

// The interchange set puts the page segment's images on the page itself. The overlay is copied as it came, and
// its page segment, which the interchange set leaves out of the resources, is not found when it is read back: the
// reading ends with the status of ignored objects.
TEST_P(IncludeRotation, KeepsItsPlaceThroughAFPOfInterchangeSetTwo) {
    constexpr int kIgnoredObjects = 2;
    // The graphics of segment S3 are not put on the page, and the run says so.
    const Pixels page = renderedPDF(throughAFP("modcais2", kIgnoredObjects, kIgnoredObjects));
    const Box segment = page.inkWithin(kPageSegmentRegion);
    EXPECT_THAT(segment, IsAbout(GetParam().pageSegment));
    EXPECT_THAT(page.whiteCorners(segment), testing::ElementsAre(GetParam().pageSegmentNotch));
    EXPECT_THAT(page.inkWithin(kOverlayImageRegion), IsAbout(kOverlayImage));
}

TEST_P(IncludeRotation, LeavesTheOverlaysTextInItsCellOfASCII) {
    // Cells of 24 by 42 units put the words at (720, 1200) into column 30, and the blank rows above them are
    // halved into empty lines.
    const std::string text = readFile(converted({"-ASCII", "-mc:80", "-mr:66"}));
    EXPECT_EQ(text, "    PAGE\n" + std::string(13, '\n') + std::string(30, ' ') + "OVERLAID\n" + std::string(17, '\n') +
                        "- Page 1 - \n");
}

INSTANTIATE_TEST_SUITE_P(EachOrientation, IncludeRotation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Degrees" + std::to_string(info.param.degrees);
                         });

}  // namespace
