#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"

namespace {

using test::PdfPageFile;

constexpr const char* kAxial =
    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 120 0] /Function << "
    "/FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >> /Extend [true true]";

class Shadings : public test::PdfPageTest {
protected:
    std::vector<woxAreaObject*> rasterisedAreas() const {
        std::vector<woxAreaObject*> areas;
        for (woxGraphicObject* object : objects()) {
            auto* area = dynamic_cast<woxAreaObject*>(object);
            if (area && area->hasTobeRasterized()) areas.push_back(area);
        }
        return areas;
    }

    int countOf(GraphObjectType type) const {
        int count = 0;
        for (woxGraphicObject* object : objects()) count += object->getType() == type ? 1 : 0;
        return count;
    }
};

TEST_F(Shadings, ShadingBecomesOneAreaToRasteriseOverItsPieces) {
    PdfPageFile file;
    ASSERT_TRUE(parse("axial.pdf", file.text("/Shading << /Sh1 " + std::string(kAxial) + " >> >>",
                                             "q 20 20 100 100 re W n /Sh1 sh Q")));
    const std::vector<woxAreaObject*> areas = rasterisedAreas();
    ASSERT_EQ(areas.size(), 1U);
    const woxAreaObject& area = *areas[0];
    EXPECT_EQ(area.getFillType(), woxAreaObject::eFillType::NonZeroWinding);
    EXPECT_TRUE(!area.getObjectList() || area.getObjectList()->getCount() == 0);
    // Its box is that of the clipped shading, y counted down, and not one that reaches the page's corner.
    EXPECT_NEAR(area.getMinPoint().x, 20, 2);
    EXPECT_NEAR(area.getMinPoint().y, 80, 2);
    EXPECT_NEAR(area.getMaxPoint().x, 120, 2);
    EXPECT_NEAR(area.getMaxPoint().y, 180, 2);
    EXPECT_NEAR(area.getAbsoluteXPos(), 20, 2);
    // It carries the colour of its last piece, the black end of the gradient, and is known for a shading.
    EXPECT_TRUE(area.isShading());
    EXPECT_EQ(area.getFGColorSpace(), woxGraphicObject::woxColorSpace::RGB);
    EXPECT_EQ(area.getForeColor(), 0);
    EXPECT_EQ(countOf(GraphObjectType::Line), 0);
    EXPECT_EQ(unsupported(), 0);
}

TEST_F(Shadings, EveryKindOfShadingGivesOneArea) {
    const std::string function = "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >>";
    const std::string kinds[] = {
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 100 0 100 100 80] " + function + " >>",
        // Object 5, the function of two inputs.
        "<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [100 0 0 100 50 50] /Function 5 0 R >>",
    };
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        PdfPageFile file;
        file.addStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 2 div }");
        ASSERT_TRUE(parse("kind.pdf", file.text("/Shading << /Sh1 " + kind + " >>", "/Sh1 sh")));
        EXPECT_EQ(rasterisedAreas().size(), 1U);
        EXPECT_EQ(objects().size(), 1U);
    }
}

TEST_F(Shadings, PatternBackgroundIsAnOrdinaryFillBeforeTheShading) {
    PdfPageFile file;
    const std::string pattern =
        "/Pattern << /P1 << /PatternType 2 /Shading " + std::string(kAxial) + " /Background [0 1 0] >> >> >>";
    ASSERT_TRUE(parse("background.pdf", file.text(pattern, "/Pattern cs /P1 scn 20 20 100 100 re f")));
    const std::vector<woxGraphicObject*> all = objects();
    // The background lies under the shading, so it joins the shading's raster block and is marked as well. The
    // shading spreads beyond the path, which clips it: the block holds only what shows.
    const auto shading = std::find_if(all.begin(), all.end(), [](woxGraphicObject* o) {
        return o->getType() == GraphObjectType::Area && o->getForeColor() != 0x00FF00 && o->hasTobeRasterized();
    });
    ASSERT_NE(shading, all.end());
    const auto background = std::find_if(all.begin(), shading, [](woxGraphicObject* o) {
        return (o->getType() == GraphObjectType::Line || o->getType() == GraphObjectType::Area) &&
               o->getForeColor() == 0x00FF00;
    });
    ASSERT_NE(background, shading);
    EXPECT_TRUE((*background)->hasTobeRasterized());
    EXPECT_EQ(rasterisedAreas().size(), 2U);
    std::vector<_RBBox*> blocks;
    for (_RBBox* block : elementsOf(page->getRasterBlocks())) blocks.push_back(block);
    ASSERT_EQ(blocks.size(), 1U);
    EXPECT_EQ(*blocks[0]->bbox, (_BBox{{20, 80}, {120, 180}}));
}

