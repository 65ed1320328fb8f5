#include "core/Builder/Raster/woxRasterVisitor.h"

#include <gd.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/Program/Reports/woxStatistic.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/core/DataStructures/Text/TextTest.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

using testing::HasSubstr;

/// A letter-size page at 240 units per inch, written as page images into the test's directory at 300 dpi.
class RasterOutput : public test::TextTest {
protected:
    RasterOutput() {
        woxStatistic::reInitialize();
        theIni().setOutputFilePath((dir.path() + "/").c_str());
        theIni().setOPFileCreationMode("DOC");
        theIni().setPageResolution(300);
        page.getMedia().setSize(2040, 2640);
        page.getMedia().setResolution(240);
    }

    std::unique_ptr<woxTextObject> placedRun(float x, float y) {
        auto made = run("\xC1\xC2", "AB");
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(x, y);
        made->setIAxisRot(0);
        made->setBAxisRot(90);
        made->setCurrentFontHeight(240);
        made->fillCodePageUsedChar();
        return made;
    }

    template <typename Draw>
    std::string writePages(woxRasterVisitor& visitor, int pages, Draw draw) {
        visitor.initializeDoc(&document);
        visitor.setPageCount(pages);
        for (int i = 0; i < pages; ++i) {
            visitor.initializePage(&page);
            visitor.setCoordinateSystemAxisOrigin();
            draw(visitor);
            visitor.finalizePage();
        }
        visitor.finalizeDoc();
        visitor.setExceptionProcess(false);
        visitor.cleanup();
        return orEmpty(visitor.getOutputFileName());
    }

    woxDocument document{theIni(), "bills", woxDocument::kParsedDocType};
    woxPtocaPage page{theIni()};
};

TEST_F(RasterOutput, WritesAWhiteLetterPageOfTheConfiguredSizeAndCompression) {
    struct Case {
        const char* formatType;
        const char* compression;
    };
    for (const Case& c : {Case{"G4", "CCITT Group 4"}, Case{"LZW", "LZW"}, Case{"PACK", "PackBits"}}) {
        theIni().setFormatType(c.formatType);
        woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const std::string path = writePages(visitor, 3, [](woxVisitor&) {});
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const std::string info = test::outputOf({"tiffinfo", path});
        EXPECT_THAT(info, HasSubstr("Image Width: 2550 Image Length: 3300")) << c.formatType;
        EXPECT_THAT(info, HasSubstr(c.compression)) << c.formatType;
        // Three pages, each white within the rounding of the grey conversion.
        EXPECT_EQ(test::outputOf({"identify", "-format", "%[fx:mean>0.99] ", path}), "1 1 1 ") << c.formatType;
        std::filesystem::remove(path);
    }
}

TEST_F(RasterOutput, DrawsRulesAndTextInk) {
    theIni().setFormatType("PNG");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxLineObject rule({240, 240}, 24, 480, woxOCAColor::Black, true);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    characterSet->setCharSetFound(false);  // drawn in the substitute font
    auto text = placedRun(240, 600);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
        v.writeLineObject(&rule);
        v.writeTextObject(text.get());
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // The rule: two inches long, a tenth of an inch thick, one inch from the top left: 600 x 30 pixels at 300 dpi.
    EXPECT_EQ(test::outputOf({"convert", path, "-crop", "600x30+300+300", "-format", "%[fx:maxima]", "info:"}), "0");
    EXPECT_EQ(test::outputOf({"convert", path, "-crop", "600x4+300+331", "-format", "%[fx:minima]", "info:"}), "1");
    // Some ink above the baseline of the text, none below its descenders.
    EXPECT_NE(test::outputOf({"convert", path, "-crop", "200x60+300+690", "-format", "%[fx:minima]", "info:"}), "1");
}

// Text that turns its baseline ends its run with a rule of no length and no width, which carries its position only.
TEST_F(RasterOutput, ARuleOfNoLengthAndNoWidthLeavesNoInk) {
    theIni().setFormatType("PNG");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxLineObject rule({240, 240}, 0, 0, woxOCAColor::Black, false);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) { v.writeLineObject(&rule); });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(test::outputOf({"convert", path, "-format", "%[fx:minima]", "info:"}), "1");
}

