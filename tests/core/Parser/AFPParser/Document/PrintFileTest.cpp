// Whole print files through the program: what wraps the documents and what a file declares of itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/Road.h"

namespace {

using namespace test;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

std::string interchangeSet(std::string_view typeAndId) {
    return triplet(TripletId::InterchangeSet, hex(typeAndId));
}

TEST(PrintFile, ReadsTheDocumentsOfAPrintFileThatDeclaresInterchangeSetThree) {
    const std::string document = enclosed(FieldId::BeginDocument, "DOC", afp::page("P1", afp::text("Dear customer")),
                                          u16(0) + interchangeSet("01 0D00"));
    const std::string printFile =
        enclosed(FieldId::BeginPrintFile, "PF", afp::resourceGroup("") + document, interchangeSet("01 0D00"));

    Converter converter;
    const ProcessResult result = converter.convert(printFile, {"-ASCII"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(result.out + result.err,
                AllOf(Not(HasSubstr("E067")), Not(HasSubstr("W060")), Not(HasSubstr("Unexpected"))));
    EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
}

// A resource environment group names the resources of the pages after it, for a printer to load ahead; it said
// "W060: Invalid SFI" of its begin field, its preprocess field and its end. One without its end loses no page.
TEST(PrintFile, ReadsAResourceEnvironmentGroupQuietly) {
    const std::string members = field(FieldId::MapPageOverlay, u16(0)) + field(0xD3ADC3, u16(0));
    const struct {
        const char* what;
        std::string group;
        bool warns;
    } cases[] = {
        {"whole", field(0xD3A8D9, name("RES1")) + members + field(0xD3A9D9, name("RES1")), false},
        {"without its end", field(0xD3A8D9, name("RES1")) + members, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Converter converter;
        const ProcessResult result =
            converter.convert(afp::document(c.group + afp::page("P1", afp::text("Dear customer"))), {"-ASCII"});
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("W060")));
        EXPECT_EQ((result.out + result.err).find("Unexpected") != std::string::npos, c.warns)
            << result.out << result.err;
        EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
    }
}

TEST(PrintFile, AnInputWithoutPagesIsAFailureThatSaysSo) {
    const std::string overlay = afp::overlay("O1", afp::text("Overlay"));
    const std::string resource =
        enclosed(FieldId::BeginResource, "O1", overlay,
                 u16(0) + triplet(TripletId::ResourceObjectType, hex("FC") + std::string(7, '\0')));
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        {"a document without pages", afp::document("")},
        {"a resource group with an overlay", afp::resourceGroup(resource)},
        {"a resource group with a bare overlay", afp::resourceGroup(overlay)},
        {"a print file of an empty document",
         enclosed(FieldId::BeginPrintFile, "PF", afp::resourceGroup(resource) + afp::document(""))},
    };
    for (const auto& [what, input] : cases) {
        SCOPED_TRACE(what);
        for (const char* format : {"-ASCII", "-PDF", "-AFP"}) {
            Converter converter;
            const ProcessResult result = converter.convert(input, {format});
            EXPECT_EQ(result.status, 256 - 10) << format;
            EXPECT_THAT(result.out + result.err, HasSubstr("E010: Valid spool beginning not found")) << format;
            EXPECT_THAT(converter.outputs(), testing::IsEmpty()) << format;
        }
    }
}

TEST(PrintFile, ARecordThatIsNoStructuredFieldIsAnErrorOfTheInputInsideAResourceToo) {
    // A carriage return must be followed by a line feed before the next record.
    const std::string broken = hex("0D 41");
    const std::string overlay = afp::overlay("O1", broken + afp::text("Overlay"));
    const std::string resource =
        enclosed(FieldId::BeginResource, "O1", overlay,
                 u16(0) + triplet(TripletId::ResourceObjectType, hex("FC") + std::string(7, '\0')));
    const std::string page = afp::page(
        "P1", afp::text("Dear customer") + field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0)));
    const std::string codePage =
        enclosed(FieldId::BeginResource, "T1V10500",
                 enclosed(FieldId::BeginCodePage, "T1V10500",
                          broken + field(FieldId::CodePageIndex, name("LA020000") + u8(0) + u8(0xC1))),
                 u16(0) + triplet(TripletId::ResourceObjectType, hex("41") + std::string(7, '\0')));
    const std::string inputs[] = {afp::resourceGroup(resource) + afp::document(page),
                                  afp::resourceGroup(codePage) + afp::document(afp::page("P1", afp::text("Dear"))),
                                  afp::document(afp::page("P1", broken + afp::text("Dear customer")))};
    for (const std::string& input : inputs) {
        for (const char* format : {"-ASCII", "-PDF"}) {
            Converter converter;
            const ProcessResult result = converter.convert(input, {format});
            EXPECT_EQ(result.status, 256 - 74) << format;
            EXPECT_THAT(result.out + result.err, HasSubstr("E074: SFI does not begin with 5A.")) << format;
        }
    }
}

