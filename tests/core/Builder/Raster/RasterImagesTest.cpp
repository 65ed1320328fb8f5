#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

using testing::HasSubstr;

/// Where the objects stand, in page units of 240 to the inch: one inch from the top left.
constexpr int kPosition = 240;

/// An IM image of 240 units to the inch whose raster data is one cell.
std::string imImage(int width, int height, const std::string& rows) {
    const std::string control =
        field(FieldId::ImageOutputControl, u24(kPosition) + u24(kPosition) + hex("0000 2D00 0000 0000 0000 0000") +
                                               u16(1000) + u16(1000) + hex("FFFF"));
    const std::string descriptor =
        field(FieldId::ImageInputDescriptor, hex("0000 0960 0960 0000 0000 0000") + hex("00 00") + u16(2400) +
                                                 u16(2400) + u16(width) + u16(height) + hex("0000 0000 2D00") + u16(0) +
                                                 u16(0) + hex("0001"));
    return enclosed(FieldId::BeginIMImage, "IM1", control + descriptor + field(FieldId::ImageRasterData, rows));
}

/// An IOCA object of a G4 picture at its own resolution, positioned by the mapping option.
std::string iocaObject(const ioca::Picture& picture, int xDotsPerInch, int yDotsPerInch, int mapping) {
    const std::string resolution = u16(10 * xDotsPerInch) + u16(10 * yDotsPerInch);
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(1000) + u24(1000)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(kPosition) + u24(kPosition) + hex("0000 2D00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04") + u8(mapping)) +
        field(FieldId::ImageDataDescriptor,
              hex("00") + resolution + u16(picture.width) + u16(picture.height) + hex("F7 02 01 0A"));
    const std::string data =
        ioca::segment(ioca::sdf(ioca::Field::ImageSize, u8(0) + resolution + u16(picture.width) + u16(picture.height)) +
                      ioca::encoding(ioca::Compression::G4) + ioca::sdf(ioca::Field::IdeSize, u8(picture.bits)) +
                      ioca::imageData(ioca::strip(picture)));
    return enclosed(
        FieldId::BeginImageObject, "IMG1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) + field(FieldId::ImagePictureData, data));
}

/// A page image converted at 240 dpi, so that a page unit is a pixel.
class RasterImages : public testing::Test {
protected:
    std::string converted(const std::string& content, const std::vector<std::string>& options = {"-PNG"}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"-c", "-pr:240"});
        const ProcessResult result = converter.convert(afp::document(afp::page("P1", content)), arguments);
        EXPECT_EQ(result.status, 0) << result.out << result.err << converter.logs();
        return result.status == 0 ? converter.onlyOutput() : std::string();
    }

    /// The smallest box around the black pixels, as "WxH+X+Y".
    static std::string inkBox(const std::string& path) {
        return outputOf({"convert", path, "-threshold", "50%", "-negate", "-format", "%@", "info:"});
    }

    Converter converter;
};

TEST_F(RasterImages, AnImImageOfOneCellShowsItsOwnPixels) {
    // 16 x 4 pels, the left half of every row set: a black block of 8 x 4 pixels, not one of 16 x 4.
    const std::string page = converted(imImage(16, 4, hex("FF00 FF00 FF00 FF00")));
    EXPECT_EQ(inkBox(page), "8x4+240+240");
}

TEST_F(RasterImages, AnIocaImageAtItsOwnResolutionHasItsTrueHeight) {
    // 40 x 20 pixels at 200 by 100 dpi: an inch wide of page units is 48 pixels, and its height 48 as well.
    const ioca::Picture black = ioca::bilevel(40, 20, [](int, int) { return true; });
    const std::string page = converted(iocaObject(black, 200, 100, 0x00));
    EXPECT_EQ(inkBox(page), "48x48+240+240");
}