TEST_F(RasterOutput, FillsAnAreaInItsPatternAndABoxThatAsksForIt) {
    theIni().setFormatType("PNG");
    const auto box = [](float top, uint8_t flags) {
        auto made = std::make_unique<woxBoxObject>(_woxFloatPoint{240, top}, _woxFloatPoint{480, top + 240}, false, 0,
                                                   0, LineType::Default, 1, woxOCAColor::Black, ColorMixType::Overpaint,
                                                   ColorMixType::LeaveAlone, flags);
        made->setUnitsPerInch(240);
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        return made;
    };
    struct Case {
        PatternSymbolType pattern;
        const char* inkInside;
    };
    // Patterns repeat every eight pixels: a quarter of the columns, and four pixels of 64.
    const Case cases[] = {{PatternSymbolType::SOLID_FILL, "1"},
                          {PatternSymbolType::VERTICAL_LINES, "0.25"},
                          {PatternSymbolType::DOTTED_PATTERN_8, "0.0625"},
                          {PatternSymbolType::NO_FILL, "0"}};
    std::vector<std::unique_ptr<woxAreaObject>> areas;
    for (const Case& c : cases) {
        areas.push_back(std::make_unique<woxAreaObject>(false, LineType::Default, 0, 0, woxOCAColor::Black, c.pattern,
                                                        ColorMixType::Overpaint, ColorMixType::LeaveAlone));
        areas.back()->setUnitsPerInch(240);
        areas.back()->addObject(box(240 + 360 * static_cast<float>(areas.size() - 1), 0));
    }
    const std::unique_ptr<woxBoxObject> filled = box(240 + 360 * 4, woxBoxObject::kFillInterior);
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
        for (const auto& area : areas) area->write(&v);
        filled->write(&v);
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto inkInside = [&](int index) {
        // 300 by 300 pixels from an inch and a quarter down, less a margin of 50 on each side.
        const std::string crop = "200x200+350+" + std::to_string(350 + 450 * index);
        return test::outputOf({"convert", path, "-crop", crop, "-format", "%[fx:1-mean]", "info:"});
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(inkInside(static_cast<int>(i)), cases[i].inkInside) << static_cast<int>(cases[i].pattern);
    }
    EXPECT_EQ(inkInside(4), "1") << "the filled box";
}

TEST_F(RasterOutput, DrawsTextWhoseCharacterSetHasAFontMetricFileInTheSubstituteFont) {
    theIni().setFormatType("PNG");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    // As the binding of a coded font to its character set copies the flag.
    characterSet->setFontMetricExist(true);
    codedFont->setFontMetricExist(true);
    auto text = placedRun(240, 600);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(test::outputOf({"convert", path, "-crop", "200x60+300+690", "-format", "%[fx:minima]", "info:"}), "1");
}

TEST_F(RasterOutput, DrawsAScriptTextOfATypeThreeFontInTheSubstituteFont) {
    theIni().setFormatType("PNG");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    codedFont->setFontType(de::tarn::ips::FONT_TYPE::Type3);
    characterSet->setCharSetFound(false);
    auto text = placedRun(240, 600);
    text->setSFObject(true);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(test::outputOf({"convert", path, "-crop", "200x60+300+690", "-format", "%[fx:minima]", "info:"}), "1");
}

TEST_F(RasterOutput, DrawsTextOfTheNextInputOfAMergeInThatInputsCoordinateSystem) {
    theIni().setFormatType("PNG");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    // The coordinate system ends with the parser of an input; a merge starts the visitor again for the next one.
    woxGlobalDSPool::getSingleton()->deleteInstance(woxGlobalDSPool::DS_COORDINATE_SYSTEM);
    visitor.initialize();
    characterSet->setCharSetFound(false);
    auto text = placedRun(240, 600);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(text.get()); });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(test::outputOf({"convert", path, "-crop", "200x60+300+690", "-format", "%[fx:minima]", "info:"}), "1");
}