TEST_F(Shadings, SmallTilingCellsMakeOneAreaOverTheTiledRegion) {
    // Upright, and turned as drawing programs turn the cells of a hatch, which turns the tiled region with them.
    for (const char* matrix : {"", "/Matrix [0.7071 0.7071 -0.7071 0.7071 0 0]"}) {
        SCOPED_TRACE(matrix);
        PdfPageFile file;
        file.addStream(
            "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
            "/Resources << >> " +
                std::string(matrix),
            "0 0 5 5 re f");
        ASSERT_TRUE(parse("tiles.pdf", file.text("/Pattern << /P1 5 0 R >>", "/Pattern cs /P1 scn 20 20 40 30 re f")));
        const std::vector<woxAreaObject*> areas = rasterisedAreas();
        ASSERT_EQ(areas.size(), 1U);
        // Whole tiles cover the filled rectangle, from x 20 to 60 and, counted down, y 150 to 180.
        EXPECT_LE(areas[0]->getMinPoint().x, 20.5);
        EXPECT_LE(areas[0]->getMinPoint().y, 150.5);
        EXPECT_GE(areas[0]->getMaxPoint().x, 59.5);
        EXPECT_GE(areas[0]->getMaxPoint().y, 179.5);
        EXPECT_EQ(areas[0]->getFGColorSpace(), woxGraphicObject::woxColorSpace::Pattern);
        // The tiles' own content is not drawn.
        EXPECT_EQ(countOf(GraphObjectType::Line), 0);
    }
}

