// IOCA images that other producers write imperfectly, through every output that draws.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

/// The environment of a picture of 64 x 64 pixels at 240 to the inch, an inch from the top left.
std::string imageEnvironment() {
    return field(FieldId::ObjectAreaDescriptor,
                 hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(64) + u24(64)) +
           field(FieldId::ObjectAreaPosition,
                 hex("01 17") + u24(240) + u24(240) + hex("0000 2D00 000000 000000 0000 2D00 00")) +
           field(FieldId::MapImageObject, hex("0005 03 04 00")) +
           field(FieldId::ImageDataDescriptor,
                 hex("00") + u16(2400) + u16(2400) + u16(64) + u16(64) + hex("F7 02 01 0A"));
}

/// A black square of 64 pixels, coded in G4; with fewer good rows, its data fails after them.
std::string blackSquare(int goodRows = 64) {
    const ioca::Picture picture = ioca::bilevel(64, 64, [](int, int) { return true; });
    const std::string data = goodRows < 64 ? ioca::damagedG4(picture, goodRows) : ioca::strip(picture);
    return ioca::segment(ioca::sdf(ioca::Field::ImageSize, hex("00") + u16(2400) + u16(2400) + u16(64) + u16(64)) +
                         ioca::encoding(ioca::Compression::G4) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
                         ioca::imageData(data));
}

/// An image object holding the picture data, or none at all where the data are empty.
std::string imageObject(std::string_view group, std::string_view data) {
    const std::string pictureData = data.empty() ? "" : field(FieldId::ImagePictureData, data);
    return enclosed(FieldId::BeginImageObject, "IMG1", std::string(group) + pictureData);
}

/// Two pages, the first with the image.
std::string twoPages(const std::string& image) {
    return afp::document(afp::page("P1", afp::text("FIRST") + image) + afp::page("P2", afp::text("SECOND")));
}

const char* const kDrawingOutputs[] = {"-PDF", "-PNG", "-TIFF", "-HTML", "-AFP"};

/// What an output shows of its pictures, in a form to compare: the images of a PDF file, the pixels of page
/// images, the pictures beside an HTML page and the image data of an AFP file.
std::string picturesOf(const Converter& converter, std::string_view output) {
    const std::vector<std::string> files = converter.outputs();
    if (output == "-PDF") return outputOf({"pdfimages", "-list", converter.onlyOutput()});
    if (output == "-AFP") {
        std::string data;
        for (const std::string& ipd : dataOf(walkAfp(readFile(converter.onlyOutput())), FieldId::ImagePictureData))
            data += ipd;
        return data;
    }
    std::string pictures;
    for (const std::string& file : files) {
        if (file.ends_with(".html")) continue;
        pictures += outputOf({"identify", "-format", "%# ", converter.outputPath(file)});
    }
    return pictures;
}

