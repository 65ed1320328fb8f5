// Bilevel IOCA images whose rows are padded to whole bytes, as other producers write them, through every output that
// draws: the padding is no part of the picture, which shows at its Image Size in its area.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Process.h"

namespace test {
namespace {

using ioca::Picture;
using Coding = ioca::Compression;
using Recording = zioca::Recording;

constexpr int kPixelsPerInch = 300;
/// Where the image stands, in page units of 240 to the inch: one inch from the top left.
constexpr int kPosition = 240;
constexpr int kCorner = kPosition * kPixelsPerInch / 240;

constexpr int kWidth = 60;
constexpr int kHeight = 40;

/// A white first row, which IBM MMR data need; then a black block at the right-hand edge and a stripe every seventh
/// column, so that a squeezed or shifted column shows.
bool isBlack(int x, int y) {
    return y > 0 && (x >= kWidth - 6 || x % 7 == 0);
}

const Picture kPicture = ioca::bilevel(kWidth, kHeight, isBlack);
/// The same rows at the width that fills their last bytes: what a producer codes when it pads rows.
const Picture kPadded = ioca::bilevel(64, kHeight, [](int x, int y) { return x < kWidth && isBlack(x, y); });

struct Coded {
    const char* name;
    std::string segment;
};

std::string paddedEncoding(Coding compression) {
    return ioca::encoding(compression, false, Recording::Ridic);
}

std::string singleImage(Coding compression, const std::string& data) {
    return ioca::segment(ioca::imageSize(kWidth, kHeight) + paddedEncoding(compression) +
                         ioca::sdf(ioca::Field::IdeSize, u8(1)) + ioca::imageData(data));
}

/// RL4 lines of a picture: white and black runs by turns, each of up to 72 pixels, then the end of the line.
std::string rl4(const Picture& picture) {
    std::string data;
    for (int y = 0; y < picture.height; ++y) {
        const auto isSet = [&](int x) {
            return (static_cast<uint8_t>(picture.pixels[y * picture.rowBytes() + x / 8]) >> (7 - x % 8) & 1) != 0;
        };
        std::string nibbles;
        int x = 0;
        for (bool black = false; x < picture.width; black = !black) {
            int run = 0;
            while (x < picture.width && isSet(x) == black) ++run, ++x;
            if (run == 0) {
                nibbles += "FE";
            } else if (run <= 8) {
                nibbles += formatText("%X", run - 1);
            } else {
                nibbles += formatText("%X%X", 8 + (run - 9) / 16, (run - 9) % 16);
            }
        }
        nibbles += nibbles.size() % 2 ? "FFF" : "FF";
        data += u16(y) + u16(static_cast<int>(4 + nibbles.size() / 2)) + hex(nibbles);
    }
    return data;
}

/// Four ink planes of one bit each, with the picture in black.
std::string inkPlanes() {
    const std::string white = ioca::strip(ioca::bilevel(64, kHeight, [](int, int) { return false; }));
    const std::string sizes(4, '\1');
    return paddedEncoding(Coding::G4) + ioca::sdf(ioca::Field::IdeSize, u8(4)) +
           ioca::sdf(ioca::Field::BandImage, u8(4) + sizes) +
           ioca::sdf(ioca::Field::IdeStructure, u8(0) + u8(4) + u24(0) + sizes) + ioca::bandData(1, white) +
           ioca::bandData(2, white) + ioca::bandData(3, white) + ioca::bandData(4, ioca::strip(kPadded));
}

/// The image as one tile at the top left of an image of its size.
std::string inATile(const std::string& fields) {
    return ioca::segment(ioca::imageSize(kWidth, kHeight) + ioca::emptyToc() + ioca::tile(0, 0, kPicture, fields));
}

/// The picture as other producers write it: rows padded to whole bytes (RIDIC), Image Size the picture's own.
const std::vector<Coded>& codings() {
    constexpr ioca::TiffCoding kG3{.compression = COMPRESSION_CCITTFAX3, .g3Options = GROUP3OPT_FILLBITS};
    constexpr ioca::TiffCoding kG3Read{.compression = COMPRESSION_CCITTFAX3,
                                       .g3Options = GROUP3OPT_FILLBITS | GROUP3OPT_2DENCODING};
    static const std::vector<Coded> codings = {
        {"uncompressed", singleImage(Coding::None, kPicture.pixels)},
        {"G4", singleImage(Coding::G4, ioca::strip(kPadded))},
        {"IBM MMR", singleImage(Coding::IbmMmr, ioca::ibmMmr(kPadded))},
        {"G3 MH", singleImage(Coding::G3Huffman, ioca::strip(kPadded, kG3))},
        {"G3 MR", singleImage(Coding::G3Read, ioca::strip(kPadded, kG3Read))},
        {"RL4", singleImage(Coding::Rl4, rl4(kPadded))},
        {"G4 in a tile", inATile(paddedEncoding(Coding::G4) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
                                 ioca::imageData(ioca::strip(kPadded)))},
        {"G4 ink planes", ioca::segment(ioca::imageSize(kWidth, kHeight) + inkPlanes())},
        {"G4 ink planes in a tile", inATile(inkPlanes())},
    };
    return codings;
}

/// How the image is put into its area, which is as high as the image and as wide as given.
struct Mapping {
    const char* name;
    int option;
    int areaWidth;
};

constexpr Mapping kMappings[] = {
    {"positioned", 0x00, kWidth},
    {"scaled to fill", 0x60, kWidth},
    // Three columns narrower than the picture, so that the area ends inside the last byte of a row.
    {"positioned and trimmed", 0x10, kWidth - 3},
};

/// A page of whole pixels at 300 to the inch with the image in an area at one inch from the top left. The object area
/// is measured in units of the image's pixels, unless told otherwise.
std::string pageOf(const std::string& segment, const Mapping& mapping, int areaUnitsPerInch = kPixelsPerInch) {
    const std::string resolution = u16(10 * kPixelsPerInch) + u16(10 * kPixelsPerInch);
    const auto inAreaUnits = [&](int pixels) { return pixels * areaUnitsPerInch / kPixelsPerInch; };
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor, hex("03 43 01") + hex("08 4B 00 00") + u16(10 * areaUnitsPerInch) +
                                                 u16(10 * areaUnitsPerInch) + hex("09 4C 02") +
                                                 u24(inAreaUnits(mapping.areaWidth)) + u24(inAreaUnits(kHeight))) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(kPosition) + u24(kPosition) + hex("0000 2D00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04") + u8(mapping.option)) +
        field(FieldId::ImageDataDescriptor, hex("00") + resolution + u16(kWidth) + u16(kHeight) + hex("F7 02 01 0A"));
    const std::string object = enclosed(FieldId::BeginImageObject, "IMG1",
                                        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                                            field(FieldId::ImagePictureData, segment));
    return afp::document(
        enclosed(FieldId::BeginPage, "P1", afp::environment(afp::pageDescriptor(0, 2400, 1984, 2640)) + object));
}

