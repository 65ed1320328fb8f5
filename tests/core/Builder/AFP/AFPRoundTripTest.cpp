#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

// AFP input built here goes through the program to AFP, is judged by a walker of its own, and is read back to PDF.

namespace {

using namespace test;
using namespace test::afp;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

size_t countOf(const std::vector<WalkedField>& fields, FieldId id) {
    return static_cast<size_t>(std::ranges::count(fields, id, &WalkedField::id));
}

size_t occurrences(std::string_view text, std::string_view piece) {
    size_t found = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
    return found;
}

const std::string kOverlay = overlay("O1", text("OVERLAYWORD", 240, 480));
const std::string kSegment = enclosed(FieldId::BeginPageSegment, "S1", imSquare());

/// Pages, three unless told otherwise, each including the overlay and the page segment of the input's resource group.
std::string resourceInput(int pageCount = 3) {
    const std::string includes = field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0)) +
                                 field(FieldId::IncludePageSegment, name("S1") + u24(480) + u24(960));
    std::string pages;
    for (int i = 1; i <= pageCount; ++i) {
        const std::string pageName = "P" + std::to_string(i);
        pages += page(pageName, text("WORD" + pageName) + includes);
    }
    return resourceGroup(kOverlay + kSegment) + document(pages);
}

/// Three pages of one word each.
std::string plainInput() {
    return document(page("P1", text("FIRSTWORD")) + page("P2", text("SECONDWORD")) + page("P3", text("THIRDWORD")));
}

/// A page of PDF with a shading, which the rasteriser draws as a block of its own, and a line beside it.
std::string shadedPDF() {
    const std::string content = "q 100 400 200 200 re W n /Sh1 sh Q 0 0 1 RG 4 w 50 100 m 500 300 l S";
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Shading << /Sh1 5 0 R "
        ">> >> >>");
    pdf.addStream("", content);
    pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 400 300 600] /Function << /FunctionType 2 /Domain "
        "[0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>");
    return pdf.text();
}

/// The colours of the first page, coarsely rendered, without the header of the portable pixmap.
std::string pixelsOf(const std::string& pdf) {
    const std::string ppm = outputOf({"pdftoppm", "-r", "12", "-f", "1", "-l", "1", pdf});
    // "P6", the width, the height and 255, each followed by one blank.
    size_t start = 0;
    for (int field = 0; field < 4; ++field) start = ppm.find_first_of(" \n", start) + 1;
    return ppm.substr(start);
}

class AFPRoundTrip : public ::testing::Test {
protected:
    /// Converts the input to AFP and gives the fields of the print file.
    std::vector<WalkedField> toAFP(const std::string& input, std::vector<std::string> options = {}) {
        options.insert(options.begin(), "-AFP");
        const ProcessResult result = converter.convert(input, options);
        EXPECT_EQ(result.status, 0) << result.err;
        return walkAfp(readFile(afpPath()));
    }
    /// The one print file of the output, whatever the file-creation mode named it.
    std::string afpPath() const {
        for (const std::string& name : converter.outputs()) {
            if (name.ends_with(".afp")) return converter.outputPath(name);
        }
        return {};
    }
    std::string resourcePath() const {
        std::string path = afpPath();
        return path.empty() ? path : path.replace(path.size() - 3, 3, "rgp");
    }

    /// Reads the AFP back to PDF, with its resource file when there is one, and gives the text of each page.
    std::vector<std::string> backToPDF() {
        std::vector<std::string> options = {"-PDF", afpPath()};
        if (std::filesystem::exists(resourcePath())) options.push_back("-rf:" + resourcePath());
        const ProcessResult result = reader.run(options);
        EXPECT_EQ(result.status, 0) << result.err;
        pdf = reader.onlyOutput();
        EXPECT_EQ(run({"qpdf", "--check", pdf}).status, 0);
        std::vector<std::string> pages;
        std::string text = outputOf({"pdftotext", pdf, "-"});
        for (size_t end; (end = text.find('\f')) != std::string::npos; text.erase(0, end + 1)) {
            pages.push_back(text.substr(0, end));
        }
        return pages;
    }
    /// Writes the page to AFP and reads it back to PDF: each of its words must begin where the input put it.
    void keepsEachWordInItsPlace(const std::string& input, size_t words) {
        const auto expected = boxedWords(converter.dir.write("original.pdf", input));
        ASSERT_EQ(expected.size(), words);
        Converter writer;
        ASSERT_EQ(writer.convert(input, {"-AFP"}, "line.pdf").status, 0);
        ASSERT_EQ(reader.run({"-PDF", writer.outputPath("line.afp")}).status, 0);
        const auto read = boxedWords(reader.outputPath("line.pdf"));
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].first, expected[i].first);
            EXPECT_NEAR(read[i].second[0], expected[i].second[0], 0.5) << read[i].first;
        }
    }
    /// The images that the PDF shows, by `pdfimages -list`, without its two heading lines.
    size_t imagesInPDF() const {
        const std::string list = outputOf({"pdfimages", "-list", pdf});
        return static_cast<size_t>(std::ranges::count(list, '\n')) - 2;
    }

    Converter converter;
    Converter reader;
    std::string pdf;
};

TEST_F(AFPRoundTrip, IncludesOverlaysAndPageSegmentsOnEveryPageAndCopiesEachOnceIntoTheResourceFile) {
    const auto fields = toAFP(resourceInput());
    EXPECT_EQ(countOf(fields, FieldId::BeginPage), 3u);
    EXPECT_EQ(countOf(fields, FieldId::IncludePageOverlay), 3u);
    EXPECT_EQ(countOf(fields, FieldId::IncludePageSegment), 3u);

    const std::string resources = readFile(resourcePath());
    const auto group = walkAfp(resources);
    EXPECT_EQ(occurrences(resources, kOverlay), 1u);
    EXPECT_EQ(occurrences(resources, kSegment), 1u);
    // The fonts that the input only names stay the printer's: no resource is empty.
    for (size_t i = 0; i + 1 < group.size(); ++i) {
        if (group[i].id == FieldId::BeginResource) {
            EXPECT_NE(group[i + 1].id, FieldId::EndResource) << i;
        }
    }

    const auto pages = backToPDF();
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_THAT(pages[i], HasSubstr("WORDP" + std::to_string(i + 1)));
        EXPECT_THAT(pages[i], HasSubstr("OVERLAYWORD"));
    }
    EXPECT_EQ(imagesInPDF(), 3u);
}

// A merged output is finished when the run ends, long after the first input: its resources must still be there to copy.
TEST(AFPOutputOfMergedInputs, CopiesTheResourcesOfEveryInputWholeIntoTheResourceFile) {
    for (const char* mode : {"n", "1"}) {
        SCOPED_TRACE(std::string("resource group ") + mode);
        Converter converter;
        std::filesystem::create_directory(converter.dir / "tmp");
        const ProcessResult result = converter.run(
            {"-AFP", "-DOC_MERGE", "-rgp:" + std::string(mode), "-tp:" + converter.dir / "tmp/",
             converter.dir.write("first.afp", resourceInput(1)), converter.dir.write("second.afp", resourceInput(2))});
        ASSERT_EQ(result.status, 0) << result.err;
        std::string resources;
        for (const std::string& name : converter.outputs()) {
            if (name.ends_with(".rgp")) resources += readFile(converter.outputPath(name));
        }
        EXPECT_EQ(occurrences(resources, kOverlay), 1u);
        EXPECT_EQ(occurrences(resources, kSegment), 1u);
        const auto group = walkAfp(resources);
        for (size_t i = 0; i + 1 < group.size(); ++i) {
            if (group[i].id == FieldId::BeginResource) {
                EXPECT_NE(group[i + 1].id, FieldId::EndResource) << i;
            }
        }
        // And nothing is left of the copies once the run has ended.
        EXPECT_THAT(filesIn(converter.dir / "tmp"), IsEmpty());
    }
}

// A page that names a medium map which no form definition holds makes the resource group, which then gets nothing.
TEST(AFPOutputWithoutResources, WritesAResourceFileThatReadsBackAsAnEmptyGroup) {
    const std::string input = document(field(FieldId::InvokeMediumMap, name("NOMAP")) + page("P1", text("ONLYWORD")));
    for (const char* mode : {"n", "1"}) {
        SCOPED_TRACE(std::string("resource group ") + mode);
        Converter converter;
        const ProcessResult written = converter.convert(input, {"-AFP", "-rgp:" + std::string(mode)});
        ASSERT_EQ(written.status, 0) << written.err;
        std::string resources;
        for (const std::string& file : converter.outputs()) {
            if (file.ends_with(".rgp")) resources = converter.outputPath(file);
        }
        ASSERT_FALSE(resources.empty());
        std::vector<FieldId> ids;
        std::ranges::transform(walkAfp(readFile(resources)), std::back_inserter(ids), &WalkedField::id);
        EXPECT_THAT(ids, testing::ElementsAre(FieldId::BeginResourceGroup, FieldId::EndResourceGroup));

        Converter reader;
        const ProcessResult read = reader.run({"-PDF", converter.outputPath("input.afp"), "-rf:" + resources});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_THAT(outputOf({"pdftotext", reader.onlyOutput(), "-"}), HasSubstr("ONLYWORD"));
    }
}

TEST_F(AFPRoundTrip, GivesBackTheImagesOfPDFInputOnlyWithTheResourceFileAndSaysSoWithoutIt) {
    // The sample's four images become page segments in the resource file beside the print file.
    ASSERT_EQ(converter.run({"-AFP", samplePath("images.pdf")}).status, 0);
    ASSERT_TRUE(std::filesystem::exists(resourcePath()));
    EXPECT_EQ(backToPDF().size(), 4u);
    EXPECT_EQ(imagesInPDF(), 4u);

    Converter alone;
    const ProcessResult result = alone.run({"-PDF", afpPath()});
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(occurrences(result.err, "E058: Resource (S1"), 4u) << result.err;
    pdf = alone.onlyOutput();
    EXPECT_EQ(imagesInPDF(), 0u);
}

TEST(AFPInput, ThatIncludesAnOverlayOrPageSegmentFoundNowhereEndsWithTheStatusOfIgnoredObjects) {
    const std::string includeOverlay = field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0));
    const std::string includeSegment = field(FieldId::IncludePageSegment, name("S1") + u24(480) + u24(960));
    struct Case {
        const char* what;
        std::string input;
        int status;
    };
    const Case cases[] = {
        {"both in the resource group",
         resourceGroup(kOverlay + kSegment) + document(page("P1", text("WORD") + includeOverlay + includeSegment)), 0},
        {"no overlay", resourceGroup(kSegment) + document(page("P1", text("WORD") + includeOverlay + includeSegment)),
         2},
        {"no page segment", document(page("P1", text("WORD") + includeSegment)), 2},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.what);
        Converter converter;
        const ProcessResult result = converter.convert(expected.input, {"-PDF"});
        EXPECT_EQ(result.status, expected.status) << result.err;
        // The pages are there all the same.
        EXPECT_THAT(outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("WORD"));
    }
}

/// An Object Classification of a JPEG (JFIF) object.
std::string jpegClassification() {
    return triplet(TripletId::ObjectClassification,
                   hex("00 01 0000 0000") + hex("06072B12000401 01 17") + std::string(7, '\0'));
}