// A shared image takes the object area that each include gives it, however often a page includes it. The includes
// scale it to fill their areas, whatever its shape.
TEST_F(RasterImages, AnIncludedImageFillsTheAreaOfEachOfItsIncludes) {
    // 60 x 30 pixels at 300 dpi: its own area is 48 x 24 page units.
    const ioca::Picture black = ioca::bilevel(60, 30, [](int, int) { return true; });
    const std::string resources = afp::resourceGroup(
        ioca::turnedObject(ioca::image(black, ioca::Compression::G4, ioca::strip(black)), black, 0, 0, 0));
    const auto include = [](int at, int degrees, int width, int height) {
        const auto turn = [](int angle) { return u16(angle % 360 * 128); };
        return field(FieldId::IncludeObject, name("IMG1") + hex("00 FB") + u24(at) + u24(at) + turn(degrees) +
                                                 turn(degrees + 90) + hex("FFFFFF FFFFFF 01") + hex("09 4C 02") +
                                                 u24(width) + u24(height) + hex("08 4B 0000 0960 0960") +
                                                 hex("03 04 60"));
    };
    struct Case {
        int degrees;
        const char* box;
    };
    for (const Case& c : {Case{0, "96x12+240+240"}, Case{90, "12x96+228+240"}, Case{180, "96x12+144+228"}}) {
        SCOPED_TRACE(c.degrees);
        Converter run;
        const ProcessResult result = run.convert(
            resources +
                afp::document(afp::page("P1", include(kPosition, c.degrees, 96, 12) + include(1200, 0, 48, 48))),
            {"-PNG", "-c", "-pr:240"});
        ASSERT_EQ(result.status, 0) << result.out << result.err << run.logs();
        const std::string page = run.onlyOutput();
        const auto inkBoxWithin = [&](const char* region) {
            return outputOf(
                {"convert", page, "-crop", region, "-threshold", "50%", "-negate", "-format", "%@", "info:"});
        };
        EXPECT_EQ(inkBoxWithin("800x800+0+0"), c.box);
        EXPECT_EQ(inkBoxWithin("800x800+800+800"), "48x48+400+400");
    }
}

// Text that turns its baseline leaves the page's axes as they were for an object container that follows it.
TEST_F(RasterImages, AnObjectContainerStandsWhereItsIncludePutsItAfterTurnedText) {
    const auto classification = triplet(TripletId::ObjectClassification,
                                        hex("00 01 0000 0000") + hex("06072B12000401 01 17") + std::string(7, '\0'));
    const std::string jpeg = outputOf({"convert", "-size", "80x40", "xc:black", "jpg:-"});
    ASSERT_FALSE(jpeg.empty());
    const std::string resources = afp::resourceGroup(
        enclosed(FieldId::BeginObjectContainer, "OBJ1", field(FieldId::ObjectContainerData, jpeg), classification));
    const std::string include =
        field(FieldId::IncludeObject,
              name("OBJ1") + hex("00 92") + u24(kPosition) + u24(kPosition) + hex("0000 2D00") + u24(0xFFFFFF) +
                  u24(0xFFFFFF) + u8(1) + classification +
                  triplet(TripletId::ObjectAreaMeasurementUnits, hex("00 00") + u16(2400) + u16(2400)) +
                  triplet(TripletId::ObjectAreaSize, u8(2) + u24(96) + u24(48)));
    for (const char* orientation : {"0000 2D00", "8700 0000"}) {
        SCOPED_TRACE(orientation);
        const std::string turnedText = enclosed(
            FieldId::BeginPresentationText, "",
            field(FieldId::PresentationTextData, hex("2BD3 06F7") + hex(orientation) + hex("03F1 01 04C7") + u16(1200) +
                                                     hex("04D3") + u16(1200) + hex("03DA") + ebcdic(".")));
        Converter run;
        const ProcessResult result =
            run.convert(resources + afp::document(afp::page("P1", turnedText + include)), {"-PNG", "-c", "-pr:240"});
        ASSERT_EQ(result.status, 0) << result.out << result.err << run.logs();
        EXPECT_EQ(outputOf({"convert", run.onlyOutput(), "-crop", "800x800+0+0", "-threshold", "50%", "-negate",
                            "-format", "%@", "info:"}),
                  "96x48+240+240");
    }
}