/// The columns of the picture's middle row on a grey page, as '#' for black and '.' for white, from two pixels left
/// of its first black pixel, which renderers may place a pixel either way of where it lies, to two pixels beyond it.
std::string middleRowOf(const GreyPage& page) {
    int left = -1, top = -1;
    for (int y = kCorner - 4; y < kCorner + kHeight; ++y) {
        for (int x = kCorner - 4; x < kCorner + kWidth; ++x) {
            if (!page.isInk(x, y)) continue;
            if (left < 0 || x < left) left = x;
            if (top < 0) top = y;
        }
    }
    std::string row;
    for (int x = left - 2; x < left + kWidth + 2; ++x) row += page.isInk(x, top + kHeight / 2) ? '#' : '.';
    return row;
}

std::string expectedRow(int width) {
    std::string row;
    for (int x = -2; x < kWidth + 2; ++x) row += x >= 0 && x < width && isBlack(x, kHeight / 2) ? '#' : '.';
    return row;
}

/// The first page of a PDF, TIFF or PNG file at 300 dots to the inch, in grey.
GreyPage rendered(const Converter& converter, const std::string& path) {
    const std::string pgm = converter.dir / "page.pgm";
    if (path.ends_with(".pdf")) {
        outputOf({"mutool", "draw", "-q", "-r", "300", "-c", "gray", "-A", "0", "-o", pgm, path, "1"});
    } else {
        outputOf({"convert", path + "[0]", "-colorspace", "Gray", "-depth", "8", pgm});
    }
    return GreyPage(readFile(pgm));
}

struct Road {
    const char* name;
    std::vector<std::string> options;
    /// Lines of the ini file's settings section.
    const char* settings = "";
    /// The output is read back to PDF.
    bool readBack = false;
};

/// The search for the best compression, which is on unless the settings say otherwise, and the measuring of widths
/// from the data, which is on as well, take roads of their own.
constexpr const char* kFixedRules = "ImageProcessFlags=off";
constexpr const char* kWidthsUnmeasured = "ImageProcessFlags=on,on,off";

const Road kRoads[] = {
    {"PDF", {"-PDF"}},
    {"PDF by fixed rules", {"-PDF"}, kFixedRules},
    {"PDF, widths unmeasured", {"-PDF"}, kWidthsUnmeasured},
    {"PDF in colour", {"-PDF", "-c"}},
    {"PDF/A", {"-PDFA"}},
    {"TIFF G4", {"-TIFF:G4", "-pr:300"}},
    {"TIFF G4, not coded", {"-TIFF:G4", "-pr:300", "-nco"}},
    {"PNG", {"-PNG", "-pr:300"}},
    {"AFP, read back", {"-AFP"}, "", true},
    {"AFP, widths unmeasured, read back", {"-AFP"}, kWidthsUnmeasured, true},
};