int occurrences(std::string_view text, std::string_view part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

/// The pages of the output, where it has pages to count.
int pagesOf(const Converter& converter, std::string_view output) {
    if (output == "-PNG") return static_cast<int>(converter.outputs().size());
    if (output == "-PDF")
        return static_cast<int>(std::ranges::count(outputOf({"pdftotext", converter.onlyOutput(), "-"}), '\f'));
    if (output == "-TIFF") return static_cast<int>(std::ranges::count(picturesOf(converter, output), ' '));
    if (output == "-AFP")
        return static_cast<int>(dataOf(walkAfp(readFile(converter.onlyOutput())), FieldId::BeginPage).size());
    return -1;
}

TEST(ImageRoad, AnImageWhoseEnvironmentGroupLacksItsEndKeepsItsPicture) {
    // The picture data close the group, as nothing else can stand there.
    const std::string unclosed = field(FieldId::BeginObjectEnvironmentGroup, name("OEG1")) + imageEnvironment();
    const std::string closed = enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", imageEnvironment());
    for (const char* output : kDrawingOutputs) {
        SCOPED_TRACE(output);
        Converter converter, expected;
        const ProcessResult result = converter.convert(twoPages(imageObject(unclosed, blackSquare())), {output});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        ASSERT_EQ(expected.convert(twoPages(imageObject(closed, blackSquare())), {output}).status, 0);
        const std::string pictures = picturesOf(expected, output);
        EXPECT_FALSE(pictures.empty());
        EXPECT_EQ(picturesOf(converter, output), pictures);
    }
}

TEST(ImageRoad, AnImageThatCannotBeDecodedIsNamedAndTheOtherPagesAreConverted) {
    const std::string group = enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", imageEnvironment());
    const ioca::Picture square = ioca::bilevel(64, 64, [](int, int) { return true; });
    struct Case {
        const char* what;
        std::string data;
        const char* reason;
    };
    const Case cases[] = {
        // The segment begins, and then come bytes that no coding of IOCA has.
        {"no picture", hex("70 00 94 00 95 00 96 01 00 01 02 03 04 05 06 07"), "TIL009"},
        // Described well enough, but G4 data of eight bits a pixel cannot be decoded.
        {"a picture that cannot be decoded",
         ioca::segment(ioca::sdf(ioca::Field::ImageSize, hex("00") + u16(2400) + u16(2400) + u16(64) + u16(64)) +
                       ioca::encoding(ioca::Compression::G4) + ioca::sdf(ioca::Field::IdeSize, u8(8)) +
                       ioca::imageData(ioca::strip(square))),
         "TIL010"},
        // Described by its environment, but with no picture data at all.
        {"no image data", "", "TIL012"},
        // A few bytes that claim a picture of 4 GiB: refused before the bitmap is taken.
        {"a picture larger than an image may take",
         ioca::segment(ioca::sdf(ioca::Field::ImageSize, hex("00") + u16(2400) + u16(2400) + u16(65535) + u16(65535)) +
                       ioca::encoding(ioca::Compression::None) + ioca::sdf(ioca::Field::IdeSize, u8(8)) +
                       ioca::imageData(std::string(64, '\0'))),
         "TIL021"},
    };
    for (const Case& c : cases) {
        for (const char* output : kDrawingOutputs) {
            SCOPED_TRACE(std::string(c.what) + " " + output);
            Converter converter;
            const std::string input = twoPages(imageObject(group, c.data));
            const ProcessResult result = converter.convert(input, {output});
            EXPECT_EQ(result.status, 2) << result.out << result.err;
            EXPECT_THAT(result.err, AllOf(HasSubstr("Warning! Image IMG1 not drawn: "), HasSubstr(c.reason)));
            EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(128 * 1024));
            // Told once, in the warning.
            EXPECT_EQ(occurrences(result.err, c.reason), 1) << result.err;
            const std::string road = output;
            if (road == "-HTML") {
                EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("SECOND"));
            } else {
                EXPECT_EQ(pagesOf(converter, road), 2);
            }
        }
        // ASCII output writes no pictures, so it has lost nothing, and says nothing of them.
        Converter converter;
        const ProcessResult result = converter.convert(twoPages(imageObject(group, c.data)), {"-ASCII"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(occurrences(result.err, c.reason), 0) << result.err;
        EXPECT_THAT(readFile(converter.onlyOutput()), AllOf(HasSubstr("FIRST"), HasSubstr("SECOND")));
    }
}

TEST(ImageRoad, AnImageWhoseDataFailsPartWayIsDrawnInPartAndTheLossIsTold) {
    const std::string group = enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", imageEnvironment());
    for (const char* output : {"-PDF", "-PNG", "-TIFF"}) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(twoPages(imageObject(group, blackSquare(20))), {output});
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.err, HasSubstr("Warning! Image drawn only in part: "));
        EXPECT_EQ(pagesOf(converter, output), 2);
    }
}

/// An Object Classification of a JPEG (JFIF) object.
std::string jpegClassification() {
    return triplet(TripletId::ObjectClassification,
                   hex("00 01 0000 0000") + hex("06072B12000401 01 17") + std::string(7, '\0'));
}

TEST(ImageRoad, AnObjectContainerThatCannotBeDecodedIsNamedAndTheOtherPagesAreConverted) {
    // A JFIF header, and then no image.
    const std::string container =
        enclosed(FieldId::BeginObjectContainer, "OBJ1",
                 field(FieldId::ObjectContainerData, hex("FFD8FFE0 0010 4A464946 00") + std::string(40, '\x33')),
                 jpegClassification());
    const std::string include =
        field(FieldId::IncludeObject,
              name("OBJ1") + hex("00 92") + u24(100) + u24(100) + hex("0000 2D00") + u24(0xFFFFFF) + u24(0xFFFFFF) +
                  u8(1) + jpegClassification() +
                  triplet(TripletId::ObjectAreaMeasurementUnits, hex("00 00") + u16(2400) + u16(2400)) +
                  triplet(TripletId::ObjectAreaSize, u8(2) + u24(200) + u24(200)));
    const std::string input = afp::resourceGroup(container) + twoPages(include);
    for (const char* output : kDrawingOutputs) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(input, {output});
        // AFP output draws nothing: it carries the container as it came, for its reader to draw.
        if (std::string_view(output) == "-AFP") {
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_NE(readFile(converter.outputPath("input.rgp")).find(container.substr(1)), std::string::npos);
            EXPECT_EQ(dataOf(walkAfp(readFile(converter.outputPath("input.afp"))), FieldId::BeginPage).size(), 2u);
            continue;
        }
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.err, HasSubstr("Warning! Object container OBJ1 not drawn: "));
        if (std::string_view(output) == "-HTML") {
            EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("SECOND"));
        } else {
            EXPECT_EQ(pagesOf(converter, output), 2);
        }
    }
}