// Bilevel pages are dithered; their black must stay solid, and text of any colour as legible as black text.
TEST_F(RasterOutput, BilevelPagesKeepBlackSolidAndColouredTextWhole) {
    theIni().setOutputFormat("TIFF");
    theIni().setFormatType("G4");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxLineObject rule({240, 240}, 24, 480, woxOCAColor::Black, true);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    characterSet->setCharSetFound(false);  // drawn in the substitute font
    std::vector<std::unique_ptr<woxTextObject>> texts;
    for (const woxOCAColor::Value colour : {woxOCAColor::Black, woxOCAColor::Cyan, woxOCAColor::Blue}) {
        auto text = placedRun(240, static_cast<float>(720 + 240 * texts.size()));
        text->setCurrentFontHeight(480);
        text->setFGColorSpace(woxColorSpace::SOCA);
        text->setForeColor(colour);
        texts.push_back(std::move(text));
    }
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
        v.writeLineObject(&rule);
        for (const auto& text : texts) v.writeTextObject(text.get());
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto inkIn = [&](const std::string& box) {
        return std::stoi(test::outputOf(
            {"convert", path + "[0]", "-crop", box, "-negate", "-format", "%[fx:round(mean*w*h)]", "info:"}));
    };
    EXPECT_EQ(inkIn("600x30+300+300"), 600 * 30);  // the rule, with not one white pixel
    const int black = inkIn("600x200+300+750");
    EXPECT_GT(black, 2000);
    EXPECT_EQ(inkIn("600x200+300+1050"), black) << "cyan";
    EXPECT_EQ(inkIn("600x200+300+1350"), black) << "blue";
    std::filesystem::remove(path);
}

// A thin line dithered would become dots: rules and graphics lines of any colour are drawn as text is. A band as
// wide as a cell of the dither keeps its shade, since text may stand on it.
TEST_F(RasterOutput, BilevelPagesDrawThinColouredLinesSolidAndKeepTheShadeOfWideBands) {
    theIni().setOutputFormat("TIFF");
    theIni().setFormatType("G4");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto coloured = [](woxLineObject& line, woxOCAColor::Value colour) {
        line.setIAbsolute(true);
        line.setBAbsolute(true);
        line.setFGColorSpace(woxColorSpace::SOCA);
        line.setForeColor(colour);
    };
    // 4 units of 240 to the inch are 5 pixels at 300 dpi, 48 units 60.
    woxLineObject cyanRule({240, 240}, 4, 480, woxOCAColor::Cyan, true);
    coloured(cyanRule, woxOCAColor::Cyan);
    woxLineObject yellowBand({240, 480}, 48, 480, woxOCAColor::Yellow, true);
    coloured(yellowBand, woxOCAColor::Yellow);
    woxLineObject blueLine({240, 960}, {720, 960}, LineType::Default, 4, woxOCAColor::Blue, ColorMixType::Default,
                           ColorMixType::Default);
    blueLine.setGOCALine(true);
    blueLine.setUnitsPerInch(240);
    coloured(blueLine, woxOCAColor::Blue);
    // The outline of a box, which it draws without a fill.
    woxBoxObject redBox({240, 1200}, {720, 1440}, false, 0, 0, LineType::Solid, 4, woxOCAColor::Red,
                        ColorMixType::Default, ColorMixType::Default, 0x00);
    redBox.setUnitsPerInch(240);
    coloured(redBox, woxOCAColor::Red);
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
        for (woxLineObject* line : {&cyanRule, &yellowBand, &blueLine}) v.writeLineObject(line);
        v.writeBoxObject(&redBox);
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto inkIn = [&](const std::string& box) {
        return std::stoi(test::outputOf(
            {"convert", path + "[0]", "-crop", box, "-negate", "-format", "%[fx:round(mean*w*h)]", "info:"}));
    };
    EXPECT_EQ(inkIn("600x5+300+300"), 600 * 5) << "cyan rule";
    EXPECT_EQ(inkIn("600x3+300+1201"), 600 * 3) << "blue graphics line";
    EXPECT_EQ(inkIn("600x5+300+1498"), 600 * 5) << "red outline of a box";
    const int band = inkIn("600x60+300+600");
    EXPECT_GT(band, 0) << "yellow band";
    EXPECT_LT(band, 600 * 60 / 2) << "yellow band";
    std::filesystem::remove(path);
}