TEST(PrintFile, AResourceGroupWithoutItsEndEndsWhereTheDocumentBegins) {
    const std::string overlay = afp::overlay("O1", afp::text("From the overlay"));
    const std::string resource =
        enclosed(FieldId::BeginResource, "O1", overlay,
                 u16(0) + triplet(TripletId::ResourceObjectType, hex("FC") + std::string(7, '\0')));
    const std::string unclosed = field(FieldId::BeginResourceGroup, name("G1")) + resource;
    const std::string document = afp::document(afp::page(
        "P1", afp::text("Dear customer", 100, 600) + field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0))));
    const std::string inputs[] = {unclosed + document, enclosed(FieldId::BeginPrintFile, "PF", unclosed + document)};
    for (const std::string& input : inputs) {
        for (const char* format : {"-ASCII", "-PDF", "-AFP"}) {
            SCOPED_TRACE(format);
            Converter converter;
            const ProcessResult result = converter.convert(input, {format});
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_THAT(converter.outputs(), testing::Not(testing::IsEmpty()));
            if (std::string(format) == "-ASCII") {
                EXPECT_THAT(readFile(converter.onlyOutput()),
                            AllOf(HasSubstr("Dear customer"), HasSubstr("From the overlay")));
            }
        }
    }
}

std::string includeOverlay(std::string_view overlayName, int x, int y) {
    return field(FieldId::IncludePageOverlay, name(overlayName) + u24(x) + u24(y) + u16(0));
}

// MO:DCA lets an overlay include others, placed in its own coordinates; each road draws them, and the AFP road carries
// them all into its resource file. One that includes itself is drawn once, and the run says so.
TEST(PrintFile, AnOverlayDrawsTheOverlaysThatItIncludesButNotItself) {
    const std::string nested =
        afp::resourceGroup(afp::overlay("O2", afp::text("INNER", 240, 240)) +
                           afp::overlay("O1", afp::text("OUTER", 240, 480) + includeOverlay("O2", 0, 960))) +
        afp::document(afp::page("P1", afp::text("PAGE", 240, 1400) + includeOverlay("O1", 0, 0)));
    for (const char* road : {"-PDF", "-ASCII", "-AFP"}) {
        SCOPED_TRACE(road);
        Converter converter;
        const ProcessResult result = converter.convert(nested, {road});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("Unexpected")));
        if (std::string_view(road) == "-ASCII") {
            EXPECT_THAT(readFile(converter.onlyOutput()), AllOf(HasSubstr("OUTER"), HasSubstr("INNER")));
            continue;
        }
        const Converter reader;
        const std::string pdf =
            std::string_view(road) == "-AFP" ? readBackAfp(converter, reader, {"-PDF"}) : converter.onlyOutput();
        // Five inches down: the inner overlay's text at one inch, and the inner overlay four below the outer's top.
        const std::string words = outputOf({"pdftotext", "-bbox", pdf, "-"});
        EXPECT_THAT(words, HasSubstr(R"(yMin="136.820000" xMax="107.000000" yMax="146.070000">OUTER)"));
        EXPECT_THAT(words, HasSubstr(R"(yMin="352.820000" xMax="103.110000" yMax="362.070000">INNER)"));
    }

    const std::string itself =
        afp::resourceGroup(afp::overlay("O3", afp::text("SELF", 240, 480) + includeOverlay("O3", 0, 960))) +
        afp::document(afp::page("P1", includeOverlay("O3", 0, 0)));
    Converter converter;
    const ProcessResult result = converter.convert(itself, {"-ASCII"});
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr("Warning! Overlay O3 includes itself: the inner one is not drawn"));
    const std::string text = readFile(converter.onlyOutput());
    EXPECT_EQ(text.find("SELF"), text.rfind("SELF")) << text;
    EXPECT_NE(text.find("SELF"), std::string::npos) << text;
}

/// A page that includes overlay 1 of a chain in which each overlay includes the next, the last showing a word.
std::string chainOfOverlays(int levels) {
    std::string overlays;
    for (int level = 1; level <= levels; ++level) {
        const std::string content =
            level < levels ? includeOverlay("O" + std::to_string(level + 1), 0, 0) : afp::text("INNERMOST", 240, 480);
        overlays += afp::overlay("O" + std::to_string(level), content);
    }
    return afp::resourceGroup(overlays) +
           afp::document(afp::page("P1", afp::text("PAGE", 240, 240) + includeOverlay("O1", 0, 0)));
}