/// A picture of 64 x 64 pixels in one band of grey, dark on the left and light on the right.
std::string greyPicture(int bits) {
    const int levels = (1 << bits) - 1;
    const auto level = [&](int x) { return (x < 32 ? 3 : 12) * levels / 15; };
    std::string pixels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; x += 8 / bits) {
            pixels += static_cast<char>(bits == 8 ? level(x) : level(x) << 4 | level(x + 1));
        }
    }
    return ioca::segment(ioca::sdf(ioca::Field::ImageSize, hex("00") + u16(2400) + u16(2400) + u16(64) + u16(64)) +
                         ioca::encoding(ioca::Compression::None) + ioca::sdf(ioca::Field::IdeSize, u8(bits)) +
                         ioca::imageData(pixels));
}

TEST(ImageRoad, GreyOfFourBitsIsDrawnAsTheSameGreyOfEight) {
    const std::string group = enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", imageEnvironment());
    const auto page = [&](int bits) { return afp::document(afp::page("P1", imageObject(group, greyPicture(bits)))); };
    for (const char* output : kDrawingOutputs) {
        SCOPED_TRACE(output);
        Converter four;
        Converter eight;
        const ProcessResult result = four.convert(page(4), {output});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.err, Not(HasSubstr("not drawn")));
        ASSERT_EQ(eight.convert(page(8), {output}).status, 0);
        const std::string road = output;
        if (road == "-PDF") {
            const GreyPage drawn = greyPdfPageOf(four.onlyOutput());
            EXPECT_EQ(differingSquares(drawn, greyPdfPageOf(eight.onlyOutput())), 0);
            EXPECT_FALSE(inkedSquares(drawn).empty());
        } else if (road == "-PNG") {
            const GreyPage drawn = greyPictureOf(four.onlyOutput());
            EXPECT_EQ(differingSquares(drawn, greyPictureOf(eight.onlyOutput())), 0);
            EXPECT_FALSE(inkedSquares(drawn).empty());
        } else if (road != "-HTML") {
            EXPECT_FALSE(picturesOf(four, output).empty());
        }
    }
}

/// How an object area is measured and how the image fills it.
struct Area {
    const char* what;
    int unitBase;      ///< 0 ten inches, 1 ten centimetres
    int unitsPerBase;  ///< in that base
    int mapping;       ///< of the Map Image Object
    double inches;     ///< its width and height
};

std::string blackSegment(int width = 96, int height = 96) {
    const ioca::Picture black = ioca::bilevel(width, height, [](int, int) { return true; });
    return ioca::segment(ioca::imageSize(width, height) + ioca::encoding(ioca::Compression::None) +
                         ioca::sdf(ioca::Field::IdeSize, u8(1)) + ioca::imageData(black.pixels));
}

std::string blackDescriptor(int width = 96, int height = 96, int resolution = 3000) {
    return field(FieldId::ImageDataDescriptor,
                 hex("00") + u16(resolution) + u16(resolution) + u16(width) + u16(height) + hex("F7 02 01 0A"));
}

/// A black image of one tile of so many pixels at half the resolution of the image, which has twice as many.
std::string blackTiledSegment(int width, int height) {
    const ioca::Picture black = ioca::bilevel(width, height, [](int, int) { return true; });
    const std::string tile = ioca::sdf(ioca::Field::BeginTile) + ioca::sdf(ioca::Field::TilePosition, u32(0) + u32(0)) +
                             ioca::sdf(ioca::Field::TileSize, u32(width) + u32(height) + u8(2)) +
                             ioca::encoding(ioca::Compression::None) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
                             ioca::imageData(black.pixels) + ioca::sdf(ioca::Field::EndTile);
    return ioca::segment(ioca::emptyToc() + tile);
}

/// A black IOCA image of 96 x 96 pixels at 300 to the inch, or the one given, `from` inches from the top left of its
/// holder, in such an area.
std::string imageIn(const Area& area, double from = 1, const std::string& descriptor = blackDescriptor(),
                    const std::string& segment = blackSegment()) {
    const auto units = [&](double inches) {
        return u24(std::lround(inches * area.unitsPerBase / (area.unitBase == 0 ? 10.0 : 10.0 / 2.54)));
    };
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor, hex("03 43 01") + hex("08 4B") + u8(area.unitBase) + u8(area.unitBase) +
                                                 u16(area.unitsPerBase) + u16(area.unitsPerBase) + hex("09 4C 02") +
                                                 units(area.inches) + units(area.inches)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + units(from) + units(from) + hex("0000 2D00 00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04") + u8(area.mapping)) + descriptor;
    return imageObject(enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment), segment);
}