// A white letter on a mid-tone band, as a table's blue heading has it, would stand on the band's half-and-half
// dither, among dots as thin as its strokes: it is knocked out whole and edged in black where it meets the band.
TEST_F(RasterOutput, WhiteTextOnAShadedBandOfABilevelPageStaysReadable) {
    theIni().setOutputFormat("TIFF");
    theIni().setFormatType("G4");
    theIni().setPageResolution(200);
    characterSet->setCharSetFound(false);  // drawn in the substitute font
    // Whether each pixel of the page is black, row by row.
    const auto pageOf = [&](bool onBand) {
        woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
        woxLineObject band({240, 480}, 72, 960, 0, true);
        band.setIAbsolute(true);
        band.setBAbsolute(true);
        band.setFGColorSpace(woxColorSpace::RGB);
        band.setForeColor(0x4F81BD);
        auto text = placedRun(300, 534);
        text->setCurrentFontHeight(100);
        if (onBand) {
            text->setFGColorSpace(woxColorSpace::SOCA);
            text->setForeColor(woxOCAColor::White);
        }
        const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
            if (onBand) v.writeLineObject(&band);
            v.writeTextObject(text.get());
        });
        std::istringstream in(test::outputOf({"convert", path + "[0]", "-compress", "none", "pbm:-"}));
        std::filesystem::remove(path);
        std::string magic;
        int width = 0, height = 0;
        in >> magic >> width >> height;
        std::vector<std::vector<bool>> black(static_cast<size_t>(height),
                                             std::vector<bool>(static_cast<size_t>(width)));
        for (auto& row : black) {
            for (size_t x = 0; x < row.size(); ++x) {
                int bit = 0;
                in >> bit;
                row[x] = bit != 0;
            }
        }
        return black;
    };
    // Where the letters are: the ink of the same text drawn black on white.
    const auto letters = pageOf(false), onBand = pageOf(true);
    ASSERT_EQ(letters.size(), onBand.size());
    int letterPixels = 0, knockedOut = 0, edgePixels = 0, edgedBlack = 0;
    for (size_t y = 1; y + 1 < letters.size(); ++y) {
        for (size_t x = 1; x + 1 < letters[y].size(); ++x) {
            if (letters[y][x]) {
                ++letterPixels;
                knockedOut += !onBand[y][x];
                continue;
            }
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) beside = beside || letters[y + dy][x + dx];
            }
            if (!beside) continue;
            ++edgePixels;
            edgedBlack += onBand[y][x];
        }
    }
    ASSERT_GT(letterPixels, 100);
    EXPECT_GT(knockedOut, letterPixels * 9 / 10);
    EXPECT_GT(edgedBlack, edgePixels * 3 / 4);
}