// Binding and drawing an overlay took the machine stack for each level that it nested: a chain of a hundred thousand
// overlays ended every road with SIGSEGV, and no output. Overlays are drawn a hundred levels deep; the AFP road
// carried two levels of them into its resource file, and left out the third without a word.
TEST(PrintFile, OverlaysNestedTooDeepAreToldAndTheRestIsDrawn) {
    const struct {
        int levels;
        int status;
    } cases[] = {{3, 0}, {100, 0}, {101, 2}, {100'000, 2}};
    for (const auto& [levels, status] : cases) {
        const std::string input = chainOfOverlays(levels);
        for (const char* road : {"-ASCII", "-PDF", "-AFP", "-TIFF"}) {
            SCOPED_TRACE(std::to_string(levels) + " " + road);
            Converter converter;
            const ProcessResult result = converter.convert(input, {road});
            EXPECT_EQ(result.status, status) << result.out << result.err;
            EXPECT_EQ(toldOnce(result, "is nested deeper than 100 levels: it is not drawn"), status == 2)
                << result.out << result.err;
            ASSERT_THAT(converter.outputs(), Not(testing::IsEmpty()));
            // What the AFP road leaves out of its resource file is missing where its output is read back.
            if (std::string_view(road) == "-TIFF" || (std::string_view(road) == "-AFP" && status != 0)) continue;
            const Converter reader;
            const std::string text = std::string_view(road) == "-ASCII" ? readFile(converter.onlyOutput())
                                     : std::string_view(road) == "-AFP"
                                         ? readFile(readBackAfp(converter, reader, {"-ASCII"}))
                                         : outputOf({"pdftotext", converter.onlyOutput(), "-"});
            EXPECT_THAT(text, HasSubstr("PAGE"));
            EXPECT_EQ(text.find("INNERMOST") != std::string::npos, status == 0) << text;
        }
    }
}

// Twenty-four overlays of a few kilobytes, each including the next twice, make eight million words: the PDF road took
// half a gigabyte, and four more levels would have taken sixteen times as much, with the status 0.
TEST(PrintFile, OverlaysThatMultiplyAreDrawnUpToABound) {
    constexpr int kLevels = 24;
    std::string overlays;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string next = "O" + std::to_string(level + 1);
        overlays += afp::overlay(
            "O" + std::to_string(level),
            level < kLevels ? includeOverlay(next, 0, 0) + includeOverlay(next, 2, 2) : afp::text("X", 240, 480));
    }
    const std::string input = afp::resourceGroup(overlays) +
                              afp::document(afp::page("P1", afp::text("PAGE", 240, 240) + includeOverlay("O1", 0, 0)));
    for (const char* road : {"-ASCII", "-PDF", "-AFP", "-TIFF"}) {
        SCOPED_TRACE(road);
        Converter converter;
        const ProcessResult result = converter.convert(input, {road});
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_TRUE(toldOnce(result, "Resources that include one another come more than 100000 times: Overlay O"))
            << result.out << result.err;
        EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(256 * 1024));
        ASSERT_THAT(converter.outputs(), Not(testing::IsEmpty()));
        if (std::string_view(road) == "-ASCII") {
            EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("PAGE"));
        }
    }
}

std::string includeObject(std::string_view objectName, int type) {
    const std::string defaultOrigin = u24(0xFFFF) + u24(0xFFFF);
    return field(FieldId::IncludeObject,
                 name(objectName) + u8(0) + u8(type) + defaultOrigin + u16(0) + u16(0x2D00) + defaultOrigin + u8(1));
}

// A graphics or bar code object that a page or an overlay includes from the resource group is not drawn: the run
// said nothing of it and ended 0.
TEST(PrintFile, AnIncludedGraphicsOrBarCodeObjectIsToldAsNotDrawn) {
    const std::string graphics =
        enclosed(FieldId::BeginGraphicsObject, "G1",
                 enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", afp::objectArea(480, 240, 240)) +
                     field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(480)));
    const std::string resource = afp::resource("G1", 0x03, graphics);
    const std::string overlay = afp::overlay("O1", includeObject("G1", 0xBB));
    const struct {
        const char* what;
        std::string input;
        const char* warning;
    } cases[] = {
        {"graphics on a page",
         afp::resourceGroup(resource) +
             afp::document(afp::page("P1", afp::text("Dear customer") + includeObject("G1", 0xBB))),
         "Warning! Object G1 not drawn: an included graphics object is not drawn"},
        {"graphics on an overlay",
         afp::resourceGroup(resource + overlay) +
             afp::document(afp::page("P1", afp::text("Dear customer") + includeOverlay("O1", 0, 0))),
         "Warning! Object G1 not drawn: an included graphics object is not drawn"},
        {"bar code on a page", afp::document(afp::page("P1", afp::text("Dear customer") + includeObject("B1", 0xEB))),
         "Warning! Object B1 not drawn: an included bar code object is not drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Converter converter;
        const ProcessResult result = converter.convert(c.input, {"-ASCII"});
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_TRUE(toldOnce(result, c.warning)) << result.out << result.err;
        EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
    }
}

TEST(PrintFile, AnOverlayOutsideAnyResourceGroupIsAPage) {
    Converter converter;
    const ProcessResult result = converter.convert(afp::overlay("O1", afp::text("Overlay")), {"-ASCII"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Overlay"));
}

}  // namespace