// A grey page holds a palette, which the many colours of a photograph outgrow: such an image becomes grey before it is
// drawn, and is not matched colour by colour to what the palette holds.
TEST(RasterFormats, AGreyPageShowsTheColoursOfAJpegAsTheirGreys) {
    // Red to blue down, green to black across, in every sampling.
    const std::string jpeg =
        outputOf({"convert", "-size", "128x128", "gradient:red-blue", "(", "-size", "128x128", "gradient:lime-black",
                  "-rotate", "90", ")", "-compose", "plus", "-composite", "-sampling-factor", "1x1", "jpg:-"});
    ASSERT_FALSE(jpeg.empty());
    // Both stand two inches square, an inch from the top left.
    const auto classification = triplet(TripletId::ObjectClassification,
                                        hex("00 01 0000 0000") + hex("06072B12000401 01 17") + std::string(7, '\0'));
    const std::string container =
        afp::resourceGroup(enclosed(FieldId::BeginObjectContainer, "OBJ1", field(FieldId::ObjectContainerData, jpeg),
                                    classification)) +
        afp::document(afp::page(
            "P1", field(FieldId::IncludeObject,
                        name("OBJ1") + hex("00 92") + u24(kPosition) + u24(kPosition) + hex("0000 2D00") +
                            u24(0xFFFFFF) + u24(0xFFFFFF) + u8(1) + classification +
                            triplet(TripletId::ObjectAreaMeasurementUnits, hex("00 00") + u16(2400) + u16(2400)) +
                            triplet(TripletId::ObjectAreaSize, u8(2) + u24(480) + u24(480)) + hex("03 04 20"))));
    const std::string sixtyFour = u16(640) + u16(640);
    const std::string segment =
        ioca::segment(ioca::sdf(ioca::Field::ImageSize, u8(0) + sixtyFour + u16(128) + u16(128)) +
                      ioca::encoding(ioca::Compression::Jpeg) + ioca::sdf(ioca::Field::IdeSize, u8(24)) +
                      ioca::sdf(ioca::Field::IdeStructure, hex("00 12 000000 08 08 08")) + ioca::imageData(jpeg));
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(480) + u24(480)) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(kPosition) + u24(kPosition) + hex("0000 2D00 000000 000000 0000 2D00 00")) +
        field(FieldId::ImageDataDescriptor, hex("00") + sixtyFour + u16(128) + u16(128) + hex("F7 02 01 0B"));
    const std::string image =
        afp::document(afp::page("P1", enclosed(FieldId::BeginImageObject, "IMG1",
                                               enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                                                   field(FieldId::ImagePictureData, segment))));
    for (const auto& [what, input] : {std::pair{"an object container", container}, {"an IOCA image", image}}) {
        SCOPED_TRACE(what);
        Converter colour;
        ASSERT_EQ(colour.convert(input, {"-PNG", "-c", "-pr:72"}).status, 0);
        for (const std::vector<std::string>& road : {std::vector<std::string>{"-PNG"}, {"-TIFF", "-LZW"}}) {
            SCOPED_TRACE(road.front());
            Converter grey;
            std::vector<std::string> options = road;
            options.push_back("-pr:72");
            const ProcessResult result = grey.convert(input, options);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            for (const char* where : {"1x1+80+80", "1x1+120+120", "1x1+160+160", "1x1+100+180", "1x1+180+100"}) {
                const int shown = std::stoi(outputOf(
                    {"convert", grey.onlyOutput() + "[0]", "-crop", where, "-format", "%[fx:round(255*r)]", "info:"}));
                const int luma = std::stoi(outputOf({"convert", colour.onlyOutput(), "-crop", where, "-format",
                                                     "%[fx:round(255*(0.299*r+0.587*g+0.114*b))]", "info:"}));
                EXPECT_NEAR(shown, luma, 20) << where;
            }
        }
        // A fax page dithers those greys: each patch about the same points is about as light as the colours there.
        Converter fax;
        const ProcessResult dithered = fax.convert(input, {"-TIFF", "-G4", "-pr:72"});
        ASSERT_EQ(dithered.status, 0) << dithered.out << dithered.err;
        for (const char* patch : {"24x24+68+68", "24x24+108+108", "24x24+148+148", "24x24+88+168", "24x24+168+88"}) {
            const double shown = std::stod(
                outputOf({"convert", fax.onlyOutput() + "[0]", "-crop", patch, "-format", "%[fx:mean]", "info:"}));
            const double luma = std::stod(outputOf({"convert", colour.onlyOutput(), "-crop", patch, "-format",
                                                    "%[fx:0.299*mean.r+0.587*mean.g+0.114*mean.b]", "info:"}));
            EXPECT_NEAR(shown, luma, 0.1) << patch;
        }
    }
}