/// An Include Object of the JPEG object OBJ1 at (100, 100), in an area of 200 by 200 units of 240 to the inch.
std::string includeJpeg() {
    const std::string units = triplet(TripletId::ObjectAreaMeasurementUnits, hex("00 00") + u16(2400) + u16(2400));
    const std::string size = triplet(TripletId::ObjectAreaSize, u8(2) + u24(200) + u24(200));
    return field(FieldId::IncludeObject, name("OBJ1") + hex("00 92") + u24(100) + u24(100) + hex("0000 2D00") +
                                             u24(0xFFFFFF) + u24(0xFFFFFF) + u8(1) + jpegClassification() + units +
                                             size);
}

// The print file names an object container for the printer to find, which the interchange sets cannot do. One that
// came in the input's resource group exists nowhere else: the output's resource group carries it as it came.
TEST(AFPOutputOfObjectContainers, NamesAnExternalOneOnlyWhereItMayCarriesTheInputsOwnAndTellsOfAnyThatItLeavesOut) {
    const std::string jpeg = outputOf({"convert", "-size", "8x8", "xc:red", "jpg:-"});
    std::string inlineContainer;
    for (size_t start = 0; start < jpeg.size(); start += 1000) {
        inlineContainer += field(FieldId::ObjectContainerData, jpeg.substr(start, 1000));
    }
    inlineContainer = enclosed(FieldId::BeginObjectContainer, "OBJ1", inlineContainer, jpegClassification());
    const std::string lost = "Warning! Object container OBJ1 is not written: ";
    struct Case {
        const char* level;
        bool inResourceGroup;
        size_t includes;
        std::string warning;
        bool savedToDisk = false;
        const char* resourceGroupMode = "n";
    };
    const Case cases[] = {
        {"modcap", false, 1, ""},
        {"modcais1", false, 0, lost + "the interchange set has no object containers"},
        {"modcais2", false, 0, lost + "the interchange set has no object containers"},
        {"modcap", true, 1, ""},
        {"modcap", true, 1, "", true},
        {"modcais1", true, 0, lost + "the interchange set has no object containers"},
        {"modcap", true, 0, lost + "its data cannot be written into AFP", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.inResourceGroup ? ", in the resource group" : ", in a file") +
                     (c.savedToDisk ? ", saved to disk" : "") + ", resource group " + c.resourceGroupMode);
        Converter converter;
        const std::string directory =
            std::filesystem::path(converter.dir.write("objects/OBJ1.jpg", jpeg)).parent_path();
        const std::string input = (c.inResourceGroup ? resourceGroup(inlineContainer) : std::string()) +
                                  document(page("P1", text("WORD") + includeJpeg()));
        std::vector<std::string> options = {"-AFP", "-acl:" + std::string(c.level), "-ll:2", "-ocp:" + directory + "/",
                                            "-rgp:" + std::string(c.resourceGroupMode)};
        if (c.savedToDisk) options.push_back("-sod");
        const ProcessResult result = converter.convert(input, options);
        EXPECT_EQ(result.status, c.warning.empty() ? 0 : 2) << result.err;
        EXPECT_EQ(occurrences(result.err, lost), c.warning.empty() ? 0u : 1u) << result.err;
        if (!c.warning.empty()) {
            EXPECT_THAT(result.err, HasSubstr(c.warning));
            EXPECT_THAT(converter.logs(), HasSubstr(c.warning));
        }
        const auto fields = walkAfp(readFile(converter.outputPath("input.afp")));
        EXPECT_EQ(countOf(fields, FieldId::IncludeObject), c.includes);
        EXPECT_EQ(countOf(fields, FieldId::BeginPage), 1u);
        if (!c.inResourceGroup || c.includes == 0) continue;
        // The container, whole, is where the include finds it, and shows where the input put it.
        const std::string resources = converter.outputPath("input.rgp");
        const auto carried = walkAfp(readFile(resources));
        EXPECT_EQ(countOf(carried, FieldId::BeginObjectContainer), 1u);
        EXPECT_EQ(countOf(carried, FieldId::ObjectContainerData),
                  countOf(walkAfp(input), FieldId::ObjectContainerData));
        Converter reader;
        ASSERT_EQ(reader.run({"-PDF", "-c", converter.outputPath("input.afp"), "-rf:" + resources}).status, 0);
        EXPECT_EQ(outputOf({"pdfimages", "-list", reader.onlyOutput()}).find("jpeg") != std::string::npos, true);
    }
}

/// Presentation text that crosses the page with a white rule, from the top of the object that `includeJpeg` places
/// to below it, and sets a word in black under it.
std::string whiteRuleAcrossThePage() {
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(0) + hex("04D3") + u16(100) + hex("0575 0007 00") +
                                  hex("07E5") + u16(1984) + u16(200) + u8(0) + hex("04C7") + u16(100) + hex("04D3") +
                                  u16(700) + hex("0575 0008 00") + u8(6) + hex("DA") + ebcdic("RULE");
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

/// Red, green and blue of one pixel of a PDF's first page, drawn at 72 pixels to the inch.
std::array<int, 3> colourAt(const std::string& pdf, int x, int y) {
    const std::string ppm = outputOf({"pdftoppm", "-r", "72", "-singlefile", "-x", std::to_string(x), "-y",
                                      std::to_string(y), "-W", "1", "-H", "1", pdf});
    const auto byte = [&](size_t fromEnd) { return static_cast<int>(static_cast<uint8_t>(ppm[ppm.size() - fromEnd])); };
    return {byte(3), byte(2), byte(1)};
}

// What a page draws later lies over what it drew before, whatever kind of object each is: a logo that the page
// includes after a white rule stays in sight, and the text after it stays after it.
TEST_F(AFPRoundTrip, DrawsAnIncludedObjectOverTheTextBeforeIt) {
    const std::string jpeg = outputOf({"convert", "-size", "8x8", "xc:red", "jpg:-"});
    const std::string input = resourceGroup(enclosed(FieldId::BeginObjectContainer, "OBJ1",
                                                     field(FieldId::ObjectContainerData, jpeg), jpegClassification())) +
                              document(page("P1", whiteRuleAcrossThePage() + includeJpeg() + text("WORD", 100, 1000)));
    std::vector<FieldId> painted;
    for (const WalkedField& field : toAFP(input)) {
        if (field.id == FieldId::BeginPresentationText || field.id == FieldId::IncludeObject) {
            painted.push_back(field.id);
        }
    }
    EXPECT_THAT(painted, testing::ElementsAre(FieldId::BeginPresentationText, FieldId::IncludeObject,
                                              FieldId::BeginPresentationText));
    const auto pages = backToPDF();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(pages[0], HasSubstr("WORD"));
    // The middle of the logo, 200 units of 240 to the inch from the top left corner, is red, or its grey: not the
    // white of the rule.
    EXPECT_LT(colourAt(pdf, 60, 60)[1], 128);
}

/// A page with a thick GOCA line that `colour` colours, from (1, 5) to (5, 5) inches of a window 7.5 inches high.
std::string graphicsInColour(const std::string& colour) {
    const std::string line = hex("1908") + hex("C108") + u16(240) + u16(1200) + u16(1200) + u16(1200);
    const std::string graphics = enclosed(
        FieldId::BeginGraphicsObject, "G1",
        enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", objectArea(1800, 0, 0)) +
            field(FieldId::GraphicsDataDescriptor, graphicsWindow(1800)) + field(FieldId::GraphicsData, colour + line));
    return document(page("P1", text("WORD") + graphics));
}

// Without colour output the graphics that AFP input passes through to AFP come out grey, as its text and images do,
// whichever way their orders set the colour; with it they keep their colour.
TEST(AFPOutputOfGraphics, WithoutColourSetsThemInGreyAsItSetsTheText) {
    struct Case {
        const char* colour;
        std::string order;
        bool readInColour = true;  ///< the input of AFP draws the colour
    };
    const Case cases[] = {
        {"RGB", hex("B20D 00 01 00000000 08080800 C02040")},
        {"CMYK", hex("B20E 00 04 00000000 08080808 00FF0000")},
        {"CIELab", hex("B20D 00 08 00000000 08080800 80 50 B0"), false},
        {"extended standard", hex("2602 0002")},
        {"standard", hex("0A04")},
    };
    for (const Case& c : cases) {
        for (const bool colour : {false, true}) {
            SCOPED_TRACE(std::string(c.colour) + (colour ? ", in colour" : ", without colour"));
            Converter converter, reader;
            std::vector<std::string> options = {"-AFP"};
            if (colour) options.push_back("-c");
            ASSERT_EQ(converter.convert(graphicsInColour(c.order), options).status, 0);
            ASSERT_EQ(reader.run({"-PDF", "-c", converter.outputPath("input.afp")}).status, 0);
            // In the middle of the line, 3 inches from the left and 2.5 from the top.
            const std::array<int, 3> shown = colourAt(reader.onlyOutput(), 216, 180);
            // A grey of CMYK is drawn in RGB within a few steps of neutral.
            const bool grey = std::ranges::max(shown) - std::ranges::min(shown) <= 8;
            EXPECT_EQ(grey, !colour || !c.readInColour) << shown[0] << " " << shown[1] << " " << shown[2];
            EXPECT_LT(std::ranges::min(shown), 200);
        }
    }
}

// A bar code object that AFP input passes through keeps its colour only in colour output; without it a blue symbol is
// black, as a blue text is.
TEST(AFPOutputOfBarCodes, WithoutColourDrawsThemInBlack) {
    const std::string descriptor =
        field(FieldId::BarCodeDataDescriptor, u8(0) + u8(0) + u16(2400) + u16(2400) + u16(0xFFFF) + u16(0xFFFF) +
                                                  u16(0) + u8(1) + u8(1) + u8(0xFF) + u16(0x0001) + u8(15) + u16(120) +
                                                  u8(1) + u16(3));
    const std::string symbol = field(FieldId::BarCodeData, u8(0x80) + u16(240) + u16(240) + ebcdic("CODE39"));
    const std::string input =
        document(page("P1", enclosed(FieldId::BeginBarCodeObject, "BC1",
                                     enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", descriptor) + symbol)));
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "in colour" : "without colour");
        Converter converter;
        std::vector<std::string> options = {"-AFP"};
        if (colour) options.push_back("-c");
        ASSERT_EQ(converter.convert(input, options).status, 0);
        const auto written =
            dataOf(walkAfp(readFile(converter.outputPath("input.afp"))), FieldId::BarCodeDataDescriptor);
        ASSERT_EQ(written.size(), 1u);
        // After units, sizes, type, modifier and font: the colour.
        EXPECT_EQ(written[0].substr(15, 2), colour ? hex("0001") : hex("0008"));
    }
}

TEST_F(AFPRoundTrip, PutsThePageSegmentsImagesOnThePageAtInterchangeSetTwo) {
    const auto fields = toAFP(resourceInput(), {"-acl:modcais2"});
    EXPECT_EQ(countOf(fields, FieldId::IncludePageSegment), 0u);
    EXPECT_EQ(countOf(fields, FieldId::BeginIMImage), 3u);
    EXPECT_EQ(countOf(fields, FieldId::IncludePageOverlay), 3u);
    EXPECT_EQ(occurrences(readFile(resourcePath()), kSegment), 0u);
    backToPDF();
    EXPECT_EQ(imagesInPDF(), 3u);
}

TEST(AFPOutputOfPageSegments, NamesTheGraphicsAndBarCodesLeftOutWhereOnlyTheImagesAreRewritten) {
    const std::string window =
        hex("F6 12 50 00 00 00") + u16(2400) + u16(2400) + u16(2400) + u16(0) + u16(600) + u16(0) + u16(600);
    const std::string graphics =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 field(FieldId::GraphicsDataDescriptor, window) +
                     field(FieldId::GraphicsData, hex("C1 08") + u16(0) + u16(0) + u16(600) + u16(600)));
    // A Code 39 symbol.
    const std::string barcode =
        enclosed(FieldId::BeginBarCodeObject, "BC1",
                 enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1",
                          field(FieldId::BarCodeDataDescriptor, u8(0) + u8(0) + u16(2400) + u16(2400) + u16(0xFFFF) +
                                                                    u16(0xFFFF) + u16(0) + u8(1) + u8(1) + u8(0xFF) +
                                                                    u16(0x0008) + u8(15) + u16(120) + u8(1) + u16(3))) +
                     field(FieldId::BarCodeData, u8(0x80) + u16(240) + u16(240) + ebcdic("CODE39")));
    const std::string segment = enclosed(FieldId::BeginPageSegment, "S1", imSquare() + graphics + barcode);
    const std::string input =
        resourceGroup(segment) +
        document(page("P1", text("WORD") + field(FieldId::IncludePageSegment, name("S1") + u24(480) + u24(960))));
    const std::string graphicsLost = "Warning! Page segment S1: 1 objects other than images are not written";
    const std::string barcodeLost = "Warning! Page segment S1: a bar code object is not drawn";
    struct Case {
        std::vector<std::string> options;
        bool losesGraphics;
        bool losesBarcode;
    };
    // A segment copied as it is keeps everything; one rewritten from its images alone does not, and the outputs that
    // draw cannot place its bar code yet.
    const Case cases[] = {
        {{"-AFP", "-acl:modcap", "-aof:off,off"}, false, false},
        {{"-AFP", "-acl:modcap", "-aof:off,on"}, true, true},
        {{"-AFP", "-acl:modcais1", "-aof:off,off"}, true, true},
        {{"-AFP", "-acl:modcais2", "-aof:off,off"}, true, true},
        {{"-PDF"}, false, true},
        {{"-PNG"}, false, true},
        {{"-ASCII"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        Converter converter;
        const ProcessResult result = converter.convert(input, c.options);
        EXPECT_EQ(result.status, c.losesGraphics || c.losesBarcode ? 2 : 0) << result.err;
        EXPECT_EQ(occurrences(result.err, graphicsLost), c.losesGraphics ? 1u : 0u) << result.err;
        EXPECT_EQ(occurrences(result.err, barcodeLost), c.losesBarcode ? 1u : 0u) << result.err;
        if (c.options.front() == "-AFP" && !c.losesGraphics) {
            const auto resources = walkAfp(readFile(converter.outputPath("input.rgp")));
            EXPECT_EQ(countOf(resources, FieldId::BeginGraphicsObject), 1u);
            EXPECT_EQ(countOf(resources, FieldId::BeginBarCodeObject), 1u);
        }
    }
}

/// A frame with a block in its top left corner, so that every turn shows: 0.4 by 0.2 inch at 300 pixels to the inch.
const ioca::Picture kFramedPicture =
    ioca::bilevel(120, 60, [](int x, int y) { return x < 3 || y < 3 || x >= 117 || y >= 57 || (x < 40 && y < 20); });
const std::string kFramedImage = ioca::image(kFramedPicture, ioca::Compression::G4, ioca::strip(kFramedPicture));

/// A page of whole pixels at 300 to the inch, so that the renderer rounds no edge.
std::string wholePixelEnvironment() {
    return environment(pageDescriptor(0, 2400, 1984, 2640));
}

/// The black of the first page from two inches to three across and down, rendered at the pictures' 300 dots to the
/// inch.
std::string blackAroundTheImages(const std::string& pdf) {
    // Beside the output folder, which holds only what the program wrote.
    const std::string rendered = std::filesystem::path(pdf).parent_path().parent_path() / "rendered.pgm";
    outputOf({"mutool", "draw", "-q", "-r", "300", "-c", "gray", "-A", "0", "-o", rendered, pdf, "1"});
    std::istringstream pnm(readFile(rendered));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    pnm >> magic >> width >> height >> maximum;
    pnm.get();
    const std::string pixels(std::istreambuf_iterator<char>(pnm), {});
    if (magic != "P5" || width < 900 || std::ssize(pixels) < int64_t{width} * height) return "no page";
    std::string black;
    for (int y = 600; y < 900; ++y) {
        for (int x = 600; x < 900; ++x) black += static_cast<uint8_t>(pixels[size_t(y) * width + x]) < 128 ? '#' : '.';
    }
    return black;
}

/// The top left corner of what is black, or (-1, -1).
std::pair<int, int> blackCorner(const std::string& black) {
    constexpr int kSide = 300;
    std::pair<int, int> corner{-1, -1};
    if (black.size() != size_t{kSide} * kSide) return corner;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (black[static_cast<size_t>(y) * kSide + x] != '#') continue;
            if (corner.first < 0 || x < corner.first) corner.first = x;
            if (corner.second < 0) corner.second = y;
        }
    }
    return corner;
}