/// The black pixels of an image, as rows of '#' and '.' around the smallest box that holds them, and its corner.
TEST_F(RasterOutput, AnOutlineFontConvertedAgainForNewGlyphsDrawsThemFromTheNewFile) {
    // The second run adds a glyph after the font was converted for the first, so the font is converted again to the
    // same file; faces read from the first file must not draw it.
    load(test::AfpFontBuilder::type1("C0H20000",
                                     {{.gcgid = "LA020000", .increment = 667, .psName = "A"},
                                      {.gcgid = "LB020000", .increment = 667, .psName = "B"},
                                      {.gcgid = "SP010000", .increment = 278, .psName = "space"}},
                                     test::readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb")));
    theIni().setFormatType("PNG");
    const auto placed = [&](const char* code, const char* letter, float x) {
        auto made = run(code, letter);
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(x, 600);
        made->setIAxisRot(0);
        made->setBAxisRot(90);
        made->setCurrentFontHeight(240);
        return made;
    };
    auto first = placed("\xC1", "A", 240);
    auto second = placed("\xC2", "B", 1200);
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writePages(visitor, 1, [&](woxVisitor& v) {
        first->fillCodePageUsedChar();
        v.writeTextObject(first.get());
        second->fillCodePageUsedChar();
        v.writeTextObject(second.get());
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto inkIn = [&](const char* crop) {
        return test::outputOf({"convert", path, "-crop", crop, "-format", "%[fx:minima]", "info:"}) != "1";
    };
    EXPECT_TRUE(inkIn("500x350+250+450")) << "A";
    EXPECT_TRUE(inkIn("500x350+1450+450")) << "B";
}

struct Ink {
    std::vector<std::string> rows;
    int left = 0, top = 0;
};

Ink inkOf(const std::string& path) {
    std::istringstream in(test::outputOf({"convert", path, "-threshold", "50%", "-compress", "none", "pbm:-"}));
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int bit = 0;
            in >> bit;
            if (!bit) continue;
            rows[y][x] = '#';
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
    }
    Ink ink{{}, left, top};
    for (int y = top; y <= bottom; ++y) ink.rows.push_back(rows[y].substr(left, right - left + 1));
    return ink;
}

/// The picture turned clockwise by a right angle, as a page turns a rotated text.
std::vector<std::string> turnedClockwise(const std::vector<std::string>& picture, int degrees) {
    std::vector<std::string> turned = picture;
    for (int quarter = 0; quarter < degrees / 90; ++quarter) {
        const std::vector<std::string> before = turned;
        const size_t height = before.size(), width = before.front().size();
        turned.assign(width, std::string(height, '.'));
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) turned[x][height - 1 - y] = before[y][x];
        }
    }
    return turned;
}

class RasterCharacterSet : public RasterOutput {
protected:
    RasterCharacterSet() {
        theIni().setFormatType("PNG");
        theIni().setPageResolution(240);  // a pel of the character set is a pixel
        load(test::AfpFontBuilder::raster("C0H20000", {{"LA020000", 8, picture, "A"}, {"SP010000", 7, {"."}}}));
    }

    std::string draw(const char* readText, const char* text, uint16_t rotation) {
        auto made = run(readText, text);
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(240, 480);
        made->setIAxisRot(rotation);
        made->setBAxisRot(static_cast<uint16_t>((rotation + 90) % 360));
        made->setCurrentFontHeight(100);
        made->fillCodePageUsedChar();
        woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
        return writePages(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(made.get()); });
    }

    const std::vector<std::string> picture = {"##..##", "#.##.#", ".####.", "#....#", "######", "#.#..."};
};

TEST_F(RasterCharacterSet, DrawsItsGlyphsWithTheirExactBitmapsWhereTheMetricsPlaceThem) {
    const Ink ink = inkOf(draw("\xC1\x40\xC1", "A A", 0));
    // A-space 1 behind the origin, standing on the baseline; A advances 8 pels and the space the 7 of its glyph.
    EXPECT_EQ(ink.left, 241);
    EXPECT_EQ(ink.top, 480 - static_cast<int>(picture.size()));
    ASSERT_EQ(ink.rows.size(), picture.size());
    for (size_t row = 0; row < picture.size(); ++row) {
        EXPECT_EQ(ink.rows[row], picture[row] + std::string(8 - 6 + 7, '.') + picture[row]) << row;
    }
}

TEST_F(RasterCharacterSet, TurnsItsGlyphsWithTheText) {
    for (const int rotation : {90, 180, 270}) {
        const Ink ink = inkOf(draw("\xC1", "A", static_cast<uint16_t>(rotation)));
        EXPECT_EQ(ink.rows, turnedClockwise(picture, rotation)) << rotation;
    }
}

TEST_F(RasterCharacterSet, WithoutARecordOfItsCharactersTheTextFails) {
    auto made = run("\xC1", "A");
    woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.initializeDoc(&document);
    visitor.setPageCount(1);
    visitor.initializePage(&page);
    visitor.setCoordinateSystemAxisOrigin();
    EXPECT_THAT(test::messageThrownBy([&] { visitor.writeTextObject(made.get()); }), HasSubstr("E095"));
    visitor.setExceptionProcess(true);
    visitor.cleanup();
}