/// Page images at 72 to the inch, read as they are.
const Road kPngRoad{"PNG", {"-PNG", "-pr:72"}, ReadBack::Picture};
const Road kPdfaRoad{"PDF/A", {"-PDFA"}, ReadBack::Pdf};
/// The pictures of the HTML page where its markup puts them, at the size it gives them.
const Road kHtmlRoad{"HTML", {"-HTML"}, ReadBack::HtmlPage};

/// Converts the input on each road and expects its one black image `left` points from the page's left edge, `points`
/// wide.
void expectImageWidthOnEachRoad(const std::string& input, std::initializer_list<Road> roads, double points,
                                double left = 72) {
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = converter.convert(input, road.options);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const GreyPage page = shownPage(converter, road.readBack);
        EXPECT_NEAR(leftmostInk(page), left, 2);
        EXPECT_NEAR(rightmostInk(page) + 1 - leftmostInk(page), points, 2);
    }
}

TEST(ImageRoad, EveryOutputDrawsAnImageAsLargeAsItsAreaAndMappingMakeIt) {
    constexpr int kPosition = 0x00, kPositionAndTrim = 0x10, kCenterAndTrim = 0x30, kScaleToFill = 0x60;
    // The image alone is 0.32 inch wide.
    const Area areas[] = {
        {"an area that the image fills", 0, 2400, kScaleToFill, 2},
        {"an area in centimetres that the image fills", 1, 945, kScaleToFill, 2},
        {"an area that only positions the image", 0, 2400, kPosition, 2},
        {"an area that positions and trims it", 0, 2400, kPositionAndTrim, 2},
        {"an area that centres it", 0, 2400, kCenterAndTrim, 2},
        {"an area that centres it and trims its sides", 0, 2400, kCenterAndTrim, 0.2},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.what);
        const double own = 96 / 300.0;
        const double wanted = area.mapping == kScaleToFill ? area.inches : std::min(own, area.inches);
        const double left = 1 + (area.mapping == kCenterAndTrim ? std::max(0.0, (area.inches - own) / 2) : 0);
        const std::string input = afp::document(afp::page("P1", imageIn(area)));
        // The pictures beside an HTML page are whole: their markup cuts them, which the reading back leaves out.
        if (wanted < own) {
            expectImageWidthOnEachRoad(input, {kPdfRoad, kPdfaRoad, kAfpRoad, kPngRoad}, wanted * 72, left * 72);
        } else {
            expectImageWidthOnEachRoad(input, {kPdfRoad, kPdfaRoad, kAfpRoad, kPngRoad, kHtmlRoad}, wanted * 72,
                                       left * 72);
        }
    }
}

TEST(ImageRoad, EveryOutputDrawsAnImageOfTheResourceGroupInTheAreaOfItsInclude) {
    // The image says nothing of an area of its own: the include gives it one of two inches, which it fills.
    const std::string image =
        imageObject(enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", blackDescriptor()), blackSegment());
    const std::string include =
        field(FieldId::IncludeObject, name("IMG1") + hex("00 FB") + u24(240) + u24(240) + hex("0000 2D00") +
                                          hex("FFFFFF FFFFFF 01") + hex("09 4C 02") + u24(480) + u24(480) +
                                          hex("08 4B 0000 0960 0960") + hex("03 04 60"));
    const std::string input = afp::resourceGroup(image) + afp::document(afp::page("P1", include));
    expectImageWidthOnEachRoad(input, {kPdfRoad, kAfpRoad, kPngRoad}, 2 * 72);
}

TEST(ImageRoad, EveryOutputDrawsAContainerThatItsAreaPositionsAndTrimsWhereNothingNeedsTrimming) {
    // Half an inch of black at 192 pixels to the inch in an area of two, at the offset that the include leaves to
    // the object: no offset at all, since the container has no position of its own.
    const std::string jpeg =
        outputOf({"convert", "-size", "96x96", "xc:black", "-density", "192", "-units", "PixelsPerInch", "jpg:-"});
    ASSERT_FALSE(jpeg.empty());
    const std::string container = enclosed(FieldId::BeginObjectContainer, "OBJ1",
                                           field(FieldId::ObjectContainerData, jpeg), jpegClassification());
    const std::string include =
        field(FieldId::IncludeObject,
              name("OBJ1") + hex("00 92") + u24(240) + u24(240) + hex("0000 2D00") + u24(0xFFFFFF) + u24(0xFFFFFF) +
                  u8(1) + jpegClassification() +
                  triplet(TripletId::ObjectAreaMeasurementUnits, hex("00 00") + u16(2400) + u16(2400)) +
                  triplet(TripletId::ObjectAreaSize, u8(2) + u24(480) + u24(480)) + hex("03 04 10"));
    const std::string input = afp::resourceGroup(container) + afp::document(afp::page("P1", include));
    expectImageWidthOnEachRoad(input, {kPdfRoad, kPngRoad}, 36);
}

/// The black image of 96 x 96 pixels at 300 to the inch, its descriptor counting them per ten centimetres, and its
/// Image Size too or, where `ownResolution` is false, not at all; positioned an inch from the top left of the page.
std::string imageInCentimetres(bool ownResolution) {
    constexpr int kPerTenCentimetres = 1181;
    const ioca::Picture black = ioca::bilevel(96, 96, [](int, int) { return true; });
    const std::string segment =
        ioca::segment(ioca::imageSize(96, 96, ownResolution ? kPerTenCentimetres : 0, ownResolution ? 1 : 0) +
                      ioca::encoding(ioca::Compression::None) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
                      ioca::imageData(black.pixels));
    const std::string descriptor =
        field(FieldId::ImageDataDescriptor,
              hex("01") + u16(kPerTenCentimetres) + u16(kPerTenCentimetres) + u16(96) + u16(96) + hex("F7 02 01 0A"));
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(480) + u24(480)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(240) + u24(240) + hex("0000 2D00 00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04 00")) + descriptor;
    return imageObject(enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment), segment);
}