// Turning the pixels themselves, the output writes the picture upright where the input's turned picture lay, though
// its area is measured in the picture's units and not in the page's.
TEST_F(AFPRoundTrip, PutsAnImageThatItTurnsWhereTheTurnedImageLay) {
    for (const int degrees : {90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const std::string input = document(
            enclosed(FieldId::BeginPage, "P1",
                     wholePixelEnvironment() + ioca::turnedObject(kFramedImage, kFramedPicture, 600, 600, degrees)));
        Converter direct;
        ASSERT_EQ(direct.convert(input, {"-PDF"}).status, 0);
        const std::string placed = blackAroundTheImages(direct.onlyOutput());
        ASSERT_NE(placed.find('#'), std::string::npos);

        Converter turned;
        ASSERT_EQ(turned.convert(input, {"-AFP", "-ari"}).status, 0);
        Converter reader;
        const ProcessResult back = reader.run({"-PDF", turned.outputPath("input.afp")});
        ASSERT_EQ(back.status, 0) << back.err;
        // Renderers round the edges of placed pictures a pixel either way.
        const auto [x, y] = blackCorner(blackAroundTheImages(reader.onlyOutput()));
        const auto [placedX, placedY] = blackCorner(placed);
        EXPECT_NEAR(x, placedX, 1);
        EXPECT_NEAR(y, placedY, 1);
    }
}

// A quarter turn of a 120 by 60 picture at 300 pixels to the inch keeps its resolution, the two axes exchanged.
TEST_F(AFPRoundTrip, DescribesAnImageThatItTurnsAtItsOwnResolution) {
    for (const int degrees : {90, 270}) {
        SCOPED_TRACE(degrees);
        const std::string input = document(
            enclosed(FieldId::BeginPage, "P1",
                     wholePixelEnvironment() + ioca::turnedObject(kFramedImage, kFramedPicture, 600, 600, degrees)));
        Converter turned;
        ASSERT_EQ(turned.convert(input, {"-AFP", "-ari"}).status, 0);
        const auto fields = walkAfp(readFile(turned.outputPath("input.afp")));
        EXPECT_EQ(dataOf(fields, FieldId::ImageDataDescriptor).at(0).substr(1, 8),
                  hex("0BB8 0BB8") + u16(60) + u16(120));
    }
}

// Coded anew as G4, a picture whose width is no whole number of bytes keeps that width in Image Size and in its coded
// rows: a reader that took the rows' padding for pixels would squeeze pad columns into the picture's area.
TEST_F(AFPRoundTrip, KeepsTheWidthOfABilevelImageThatIsNoWholeNumberOfBytes) {
    const ioca::Picture picture = ioca::bilevel(60, 60, [](int x, int) { return x >= 50; });
    const std::string input = document(enclosed(
        FieldId::BeginPage, "P1",
        wholePixelEnvironment() +
            ioca::turnedObject(ioca::image(picture, ioca::Compression::None, picture.pixels), picture, 600, 600, 0)));
    Converter direct;
    ASSERT_EQ(direct.convert(input, {"-PDF"}).status, 0);
    const auto [placedX, placedY] = blackCorner(blackAroundTheImages(direct.onlyOutput()));
    ASSERT_GE(placedX, 0);

    const auto fields = toAFP(input);
    const std::string segment = dataOf(fields, FieldId::ImagePictureData).at(0);
    const size_t imageSize = segment.find(hex("94 09"));
    ASSERT_NE(imageSize, std::string::npos);
    EXPECT_EQ(segment.substr(imageSize + 7, 4), u16(60) + u16(60));
    backToPDF();
    const auto [x, y] = blackCorner(blackAroundTheImages(pdf));
    EXPECT_NEAR(x, placedX, 1);
    EXPECT_NEAR(y, placedY, 1);
}

// The resource file holds the overlay as the input has it, and beside it the object containers that it includes from
// the input's resource group, but no image: an image that the overlay includes is missing from the output, and the
// run says so once.
TEST(AFPOutputOfOverlays, CarriesTheirObjectContainersAndTellsOfTheImagesThatTheyIncludeFromTheInputsResourceGroup) {
    const std::string jpeg = outputOf({"convert", "-size", "8x8", "xc:red", "jpg:-"});
    struct Case {
        const char* object;
        std::string resource;
        std::string include;
        bool carried;
    };
    const Case cases[] = {
        {"IMG1", ioca::turnedObject(kFramedImage, kFramedPicture, 0, 0, 0),
         ioca::includeOf(kFramedPicture, 120, 120, 0), false},
        {"OBJ1",
         enclosed(FieldId::BeginObjectContainer, "OBJ1", field(FieldId::ObjectContainerData, jpeg),
                  jpegClassification()),
         includeJpeg(), true},
    };
    const std::string includeOverlay = field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const std::string input =
            resourceGroup(c.resource + overlay("O1", text("OVERLAYWORD") + c.include)) +
            document(page("P1", text("FIRSTWORD") + includeOverlay) + page("P2", text("SECONDWORD") + includeOverlay));
        Converter converter;
        const ProcessResult result = converter.convert(input, {"-AFP"});
        EXPECT_EQ(result.status, c.carried ? 0 : 2) << result.err;
        EXPECT_EQ(occurrences(result.err, "Warning! Object container " + std::string(c.object) +
                                              " is not written: the overlay that includes it is copied without it"),
                  c.carried ? 0u : 1u)
            << result.err;
        // The rest of the overlay is there, and the container on both pages.
        Converter reader;
        reader.run({"-PDF", converter.outputPath("input.afp"), "-rf:" + converter.outputPath("input.rgp")});
        EXPECT_EQ(occurrences(outputOf({"pdftotext", reader.onlyOutput(), "-"}), "OVERLAYWORD"), 2u);
        EXPECT_EQ(occurrences(outputOf({"pdfimages", "-list", reader.onlyOutput()}), "jpeg"), c.carried ? 2u : 0u);
    }
}

// An Include Object of an image object names no object classification, which only other object data carries: written
// as an include of other object data it would make a print file that no reader takes. The image of the resource file
// goes onto the page instead; one that is nowhere to be found is told of, and no include is written for it.
TEST(AFPOutputOfIncludedImages, DrawsAnImageOfAResourceFileOnThePage) {
    const std::string input = document(page("P1", text("WORD") + ioca::includeOf(kFramedPicture, 120, 120, 0)));
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found ? "in the resource file" : "nowhere");
        Converter converter;
        std::vector<std::string> options = {"-AFP"};
        if (found) {
            options.push_back("-rf:" + converter.dir.write("images.res", resourceGroup(ioca::turnedObject(
                                                                             kFramedImage, kFramedPicture, 0, 0, 0))));
        }
        const ProcessResult result = converter.convert(input, options);
        EXPECT_EQ(result.status, found ? 0 : 2) << result.err;
        const auto fields = walkAfp(readFile(converter.outputPath("input.afp")));
        EXPECT_EQ(countOf(fields, FieldId::IncludeObject), 0u);
        EXPECT_EQ(countOf(fields, FieldId::BeginImageObject), found ? 1u : 0u);
        if (!found) {
            EXPECT_THAT(result.err, HasSubstr("Resource (IMG1) not found"));
        }

        Converter reader;
        const ProcessResult back = reader.run({"-PDF", converter.outputPath("input.afp")});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_THAT(outputOf({"pdftotext", reader.onlyOutput(), "-"}), HasSubstr("WORD"));
        // The list has two lines of heading, then one for each image.
        const std::string images = outputOf({"pdfimages", "-list", reader.onlyOutput()});
        EXPECT_EQ(std::ranges::count(images, '\n'), found ? 3 : 2) << images;
    }
}