TEST_F(Shadings, TheAreaOfSmallTilingCellsHoldsWhatTheTilesPaint) {
    // A row of cells 8 points high over a rule 2 points high, and a cell moved off the origin, as dotted rules and
    // tables of drawing programs have them: the area must hold the rule, which the tiles paint only where it is.
    struct Case {
        const char* name;
        const char* pattern;
        const char* fill;
        _BBox painted;  ///< Counted down from the top of the page, 200 points high.
    };
    const Case cases[] = {
        {"one row", "/BBox [0 0 8 8] /XStep 8 /YStep 8", "20 100 60 2 re f", {{20, 98}, {80, 100}}},
        {"moved cell",
         "/BBox [0 0 8 8] /XStep 8 /YStep 8 /Matrix [1 0 0 1 3 5]",
         "20 100 60 2 re f",
         {{20, 98}, {80, 100}}},
        {"stroked rule",
         "/BBox [0 0 8 8] /XStep 8 /YStep 8",
         "/Pattern CS /P1 SCN 1 w 20 150 m 90 150 l S",
         {{20, 49.5F}, {90, 50.5F}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPageFile file;
        file.addStream("/PatternType 1 /PaintType 1 /TilingType 1 /Resources << >> " + std::string(c.pattern),
                       "0 g 0 0 8 4 re f");
        ASSERT_TRUE(
            parse("row.pdf", file.text("/Pattern << /P1 5 0 R >>", std::string("/Pattern cs /P1 scn ") + c.fill)));
        const std::vector<woxAreaObject*> areas = rasterisedAreas();
        ASSERT_EQ(areas.size(), 1U);
        EXPECT_LE(areas[0]->getMinPoint().x, c.painted.min.x);
        EXPECT_LE(areas[0]->getMinPoint().y, c.painted.min.y);
        EXPECT_GE(areas[0]->getMaxPoint().x, c.painted.max.x);
        EXPECT_GE(areas[0]->getMaxPoint().y, c.painted.max.y);
        // No more than the tiles that reach the painted box: a cell beyond it on every side.
        EXPECT_GE(areas[0]->getMinPoint().x, c.painted.min.x - 8);
        EXPECT_GE(areas[0]->getMinPoint().y, c.painted.min.y - 8);
        EXPECT_LE(areas[0]->getMaxPoint().x, c.painted.max.x + 8);
        EXPECT_LE(areas[0]->getMaxPoint().y, c.painted.max.y + 8);
    }
}

// A rule stroked with a pattern of black cells, one row of tiles high, as a spreadsheet program draws the rules of
// its tables: every coded road shows it where the page has it.
TEST(TilingPatterns, ARuleStrokedWithAPatternShowsOnEveryCodedRoad) {
    PdfPageFile file;
    file.addStream("/PatternType 1 /PaintType 1 /TilingType 1 /Resources << >> /BBox [0 0 8 8] /XStep 8 /YStep 8",
                   "0 g 0 0 8 8 re f");
    const std::string input =
        file.text("/Pattern << /P1 5 0 R >>", "/Pattern CS /P1 SCN 2 w 20 150 m 180 150 l S 0 g 20 60 160 2 re f");
    const test::TempDir dir;
    const test::GreyPage original = test::greyPdfPageOf(dir.write("input.pdf", input));
    ASSERT_FALSE(test::inkedSquares(original).empty());
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4", "-pr:72"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road, "rule.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::string output = converter.onlyOutput();
        if (road.front() == "-AFP") {
            std::filesystem::create_directories(converter.dir / "back");
            ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
            output = converter.dir / "back/rule.pdf";
        }
        const test::GreyPage page =
            output.ends_with(".pdf") ? test::greyPdfPageOf(output) : test::greyPictureOf(output);
        EXPECT_EQ(test::lostSquares(original, page), 0);
    }
}

/// The widths and heights of the images of a PDF file, as `pdfimages` lists them.
std::vector<std::pair<int, int>> imageSizesOf(const std::string& pdf) {
    std::vector<std::pair<int, int>> sizes;
    std::istringstream listing(test::outputOf({"pdfimages", "-list", pdf}));
    std::string line;
    for (int header = 0; header < 2 && std::getline(listing, line); ++header) {
    }
    while (std::getline(listing, line)) {
        std::istringstream fields(line);
        int page = 0, number = 0, width = 0, height = 0;
        std::string type;
        if (fields >> page >> number >> type >> width >> height) sizes.emplace_back(width, height);
    }
    return sizes;
}

// A small radial gradient far from the page's top left corner, with words in that corner: the shading's image covers
// the shading, not everything between it and the corner, which would take the words into it.
TEST(ShadingRoads, ARasterisedShadingCoversItsOwnRegionOnly) {
    PdfPageFile file;
    file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    file.add(
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [150 50 0 150 50 30] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [false false] >>");
    const std::string input = file.text("/Font << /F1 5 0 R >> /Shading << /Sh1 6 0 R >>",
                                        "BT /F1 12 Tf 10 180 Td (Corner words) Tj ET /Sh1 sh");
    for (const std::vector<std::string>& road : std::vector<std::vector<std::string>>{{"-PDF"}, {"-AFP"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road, "shading.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::string output = converter.onlyOutput();
        if (road.front() == "-AFP") {
            std::filesystem::create_directories(converter.dir / "back");
            ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
            output = converter.dir / "back/shading.pdf";
        }
        // The gradient's 60 points square is 200 pixels at the rendering resolution of 240; the corner is twice as
        // far from the page's corner.
        const std::vector<std::pair<int, int>> sizes = imageSizesOf(output);
        ASSERT_EQ(sizes.size(), 1U);
        EXPECT_LE(sizes[0].first, 210);
        EXPECT_LE(sizes[0].second, 210);
        EXPECT_THAT(test::outputOf({"pdftotext", output, "-"}), testing::HasSubstr("Corner words"));
    }
}

// HTML shows the gradient as the picture of its raster block, rather than leave it out without a word.
TEST(ShadingRoads, HtmlShowsARasterisedShadingAsAPicture) {
    PdfPageFile file;
    file.add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [120 0 180 0] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >> /Extend [true true] >>");
    const std::string input = file.text("/Shading << /Sh1 5 0 R >>", "q 120 20 60 60 re W n /Sh1 sh Q");
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(input, {"-HTML"}, "shading.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, testing::Not(testing::HasSubstr("left out")));
    std::vector<std::string> pictures;
    for (const std::string& name : converter.outputs()) {
        if (name.ends_with(".png")) pictures.push_back(name);
    }
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_THAT(test::readFile(converter.outputPath("shading.html")), testing::HasSubstr(pictures[0]));
    // The gradient runs from white at its left to black at its right, 200 pixels at 240 to the inch.
    const test::GreyPage picture = test::greyPictureOf(converter.outputPath(pictures[0]));
    EXPECT_NEAR(picture.width(), 200, 3);
    EXPECT_FALSE(picture.isInk(5, picture.height() / 2));
    EXPECT_TRUE(picture.isInk(picture.width() - 5, picture.height() / 2));
}

TEST_F(Shadings, LargeTilingCellsAreDrawnTileByTile) {
    // A cell of 1100 x 1000 device pixels: more than a million.
    PdfPageFile file;
    file.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1100 1000] /XStep 1100 /YStep 1000 "
        "/Resources << >>",
        "0 0 10 10 re f");
    ASSERT_TRUE(parse("large.pdf", file.text("/Pattern << /P1 5 0 R >>", "/Pattern cs /P1 scn 0 0 200 200 re f")));
    EXPECT_TRUE(rasterisedAreas().empty());
    // One filled square for each tile the library asks for: from one tile before the region, 2 x 2.
    EXPECT_EQ(countOf(GraphObjectType::Line) + countOf(GraphObjectType::Area), 4);
}

class Annotations : public test::PdfPageTest {};

TEST_F(Annotations, AreNotDrawnButCountedAndNamed) {
    startLog("INWARN");
    PdfPageFile file;
    const std::string link = "<< /Type /Annot /Subtype /Link /Rect [10 10 50 50] /Border [0 0 0]";
    const int first = file.add(link + " /A << /S /URI /URI (http://example.com/) >> >>");
    const int second = file.add(link + " >>");
    const int third = file.add("<< /Type /Annot /Subtype /Square /Rect [60 60 90 90] /C [1 0 0] >>");
    ASSERT_TRUE(parse("annots.pdf", file.text("", "",
                                              "/Annots [" + std::to_string(first) + " 0 R " + std::to_string(second) +
                                                  " 0 R " + std::to_string(third) + " 0 R]")));
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(unsupported(), 3);
    const std::string log = finishLog();
    EXPECT_THAT(log, testing::HasSubstr("Warning! Unsupported object. T=Annot, ST=Link, "));
    EXPECT_THAT(log, testing::HasSubstr("http://example.com/"));
    EXPECT_THAT(log, testing::HasSubstr("Warning! Unsupported object. T=Annot, ST=Link\n"));
    EXPECT_THAT(log, testing::HasSubstr("Warning! Unsupported object. T=Annot, ST=Square\n"));
}

}  // namespace