// AFP output counted the pixels per ten inches in the image's own Image Size, at the number that the input gave per
// ten centimetres: read back, the image stood 2.5 times as large as on the other roads. The descriptor's centimetres
// hold where the Image Size gives no resolution.
TEST(ImageRoad, EveryOutputDrawsAnImageMeasuredInCentimetresAtItsSize) {
    for (const bool ownResolution : {true, false}) {
        SCOPED_TRACE(ownResolution ? "in the Image Size" : "in the descriptor only");
        expectImageWidthOnEachRoad(afp::document(afp::page("P1", imageInCentimetres(ownResolution))),
                                   {kPdfRoad, kAfpRoad, kPngRoad}, 96 / 300.0 * 72);
    }
}

// The include named the units of an area that it did not give, and the image's own area was read in them: an area of
// 0.9 inch in 720ths, read in 1440ths, came out at 0.45 inch on every road. AFP output also moved the image by its
// own units over the page's.
TEST(ImageRoad, EveryOutputDrawsAnImageOfTheResourceGroupInItsOwnAreaWhereTheIncludeGivesOnlyUnits) {
    constexpr int kScaleToFill = 0x60;
    const std::string image = imageIn({"an area of 0.9 inch in 720ths", 0, 7200, kScaleToFill, 0.9}, 0);
    const std::string include =
        field(FieldId::IncludeObject, name("IMG1") + hex("00 FB") + u24(240) + u24(240) + hex("0000 2D00") +
                                          hex("FFFFFF FFFFFF 01") + hex("08 4B 0000") + u16(14400) + u16(14400));
    const std::string input = afp::resourceGroup(image) + afp::document(afp::page("P1", include));
    expectImageWidthOnEachRoad(input, {kPdfRoad, kPdfaRoad, kAfpRoad, kPngRoad, kHtmlRoad}, 0.9 * 72);
}

/// The black image of 96 x 96 pixels, its Image Size and its descriptor giving these resolutions per ten inches, an
/// inch from the top left of the page in an area of 240 units to the inch that only positions it.
std::string positionedImage(int ownResolution, int descriptorResolution) {
    const ioca::Picture black = ioca::bilevel(96, 96, [](int, int) { return true; });
    const std::string segment =
        ioca::segment(ioca::imageSize(96, 96, ownResolution) + ioca::encoding(ioca::Compression::None) +
                      ioca::sdf(ioca::Field::IdeSize, u8(1)) + ioca::imageData(black.pixels));
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(480) + u24(480)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(240) + u24(240) + hex("0000 2D00 00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04 00")) +
        field(FieldId::ImageDataDescriptor, hex("00") + u16(descriptorResolution) + u16(descriptorResolution) +
                                                u16(96) + u16(96) + hex("F7 02 01 0A"));
    return imageObject(enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment), segment);
}