TEST_F(AFPRoundTrip, ParksThePagesOfTheColdModeAndLeavesNoneBehind) {
    const std::string temporary = converter.dir / "temporary/";
    std::filesystem::create_directory(temporary);
    const auto fields = toAFP(plainInput(), {"-DOC_COLD", "-tp:" + temporary});
    EXPECT_EQ(countOf(fields, FieldId::BeginDocument), 1u);
    EXPECT_EQ(countOf(fields, FieldId::BeginPage), 3u);
    EXPECT_EQ(countOf(fields, FieldId::BeginPageGroup), 1u);
    EXPECT_THAT(filesIn(temporary), IsEmpty());
    EXPECT_THAT(backToPDF(),
                testing::ElementsAre(HasSubstr("FIRSTWORD"), HasSubstr("SECONDWORD"), HasSubstr("THIRDWORD")));
}

TEST_F(AFPRoundTrip, KeepsTheCharactersOfATwoByteFontOfPDFInputInTheirPlaces) {
    // The sample's TrueType font has two-byte codes and its own widths.
    // Its Greek and Cyrillic letters are lost in the code page.
    ASSERT_EQ(converter.run({"-AFP", samplePath("truetype.pdf")}).status, 2);
    const auto pages = backToPDF();
    ASSERT_FALSE(pages.empty());
    EXPECT_THAT(pages.front(), HasSubstr("Invoice contract premium branch policy refund"));
}

// The sample ends with "Łódź Ελλάδα Москва": thirteen different letters beyond the code page, but not the "ó". PDF
// input gives the run its characters, in a font of code page 1141; AFP input its UTF-16 bytes, in a font without a code
// page, which is written in the one of the settings.
TEST(AFPOutputOfUnicodeText, CountsAndNamesOnceInTheRunEachCharacterThatTheCodePageLacks) {
    // Elsewhere the TrueType font of the AFP sample is carried, with its text in the font's own encoding.
    const struct {
        const char* sample;
        const char* codePage;
        const char* complianceLevel;
    } cases[] = {{"truetype.pdf", "T1001141", "-acl:modcap"}, {"truetype.afp", "T1GIG500", "-acl:modcais2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::string sample = c.sample;
        Converter converter;
        const std::string again =
            converter.dir.write("again" + sample.substr(sample.find('.')), readFile(samplePath(sample)));
        const ProcessResult result = converter.run({"-AFP", "-ll:FONT", c.complianceLevel, samplePath(sample), again});
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_THAT(converter.outputs(), testing::ElementsAre("again.afp", "truetype.afp"));

        const std::string console = result.out + result.err;
        EXPECT_EQ(occurrences(console, "Warning! The code page has no character U+"), 13u) << console;
        EXPECT_THAT(console, HasSubstr("\n==>CP=" + std::string(c.codePage) +
                                       " Warning! The code page has no character U+0141; it is not printed"));
        EXPECT_EQ(occurrences(console, "U+0141"), 1u);
        EXPECT_EQ(occurrences(console, "U+03BB"), 1u) << "the second lambda of the same word";
        EXPECT_EQ(occurrences(console, "U+00F3"), 0u);
        EXPECT_EQ(occurrences(converter.logs(), "Warning! The code page has no character U+"), 13u);
    }
}

// Code page 850 has a box-drawing character at X'B3' that Windows-1252, through which the program reads text, lacks.
TEST_F(AFPRoundTrip, KeepsTheCodePointsOfTextInTheCodePageOfItsFont) {
    const std::string codePoints = "AB" + hex("B3") + "CD";
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(100) + hex("04D3") + u16(100) +
                                  u8(codePoints.size() + 2) + hex("DA") + codePoints;
    const std::string run =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    const std::string page =
        enclosed(FieldId::BeginPage, "P1", environment(pageDescriptor() + mappedFont(1, "C0H20000", "T1000850")) + run);
    EXPECT_EQ(presentedCodePoints(toAFP(document(page))), codePoints);
}

/// A title set 2 units closer than its font sets it, with spaces as wide as the font's own (SVI X'FFFF'), and a line
/// after it at the font's spacing again.
std::string spacedTitlePage() {
    const std::string title = ebcdic("A TITLE OF FOUR"), line = ebcdic("AND THE WORDS AFTER IT");
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(100) + hex("04D3") + u16(200) +
                                  hex("04C5 FFFF 05C3 0002 01") + u8(title.size() + 2) + hex("DB") + title +
                                  hex("05C3 0000 00 04C7") + u16(100) + hex("04D3") + u16(300) + u8(line.size() + 2) +
                                  hex("DA") + line;
    const std::string run =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return document(enclosed(FieldId::BeginPage, "P1", environment() + run));
}

TEST_F(AFPRoundTrip, KeepsTheFontsSpaceAndANegativeAdjustmentBetweenCharacters) {
    const std::string input = spacedTitlePage();
    Converter direct;
    ASSERT_EQ(direct.convert(input, {"-PDF"}).status, 0);
    const auto expected = boxedWords(direct.onlyOutput());
    ASSERT_EQ(expected.size(), 9u);

    const auto fields = toAFP(input);
    for (const std::string& increment : sequencesOf(fields, 0xC4)) EXPECT_EQ(increment, hex("FFFF"));
    const auto adjustments = sequencesOf(fields, 0xC2);
    ASSERT_EQ(adjustments.size(), 2u);
    EXPECT_GT(adjustments[0].substr(0, 2), hex("0000"));
    EXPECT_EQ(adjustments[0].substr(2), hex("01")) << "the decrement";
    EXPECT_EQ(adjustments[1], hex("0000 00"));

    backToPDF();
    const auto read = boxedWords(pdf);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, expected[i].first);
        EXPECT_NEAR(read[i].second[0], expected[i].second[0], 0.5) << read[i].first;
        EXPECT_NEAR(read[i].second[2], expected[i].second[2], 0.5) << read[i].first;
    }
}

TEST_F(AFPRoundTrip, LeavesOutTheImagesThatAreNoLargerThanTheSkipSize) {
    // The sample has four images of 403 by 301 pels.
    ASSERT_EQ(converter.run({"-AFP", "-ll:1", "-sis:403,301", samplePath("images.afp")}).status, 0);
    EXPECT_EQ(countOf(walkAfp(readFile(afpPath())), FieldId::BeginImageObject), 0u);
    const std::string log = converter.logs();
    EXPECT_EQ(occurrences(log, "\n==>Image="), 4u) << log;
    EXPECT_EQ(occurrences(log, "\n-->Image has been skipped as forced by 'SkipImageSize' configuration option"), 4u);

    Converter larger;
    ASSERT_EQ(larger.run({"-AFP", "-sis:402,301", samplePath("images.afp")}).status, 0);
    EXPECT_EQ(countOf(walkAfp(readFile(larger.outputPath("images.afp"))), FieldId::BeginImageObject), 4u);
}

/// The horizontal resolutions of the images of a PDF, by `pdfimages -list`, in their order.
std::vector<int> imageResolutionsOf(const std::string& pdf) {
    std::vector<int> resolutions;
    std::istringstream list(outputOf({"pdfimages", "-list", pdf}));
    std::string line;
    for (int heading = 0; heading < 2; ++heading) std::getline(list, line);
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int column = 0; column < 13; ++column) fields >> field;
        resolutions.push_back(std::stoi(field));
    }
    return resolutions;
}

// A PDF draws one image object at as many sizes as it likes, and an Include Page Segment cannot scale: each size needs
// a segment of its own, or every use shows the image at the size of the first. With a print file for each page, a
// resource file of each holds the segments of its own page, and one shared resource file those of all.
TEST(AFPOutputOfSharedImages, ShowsAnImageThatThePDFPlacesAtTwoSizesAtEach) {
    test::PdfText input;
    input.add("<< /Type /Catalog /Pages 2 0 R >>");
    input.add("<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>");
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 5 0 R >> >> /Contents ";
    input.add(page + "4 0 R >>");
    const std::string large = "q 80 0 0 80 100 500 cm /Im1 Do Q ", small = "q 20 0 0 20 100 100 cm /Im1 Do Q ";
    input.addStream("", large + small);
    std::string samples;
    for (int i = 0; i < 40 * 40; ++i) samples += static_cast<char>(i % 40 < 20 ? 0x30 : 0xC0);
    input.addStream("/Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    samples);
    input.add(page + "7 0 R >>");
    input.addStream("", small + large);
    // 40 pixels over 80 points are 36 to the inch, over 20 points 144, but for the rounding of units.
    const std::vector<int> expected = {36, 144, 144, 36};

    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-AFP"}, {"-AFP", "-PAGE"}, {"-AFP", "-PAGE", "-rgp:1"}}) {
        SCOPED_TRACE(options.back());
        Converter writer;
        ASSERT_EQ(writer.convert(input.text(), options, "shared.pdf").status, 0);
        std::vector<int> resolutions;
        for (const std::string& name : writer.outputs()) {
            if (!name.ends_with(".afp")) continue;
            const std::string afp = writer.outputPath(name);
            std::string resources = afp.substr(0, afp.size() - 3) + "rgp";
            if (!std::filesystem::exists(resources)) resources = writer.outputPath("shared.rgp");
            Converter reader;
            ASSERT_EQ(reader.run({"-PDF", "-rf:" + resources, afp}).status, 0);
            for (const int resolution : imageResolutionsOf(reader.onlyOutput())) resolutions.push_back(resolution);
        }
        ASSERT_EQ(resolutions.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(resolutions[i], expected[i], 1) << i;
    }
}

TEST_F(AFPRoundTrip, WritesTheRasterBlocksOfPDFInputOnceAndInPlace) {
    const std::string pdf = converter.dir.write("shaded.pdf", shadedPDF());
    ASSERT_EQ(converter.run({"-AFP", "-c", pdf}).status, 0);
    EXPECT_GE(countOf(walkAfp(readFile(afpPath())), FieldId::BeginImageObject), 1u);
    ASSERT_EQ(reader.run({"-PDF", "-c", afpPath()}).status, 0);
    const std::string expected = pixelsOf(pdf), actual = pixelsOf(reader.onlyOutput());
    ASSERT_EQ(actual.size(), expected.size());
    size_t like = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        like += std::abs(static_cast<uint8_t>(expected[i]) - static_cast<uint8_t>(actual[i])) <= 48;
    }
    EXPECT_GE(static_cast<double>(like) / static_cast<double>(expected.size()), 0.97);
}

TEST_F(AFPRoundTrip, LogsTheFontAsReadAndAsWrittenWhenItChanges) {
    toAFP(plainInput(), {"-ll:FONT"});
    const std::string log = converter.logs();
    EXPECT_EQ(occurrences(log, "\n==>CS=C0H20000"), 1u) << log;
    EXPECT_EQ(occurrences(log, "\n-->CS=C0H20000"), 1u) << log;
    EXPECT_THAT(log, HasSubstr(">FIRSTWORD<"));
    EXPECT_THAT(log, HasSubstr(">THIRDWORD<"));
}