TEST(RasterFormats, EachFormatWritesOneFileAPageThatAnotherProgramReads) {
    struct Case {
        const char* option;
        const char* format;
    };
    for (const Case& c : {Case{"-PNG", "PNG"}, Case{"-JPEG", "JPEG"}, Case{"-GIF", "GIF"}}) {
        Converter converter;
        const ProcessResult result =
            converter.convert(afp::document(afp::page("P1", afp::text("First")) + afp::page("P2", afp::text("Second"))),
                              {c.option, "-c", "-pr:100"});
        ASSERT_EQ(result.status, 0) << c.option << result.out << result.err;
        const std::vector<std::string> files = converter.outputs();
        ASSERT_EQ(files.size(), 2U) << c.option;
        for (const std::string& file : files) {
            // A4 at 100 dpi, with some ink where the text stands.
            EXPECT_EQ(outputOf({"identify", "-format", "%m %wx%h", converter.outputPath(file)}),
                      std::string(c.format) + " 827x1169")
                << file;
            EXPECT_EQ(outputOf({"convert", converter.outputPath(file), "-format", "%[fx:minima<0.5]", "info:"}), "1")
                << file;
        }
    }
}

TEST(RasterFormats, WithoutCodedOutputAPdfPageIsTheImageOfThePageWithItsInk) {
    Converter converter;
    const ProcessResult result =
        converter.run({"-PDF", "-nco", "-pr:100", "-op:" + (converter.dir / "out/"), samplePath("letter.afp")});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string pdf = converter.outputPath("letter.pdf");
    // One image on each of the two pages, and not a blank page.
    EXPECT_EQ(outputOf({"sh", "-c", "pdfimages -list " + pdf + " | tail -n +3 | wc -l"}), "2\n");
    EXPECT_EQ(outputOf({"pdffonts", pdf}).find("TrueType"), std::string::npos);
    outputOf({"pdftoppm", "-r", "50", "-f", "1", "-l", "1", "-png", pdf, converter.dir / "page"});
    EXPECT_EQ(outputOf({"convert", converter.dir / "page-1.png", "-format", "%[fx:minima<0.5]", "info:"}), "1");
}

// A page of PDF input that is one fax image of 200 dpi is written as the image's own data only at that resolution; at
// another one it is drawn, and keeps the page's size either way.
TEST(RasterFormats, APdfPageOfOneFaxImageKeepsThePageSize) {
    for (const auto& [resolution, size] : {std::pair{"200", "1700x2200 200"}, std::pair{"100", "850x1100 100"}}) {
        SCOPED_TRACE(resolution);
        Converter converter;
        const std::string scan = converter.dir / "scan.tif", pdf = converter.dir / "scan.pdf";
        outputOf({"convert", "-size", "1700x2200", "xc:white", "-fill", "black", "-draw", "rectangle 100,100 1600,300",
                  "-monochrome", "-density", "200", "-units", "PixelsPerInch", "-compress", "Group4", scan});
        outputOf({"tiff2pdf", "-o", pdf, scan});
        const ProcessResult result =
            converter.run({"-TIFF:G4", std::string("-pr:") + resolution, "-op:" + (converter.dir / "out/"), pdf});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::string page = converter.outputPath("scan.tif");
        EXPECT_EQ(outputOf({"identify", "-format", "%wx%h %x", page}), size);
        // The bar's ink where it stands.
        EXPECT_EQ(outputOf({"convert", page, "-crop", "10x10+100+100", "-format", "%[fx:mean<0.5]", "info:"}), "1");
    }
}