// AFP output counted the pixels at the descriptor's resolution where the picture's own Image Size gave another, and
// where the descriptor gave none the roads each found one of their own.
TEST(ImageRoad, EveryOutputDrawsAPositionedImageAtTheResolutionThatThePictureGivesItself) {
    struct Case {
        const char* what;
        int own;         ///< of the Image Size, per ten inches
        int descriptor;  ///< of the Image Data Descriptor
        int perInch;     ///< what the image shows at
    };
    const Case cases[] = {
        {"a picture finer than its descriptor says", 4800, 2400, 480},
        {"a picture coarser than its descriptor says", 2400, 4800, 240},
        {"a descriptor without a resolution", 3000, 0, 300},
        {"a picture without a resolution", 0, 4800, 480},
        {"neither with one, in an area of 240 units to the inch", 0, 0, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectImageWidthOnEachRoad(afp::document(afp::page("P1", positionedImage(c.own, c.descriptor))),
                                   {kPdfRoad, kAfpRoad, kPngRoad, kHtmlRoad}, 96.0 / c.perInch * 72);
    }
}

/// A tiled black image of 96 x 96 points at 300 to the inch, its one tile at half that resolution: 48 x 48 pixels that
/// cover it all. An inch from the top left of the page, in an area of two inches that the mapping fills or not.
std::string halfResolutionTile(int mapping) {
    const ioca::Picture half = ioca::bilevel(48, 48, [](int, int) { return true; });
    constexpr int kHalfResolution = 2;
    const std::string tile =
        ioca::sdf(ioca::Field::BeginTile) + ioca::sdf(ioca::Field::TilePosition, u32(0) + u32(0)) +
        ioca::sdf(ioca::Field::TileSize, u32(half.width) + u32(half.height) + u8(kHalfResolution)) +
        ioca::encoding(ioca::Compression::None) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
        ioca::imageData(half.pixels) + ioca::sdf(ioca::Field::EndTile);
    const std::string segment = ioca::segment(ioca::imageSize(96, 96) + ioca::emptyToc() + tile);
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(480) + u24(480)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(240) + u24(240) + hex("0000 2D00 00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04") + u8(mapping)) +
        field(FieldId::ImageDataDescriptor, hex("00") + u16(3000) + u16(3000) + u16(96) + u16(96) + hex("F7 02 01 2D"));
    return imageObject(enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment), segment);
}

// PDF output drew each pixel of a tile at the size of a pixel of the whole image, so that a tile of half its
// resolution covered half the area it fills: 0.45 inch of 0.9, at twice the pixels to the inch.
TEST(ImageRoad, EveryOutputDrawsATileOfHalfTheResolutionOverAllTheImage) {
    constexpr int kPosition = 0x00, kScaleToFill = 0x60;
    for (const int mapping : {kScaleToFill, kPosition}) {
        SCOPED_TRACE(mapping);
        expectImageWidthOnEachRoad(afp::document(afp::page("P1", halfResolutionTile(mapping))),
                                   {kPdfRoad, kAfpRoad, kPngRoad, kHtmlRoad},
                                   mapping == kPosition ? 96 / 300.0 * 72 : 144);
    }
}

/// The black image of 96 x 48 pixels at 240 to the inch, turned by `degrees` at four inches from the top left of the
/// page, in an area of two inches by one.
std::string turnedImage(int degrees, int mapping) {
    const ioca::Picture black = ioca::bilevel(96, 48, [](int, int) { return true; });
    const std::string segment = ioca::segment(ioca::imageSize(96, 48, 2400) + ioca::encoding(ioca::Compression::None) +
                                              ioca::sdf(ioca::Field::IdeSize, u8(1)) + ioca::imageData(black.pixels));
    const auto turn = [](int angle) { return u16(angle % 360 * 128); };
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01 08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(480) + u24(240)) +
        field(FieldId::ObjectAreaPosition, hex("01 17") + u24(960) + u24(960) + turn(degrees) + turn(degrees + 90) +
                                               hex("00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04") + u8(mapping)) +
        field(FieldId::ImageDataDescriptor, hex("00") + u16(2400) + u16(2400) + u16(96) + u16(48) + hex("F7 02 01 0A"));
    return imageObject(enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment), segment);
}

struct InkBox {
    double left, top, right, bottom;
};

InkBox inkBoxOf(const GreyPage& page) {
    const auto row = [&](int y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.isInk(x, y)) return true;
        }
        return false;
    };
    int top = 0, bottom = page.height() - 1;
    while (top < page.height() && !row(top)) ++top;
    while (bottom > top && !row(bottom)) --bottom;
    return {static_cast<double>(leftmostInk(page)), static_cast<double>(top), rightmostInk(page) + 1.0, bottom + 1.0};
}