TEST_F(AFPRoundTrip, WritesAPDFPageWhoseShapesReachFarBeyondSixteenBitsAndReportsThem) {
    // A path that runs some seven metres to the right of the page, and a square some thirty metres above it.
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.addStream(
        "", "0 0 1 RG 1 w 100 100 m 100 120 l 20000 120 l S 0 1 0 rg 300 90000 50 50 re f 1 0 0 rg 100 600 50 50 re f");
    const std::string input = converter.dir.write("far.pdf", pdf.text());
    const ProcessResult result = converter.run({"-AFP", "-ll:2", input});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string log = converter.logs();
    EXPECT_EQ(occurrences(log, "LineObject is Out Of Page Bounds St.pos:(333,2240)  End.pos:(66666,2240)"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Out Of Page Bounds"), 2u) << log;
    const auto pages = backToPDF();
    EXPECT_EQ(pages.size(), 1u);
}

/// A letter page of PDF with the given content.
std::string letterPDF(std::string_view content) {
    return test::PdfText::letterPage("", content).text();
}

/// The character sets that the Map Coded Font fields of the print file name, as their EBCDIC names.
std::vector<std::string> mappedCharacterSets(const std::vector<WalkedField>& fields) {
    std::vector<std::string> named;
    for (const std::string& data : dataOf(fields, FieldId::MapCodedFont)) {
        for (const char* characterSet : {"CZH200", "CZH400", "CZ4200", "CZ4400", "CZN200", "CZN400"}) {
            if (data.find(ebcdic(characterSet)) != std::string::npos) named.emplace_back(characterSet);
        }
    }
    return named;
}

// Columns of a report set in a font of fixed pitch line up only in a face of fixed pitch. The font need not say so in
// its descriptor: its widths tell it. They tell a proportional font too whose descriptor calls it one of fixed pitch,
// as FOP's descriptors of TrueType fonts do, simple and two-byte alike: set in Courier at its own advances, its
// letters would run into each other. A face with serifs, by its descriptor or its family, is set in Times, whether the
// PDF embeds its program or not, unless it is of fixed pitch; any other in Helvetica.
TEST(AFPOutputOfPDFFonts, SetsAFontThatTheMappingDoesNotNameInTheStandardFaceOfItsKind) {
    struct Case {
        const char* font;
        int flags;        ///< of the font descriptor
        bool sameWidths;  ///< every character 600 wide
        const char* weight;
        bool twoByte;  ///< a Type 0 font of the Identity encoding
        const char* characterSet;
        bool embedded = false;  ///< with a TrueType program of serifs
    };
    const Case cases[] = {
        {"DejaVuSansMono", 1 | 32, true, "", false, "CZ4200"},
        {"Courier10PitchBT", 32, true, "", false, "CZ4200"},
        {"DejaVuSansMono-Bold", 1 | 32, true, "Bold", false, "CZ4400"},
        {"ProportionalSans", 32, false, "", false, "CZH200"},
        {"FlaggedProportionalSans", 1 | 32, false, "", false, "CZH200"},
        {"EAAAAA+DejaVuSansMono", 1 | 32, true, "", true, "CZ4200"},
        {"EAAAAB+DejaVuSans", 1 | 32, false, "", true, "CZH200"},
        {"Georgia", 32, false, "", false, "CZN200"},
        {"Georgia-Bold", 32, false, "Bold", false, "CZN400"},
        {"BaskervilleOldFace", 32, false, "", false, "CZN200", true},
        {"ABCDEF+Georgia", 32, false, "", false, "CZN200", true},
        {"FlaggedDisplay", 2 | 32, false, "", false, "CZN200"},
        {"MicrosoftSansSerif", 32, false, "", false, "CZH200"},
        {"Courier10PitchBT", 2 | 32, true, "", false, "CZ4200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        const std::string_view line = "Total    1234.56";
        std::string widths, codes;
        for (int code = ' '; code <= '~'; ++code)
            widths += std::to_string(c.sameWidths ? 600 : 300 + code * 37 % 400) + " ";
        for (const char character : line) {
            char code[5];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned char>(character));
            codes += code;
        }
        PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>",
                                          c.twoByte ? "BT /F1 12 Tf 72 700 Td <" + codes + "> Tj ET"
                                                    : "BT /F1 12 Tf 72 700 Td (" + std::string(line) + ") Tj ET");
        const std::string descriptor = "<< /Type /FontDescriptor /FontName /" + std::string(c.font) + " /Flags " +
                                       std::to_string(c.flags) +
                                       " /FontBBox [0 -200 600 800] /ItalicAngle 0 /Ascent 800 /Descent -200 "
                                       "/CapHeight 700 /StemV " +
                                       (*c.weight ? "160" : "80") + (c.embedded ? " /FontFile2 7 0 R" : "") + " >>";
        if (c.twoByte) {
            pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /" + std::string(c.font) +
                    " /Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 7 0 R >>");
            pdf.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + std::string(c.font) +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity "
                    "/DW 0 /W [32 [" +
                    widths + "]] /FontDescriptor 8 0 R >>");
            pdf.addStream("",
                          "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Line def "
                          "/CMapType 2 def\n1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                          "1 beginbfrange <0020> <007E> <0020> endbfrange\n"
                          "endcmap CMapName currentdict /CMap defineresource pop end end");
        } else {
            pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /" + std::string(c.font) +
                    " /FirstChar 32 /LastChar 126 /Widths [" + widths +
                    "] /FontDescriptor 6 0 R /Encoding /WinAnsiEncoding >>");
        }
        pdf.add(descriptor);
        if (c.embedded) pdf.add(pdfStream("", readFile(programPath("extfont/LiberationSerif-Regular.ttf"))));
        Converter converter;
        const ProcessResult result = converter.convert(pdf.text(), {"-AFP"}, "report.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(mappedCharacterSets(walkAfp(readFile(converter.outputPath("report.afp")))),
                    testing::ElementsAre(c.characterSet));
    }
}

// A mapping file that a user keeps may have a DEFAULT line of its own and no line for Courier: its DEFAULT line still
// serves a font of fixed pitch, and only a file without either leaves it to the program's Courier.
TEST(AFPOutputOfPDFFonts, AKeptMappingFileWithoutCourierGivesAFontOfFixedPitchItsDefaultLine) {
    std::string widths;
    for (int code = ' '; code <= '~'; ++code) widths += "600 ";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 12 Tf 72 700 Td (Total    1234.56) Tj ET");
    pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSansMono /FirstChar 32 /LastChar 126 /Widths [" +
            widths + "] /FontDescriptor 6 0 R /Encoding /WinAnsiEncoding >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /DejaVuSansMono /Flags 33 /FontBBox [0 -200 600 800] /ItalicAngle 0 "
        "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>");
    const std::pair<const char*, const char*> cases[] = {
        {"[AFPFONT]\nTimes=CZN200,T1001141\nDEFAULT=CZN200,T1001141\n", "CZN200"},
        {"[AFPFONT]\nTimes=CZN200,T1001141\n", "CZ4200"},
    };
    for (const auto& [mapping, characterSet] : cases) {
        SCOPED_TRACE(mapping);
        Converter converter;
        const std::string file = converter.dir.write("kept.def", mapping);
        const ProcessResult result = converter.convert(pdf.text(), {"-AFP", "-mf:" + file}, "report.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> fonts =
            dataOf(walkAfp(readFile(converter.outputPath("report.afp"))), FieldId::MapCodedFont);
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_THAT(fonts[0], HasSubstr(ebcdic(characterSet)));
    }
}

/// A PDF page converted to AFP and read back to PDF.
struct DashedPage {
    size_t afpSize = 0;
    std::string log;
    /// The band of the page from 660 to 684 points down, drawn finely enough to show each dash.
    std::string band;
};

DashedPage dashedPage(std::string_view content) {
    Converter converter;
    DashedPage page;
    const ProcessResult result = converter.convert(letterPDF(content), {"-AFP", "-ll:2"}, "dashed.pdf");
    EXPECT_EQ(result.status, 0) << result.err;
    page.afpSize = std::filesystem::file_size(converter.onlyOutput());
    page.log = converter.logs();
    Converter reader;
    EXPECT_EQ(reader.run({"-PDF", converter.onlyOutput()}).status, 0);
    page.band = outputOf(
        {"pdftoppm", "-r", "288", "-gray", "-x", "0", "-y", "2640", "-W", "2448", "-H", "96", reader.onlyOutput()});
    return page;
}

TEST(AFPDashedLines, DrawOnlyTheDashesOnThePageOfALineThatRunsFarBeyondIt) {
    // Each long line shows on the page as its twin that stops at the edge, with its dashes in the same places.
    const struct {
        const char* name;
        const char* content;
        const char* onPage;
    } cases[] = {
        {"beyond the right edge", "[0.5 0.5] 0 d 100 100 m 100 120 l 3000000 120 l S",
         "[0.5 0.5] 0 d 100 100 m 100 120 l 612 120 l S"},
        {"from beyond the left edge", "[0.5 0.5] 0 d -3000000 120 m 500 120 l S", "[0.5 0.5] 0 d 0 120 m 500 120 l S"},
        {"beyond both edges", "[3 1.5] 0 d -2999997 120 m 3000000 120 l S", "[3 1.5] 0 d 0 120 m 612 120 l S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DashedPage far = dashedPage(c.content);
        const DashedPage near = dashedPage(c.onPage);
        EXPECT_LT(far.afpSize, near.afpSize + 1000) << "the dashes beyond the page are written";
        EXPECT_EQ(occurrences(far.log, "Out Of Page Bounds"), 1u) << far.log;
        EXPECT_EQ(occurrences(near.log, "Out Of Page Bounds"), 0u) << near.log;
        EXPECT_NE(near.band.find('\0'), std::string::npos) << "the line is drawn";
        EXPECT_TRUE(far.band == near.band) << "the dashes on the page moved";
    }
}

TEST(AFPDashedLines, GoOnFromWhereTheSideBeforeEndedWhicheverWayTheyRun) {
    // A box from (100, 400) to (400, 600) points; on the page its inside runs from 108 to 392 across and from 200 to
    // 384 down.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"rectangle", "100 400 300 200 re"},
        {"drawn the other way round", "100 400 m 100 600 l 400 600 l 400 400 l h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Converter converter;
        const std::string content = std::string("0.75 w [3 2.25] 0 d ") + c.path + " S";
        ASSERT_EQ(converter.convert(letterPDF(content), {"-AFP"}, "box.pdf").status, 0);
        Converter reader;
        ASSERT_EQ(reader.run({"-PDF", converter.onlyOutput()}).status, 0);
        const GreyPage page = greyPdfPageOf(reader.onlyOutput());
        long inside = 0, onTop = 0, onBottom = 0, onLeft = 0, onRight = 0;
        for (int x = 108; x < 392; ++x) {
            for (int y = 200; y < 384; ++y) inside += page.isInk(x, y) ? 1 : 0;
            onTop += page.isInk(x, 192) || page.isInk(x, 191) ? 1 : 0;
            onBottom += page.isInk(x, 392) || page.isInk(x, 391) ? 1 : 0;
        }
        for (int y = 200; y < 384; ++y) {
            onLeft += page.isInk(100, y) || page.isInk(99, y) ? 1 : 0;
            onRight += page.isInk(400, y) || page.isInk(399, y) ? 1 : 0;
        }
        EXPECT_EQ(inside, 0) << "a line runs across the box";
        EXPECT_GT(onTop, 100);
        EXPECT_GT(onBottom, 100);
        EXPECT_GT(onLeft, 60);
        EXPECT_GT(onRight, 60);
    }
}

/// "ABBA" at 24 points in a Type 3 font of two 10 x 12 bitmap glyphs, named as the fonts whose text stays text.
std::string bitmapType3PDF() {
    const auto glyph = [](const std::string& rows) {
        return "10 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm BI /IM true /W 10 /H 12 /BPC 1 ID " + rows + " EI Q";
    };
    std::string a, b;
    for (int row = 0; row < 12; ++row) {
        a += row < 6 ? std::string("\xFF\xC0", 2) : std::string("\x00\x3F", 2);
        b += std::string("\x00\x3F", 2);
    }
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /T3 5 0 R >> "
        ">> >>");
    pdf.addStream("", "BT /T3 1 Tf 72 700 Td (ABBA) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /Name /C0TEST3A_T1TEST3A /BaseFont /C0TEST3A_T1TEST3A /FontBBox [0 0 10 12] "
        "/FontMatrix [2.4 0 0 2.4 0 0] /CharProcs << /A 6 0 R /B 7 0 R >> /Encoding << /Type /Encoding /Differences "
        "[65 /A /B] >> /FirstChar 65 /LastChar 66 /Widths [10 10] >>");
    pdf.addStream("", glyph(a));
    pdf.addStream("", glyph(b));
    return pdf.text();
}

TEST_F(AFPRoundTrip, KeepsTheTextOfABitmapType3FontInItsPlaceAndSize) {
    const std::string input = bitmapType3PDF();
    toAFP(input);
    const std::vector<std::string> pages = backToPDF();
    ASSERT_EQ(pages.size(), 1u);

    const std::string original = converter.dir.write("original.pdf", input);
    const auto expected = boxedWords(original);
    const auto read = boxedWords(pdf);
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].first, "ABBA");
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(read[0].second[i], expected[0].second[i], 0.5) << i;
}