// On a page that is dithered to black and white, text of any colour is as whole as black text, drawn by objects or
// whole.
TEST(RasterFormats, ColouredTextOfPdfInputIsWholeOnDitheredBilevelPages) {
    const PdfText pdf =
        PdfText::letterPage("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
                            "BT /F1 36 Tf 72 700 Td (HHHH) Tj ET 0 1 1 rg BT /F1 36 Tf 72 600 Td (HHHH) Tj ET "
                            "0 0 1 rg BT /F1 36 Tf 72 500 Td (HHHH) Tj ET");
    for (const bool coded : {true, false}) {
        SCOPED_TRACE(coded ? "coded" : "whole");
        Converter converter;
        std::vector<std::string> options = {"-TIFF", "-G4", "-pr:72"};
        if (!coded) options.push_back("-nco");
        const ProcessResult result = converter.convert(pdf.text(), options, "text.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const auto inkIn = [&](const char* box) {
            return std::stoi(outputOf({"convert", converter.onlyOutput() + "[0]", "-crop", box, "-negate", "-format",
                                       "%[fx:round(mean*w*h)]", "info:"}));
        };
        const int black = inkIn("200x60+60+40");
        EXPECT_GT(black, 500);
        EXPECT_NEAR(inkIn("200x60+60+140"), black, black / 20) << "cyan";
        EXPECT_NEAR(inkIn("200x60+60+240"), black, black / 20) << "blue";
    }
}

/// Whether each pixel of the first page is black, row by row.
std::vector<std::vector<bool>> blackPixelsOf(const std::string& path) {
    std::istringstream in(outputOf({"convert", path + "[0]", "-strip", "-compress", "none", "pbm:-"}));
    std::string magic;
    size_t width = 0, height = 0;
    in >> magic >> width >> height;
    std::vector<std::vector<bool>> black(height, std::vector<bool>(width));
    for (auto& row : black) {
        for (size_t x = 0; x < width; ++x) {
            int bit = 0;
            in >> bit;
            row[x] = bit != 0;
        }
    }
    return black;
}

// White letters on a mid-tone band, as a table's blue heading has them, stood on the dither or the screen of the band,
// among dots as thin as their strokes: they are knocked out whole and edged in black where they meet the band, by
// the objects of the page and by the page drawn whole. White text on white paper stays as unseen as it was.
TEST(RasterFormats, WhiteTextOnAShadedBandOfABilevelPageStaysReadable) {
    const std::string text = "BT /F1 10 Tf 80 690 Td (Description of charges and amounts) Tj ET";
    const auto page = [](const std::string& content) {
        return PdfText::letterPage("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>", content)
            .text();
    };
    for (const bool coded : {true, false}) {
        SCOPED_TRACE(coded ? "coded" : "whole");
        std::vector<std::string> options = {"-TIFF", "-G4", "-pr:200"};
        if (!coded) options.push_back("-nco");
        const auto drawn = [&](const std::string& content) {
            const Converter converter;
            const ProcessResult result = converter.convert(page(content), options, "band.pdf");
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            return blackPixelsOf(converter.onlyOutput());
        };
        const auto letters = drawn("0 g " + text);
        const auto onBand = drawn("0.31 0.506 0.741 rg 72 680 400 30 re f 1 g " + text);
        const auto onPaper = drawn("1 g " + text);
        ASSERT_EQ(letters.size(), onBand.size());
        int letterPixels = 0, knockedOut = 0, edgePixels = 0, edgedBlack = 0, inkOnPaper = 0;
        for (size_t y = 1; y + 1 < letters.size(); ++y) {
            for (size_t x = 1; x + 1 < letters[y].size(); ++x) {
                inkOnPaper += onPaper[y][x];
                if (letters[y][x]) {
                    ++letterPixels;
                    knockedOut += !onBand[y][x];
                    continue;
                }
                bool beside = false;
                for (size_t dy = 0; dy < 3; ++dy) {
                    for (size_t dx = 0; dx < 3; ++dx) beside = beside || letters[y + dy - 1][x + dx - 1];
                }
                if (!beside) continue;
                ++edgePixels;
                edgedBlack += onBand[y][x];
            }
        }
        ASSERT_GT(letterPixels, 1000);
        EXPECT_GT(knockedOut, letterPixels * 9 / 10);
        EXPECT_GT(edgedBlack, edgePixels * 3 / 4);
        EXPECT_EQ(inkOnPaper, 0);
    }
}