class PaddedImageRoad : public testing::TestWithParam<size_t> {
protected:
    const Coded& coded() const { return codings().at(GetParam()); }

    /// The output of a road, or the PDF that it is read back to; its converter keeps it.
    std::string convert(const Road& road, const Mapping& mapping, const Converter& converter,
                        const Converter& reader) const {
        std::vector<std::string> options = road.options;
        if (*road.settings) {
            options.push_back("-if:" + converter.dir.write("run.ini", std::string("[Settings]\n") + road.settings));
        }
        const ProcessResult result = converter.convert(pageOf(coded().segment, mapping), options);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const std::string output = result.status == 0 ? converter.onlyOutput() : std::string();
        if (!road.readBack || output.empty()) return output;

        // The image that AFP output writes states the picture's size.
        const std::string segment = dataOf(walkAfp(readFile(output)), FieldId::ImagePictureData).at(0);
        const size_t imageSize = segment.find(hex("94 09"));
        EXPECT_TRUE(imageSize != std::string::npos && segment.substr(imageSize + 7, 4) == u16(kWidth) + u16(kHeight));
        const ProcessResult back = reader.run({"-PDF", output});
        EXPECT_EQ(back.status, 0) << back.out << back.err;
        return back.status == 0 ? reader.onlyOutput() : std::string();
    }
};

TEST_P(PaddedImageRoad, EveryOutputThatDrawsShowsThePictureAtItsImageSize) {
    for (const Mapping& mapping : kMappings) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string(mapping.name) + ", " + road.name);
            const Converter converter, reader;
            const std::string output = convert(road, mapping, converter, reader);
            if (output.empty()) continue;
            EXPECT_EQ(middleRowOf(rendered(converter, output)), expectedRow(mapping.areaWidth));
        }
    }
}

// HTML output shows each picture from a PNG file of its own, which the page scales to the picture's area: a picture
// trimmed to its area is saved as the page shows it.
TEST_P(PaddedImageRoad, HTMLOutputSavesThePictureAtItsImageSize) {
    for (const Mapping& mapping : kMappings) {
        SCOPED_TRACE(mapping.name);
        const Converter converter;
        const ProcessResult result = converter.convert(pageOf(coded().segment, mapping), {"-HTML"});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        ASSERT_THAT(converter.outputs(), testing::Contains("input_picture1.png"));
        const std::string png = converter.outputPath("input_picture1.png");
        const int width = mapping.option == 0x10 ? mapping.areaWidth : kWidth;
        EXPECT_EQ(outputOf({"identify", "-format", "%wx%h", png}), std::to_string(width) + "x40");
        const GreyPage picture = rendered(converter, png);
        std::string row;
        for (int x = 0; x < picture.width(); ++x) row += picture.isInk(x, kHeight / 2) ? '#' : '.';
        row.resize(kWidth, '.');
        EXPECT_EQ(".." + row + "..", expectedRow(width));
    }
}

// The page places the picture by the size of its area, whose units need not be those of its pixels.
TEST(HTMLOutputOfAnImage, SizesThePictureByItsAreaInTheAreasOwnUnits) {
    for (const int areaUnitsPerInch : {300, 240, 1440}) {
        for (const Mapping& mapping : kMappings) {
            SCOPED_TRACE(std::to_string(areaUnitsPerInch) + " units to the inch, " + mapping.name);
            const Converter converter;
            const ProcessResult result =
                converter.convert(pageOf(codings().front().segment, mapping, areaUnitsPerInch), {"-HTML"});
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            // In whole pels of the page, 240 to the inch, and CSS pixels, 96 to the inch.
            const auto css = [](int pixels) { return pixels * 240 / kPixelsPerInch * 96.0 / 240; };
            const std::string size = formatText("width:%.2fpx;height:%.2fpx", css(mapping.areaWidth), css(kHeight));
            EXPECT_THAT(readFile(converter.outputPath("input.html")), testing::HasSubstr(size));
        }
    }
}

// The picture's place is in the page's units whatever its area's are, and so reaches the script in any unit base.
TEST(HTMLOutputOfAnImage, PlacesThePictureAlikeInEveryUnitBase) {
    // One inch from the top left, in CSS pixels.
    const std::string place = "left:96.00px;top:96.00px";
    for (const int areaUnitsPerInch : {300, 240, 1440}) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"-HTML"}, {"-HTML", "-sub:mm"}, {"-HTML", "-sub:inch"}}) {
            SCOPED_TRACE(std::to_string(areaUnitsPerInch) + " units to the inch, " + options.back());
            const Converter converter;
            const ProcessResult result =
                converter.convert(pageOf(codings().front().segment, kMappings[0], areaUnitsPerInch), options);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_THAT(readFile(converter.outputPath("input.html")), testing::HasSubstr(place));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codings, PaddedImageRoad, testing::Range(size_t{0}, codings().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = codings().at(info.param).name;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace test