constexpr int kPagesBeyondTheOutputBuffer = 300;

TEST_F(AFPRoundTrip, AFullDiskFailsTheRunInEveryModeAndLeavesNoResourceFile) {
    // A short output fails only when the file is finished; a long one already while its pages are written.
    for (const int pageCount : {3, kPagesBeyondTheOutputBuffer}) {
        const std::string input = converter.dir.write("input.afp", resourceInput(pageCount));
        for (const char* mode : {"-ALL", "-DOC", "-DOC_COLD"}) {
            SCOPED_TRACE(testing::Message() << pageCount << " pages, " << mode);
            const std::string command = programPath("skarvel") + " -op:" + converter.dir / "out" +
                                        " -lp:" + converter.dir / "log" + " -AFP -so " + mode + " " + input +
                                        " >/dev/full";
            const ProcessResult result = run({"sh", "-c", command});
            EXPECT_NE(result.status, 0);
            EXPECT_THAT(result.err, HasSubstr("No space left on device"));
            EXPECT_THAT(converter.outputs(), IsEmpty());
        }
    }
}

TEST_F(AFPRoundTrip, APrintFileThatCannotBeFinishedIsRemovedWithItsResourceFile) {
    // A file size limit makes every write beyond it fail, as a full disk would; the signal is ignored to see that.
    const std::string input = converter.dir.write("input.afp", resourceInput(kPagesBeyondTheOutputBuffer));
    const std::string command = "trap '' XFSZ; ulimit -f 4; " + programPath("skarvel") +
                                " -op:" + converter.dir / "out" + " -lp:" + converter.dir / "log" + " -AFP -DOC " +
                                input;
    const ProcessResult result = run({"sh", "-c", command});
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(result.err, HasSubstr("File too large"));
    EXPECT_THAT(converter.outputs(), IsEmpty());
}

}  // namespace

namespace {

/// What a PDF shows of each page: its text, and the width in pels of each image on it.
struct ShownPage {
    std::string text;
    std::vector<int> imageWidths;
};

std::vector<ShownPage> shownIn(const std::string& pdf) {
    std::vector<ShownPage> pages;
    std::string text = outputOf({"pdftotext", pdf, "-"});
    for (size_t end; (end = text.find('\f')) != std::string::npos; text.erase(0, end + 1)) {
        pages.push_back({text.substr(0, end), {}});
    }
    // Below two heading lines, one image a line: page, number, type, width, ...
    std::istringstream list(outputOf({"pdfimages", "-list", pdf}));
    std::string line;
    for (int heading = 0; heading < 2; ++heading) std::getline(list, line);
    while (std::getline(list, line)) {
        std::istringstream columns(line);
        size_t page = 0;
        int width = 0;
        std::string number, type;
        columns >> page >> number >> type >> width;
        if (page >= 1 && page <= pages.size()) pages[page - 1].imageWidths.push_back(width);
    }
    return pages;
}

}  // namespace

TEST(AFPInput, TwoResourcesOfOneNameInOneInputShowAlikeInEveryOutput) {
    // Each document brings an overlay and a page segment of the same names as the other's, with other content.
    // The registry keeps the first of a name for the whole input; no output may show the second in its place.
    const std::string includes = field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0)) +
                                 field(FieldId::IncludePageSegment, name("S1") + u24(480) + u24(960));
    const auto documentWith = [&](const std::string& word, int pels, bool groupInside) {
        const std::string group = resourceGroup(overlay("O1", text("OVERLAY" + word, 240, 480)) +
                                                enclosed(FieldId::BeginPageSegment, "S1", imSquare(pels)));
        const std::string pages = page("P" + word, text("PAGE" + word) + includes);
        return groupInside ? document(group + pages) : group + document(pages);
    };
    const auto expectFirstResources = [](const std::vector<ShownPage>& pages) {
        ASSERT_EQ(pages.size(), 2u);
        for (const ShownPage& shown : pages) {
            EXPECT_THAT(shown.text, HasSubstr("OVERLAYONE"));
            EXPECT_THAT(shown.text, Not(HasSubstr("OVERLAYTWO")));
            EXPECT_EQ(shown.imageWidths, std::vector<int>{32});
        }
        EXPECT_THAT(pages[1].text, HasSubstr("PAGETWO"));
    };

    for (const bool groupInside : {false, true}) {
        SCOPED_TRACE(groupInside ? "a group in each document" : "a group before each document");
        const std::string input = documentWith("ONE", 32, groupInside) + documentWith("TWO", 64, groupInside);

        Converter toPDF;
        ASSERT_EQ(toPDF.convert(input, {"-PDF"}).status, 0);
        expectFirstResources(shownIn(toPDF.onlyOutput()));

        Converter toASCII;
        ASSERT_EQ(toASCII.convert(input, {"-ASCII"}).status, 0);
        const std::string ascii = readFile(toASCII.onlyOutput());
        EXPECT_EQ(occurrences(ascii, "OVERLAYONE"), 2u) << ascii;
        EXPECT_EQ(occurrences(ascii, "OVERLAYTWO"), 0u) << ascii;

        Converter toAFP;
        ASSERT_EQ(toAFP.convert(input, {"-AFP"}).status, 0);
        Converter reader;
        const ProcessResult back =
            reader.run({"-PDF", toAFP.outputPath("input.afp"), "-rf:" + toAFP.outputPath("input.rgp")});
        ASSERT_EQ(back.status, 0) << back.err;
        expectFirstResources(shownIn(reader.onlyOutput()));
    }
}

namespace {

using namespace test;
using namespace test::afp;

/// A Map Coded Font field of one group for each of the fonts, numbered from 1: a character set and a code page.
std::string mappedFonts(const std::vector<std::pair<std::string, std::string>>& fonts) {
    std::string fields;
    for (size_t i = 0; i < fonts.size(); ++i) {
        const std::string group = qualifiedName(0x86, fonts[i].first) + qualifiedName(0x85, fonts[i].second) +
                                  triplet(TripletId::ResourceLocalId, u8(0x05) + u8(i + 1));
        fields += u16(group.size() + 2) + group;
    }
    return field(FieldId::MapCodedFont, fields);
}

/// A text object with one run in the font of that local id, of EBCDIC bytes as they stand.
std::string textIn(int localId, std::string_view bytes, int x, int y) {
    const std::string sequences = hex("2BD3 03F1") + u8(localId) + hex("04C7") + u16(x) + hex("04D3") + u16(y) +
                                  u8(bytes.size() + 2) + hex("DA") + std::string(bytes);
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

/// A code page of its own: the space at X'40' and a bullet at X'B0'.
std::string bulletCodePage(std::string_view pageName) {
    const std::string descriptor =
        ebcdic(std::string(32, ' ')) + u16(8) + u32(2) + u16(0xFFFF) + u16(0xFFFF) + u16(0x6100);
    const std::string control = name("SP010000") + u8(0) + u8(0x0A) + u8(0) + u8(0x40) + u8(0x80);
    const std::string index = name("SP010000") + u8(0) + u8(0x40) + name("SM570000") + u8(0) + u8(0xB0);
    return enclosed(FieldId::BeginCodePage, pageName,
                    field(FieldId::CodePageDescriptor, descriptor) + field(FieldId::CodePageControl, control) +
                        field(FieldId::CodePageIndex, index));
}

/// Which pixels of the top left of the first page are ink, at the 240 pels to the inch of the fonts.
std::string inkOf(const std::string& pdf) {
    const GreyPage page(outputOf(
        {"pdftoppm", "-r", "240", "-gray", "-f", "1", "-l", "1", "-x", "0", "-y", "0", "-W", "400", "-H", "400", pdf}));
    std::string ink;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) ink += page.isInk(x, y) ? '#' : '.';
    }
    return ink;
}

TEST_F(AFPRoundTrip, WritesACharacterSetInEachCodePageThatAPageMapsItWith) {
    // The letters are in code page 1140, the bullet in a code page of the input's own.
    const std::vector<FontCharacter> glyphs = {{"LA020000", 12, {".#.", "###", "#.#"}},
                                               {"LB020000", 12, {"##.", "###", "##."}},
                                               {"SM570000", 12, {"##", "##"}},
                                               {"SP010000", 12, {"."}}};
    const std::string fonts = mappedFonts({{"C0AAAB00", "T1001140"}, {"C0AAAB00", "T1AAAAAA"}});
    const std::string input =
        resourceGroup(bulletCodePage("T1AAAAAA") + AfpFontBuilder::raster("C0AAAB00", glyphs).build()) +
        document(enclosed(FieldId::BeginPage, "P1",
                          environment(pageDescriptor() + fonts) + textIn(1, ebcdic("ABBA"), 100, 100) +
                              textIn(2, "\xB0", 100, 200) + textIn(1, ebcdic("BAAB"), 100, 300)));
    Converter direct;
    ASSERT_EQ(direct.convert(input, {"-PDF"}).status, 0);
    const std::string expected = inkOf(direct.onlyOutput());
    ASSERT_GT(std::ranges::count(expected, '#'), 8 * 5);

    const auto fields = toAFP(input);
    ASSERT_EQ(dataOf(fields, FieldId::MapCodedFont).size(), 1u);
    EXPECT_EQ(occurrences(dataOf(fields, FieldId::MapCodedFont)[0], ebcdic("C0AAAB00")), 2u);
    backToPDF();
    const std::string read = inkOf(pdf);
    EXPECT_TRUE(read == expected) << std::ranges::count(read, '#') << " pixels of ink, not "
                                  << std::ranges::count(expected, '#');
}