// Page images turned an image that its area only positions about the far corner of the area, as if it filled it.
TEST(ImageRoad, EveryOutputTurnsAnImageThatItsAreaPositionsOrCentresAboutTheSamePoint) {
    constexpr int kPosition = 0x00, kCenterAndTrim = 0x30;
    // In points: the image, its area and the area's corner.
    constexpr double kWidth = 28.8, kHeight = 14.4, kAreaWidth = 144, kAreaHeight = 72, kCorner = 288;
    for (const int mapping : {kPosition, kCenterAndTrim}) {
        for (const int degrees : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::to_string(mapping) + " turned by " + std::to_string(degrees));
            // The image's own corner, along the turned axes from the area's, and the box that it spans from there.
            const double along = mapping == kCenterAndTrim ? (kAreaWidth - kWidth) / 2 : 0;
            const double across = mapping == kCenterAndTrim ? (kAreaHeight - kHeight) / 2 : 0;
            const double radians = degrees * std::numbers::pi / 180;
            const double x = kCorner + along * std::cos(radians) - across * std::sin(radians);
            const double y = kCorner + along * std::sin(radians) + across * std::cos(radians);
            const InkBox wanted = degrees == 0     ? InkBox{x, y, x + kWidth, y + kHeight}
                                  : degrees == 90  ? InkBox{x - kHeight, y, x, y + kWidth}
                                  : degrees == 180 ? InkBox{x - kWidth, y - kHeight, x, y}
                                                   : InkBox{x, y - kWidth, x + kHeight, y};
            for (const Road& road : {kPdfRoad, kAfpRoad, kPngRoad}) {
                SCOPED_TRACE(road.name);
                Converter converter;
                ASSERT_EQ(converter.convert(afp::document(afp::page("P1", turnedImage(degrees, mapping))), road.options)
                              .status,
                          0);
                const InkBox box = inkBoxOf(shownPage(converter, road.readBack));
                EXPECT_NEAR(box.left, wanted.left, 2);
                EXPECT_NEAR(box.top, wanted.top, 2);
                EXPECT_NEAR(box.right, wanted.right, 2);
                EXPECT_NEAR(box.bottom, wanted.bottom, 2);
            }
        }
    }
}

/// A black image of 96 x 48 pixels at 300 by 150 to the inch: a third of an inch square.
std::string oblongSegment() {
    const ioca::Picture black = ioca::bilevel(96, 48, [](int, int) { return true; });
    return ioca::segment(ioca::sdf(ioca::Field::ImageSize, hex("00") + u16(3000) + u16(1500) + u16(96) + u16(48)) +
                         ioca::encoding(ioca::Compression::None) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
                         ioca::imageData(black.pixels));
}

std::string oblongDescriptor() {
    return field(FieldId::ImageDataDescriptor,
                 hex("00") + u16(3000) + u16(1500) + u16(96) + u16(48) + hex("F7 02 01 0A"));
}

// Scale to fit stretched an image to the shape of its area on every road, where it keeps its own shape and stands in
// the middle of the area.
TEST(ImageRoad, EveryOutputScalesAnImageToFitItsAreaKeepingItsShapeInTheMiddle) {
    constexpr int kScaleToFit = 0x20;
    const Area area{"an area of two inches", 0, 2400, kScaleToFit, 2};
    const struct {
        const char* what;
        std::string descriptor, segment;
        InkBox wanted;  ///< in points; the area stands an inch from the page's top left
    } cases[] = {
        {"a wide image", blackDescriptor(96, 48), blackSegment(96, 48), {72, 108, 216, 180}},
        {"a tall image", blackDescriptor(48, 96), blackSegment(48, 96), {108, 72, 180, 216}},
        // Rows half as close as the columns make a square of it.
        {"an image of rows further apart", oblongDescriptor(), oblongSegment(), {72, 72, 216, 216}},
        // The shape of a logo, a tile of 232 x 225 pixels at half resolution, drawn 2.3 % too tall.
        {"a nearly square tiled image",
         blackDescriptor(464, 450, 6000),
         blackTiledSegment(232, 225),
         {72, 74.2, 216, 213.8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string input = afp::document(afp::page("P1", imageIn(area, 1, c.descriptor, c.segment)));
        for (const Road& road : {kPdfRoad, kPdfaRoad, kAfpRoad, kPngRoad, kTiffG4Road, kHtmlRoad}) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = converter.convert(input, road.options);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const InkBox box = inkBoxOf(shownPage(converter, road.readBack));
            EXPECT_NEAR(box.left, c.wanted.left, 1.5);
            EXPECT_NEAR(box.top, c.wanted.top, 1.5);
            EXPECT_NEAR(box.right, c.wanted.right, 1.5);
            EXPECT_NEAR(box.bottom, c.wanted.bottom, 1.5);
        }
    }
}

// The zero points of a bilevel IOCA image are its background, which MO:DCA's default mixing lays under what the page
// already holds: the white between the bars of a bar code hid the words and rules beneath it on every road.
TEST(ImageRoad, EveryOutputShowsWhatLiesBeneathTheZeroPointsOfABilevelImage) {
    constexpr int kScaleToFill = 0x60;
    const Area area{"an area of two inches", 0, 2400, kScaleToFill, 2};
    const ioca::Picture bars = ioca::bilevel(96, 96, [](int x, int) { return x / 8 % 2 == 0; });
    const std::pair<const char*, std::string> codings[] = {
        {"uncompressed", ioca::segment(ioca::imageSize(96, 96) + ioca::encoding(ioca::Compression::None) +
                                       ioca::sdf(ioca::Field::IdeSize, u8(1)) + ioca::imageData(bars.pixels))},
        {"G4", ioca::segment(ioca::imageSize(96, 96) + ioca::encoding(ioca::Compression::G4) +
                             ioca::sdf(ioca::Field::IdeSize, u8(1)) + ioca::imageData(ioca::strip(bars)))},
    };
    for (const auto& [coding, segment] : codings) {
        SCOPED_TRACE(coding);
        // A black square beneath, the bars over it: where the bars are white, the square shows.
        const std::string input =
            afp::document(afp::page("P1", imageIn(area) + imageIn(area, 1, blackDescriptor(), segment)));
        for (const Road& road : {kPdfRoad, kPdfaRoad, kAfpRoad, kPngRoad, kTiffG4Road, kHtmlRoad}) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = converter.convert(input, road.options);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage page = shownPage(converter, road.readBack);
            int inked = 0, points = 0;
            for (int y = 76; y < 212; ++y) {
                for (int x = 76; x < 212; ++x, ++points) inked += page.isInk(x, y);
            }
            EXPECT_GT(inked, points * 95 / 100);
        }
    }
}