// A whole PDF page for bilevel TIFF output is drawn in black and white: the edges of a rule are black or white, never
// a grey that a dither breaks into dots, while greys are still shaded, a 50 % grey as half ink and a light tint as
// little.
TEST(RasterFormats, APdfPageForBilevelOutputKeepsRulesSolidAndGreysShaded) {
    // Half of a wide stroke, clipped by a trapezoid as table borders are, its edges inside pixel rows.
    const PdfText pdf = PdfText::letterPage(
        "",
        "q 1 0 0 -1 0 792 cm 1 0 0 1 177.164 149.492 cm -1 0 0 -1 0 0 cm 0 0 m 120.472 0 l 119.872 0.6 l "
        "0.6 0.6 l h W n 0 G 1.2 w 0 0 m 120.472 0 l S Q 0.5 g 60 500 200 100 re f 0.9 g 300 500 200 100 re f");
    Converter converter;
    const ProcessResult result = converter.convert(pdf.text(), {"-TIFF", "-G4", "-pr:240", "-nco"}, "page.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto inked = [&](const char* box, const std::vector<std::string>& measure) {
        std::vector<std::string> command = {"convert", converter.onlyOutput() + "[0]", "-crop", box, "-negate"};
        command.insert(command.end(), measure.begin(), measure.end());
        return outputOf(command);
    };
    // The ink of each row across the rule, 0 to 255.
    const std::string rows = inked("300x16+200+490", {"-scale", "1x16!", "-depth", "8", "gray:-"});
    ASSERT_EQ(rows.size(), 16U);
    EXPECT_GE(std::count(rows.begin(), rows.end(), '\xFF'), 2);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\0') + std::count(rows.begin(), rows.end(), '\xFF'), 16);

    const std::vector<std::string> mean = {"-format", "%[fx:mean]", "info:"};
    EXPECT_NEAR(std::stod(inked("600x300+230+660", mean)), 0.5, 0.1) << "50 % grey";
    EXPECT_NEAR(std::stod(inked("600x300+1030+660", mean)), 0.1, 0.05) << "10 % tint";
}