/// A character set of 300 pels to the inch whose one glyph is a grid of strokes one pel wide, four pels apart: six
/// stems and six bars, each at another offset from the pixels of a page of 200 or 240 dpi.
class FinerCharacterSet : public RasterOutput {
protected:
    FinerCharacterSet() {
        theIni().setFormatType("PNG");
        std::vector<std::string> grid;
        for (int row = 0; row <= 20; ++row) grid.push_back(row % 4 ? "#...#...#...#...#...#" : std::string(21, '#'));
        test::AfpFontBuilder font = test::AfpFontBuilder::raster("C0H20000", {{"LA020000", 24, grid, "A"}});
        font.resolution = 300;
        load(font);
    }

    /// The most separate runs of ink on one row, and on one column, of the text drawn at the resolution.
    std::pair<size_t, size_t> strokesAt(int resolution) {
        theIni().setPageResolution(resolution);
        auto made = run("\xC1", "A");
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(240, 480);
        made->setIAxisRot(0);
        made->setBAxisRot(90);
        made->setCurrentFontHeight(100);
        made->fillCodePageUsedChar();
        woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const Ink ink = inkOf(writePages(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(made.get()); }));
        const auto runs = [](const std::string& line) {
            size_t count = 0;
            for (size_t i = 0; i < line.size(); ++i) count += line[i] == '#' && (i == 0 || line[i - 1] != '#');
            return count;
        };
        size_t acrossRows = 0, acrossColumns = 0;
        for (const std::string& row : ink.rows) acrossRows = std::max(acrossRows, runs(row));
        for (size_t x = 0; !ink.rows.empty() && x < ink.rows.front().size(); ++x) {
            std::string column;
            for (const std::string& row : ink.rows) column += row[x];
            acrossColumns = std::max(acrossColumns, runs(column));
        }
        return {acrossRows, acrossColumns};
    }
};

// Sampled one pixel to a cell, a glyph drawn smaller than its bitmap loses every stroke that falls between the
// samples: the stem of an i or an l, the bar of an f or a T.
TEST_F(FinerCharacterSet, KeepsEveryStrokeOneCellWideWhenDrawnBelowItsResolution) {
    for (const int resolution : {200, 240, 300}) {
        EXPECT_EQ(strokesAt(resolution), std::make_pair(size_t{6}, size_t{6})) << resolution;
    }
}

/// Each way of drawing AFP text places its characters by the text's spacing, as the other outputs do.
class RasterSpacing : public RasterOutput {
protected:
    enum class Way { Glyphs, Codes, String };

    RasterSpacing() {
        theIni().setFormatType("PNG");
        page.getMedia().setSize(960, 480);
    }

    /// The width of the ink of the text, in pixels at 300 dpi.
    int inkWidth(Way way, const char* readText, const char* text, float adjustment, float spaceIncrement) {
        if (way == Way::Codes) theMappingDef().add(tagCHARSET_RENDERING{"C0H20000", WOX_MD_CSR_FLAG::Reference});
        if (way == Way::String) characterSet->setCharSetFound(false);
        auto made = run(readText, text);
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(240, 300);
        made->setIAxisRot(0);
        made->setBAxisRot(90);
        made->setCurrentFontHeight(240);
        made->setUnitsPerInch(240);
        made->setInterCharacterIncrement(adjustment);
        made->setVariableSpaceIncrement(spaceIncrement);
        made->fillCodePageUsedChar();
        woxRasterVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const std::string path = writePages(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(made.get()); });
        const Ink ink = inkOf(path);
        std::filesystem::remove(path);
        return ink.rows.empty() ? 0 : static_cast<int>(ink.rows.front().size());
    }
};