/// A Map Coded Font group of a font at a size, in tenths of a point: a coded font, or a character set in code page
/// 1140.
std::string sizedGroup(int localId, std::string_view fontName, int decipoints) {
    const std::string names = fontName.starts_with('X')
                                  ? qualifiedName(0x8E, fontName)
                                  : qualifiedName(0x86, fontName) + qualifiedName(0x85, "T1001140");
    // In twentieths of a point.
    const std::string descriptor =
        triplet(TripletId::FontDescriptorSpecification,
                u8(5) + u8(5) + u16(decipoints * 2) + u16(0) + u8(0) + std::string(10, '\0') + u8(1));
    const std::string group = names + descriptor + triplet(TripletId::ResourceLocalId, u8(0x05) + u8(localId));
    return u16(group.size() + 2) + group;
}

/// A coded font of one character set in code page 1140.
std::string codedFont(std::string_view fontName, std::string_view characterSet) {
    const std::string group = name(characterSet) + name("T1001140") + u16(0) + u16(0) + u8(0) + hex("000000") + u8(0);
    return field(FieldId::BeginCodedFont, name(fontName)) + field(FieldId::CodedFontControl, hex("1C 00")) +
           field(FieldId::CodedFontIndex, group) + field(FieldId::EndCodedFont, name(fontName));
}

/// An outline character set of the letters of "Statement Balance", drawn by a Type 1 program of the system.
std::string outlineCharacterSet(std::string_view setName) {
    const std::vector<FontCharacter> letters = {
        {.gcgid = "LS020000", .increment = 667, .psName = "S"},
        {.gcgid = "LT010000", .increment = 278, .psName = "t"},
        {.gcgid = "LA010000", .increment = 556, .psName = "a"},
        {.gcgid = "LE010000", .increment = 556, .psName = "e"},
        {.gcgid = "LM010000", .increment = 833, .psName = "m"},
        {.gcgid = "LN010000", .increment = 556, .psName = "n"},
        {.gcgid = "LB020000", .increment = 667, .psName = "B"},
        {.gcgid = "LL010000", .increment = 222, .psName = "l"},
        {.gcgid = "LC010000", .increment = 500, .psName = "c"},
        {.gcgid = "SP010000", .increment = 278, .psName = "space"},
    };
    return AfpFontBuilder::type1(std::string(setName), letters,
                                 readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"))
        .build();
}

/// The height of each word of a PDF, as pdftotext finds it.
std::vector<std::pair<std::string, double>> wordHeights(const std::string& pdf) {
    std::vector<std::pair<std::string, double>> heights;
    for (const auto& [word, box] : boxedWords(pdf)) heights.emplace_back(word, box[3] - box[1]);
    return heights;
}

TEST_F(AFPRoundTrip, KeepsTheSizesOfOutlineFonts) {
    const std::string content = textIn(1, ebcdic("Statement"), 100, 200) + textIn(2, ebcdic("Balance"), 100, 400);
    const auto pageIn = [&](std::string_view title, std::string_view body) {
        return document(
            enclosed(FieldId::BeginPage, "P1",
                     environment(pageDescriptor() +
                                 field(FieldId::MapCodedFont, sizedGroup(1, title, 240) + sizedGroup(2, body, 60))) +
                         content));
    };
    const std::string characterSets = outlineCharacterSet("CZH20000") + outlineCharacterSet("CZN20000");
    // Fonts that the printer holds are found nowhere here, and their stand-ins give the run the status 2.
    const struct {
        const char* what;
        std::string input;
        int status;
    } cases[] = {
        {"coded fonts",
         resourceGroup(characterSets + codedFont("X0TITLE0", "CZH20000") + codedFont("X0BODY00", "CZN20000")) +
             pageIn("X0TITLE0", "X0BODY00"),
         0},
        {"character sets", resourceGroup(characterSets) + pageIn("CZH20000", "CZN20000"), 0},
        {"printer fonts", pageIn("X0TITLE0", "X0BODY00"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Converter direct;
        ASSERT_EQ(direct.convert(c.input, {"-PDF"}).status, c.status);
        const auto expected = wordHeights(direct.onlyOutput());
        ASSERT_EQ(expected.size(), 2u);
        EXPECT_GT(expected[0].second, 3 * expected[1].second);
        Converter converter, reader;
        ASSERT_EQ(converter.convert(c.input, {"-AFP"}).status, c.status);
        std::vector<std::string> options = {"-PDF", converter.outputPath("input.afp")};
        if (std::filesystem::exists(converter.outputPath("input.rgp")))
            options.push_back("-rf:" + converter.outputPath("input.rgp"));
        ASSERT_EQ(reader.run(options).status, c.status);
        const auto read = wordHeights(reader.onlyOutput());
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].first, expected[i].first);
            EXPECT_NEAR(read[i].second, expected[i].second, 0.5) << read[i].first;
        }
    }
}