// The image library turns CMYK into RGB and into grey in every page image: a red top half and a cyan bottom one.
TEST(RasterFormats, ACmykImageOfPdfInputKeepsItsColoursAndItsGreys) {
    const std::string rows = hex("00FFFF00 00FFFF00 FF000000 FF000000");
    PdfText pdf = PdfText::letterPage("/XObject << /Im1 5 0 R >>", "q 288 0 0 288 72 432 cm /Im1 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
                  rows);
    struct Case {
        std::vector<std::string> options;
        const char* top;
        const char* bottom;
    };
    // Grey levels are those of the RGB; in bilevel pages they are dithered.
    const Case cases[] = {
        {{"-TIFF", "-LZW"}, "77", "179"},
        {{"-PNG"}, "77", "179"},
        {{"-JPEG"}, "77", "179"},
        {{"-PNG", "-c"}, "255,0,0", "0,255,255"},
        {{"-TIFF", "-LZW", "-c"}, "255,0,0", "0,255,255"},
        {{"-TIFF", "-G4"}, "0.3", "0.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front() + " " + c.options.back());
        Converter converter;
        std::vector<std::string> options = c.options;
        options.push_back("-pr:72");
        const ProcessResult result = converter.convert(pdf.text(), options, "cmyk.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::string page = converter.onlyOutput() + "[0]";
        const auto at = [&](const char* box) {
            const bool bilevel = c.options.back() == "-G4", colour = c.options.back() == "-c";
            const char* format = bilevel  ? "%[fx:round(mean*10)/10]"
                                 : colour ? "%[fx:round(255*mean.r)],%[fx:round(255*mean.g)],%[fx:round(255*mean.b)]"
                                          : "%[fx:round(255*mean)]";
            return outputOf({"convert", page, "-crop", box, "-format", format, "info:"});
        };
        const std::string top = at("100x60+120+100"), bottom = at("100x60+120+260");
        if (c.options.front() == "-JPEG") {
            EXPECT_NEAR(std::stoi(top), 77, 4);
            EXPECT_NEAR(std::stoi(bottom), 179, 4);
        } else {
            EXPECT_EQ(top, c.top);
            EXPECT_EQ(bottom, c.bottom);
        }
    }
}

// A colour page that needs more than the 256 colours of a palette keeps each of them: the second of two gradients
// is not drawn in the nearest colours of the first, and the 300th flat colour is not the nearest of the first 256.
TEST(RasterFormats, AColourPageKeepsColoursBeyondThoseOfAPalette) {
    const auto shading = [](const char* from, const char* to) {
        return std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 400 0 700] /Function << ") +
               "/FunctionType 2 /Domain [0 1] /C0 [" + from + "] /C1 [" + to + "] /N 1 >> /Extend [true true] >>";
    };
    const PdfText gradients = PdfText::letterPage(
        "/Shading << /Sh1 " + shading("0 0 1", "0 1 1") + " /Sh2 " + shading("1 0 0", "1 1 0") + " >>",
        "q 72 400 200 300 re W n /Sh1 sh Q q 300 400 200 300 re W n /Sh2 sh Q");
    // Bars 3 points wide in two rows, each of its own colour: i % 7, i / 7 % 7 and i / 49 sixths of red, green, blue.
    std::string bars;
    for (int i = 0; i < 300; ++i) {
        bars += std::to_string((i % 7) / 6.0) + " " + std::to_string((i / 7 % 7) / 6.0) + " " +
                std::to_string((i / 49) / 6.0) + " rg " + std::to_string(72 + 3 * (i % 150)) + " " +
                std::to_string(500 - 120 * (i / 150)) + " 3 100 re f ";
    }
    const PdfText flat = PdfText::letterPage("", bars);
    struct Sample {
        const char* where;  // a pixel at 72 dpi, from the top left
        const char* colour;
    };
    struct Case {
        const PdfText& pdf;
        std::vector<Sample> samples;
    };
    // Bars 294, 296 and 298 stand at 72 + 3 * 144, 146 and 148 in the lower row: 0, 2/6 and 4/6 red, all blue. Bar 6,
    // all red at 90 in the upper row, is drawn while the page still holds a palette.
    const Case cases[] = {
        {gradients, {{"1x1+150+100", "0,248,255"}, {"1x1+400+250", "255,121,0"}, {"1x1+400+380", "255,10,0"}}},
        {flat,
         {{"1x1+505+360", "0,0,255"},
          {"1x1+511+360", "85,0,255"},
          {"1x1+517+360", "170,0,255"},
          {"1x1+91+240", "255,0,0"}}},
    };
    for (const std::vector<std::string>& road : {std::vector<std::string>{"-PNG", "-c"}, {"-TIFF", "-LZW", "-c"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(road.front() + (&c.pdf == &flat ? " flat colours" : " gradients"));
            Converter converter;
            std::vector<std::string> options = road;
            options.push_back("-pr:72");
            const ProcessResult result = converter.convert(c.pdf.text(), options, "colours.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            for (const Sample& sample : c.samples) {
                EXPECT_EQ(outputOf({"convert", converter.onlyOutput() + "[0]", "-crop", sample.where, "-format",
                                    "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]", "info:"}),
                          sample.colour)
                    << sample.where;
            }
        }
    }
}

}  // namespace
}  // namespace test