TEST_F(RasterSpacing, TheIntercharacterAdjustmentFollowsEveryCharacter) {
    for (const Way way : {Way::Glyphs, Way::Codes, Way::String}) {
        const int plain = inkWidth(way, "\xC1\x40\xC1", "A A", woxTextObject::kIncrementNotSet, 0);
        // 24 units of 240 to the inch are 30 pixels at 300 dpi, after the first A and after the space.
        const int adjusted = inkWidth(way, "\xC1\x40\xC1", "A A", 24, 0);
        EXPECT_GT(plain, 0) << static_cast<int>(way);
        EXPECT_NEAR(adjusted - plain, 60, 2) << static_cast<int>(way);
    }
}

TEST_F(RasterSpacing, ASpaceIsAsWideAsTheVariableSpaceIncrement) {
    for (const Way way : {Way::Glyphs, Way::Codes, Way::String}) {
        const int narrow = inkWidth(way, "\xC1\x40\xC1", "A A", woxTextObject::kIncrementNotSet, 48);
        const int wide = inkWidth(way, "\xC1\x40\xC1", "A A", woxTextObject::kIncrementNotSet, 96);
        EXPECT_NEAR(wide - narrow, 60, 2) << static_cast<int>(way);
    }
}

/// The cells of a 16-pixel grid that hold ink, as a black-on-white image of one pixel per cell.
void writeInkCells(const std::string& page, const std::string& cells) {
    test::outputOf({"convert", page, "-threshold", "50%", "-negate", "-scale", "124x175!", "-threshold", "2%", cells});
}

int countOf(const std::vector<std::string>& command) {
    return std::stoi(test::outputOf(command));
}

/// The first page image of the input has ink wherever the first page of the twin has, within a few cells.
void expectInkOfTwin(const std::string& input, const std::string& name) {
    test::Converter converter;
    ASSERT_EQ(converter.run({"-TIFF", "-c", "-op:" + (converter.dir / "out/"), test::samplePath(input)}).status, 0)
        << input;
    const std::string ours = converter.outputPath(name + ".tif");
    test::outputOf({"pdftoppm", "-r", "240", "-f", "1", "-l", "1", "-png", test::samplePath(name + ".pdf"),
                    converter.dir / "twin"});
    writeInkCells(ours + "[0]", converter.dir / "ours.png");
    writeInkCells(converter.dir / "twin-1.png", converter.dir / "twins.png");
    const int twinInk = countOf({"convert", converter.dir / "twins.png", "-format", "%[fx:round(mean*w*h)]", "info:"});
    const int missing = countOf({"convert", converter.dir / "twins.png", converter.dir / "ours.png", "-compose",
                                 "minus_src", "-composite", "-format", "%[fx:round(mean*w*h)]", "info:"});
    const int differing = countOf({"sh", "-c",
                                   "compare -metric AE " + (converter.dir / "ours.png") + " " +
                                       (converter.dir / "twins.png") + " null: 2>&1 || true"});
    EXPECT_GT(twinInk, 500) << input;
    EXPECT_LT(missing, twinInk * 3 / 100) << input;
    EXPECT_LT(differing, twinInk * 15 / 100) << input;
}

// The samples' twins were laid out from the same source. Filled areas are not drawn in raster output, so the chart
// is left out.
TEST(RasterSamples, FirstPagesHaveInkWhereTheirTwinsHave) {
    for (const char* name : {"letter", "statements", "rotated", "images", "truetype"}) {
        expectInkOfTwin(std::string(name) + ".afp", name);
    }
}

// Their fonts are named but not held (letter), and held (truetype).
TEST(RasterSamples, PdfPagesHaveTheInkOfThemselves) {
    for (const char* name : {"letter", "truetype"}) expectInkOfTwin(std::string(name) + ".pdf", name);
}