/// A page of one Russian word, "Москва", as office suites write it: a TrueType subset of codes 1 to 6 with a ToUnicode
/// map.
std::string russianPDF() {
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td <010203040506> Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /TrueType /BaseFont /BAAAAA+LiberationSans /FirstChar 1 /LastChar 6 /Widths [833 556 "
        "500 500 500 556] /FontDescriptor 6 0 R /ToUnicode 8 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /BAAAAA+LiberationSans /Flags 4 /FontBBox [-200 -200 1000 900] "
        "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>");
    const std::string program = readFile("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    pdf.addStream("/Length1 " + std::to_string(program.size()), program);
    pdf.addStream("",
                  "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
                  "/Ordering (UCS) /Supplement 0 >> def /CMapName /Cyrillic def 1 begincodespacerange <00> <FF> "
                  "endcodespacerange 6 beginbfchar <01> <041C> <02> <043E> <03> <0441> <04> <043A> <05> <0432> <06> "
                  "<0430> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
    return pdf.text();
}

TEST(SingleByteOutputs, NameAndCountTheLettersOfAPageWhoseTextTheyCannotCode) {
    const std::string input = russianPDF();
    Converter pdf;
    ASSERT_EQ(pdf.convert(input, {"-PDF"}, "russian.pdf").status, 0);
    ASSERT_THAT(outputOf({"pdftotext", pdf.onlyOutput(), "-"}), HasSubstr("Москва"));
    for (const char* format : {"-AFP", "-ASCII"}) {
        SCOPED_TRACE(format);
        Converter converter;
        const ProcessResult result = converter.convert(input, {format}, "russian.pdf");
        EXPECT_EQ(result.status, 2) << result.err;
        for (const char* letter : {"041C", "043E", "0441", "043A", "0432", "0430"}) {
            EXPECT_EQ(occurrences(result.err, "Warning! The code page has no character U+" + std::string(letter)), 1u)
                << result.err;
        }
    }
}

/// A statement line of Helvetica with a minus sign, a typographic apostrophe, an en dash and an em dash by their glyph
/// names.
std::string amountsPDF() {
    PdfText pdf = PdfText::letterPage(
        "/Font << /F1 5 0 R >>", "BT /F1 12 Tf 72 700 Td (Balance \200 12.50, don\201t pay 1\2025 May \203 net) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /BaseEncoding "
        "/WinAnsiEncoding /Differences [128 /minus /quoteright /endash /emdash] >> >>");
    return pdf.text();
}

// Code page 1141 of AFP output lacks all four, Windows-1252 of ASCII output the minus sign: each is written as its
// plain form, so the amount keeps its sign and the words their letters. Each output tells each character that its code
// page lacks and what it printed instead; since nothing is left out, the run still ends 0.
TEST(SingleByteOutputs, WriteThePlainFormOfADashMinusOrQuoteThatTheirCodePageLacks) {
    const struct {
        const char* format;
        const char* line;
        int status;
        std::vector<const char*> told;
    } cases[] = {{"-AFP", "Balance - 12.50, don't pay 1-5 May - net", 0, {"2212", "2019", "2013", "2014"}},
                 {"-ASCII",
                  "Balance - 12.50, don\x92t pay 1\x96"
                  "5 May \x97 net",
                  0,
                  {"2212"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Converter converter, reader;
        const ProcessResult result = converter.convert(amountsPDF(), {c.format}, "amounts.pdf");
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(occurrences(result.err, "Warning! The code page has no character"), c.told.size()) << result.err;
        for (const char* character : c.told) {
            EXPECT_THAT(result.err, HasSubstr("Warning! The code page has no character U+" + std::string(character) +
                                              "; it is printed as U+002"));
        }
        std::string text = readFile(converter.onlyOutput());
        if (std::string_view(c.format) == "-AFP") {
            ASSERT_EQ(reader.run({"-PDF", converter.onlyOutput()}).status, 0);
            text = outputOf({"pdftotext", reader.onlyOutput(), "-"});
        }
        EXPECT_THAT(text, HasSubstr(c.line));
    }
}

}  // namespace

namespace {

using namespace test;

/// The descriptor of a DejaVu face and its whole TrueType program from the system's fonts, as the next two objects.
void embedDejaVu(PdfText& pdf, const std::string& name, const char* bbox, const char* file) {
    pdf.add("<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" + bbox +
            "] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 " +
            std::to_string(pdf.next() + 1) + " 0 R >>");
    const std::string program = readFile(std::string("/usr/share/fonts/truetype/dejavu/") + file);
    pdf.addStream("/Length1 " + std::to_string(program.size()), program);
}

/// "the quick brown fox" at 10 points in DejaVu Sans, which AFP output writes in the Helvetica of its settings: as one
/// string, or character by character as some producers place them.
std::string dejaVuLine(bool byCharacter) {
    const std::map<char, int> widths = {{'b', 635}, {'c', 550}, {'e', 615}, {'f', 352}, {'h', 634}, {'i', 278},
                                        {'k', 579}, {'n', 634}, {'o', 612}, {'q', 635}, {'r', 411}, {'t', 392},
                                        {'u', 634}, {'w', 818}, {'x', 592}, {' ', 318}};
    const std::string line = "the quick brown fox";
    std::string content = "BT /F1 10 Tf 72 700 Td (" + line + ") Tj ET";
    if (byCharacter) {
        content.clear();
        double x = 72;
        for (const char c : line) {
            content += "BT /F1 10 Tf " + std::to_string(x) + " 700 Td (" + c + ") Tj ET\n";
            x += widths.at(c) / 100.0;
        }
    }
    std::string widthArray;
    for (int code = 32; code < 128; ++code) {
        const auto known = widths.find(static_cast<char>(code));
        widthArray += std::to_string(known == widths.end() ? 600 : known->second) + " ";
    }
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 127 /Widths [" +
            widthArray + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    embedDejaVu(pdf, "DejaVuSans", "-1021 -463 1793 1232", "DejaVuSans.ttf");
    return pdf.text();
}

TEST_F(AFPRoundTrip, KeepsTheCharactersOfAWordTogetherWhereAnotherFaceDrawsThem) {
    for (const bool byCharacter : {false, true}) {
        SCOPED_TRACE(byCharacter ? "by character" : "one string");
        keepsEachWordInItsPlace(dejaVuLine(byCharacter), 4);
    }
}

}  // namespace

namespace {

using namespace test;

/// The advances of a Type 1 face's codes, in thousandths of the em, from its AFM file.
std::map<char, int> afmAdvances(const std::string& afm) {
    std::map<char, int> widths;
    for (size_t at = afm.find("\nC "); at != std::string::npos; at = afm.find("\nC ", at + 1)) {
        const int code = std::atoi(afm.c_str() + at + 3);
        const size_t wx = afm.find("WX ", at);
        if (code >= 32 && code <= 126 && wx != std::string::npos)
            widths[static_cast<char>(code)] = std::atoi(afm.c_str() + wx + 3);
    }
    return widths;
}

/// Two lines at 10 points in a Times face that the PDF embeds as Type 1 under a name that the font mapping does not
/// know, so that AFP output writes them in Helvetica, which is wider: words that a TJ array keeps apart by a quarter of
/// an em, as pdfTeX does, and words whose letters each stand at a place of their own, a quarter of an em apart.
std::string timesLines() {
    const std::map<char, int> widths = afmAdvances(readFile(programPath("extfont/NimbusRoman-Regular.afm")));
    std::string placed;
    double x = 72;
    for (const char c : std::string("pay the amount due")) {
        if (c == ' ') {
            x += 2.5;
            continue;
        }
        placed += "BT /F1 10 Tf " + std::to_string(x) + " 680 Td (" + c + ") Tj ET\n";
        x += widths.at(c) / 100.0;
    }
    std::string widthArray;
    for (int code = 32; code < 127; ++code) widthArray += std::to_string(widths.at(static_cast<char>(code))) + " ";
    PdfText pdf =
        PdfText::letterPage("/Font << /F1 5 0 R >>",
                            "BT /F1 10 Tf 72 700 Td [(Release)-250(Notes)-250(for)-250(dblatex)] TJ ET\n" + placed);
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRomNo9L-Regu /FirstChar 32 /LastChar 126 /Widths [" +
        widthArray + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRomNo9L-Regu /Flags 34 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile 7 0 R >>");
    pdf.add(type1Stream(readFile(programPath("extfont/NimbusRoman-Regular.t1"))));
    return pdf.text();
}

TEST_F(AFPRoundTrip, KeepsWordsApartThatAKerningOrAMoveSetsApartWhereAWiderFaceDrawsThem) {
    keepsEachWordInItsPlace(timesLines(), 8);
}

// A TJ array parts words by a quarter of an em after a letter that the input's face sets far narrower than the
// Helvetica of AFP output, as an italic "é" is: the printer's pen would run on past the gap, and readers of the print
// file would take "CaféZürich" for one word.
TEST_F(AFPRoundTrip, KeepsAWordGapThatTheWiderFaceOfALetterBeforeItWouldClose) {
    std::map<char, int> widths = afmAdvances(readFile(programPath("extfont/NimbusRoman-Regular.afm")));
    std::string widthArray;
    for (int code = 32; code < 256; ++code) {
        const auto found = widths.find(static_cast<char>(code));
        widthArray += std::to_string(code == 0xE9 ? 300 : found != widths.end() ? found->second : 500) + " ";
    }
    PdfText pdf = PdfText::letterPage(
        "/Font << /F1 5 0 R >>",
        "BT /F1 10 Tf 72 700 Td [(Card)-250(payment)-250(Caf\\351)-250(Z\\374rich)-250(office)] TJ ET\n");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRomNo9L-Regu /FirstChar 32 /LastChar 255 /Widths [" +
        widthArray + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRomNo9L-Regu /Flags 34 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile 7 0 R >>");
    pdf.add(type1Stream(readFile(programPath("extfont/NimbusRoman-Regular.t1"))));
    const std::string original = converter.dir.write("cafe.pdf", pdf.text());
    const std::vector<std::string> words{"Café", "Card", "Zürich", "office", "payment"};
    ASSERT_EQ(sortedWordsOf(outputOf({"pdftotext", "-enc", "UTF-8", original, "-"})), words);

    Converter writer;
    ASSERT_EQ(writer.run({"-AFP", original}).status, 0);
    ASSERT_EQ(reader.run({"-PDF", writer.outputPath("cafe.afp")}).status, 0);
    EXPECT_EQ(sortedWordsOf(outputOf({"pdftotext", "-enc", "UTF-8", reader.outputPath("cafe.pdf"), "-"})), words);
}

}  // namespace

namespace {

using namespace test;

/// Words of a monospaced face of `width` thousandths of the em that the PDF embeds as two subsets, as a producer does
/// that starts a new subset when the first is full: the first string in one, the second in the other, then the third
/// in the first again. AFP output writes both subsets in the Helvetica of its settings, which is narrower.
std::string wordsOfTwoSubsets(int width, std::string_view first, std::string_view second, std::string_view third) {
    std::string widthArray;
    for (int code = 32; code < 127; ++code) widthArray += std::to_string(width) + " ";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R /F2 6 0 R >>",
                                      "BT /F1 10 Tf 72 700 Td (" + std::string(first) + ") Tj /F2 10 Tf (" +
                                          std::string(second) + ") Tj /F1 10 Tf (" + std::string(third) + ") Tj ET");
    for (const char* subset : {"ABCDEF", "GHIJKL"}) {
        pdf.add(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + subset +
                "+QuillMono-Regular /FirstChar 32 /LastChar 126 /Widths [" + widthArray +
                "] /Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>");
    }
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+QuillMono-Regular /Flags 34 /FontBBox [-12 -237 650 811] "
        "/ItalicAngle 0 /Ascent 625 /Descent -157 /CapHeight 563 /StemV 41 /FontFile 8 0 R >>");
    pdf.add(type1Stream(readFile(programPath("extfont/NimbusMonoPS-Regular.t1"))));
    return pdf.text();
}

// The letters of a word go on where the output face left the word before them, so that no gap parts it: after a
// change of subset, and after narrow letters, where a wide one such as "m" runs past its own end all the same.
TEST(AFPOutputOfNarrowerFaces, KeepsEachWordWhole) {
    const struct {
        const char* name;
        int width;
        const char* first;
        const char* second;
        const char* third;
        std::vector<std::string> words;
    } cases[] = {
        {"a change of subset", 600, "Zi", "ppers", " close", {"Zippers", "close"}},
        {"a wide letter after narrow ones",
         500,
         "What would Jim",
         " Rimmer",
         " think",
         {"Jim", "Rimmer", "What", "think", "would"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Converter writer, reader;
        ASSERT_EQ(writer.convert(wordsOfTwoSubsets(c.width, c.first, c.second, c.third), {"-AFP"}, "line.pdf").status,
                  0);
        ASSERT_EQ(reader.run({"-PDF", writer.outputPath("line.afp")}).status, 0);
        EXPECT_EQ(sortedWordsOf(outputOf({"pdftotext", reader.outputPath("line.pdf"), "-"})), c.words);
    }
}

}  // namespace

namespace {

using namespace test;

/// "Office affairs file flows" at 10 points in DejaVu Serif as browsers embed it: a CID TrueType font of two-byte codes
/// whose ligatures ff, fi and fl have codes of their own beyond 0xFF and Unicode's ligature characters in the
/// ToUnicode map. AFP output writes it in the narrower Helvetica of its settings: as one string, or glyph by glyph, as
/// browsers place them.
/// A glyph of the line, and how far a kerning sets it back, in thousandths of the em.
struct SerifGlyph {
    std::string glyph;
    int kern = 0;
};

std::string serifLigatureLine(bool byGlyph,
                              const std::vector<SerifGlyph>& glyphs = {
                                  {"O"}, {"ff"}, {"i"},  {"c"}, {"e"}, {" "}, {"a"},  {"ff"}, {"a"}, {"i"}, {"r"},
                                  {"s"}, {" "},  {"fi"}, {"l"}, {"e"}, {" "}, {"fl"}, {"o"},  {"w"}, {"s"}}) {
    const std::map<std::string, int> advances = {
        {"O", 787}, {"a", 596}, {"c", 560}, {"e", 592},  {"i", 320}, {"l", 320},  {"o", 602},  {"r", 478},
        {"s", 513}, {"w", 856}, {" ", 318}, {"M", 1024}, {".", 318}, {"ff", 710}, {"fi", 640}, {"fl", 640}};
    const std::map<std::string, int> ligatureCodes = {{"ff", 0x0CF2}, {"fi", 0x0CF3}, {"fl", 0x0CF4}};
    const auto codeOf = [&](const std::string& glyph) {
        const auto ligature = ligatureCodes.find(glyph);
        return ligature != ligatureCodes.end() ? ligature->second : static_cast<unsigned char>(glyph[0]);
    };
    const auto hex = [](int code) {
        char text[5];
        std::snprintf(text, sizeof text, "%04X", code);
        return std::string(text);
    };
    std::string content, string;
    double x = 72;
    for (const auto& [glyph, kern] : glyphs) {
        x -= kern / 100.0;
        content += "BT /F1 10 Tf " + std::to_string(x) + " 700 Td <" + hex(codeOf(glyph)) + "> Tj ET\n";
        string += (kern ? "> " + std::to_string(kern) + " <" : "") + hex(codeOf(glyph));
        x += advances.at(glyph) / 100.0;
    }
    if (!byGlyph) content = "BT /F1 10 Tf 72 700 Td [<" + string + ">] TJ ET";
    std::string widths;
    for (const auto& [glyph, advance] : advances)
        widths += std::to_string(codeOf(glyph)) + " [" + std::to_string(advance) + "] ";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /BAAAAA+DejaVuSerif /Encoding /Identity-H /DescendantFonts [6 0 R] "
        "/ToUnicode 7 0 R >>");
    pdf.add(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /BAAAAA+DejaVuSerif /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity /DW 0 /W [" +
        widths + "] /FontDescriptor 8 0 R >>");
    pdf.addStream("",
                  "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Serif def /CMapType 2 def\n"
                  "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                  "2 beginbfrange <0020> <007A> <0020> <0CF2> <0CF4> <FB00> endbfrange\n"
                  "endcmap CMapName currentdict /CMap defineresource pop end end");
    embedDejaVu(pdf, "BAAAAA+DejaVuSerif", "-770 -347 2105 1109", "DejaVuSerif.ttf");
    return pdf.text();
}

// A ligature of a two-byte font is measured by its own code, so that its letters fill its advance and the word goes on
// in the same text after it.
TEST(AFPOutputOfLigatures, KeepsTheWordsOfATwoByteFontWhole) {
    for (const bool byGlyph : {false, true}) {
        SCOPED_TRACE(byGlyph ? "glyph by glyph" : "one string");
        Converter writer, reader;
        ASSERT_EQ(writer.convert(serifLigatureLine(byGlyph), {"-AFP"}, "line.pdf").status, 0);
        ASSERT_EQ(reader.run({"-PDF", writer.outputPath("line.afp")}).status, 0);
        EXPECT_EQ(sortedWordsOf(outputOf({"pdftotext", reader.outputPath("line.pdf"), "-"})),
                  (std::vector<std::string>{"Office", "affairs", "file", "flows"}));
    }
}

// Browsers set "r." closer by a kerning of the pair. Where the narrower output face has left the pen short of the
// full stop all the same, the stop goes on the word: at its own place it would stand off from it by what the letters
// before it lost.
TEST(AFPOutputOfKerning, KeepsACharacterThatAKerningSetsBackOnItsWord) {
    for (const bool byGlyph : {false, true}) {
        SCOPED_TRACE(byGlyph ? "glyph by glyph" : "one string");
        Converter writer, reader;
        const std::string line =
            serifLigatureLine(byGlyph, {{"M"}, {"r"}, {".", 110}, {" "}, {"O"}, {"ff"}, {"i"}, {"c"}, {"e"}});
        ASSERT_EQ(writer.convert(line, {"-AFP"}, "line.pdf").status, 0);
        ASSERT_EQ(reader.run({"-PDF", writer.outputPath("line.afp")}).status, 0);
        EXPECT_EQ(sortedWordsOf(outputOf({"pdftotext", reader.outputPath("line.pdf"), "-"})),
                  (std::vector<std::string>{"Mr.", "Office"}));
    }
}

}  // namespace