/// A black JPEG image of 64 x 64 pixels, its data parameters holding `subsampling` after their External Algorithm
/// field and `trailer` after the image data, on a page of its own.
std::string subsampledJpegPage(const std::string& subsampling, const std::string& trailer = "") {
    const std::string jpeg = ioca::jpeg(ioca::flat(64, 64, {0, 0, 0}));
    const std::string segment =
        ioca::segment(ioca::sdf(ioca::Field::ImageSize, hex("00") + u16(2400) + u16(2400) + u16(64) + u16(64)) +
                      ioca::encoding(ioca::Compression::Jpeg) + ioca::sdf(ioca::Field::IdeSize, u8(24)) +
                      ioca::sdf(ioca::Field::IdeStructure, hex("00 12 000000 08 08 08")) +
                      ioca::sdf(ioca::Field::ExternalAlgorithm, hex("10 00 83 000000 C0 000000")) + subsampling +
                      ioca::imageData(jpeg) + trailer);
    const std::string group = enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", imageEnvironment());
    return afp::document(afp::page("P1", imageObject(group, segment)));
}

// A JPEG image whose Image Subsampling had its one-byte id and a two-byte length was left out on every road but AFP
// output, which passed it through to be refused where it was read back: "Reading beyond boundary from buffer".
TEST(ImageRoad, EveryOutputDrawsAJpegImageWhateverFormItsSubsamplingTakes) {
    const std::pair<const char*, std::string> forms[] = {
        {"one-byte id and length", hex("CE 05 01 03 22 11 11")},
        {"one-byte id, two-byte length", hex("CE 00 05 01 03 22 11 11")},
        {"two-byte id and length", hex("FECE 0005 01 03 22 11 11")},
        {"two-byte id and length, low byte first", hex("CE FE 08 00 01 06 01 01 01 01 01 01")},
    };
    for (const auto& [what, subsampling] : forms) {
        SCOPED_TRACE(what);
        expectImageWidthOnEachRoad(subsampledJpegPage(subsampling),
                                   {kPdfRoad, kAfpRoad, kPngRoad, kTiffG4Road, kHtmlRoad}, 64 / 240.0 * 72);
    }
}

TEST(ImageRoad, AJpegImageWhoseSubsamplingRunsPastItsDataIsLeftOutWithAWarningOnEveryRoad) {
    const std::string input = subsampledJpegPage("", hex("CE 00 40 01 03"));
    for (const Road& road : {kPdfRoad, kAfpRoad, kPngRoad, kTiffG4Road, kHtmlRoad}) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = converter.convert(input, road.options);
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.err, AllOf(HasSubstr("Warning! Image IMG1 not drawn: "),
                                      HasSubstr("Reading beyond boundary from buffer")));
    }
}

}  // namespace
}  // namespace test