TEST_F(RasterOutput, PalettePagesAndTrueColourPagesInTurnEachLeaveTheirOwnBitmap) {
    woxCoordinateSystem coordinates;
    woxGDImplementor backEnd(nullptr, theIni(), coordinates);
    for (const bool trueColour : {false, true, false, false}) {
        // An inch square at 16 dpi, on a background of red, which the packed value holds in its low byte.
        backEnd.initializePage(240, 240, 240, 16, woxColorSpace::RGB, 0x0000FF, 8, trueColour, 0, 1);
        backEnd.finalizePage();
        const _woxImgDIB* bitmap = backEnd.getPageDIB();
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->bitCount(), trueColour ? 24 : 8);
        EXPECT_EQ(bitmap->width(), 16);
        EXPECT_EQ(bitmap->height(), 16);
        // True colour rows hold red, green, blue; palette rows indexes.
        const uint8_t* last = bitmap->row(15).data() + (trueColour ? 3 * 15 : 15);
        const _woxRGBQuad entry = trueColour ? _woxRGBQuad{} : bitmap->palette()[*last];
        const int rgb[] = {trueColour ? last[0] : entry.red, trueColour ? last[1] : entry.green,
                           trueColour ? last[2] : entry.blue};
        EXPECT_THAT(rgb, testing::ElementsAre(255, 0, 0)) << trueColour;
        backEnd.deletePageObjects();
    }
}

// A page image is kept for the next page of its size: nothing of an earlier page may show on a later one.
TEST_F(RasterOutput, EachPageStartsAsOnAFreshBackEnd) {
    struct Page {
        long width;
        woxColorSpace background;
        unsigned long colour;
    };
    const Page pages[] = {{240, woxColorSpace::RGB, 0x0000FF}, {240, woxColorSpace::None, 0},
                          {240, woxColorSpace::RGB, 0x00FF00}, {480, woxColorSpace::None, 0},
                          {240, woxColorSpace::RGB, 0xFF0000}, {240, woxColorSpace::None, 0}};
    const auto blockOf = [](woxGDImplementor& backEnd, const Page& page) {
        backEnd.initializePage(page.width, 240, 240, 16, page.background, page.colour, 8, false, 0, 1);
        backEnd.finalizePage();
        const woxByteSpan block = backEnd.getPageDIB()->block();
        std::vector<uint8_t> bytes(block.begin(), block.end());
        backEnd.deletePageObjects();
        return bytes;
    };
    woxCoordinateSystem coordinates;
    woxGDImplementor kept(nullptr, theIni(), coordinates);
    for (const Page& page : pages) {
        woxGDImplementor fresh(nullptr, theIni(), coordinates);
        EXPECT_EQ(blockOf(kept, page), blockOf(fresh, page)) << page.width << " " << page.colour;
    }
}

TEST(GDBackEnd, ImageDataShorterThanItsRowsLeavesTheMissingRowsWhite) {
    const unsigned char row[] = {0xFF};  // one row of eight set pixels, of the four announced
    const _woxRGBQuad colours[] = {{255, 255, 254, 0}, {0, 0, 0, 0}};
    const auto handle = woxGDImplementor::createImageHandle(8, 4, 1, 2, colours, row, sizeof row, -1, false);
    ASSERT_TRUE(handle);
    gdImageStruct* image = handle->getHandle();
    EXPECT_EQ(gdImageRed(image, gdImageGetPixel(image, 3, 0)), 0);
    EXPECT_EQ(gdImageGetPixel(image, 3, 3), 0);
}

TEST(GDBackEnd, ATurnedImageKeepsItsColours) {
    const unsigned char pixels[] = {1, 0, 0, 0, 0, 0};  // 3 x 2, 8-bit palette, one red pixel top left
    const _woxRGBQuad colours[] = {{255, 255, 255, 0}, {0, 0, 255, 0}};
    const auto handle = woxGDImplementor::createImageHandle(3, 2, 8, 2, colours, pixels, sizeof pixels, -1, true);
    ASSERT_TRUE(handle);
    const woxGDImagePtr turned = woxGDImplementor::rotateImage(handle->getHandle(), 0, 0, 3, 2, 90);
    ASSERT_TRUE(turned);
    EXPECT_EQ(gdImageSX(turned.get()), 2);
    EXPECT_EQ(gdImageSY(turned.get()), 3);
    // Counter-clockwise, the top-left corner goes to the bottom left, and stays red.
    const int pixel = gdImageGetTrueColorPixel(turned.get(), 0, 2);
    EXPECT_EQ(gdTrueColorGetRed(pixel), 255);
    EXPECT_EQ(gdTrueColorGetBlue(pixel), 0);
}

}  // namespace
