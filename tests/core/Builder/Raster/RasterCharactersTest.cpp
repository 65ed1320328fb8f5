// Characters beyond Latin-1 in the standard fonts, drawn on page images in the substitute face that stands for them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"

namespace test {
namespace {

using ::testing::HasSubstr;

constexpr int kCharacterSet = 0x40;
constexpr int kCodePage = 0x41;

/// A page with one run of the character, three times, in that character set.
std::string page(std::string_view gcgid, std::string_view characterSet) {
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, characterSet, "T1AAAAAA"));
    const std::string sequences =
        hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + hex("06 DA C1 C1 40 C1");
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return afp::resourceGroup(afp::resource("T1AAAAAA", kCodePage, afp::codePageOfOne(gcgid))) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + text));
}

/// The dark pixels of the first page.
size_t inkOf(const std::string& path) {
    const std::string pixels = outputOf({"convert", path + "[0]", "-depth", "8", "gray:-"});
    return static_cast<size_t>(
        std::ranges::count_if(pixels, [](char grey) { return static_cast<uint8_t>(grey) < 128; }));
}

const std::vector<std::vector<std::string>> kPageImages = {{"-TIFF", "-G4", "-pr:150"}, {"-PNG", "-c", "-pr:150"}};

// The presented text holds a stand-in for a character beyond Windows-1252, and Windows-1252's own characters beyond
// Latin-1 have other codes in Unicode: the face is asked for the character that the code page names.
TEST(RasterCharacters, ACharacterOfTheFilesCodePageIsDrawnInTheFaceThatStandsForItsFont) {
    const struct {
        const char* gcgid;
        const char* character;
    } characters[] = {{"GA010000", "alpha"}, {"SC200000", "euro"}, {"LF530000", "fi ligature"}};
    // One character set that the program knows only by name, and one that it does not know at all, whose stand-in
    // gives the run the status 2.
    for (const char* characterSet : {"C0H20000", "C0ZZZZ00"}) {
        const int status = std::string_view(characterSet) == "C0H20000" ? 0 : 2;
        for (const auto& [gcgid, character] : characters) {
            for (const auto& options : kPageImages) {
                SCOPED_TRACE(std::string(characterSet) + " " + character + " " + options.front());
                Converter converter;
                const ProcessResult result = converter.convert(page(gcgid, characterSet), options);
                EXPECT_EQ(result.status, status) << result.out << result.err;
                EXPECT_GT(inkOf(converter.onlyOutput()), 50U);
            }
        }
    }
}

TEST(RasterCharacters, ACharacterThatTheFaceLacksIsToldOnceAndTheRunEndsTwo) {
    // The substitute faces have no ff ligature.
    for (const auto& options : kPageImages) {
        SCOPED_TRACE(options.front());
        Converter converter;
        const ProcessResult result = converter.convert(page("LF510000", "C0H20000"), options);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(toldOnce(result, "has no character U+FB00; it is not printed")) << result.out << result.err;
    }
}

/// The most separate runs of ink along one row and along one column of the first page.
std::pair<size_t, size_t> strokesOf(const std::string& path) {
    std::istringstream in(
        outputOf({"convert", path + "[0]", "-strip", "-threshold", "50%", "-compress", "none", "pbm:-"}));
    std::string magic;
    size_t width = 0, height = 0;
    in >> magic >> width >> height;
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (std::string& row : rows) {
        for (char& pixel : row) {
            int bit = 0;
            in >> bit;
            if (bit) pixel = '#';
        }
    }
    const auto runs = [](const std::string& line) {
        size_t count = 0;
        for (size_t i = 0; i < line.size(); ++i) count += line[i] == '#' && (i == 0 || line[i - 1] != '#');
        return count;
    };
    size_t acrossRows = 0, acrossColumns = 0;
    for (const std::string& row : rows) acrossRows = std::max(acrossRows, runs(row));
    for (size_t x = 0; x < width; ++x) {
        std::string column;
        for (const std::string& row : rows) column += row[x];
        acrossColumns = std::max(acrossColumns, runs(column));
    }
    return {acrossRows, acrossColumns};
}

// A character set of 300 pels to the inch, included in the file, on page images of fewer dots: its one glyph, a grid
// of six stems and six bars one pel wide and four apart, keeps every stroke.
TEST(RasterCharacters, EveryStrokeOfAFinerRasterFontShowsOnPageImagesOfFewerDots) {
    std::vector<std::string> grid;
    for (int row = 0; row <= 20; ++row) grid.push_back(row % 4 ? "#...#...#...#...#...#" : std::string(21, '#'));
    AfpFontBuilder font = AfpFontBuilder::raster("C0GRID00", {{"LA020000", 24, grid}, {"SP010000", 12, {"."}}});
    font.resolution = 300;
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0GRID00", "T1AAAAAA"));
    const std::string afp = afp::resourceGroup(afp::resource("C0GRID00", kCharacterSet, font.build()) +
                                               afp::resource("T1AAAAAA", kCodePage, afp::codePageOfOne("LA020000"))) +
                            afp::document(enclosed(FieldId::BeginPage, "P1", environment + afp::text("A", 240, 480)));
    const std::vector<std::vector<std::string>> roads = {
        {"-TIFF", "-G4", "-pr:200"}, {"-TIFF", "-G4", "-pr:240"}, {"-PNG", "-pr:200"}, {"-PNG", "-c", "-pr:240"}};
    for (const auto& options : roads) {
        SCOPED_TRACE(options.front() + " " + options.back());
        Converter converter;
        const ProcessResult result = converter.convert(afp, options);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(strokesOf(converter.onlyOutput()), std::make_pair(size_t{6}, size_t{6}));
    }
}

// The other outputs that write the characters themselves.
TEST(RasterCharacters, TextOutputsKeepTheCharacterOrSayTheyLoseIt) {
    Converter html, ascii;
    ASSERT_EQ(html.convert(page("GA010000", "C0H20000"), {"-HTML"}).status, 0);
    EXPECT_THAT(readFile(html.onlyOutput()), HasSubstr("\u03B1\u03B1 \u03B1"));
    const ProcessResult result = ascii.convert(page("GA010000", "C0H20000"), {"-ASCII"});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.out + result.err, HasSubstr("no character U+03B1"));
}

}  // namespace
}  // namespace test
